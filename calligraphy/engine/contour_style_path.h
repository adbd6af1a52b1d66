// The bridge from the beautify call to the contour engine that draws the contour styles 34 to 38.
// Until that engine is part of the library the bridge draws nothing: it writes the empty outline
// list, so that those styles already take the beautify call's contour path.
#ifndef CALLIGRAPHY_ENGINE_CONTOUR_STYLE_PATH_H
#define CALLIGRAPHY_ENGINE_CONTOUR_STYLE_PATH_H

#include <cstdint>

// Draws count pairs of points in style styleId with pen width p4 and width variation p5 into out;
// *outBytes receives the list's byte count. Returns 0.
int CbBeautifyHwr_CCE(const uint16_t* points, int count, uint16_t styleId, uint16_t p4, uint16_t p5,
                      uint16_t* out, int* outBytes);

#endif  // CALLIGRAPHY_ENGINE_CONTOUR_STYLE_PATH_H
