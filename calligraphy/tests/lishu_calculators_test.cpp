// The LiShu calculators on hand-made segments: the dot's shapes by direction, the caps by length
// and place, the guards that fall back to flat ends and the hand-overs to other calculators.
#include "lishu_calculators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "brush_calculator_helpers.h"
#include "cubic_helpers.h"
#include "brush_caps.h"
#include "default_calculators.h"
#include "engine_fixture.h"

namespace {

using LiShuCalculatorTest = EngineTest;

// Pen widths at the default pixel density 38: w = 7.6, 19 and 38 pixels.
constexpr uint16_t kThin = 20, kMedium = 50, kThick = 100;

// The sum is formed in int, so two large uint16_t values cannot overflow before the shift. An odd
// sum rounds down: 200 and 205 give 202. Nested calls round at each level, so an expected point
// has to be halved in the same steps as the calculator's to match exactly.
Point2us mid(Point2us a, Point2us b) {
  return {uint16_t((a.x + b.x) >> 1), uint16_t((a.y + b.y) >> 1)};
}
// The distance keeps its fraction. The expected points below scale it, add it to a coordinate and
// truncate once at the end; truncating earlier could shift them by a pixel.
double dist(Point2us a, Point2us b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// --- Dian ---------------------------------------------------------------------------------

TEST_F(LiShuCalculatorTest, DotShapeFollowsItsDirectionAndPlace) {
  // `built` is the same dot in the middle of a chain: flat ends, its sides as first built.
  struct Row {
    const char* name;
    Point2us from, to;
    // Place in the chain: 1 is first, 2 middle, 3 last and 4 alone. A cap shape belongs to a free
    // end, so the same dot gets different ends at different places.
    uint8_t location;
    // The lambdas capture nothing, which lets them convert to this plain function pointer.
    // Whatever a row compares must therefore come from the two drawings it is handed.
    void (*check)(const Drawn& d, const Drawn& built);
  } rows[] = {
      {"level or rising: rounded head, tail drawn to the middle line", {200, 200}, {240, 190}, 4,
       [](const Drawn& d, const Drawn& built) {
         // H holds the head's cubics and T the tail's, and the index in brackets picks one of a
         // cubic's four points; 0 and 3 are its ends, 1 and 2 its handles.
         EXPECT_EQ(xy(d.H(0)[1]), xy(built.R()[0]));
         EXPECT_EQ(xy(d.T(0)[2]), xy(mid(built.L()[3], built.R()[3])));
       }},
      {"shallow to the right: head through the middle, rounded tail", {200, 200}, {240, 210}, 4,
       [](const Drawn& d, const Drawn& built) {
         EXPECT_EQ(xy(d.H(0)[2]), xy(mid(built.L()[0], built.R()[0])));
         EXPECT_EQ(xy(d.T(0)[1]), xy(built.L()[3]));
       }},
      {"steep to the right: the foot flicks right of the left corner", {200, 200}, {210, 240}, 4,
       [](const Drawn& d, const Drawn& built) {
         const Point2us lo3 = built.L()[3];
         // Half the foot's width, measured to the rounded middle as an integer point. Doubled, it
         // puts the handle about one full foot width to the right at the corner's own height.
         const double e = dist(lo3, mid(lo3, built.R()[3]));
         EXPECT_EQ(xy(d.T(0)[1]), xy({uint16_t(lo3.x + 2 * e), lo3.y}));
       }},
      {"shallow to the left: head from the middle", {200, 200}, {160, 210}, 4,
       [](const Drawn& d, const Drawn& built) {
         EXPECT_EQ(xy(d.H(0)[1]), xy(mid(built.L()[0], built.R()[0])));
       }},
      {"steep to the left: the foot flicks left of the right corner", {200, 200}, {190, 240}, 4,
       [](const Drawn& d, const Drawn& built) {
         const Point2us ro3 = built.R()[3];
         const double e = dist(ro3, mid(built.L()[3], ro3));
         // The subtraction comes before the truncation, and that matters on this side: with 2 e =
         // 7.07 a corner at 190 gives 182, while truncating the offset first would give 183.
         EXPECT_EQ(xy(d.T(0)[2]), xy({uint16_t(ro3.x - 2 * e), ro3.y}));
       }},
      {"first of a chain: centred head", {200, 200}, {230, 240}, 1,
       [](const Drawn& d, const Drawn& built) {
         // Halving twice lands a quarter of the head's width from the left corner. The
         // last-of-chain row mirrors this from the right corner of the foot.
         EXPECT_EQ(xy(d.H(0)[2]), xy(mid(built.L()[0], mid(built.L()[0], built.R()[0]))));
       }},
      {"last of a chain: centred tail", {200, 200}, {230, 240}, 3,
       [](const Drawn& d, const Drawn& built) {
         EXPECT_EQ(xy(d.T(0)[2]), xy(mid(built.R()[3], mid(built.L()[3], built.R()[3]))));
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Point2us points[2] = {row.from, row.to};
    const stStrokeSegmentCbe s = Dot(points, row.location, false);
    stStrokeSegmentCbe middle = s;
    // Place 2 leaves both ends flat, so this drawing supplies the corners from which the expected
    // cap points are worked out.
    middle.location = 2;
    const Drawn built = Draw(CalLiShuDian, middle, kThin);
    ExpectCounts(built, middle, 1, 1);
    const Drawn d = Draw(CalLiShuDian, s, kThin);
    ExpectCounts(d, s, 1, 1);
    row.check(d, built);

    // Neither the middle width percentages nor the main bit change the dot.
    stStrokeSegmentCbe other = s;
    // Indexes 1 and 2 are the middle percentages. Those at the ends, 0 and 3, stay as they are
    // because they do affect the caps.
    other.widthPercent[1] = 10;
    other.widthPercent[2] = 250;
    other.flags |= kMain;
    Drawn again = Draw(CalLiShuDian, other, kThin);
    // The drawing carries its segment along with the contour. The main bit was set on purpose and
    // would differ from the reference, so it is cleared before the comparison.
    again.segment.flags &= uint16_t(~kMain);
    ExpectSameDrawing(again, d);
  }
}

TEST_F(LiShuCalculatorTest, TapIsADotFallingRightAt45Degrees) {
  // Both points coincide, so there is no direction to take from them and the calculator has to
  // supply one.
  const Point2us tap[2] = {{200, 200}, {200, 200}};
  const Drawn d = Draw(CalLiShuDian, Dot(tap, 2, false), kThin);
  // The centre line runs from 4 pixels before the tapped point to 4 pixels after it on both axes.
  // The tolerance of 1 absorbs the rounding of the corners and of their middle.
  EXPECT_TRUE(Near(mid(d.L()[0], d.R()[0]), {196, 196}, 1));
  EXPECT_TRUE(Near(mid(d.L()[3], d.R()[3]), {204, 204}, 1));
}

TEST_F(LiShuCalculatorTest, HeadWiderThanHalfItsLengthIsADotWhateverTheKind) {
  // Length 18 against 2 hw = 152.
  const Point2us points[2] = {{300, 300}, {310, 315}};
  struct Row {
    CalContourFn calculator;
    uint8_t kind;
  } rows[] = {{CalLiShuHeng, kStrokeHeng}, {CalLiShuShu, kStrokeShu}, {CalLiShuPie, kStrokePie},
              {CalLiShuNa, kStrokeNa},     {CalLiShuNa, kStrokeHu},   {CalLiShuTi, kStrokeTi},
              {CalLiShuGou, kStrokeGou}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.kind));
    stStrokeSegmentCbe s = Stroke(StraightCubic(300, 300, 310, 315), row.kind, 4, true);
    // The segment borrows the array, so the array must outlive the draws. It is declared const and
    // the cast merely satisfies the field's type: a calculator may read through this pointer but
    // must not write.
    s.points = const_cast<Point2us*>(points);
    s.pointCount = 2;
    ExpectSameDrawing(Draw(row.calculator, s, kThick), Draw(CalLiShuDian, s, kThick));
  }
}

TEST_F(LiShuCalculatorTest, WrongKindIsRefused) {
  // Na is left out because it accepts other kinds, and Dian because the other calculators' short
  // strokes are drawn by it whatever their kind.
  const CalContourFn calculators[] = {CalLiShuHeng, CalLiShuShu, CalLiShuPie, CalLiShuTi, CalLiShuGou};
  for (CalContourFn calculator : calculators) {
    const stStrokeSegmentCbe s = Stroke(StraightCubic(300, 300, 400, 350), kStrokeHu, 4, true);
    ExpectRefused(Draw(calculator, s, kThin), s);
  }
}

TEST_F(LiShuCalculatorTest, FirstGouAndTiAreTheDefaultStyles) {
  for (uint8_t kind : {kStrokeGou, kStrokeTi}) {
    SCOPED_TRACE(int(kind));
    // Place 1 is what causes the hand-over; the same kinds at places 3 and 4 get LiShu shapes in
    // the tests below. The skeleton is curved so that the comparison covers more than a straight
    // stroke.
    const stStrokeSegmentCbe s = Stroke(cubic(100, 400, 200, 380, 300, 300, 400, 200), kind, 1, true);
    ExpectSameDrawing(Draw(kind == kStrokeGou ? CalLiShuGou : CalLiShuTi, s, kThin),
                      Draw(CalDefaultStyle, s, kThin));
  }
}

TEST_F(LiShuCalculatorTest, CutFractionFallsBackToOneHalf) {
  // 2w / len where it lies strictly between 0 and 1, else 0.5.
  struct Row {
    // The upper bound is exclusive: w = 49 gives 0.98, but w = 50 gives exactly 1 and falls back.
    // With len = 0 the quotient would be infinite, or NaN when w is 0 too, and both must end as
    // 0.5.
    double w, len, r;
  } rows[] = {{10, 100, 0.2}, {49, 100, 0.98}, {50, 100, 0.5}, {60, 100, 0.5},
              {10, 0, 0.5},   {0, 100, 0.5},   {0, 0, 0.5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.w << " / " << row.len);
    EXPECT_EQ(brushcaps::CutFraction(row.w, row.len), row.r);
  }
}

// --- Shu, Gou, Ti -------------------------------------------------------------------------

TEST_F(LiShuCalculatorTest, MainShuEndsInAPointOnTheSkeleton) {
  const stStrokeSegmentCbe s = Stroke(StraightCubic(300, 100, 300, 400), kStrokeShu, 4, true);
  const Drawn d = Draw(CalLiShuShu, s, kThin);
  ExpectCounts(d, s, 1, 2);
  // The first tail cubic ends at the point and the second leads back from it, hence the count of
  // two. Without the main bit, below, a single cubic closes the tail.
  EXPECT_EQ(xy(d.T(0)[3]), xy(s.bezier.pt[3]));

  const stStrokeSegmentCbe plain = Stroke(StraightCubic(300, 100, 300, 400), kStrokeShu, 4, false);
  ExpectCounts(Draw(CalLiShuShu, plain, kThin), plain, 1, 1);
}

TEST_F(LiShuCalculatorTest, LoneMainShuWithItsRightEndDegenerateGetsAFlatTail) {
  // A straight skeleton whose last two control points coincide gives sides whose last two
  // coincide too (its samples at 0.75 and 1 are whole numbers: 379 and 420), while the left end
  // stays w away from the skeleton's end. Alone only the right guard flattens the tail; last in
  // a chain only the left distance is tested.
  const stPointCbe skeleton = cubic(300, 100, 300, 164, 300, 420, 300, 420);
  stStrokeSegmentCbe s = Stroke(skeleton, kStrokeShu, 4, true);
  const Sides o = Primary(s, kThin);
  // These two assertions establish the case itself: right end degenerate, left end not. If the
  // construction of the sides changes, the test stops here instead of quietly exercising another
  // branch.
  ASSERT_EQ(xy(o.right.pt[2]), xy(o.right.pt[3]));
  ASSERT_GT(dist(o.left.pt[3], skeleton.pt[3]), 5.0);
  const Drawn alone = Draw(CalLiShuShu, s, kThin);
  ExpectCounts(alone, s, 1, 1);
  // A first handle lying on the cap's start means the cap does not bulge there, which is how a
  // flat end shows in the points.
  EXPECT_EQ(xy(alone.T(0)[0]), xy(alone.T(0)[1])) << "flat";

  s.location = 3;
  ExpectCounts(Draw(CalLiShuShu, s, kThin), s, 1, 2);
}

TEST_F(LiShuCalculatorTest, GouHooksOnTheSkeletonEnd) {
  const stStrokeSegmentCbe s = Stroke(StraightCubic(300, 100, 300, 400), kStrokeGou, 4, true);
  const Drawn d = Draw(CalLiShuGou, s, kThin);
  ExpectCounts(d, s, 1, 1);
  EXPECT_EQ(xy(d.T(0)[1]), xy(s.bezier.pt[3]));
  // The left side is shortened to halfway between its own last handle and the skeleton's end, so
  // the side and the hook share a line. Both points are read from the finished drawing, as the
  // handle may have been moved too.
  EXPECT_EQ(xy(d.L()[3]), xy(mid(s.bezier.pt[3], d.L()[2])));
  const Point2us p0 = s.bezier.pt[0];
  // Coordinates grow downward, so a larger y is lower on the page. This stroke starts at y = 100
  // and runs down, which puts the handle inside the stroke.
  EXPECT_GT(d.H(0)[2].y, p0.y) << "the head bulges below the start";
}

TEST_F(LiShuCalculatorTest, TiTailBySteepness) {
  // Within 40 degrees of rising vertically the skeleton's end is reflected through the left
  // corner; a shallower rise bends the right side over onto the left end.
  const stStrokeSegmentCbe steep = Stroke(StraightCubic(100, 400, 150, 100), kStrokeTi, 4, true);
  const Drawn d = Draw(CalLiShuTi, steep, kThin);
  ExpectCounts(d, steep, 1, 1);
  // Primary gives the sides before any cap is applied. The reflection starts from that corner, not
  // from the drawn side, whose end the calculator may have moved. This rise is 50 across for 300
  // up, about 9 degrees from vertical.
  const Point2us lo3 = Primary(steep, kThin).left.pt[3], p3 = steep.bezier.pt[3];
  EXPECT_EQ(xy(d.T(0)[1]), xy({uint16_t(2 * lo3.x - p3.x), uint16_t(2 * lo3.y - p3.y)}));

  // This rise is 300 across for 100 up, about 72 degrees from vertical and well outside the 40.
  const stStrokeSegmentCbe shallow = Stroke(StraightCubic(100, 400, 400, 300), kStrokeTi, 3, true);
  const Drawn t = Draw(CalLiShuTi, shallow, kThin);
  ExpectCounts(t, shallow, 1, 1);
  // Both sides meet in one point, yet the tail still counts as one cubic.
  EXPECT_EQ(xy(t.R()[3]), xy(t.L()[3]));
}

// --- Heng, Na, Pie ------------------------------------------------------------------------

struct CapRow {
  const char* name;
  uint8_t location;
  bool main;
  uint16_t width;
  uint8_t first, last;  // width percentages at the ends
  // Expected numbers of cubics in the two caps. The hex codes in some row names hold the same
  // pair: 0x12 is one in the head and two in the tail.
  int head, tail;
};

// Compares the numbers of cubics in the caps. Different shapes can share a count, so the positions
// of points are checked in separate tests, such as the one for the swallow tail.
void expectCaps(CalContourFn calculator, const stPointCbe& skeleton, uint8_t kind,
                const CapRow* rows, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const CapRow& row = rows[i];
    SCOPED_TRACE(row.name);
    stStrokeSegmentCbe s = Stroke(skeleton, kind, row.location, row.main);
    // A percentage of 0 takes the width away at that end, which is how the rows make a head or
    // tail guard fail while the other end keeps its shape.
    s.widthPercent[0] = row.first;
    s.widthPercent[3] = row.last;
    ExpectCounts(Draw(calculator, s, row.width), s, row.head, row.tail);
  }
}

// Against the length of 300, 9 hw is 136.8, 342 and 684, and 6 hw is 91.2, 228 and 456. Thin
// therefore passes both limits, thick neither, and medium falls between them, so each branch for a
// lone main stroke has a pen that reaches it.
TEST_F(LiShuCalculatorTest, HengCapsByLengthAndPlace) {
  // Length 300; hw = 15.2, 38 and 76 at the three pens.
  const CapRow rows[] = {
      {"main alone, 9 hw < len: swollen head, swallow tail (0x22)", 4, true, kThin, 100, 100, 2, 2},
      {"the same with the head guard failing (0x12)", 4, true, kThin, 0, 100, 1, 2},
      {"the same with the tail guard failing (0x21)", 4, true, kThin, 100, 0, 2, 1},
      {"main alone, 9 hw >= len, 6 hw > len: anchored ends", 4, true, kThick, 100, 100, 1, 1},
      {"main alone, between: dropped rounded ends", 4, true, kMedium, 100, 100, 1, 1},
      {"main first, 6 hw < len: hooked-back head", 1, true, kThin, 100, 100, 2, 1},
      {"main first, 6 hw >= len: rounded head", 1, true, kThick, 100, 100, 1, 1},
      {"main last: lowered rounded tail", 3, true, kThin, 100, 100, 1, 1},
      {"not main, alone: anchored ends", 4, false, kThin, 100, 100, 1, 1},
  };
  expectCaps(CalLiShuHeng, StraightCubic(100, 300, 400, 300), kStrokeHeng, rows, std::size(rows));
}

TEST_F(LiShuCalculatorTest, HengSwallowTailRunsOutBeyondAndBelowTheEnd) {
  const stStrokeSegmentCbe s = Stroke(StraightCubic(100, 300, 400, 300), kStrokeHeng, 4, true);
  const Drawn d = Draw(CalLiShuHeng, s, kThin);
  const Point2us p3 = s.bezier.pt[3];
  // Half the width at the tail, taken from the uncapped left corner to the skeleton's end. The
  // tip's offsets of 2 and 1.1 are multiples of it, so the swallow tail grows with the pen.
  const double e = dist(Primary(s, kThin).left.pt[3], p3);
  EXPECT_EQ(xy(d.T(0)[3]), xy({uint16_t(p3.x + 2 * e), uint16_t(p3.y + 1.1 * e)}));
  // The two tail cubics must join at the tip, or the contour would have a gap.
  EXPECT_EQ(xy(d.T(1)[0]), xy(d.T(0)[3]));
  // The head reaches 2 d behind the lowered right corner.
  const Point2us ro0 = Primary(s, kThin).right.pt[0];
  const double hd = dist(Primary(s, kThin).left.pt[0], s.bezier.pt[0]);
  // Comparing x alone keeps this independent of how far the corner was lowered.
  EXPECT_EQ(d.H(0)[3].x, uint16_t(ro0.x - 2 * hd));
}

TEST_F(LiShuCalculatorTest, NaFeetBySteepnessAndLength) {
  // The steep skeleton is 304 long and 8 hw is 121.6 for the thin pen but 608 for the thick one,
  // so the pen alone switches between the wave and the pushed corner. The shallow one falls 150
  // over 300 across.
  const stPointCbe steep = StraightCubic(100, 100, 150, 400), shallow = StraightCubic(100, 100, 400, 250);
  const CapRow steepRows[] = {
      {"steep, long (8 hw < len): the wave of two cubics (0x12)", 4, true, kThin, 100, 100, 1, 2},
      {"steep, short: the pushed corner", 4, true, kThick, 100, 100, 1, 1},
      {"steep last", 3, true, kThin, 100, 100, 1, 2},
      {"not main, alone: rounded ends", 4, false, kThin, 100, 100, 1, 1},
  };
  expectCaps(CalLiShuNa, steep, kStrokeNa, steepRows, std::size(steepRows));
  const CapRow shallowRows[] = {
      {"not steep: pinched tail", 4, true, kThin, 100, 100, 1, 1},
  };
  expectCaps(CalLiShuNa, shallow, kStrokeNa, shallowRows, std::size(shallowRows));

  // Any kind is drawn as a Na.
  for (uint8_t kind : {kStrokeHeng, kStrokeHu, kStrokeUnclassified}) {
    SCOPED_TRACE(int(kind));
    const stStrokeSegmentCbe na = Stroke(steep, kStrokeNa, 4, true);
    stStrokeSegmentCbe other = na;
    // The kind is the sole difference between the two segments. The other calculators refuse a
    // wrong kind, so this acceptance is particular to Na.
    other.kind = kind;
    ExpectSameDrawing(Draw(CalLiShuNa, other, kThin), Draw(CalLiShuNa, na, kThin));
  }
}

TEST_F(LiShuCalculatorTest, PieSweepsItsRightSideOut) {
  // Not steep (150 / 335): with E the right corner's offset from the skeleton's end, the right
  // side's second inner point moves by 2.6 E and its end aims at R3 + 3 E.
  const stStrokeSegmentCbe s = Stroke(StraightCubic(400, 100, 100, 250), kStrokePie, 4, true);
  const Drawn d = Draw(CalLiShuPie, s, kThin);
  ExpectCounts(d, s, 1, 1);
  const Sides o = Primary(s, kThin);
  const Point2us ro2 = o.right.pt[2], ro3 = o.right.pt[3], p3 = s.bezier.pt[3];
  const double ex = double(ro3.x) - p3.x, ey = double(ro3.y) - p3.y;
  EXPECT_EQ(xy(d.R()[2]), xy({uint16_t(ro2.x + 2.6 * ex), uint16_t(ro2.y + 2.6 * ey)}));
  const Point2us f{uint16_t(ro3.x + 3 * ex), uint16_t(ro3.y + 3 * ey)};
  // The side ends halfway from its moved handle to the aim, and the tail's handle lies halfway
  // again. All lie on one line up to rounding, which keeps the join smooth: with the handle at 100
  // and the aim at 140, the end is 120 and the tail's handle 130.
  EXPECT_EQ(xy(d.R()[3]), xy(mid(d.R()[2], f)));
  EXPECT_EQ(xy(d.T(0)[2]), xy(mid(d.R()[3], f)));

  const stPointCbe steep = StraightCubic(400, 100, 300, 400);
  const CapRow rows[] = {
      {"steep, long: cut off level with the left corner", 4, true, kThin, 100, 100, 1, 2},
      {"steep, short: pinched", 4, true, kThick, 100, 100, 1, 1},
      {"main first: rounded head", 1, true, kThin, 100, 100, 1, 1},
      {"not main, last: rounded tail", 3, false, kThin, 100, 100, 1, 1},
  };
  expectCaps(CalLiShuPie, steep, kStrokePie, rows, std::size(rows));
  const stStrokeSegmentCbe cut = Stroke(steep, kStrokePie, 4, true);
  const Drawn level = Draw(CalLiShuPie, cut, kThin);
  const Sides co = Primary(cut, kThin);
  // The cut takes x from the right corner and y from the left one, both before capping, so the
  // foot is horizontal although the stroke slants.
  EXPECT_EQ(xy(level.T(0)[3]), xy({co.right.pt[3].x, co.left.pt[3].y})) << "level with the left corner";
}

}  // namespace
