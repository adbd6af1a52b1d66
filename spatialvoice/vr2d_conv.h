// The binaural block convolution: renders one 256-sample block of the voice into a left/right pair
// with the head-related response of the listener's direction and the room response, by uniformly
// partitioned 512-point transforms, cross-fading when the direction changes between blocks.
#ifndef SPATIALVOICE_VR2D_CONV_H
#define SPATIALVOICE_VR2D_CONV_H

#include "spatialvoice/vexa_state.h"

extern "C" {

// Restarts the convolution: partition index 0, input history, slots, accumulators, previous-direction
// copies and combined spectra cleared; the high-rate buffers and filter states too. g = 8 at 16000,
// 22050 and 24000 Hz, else 16.
void block_conv_init(Vexa2DVoiceRC_t* state);
// Loads the spectra for the stored listener angle (an angle outside -180 ... 179 is wrapped into it).
void AV_2DVoiceRC_set_location_coeffs(Vexa2DVoiceRC_t* state);
// out[k] = b[k] + h[k] for even k, b[k] - h[k] for odd k (h moved from the upper to the lower half of
// its frame), 16-bit wrapping, real and imaginary parts alike, over 257 bins.
void set_2DVoiceRC_coeff_2nd(int16_t* out, const int16_t* h, const int16_t* b);
// Both accumulators of one ear (see vr2d_block_conv_suffle).
void block_conv_suffle_1ch(Vexa2DVoiceRC_t* state, int ear);
// Renders the channel record's block in place (left/right; the surround pair is scratch).
void block_conv_proc(Vexa2DVoiceRC_t* state);
// The rendering step at rates above 48000 Hz: every second block, splits the two latest blocks, renders
// the decimated low band with block_conv_proc, delays the high band and recombines; adds one block of
// latency.
void block_conv_proc_high(Vexa2DVoiceRC_t* state);

// 1.27 and 1.793875 in Q30: the output gain up to 48000 Hz and above.
enum { VR2D_OUTPUT_GAIN_Q30 = 0x5147AE13, VR2D_OUTPUT_GAIN_HIGH_Q30 = 0x72CED915 };

}  // extern "C"

#endif  // SPATIALVOICE_VR2D_CONV_H
