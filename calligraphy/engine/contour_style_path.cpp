// The contour-style bridge: the installed contour drawing, or the empty list without one.
#include "calligraphy/engine/contour_style_path.h"

#include "calligraphy/engine/cb_types.h"

namespace {
ContourStylePath g_contourStylePath = nullptr;
}  // namespace

void CbSetContourStylePath(ContourStylePath path) { g_contourStylePath = path; }

int CbBeautifyHwr_CCE(const uint16_t* points, int count, uint16_t styleId, uint16_t p4, uint16_t p5,
                      uint16_t* out, int* outBytes, size_t capacityBytes) {
  if (styleId < 34 || styleId > 38) return 1;
  if (g_contourStylePath != nullptr)
    return g_contourStylePath(points, count, styleId, p4, p5, out, outBytes, capacityBytes);
  out[0] = kCbMarkerX;
  out[1] = kCbListEndY;
  *outBytes = 4;
  return 0;
}
