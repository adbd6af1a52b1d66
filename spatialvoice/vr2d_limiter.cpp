// The output limiter and its window/gain kernels.
#include "spatialvoice/vr2d_limiter.h"

#include <cstring>

#include "spatialvoice/sv_dispatch.h"
#include "sv_fixed.h"

namespace {

struct LookBackRow {
  int32_t rate;
  int32_t frames;
};
// Two frames enter the peak ring per block, so these span 3.5 to 16.5 blocks; 33 covers the whole ring.
const LookBackRow kLookBack[] = {
    {16000, 7},  {22050, 9},  {24000, 9},  {32000, 12}, {44100, 17},
    {48000, 17}, {64000, 22}, {88200, 33}, {96000, 33},
};

int32_t windowed(int32_t x, int16_t w) {
  return static_cast<int32_t>(static_cast<uint32_t>(sv_mulShr(x, w, 16)) << 1);
}

// |x| saturated to INT32_MAX: the magnitude of INT32_MIN does not fit 32 bits.
int32_t magnitude(int32_t x) {
  if (x == INT32_MIN) return INT32_MAX;
  return x < 0 ? -x : x;
}

// Enters a frame's peak into the ring and returns the frame's Q31 gain from it and the peaks of the
// look-back before it, or 0 where the frame keeps its values.
int32_t nextGain(Vexa2DVoiceRC_t* st, int32_t peak) {
  const int32_t pos = st->ringPos;
  st->peakRing[pos] = peak;
  st->ringPos = (pos + 1) % VR2D_LIMITER_RING;
  int32_t most = 0;
  for (int k = 0; k < st->lookBack; ++k) {
    const int32_t p = st->peakRing[(pos - k + VR2D_LIMITER_RING * 2) % VR2D_LIMITER_RING];
    if (p > most) most = p;
  }
  if (most <= VR2D_LIMITER_THRESHOLD) return 0;
  return static_cast<int32_t>((static_cast<int64_t>(VR2D_LIMITER_THRESHOLD) << 31) / most);
}

// One gain for the frame in frame[0] (left) and frame[1] (right), applied in place.
void frameGain(Vexa2DVoiceRC_t* st, int32_t* left, int32_t* right) {
  const sv::KernelSet& k = sv::kernels();
  const int32_t g = nextGain(st, k.peak(left, right, VR2D_BLOCK));
  if (g != 0) {
    k.applyGain(left, VR2D_BLOCK, g);
    k.applyGain(right, VR2D_BLOCK, g);
  }
}

}  // namespace

namespace sv {
namespace scalar {

void windowAdd(int32_t* acc, const int32_t* x, const int16_t* w_Q15, int n) {
  for (int i = 0; i < n; ++i) acc[i] = sv_add32w(acc[i], windowed(x[i], w_Q15[i]));
}

void windowWrite(int32_t* out, const int32_t* x, const int16_t* w_Q15, int n) {
  for (int i = 0; i < n; ++i) out[i] = windowed(x[i], w_Q15[i]);
}

void applyGain(int32_t* x, int n, int32_t g_Q31) {
  const int32_t g16 = g_Q31 >> 16;
  for (int i = 0; i < n; ++i) x[i] = static_cast<int32_t>(static_cast<uint32_t>(sv_mulShr(x[i], g16, 16)) << 1);
}

void limitChannel(int32_t* io, int32_t* acc, int32_t* prevHalf, const int16_t* w, int32_t gainA, int32_t gainB) {
  const int n = VR2D_BLOCK, h = VR2D_HALF;
  int32_t current[VR2D_BLOCK], frame[VR2D_BLOCK];
  std::memcpy(current, io, sizeof(int32_t) * n);
  std::memcpy(frame, prevHalf, sizeof(int32_t) * h);
  std::memcpy(frame + h, current, sizeof(int32_t) * h);
  if (gainA != 0) applyGain(frame, n, gainA);
  windowAdd(acc + h, frame, w, h);
  std::memcpy(io, acc, sizeof(int32_t) * n);
  windowWrite(acc, frame + h, w + h, h);
  std::memcpy(frame, current, sizeof(int32_t) * n);
  if (gainB != 0) applyGain(frame, n, gainB);
  windowAdd(acc, frame, w, h);
  windowWrite(acc + h, frame + h, w + h, h);
  std::memcpy(prevHalf, current + h, sizeof(int32_t) * h);
}

int32_t peak(const int32_t* l, const int32_t* r, int n) {
  int32_t most = 0;
  for (int i = 0; i < n; ++i) {
    const int32_t m = magnitude(l[i]) > magnitude(r[i]) ? magnitude(l[i]) : magnitude(r[i]);
    if (m > most) most = m;
  }
  return most;
}

}  // namespace scalar
}  // namespace sv

extern "C" {

void vr2d_Limiter_Windowing_arm(int32_t* acc, const int32_t* x, const int16_t* w_Q15, int n) {
  sv::kernels().windowAdd(acc, x, w_Q15, n);
}

void vr2d_Limiter_Windowing_arm2(int32_t* out, const int32_t* x, const int16_t* w_Q15, int n) {
  sv::kernels().windowWrite(out, x, w_Q15, n);
}

void vr2d_Limiter_Windowing_arm3(int32_t* x, int n, int32_t g_Q31) { sv::kernels().applyGain(x, n, g_Q31); }

void vr2d_Limiter_Apply_CompGain_arm(int32_t* left, int32_t* right, int n, vr2d_CompGain_t* par) {
  int32_t g = par->gain;
  int32_t most = 0;
  for (int i = 0; i < n; ++i) {
    g = sv_low32(sv_add64w(sv_mul32x32(par->k0, par->target), sv_mul32x32(par->k1, g)) >> 31);
    left[i] = sv_mulShr(g, left[i], 31);
    right[i] = sv_mulShr(g, right[i], 31);
    if (magnitude(left[i]) > most) most = magnitude(left[i]);
    if (magnitude(right[i]) > most) most = magnitude(right[i]);
  }
  par->gain = g;
  par->maxOut = most;
}

void vr2d_limiter_init(Vexa2DVoiceRC_t* state) {
  state->ringPos = 0;
  for (const LookBackRow& row : kLookBack) {
    if (row.rate == state->rate) state->lookBack = row.frames;
  }
  std::memset(state->limOut, 0, sizeof(state->limOut));
  std::memset(state->limPrevHalf, 0, sizeof(state->limPrevHalf));
}

void vr2d_limiter_proc(Vexa2DVoiceRC_t* state) {
  const int n = VR2D_BLOCK, h = VR2D_HALF;
  const int16_t* w = state->limWindow;
  int32_t* io[2] = {state->chan->left, state->chan->right};

  // Where the set has it, both frames' gains first (the peaks of frame A, the previous half and the
  // block's first half, and of frame B, the block), then each channel in one pass. The portable set
  // stays the literal reference of the steps below.
  const sv::KernelSet& k = sv::kernels();
  if (k.limitChannel != nullptr) {
    const int32_t before = k.peak(state->limPrevHalf[0], state->limPrevHalf[1], h);
    const int32_t first = k.peak(io[0], io[1], h), second = k.peak(io[0] + h, io[1] + h, h);
    const int32_t gainA = nextGain(state, before > first ? before : first);
    const int32_t gainB = nextGain(state, first > second ? first : second);
    for (int c = 0; c < 2; ++c) {
      k.limitChannel(io[c], state->limOut[c], state->limPrevHalf[c], w, gainA, gainB);
    }
    return;
  }

  // Frame A: the previous block's second half and this block's first half.
  for (int c = 0; c < 2; ++c) {
    std::memcpy(state->limCurrent[c], io[c], sizeof(int32_t) * n);
    std::memcpy(state->limFrame[c], state->limPrevHalf[c], sizeof(int32_t) * h);
    std::memcpy(state->limFrame[c] + h, state->limCurrent[c], sizeof(int32_t) * h);
  }
  frameGain(state, state->limFrame[0], state->limFrame[1]);
  for (int c = 0; c < 2; ++c) {
    int32_t* acc = state->limOut[c];
    vr2d_Limiter_Windowing_arm(acc + h, state->limFrame[c], w, h);
    std::memcpy(io[c], acc, sizeof(int32_t) * n);
    // The second half of the accumulator is written, not added to, by frame B below: no need to clear it.
    vr2d_Limiter_Windowing_arm2(acc, state->limFrame[c] + h, w + h, h);
  }

  // Frame B: this block.
  for (int c = 0; c < 2; ++c) std::memcpy(state->limFrame[c], state->limCurrent[c], sizeof(int32_t) * n);
  frameGain(state, state->limFrame[0], state->limFrame[1]);
  for (int c = 0; c < 2; ++c) {
    int32_t* acc = state->limOut[c];
    vr2d_Limiter_Windowing_arm(acc, state->limFrame[c], w, h);
    vr2d_Limiter_Windowing_arm2(acc + h, state->limFrame[c] + h, w + h, h);
    std::memcpy(state->limPrevHalf[c], state->limCurrent[c] + h, sizeof(int32_t) * h);
  }
}

}  // extern "C"
