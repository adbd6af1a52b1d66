// Point-list walks of the engine.
#include "point_utils.h"

#include <cmath>

#include "calligraphy/engine/engine_block.h"

namespace {

int g_forceLittleStroke = 0;

}  // namespace

void ComputeBoundBox(stBoundBoxCbe* box, const uint16_t* list, int valueCount) {
  uint16_t minX = 0xFFFF, maxX = 0, minY = 0xFFFF, maxY = 0;
  // The walk goes on while any value is left: an odd count still reads the pair whose first
  // value it covers. Lists hold whole pairs, so that pair's second value exists.
  for (int i = 0; valueCount > 0; i += 2, valueCount -= 2) {
    const uint16_t x = list[i];
    const uint16_t y = list[i + 1];
    if (x == 0xFFFF) {
      if (y == 0) continue;
      break;
    }
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    if (y > maxY) maxY = y;
  }
  // A box is never of zero width or height (an empty walk keeps the sentinel box, whose
  // extremes differ).
  if (maxX == minX) ++maxX;
  if (maxY == minY) ++maxY;
  box->minX = minX;
  box->maxX = maxX;
  box->minY = minY;
  box->maxY = maxY;
}

int CbeCalBoundingBox(const uint16_t* list, unsigned pairCount, uint16_t* minX, uint16_t* minY,
                      uint16_t* maxX, uint16_t* maxY) {
  uint16_t x0 = 0xFFFF, y0 = 0xFFFF, x1 = 0, y1 = 0;
  for (unsigned i = 0; i < pairCount; ++i) {
    const uint16_t x = list[2 * i];
    const uint16_t y = list[2 * i + 1];
    if (x == 0xFFFF) continue;
    if (x < x0) x0 = x;
    if (x > x1) x1 = x;
    if (y < y0) y0 = y;
    if (y > y1) y1 = y;
  }
  *minX = x0;
  *minY = y0;
  *maxX = x1;
  *maxY = y1;
  return 0;
}

int IsLittleStrokeWord(const uint16_t* list, int valueCount) {
  if (g_forceLittleStroke != 0) return 1;
  stBoundBoxCbe box;
  ComputeBoundBox(&box, list, valueCount);
  const int limit = 2 * static_cast<int>(CbeGetPixelDensity());
  // Signed differences: the sentinel box of an empty list gives negative extents, so it counts
  // as little.
  const int width = static_cast<int>(box.maxX) - static_cast<int>(box.minX);
  const int height = static_cast<int>(box.maxY) - static_cast<int>(box.minY);
  return width < limit && height < limit ? 1 : 0;
}

int IsForceDealWithLittleStroke() { return g_forceLittleStroke; }

int SetForceDealWithLittleStrokeFlag(int flag) {
  g_forceLittleStroke = flag != 0 ? 1 : 0;
  return g_forceLittleStroke;
}

int CbeGetStrokeNum(const uint16_t* list, unsigned pairCount) {
  int strokes = 0;
  for (unsigned i = 0; i < pairCount; ++i) {
    if (list[2 * i] == 0xFFFF && list[2 * i + 1] == 0) ++strokes;
  }
  return strokes;
}

int CbeGetStrokePointNum(const uint16_t* list) {
  int n = 0;
  while (!(list[2 * n] == 0xFFFF && list[2 * n + 1] == 0)) ++n;
  return n;
}

float CalChordLength(const uint16_t* points, int pairCount) {
  float sum = 0.0f;
  for (int i = 1; i < pairCount; ++i) {
    const float dx = static_cast<float>(points[2 * i]) - static_cast<float>(points[2 * i - 2]);
    const float dy = static_cast<float>(points[2 * i + 1]) - static_cast<float>(points[2 * i - 1]);
    sum += std::sqrt(dx * dx + dy * dy);
  }
  return sum;
}

void normalized2f(float* x, float* y) {
  float length = std::sqrt(*x * *x + *y * *y);
  if (length < 0.0001f) length = 0.0001f;
  *x /= length;
  *y /= length;
}
