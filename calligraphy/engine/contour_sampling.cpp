// The walk over an outline list shared by sampling and by its size computation.
#include "contour_sampling.h"

#include <climits>

#include "calligraphy/engine/bezier_curve.h"
#include "calligraphy/engine/cb_types.h"

namespace {

// Walks the outline, calling onMarker(x, y) for each marker pair and onCubic(values) for each
// complete cubic. The index is an int, so lists of 32,768 pairs or more are walked to the end
// instead of wrapping a 16-bit index forever.
template <typename OnMarker, typename OnCubic>
void walkOutline(const uint16_t* outline, int pairCount, OnMarker onMarker, OnCubic onCubic) {
  const long valueCount = 2L * pairCount;
  long i = 0;
  while (i < valueCount) {
    if (outline[i] == kCbMarkerX) {
      if (i + 1 >= valueCount) break;
      onMarker(outline[i], outline[i + 1]);
      i += 2;
    } else {
      if (i + 8 > valueCount) break;  // never read a cubic past the list's count
      onCubic(outline + i);
      i += 8;
    }
  }
}

}  // namespace

uint16_t CbComputeContour(const uint16_t* outline, int pairCount, unsigned step, uint16_t* out,
                          int* outCount) {
  if (outline == nullptr || out == nullptr || outCount == nullptr || step == 0) {
    if (outCount != nullptr) *outCount = 0;
    return kCbNoBlock;
  }
  int counted = 0;
  long written = 0;  // u16 values
  walkOutline(
      outline, pairCount,
      [&](uint16_t x, uint16_t y) {
        out[written++] = x;
        out[written++] = y;
        if (y == kCbStrokeEndY) ++counted;
      },
      [&](const uint16_t* cubic) {
        uint16_t n = 0;
        CalContourPoint(cubic, step, out + written, &n);
        written += 2L * n;
        counted += n;
      });
  *outCount = counted;
  return kCbOk;
}

uint16_t CbGetContourSize(const uint16_t* outline, int pairCount, unsigned step, int* outBytes) {
  if (outline == nullptr || outBytes == nullptr || step == 0) {
    if (outBytes != nullptr) *outBytes = 0;
    return kCbNoBlock;
  }
  long long bytes = 0;
  walkOutline(
      outline, pairCount, [&](uint16_t, uint16_t) { bytes += 4; },
      [&](const uint16_t* cubic) { bytes += 4LL * CbeContourSampleCount(cubic, step); });
  // A size beyond what an int holds is no buffer anyone can allocate; report the largest int.
  *outBytes = bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
  return kCbOk;
}
