// The channel mixer of the renderer and the exported headroom shifts.
#include "vr2d_mixer.h"

#include "sv_fixed.h"

namespace {

// One step short of 2^31, so with the floor in the final shift a positive sample mixed with
// silence loses one unit and a negative one keeps its value: 1000 becomes 999, -1000 stays -1000.
const int32_t kUnity_Q31 = 0x7FFFFFFF;
const int32_t kK_Q31 = 0x5A7EF9DA;   // 0.707
const int32_t kH_Q31 = 0x3FFFFFFF;   // 0.5

// (wa a + wb b + wc c) >> 31 with the sum at 64 bits (wrapping as an accumulator would).
int32_t mix3(int32_t wa, int32_t a, int32_t wb, int32_t b, int32_t wc, int32_t c) {
  int64_t acc = sv_mul32x32(wa, a);
  acc = sv_add64w(acc, sv_mul32x32(wb, b));
  acc = sv_add64w(acc, sv_mul32x32(wc, c));
  // One shift after the sum rounds down once, not once per term. Samples from 16-bit input lie
  // within 2^28, so even the 2.414 total weight of configuration 9 stays below 2^31.
  return sv_low32(acc >> 31);
}

void shiftChannels(Vexa2DVoiceRC_t* st, int shift, bool left) {
  Vexa2DVoiceRCChannel_t* ch = st->chan;
  int32_t* bufs[5] = {ch->left, ch->right, ch->centre, ch->surroundLeft, ch->surroundRight};
  const int count = ch->config == 10 ? 5 : 2;
  for (int b = 0; b < count; ++b) {
    for (int i = 0; i < ch->count; ++i) {
      // The left shift goes through unsigned so that negative samples are well defined; bits
      // pushed past the top are lost. Shifting down and back up clears the low bits: with shift 3,
      // 13 returns as 8 and -13 as -16.
      bufs[b][i] = left ? static_cast<int32_t>(static_cast<uint32_t>(bufs[b][i]) << shift)
                        : bufs[b][i] >> shift;
    }
  }
}

}  // namespace

extern "C" {

void vr2d_mixer_proc(Vexa2DVoiceRC_t* state) {
  Vexa2DVoiceRCChannel_t* ch = state->chan;
  int32_t* L = ch->left;
  int32_t* R = ch->right;
  const int32_t* C = ch->centre;
  const int32_t* S1 = ch->surroundLeft;
  const int32_t* S2 = ch->surroundRight;
  const int n = ch->count;
  switch (ch->config) {
    case 4:
      for (int i = 0; i < n; ++i) {
        L[i] = mix3(kUnity_Q31, L[i], kK_Q31, S1[i], 0, 0);
        R[i] = mix3(kUnity_Q31, R[i], kK_Q31, S1[i], 0, 0);
      }
      break;
    case 5:
      for (int i = 0; i < n; ++i) {
        L[i] = mix3(kUnity_Q31, L[i], kK_Q31, S1[i], 0, 0);
        R[i] = mix3(kUnity_Q31, R[i], kK_Q31, S2[i], 0, 0);
        // Keeps the magnitude of every sample representable for the steps after the mix.
        if (L[i] == INT32_MIN) L[i] = INT32_MIN + 1;
        if (R[i] == INT32_MIN) R[i] = INT32_MIN + 1;
      }
      break;
    case 8:
      for (int i = 0; i < n; ++i) {
        L[i] = mix3(kUnity_Q31, L[i], kK_Q31, C[i], 0, 0);
        R[i] = mix3(kUnity_Q31, R[i], kK_Q31, C[i], 0, 0);
      }
      break;
    case 9:
      for (int i = 0; i < n; ++i) {
        L[i] = mix3(kUnity_Q31, L[i], kK_Q31, C[i], kK_Q31, S1[i]);
        R[i] = mix3(kUnity_Q31, R[i], kK_Q31, C[i], kK_Q31, S1[i]);
      }
      break;
    case 10:
      // Up to 48000 Hz the extra channels are not folded in.
      if (state->rate <= 48000) break;
      for (int i = 0; i < n; ++i) {
        // Left 1000, centre 200 and surround 100 give 856, since the weights lie just under 0.707
        // and 0.5 and the sum rounds down.
        L[i] = mix3(kK_Q31, L[i], kH_Q31, C[i], kH_Q31, S1[i]);
        R[i] = mix3(kK_Q31, R[i], kH_Q31, C[i], kH_Q31, S2[i]);
      }
      break;
    default:
      break;
  }
}

void vr2d_apply_headroom(Vexa2DVoiceRC_t* state) { shiftChannels(state, 3, false); }
// The shift must be 0 to 31, as a wider shift of a 32-bit value is undefined.
void vr2d_apply_headroom_arm(Vexa2DVoiceRC_t* state, int shift) { shiftChannels(state, shift, false); }
void vr2d_cmpns_headroom(Vexa2DVoiceRC_t* state) { shiftChannels(state, 3, true); }
void vr2d_cmpns_headroom_arm(Vexa2DVoiceRC_t* state, int shift) { shiftChannels(state, shift, true); }

}  // extern "C"
