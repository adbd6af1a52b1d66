// The region tracer on borders whose filled region is known: which parts are filled under the
// winding rule (windings of 1 and more, not -1), how loops and holes are oriented, how near the
// traced corners stay to the border, and how the cell grows for very large borders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "region_outline.h"
#include "region_winding.h"

namespace {

using Ring = std::vector<std::pair<float, float>>;

// One closed border through the rings, each closed by its first point again; the way from one
// ring's first point to the next and back cancels out (two rings at most).
std::vector<ssTagPOINTf> borderOf(std::initializer_list<Ring> rings) {
  std::vector<ssTagPOINTf> border;
  for (const Ring& ring : rings) {
    for (const auto& p : ring) border.push_back({p.first, p.second, 0.0f, 0.0f});
    border.push_back({ring[0].first, ring[0].second, 0.0f, 0.0f});
  }
  return border;
}

// Twice the signed area of each traced loop (y down: negative for a loop with the region on its
// left, as the swept border runs round its ink).
std::vector<double> loopAreas(const MyArray<ssTagPOINTf>& loops, int count) {
  std::vector<double> areas;
  int start = 0;
  for (int i = 0; i < count; ++i) {
    if (loops.data[i].x != -1024.0f || loops.data[i].y != -1024.0f) continue;
    double sum = 0.0;
    for (int k = start; k < i; ++k) {
      const ssTagPOINTf& a = loops.data[k];
      const ssTagPOINTf& b = loops.data[k + 1 < i ? k + 1 : start];
      sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    areas.push_back(sum / 2.0);
    start = i + 1;
  }
  return areas;
}

double distanceToBorder(const std::vector<ssTagPOINTf>& border, double x, double y) {
  double best = std::numeric_limits<double>::infinity();
  for (size_t k = 0; k < border.size(); ++k) {
    const ssTagPOINTf& a = border[k];
    const ssTagPOINTf& b = border[(k + 1) % border.size()];
    if (!std::isfinite(a.x) || !std::isfinite(b.x)) continue;
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0.0 ? ((x - a.x) * dx + (y - a.y) * dy) / l2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    best = std::min(best, std::hypot(a.x + t * dx - x, a.y + t * dy - y));
  }
  return best;
}

// A square of side s at (x, y), running down its left side first (ink on its left as drawn), or the
// other way round.
Ring square(float x, float y, float s, bool inkOnLeft = true) {
  Ring r = {{x, y}, {x, y + s}, {x + s, y + s}, {x + s, y}};
  if (!inkOnLeft) std::reverse(r.begin(), r.end());
  return r;
}

TEST(ContourRegionOutlineTest, TracesTheRegionOfWindingOneOrMore) {
  constexpr float kCell = 1.25f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* name;
    std::vector<ssTagPOINTf> border;
    std::vector<double> areas;  // expected signed area of each loop, in tracing order
  };
  Ring twice = square(0, 0, 40);
  const Ring again = square(0, 0, 40);
  twice.insert(twice.end(), again.begin(), again.end());
  const Row rows[] = {
      {"square", borderOf({square(0, 0, 40)}), {-1600}},
      {"square the other way round: winding -1 is not filled", borderOf({square(0, 0, 40, false)}), {}},
      {"square wound twice: winding 2 is filled", borderOf({twice}), {-1600}},
      // The hole runs the other way round: its inside has winding 0.
      {"square with a square hole", borderOf({square(0, 0, 40), square(10, 10, 20, false)}), {-1600, 400}},
      // Two squares overlapping in a 10 x 10 corner (winding 2 there): one loop round the union.
      {"overlapping squares", borderOf({square(0, 0, 30), square(20, 20, 30)}), {-1700}},
      // A bow tie: its left lobe has winding 1, its right lobe -1 (only the left one is ink).
      {"bow tie", borderOf({{{0, 0}, {0, 40}, {40, 0}, {40, 40}}}), {-400}},
      {"closed square with a point that is not a number after it",
       borderOf({{{0, 0}, {0, 40}, {40, 40}, {40, 0}, {0, 0}, {nan, 5}}}), {-1600}},
      // Specks of no more than two cells are below the grid's resolution.
      {"speck", borderOf({square(0, 0, 1.5f * kCell)}), {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MyArray<ssTagPOINTf> loops;
    int count = 0;
    const int loopCount = TraceFilledRegion(row.border.data(), int(row.border.size()), kCell, loops, &count);
    const std::vector<double> areas = loopAreas(loops, count);
    ASSERT_EQ(loopCount, int(row.areas.size()));
    ASSERT_EQ(areas.size(), row.areas.size());
    for (size_t k = 0; k < areas.size(); ++k) {
      // The traced boundary lies within a cell and a half of the true one all along.
      const double perimeter = 4.0 * std::sqrt(std::fabs(row.areas[k])) * 1.5;
      EXPECT_NEAR(areas[k], row.areas[k], 1.5 * kCell * perimeter) << k;
    }
    for (int i = 0; i < count; ++i) {
      if (loops.data[i].x == -1024.0f) continue;
      EXPECT_LE(distanceToBorder(row.border, loops.data[i].x, loops.data[i].y), 1.5 * kCell) << i;
    }
  }
}

TEST(ContourRegionOutlineTest, NothingToTraceGivesNoLoop) {
  MyArray<ssTagPOINTf> loops;
  int count = 7;
  const std::vector<ssTagPOINTf> point = borderOf({{{5, 5}, {5, 5}, {5, 5}}});
  EXPECT_EQ(TraceFilledRegion(point.data(), 3, 1.25f, loops, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(RegionCellSize(point.data(), 3, 10.0f), 0.0f);
  const std::vector<ssTagPOINTf> square40 = borderOf({square(0, 0, 40)});
  EXPECT_EQ(TraceFilledRegion(square40.data(), int(square40.size()), 0.0f, loops, &count), 0);  // no cell
  EXPECT_EQ(TraceFilledRegion(square40.data(), 2, 1.25f, loops, &count), 0);  // no area
}

TEST(ContourRegionOutlineTest, CellsGrowOnlyWhereTheGridWouldBeTooLarge) {
  struct Row {
    const char* name;
    float side;      // of a square border
    float fitError;  // pixels
  };
  const Row rows[] = {{"a scribble's extent", 140, 10}, {"a page", 1500, 10}, {"far beyond any screen", 60000, 10},
                      {"a coarse fit", 140, 40}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<ssTagPOINTf> border = borderOf({square(0, 0, row.side)});
    const float cell = RegionCellSize(border.data(), int(border.size()), row.fitError);
    const double preferred = row.fitError / kRegionCellsPerFitError;
    auto cells = [&](double c) { return (std::ceil(row.side / c) + 3.0) * (std::ceil(row.side / c) + 3.0); };
    EXPECT_GE(cell, preferred * 0.999);
    EXPECT_LE(cells(cell), double(kMaxRegionCells));
    // Not coarser than needed: one step finer would be the preferred cell or too many cells.
    if (cell > preferred * 1.001) {
      EXPECT_GT(cells(cell / 1.25), double(kMaxRegionCells));
    }
    MyArray<ssTagPOINTf> loops;
    int count = 0;
    ASSERT_EQ(TraceFilledRegion(border.data(), int(border.size()), cell, loops, &count), 1);
    EXPECT_NEAR(loopAreas(loops, count)[0], -double(row.side) * row.side, 1.5 * cell * 4.0 * row.side * 1.5);
  }
}

TEST(ContourRegionOutlineTest, LoopsBreakAtCornersAndIntoShortParts) {
  // A square (four right-angle corners, nine points a side) and a circle of 200 points (no
  // corner): every loop ends its list with -1, the square breaks at exactly its corners, and no
  // part of the circle spans more than kMaxPartPoints points.
  std::vector<ssTagPOINTf> loops;
  const ssTagPOINTf marker = {-1024.0f, -1024.0f, 0.0f, 0.0f};
  for (int side = 0; side < 4; ++side)
    for (int k = 0; k < 9; ++k) {
      const float t = 10.0f * k;
      const ssTagPOINTf p[4] = {{0, t, 0, 0}, {t, 90, 0, 0}, {90, 90 - t, 0, 0}, {90 - t, 0, 0, 0}};
      loops.push_back(p[side]);
    }
  loops.push_back(marker);
  const int circleStart = int(loops.size());
  for (int k = 0; k < 200; ++k) {
    const double a = k * 6.283185307179586 / 200;
    loops.push_back({float(300 + 100 * std::cos(a)), float(300 - 100 * std::sin(a)), 0.0f, 0.0f});
  }
  loops.push_back(marker);
  MyArray<ssTagPOINTf> array;
  EnsureArrayRoom(array, unsigned(loops.size()));
  std::copy(loops.begin(), loops.end(), array.data);
  MyArray<int> breaks;
  const int count = BreakTracedLoops(array, int(loops.size()), breaks);
  const std::vector<int> list(breaks.data, breaks.data + count);
  const auto end = std::find(list.begin(), list.end(), -1);
  ASSERT_NE(end, list.end());
  EXPECT_EQ(std::vector<int>(list.begin(), end), (std::vector<int>{0, 9, 18, 27}));
  const std::vector<int> circle(end + 1, list.end());
  ASSERT_FALSE(circle.empty());
  EXPECT_EQ(circle.back(), -1);
  ASSERT_GE(circle.size(), 2u);
  for (size_t k = 0; k + 1 < circle.size(); ++k) {
    const int next = k + 2 < circle.size() ? circle[k + 1] : circle[0] + 200;  // around the end
    EXPECT_GE(circle[k], circleStart);
    EXPECT_LE(next - circle[k], kMaxPartPoints) << k;
    EXPECT_GT(next - circle[k], 0) << k;
  }
}

}  // namespace
