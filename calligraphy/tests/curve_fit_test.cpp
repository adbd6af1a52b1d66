// The stroke fitter.
#include "curve_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cubic_helpers.h"
#include "calligraphy/engine/bezier_fit.h"
#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"
#include "calligraphy/tests/handwriting.h"

namespace {

using CurveFitTest = EngineTest;

struct Fitted {
  int result = 0;
  int position = 0;
  std::vector<uint16_t> out;
  int cubics = 0, markers = 0;
};

Fitted fit(std::vector<uint16_t> list, size_t capacity = 1 << 20) {
  list.push_back(0xFFFF);
  list.push_back(0xFFFF);
  Fitted f;
  f.out.assign(capacity / 2 + 16, 0xABCD);
  f.result = FitCurveEx(f.out.data(), &f.position, 100.0f, list.data(), int(list.size() / 2), capacity);
  for (int p = 0; p < f.position / 2;) {
    if (f.out[p] == 0xFFFF) {
      ++f.markers;
      p += 2;
    } else {
      ++f.cubics;
      p += 8;
    }
  }
  return f;
}

TEST_F(CurveFitTest, ShortStrokesAreWrittenWithoutFitting) {
  struct Row {
    const char* name;
    std::vector<uint16_t> stroke;
    std::vector<uint16_t> expected;
  } rows[] = {
      {"one point: four copies", {50, 60}, {50, 60, 50, 60, 50, 60, 50, 60}},
      {"two points: P, P, Q, Q", {50, 60, 70, 60}, {50, 60, 50, 60, 70, 60, 70, 60}},
      {"three points of length 30: P, Q, Q, R", {10, 10, 25, 10, 40, 10},
       {10, 10, 25, 10, 25, 10, 40, 10}},
      {"four points: themselves", {10, 10, 20, 12, 30, 11, 40, 10}, {10, 10, 20, 12, 30, 11, 40, 10}},
      {"an empty stroke: its marker only", {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint16_t> list = row.stroke;
    list.insert(list.end(), {0xFFFF, 0});
    const Fitted f = fit(list);
    EXPECT_EQ(f.result, 0);
    std::vector<uint16_t> expected = row.expected;
    expected.insert(expected.end(), {0xFFFF, 0, 0xFFFF, 0xFFFF});
    EXPECT_EQ(std::vector<uint16_t>(f.out.begin(), f.out.begin() + f.position / 2), expected);
    EXPECT_EQ(f.out[f.position / 2], 0xABCD);
  }
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(CurveFitTest, ToleranceGrowsWithLength) {
  EXPECT_FLOAT_EQ(CbeFitTolerance(100.0f, 500.0f), 50.5f);
  EXPECT_FLOAT_EQ(CbeFitTolerance(100.0f, 20.0f), 2.98f);
  EXPECT_FLOAT_EQ(CbeFitTolerance(100.0f, 0.0f), 1.0f) << "at least 1";
  EXPECT_FLOAT_EQ(CbeFitTolerance(100.0f, 5000.0f), 100.0f);
}

TEST_F(CurveFitTest, StraightAndCurvedStrokes) {
  // A straight stroke of any length: one cubic from its first to its last point.
  for (int length : {60, 400, 3000}) {
    SCOPED_TRACE(length);
    std::vector<uint16_t> list;
    for (int x = 0; x <= length; x += 7) list.insert(list.end(), {uint16_t(100 + x), 200});
    list.insert(list.end(), {uint16_t(100 + length), 200, 0xFFFF, 0});
    const Fitted f = fit(list);
    ASSERT_EQ(f.result, 0);
    EXPECT_EQ(f.cubics, 1);
    EXPECT_EQ(f.out[0], 100);
    EXPECT_EQ(f.out[6], 100 + length);
    for (int k = 1; k < 8; k += 2) EXPECT_EQ(f.out[k], 200);
  }

  // A generated character: every stroke fitted, the position counts what was written, the fit
  // stays near the pen path.
  PenSampling pen;
  const Handwriting hw = WriteGlyph(Glyph::kXin, pen);
  const Fitted f = fit(hw.list);
  ASSERT_EQ(f.result, 0);
  EXPECT_EQ(f.markers, hw.strokeCount + 1);
  EXPECT_EQ(f.position, 16 * f.cubics + 4 * f.markers);
  EXPECT_GT(f.cubics, hw.strokeCount) << "the lying hook needs more than one cubic";
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(CurveFitTest, BoundedByPoolAndOutput) {
  PenSampling pen;
  const Handwriting hw = WriteGlyph(Glyph::kYong, pen);
  const Fitted whole = fit(hw.list);
  ASSERT_EQ(whole.result, 0);
  // Room for less than the whole: the strokes that fit whole, then the end marker.
  const Fitted cut = fit(hw.list, size_t(whole.position) - 8);
  EXPECT_EQ(cut.result, kCbListFull);
  ASSERT_GE(cut.position, 4);
  EXPECT_LE(size_t(cut.position), size_t(whole.position) - 8);
  EXPECT_EQ(cut.out[cut.position / 2 - 3], 0) << "the last stroke is whole";
  EXPECT_EQ(cut.out[cut.position / 2 - 1], 0xFFFF);
  for (int p = 0; p < cut.position / 2 - 2; ++p) EXPECT_EQ(cut.out[p], whole.out[p]) << p;
  EXPECT_EQ(cut.out[(whole.position - 8) / 2], 0xABCD);

  void* hog = nullptr;
  const int taken = cb_malloc_new(&hog, kCbPoolSize - 1000);
  const Fitted starved = fit(hw.list);
  EXPECT_EQ(starved.result, kCbNoBlock);
  EXPECT_EQ(starved.position, 0);
  cb_free(unsigned(taken));
}

// The fitter's output on the handwriting fixtures, pinned as a checksum of the bytes written: the
// options that the smoothing operations add to the piece fit must leave the plain fit untouched.
TEST_F(CurveFitTest, OutputOnTheHandwritingFixturesIsPinned) {
  std::vector<std::vector<uint16_t>> lists;
  for (const Glyph glyph : kAllGlyphs) {
    for (const PenSampling& pen : {PenSampling{}, PenSampling{40, 60, 900, 3.0, 1.2, 7}, PenSampling{10, 10, 90, 2.0, 0.3, 3}})
      lists.push_back(WriteGlyph(glyph, pen).list);
  }
  // A zigzag longer than 1000 units: the pieces' own tolerance.
  lists.emplace_back();
  for (int i = 0; i < 40; ++i) lists.back().insert(lists.back().end(), {uint16_t(100 + (i % 2) * 90), uint16_t(100 + 7 * i)});
  lists.back().insert(lists.back().end(), {0xFFFF, 0});

  uint64_t hash = 1469598103934665603ull;  // FNV-1a over the bytes of every fitted list
  for (const auto& list : lists) {
    const Fitted f = fit(list);
    ASSERT_EQ(f.result, 0);
    for (int k = 0; k < f.position / 2; ++k) {
      for (const uint8_t byte : {uint8_t(f.out[k] & 0xFF), uint8_t(f.out[k] >> 8)}) hash = (hash ^ byte) * 1099511628211ull;
    }
  }
  EXPECT_EQ(hash, 0x8139845ea0c8db5aull) << std::hex << hash;
}

TEST_F(CurveFitTest, LongStrokeStaysInItsBuffer) {
  // A zigzag of about 130,000 units densifies past the 32,768-point buffer.
  std::vector<uint16_t> list;
  for (int i = 0; i < 650; ++i) list.insert(list.end(), {uint16_t(100 + (i % 2) * 200), uint16_t(100 + i)});
  list.insert(list.end(), {0xFFFF, 0});
  const Fitted f = fit(list);
  EXPECT_EQ(f.result, 0);
  EXPECT_GT(f.cubics, 0);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

// The point of a list's cubic (8 values at c) at u, in double.
struct Exact {
  double x, y;
};
Exact pointAt(const uint16_t* c, double u) {
  const double s = 1 - u, b[4] = {s * s * s, 3 * u * s * s, 3 * u * u * s, u * u * u};
  double x = 0, y = 0;
  for (int k = 0; k < 4; ++k) x += b[k] * c[2 * k], y += b[k] * c[2 * k + 1];
  return {x, y};
}

// An L of points 3 units apart (one densified place each): a leg of `corner` steps down, then 30
// steps right; with atEnd the long leg comes first and the short one ends the stroke.
std::vector<uint16_t> lStroke(int corner, bool atEnd) {
  std::vector<uint16_t> list;
  if (!atEnd) {
    for (int i = 0; i < corner; ++i) list.insert(list.end(), {100, uint16_t(100 + 3 * i)});
    for (int i = 0; i <= 30; ++i) list.insert(list.end(), {uint16_t(100 + 3 * i), uint16_t(100 + 3 * corner)});
  } else {
    for (int i = 0; i <= 30; ++i) list.insert(list.end(), {uint16_t(100 + 3 * i), 100});
    for (int i = 1; i <= corner; ++i) list.insert(list.end(), {190, uint16_t(100 + 3 * i)});
  }
  list.insert(list.end(), {0xFFFF, 0, 0xFFFF, 0xFFFF});
  return list;
}

struct Smoothed {
  int result = 0, position = 0, splitCount = 0;
  std::vector<uint16_t> out, points;
  std::vector<int> splits;
};

Smoothed smooth(std::vector<uint16_t> list, int splitCapacity = 64, size_t capacity = 1 << 20) {
  Smoothed f;
  f.out.assign(capacity / 2 + 16, 0xABCD);
  f.splits.assign(size_t(splitCapacity) + 1, -7);
  f.result = SmoothCurveForOneStroke(f.out.data(), &f.position, 100.0f, list.data(), int(list.size() / 2), capacity,
                                     f.splits.data(), splitCapacity, &f.splitCount);
  f.points = list;
  return f;
}

// The corner of an L is the point farthest from the chord. The plain fit splits there; the
// smoothing fit finds it 3 points from an end of the 34 and splits at the middle index instead.
TEST_F(CurveFitTest, SmoothingSplitsAwayFromTheEnds) {
  const struct {
    const char* name;
    bool atEnd;
    uint16_t cornerX, cornerY;
  } rows[] = {{"corner 3 points after the start", false, 100, 109}, {"corner 3 points before the end", true, 190, 100}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<uint16_t> list = lStroke(3, row.atEnd);
    const Fitted plain = fit(std::vector<uint16_t>(list.begin(), list.end() - 2));
    ASSERT_EQ(plain.cubics, 2);
    EXPECT_EQ(plain.out[6], row.cornerX);
    EXPECT_EQ(plain.out[7], row.cornerY);

    const Smoothed f = smooth(list);
    ASSERT_EQ(f.result, 0);
    ASSERT_EQ(f.splitCount, 1);
    EXPECT_EQ(f.splits[0], 16) << "(0 + 33) / 2";
    EXPECT_EQ(f.splits[1], -7);
    EXPECT_EQ(f.position, 2 * 16 + 8);
    EXPECT_EQ(f.out[6], f.points[2 * 16]) << "the first cubic ends at the middle point";
    EXPECT_EQ(f.out[7], f.points[2 * 16 + 1]);
  }
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

// Every point of a fitted stroke ends on its stroke's cubics (within the truncation to whole
// units), the splits name inner points of their strokes, and the list keeps its markers.
TEST_F(CurveFitTest, SmoothingMovesThePointsOntoTheCubics) {
  PenSampling pen;
  pen.jitter = 1.5;
  const Handwriting hw = WriteGlyph(Glyph::kXin, pen);
  const std::vector<uint16_t> list = hw.withEnd();
  const Smoothed f = smooth(list, 256);
  ASSERT_EQ(f.result, 0);
  ASSERT_GT(f.splitCount, 0);
  ASSERT_LE(f.splitCount, 256);
  ASSERT_EQ(f.points.size(), list.size());

  int moved = 0, strokeStart = 0, cubic = 0, split = 0;
  for (int i = 0; i < int(list.size() / 2); ++i) {
    if (list[2 * i] != 0xFFFF) continue;
    const int count = i - strokeStart;
    EXPECT_EQ(f.points[2 * i], 0xFFFF);
    EXPECT_EQ(f.points[2 * i + 1], list[2 * i + 1]);
    if (list[2 * i + 1] == 0xFFFF) break;
    // The stroke's cubics, up to its marker in the output.
    std::vector<const uint16_t*> cubics;
    for (; f.out[2 * cubic] != 0xFFFF; cubic += 4) cubics.push_back(&f.out[2 * cubic]);
    cubic += 1;
    for (int k = strokeStart; count > 4 && k < i; ++k) {
      double nearest = 1e9;
      for (const uint16_t* c : cubics) {
        for (int j = 0; j <= 2000; ++j) {
          const Exact q = pointAt(c, j / 2000.0);
          nearest = std::min(nearest, std::hypot(q.x - f.points[2 * k], q.y - f.points[2 * k + 1]));
        }
      }
      EXPECT_LT(nearest, 1.5) << "point " << k;
      moved += f.points[2 * k] != list[2 * k] || f.points[2 * k + 1] != list[2 * k + 1];
    }
    for (; split < f.splitCount && f.splits[size_t(split)] < i; ++split) {
      EXPECT_GT(f.splits[size_t(split)], strokeStart);
      EXPECT_LT(f.splits[size_t(split)], i - 1);
      if (split > 0 && f.splits[size_t(split) - 1] > strokeStart) {
        EXPECT_LT(f.splits[size_t(split) - 1], f.splits[size_t(split)]);
      }
    }
    strokeStart = i + 1;
  }
  EXPECT_EQ(split, f.splitCount);
  EXPECT_GT(moved, 20) << "jittered points leave the pen path's noise behind";

  // Too small a split array: the count says how many there were.
  const Smoothed few = smooth(list, 2);
  EXPECT_EQ(few.splitCount, f.splitCount);
  EXPECT_EQ(std::vector<int>(few.splits.begin(), few.splits.begin() + 2), std::vector<int>(f.splits.begin(), f.splits.begin() + 2));
  EXPECT_EQ(few.splits[2], -7);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

// A list too short for everything: the strokes that fitted whole, and only their points moved.
TEST_F(CurveFitTest, SmoothingTakesBackAStrokeThatDoesNotFit) {
  PenSampling pen;
  const Handwriting hw = WriteGlyph(Glyph::kShi, pen);
  const std::vector<uint16_t> list = hw.withEnd();
  const Smoothed whole = smooth(list);
  ASSERT_EQ(whole.result, 0);
  const Smoothed cut = smooth(list, 64, size_t(whole.position) - 8);
  EXPECT_EQ(cut.result, kCbListFull);
  const int firstEnd = int(std::find(list.begin(), list.end(), 0xFFFF) - list.begin());
  ASSERT_EQ(cut.out[cut.position / 2 - 3], 0) << "the first stroke is whole";
  EXPECT_TRUE(std::equal(list.begin() + firstEnd, list.end(), cut.points.begin() + firstEnd)) << "the second stays";
  EXPECT_TRUE(std::equal(cut.points.begin(), cut.points.begin() + firstEnd, whole.points.begin()));
  EXPECT_LE(cut.splitCount, whole.splitCount);
  for (int k = 0; k < cut.splitCount; ++k) EXPECT_LT(cut.splits[size_t(k)], firstEnd / 2);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST(CurveFitSnapTest, PointsLandOnTheCubicAtTheirRatios) {
  // Control points chosen so that the cubic's points at quarters are whole numbers.
  const Point2Struct c[4] = {{0, 0}, {64, 128}, {192, 128}, {256, 0}};
  const uint16_t values[8] = {0, 0, 64, 128, 192, 128, 256, 0};
  const float ratios[5] = {0, 0.25f, 0.5f, 0.75f, 1};
  Point2us points[5] = {{9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}};
  SmoothPointsByCubicBezierWidthRatio(points, 5, ratios, c);
  for (int i = 0; i < 5; ++i) {
    const Exact q = pointAt(values, ratios[i]);
    EXPECT_NEAR(points[i].x, q.x, 1e-9) << i;
    EXPECT_NEAR(points[i].y, q.y, 1e-9) << i;
  }
  EXPECT_EQ(points[1].x, 58);
  EXPECT_EQ(points[1].y, 72);

  // The snap moves only the inner points of the run: its ends are the cubic's own.
  Point2us run[5] = {{1, 1}, {9, 9}, {9, 9}, {9, 9}, {2, 2}};
  SnapPointsToBezier(run, 0, 4, ratios, c);
  EXPECT_EQ(run[0].x, 1);
  EXPECT_EQ(run[4].x, 2);
  EXPECT_EQ(run[2].x, 128);
  EXPECT_EQ(run[2].y, 96);

  // Off the canvas: a negative coordinate becomes 0, and no x reads as a marker.
  const Point2Struct off[4] = {{65535, -40}, {65535, -40}, {65535, -40}, {65535, -40}};
  Point2us p[1] = {{9, 9}};
  SmoothPointsByCubicBezierWidthRatio(p, 1, ratios + 2, off);
  EXPECT_EQ(p[0].x, 0xFFFE);
  EXPECT_EQ(p[0].y, 0);
}

// A stroke of 21 points 30 apart: ten steps right, then ten down, so that its start tangent is
// (1, 0) and its end tangent (0, -1).
std::vector<uint16_t> hookStroke() {
  std::vector<uint16_t> list;
  for (int i = 0; i <= 10; ++i) list.insert(list.end(), {uint16_t(100 + 30 * i), 100});
  for (int i = 1; i <= 10; ++i) list.insert(list.end(), {400, uint16_t(100 + 30 * i)});
  list.insert(list.end(), {0xFFFF, 0, 0xFFFF, 0xFFFF});
  return list;
}

struct BetweenBreaks {
  int result = 0, position = 0;
  std::vector<uint16_t> out, points;
};

BetweenBreaks betweenBreaks(std::vector<uint16_t> list, std::vector<int> breaks, size_t capacity = 4096) {
  BetweenBreaks f;
  f.out.assign(capacity / 2 + 16, 0xABCD);
  f.result = SmoothCurveForOneStroke_BetweenItsBreakPoints(f.out.data(), &f.position, list.data(), int(list.size() / 2),
                                                           breaks.data(), int(breaks.size()), capacity);
  f.points = list;
  return f;
}

TEST_F(CurveFitTest, OneCubicBetweenBreakPoints) {
  const struct {
    const char* name;
    std::vector<uint16_t> stroke;
    std::vector<int> breaks;
    std::vector<uint16_t> expected;  // the whole output list
  } rows[] = {
      {"one point: a dot", {50, 60, 0xFFFF, 0, 0xFFFF, 0xFFFF}, {}, {50, 60, 50, 60, 50, 60, 50, 60, 0xFFFF, 0, 0xFFFF, 0xFFFF}},
      // 30 apart: handles of 10 along (1, 0) from the start and (0, -1) from the end.
      {"two points: handles along the stroke's end tangents", hookStroke(), {4, 5}, {}},
      {"an empty stroke: its marker", {0xFFFF, 0, 0xFFFF, 0xFFFF}, {}, {0xFFFF, 0, 0xFFFF, 0xFFFF}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const BetweenBreaks f = betweenBreaks(row.stroke, row.breaks);
    ASSERT_EQ(f.result, 0);
    if (!row.expected.empty()) {
      EXPECT_EQ(std::vector<uint16_t>(f.out.begin(), f.out.begin() + f.position / 2), row.expected);
      continue;
    }
    // Intervals 0-4, 4-5 and 5-20.
    ASSERT_EQ(f.position, 3 * 16 + 8);
    EXPECT_EQ(std::vector<uint16_t>(f.out.begin() + 8, f.out.begin() + 16),
              (std::vector<uint16_t>{220, 100, 230, 100, 250, 90, 250, 100}));
  }
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

// Longer intervals take the free fit of their own points, and those points move onto it at their
// chord-length parameters; the break points themselves stay.
TEST_F(CurveFitTest, BetweenBreakPointsTheFreeFitAndTheMovedPoints) {
  const std::vector<uint16_t> list = hookStroke();
  const std::vector<int> breaks = {7, 14};
  const BetweenBreaks f = betweenBreaks(list, breaks);
  ASSERT_EQ(f.result, 0);
  ASSERT_EQ(f.position, 3 * 16 + 8);
  int first = 0;
  for (int k = 0; k < 3; ++k) {
    const int last = k < 2 ? breaks[size_t(k)] : 20;
    SCOPED_TRACE(last);
    stPointCbe expected;
    ASSERT_EQ(FitBesierCurve(&list[2 * size_t(first)], uint16_t(last - first + 1), &expected), 0);
    const uint16_t* c = &f.out[8 * size_t(k)];
    EXPECT_EQ(std::vector<uint16_t>(c, c + 8), std::vector<uint16_t>(values(expected), values(expected) + 8));
    double chord = 0, along = 0;
    for (int i = first + 1; i <= last; ++i) chord += std::hypot(list[2 * i] - list[2 * i - 2], list[2 * i + 1] - list[2 * i - 1]);
    for (int i = first; i <= last; ++i) {
      if (i > first) along += std::hypot(list[2 * i] - list[2 * i - 2], list[2 * i + 1] - list[2 * i - 1]);
      const Exact q = pointAt(c, along / chord);
      EXPECT_LE(std::fabs(f.points[2 * i] - q.x), 1.0) << i;
      EXPECT_LE(std::fabs(f.points[2 * i + 1] - q.y), 1.0) << i;
    }
    EXPECT_EQ(f.points[2 * last], list[2 * last]);
    EXPECT_EQ(f.points[2 * last + 1], list[2 * last + 1]);
    first = last;
  }
  EXPECT_NE(f.points, list) << "the corner is rounded";
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(CurveFitTest, BetweenBreakPointsRefusesBadBreaksAndShortRoom) {
  const std::vector<uint16_t> list = hookStroke();
  const struct {
    const char* name;
    std::vector<int> breaks;
    size_t capacity;
    int result;
  } rows[] = {
      {"a break past the stroke's last point", {4, 21}, 4096, kCbBadParamIndex},
      {"breaks out of order", {9, 4}, 4096, kCbBadParamIndex},
      {"a negative break", {-1}, 4096, kCbBadParamIndex},
      {"room for two of the three cubics", {4, 5}, 2 * 16 + 8, kCbListFull},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const BetweenBreaks f = betweenBreaks(list, row.breaks, row.capacity);
    EXPECT_EQ(f.result, row.result);
    EXPECT_EQ(std::vector<uint16_t>(f.out.begin(), f.out.begin() + f.position / 2), (std::vector<uint16_t>{0xFFFF, 0xFFFF}));
    EXPECT_EQ(f.points, list) << "no point moved";
  }
  // A break at an end or twice adds no interval.
  EXPECT_EQ(betweenBreaks(list, {0, 4, 4, 5, 20}).out, betweenBreaks(list, {4, 5}).out);
}

}  // namespace

namespace {

TEST(CurveFitShapesTest, LineCrossAndPolyline) {
  uint16_t out[8];
  CreateLineShapeBezier(out, {100, 100}, {1, 0});
  EXPECT_EQ(std::vector<uint16_t>(out, out + 8), (std::vector<uint16_t>{100, 100, 106, 100, 113, 100, 120, 100}));
  CreateCrossShapeBezier(out, {100, 100}, {1, 0});
  EXPECT_EQ(std::vector<uint16_t>(out, out + 8), (std::vector<uint16_t>{100, 90, 100, 95, 100, 105, 100, 110}));
  // Fitted coordinates keep the low 16 bits of their truncation: -5 wraps to 65531.
  CreateCrossShapeBezier(out, {5, 5}, {0, 1});
  EXPECT_EQ(out[0], 15);
  EXPECT_EQ(out[6], 65531);
  const Point2us run[] = {{0, 0}, {3, 4}, {3, 10}};
  EXPECT_FLOAT_EQ(CalPolylineLength(run, 3), 11.0f);
}

}  // namespace
