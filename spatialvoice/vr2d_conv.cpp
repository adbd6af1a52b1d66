// The binaural block convolution. Because each head-related response sits in the upper half of its
// frame, X_t x H gives the part of the block's convolution that falls in the block itself and
// X_(t-1) x (H with odd bins negated) the previous block's tail: the direct path has no latency. Room
// partition j carries the head of segment r(j) and the tail of r(j - 1) for the input j + 1 blocks old.
#include "vr2d_conv.h"

#include <cstring>

#include "spatialvoice/sv_dispatch.h"
#include "sv_fixed.h"
#include "vr2d_direction_ranges.h"
#include "vr2d_highrate.h"
#include "spatialvoice/vr2d_responses.h"
#include "vr2d_tables.h"

namespace {

struct DirectionTable {
  int32_t entry[360];
};
constexpr DirectionTable buildDirectionTable() {
  DirectionTable t{};
  for (int d = 0; d < kVr2dDirections; ++d) {
    for (int a = kVr2dDirectionRanges[d].from; a <= kVr2dDirectionRanges[d].to; ++a) t.entry[a + 180] = d;
  }
  for (int a = -180; a <= -178; ++a) t.entry[a + 180] = kVr2dDirectionBehind;
  return t;
}
constexpr DirectionTable kDirections = buildDirectionTable();

const int kBins = VR2D_BINS;

int16_t add16w(int16_t a, int16_t b) { return static_cast<int16_t>(static_cast<uint16_t>(a + b)); }
int16_t sub16w(int16_t a, int16_t b) { return static_cast<int16_t>(static_cast<uint16_t>(a - b)); }

}  // namespace

namespace sv {
namespace scalar {

void combine(int16_t* out, const int16_t* h, const int16_t* b) {
  for (int k = 0; k < kBins; ++k) {
    for (int part = 0; part < 2; ++part) {
      const int i = 2 * k + part;
      out[i] = (k % 2 == 0) ? add16w(b[i], h[i]) : sub16w(b[i], h[i]);
    }
  }
}

void monoMix(int32_t* L, int32_t* R) {
  for (int i = 0; i < VR2D_BLOCK; ++i) {
    L[i] = sv_add32w(L[i] >> 1, R[i] >> 1);
    R[i] = 0;
  }
}

void crossFadeGain(int32_t* L, int32_t* R, const int32_t* sL, const int32_t* sR, int32_t G_Q30) {
  for (int i = 0; i < VR2D_BLOCK; ++i) {
    const int32_t l = sv_add32w(sv_mulShr(vr2d_hanTab_L[i], L[i], 31), sv_mulShr(vr2d_hanTab_R[i], sL[i], 31));
    const int32_t r = sv_add32w(sv_mulShr(vr2d_hanTab_L[i], R[i], 31), sv_mulShr(vr2d_hanTab_R[i], sR[i], 31));
    L[i] = sv_mulShr(l, G_Q30, 30);
    R[i] = sv_mulShr(r, G_Q30, 30);
  }
}

}  // namespace scalar
}  // namespace sv

extern "C" {

int32_t vr2d_direction_for_angle(int32_t angle) {
  // The index stays inside the table whatever angle a caller stored (an angle in range, as the renderer
  // stores it, needs no division).
  if (angle >= -180 && angle < 180) return kDirections.entry[angle + 180];
  return kDirections.entry[((static_cast<int64_t>(angle) + 180) % 360 + 360) % 360];
}

void set_2DVoiceRC_coeff_2nd(int16_t* out, const int16_t* h, const int16_t* b) {
  sv::kernels().combine(out, h, b);
}

void block_conv_init(Vexa2DVoiceRC_t* state) {
  state->partitionIndex = 0;
  std::memset(state->history, 0, sizeof(state->history));
  std::memset(state->slot, 0, sizeof(state->slot));
  std::memset(state->acc, 0, sizeof(state->acc));
  std::memset(state->prevDir, 0, sizeof(state->prevDir));
  std::memset(state->combined, 0, sizeof(state->combined));
  state->prevFrom[0] = state->prevFrom[1] = nullptr;
  state->combinedValid = 0;
  vr2d_highrate_reset(state);
  const int32_t r = state->rate;
  state->partitions = (r == 16000 || r == 22050 || r == 24000) ? 8 : 16;
  state->bins = kBins;
}

void AV_2DVoiceRC_set_location_coeffs(Vexa2DVoiceRC_t* state) {
  state->brirLeft = brirLEFT_48k;
  state->brirRight = brirRGHT_48k;
  state->hrirLeft = hrirLEFT;
  state->hrirRight = hrirRGHT;
  const int dir = vr2d_direction_for_angle(state->angle);
  state->curLeft = hrirLEFT + dir * kBins * 2;
  state->curRight = hrirRGHT + dir * kBins * 2;
  // Each combined spectrum is a function of its head-related spectrum alone (the room's first partition
  // is the same table every time): the vector road makes again only those whose source changed.
  const bool reuse = sv::kernels().level != sv::KernelLevel::kScalar;
  const int16_t* from[4] = {state->curLeft, state->curRight, state->prevFrom[0], state->prevFrom[1]};
  const int16_t* head[4] = {state->curLeft, state->curRight, state->prevDir[0], state->prevDir[1]};
  for (int i = 0; i < 4; ++i) {
    if (reuse && (state->combinedValid >> i & 1) && state->combinedFrom[i] == from[i]) continue;
    set_2DVoiceRC_coeff_2nd(state->combined[i], head[i], i % 2 ? brirRGHT_48k : brirLEFT_48k);
    state->combinedFrom[i] = from[i];
    state->combinedValid |= 1 << i;
  }
}

void block_conv_suffle_1ch(Vexa2DVoiceRC_t* state, int ear) {
  const int p = state->partitionIndex;
  vr2d_block_conv_suffle(ear ? state->curRight : state->curLeft, state->combined[ear], state->prevDir[ear],
                         state->combined[2 + ear], ear ? state->brirRight : state->brirLeft,
                         &state->history[0][0], state->slot[p & 1], state->slot[(p & 1) ^ 1], p,
                         state->partitions, state->acc[ear], state->acc[2 + ear], state->bins);
}

void block_conv_proc(Vexa2DVoiceRC_t* state) {
  Vexa2DVoiceRCChannel_t* ch = state->chan;
  int32_t* L = ch->left;
  int32_t* R = ch->right;
  const sv::KernelSet& k = sv::kernels();
  // The portable set stays the literal reference of every step below, so that the test that holds the
  // vector sets to it also holds their shortcuts to the full computation. The vector road keeps what
  // the record carries from block to block exactly as the literal one does, and skips what only fills
  // work areas that are written again before anything reads them.
  const bool literal = k.level == sv::KernelLevel::kScalar || state->tab.twiddle != vr2d_twiddle_Q15;
  if (ch->config != 13) k.monoMix(L, R);
  const int g = state->partitions;
  state->partitionIndex = (state->partitionIndex - 1 + g) % g;
  const int p = state->partitionIndex;

  // The second real input of the transform is unused: the right channel (zero outside configuration
  // 13) goes in and its spectrum lands in an accumulator that the partition step clears. The vector
  // road transforms the mixed block where it stands, in the first accumulator (which the partition step
  // writes next and the inverse transform then works in: one buffer less to keep in the caches when
  // many renderers run), and forms only the spectrum it keeps.
  if (literal) {
    std::memcpy(state->mono, L, sizeof(state->mono));
    block_fft_ols(state->mono, R, state->history[p], state->acc[3], &state->tab, state->work);
    std::memcpy(state->slot[p & 1], state->history[p], sizeof(state->slot[0]));
  } else {
    k.forwardOrdered(L, R, state->acc[0]);
    k.splitCurrent(state->history[p], state->slot[p & 1], state->acc[0]);
  }

  // With the direction unchanged since the block before, the previous-direction path multiplies by the
  // same spectra as the current one, so its inverse transform equals the current path's: the vector
  // road copies the rendered block instead of transforming again (the previous-direction accumulators,
  // which are only that transform's work area, are then left as they were). The spectra are the same
  // where they were made from the same rows (a copy of the current row, combinations of one row).
  const bool prevIsCur = !literal && state->combinedValid == 0xF && state->prevFrom[0] == state->curLeft &&
                         state->prevFrom[1] == state->curRight &&
                         state->combinedFrom[2] == state->combinedFrom[0] &&
                         state->combinedFrom[3] == state->combinedFrom[1];

  // Both ears at once (block_conv_suffle_1ch for each): they read the same history.
  const int slot = p & 1;
  const sv::EarSpectra ears[2] = {
      {state->curLeft, state->combined[0], state->prevDir[0], state->combined[2], state->brirLeft,
       state->acc[0], state->acc[2]},
      {state->curRight, state->combined[1], state->prevDir[1], state->combined[3], state->brirRight,
       state->acc[1], state->acc[3]}};
  k.accumulate(ears, 2, sv::ConvInputs{&state->history[0][0], state->slot[slot], state->slot[slot ^ 1], p,
                                       state->partitions, state->bins, prevIsCur});

  // The surround pair receives the previous direction's rendering and keeps it: outside configuration
  // 10 nothing loads it before the next block's mixer, which folds it in under configurations 4, 5 and 9.
  int32_t* sL = ch->surroundLeft;
  int32_t* sR = ch->surroundRight;
  if (literal) {
    block_ifft_ols(L, R, state->acc[0], state->acc[1], &state->tab, state->work);
    block_ifft_ols(sL, sR, state->acc[2], state->acc[3], &state->tab, state->work);
  } else {
    // The spectrum scaling and packing in one pass: the conjugate halves that the scaling completes are
    // overwritten by the packing, and the second spectrum's are never read.
    int32_t* acc[4] = {state->acc[0], state->acc[1], state->acc[2], state->acc[3]};
    int32_t* out[4] = {L, R, sL, sR};
    for (int pair = 0; pair < (prevIsCur ? 1 : 2); ++pair) {
      k.packScaled(acc[2 * pair], acc[2 * pair + 1]);
      k.inverseOrdered(acc[2 * pair]);
      k.unpackUpper(out[2 * pair], out[2 * pair + 1], acc[2 * pair]);
    }
    if (prevIsCur) {
      std::memcpy(sL, L, sizeof(int32_t) * VR2D_BLOCK);
      std::memcpy(sR, R, sizeof(int32_t) * VR2D_BLOCK);
    }
  }

  // Cross-fade from the previous direction's rendering to the current one over the block, then the
  // output gain.
  const int32_t gain = state->rate > 48000 ? VR2D_OUTPUT_GAIN_HIGH_Q30 : VR2D_OUTPUT_GAIN_Q30;
  k.crossFadeGain(L, R, sL, sR, gain);

  const int16_t* cur[2] = {state->curLeft, state->curRight};
  for (int e = 0; e < 2; ++e) {
    if (literal || state->prevFrom[e] != cur[e]) {
      std::memcpy(state->prevDir[e], cur[e], sizeof(state->prevDir[e]));
      state->prevFrom[e] = cur[e];
    }
  }
}

}  // extern "C"
