// Polyphase all-pass half-band rate conversion (see auvira_src.h).
#include "spatialvoice/auvira_src.h"

#include <cstring>

#include "sv_fixed.h"

extern "C" const uint8_t D2ord[2] = {3, 2};
// Three pairs, one per filter section. A first-order section reads just the first value of its
// pair, so the 0 is a filler that keeps the pairs at even offsets.
extern "C" const int16_t D2coeff[6] = {763, 0, 19760, 4998, 12436, 1676};

namespace {

// Upper 32 bits of the 48-bit product of a 32-bit value and a 16-bit coefficient.
int32_t mulQ16(int32_t v, int32_t c) { return sv_mulShr(v, c, 16); }
// States are kept times four, so that mulQ16 with a coefficient in 1/16384 units gives the plain
// product: w = 1000 and a = 8192 give 4000 * 8192 >> 16 = 500. The shift is done unsigned so that
// high bits drop out without undefined behaviour.
int32_t shl2(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) << 2); }

// kWrite stores a branch's output; kAverage combines it with the value already in the slot,
// rounding halves up: 3 and 4 give (3 + 4 + 1) >> 1 = 4.
enum class Out { kWrite, kAverage };

// (alpha + z^-1) / (1 + alpha z^-1) with alpha = a / 16384.
template <int InStride, int OutStride, Out Mode>
void firstOrder(const int32_t* in, int32_t* out, int n, const int16_t* coef, int32_t* state) {
  const int32_t a = coef[0];
  int32_t s = state[0];
  for (int i = 0; i < n; ++i) {
    // One state serves both halves of the filter: w is the input less alpha times the old state,
    // and y is the old state plus alpha times w. The s >> 2 below takes the factor of four back
    // out.
    const int32_t w = sv_add32w(in[i * InStride], mulQ16(s, -a));
    const int32_t sNew = shl2(w);
    const int32_t y = sv_add32w(s >> 2, mulQ16(sNew, a));
    s = sNew;
    int32_t& o = out[i * OutStride];
    // The sum is formed in 64 bits, as two large 32-bit outputs could overflow before the halving.
    o = Mode == Out::kWrite ? y : static_cast<int32_t>((static_cast<int64_t>(o) + y + 1) >> 1);
  }
  // Written back so that the next block continues the filter without a jump at the seam.
  state[0] = s;
}

// (beta + alpha z^-1 + z^-2) / (1 + alpha z^-1 + beta z^-2) with alpha = a / 16384, beta = b / 16384.
template <int InStride, int OutStride, Out Mode>
void secondOrder(const int32_t* in, int32_t* out, int n, const int16_t* coef, int32_t* state) {
  const int32_t a = coef[0], b = coef[1];
  int32_t s1 = state[0], s2 = state[1];
  for (int i = 0; i < n; ++i) {
    const int32_t w = sv_add32w(sv_add32w(in[i * InStride], mulQ16(s2, -b)), mulQ16(s1, -a));
    const int32_t sNew = shl2(w);
    const int32_t y = sv_add32w(sv_add32w(s2 >> 2, mulQ16(s1, a)), mulQ16(sNew, b));
    // The older state must take s1 before s1 is overwritten, or both delays would hold the same
    // value.
    s2 = s1;
    s1 = sNew;
    int32_t& o = out[i * OutStride];
    o = Mode == Out::kWrite ? y : static_cast<int32_t>((static_cast<int64_t>(o) + y + 1) >> 1);
  }
  state[0] = s1;
  state[1] = s2;
}

// Coefficients of the branches in D2coeff: A's first-order section, A's second-order section, B.
const int16_t* coefA1() { return D2coeff; }
const int16_t* coefA2() { return D2coeff + 2; }
const int16_t* coefB() { return D2coeff + 4; }

int16_t saturate16(int32_t v) { return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v)); }

}  // namespace

extern "C" {

void Auvira_SRC_all_Fs_ap_IIR1(const int32_t* in, int32_t* out, int n, const int16_t* coef, int32_t* state) {
  firstOrder<1, 1, Out::kWrite>(in, out, n, coef, state);
}
void Auvira_SRC_all_Fs_ap_biquad(const int32_t* in, int32_t* out, int n, const int16_t* coef, int32_t* state) {
  secondOrder<1, 1, Out::kWrite>(in, out, n, coef, state);
}
void Auvira_SRC_all_Fs_ap_IIR1_up2(const int32_t* in, int32_t* out, int n, const int16_t* coef, int32_t* state) {
  firstOrder<1, 2, Out::kWrite>(in, out, n, coef, state);
}
// Fills every second slot of out, so two calls with out and out + 1 interleave two branches.
void Auvira_SRC_all_Fs_ap_biquad_up2(const int32_t* in, int32_t* out, int n, const int16_t* coef,
                                     int32_t* state) {
  secondOrder<1, 2, Out::kWrite>(in, out, n, coef, state);
}
// Here n counts outputs; the samples read are in[0], in[2] and so on, up to in[2 * (n - 1)].
void Auvira_SRC_all_Fs_ap_IIR1_down2(const int32_t* in, int32_t* out, int n, const int16_t* coef,
                                     int32_t* state) {
  firstOrder<2, 1, Out::kWrite>(in, out, n, coef, state);
}
void Auvira_SRC_all_Fs_ap_biquad_down2(const int32_t* in, int32_t* out, int n, const int16_t* coef,
                                       int32_t* state) {
  secondOrder<2, 1, Out::kWrite>(in, out, n, coef, state);
}
// The add variants read out before writing it, so the other branch must have filled those n slots
// first.
void Auvira_SRC_all_Fs_ap_IIR1_down2_add(const int32_t* in, int32_t* out, int n, const int16_t* coef,
                                         int32_t* state) {
  firstOrder<2, 1, Out::kAverage>(in, out, n, coef, state);
}
void Auvira_SRC_all_Fs_ap_biquad_down2_add(const int32_t* in, int32_t* out, int n, const int16_t* coef,
                                           int32_t* state) {
  secondOrder<2, 1, Out::kAverage>(in, out, n, coef, state);
}
void Auvira_SRC_all_Fs_ap_biquad_add(const int32_t* in, int32_t* out, int n, const int16_t* coef,
                                     int32_t* state) {
  secondOrder<1, 1, Out::kAverage>(in, out, n, coef, state);
}

// The stages hold the filter states of both directions along with parity and carry, so this resets
// upsampling as well.
void DownSmpl2_Init(Auvira_SRC_t* src) { std::memset(src->stages, 0, sizeof(src->stages)); }

// Averages two all-pass branches fed with alternate samples, giving one output per input pair.
// Parity and carry let calls have odd lengths. From parity 0, five samples give countB 3 and
// countA 2: two outputs are returned and the third B value is carried. Three more samples then
// give countB 1 and countA 2, which returns two outputs and brings parity back to 0.
int Auvira_SRC_polyphase_down2(Auvira_SRC_t* src, int stage, int channel, const int32_t* x, int n, int32_t* y) {
  Auvira_SRC_Stage_t& st = src->stages[stage];
  int32_t (*sec)[2] = st.down[channel];
  int32_t& parity = st.parity[channel];
  int32_t& carry = st.carry[channel];
  if (n <= 0) return 0;
  // With an unpaired branch-B output held from the last call, this call's first sample pairs with it:
  // branch B then takes the odd-numbered samples and branch A the even-numbered ones.
  const int firstB = parity ? 1 : 0;
  const int firstA = parity ? 0 : 1;
  const int countB = n > firstB ? (n - firstB + 1) / 2 : 0;
  const int countA = n > firstA ? (n - firstA + 1) / 2 : 0;
  // Branch B's outputs go to the slots after the carry's, if one is held.
  int32_t* yB = y + (parity ? 1 : 0);
  if (parity) y[0] = carry;
  Auvira_SRC_all_Fs_ap_biquad_down2(x + firstB, yB, countB, coefB(), sec[2]);
  Auvira_SRC_all_Fs_ap_IIR1_down2(x + firstA, src->scratch, countA, coefA1(), sec[0]);
  // Needs both earlier calls: scratch holds the first section of branch A, and y the branch-B
  // values it is averaged with.
  Auvira_SRC_all_Fs_ap_biquad_add(src->scratch, y, countA, coefA2(), sec[1]);
  const int completed = countA;
  // A branch-B output without its branch-A partner waits for the next call.
  const int heldB = (parity ? 1 : 0) + countB - countA;
  // This slot lies just past the returned outputs, so y needs room for one value more than the
  // count returned.
  if (heldB > 0) carry = y[completed];
  parity = (parity + n) % 2;
  return completed;
}

// Both branches filter the same n inputs. Branch A goes to the even slots and branch B to the odd
// ones, so y must hold 2 * n values.
int Auvira_SRC_polyphase_up2(Auvira_SRC_t* src, int stage, int channel, const int32_t* x, int n, int32_t* y) {
  int32_t (*sec)[2] = src->stages[stage].up[channel];
  Auvira_SRC_all_Fs_ap_IIR1(x, src->scratch, n, coefA1(), sec[0]);
  Auvira_SRC_all_Fs_ap_biquad_up2(src->scratch, y, n, coefA2(), sec[1]);
  Auvira_SRC_all_Fs_ap_biquad_up2(x, y + 1, n, coefB(), sec[2]);
  return 2 * n;
}

int DownSmpl2_polyphase(Auvira_SRC_t* src, int16_t* dst, const int16_t* in, int n, int cls) {
  int out = 0;
  for (int c = 0; c < 2; ++c) {
    // The factor 16 gives the filters four fractional bits, which the shift by 4 removes at the
    // end.
    for (int k = 0; k < n; ++k) src->wide[k] = static_cast<int32_t>(in[2 * k + c]) * 16;
    if (cls == 1) {
      out = Auvira_SRC_polyphase_down2(src, 0, c, src->wide, n, src->narrow);
    } else {
      // A class other than 1 runs two halvings, so with no carried samples 256 frames become 128
      // and then 64. Each stage and channel has its own state, and both channels see the same
      // counts, so out agrees between them.
      const int mid = Auvira_SRC_polyphase_down2(src, 0, c, src->wide, n, src->stage);
      out = Auvira_SRC_polyphase_down2(src, 1, c, src->stage, mid, src->narrow);
    }
    for (int k = 0; k < out; ++k) dst[2 * k + c] = saturate16(src->narrow[k] >> 4);
  }
  return out;
}

int UpSmpl2_polyphase(Auvira_SRC_t* src, int16_t* dst, const int16_t* in, int n, int cls) {
  int out = 0;
  for (int c = 0; c < 2; ++c) {
    for (int k = 0; k < n; ++k) src->narrow[k] = static_cast<int32_t>(in[2 * k + c]) * 16;
    if (cls == 1) {
      out = Auvira_SRC_polyphase_up2(src, 0, c, src->narrow, n, src->wide);
    } else {
      // For upsampling, stage 0 works at the lowest rate: 64 frames become 128 and then 256. Its
      // states are separate from the downsampling ones of the same stage number.
      const int mid = Auvira_SRC_polyphase_up2(src, 0, c, src->narrow, n, src->stage);
      out = Auvira_SRC_polyphase_up2(src, 1, c, src->stage, mid, src->wide);
    }
    // Saturation is needed because the filtered signal can overshoot the 16-bit range of its
    // input.
    for (int k = 0; k < out; ++k) dst[2 * k + c] = saturate16(src->wide[k] >> 4);
  }
  return out;
}

}  // extern "C"
