// The contour-style bridge without its engine: the empty list.
#include "engine/contour_style_path.h"

#include "engine/cb_types.h"

int CbBeautifyHwr_CCE(const uint16_t*, int, uint16_t, uint16_t, uint16_t, uint16_t* out, int* outBytes) {
  out[0] = kCbMarkerX;
  out[1] = kCbListEndY;
  *outBytes = 4;
  return 0;
}
