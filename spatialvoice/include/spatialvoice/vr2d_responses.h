// Response tables of the binaural block convolution, written at build time by
// tools/sv_responsegen.cpp (head-related responses from the measured KEMAR set that libmysofa ships, a
// synthetic room response), and the direction of each listener angle.
//
// Angle convention: a positive listener angle places the voice to the listener's right.
#ifndef SPATIALVOICE_VR2D_RESPONSES_H
#define SPATIALVOICE_VR2D_RESPONSES_H

#include <cstdint>

extern "C" {

// 50 directions x 257 bins of Q13 (re, im): the 512-point spectrum of each direction's 256-tap response
// placed in samples 256 ... 511 of the frame (samples 0 ... 255 zero).
extern const int16_t hrirLEFT[50 * 257 * 2];
extern const int16_t hrirRGHT[50 * 257 * 2];
// 15 partitions x 257 bins of Q13 (re, im): the room response r cut into 14 segments r0 ... r13 of 256
// samples; partition j is the spectrum of the frame [r(j - 1), r(j)] (r(-1) and r(14) zero) and multiplies
// the input spectrum j + 1 blocks old.
extern const int16_t brirLEFT_48k[15 * 257 * 2];
extern const int16_t brirRGHT_48k[15 * 257 * 2];

// Direction index (0 ... 49) of an angle in degrees, from the 360-entry direction table of -180 ... 179;
// an angle outside that range is first wrapped into it.
int32_t vr2d_direction_for_angle(int32_t angle);

}  // extern "C"

#endif  // SPATIALVOICE_VR2D_RESPONSES_H
