// The high-rate band-split path: sixth-order low/high-pass cascades, decimation, the high band's
// delay line and the interpolating recombination.
#include "vr2d_highrate.h"

#include <cstring>

#include "sv_fixed.h"
#include "vr2d_conv.h"

extern "C" const int32_t vr2d_bandSplitCoef_Q30[6][5] = {
    {200320539, 400641079, 200320539, -945408038, 261958929},   // low-pass 1
    {200320539, 400641079, 200320539, -671212545, 491189580},   // low-pass 2
    {200320539, 400641079, 200320539, -438903837, 848585165},   // low-pass 3
    {316838119, -633676239, 316838119, 560557423, 143831075},   // high-pass 1
    {316838119, -633676239, 316838119, 111822220, 448250113},   // high-pass 2
    {316838119, -633676239, 316838119, -290511660, 845507355},  // high-pass 3
};

namespace {

// Filter-state cascades of the record.
enum { kDecimLeft, kDecimRight, kHighLeft, kHighRight, kInterpLeft, kInterpRight };
enum { kLowPass = 0, kHighPass = 3 };   // first coefficient set of each cascade

// Three sections in cascade, Q30 coefficients (s = 1); the first reads `in`, the rest work in place.
void cascade(Vexa2DVoiceRC_t* st, int firstCoef, int stateIndex, const int32_t* in, int32_t* out, int n) {
  for (int s = 0; s < 3; ++s) {
    vr2d_df1_2nd_filtBuf(s == 0 ? in : out, out, st->bandCoef[firstCoef + s], st->bandState[stateIndex][s],
                         n, 1);
  }
}

}  // namespace

extern "C" {

void vr2d_highrate_reset(Vexa2DVoiceRC_t* state) {
  for (int i = 0; i < 6; ++i) state->bandCoef[i] = vr2d_bandSplitCoef_Q30[i];
  std::memset(state->bandState, 0, sizeof(state->bandState));
  std::memset(state->lowBand, 0, sizeof(state->lowBand));
  std::memset(state->highBand, 0, sizeof(state->highBand));
  std::memset(state->bandIn, 0, sizeof(state->bandIn));
  std::memset(state->bandOut, 0, sizeof(state->bandOut));
}

void vr2d_splitBand(Vexa2DVoiceRC_t* state, const int32_t* left, const int32_t* right) {
  const int32_t* in[2] = {left, right};
  for (int c = 0; c < 2; ++c) {
    // The band output is free until upSampleMixing, so it takes the full-rate low band.
    int32_t* low = state->bandOut[c];
    cascade(state, kLowPass, kDecimLeft + c, in[c], low, VR2D_FRAME);
    for (int i = 0; i < VR2D_BLOCK; ++i) state->lowBand[c][i] = low[2 * i];
    cascade(state, kHighPass, kHighLeft + c, in[c], state->highBand[c], VR2D_FRAME);
  }
}

void vr2d_doDelay_proc_high(Vexa2DVoiceRC_t* state, int32_t* left, int32_t* right, int n) {
  int pos = state->delayPos;
  for (int i = 0; i < n; ++i) {
    const int32_t l = state->delayLine[0][pos], r = state->delayLine[1][pos];
    state->delayLine[0][pos] = left[i];
    state->delayLine[1][pos] = right[i];
    left[i] = l;
    right[i] = r;
    pos = (pos + 1) % VR2D_FRAME;
  }
  state->delayPos = pos;
}

void upSampleMixing(Vexa2DVoiceRC_t* state) {
  for (int c = 0; c < 2; ++c) {
    int32_t* out = state->bandOut[c];
    for (int i = 0; i < VR2D_BLOCK; ++i) {
      out[2 * i] = state->lowBand[c][i];
      out[2 * i + 1] = 0;
    }
    cascade(state, kLowPass, kInterpLeft + c, out, out, VR2D_FRAME);
    // Zero-stuffing halves the low band's level; the factor 2 restores it.
    for (int j = 0; j < VR2D_FRAME; ++j) {
      out[j] = sv_add32w(state->highBand[c][j], static_cast<int32_t>(static_cast<uint32_t>(out[j]) << 1));
    }
  }
}

void block_conv_proc_high(Vexa2DVoiceRC_t* state) {
  Vexa2DVoiceRCChannel_t* ch = state->chan;
  const int half = state->bandPhase ? VR2D_BLOCK : 0;
  std::memcpy(state->bandIn[0] + half, ch->left, sizeof(int32_t) * VR2D_BLOCK);
  std::memcpy(state->bandIn[1] + half, ch->right, sizeof(int32_t) * VR2D_BLOCK);
  if (state->bandPhase) {
    vr2d_splitBand(state, state->bandIn[0], state->bandIn[1]);
    int32_t* left = ch->left;
    int32_t* right = ch->right;
    ch->left = state->lowBand[0];
    ch->right = state->lowBand[1];
    block_conv_proc(state);
    vr2d_doDelay_proc_high(state, state->highBand[0], state->highBand[1], VR2D_FRAME);
    upSampleMixing(state);
    ch->left = left;
    ch->right = right;
  }
  // Each block leaves one block later: phase 0 takes the second half of the last recombination, phase 1
  // the first half of the one just made.
  const int out = state->bandPhase ? 0 : VR2D_BLOCK;
  std::memcpy(ch->left, state->bandOut[0] + out, sizeof(int32_t) * VR2D_BLOCK);
  std::memcpy(ch->right, state->bandOut[1] + out, sizeof(int32_t) * VR2D_BLOCK);
  state->bandPhase = state->bandPhase ? 0 : 1;
}

}  // extern "C"
