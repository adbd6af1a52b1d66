// The bridge from the beautify call to the contour engine that draws the contour styles 34 to 38.
// The contour engine is a layer above this library, so it installs its drawing here; until it
// has, those styles give the empty outline list.
#ifndef CALLIGRAPHY_ENGINE_CONTOUR_STYLE_PATH_H
#define CALLIGRAPHY_ENGINE_CONTOUR_STYLE_PATH_H

#include <cstddef>
#include <cstdint>

using ContourStylePath = int (*)(const uint16_t* points, int count, uint16_t styleId, uint16_t p4, uint16_t p5,
                                 uint16_t* out, int* outBytes, size_t capacityBytes);

// Installs the contour engine's drawing (null puts the empty list back).
void CbSetContourStylePath(ContourStylePath path);

// Draws count pairs of points in style styleId with pen width p4 and width variation p5 into out
// (capacityBytes of room); *outBytes receives the list's byte count. Returns 0, or 1 for a style
// outside 34 to 38 (nothing written).
int CbBeautifyHwr_CCE(const uint16_t* points, int count, uint16_t styleId, uint16_t p4, uint16_t p5,
                      uint16_t* out, int* outBytes, size_t capacityBytes);

#endif  // CALLIGRAPHY_ENGINE_CONTOUR_STYLE_PATH_H
