// The band-split path of rates above 48000 Hz: each pair of blocks is split into a low band, decimated
// by 2 and rendered binaurally at half the rate, and a high band that is only delayed; the low band is
// interpolated back and the two are summed.
#ifndef SPATIALVOICE_VR2D_HIGHRATE_H
#define SPATIALVOICE_VR2D_HIGHRATE_H

#include "spatialvoice/vexa_state.h"

extern "C" {

// {b0, b1, b2, a1, a2} in Q30 of the three low-pass and three high-pass sections (sixth-order each,
// crossing near 0.22 of the rate); the same at 64000, 88200 and 96000 Hz.
extern const int32_t vr2d_bandSplitCoef_Q30[6][5];

// Clears the band buffers and filter states and points the record at the coefficients; the phase, the
// delay position and the delay lines keep their contents.
void vr2d_highrate_reset(Vexa2DVoiceRC_t* state);
// Splits two 512-sample signals: low band = the low-pass cascade decimated by 2 (256 samples), high
// band = the high-pass cascade (512 samples).
void vr2d_splitBand(Vexa2DVoiceRC_t* state, const int32_t* left, const int32_t* right);
// Delays two signals of n samples (a multiple of 4) by 512 samples in place, through the delay lines.
void vr2d_doDelay_proc_high(Vexa2DVoiceRC_t* state, int32_t* left, int32_t* right, int n);
// Band output = high band + 2 x (the low band zero-stuffed to 512 samples through the low-pass cascade).
void upSampleMixing(Vexa2DVoiceRC_t* state);

}  // extern "C"

#endif  // SPATIALVOICE_VR2D_HIGHRATE_H
