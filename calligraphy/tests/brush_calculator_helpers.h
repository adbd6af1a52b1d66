// Outline records in the tests of the dispatcher and the style calculators: drawing one hand-made
// segment with a calculator and reading the record back, the cubics in the order the dispatcher
// writes them, closure and equality checks, and the primary sides a calculator starts from.
#ifndef CALLIGRAPHY_TESTS_BRUSH_CALCULATOR_HELPERS_H
#define CALLIGRAPHY_TESTS_BRUSH_CALCULATOR_HELPERS_H

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "calligraphy/engine/bezier_curve.h"
#include "contour_record.h"
#include "primary_contour.h"
#include "segment_helpers.h"

// A point as a pair, so that expectations print both coordinates.
inline std::pair<int, int> xy(Point2us p) { return {p.x, p.y}; }

struct Drawn {
  int result = 0;
  stStrokeSegmentContourCbe record;
  stStrokeSegmentCbe segment;  // after the call: its flags carry the cap counts
  int flagsHigh() const { return segment.flags >> 8; }
  const Point2us* L() const { return record.leftSide.pt; }
  const Point2us* R() const { return record.rightSide.pt; }
  const Point2us* H(int i) const { return record.headCubics[i].pt; }
  const Point2us* T(int i) const { return record.tailCubics[i].pt; }
};

// Runs the calculator on a copy of s and a zeroed record.
inline Drawn Draw(CalContourFn calculator, const stStrokeSegmentCbe& s, uint16_t width) {
  Drawn d;
  std::memset(&d.record, 0, sizeof d.record);
  d.segment = s;
  d.result = calculator(&d.segment, width, &d.record);
  return d;
}

// The sides the primary contour gives the segment at width.
struct Sides {
  stPointCbe left, right;
};
inline Sides Primary(const stStrokeSegmentCbe& s, uint16_t width) {
  Sides sides{};
  CalPrimaryContour(&s, CbeWidthInPixels(width), &sides.left, &sides.right);
  return sides;
}

// The record's cubics in the order the dispatcher writes them: head cubics, left side, tail
// cubics, right side backwards.
inline std::vector<stPointCbe> RecordInDrawingOrder(const stStrokeSegmentContourCbe& r) {
  std::vector<stPointCbe> order(r.headCubics, r.headCubics + r.headCount);
  order.push_back(r.leftSide);
  order.insert(order.end(), r.tailCubics, r.tailCubics + r.tailCount);
  stPointCbe back = r.rightSide;
  reverseCubicBezier(&back);
  order.push_back(back);
  return order;
}

// The record's outline in drawing order closes exactly: every cubic starts where the one before
// ended, and the right side, run backwards, returns to the first head cubic's start.
inline void ExpectClosedRecord(const stStrokeSegmentContourCbe& r) {
  const std::vector<stPointCbe> order = RecordInDrawingOrder(r);
  ExpectClosedOutline(reinterpret_cast<const uint16_t*>(order.data()), int(order.size()), 0);
}

// Every byte of the two records is the same.
inline void ExpectSameRecord(const stStrokeSegmentContourCbe& a, const stStrokeSegmentContourCbe& b) {
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

// The contract on a drawn record: counts, result, flags epilogue and closure.
inline void ExpectCounts(const Drawn& d, const stStrokeSegmentCbe& before, int head, int tail) {
  EXPECT_EQ(d.record.headCount, head);
  EXPECT_EQ(d.record.tailCount, tail);
  EXPECT_EQ(d.result, head + tail + 2);
  EXPECT_EQ(d.segment.flags, (before.flags & 0xFF) | (head << 12) | (tail << 8));
  ExpectClosedRecord(d.record);
}

// Two drawings are the same: result, flags and every byte of the record.
inline void ExpectSameDrawing(const Drawn& a, const Drawn& b) {
  EXPECT_EQ(a.result, b.result);
  EXPECT_EQ(a.segment.flags, b.segment.flags);
  ExpectSameRecord(a.record, b.record);
}

// A wrong kind leaves the record zero and the flags alone.
inline void ExpectRefused(const Drawn& d, const stStrokeSegmentCbe& before) {
  EXPECT_EQ(d.result, -1);
  stStrokeSegmentContourCbe zero;
  std::memset(&zero, 0, sizeof zero);
  EXPECT_EQ(std::memcmp(&d.record, &zero, sizeof zero), 0);
  EXPECT_EQ(d.segment.flags, before.flags);
}

// Bit 3 of the flags marks the main segment of a stroke; 0x40 is an unrelated low bit that every
// calculator must keep.
constexpr uint16_t kMain = 0x8;
constexpr uint16_t kOtherLowBit = 0x40;

inline stStrokeSegmentCbe Stroke(const stPointCbe& skeleton, uint8_t kind, uint8_t location, bool main) {
  stStrokeSegmentCbe s = MakeSegment(skeleton, kind, location);
  s.flags = uint16_t(kOtherLowBit | (main ? kMain : 0) | 0xAB00);  // stale cap bits to be replaced
  return s;
}

// A dot drawn from points[0] to points[1]; points must outlive the segment.
inline stStrokeSegmentCbe Dot(const Point2us points[2], uint8_t location, bool main) {
  stStrokeSegmentCbe s = Stroke(StraightCubic(points[0].x, points[0].y, points[1].x, points[1].y),
                                kStrokeDian, location, main);
  s.points = const_cast<Point2us*>(points);
  s.pointCount = 2;
  return s;
}

#endif  // CALLIGRAPHY_TESTS_BRUSH_CALCULATOR_HELPERS_H
