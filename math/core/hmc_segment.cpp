// Box functions shared by segmentation, post-processing and structure analysis.
#include "math/core/hmc_segment.h"

#include <cstdlib>

extern "C" {

// Grows the box in place and never shrinks it, so the accumulator must already hold a real box:
// starting from zeros would pin left and top at 0 for positive coordinates.
void hmcUnion(HMC_RECT* accumulator, HMC_RECT box) {
  if (accumulator == nullptr) return;
  if (box.left < accumulator->left) accumulator->left = box.left;
  if (box.top < accumulator->top) accumulator->top = box.top;
  if (box.right > accumulator->right) accumulator->right = box.right;
  if (box.bottom > accumulator->bottom) accumulator->bottom = box.bottom;
}

// Edges are inclusive, hence the + 1: spans 0..9 and 5..14 share 9 - 5 + 1 = 5 columns.
int hmcOverlapArea(HMC_RECT a, HMC_RECT b) {
  const int w = (a.right < b.right ? a.right : b.right) - (a.left > b.left ? a.left : b.left) + 1;
  const int h = (a.bottom < b.bottom ? a.bottom : b.bottom) - (a.top > b.top ? a.top : b.top) + 1;
  // Without this test, two negative extents would multiply into a positive area.
  if (w < 0 || h < 0) return 0;
  return w * h;
}

// Smallest |dx| + |dy| over all point pairs, not a squared distance. Counts are in points, stored
// as x, y pairs. The result is capped at 10000, which empty input also returns.
int hmcGetMinDistance2(const uint16_t* a, int countA, const uint16_t* b, int countB) {
  int best = 10000;
  for (int i = 0; i < countA; ++i) {
    for (int j = 0; j < countB; ++j) {
      const int dx = std::abs(a[2 * i] - b[2 * j]);
      // dy cannot be negative, so a dx this large already rules the pair out.
      if (dx >= best) continue;
      const int dy = std::abs(a[2 * i + 1] - b[2 * j + 1]);
      if (dy >= best) continue;
      if (dx + dy < best) best = dx + dy;
    }
  }
  return best;
}

// Returns 1 when x and y run the same way through first, mean and last, 2 when they run opposite
// ways. Comparisons are strict, so a mean level with either end on one axis gives 0.
int hmcIsDiagonal(const HMC_STROKE* stroke) {
  const int fx = stroke->firstX, mx = stroke->meanX, lx = stroke->lastX;
  const int fy = stroke->firstY, my = stroke->meanY, ly = stroke->lastY;
  const bool xGrows = fx < mx && mx < lx, xShrinks = fx > mx && mx > lx;
  const bool yGrows = fy < my && my < ly, yShrinks = fy > my && my > ly;
  if ((xGrows && yGrows) || (xShrinks && yShrinks)) return 1;
  if ((xGrows && yShrinks) || (xShrinks && yGrows)) return 2;
  return 0;
}

namespace {

struct Ends {
  uint16_t lx, ly, rx, ry;  // left end, right end
};

// Orders only the first and last points, not the run's extremes; equal x keeps the first point as
// left. Needs count >= 1.
Ends endsByX(const uint16_t* run, int count) {
  const uint16_t* first = run;
  const uint16_t* last = run + 2 * (count - 1);
  if (last[0] < first[0]) return {last[0], last[1], first[0], first[1]};
  return {first[0], first[1], last[0], last[1]};
}

}  // namespace

// Argument order matters: b is tested beyond a's ends towards smaller x and y or larger x and y, a
// beyond b's ends on the opposite diagonal.
int hmcIsMultiply(const uint16_t* a, int countA, const uint16_t* b, int countB) {
  if (countA <= 0 || countB <= 0) return 0;
  // Crossing bars leave no point of one stroke beyond the other's ends on the far side.
  const Ends ea = endsByX(a, countA);
  for (int j = 0; j < countB; ++j) {
    const uint16_t x = b[2 * j], y = b[2 * j + 1];
    if ((x < ea.lx && y < ea.ly) || (x > ea.rx && y > ea.ry)) return 0;
  }
  const Ends eb = endsByX(b, countB);
  for (int i = 0; i < countA; ++i) {
    const uint16_t x = a[2 * i], y = a[2 * i + 1];
    if ((x > eb.rx && y < eb.ry) || (x < eb.lx && y > eb.ly)) return 0;
  }
  return 1;
}

}  // extern "C"
