// Segment records and outline checks for the tests of the outline calculators and joints.
#ifndef CALLIGRAPHY_TESTS_SEGMENT_HELPERS_H
#define CALLIGRAPHY_TESTS_SEGMENT_HELPERS_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "calligraphy/engine/cb_types.h"
#include "calligraphy/engine/stroke_segment.h"

// A segment with the given skeleton, its length the control polygon's, full widths.
inline stStrokeSegmentCbe MakeSegment(const stPointCbe& skeleton, uint8_t kind, uint8_t location) {
  stStrokeSegmentCbe s{};
  s.bezier = skeleton;
  for (int k = 0; k < 3; ++k) {
    s.length += std::hypot(double(skeleton.pt[k + 1].x) - skeleton.pt[k].x,
                           double(skeleton.pt[k + 1].y) - skeleton.pt[k].y);
  }
  s.kind = kind;
  s.location = location;
  for (uint8_t& w : s.widthPercent) w = 100;
  return s;
}

// A straight skeleton from (x0, y0) to (x3, y3) with its inner points at the thirds.
inline stPointCbe StraightCubic(int x0, int y0, int x3, int y3) {
  auto at = [&](int k) {
    return Point2us{static_cast<uint16_t>(x0 + (x3 - x0) * k / 3),
                    static_cast<uint16_t>(y0 + (y3 - y0) * k / 3)};
  };
  return stPointCbe{{at(0), at(1), at(2), at(3)}};
}

inline bool Near(Point2us a, Point2us b, int tolerance) {
  return std::abs(int(a.x) - int(b.x)) <= tolerance && std::abs(int(a.y) - int(b.y)) <= tolerance;
}

// Checks that the n cubics (8 u16 values each) form one closed outline: each starts where the
// one before ends and the last ends where the first starts, within tolerance.
inline void ExpectClosedOutline(const uint16_t* values, int n, int tolerance) {
  ASSERT_GT(n, 0);
  const auto* c = reinterpret_cast<const stPointCbe*>(values);
  for (int i = 0; i < n; ++i) {
    const Point2us end = c[i].pt[3], next = c[(i + 1) % n].pt[0];
    EXPECT_TRUE(Near(end, next, tolerance))
        << "cubic " << i << " ends at (" << end.x << ", " << end.y << "), cubic " << (i + 1) % n
        << " starts at (" << next.x << ", " << next.y << ")";
  }
}

#endif  // CALLIGRAPHY_TESTS_SEGMENT_HELPERS_H
