// The CaoShu (cursive) transform: every stroke is smoothed with a Gaussian kernel whose window
// may reach across a small gap into the neighbouring strokes, and a stroke that starts close to
// where the previous one ended is linked to it by a connecting curve, as a quick hand does when
// the pen barely lifts. Reads the slanted list and writes the engine block's transformed list.
#ifndef CALLIGRAPHY_ENGINE_CAOSHU_H
#define CALLIGRAPHY_ENGINE_CAOSHU_H

#include <cstdint>

// Half-size of the largest kernel; the kernel and the window hold 2 x 8 + 1 entries.
constexpr int kCaoShuMaxHalf = 8;
constexpr int kCaoShuTaps = 2 * kCaoShuMaxHalf + 1;

// Smooths and links the n pairs of in (strokes closed by (0xFFFF, 0)) into out, which holds
// 65,536 pairs; p0 (spread), p1 (half-size) and p3 (linking reach) are capped at 6, 8 and 20.
// All three 0 copies the list. Otherwise out ends with (0xFFFF, 0xFFFF), not counted in
// *outCount. Returns 0; 9 when the pool cannot give the kernels or a connection; kCbListFull when
// the result would not fit (out then holds what fitted, closed by the end marker).
uint16_t TransformParamCS(const uint16_t* in, uint16_t n, uint16_t p0, uint16_t p1, uint16_t p3,
                          uint16_t* out, uint16_t* outCount);
// Polyline length in units u = (pixel density + 5) / 10 (at least 1) from point index to the end
// of its stroke; 0 when index is at a stroke marker or past the list.
float CalStrokeLen(const uint16_t* list, uint16_t n, uint16_t index);
// Distance in units between the last point before the stroke marker at index and the first point
// after it (other markers skipped); 0 when either is missing, -1 when index is not at a
// (0xFFFF, 0) marker.
double CalStrokeGap(const uint16_t* list, uint16_t n, uint16_t index);
// kernel2 := kernel, narrowed for a stroke of length L units: the weights beyond
// r = trunc(0.4 L + 0.5) on both sides move onto the centre when r < half.
void CalStrokeKernel(int half, const double kernel[kCaoShuTaps], double kernel2[kCaoShuTaps],
                     float length);

#endif  // CALLIGRAPHY_ENGINE_CAOSHU_H
