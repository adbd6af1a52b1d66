// The output limiter of the renderer: keeps the rendered pair below full scale of the 16-bit output.
// It gains 256-sample frames that overlap by half, each with one gain from the largest frame peak over a
// rate-dependent look-back, Hann-windows them and overlap-adds them; the output is the previous block.
#ifndef SPATIALVOICE_VR2D_LIMITER_H
#define SPATIALVOICE_VR2D_LIMITER_H

#include "spatialvoice/vexa_state.h"

extern "C" {

// Full scale of the Q3.28 samples: 32767 after the final >> 13.
enum { VR2D_LIMITER_THRESHOLD = 0x0FFFFFFF };

// Ring position = 0, look-back from the record's rate (a rate outside the table keeps the previous value),
// clears the accumulators and the previous half; the peak ring keeps its contents.
void vr2d_limiter_init(Vexa2DVoiceRC_t* state);
// Limits the record's left and right block in place; the block written back is the previous one.
void vr2d_limiter_proc(Vexa2DVoiceRC_t* state);

}  // extern "C"

#endif  // SPATIALVOICE_VR2D_LIMITER_H
