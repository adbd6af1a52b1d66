// The segment-level style effects on hand-made segment arrays.
#include "segment_effects.h"

#include <gtest/gtest.h>

#include <vector>

#include "cubic_helpers.h"
#include "calligraphy/engine/bezier_curve.h"
#include "calligraphy/engine/mem_pool.h"
#include "style_transforms.h"
#include "engine_fixture.h"
#include "segment_helpers.h"

namespace {

using SegmentEffectsTest = EngineTest;

TEST_F(SegmentEffectsTest, FlatteningTowardTheChord) {
  struct Row {
    float share;
    stPointCbe expected;
  } rows[] = {
      {0.0f, cubic(0, 0, 30, 40, 70, 40, 100, 0)},
      {0.5f, cubic(0, 0, 30, 20, 70, 20, 100, 0)},
      {1.0f, cubic(0, 0, 30, 0, 70, 0, 100, 0)},  // the inner points' projections on the chord
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.share);
    stPointCbe c = cubic(0, 0, 30, 40, 70, 40, 100, 0);
    FlattenCubicBezierCurve(&c, row.share);
    expectCubic(c, row.expected);
  }

  // A right-angled joint at (100, 0): u = (-1, 0) back along the first skeleton, v = (0, 1) along
  // the second; h = 34x, g = 33x and J = ((300 - 34x) / 3, 11x): (94.3, 5.5) for x = 0.5.
  stStrokeSegmentCbe segs[2] = {MakeSegment(StraightCubic(0, 0, 100, 0), kStrokeHeng, 1),
                                MakeSegment(StraightCubic(100, 0, 100, 100), kStrokeShu, 3)};
  stPointCbe scratch[2];
  FlattenStroke(segs, 2, 0.0f, scratch);
  EXPECT_TRUE(Near(segs[0].bezier.pt[3], {100, 0}, 0));
  FlattenStroke(segs, 2, 0.5f, scratch);
  EXPECT_TRUE(Near(segs[0].bezier.pt[3], {94, 5}, 0));
  EXPECT_TRUE(Near(segs[1].bezier.pt[0], {94, 5}, 0));
  EXPECT_TRUE(Near(segs[1].bezier.pt[3], {100, 100}, 0));

  // BiMai takes its scratch from the pool and gives it back.
  PerformBiMaiEffect(segs, 2, 4);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(SegmentEffectsTest, StrokesAndTheSegmentArray) {
  const uint8_t locations[] = {1, 2, 3, 4, 1, 3};
  const uint16_t points[] = {5, 4, 6, 7, 3, 3};
  stStrokeSegmentCbe segs[6];
  for (int i = 0; i < 6; ++i) {
    segs[i] = MakeSegment(StraightCubic(10 * i, 0, 10 * i + 9, 0), kStrokeHeng, locations[i]);
    segs[i].pointCount = points[i];
  }
  EXPECT_EQ(GetSgmtNumOfAStroke(&segs[0], 6), 3);
  EXPECT_EQ(GetSgmtNumOfAStroke(&segs[3], 3), 1);
  EXPECT_EQ(GetSgmtNumOfAStroke(&segs[4], 2), 2);
  EXPECT_EQ(GetSgmtNumOfAStroke(&segs[0], 2), 2) << "a run cut off by the array's end";
  EXPECT_EQ(GetStrokePointNum(&segs[0], 3), 13) << "5 + 4 + 6 less the two shared points";
  EXPECT_FLOAT_EQ(CalStrokeLengthFromStrokeSgmts(&segs[0], 6), 27.0f);

  // Insertion and removal in the engine's segment array; a full array takes no more.
  stStrokeSegmentCbe* array = block()->segments;
  for (int i = 0; i < 6; ++i) array[i] = segs[i];
  int count = 6;
  EXPECT_EQ(InsertStrokeSegmentFromListBefore(&segs[5], array, 1, &count), 0);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(array[1].bezier.pt[0].x, 50);
  EXPECT_EQ(array[2].bezier.pt[0].x, 10);
  ReMoveStrokeSegmentFromListByIdx(array, 1, &count);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(array[1].bezier.pt[0].x, 10);
  count = int(kCbSegmentCapacity);
  EXPECT_EQ(InsertStrokeSegmentFromListBefore(&segs[0], array, 0, &count), 1);
  EXPECT_EQ(count, int(kCbSegmentCapacity));
  EXPECT_EQ(array[1].bezier.pt[0].x, 10);
}

TEST_F(SegmentEffectsTest, LianMianLinksStrokes) {
  // Two lone strokes: A ends at (90, 0) running right, B starts at (120, 40) running right. The
  // link's handles lie a third of their distance 50 along A's end (106.7, 0) and back from B's
  // start (103.3, 40).
  for (int c : {10, 9}) {
    SCOPED_TRACE(c);
    stStrokeSegmentCbe* array = block()->segments;
    array[0] = MakeSegment(StraightCubic(0, 0, 90, 0), kStrokeHeng, 4);
    array[1] = MakeSegment(StraightCubic(120, 40, 210, 40), kStrokeHeng, 4);
    array[1].strokeWord = 0xC005;
    int count = 2;
    std::vector<uint16_t> list(200, 0xABCD);
    int position = 3;
    const int id = g_firstStrokeIdUnused;
    CSFeatureOnBezierCurves(array, &count, 0, 0, c, 10.0f, list.data(), &position);
    if (c < 10) {
      EXPECT_EQ(count, 2) << "below 10 no link";
      EXPECT_EQ(position, 3);
      continue;
    }
    ASSERT_EQ(count, 3);
    const stStrokeSegmentCbe& link = array[1];
    expectCubic(link.bezier, cubic(90, 0, 106, 0, 103, 40, 120, 40));
    EXPECT_DOUBLE_EQ(link.length, 50.0);
    EXPECT_EQ(link.strokeWord & 0x3FFF, id);
    EXPECT_EQ(g_firstStrokeIdUnused, id + 1);
    EXPECT_EQ(array[2].strokeWord, 0xC005);
    // Its points: trunc(50 / 10) + 1 = 6, then the stroke end, from pair 3 of the list on.
    EXPECT_EQ(link.pointCount, 6);
    EXPECT_EQ(reinterpret_cast<uint16_t*>(link.points), list.data() + 6);
    EXPECT_EQ(list[6], 90);
    EXPECT_EQ(list[16], 120);
    EXPECT_EQ(list[18], 0xFFFF);
    EXPECT_EQ(list[19], 0);
    EXPECT_EQ(position, 3 + 7);
    // One run now: first, middle, last.
    EXPECT_EQ(array[0].location, 1);
    EXPECT_EQ(array[1].location, 2);
    EXPECT_EQ(array[2].location, 3);
  }
}

TEST_F(SegmentEffectsTest, QingBiAndSlant) {
  // A lone stroke of 5 points along a row is shortened at both ends by x = a / 10 x 0.25 x its
  // QingBi factor; one of 3 points is left alone, and so is everything for a = 0.
  Point2us pts[5] = {{100, 100}, {130, 100}, {160, 100}, {190, 100}, {220, 100}};
  stStrokeSegmentCbe segs[2] = {MakeSegment(StraightCubic(100, 100, 220, 100), kStrokeHeng, 4),
                                MakeSegment(StraightCubic(100, 200, 220, 200), kStrokeHeng, 4)};
  segs[0].points = pts;
  segs[0].pointCount = 5;
  segs[1].points = pts;
  segs[1].pointCount = 3;
  QingBiFeatureOnBezierCurves(segs, 2, 0);
  expectCubic(segs[0].bezier, StraightCubic(100, 100, 220, 100));
  QingBiFeatureOnBezierCurves(segs, 2, 14);  // capped at 10
  const float factor = CalQingBiFactor(reinterpret_cast<const uint16_t*>(pts), 5, 38);
  const double x = 0.25 * factor < 1.0 / 3 ? 0.25 * factor : 1.0 / 3;
  stPointCbe expected = StraightCubic(100, 100, 220, 100);
  DivideBezier(x, values(expected), 0);
  DivideBezier(1.0 - x / (1.0 - x), values(expected), 1);
  expectCubic(segs[0].bezier, expected);
  expectCubic(segs[1].bezier, StraightCubic(100, 200, 220, 200));

  // The slant about the mean x = 45: x' = 0.9 + 0.98x, y' = y + 0.15 (45 - x') for direction 1.
  stStrokeSegmentCbe s = MakeSegment(cubic(0, 100, 30, 100, 60, 100, 90, 100), kStrokeHeng, 4);
  SlantToRightFeatureOnBezierCurves(&s, 1, 0);
  expectCubic(s.bezier, cubic(0, 100, 30, 100, 60, 100, 90, 100));
  SlantToRightFeatureOnBezierCurves(&s, 1, 1);
  expectCubic(s.bezier, cubic(0, 106, 30, 102, 59, 97, 89, 93));
}

}  // namespace
