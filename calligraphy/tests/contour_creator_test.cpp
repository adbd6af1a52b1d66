// The contour creator: dots, thinning, budgets, rounding and break renumbering, loop extraction,
// the output cap, corner division, and whole strokes through GetContour in each model and style.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "contour_creator.h"
#include "loop_output.h"
#include "calligraphy/contour/width_calculator.h"
#include "contour_brush.h"
#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"
#include "outline_checks.h"

namespace {

using ContourCreatorTest = EngineTest;

ssTagPOINT Pt(int x, int y) { return {x, y, 0.0f, 0.0f}; }
ssTagPOINTf F(float x, float y) { return {x, y, 0.0f, 0.0f}; }
const ssTagPOINTf kMarkF = F(-1024, -1024);

struct CreatorSetup {
  Polygon brush = circleBrush();
  CConstantWidthCalulator width;
  CContourCreator creator;
  CreatorSetup(CContourCreator::E_HeadTailModel_Style model, int style, float w = 6.0f)
      : creator(&brush, &width, model, style) {
    width.setDefaultWidth(w);
    creator.SetParameters(40, 10.0f, 100);
    creator.SetPixelDensity(38);
  }
};

TEST(ContourCreatorStepsTest, DotsBudgetsAndThinning) {
  struct Row {
    const char* name;
    CContourCreator::E_HeadTailModel_Style model;
    int style;
    float radius;  // of the circle, or half the square's side
    int count;
  } rows[] = {
      {"circle, style 101: twice the width", CContourCreator::CIRCLE_HEAD_TAIL, 101, 10.0f, 51},
      {"circle, style 103: the width", CContourCreator::CIRCLE_HEAD_TAIL, 103, 5.0f, 51},
      {"square, style 103: 1.5 widths", CContourCreator::PLANE_HEAD_TAIL, 103, 7.5f, 6},
      {"square, style 104: the width", CContourCreator::PLANE_HEAD_TAIL, 104, 5.0f, 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CreatorSetup s(r.model, r.style);
    MyArray<ssTagPOINTf> outline;
    int count = 0;
    ssTagPOINT one[] = {Pt(100, 200)};
    ASSERT_EQ(s.creator.DealWithDot(one, 1, outline, &count, r.model, 5.0f), 1);
    ASSERT_EQ(count, r.count);
    EXPECT_TRUE(pointsEqual(outline.data[count - 1], kMarkF));
    for (int i = 0; i < count - 1; ++i) {
      const float dx = std::fabs(outline.data[i].x - 100), dy = std::fabs(outline.data[i].y - 200);
      if (r.count == 51) EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), r.radius, 0.75f) << i;
      else EXPECT_TRUE(dx == r.radius && dy == r.radius) << i;
    }
    EXPECT_TRUE(pointsEqual(outline.data[count - 2], outline.data[0]));  // closed
  }
  // At density 38 a dot spans at most 1.9 pixels.
  CreatorSetup s(CContourCreator::CIRCLE_HEAD_TAIL, 101);
  MyArray<ssTagPOINTf> outline;
  int count = 0;
  ssTagPOINT two[] = {Pt(10, 10), Pt(12, 10)}, one[] = {Pt(10, 10), Pt(11, 11)};
  EXPECT_EQ(s.creator.DealWithDot(two, 2, outline, &count, CContourCreator::CIRCLE_HEAD_TAIL, 5.0f), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(s.creator.DealWithDot(one, 2, outline, &count, CContourCreator::CIRCLE_HEAD_TAIL, 5.0f), 1);

  // Budgets: 4 samples a pixel, at least 1024.
  const ssTagPOINT shortStroke[] = {Pt(0, 0), Pt(255, 0)}, longStroke[] = {Pt(0, 0), Pt(300, 0)};
  EXPECT_EQ(ResamplingBudget(shortStroke, 2), 1024);
  EXPECT_EQ(ResamplingBudget(longStroke, 2), 1200);
  EXPECT_EQ(ResamplingBudget(longStroke, 1), 1024);

  // Thinning against the last kept point.
  struct Thin {
    const char* name;
    std::vector<ssTagPOINT> in, kept;
  } thins[] = {
      {"two pixels straight down stays", {Pt(0, 0), Pt(0, 2)}, {Pt(0, 0), Pt(0, 2)}},
      {"one pixel across goes, then the last point returns",
       {Pt(0, 0), Pt(1, 0), Pt(3, 3), Pt(4, 3)},
       {Pt(0, 0), Pt(3, 3), Pt(4, 3)}},
      {"(5, 1) is dropped: dy = 1 with dx > 0", {Pt(0, 0), Pt(5, 1), Pt(9, 9)}, {Pt(0, 0), Pt(9, 9)}},
  };
  for (const Thin& t : thins) {
    SCOPED_TRACE(t.name);
    std::vector<ssTagPOINT> out(t.in.size());
    const int m = ThinResampledPoints(t.in.data(), int(t.in.size()), out.data());
    ASSERT_EQ(m, int(t.kept.size()));
    for (int i = 0; i < m; ++i) EXPECT_TRUE(out[i].x == t.kept[i].x && out[i].y == t.kept[i].y) << i;
  }
}

TEST_F(ContourCreatorTest, RoundingAndBreakIndices) {
  CreatorSetup s(CContourCreator::CIRCLE_HEAD_TAIL, 101);
  MyArray<ssTagPOINTf> loop;
  const ssTagPOINTf points[] = {F(10.4f, 3.5f), F(-2.5f, 0), F(20, 20), F(20.2f, 19.9f), F(30, 5), kMarkF};
  for (int i = 0; i < 6; ++i) loop[unsigned(i)] = points[i];
  MyArray<int> breaks;
  const int list[] = {2, 5, -1};
  for (int i = 0; i < 3; ++i) breaks[unsigned(i)] = list[i];
  int breakCount = 3, count = 6;
  MyArray<ssTagPOINT> rounded;
  s.creator.RemoveDuplicatePoints(rounded, loop, count, breaks, &breakCount);
  ASSERT_EQ(count, 5);
  const int want[][2] = {{10, 4}, {-3, 0}, {20, 20}, {30, 5}, {-1024, -1024}};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(rounded.data[i].x == want[i][0] && rounded.data[i].y == want[i][1]) << i;
  ASSERT_EQ(breakCount, 3);
  EXPECT_EQ(breaks.data[1], 4);  // [2, 5, -1] with index 3 removed
  // An index following its predecessor goes: [4, 5, -1] with 10 removed is [4, -1].
  const int next[] = {4, 5, -1};
  for (int i = 0; i < 3; ++i) breaks.data[i] = next[i];
  breakCount = 3;
  s.creator.UpdateSegmentArray(breaks, &breakCount, 10);
  ASSERT_EQ(breakCount, 2);
  EXPECT_EQ(breaks.data[0], 4);
  EXPECT_EQ(breaks.data[1], -1);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(ContourCreatorTest, LoopExtraction) {
  // A run of one point makes no loop; two runs sharing their ends close one loop, joined once.
  // (5, 0) and (5, 10) are crossing points: the second run starts there, so they are breaks.
  MyArray<ssTagPOINTf> border, loops, cross;
  const ssTagPOINTf pieces[] = {F(1, 1), kMarkF, F(0, 0), F(5, 0), F(5, 10), kMarkF, F(5, 10), F(0, 10),
                                F(0, 0), kMarkF};
  for (int i = 0; i < 10; ++i) border[unsigned(i)] = pieces[i];
  cross[0] = F(5, 10);
  MyArray<int> breaks;
  int loopPoints = 0, loopCount = 0, breakCount = 0;
  loopExtract(border, 10, loops, &loopPoints, &loopCount, cross, 1, breaks, &breakCount);
  ASSERT_EQ(loopCount, 1);
  ASSERT_EQ(loopPoints, 5);
  const ssTagPOINTf want[] = {F(0, 0), F(5, 0), F(5, 10), F(0, 10), kMarkF};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(pointsEqual(loops.data[i], want[i])) << i;
  ASSERT_EQ(breakCount, 2);
  EXPECT_EQ(breaks.data[0], 2);
  EXPECT_EQ(breaks.data[1], -1);

  // A loop whose first point is its only crossing point gets that point as its break; the first
  // loop's own first point needs no holding back.
  const ssTagPOINTf two[] = {F(0, 0), F(9, 0), F(9, 9), F(0, 0), kMarkF, F(20, 20), F(30, 20), F(30, 30),
                             F(20, 20), kMarkF};
  for (int i = 0; i < 10; ++i) border[unsigned(i)] = two[i];
  cross[0] = F(20, 20);
  loopExtract(border, 10, loops, &loopPoints, &loopCount, cross, 1, breaks, &breakCount);
  ASSERT_EQ(loopCount, 2);
  ASSERT_EQ(breakCount, 3);
  EXPECT_EQ(breaks.data[0], -1);
  EXPECT_EQ(breaks.data[1], 4);
  EXPECT_EQ(breaks.data[2], -1);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(ContourCreatorTest, LoopExtractionWhereCapsOverlap) {
  // The border of a closed stroke under a wide brush, its caps overlapping along y = 0: from
  // Y (9, 0) to X (0, 0) both the piece Y-X and the pieces Y-Z and Z-X (Z = (4, 0)) run over the
  // same line. Taken greedily, Z-X, X-Y and Y-Z close a flat sliver and leave the ring open. The
  // ring must come out whole, once, and the sliver not at all.
  struct Row {
    const char* name;
    std::vector<ssTagPOINTf> border;
    std::vector<ssTagPOINTf> loop;  // expected, marker included; empty for no loop
  } rows[] = {
      {"ring beside a sliver",
       {F(4, 0), F(0, 0), kMarkF,                                 // Z-X
        F(9, 0), F(0, 0), kMarkF,                                 // Y-X
        F(0, 0), F(-10, 10), F(0, 20), F(10, 20), kMarkF,         // X-W
        F(10, 20), F(20, 10), F(9, 0), kMarkF,                    // W-Y
        F(9, 0), F(4, 0), kMarkF},                                // Y-Z
       {F(0, 0), F(9, 0), F(20, 10), F(10, 20), F(0, 20), F(-10, 10), kMarkF}},
      {"a lone sliver", {F(0, 0), F(5, 0.2f), F(9, 0), kMarkF, F(9, 0), F(0, 0), kMarkF}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MyArray<ssTagPOINTf> border, loops, cross;
    for (size_t i = 0; i < r.border.size(); ++i) border[unsigned(i)] = r.border[i];
    cross[0] = F(0, 0);
    cross[1] = F(9, 0);
    MyArray<int> breaks;
    int loopPoints = 0, loopCount = 0, breakCount = 0;
    loopExtract(border, int(r.border.size()), loops, &loopPoints, &loopCount, cross, 2, breaks, &breakCount);
    ASSERT_EQ(loopCount, r.loop.empty() ? 0 : 1);
    ASSERT_EQ(loopPoints, int(r.loop.size()));
    for (size_t i = 0; i < r.loop.size(); ++i) EXPECT_TRUE(pointsEqual(loops.data[i], r.loop[i])) << i;
    if (r.loop.empty()) continue;
    // X and Y are crossing points: the loop's pieces start there.
    ASSERT_EQ(breakCount, 3);
    EXPECT_EQ(breaks.data[0], 0);
    EXPECT_EQ(breaks.data[1], 1);
    EXPECT_EQ(breaks.data[2], -1);
  }
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(ContourCreatorTest, LoopExtractionMeasuresWhatItLeavesOpen) {
  // A ring of 40 with a spur of one pixel (2^0.5) off a corner loses only the spur; a square of
  // 100 round a hole of 20 whose right side was cut out loses its other three sides (300 of 380)
  // while the hole still closes. Only the second has left its outline open.
  struct Row {
    const char* name;
    std::vector<ssTagPOINTf> border;
    int loops;
    double pieceLength, droppedLength;
    bool open;
  } rows[] = {
      {"ring with a spur",
       {F(0, 0), F(10, 0), F(10, 10), kMarkF, F(10, 10), F(0, 10), F(0, 0), kMarkF, F(10, 10), F(11, 11), kMarkF},
       1, 40.0 + std::sqrt(2.0), std::sqrt(2.0), false},
      {"hole without its outer loop",
       {F(100, 100), F(0, 100), kMarkF, F(0, 100), F(0, 0), kMarkF, F(0, 0), F(100, 0), kMarkF,  // three sides
        F(40, 40), F(60, 40), F(60, 60), kMarkF, F(60, 60), F(40, 60), F(40, 40), kMarkF},       // the hole
       1, 380.0, 300.0, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MyArray<ssTagPOINTf> border, loops, cross;
    for (size_t i = 0; i < r.border.size(); ++i) border[unsigned(i)] = r.border[i];
    MyArray<int> breaks;
    int loopPoints = 0, loopCount = 0, breakCount = 0;
    BorderClosure closure;
    loopExtract(border, int(r.border.size()), loops, &loopPoints, &loopCount, cross, 0, breaks, &breakCount,
                &closure);
    EXPECT_EQ(loopCount, r.loops);
    EXPECT_NEAR(closure.pieceLength, r.pieceLength, 1e-4);
    EXPECT_NEAR(closure.droppedLength, r.droppedLength, 1e-4);
    EXPECT_EQ(closure.leftOpen(), r.open);
  }
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(ContourCreatorTest, CornerDivision) {
  // A 100-degree turn at (10, 0): a three-point part between the edges' midpoints, except in style
  // 103 where only turns above 120 degrees are rounded.
  const ssTagPOINT Q[] = {Pt(0, 0), Pt(10, 0), Pt(8, 11)};  // atan2(11, -2) = 100.3 degrees
  const ssTagPOINT M2 = Pt(-2048, -2048);
  struct Row {
    int style;
    std::vector<ssTagPOINT> want;
  } rows[] = {
      {101, {M2, Pt(0, 0), Pt(5, 0), M2, Pt(5, 0), Pt(10, 0), Pt(9, 5), M2, Pt(9, 5), Pt(8, 11), M2}},
      {103, {M2, Pt(0, 0), Pt(10, 0), Pt(8, 11), M2}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.style);
    CreatorSetup s(CContourCreator::CIRCLE_HEAD_TAIL, r.style);
    MyArray<ssTagPOINT> out;
    int n = 0;
    s.creator.DivideLoop(out, &n, Q, 3, 6.0f, nullptr);
    ASSERT_EQ(n, int(r.want.size()));
    for (int i = 0; i < n; ++i) EXPECT_TRUE(out.data[i].x == r.want[i].x && out.data[i].y == r.want[i].y) << i;
  }
  // A reversal sharper than 120 degrees ends one part and starts the next at the corner.
  CreatorSetup s(CContourCreator::CIRCLE_HEAD_TAIL, 101);
  const ssTagPOINT back[] = {Pt(0, 0), Pt(10, 0), Pt(0, 1)};
  MyArray<ssTagPOINT> out;
  int n = 0;
  s.creator.DivideLoop(out, &n, back, 3, 6.0f, nullptr);
  const ssTagPOINT want[] = {M2, Pt(0, 0), Pt(10, 0), M2, Pt(10, 0), Pt(0, 1), M2};
  ASSERT_EQ(n, 7);
  for (int i = 0; i < n; ++i) EXPECT_TRUE(out.data[i].x == want[i].x && out.data[i].y == want[i].y) << i;

  // Arcs: every chord turns by at most acos(0.3) from the one before.
  std::vector<ssTagPOINT> arc;
  for (int d = 0; d <= 120; d += 20) arc.push_back(Pt(int(100 * std::cos(d * M_PI / 180)), int(100 * std::sin(d * M_PI / 180))));
  EXPECT_EQ(IsCircleArc(arc.data(), int(arc.size())), 1);
  EXPECT_EQ(IsCircleArc(arc.data(), 4), 0);
  EXPECT_EQ(IsCircleArc(back, 3), 0);
}

TEST_F(ContourCreatorTest, WholeStrokesInEveryModelAndStyle) {
  std::vector<ssTagPOINT> stroke;
  for (int i = 0; i < 60; ++i) stroke.push_back(Pt(100 + 5 * i, int(200 + 40 * std::sin(i / 8.0))));
  std::vector<ssTagPOINT> loop;
  for (int d = 0; d <= 400; d += 8)
    loop.push_back(Pt(int(300 + 80 * std::cos(d * M_PI / 180)), int(300 + 60 * std::sin(d * M_PI / 180))));
  for (int model = 0; model <= 1; ++model) {
    for (int style = 101; style <= 105; ++style) {
      for (const std::vector<ssTagPOINT>* s : {&stroke, &loop}) {
        SCOPED_TRACE(testing::Message() << "model " << model << " style " << style << " points " << s->size());
        CreatorSetup setup(CContourCreator::E_HeadTailModel_Style(model), style);
        std::vector<ssTagPOINT> points = *s;
        Outpoint out;
        setup.creator.GetContour(points.data(), int(points.size()), 30.0f, out, false);
        expectWellFormed(out);
        EXPECT_GT(setup.creator.mPointCount, 10);
        EXPECT_GE(out.loopCount, 1);
        EXPECT_EQ(cb_check_mempool_point(), 0u);
      }
    }
  }
  // A one-point stroke is a dot: one closed loop.
  CreatorSetup setup(CContourCreator::CIRCLE_HEAD_TAIL, 101);
  ssTagPOINT one[] = {Pt(50, 50)};
  Outpoint dot;
  setup.creator.GetContour(one, 1, 30.0f, dot, false);
  expectWellFormed(dot);
  EXPECT_EQ(dot.wholeBorderCount, 51);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(ContourCreatorTest, OutputStopsAtItsCap) {
  // 250 separate square loops, each fitted to one cubic and its marker: 204 loops take 1020
  // entries, and the 205th piece would bring the fitted points past 1022, so the output stops
  // there, without that loop's marker or any later loop.
  CreatorSetup s(CContourCreator::CIRCLE_HEAD_TAIL, 101);
  Outpoint out;
  int n = 0;
  for (int k = 0; k < 250; ++k) {
    const int x = 20 * (k % 20), y = 20 * (k / 20);
    const ssTagPOINT square[] = {Pt(x, y), Pt(x + 10, y), Pt(x + 10, y + 10), Pt(x, y + 10)};
    for (const ssTagPOINT& p : square) out.loopPointsInt[unsigned(n++)] = p;
    out.loopPointsInt[unsigned(n++)] = Pt(-1024, -1024);
  }
  out.loopPointCount = n;
  s.creator.getOutputBezier(&out, false);
  expectWellFormed(out);
  EXPECT_EQ(out.outputCount, 1020);
  // The interpolating output draws nothing; it counts the loop points.
  EXPECT_EQ(s.creator.getOutputBezierInterpolation(&out), 4 * 250);
  EXPECT_EQ(out.outputCount, 0);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(ContourCreatorTest, LoopWithOneBreakIsOneClosedPiece) {
  // With one break the loop is fitted as one closed piece from the break round to it again: the
  // same output as the whole loop started at the break and fitted without breaks.
  std::vector<ssTagPOINT> ring;
  for (int d = 0; d < 360; d += 12)
    ring.push_back(Pt(int(300 + 90 * std::cos(d * M_PI / 180)), int(300 + 70 * std::sin(d * M_PI / 180))));
  const int n = int(ring.size()), b = 7;
  auto run = [&](const std::vector<ssTagPOINT>& loop, std::vector<int> breaks) {
    CreatorSetup s(CContourCreator::CIRCLE_HEAD_TAIL, 103);
    Outpoint out;
    for (int i = 0; i < n; ++i) out.loopPointsInt[unsigned(i)] = loop[i];
    out.loopPointsInt[unsigned(n)] = Pt(-1024, -1024);
    out.loopPointCount = n + 1;
    for (size_t i = 0; i < breaks.size(); ++i) out.breakIndices[unsigned(i)] = breaks[i];
    out.breakIndexCount = int(breaks.size());
    s.creator.getOutputBezier(&out, false);
    return std::vector<ssTagPOINT>(out.outputPoints.data, out.outputPoints.data + out.outputCount);
  };
  std::vector<ssTagPOINT> rotated(ring.begin() + b, ring.end());
  rotated.insert(rotated.end(), ring.begin(), ring.begin() + b);
  const std::vector<ssTagPOINT> oneBreak = run(ring, {b, -1}), whole = run(rotated, {-1});
  ASSERT_GT(oneBreak.size(), 4u);
  ASSERT_EQ(oneBreak.size(), whole.size());
  for (size_t i = 0; i < whole.size(); ++i)
    EXPECT_TRUE(oneBreak[i].x == whole[i].x && oneBreak[i].y == whole[i].y) << i;
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(ContourCreatorTest, LongStrokeOutgrowsThePool) {
  // About 10,000 pixels: the resampler's room alone needs more than the pool holds. The work
  // buffers come from the heap instead and the stroke keeps its outline; the pool goes back empty.
  CreatorSetup s(CContourCreator::CIRCLE_HEAD_TAIL, 101);
  std::vector<ssTagPOINT> stroke;
  for (int i = 0; i < 1000; ++i) stroke.push_back(Pt(100 + (i % 2) * 1000, 100 + 2 * i));
  Outpoint out;
  s.creator.GetContour(stroke.data(), int(stroke.size()), 30.0f, out, false);
  expectWellFormed(out);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

}  // namespace
