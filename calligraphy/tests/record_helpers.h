// Outline records in the tests of the style calculators: the cubics in the order the dispatcher
// writes them, closure and equality checks, and the primary sides a calculator starts from.
#ifndef CALLIGRAPHY_TESTS_RECORD_HELPERS_H
#define CALLIGRAPHY_TESTS_RECORD_HELPERS_H

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/bezier_curve.h"
#include "engine/contour_record.h"
#include "engine/primary_contour.h"
#include "segment_helpers.h"

// Head cubics, left side, tail cubics, right side backwards.
inline std::vector<stPointCbe> RecordInDrawingOrder(const stStrokeSegmentContourCbe& r) {
  std::vector<stPointCbe> out(r.headCubics, r.headCubics + r.headCount);
  out.push_back(r.leftSide);
  out.insert(out.end(), r.tailCubics, r.tailCubics + r.tailCount);
  stPointCbe back = r.rightSide;
  reverseCubicBezier(&back);
  out.push_back(back);
  return out;
}

// Closed exactly: each cubic starts where the one before ends.
inline void ExpectRecordClosed(const stStrokeSegmentContourCbe& r) {
  const std::vector<stPointCbe> out = RecordInDrawingOrder(r);
  ExpectClosedOutline(reinterpret_cast<const uint16_t*>(out.data()), int(out.size()), 0);
}

inline void ExpectSameRecord(const stStrokeSegmentContourCbe& a, const stStrokeSegmentContourCbe& b) {
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

struct PrimarySides {
  stPointCbe left, right;
};
// The sides CalPrimaryContour gives the segment at w pixels.
inline PrimarySides PrimaryOf(const stStrokeSegmentCbe& s, double w) {
  PrimarySides sides{};
  CalPrimaryContour(&s, w, &sides.left, &sides.right);
  return sides;
}

#endif  // CALLIGRAPHY_TESTS_RECORD_HELPERS_H
