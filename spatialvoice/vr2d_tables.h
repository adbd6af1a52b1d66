// Constant tables of the voice effect's kernels. Their values are written at build time by
// tools/sv_tablegen.cpp (the library itself computes no trigonometry and uses no floating point).
#ifndef SPATIALVOICE_VR2D_TABLES_H
#define SPATIALVOICE_VR2D_TABLES_H

#include <cstdint>

extern "C" {

// 256 (cos, sin) pairs in Q15: entry g = (trunc(32767 cos th), trunc(32767 sin th)), th = 2 pi r(g) / 512,
// r(g) the 8-bit reversal of g, so each butterfly group of the transforms loads a single twiddle.
extern const int16_t vr2d_twiddle_Q15[256 * 2];
// The 240 index pairs (i, j), j the 9-bit reversal of i and i < j, in increasing i.
extern const int32_t vr2d_bit_rev_table[240 * 2];

// Band edges (bin indices 0 ... 257) of the direct/ambient estimator: 37 and 38 bands on a warped
// (auditory) frequency scale.
enum { VR2D_BAND_EDGES_A = 38, VR2D_BAND_EDGES_B = 39 };
extern const int32_t vr2d_bandEdgeTab_A[VR2D_BAND_EDGES_A];
extern const int32_t vr2d_bandEdgeTab_B[VR2D_BAND_EDGES_B];
// One period of a sine in Q31 (512 entries).
extern const int32_t vr2d_sinTab[512];
// sqrt(i / 2048) in Q31 for i = 0 ... 2048: read by vr2d_fsqrt at x >> 20.
extern const int32_t vr2d_sqrtTab_Q31[2049];
// sqrt(i / 2^22) in Q31 for i = 0 ... 2048: the same curve over x < 2^20, where the coarse table's
// linear interpolation is poorest (read at x >> 9).
extern const int32_t vr2d_sqrtTabLow_Q31[2049];
// Per-band output level of the estimator in Q31, rising from 0.5 at the lowest band to 1.0.
extern const int32_t vr2d_levelTab_Q31[VR2D_BAND_EDGES_B - 1];

// The limiter's 256-entry Hann window in Q15: 0 at index 0, 32767 at 128, 1 at 255, and
// w[i] + w[i + 128] is 32767 or 32766 for every i < 128, so two half-overlapping frames add to unity.
extern const int16_t vr2d_limiterWindow_Q15[256];

// Cross-fade windows of a direction change, Q31: vr2d_hanTab_L rises (sin^2) over the block and
// vr2d_hanTab_R falls; at every index the two sum to 2^31 - 2. The new direction is fully in at the
// block's last sample.
extern const int32_t vr2d_hanTab_L[256];
extern const int32_t vr2d_hanTab_R[256];

}  // extern "C"

#endif  // SPATIALVOICE_VR2D_TABLES_H
