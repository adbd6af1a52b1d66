// Sampling of an outline list (cubics of four u16 points, (0xFFFF, 0) after each outline,
// (0xFFFF, 0xFFFF) at the end) into outline points, for callers of the exported interface.
#ifndef CALLIGRAPHY_ENGINE_CONTOUR_SAMPLING_H
#define CALLIGRAPHY_ENGINE_CONTOUR_SAMPLING_H

#include <cstdint>

// Replaces every cubic among the first pairCount pairs by its CalContourPoint samples at step and
// copies the markers. *outCount receives the samples plus the (0xFFFF, 0) markers. A cubic cut
// short by the end of the list ends the walk. Returns 0, or 2 for a null argument or a step of 0
// (then nothing is written and *outCount is 0 when given).
uint16_t CbComputeContour(const uint16_t* outline, int pairCount, unsigned step, uint16_t* out,
                          int* outCount);
// Bytes that CbComputeContour writes for the same arguments: 4 per marker and per sample.
// Returns 0, or 2 as CbComputeContour does (then *outBytes is 0 when given).
uint16_t CbGetContourSize(const uint16_t* outline, int pairCount, unsigned step, int* outBytes);

#endif  // CALLIGRAPHY_ENGINE_CONTOUR_SAMPLING_H
