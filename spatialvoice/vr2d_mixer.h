// The channel mixer: folds the centre and surround channels of a block into left/right according to
// the channel configuration, before the binaural convolution. Also the exported headroom shifts.
#ifndef SPATIALVOICE_VR2D_MIXER_H
#define SPATIALVOICE_VR2D_MIXER_H

#include "spatialvoice/vexa_state.h"

extern "C" {

// Mixes the record's current block in place:
//   4: L += k S1, R += k S1           5: L += k S1, R += k S2, then -2^31 becomes -2^31 + 1
//   8: L += k C, R += k C             9: L += k C + k S1, R += k C + k S1
//   10 above 48000 Hz: L = k L + h C + h S1, R = k R + h C + h S2;   anything else: unchanged.
// k = 0.707, h = 0.5 in Q31, a bare term weighs 0x7FFFFFFF; each output is its 64-bit sum >> 31.
void vr2d_mixer_proc(Vexa2DVoiceRC_t* state);

// Left and right (and in configuration 10 centre and surround) >> 3, or >> shift.
void vr2d_apply_headroom(Vexa2DVoiceRC_t* state);
void vr2d_apply_headroom_arm(Vexa2DVoiceRC_t* state, int shift);
// Left and right (and in configuration 10 centre and surround) << 3, or << shift.
void vr2d_cmpns_headroom(Vexa2DVoiceRC_t* state);
void vr2d_cmpns_headroom_arm(Vexa2DVoiceRC_t* state, int shift);

}  // extern "C"

#endif  // SPATIALVOICE_VR2D_MIXER_H
