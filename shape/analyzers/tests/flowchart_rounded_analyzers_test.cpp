// The rounded flowchart analyzers on built stroke models: the limits of the terminator and stored-data
// analysis and of its composite entry, and the delay's configurations with their limits.
#include <cmath>

#include <gtest/gtest.h>

#include "flowchart_delay_analyzer.h"
#include "shape/analyzers/flowchart_rounded_shape_analyzer.h"
#include "shape/analyzers/tests/curve_models.h"
#include "shape/geometry/circular_arc.h"
#include "shape/geometry/recognition_context.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace {

using T = ShapeType;
using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartVector;
using RecognitionAlgorithms::ShapePartsInfo;

// One part of a built model: a straight line, an arc, a part labelled straight whose stroke points
// follow an arc (a curve the decomposition took for a line), or a straight part without stroke points
// of its own (a line the outline score does not see).
struct Piece {
    enum Kind { Straight, Curved, BentStraight, Bare } kind;
    Line line;
    EllipticArc arc;
};

Piece line(float x0, float y0, float x1, float y1) { return Piece{Piece::Straight, Line(PointF(x0, y0), PointF(x1, y1)), EllipticArc()}; }

// The circular arc from start through the middle to end.
EllipticArc arc3(const PointF& start, const PointF& through, const PointF& end)
{
    return EllipticArc::fromCircularArc(CircularArc(start, through, end));
}

Piece bare(float x0, float y0, float x1, float y1) { return Piece{Piece::Bare, Line(PointF(x0, y0), PointF(x1, y1)), EllipticArc()}; }
Piece arc(const EllipticArc& a) { return Piece{Piece::Curved, Line(), a}; }
Piece arc(const PointF& start, const PointF& through, const PointF& end) { return arc(arc3(start, through, end)); }
Piece bent(const EllipticArc& a)
{
    return Piece{Piece::BentStraight, Line(a.getStartPoint(), a.getEndPoint()), a};
}

// Each piece gets its own run of 30 points (its first and last indexes), in order.
ShapePartsInfo model(const std::vector<Piece>& pieces, bool closed = true)
{
    PointFVector points;
    ShapePartVector parts;
    for (const Piece& piece : pieces) {
        PointFVector run;
        if (piece.kind == Piece::Bare) {
            ShapePart part;
            part.firstIndex = 0;
            part.lastIndex = 0;
            part.chord = piece.line;
            part.segment = piece.line;
            parts.push_back(part);
            continue;
        }
        if (piece.kind == Piece::Straight) {
            for (int k = 0; k < 30; ++k) {
                run.push_back(piece.line.p1 + (piece.line.p2 - piece.line.p1) * (static_cast<float>(k) / 29.0f));
            }
        } else {
            piece.arc.samplePoints(run, 30);
        }
        ShapePart part;
        part.firstIndex = static_cast<int>(points.size());
        points.insert(points.end(), run.begin(), run.end());
        part.lastIndex = static_cast<int>(points.size()) - 1;
        if (piece.kind == Piece::Curved) {
            part.arc = piece.arc;
            part.chord = Line(piece.arc.getStartPoint(), piece.arc.getEndPoint());
        } else {
            part.chord = piece.line;
            part.segment = piece.line;
        }
        parts.push_back(part);
    }
    return ShapePartsInfo(parts, points, 0, closed);
}

T typeOf(const RecognitionItemPtr& item)
{
    return item && !item->getShapeInfos().empty() ? item->getShapeInfos().front().getShapeType() : T::Unknown;
}

// A stadium: sides of 200 at y = -60 and 60, ends over x = 100 and x = -100 bulging out by the given
// amounts (negative: hollow). Parts: top, right end, bottom, left end.
std::vector<Piece> stadium(float rightBulge, float leftBulge)
{
    return {line(-100, -60, 100, -60), arc(PointF(100, -60), PointF(100 + rightBulge, 0), PointF(100, 60)),
            line(100, 60, -100, 60), arc(PointF(-100, 60), PointF(-100 - leftBulge, 0), PointF(-100, -60))};
}

// The stadium's two half discs split into the given numbers of arcs.
std::vector<Piece> splitStadium(int rightArcs, int leftArcs)
{
    std::vector<Piece> pieces{line(-100, -60, 100, -60)};
    for (int k = 0; k < rightArcs; ++k) {
        pieces.push_back(arc(testhelpers::circleArc(100, 0, 60, -90 + 180.0 * k / rightArcs, 180.0 / rightArcs)));
    }
    pieces.push_back(line(100, 60, -100, 60));
    for (int k = 0; k < leftArcs; ++k) {
        pieces.push_back(arc(testhelpers::circleArc(-100, 0, 60, 90 + 180.0 * k / leftArcs, 180.0 / leftArcs)));
    }
    return pieces;
}

const RecognitionContext& context()
{
    static const RecognitionContext c(160.0f);
    return c;
}

TEST(FlowchartRoundedShapeAnalyzer, BuiltModels)
{
    std::vector<Piece> withStrayLine = stadium(60, 60);
    withStrayLine.back() = arc(testhelpers::circleArc(-100, 0, 60, 90, 165));
    withStrayLine.push_back(line(-100 + 60 * std::cos(255 * M_PI / 180), 60 * std::sin(255 * M_PI / 180), -100, -60));
    std::vector<Piece> threeLongSides = stadium(60, 60);
    threeLongSides.push_back(line(-75, -60, 75, -60));
    std::vector<Piece> shortThirdLine = stadium(60, 60);
    shortThirdLine.push_back(line(-60, -60, 60, -60));
    const struct {
        const char* name;
        std::vector<Piece> pieces;
        T expected;
    } rows[] = {
        {"stadium", stadium(60, 60), T::FlowchartTerminator},
        {"right end hollow", stadium(-25, 60), T::FlowchartStoredData},
        {"left end hollow", stadium(60, -25), T::FlowchartStoredData},
        {"both ends hollow", stadium(-25, -25), T::Unknown},
        {"3 parts", {line(-100, -60, 100, -60), arc(PointF(100, -60), PointF(160, 0), PointF(100, 60)), line(100, 60, -100, 60)},
         T::Unknown},
        {"8 parts", splitStadium(3, 3), T::FlowchartTerminator},
        {"9 parts", splitStadium(4, 3), T::Unknown},
        {"a short stray line at an end", withStrayLine, T::FlowchartTerminator},
        {"three long sides", threeLongSides, T::Unknown},
        {"a third line under 0.65 of the longest", shortThirdLine, T::FlowchartTerminator},
        {"sides spaced their length apart", {line(-100, -100, 100, -100), arc(PointF(100, -100), PointF(200, 0), PointF(100, 100)),
                                             line(100, 100, -100, 100), arc(PointF(-100, 100), PointF(-200, 0), PointF(-100, -100))},
         T::Unknown},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(typeOf(FlowchartRoundedShapeAnalyzer().analyze(model(row.pieces), context())), row.expected);
    }
}

TEST(FlowchartRoundedShapeAnalyzer, StoredDataOutlineIsHollowAtTheDrawnEnd)
{
    const RecognitionItemPtr item = FlowchartRoundedShapeAnalyzer().analyze(model(stadium(-25, 60)), context());
    ASSERT_EQ(typeOf(item), T::FlowchartStoredData);
    const PointFVector points = item->getShapeInfos().front().getRecognizedPoints();
    ASSERT_EQ(points.size(), 6u);
    // The right end's apex lies inside the end line, the left end's outside it.
    float rightApex = -1000.0f;
    float leftApex = 1000.0f;
    for (const PointF& p : points) {
        if (std::fabs(p.y) < 1.0f) {
            rightApex = std::max(rightApex, p.x);
            leftApex = std::min(leftApex, p.x);
        }
    }
    EXPECT_LT(rightApex, 100.0f);
    EXPECT_GT(rightApex, 60.0f);
    EXPECT_LT(leftApex, -140.0f);
}

TEST(FlowchartRoundedShapeAnalyzer, SideLines)
{
    // Sides of 200 about the origin; the second one turned about its middle and moved down.
    const auto second = [](double degrees, float spacing) {
        const PointF centre(0, spacing);
        return Line(PointF::rotate(PointF(-100, spacing), centre, degrees * M_PI / 180),
                    PointF::rotate(PointF(100, spacing), centre, degrees * M_PI / 180));
    };
    const Line first(PointF(-100, 0), PointF(100, 0));
    const struct {
        double degrees;
        float spacing;
        int style;
        bool accepted;
    } rows[] = {
        {14, 120, 1, true}, {16, 120, 1, false},  {0, 199, 1, true},  {0, 200, 1, false}, {0, 499, 2, true},
        {0, 500, 2, false}, {0, 499, 3, true},    {0, 500, 3, false}, {0, 14, 1, false},  {0, 15, 1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.degrees << " degrees, spacing " << row.spacing << ", style " << row.style);
        EXPECT_EQ(FlowchartRoundedShapeAnalyzer::checkSideLines(first, second(row.degrees, row.spacing), row.style), row.accepted);
    }
    // Sides one above the other do not lie across their axis.
    EXPECT_FALSE(FlowchartRoundedShapeAnalyzer::checkSideLines(first, Line(PointF(300, 50), PointF(500, 50)), 1));
    EXPECT_TRUE(std::isnan(FlowchartRoundedShapeAnalyzer::pointLineDistance(PointF(1, 1), PointF(1, 1), PointF(0, 0))));
}

TEST(FlowchartRoundedShapeAnalyzer, KeepLongLines)
{
    LineVector lines{Line(PointF(0, 0), PointF(100, 0)), Line(PointF(0, 10), PointF(64, 10)),
                     Line(PointF(0, 20), PointF(66, 20)), Line(PointF(0, 30), PointF(10, 30))};
    EXPECT_TRUE(FlowchartRoundedShapeAnalyzer::keepLongLines(lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[1].length(), 66.0f);
    LineVector one{Line(PointF(0, 0), PointF(100, 0))};
    EXPECT_FALSE(FlowchartRoundedShapeAnalyzer::keepLongLines(one));
    LineVector points{Line(PointF(0, 0), PointF(0, 0)), Line(PointF(5, 5), PointF(5, 5))};
    EXPECT_FALSE(FlowchartRoundedShapeAnalyzer::keepLongLines(points));
}

// The composite entry on lines and arcs: the stadium's sides (and a short stray line) and its ends.
TEST(FlowchartRoundedShapeAnalyzer, CompositeEntry)
{
    const PointFVector points = model(stadium(60, 60)).getPoints();
    const Line top(PointF(-100, -60), PointF(100, -60));
    const Line bottom(PointF(100, 60), PointF(-100, 60));
    const EllipticArc right = arc3(PointF(100, -60), PointF(160, 0), PointF(100, 60));
    const EllipticArc left = arc3(PointF(-100, 60), PointF(-160, 0), PointF(-100, -60));

    LineVector lines{top, Line(PointF(-10, -40), PointF(30, -40)), bottom};
    const RecognitionItemPtr item = FlowchartRoundedShapeAnalyzer().analyzeLinesAndArcs(points, lines, {right, left});
    EXPECT_EQ(typeOf(item), T::FlowchartTerminator);
    EXPECT_EQ(lines.size(), 2u);  // the caller's list keeps the sides only

    LineVector sides{top, bottom};
    ShapeType type = T::Unknown;
    EXPECT_TRUE(FlowchartRoundedShapeAnalyzer::buildOutlineFromLinesAndArcs(sides, {right}, type).empty());

    // A left end sweeping 240 degrees: refused here, accepted on a single stroke.
    const float r = 60.0f / std::sin(static_cast<float>(M_PI / 3));
    const PointF bulb(-100 - r * 0.5f - r, 0);
    const EllipticArc wideLeft = arc3(PointF(-100, 60), bulb, PointF(-100, -60));
    ASSERT_GT(std::fabs(wideLeft.getSweepAngle()), 4.0142574f);
    sides = {top, bottom};
    const std::vector<Piece> bulbPieces{line(-100, -60, 100, -60), arc(right), line(100, 60, -100, 60), arc(wideLeft)};
    const ShapePartsInfo bulbModel = model(bulbPieces);
    EXPECT_EQ(typeOf(FlowchartRoundedShapeAnalyzer().analyzeLinesAndArcs(bulbModel.getPoints(), sides, {right, wideLeft})), T::Unknown);
    EXPECT_EQ(typeOf(FlowchartRoundedShapeAnalyzer().analyze(bulbModel, context())), T::FlowchartTerminator);

    // An arc near the right end that does not run along it: a long one rejects the shape, a short one is
    // left out.
    const EllipticArc longAside = arc3(PointF(20, -60), PointF(100, -100), PointF(180, -60));
    const EllipticArc shortAside = arc3(PointF(85, -60), PointF(100, -66), PointF(115, -60));
    sides = {top, bottom};
    EXPECT_EQ(typeOf(FlowchartRoundedShapeAnalyzer().analyzeLinesAndArcs(points, sides, {right, left, longAside})), T::Unknown);
    sides = {top, bottom};
    EXPECT_EQ(typeOf(FlowchartRoundedShapeAnalyzer().analyzeLinesAndArcs(points, sides, {right, left, shortAside})),
              T::FlowchartTerminator);
}

// A delay: the flat end at x = 0, sides of the given length at y = -60 and 60 and a half disc of
// radius 60 as the rounded end, split into the given number of arcs (inner ones of radius 61, as no
// hand draws one circle: the ends' points on one exact conic would leave their fit without a
// solution). Parts: top, the arcs, bottom, flat end.
std::vector<Piece> delay(int roundArcs = 1, float side = 120)
{
    std::vector<Piece> pieces{line(0, -60, side, -60)};
    for (int k = 0; k < roundArcs; ++k) {
        const double r = k == 0 || k + 1 == roundArcs ? 60 : 61;
        pieces.push_back(arc(testhelpers::circleArc(side, 0, r, -90 + 180.0 * k / roundArcs, 180.0 / roundArcs)));
    }
    pieces.push_back(line(side, 60, 0, 60));
    pieces.push_back(line(0, 60, 0, -60));
    return pieces;
}

// The flat end from (0, 60) to (0, -60) and an arc of an ellipse (semi-axes 90 along x, b along y)
// through both of its ends, centred at (cx, 0): more than a half ellipse for cx > 0.
std::vector<Piece> lineAndHalfEllipse(float cx)
{
    const double b = 60.0 / std::sqrt(1.0 - (cx / 90.0) * (cx / 90.0));
    const double start = std::atan2(60.0, -cx);
    return {line(0, -60, 0, 60),
            arc(EllipticArc(testhelpers::axesEllipse(cx, 0, 90, b), static_cast<float>(start), static_cast<float>(-2 * start)))};
}

// The flat end (0, 0)-(0, 100), a side (0, 100)-(150, 100) and one arc from the side's end back to
// (0, 0): a quarter of an ellipse, or a circular arc of the given sweep in degrees.
std::vector<Piece> corner(double sweepDegrees = 0)
{
    std::vector<Piece> pieces{line(0, 0, 0, 100), line(0, 100, 150, 100)};
    if (sweepDegrees == 0) {
        pieces.push_back(arc(EllipticArc(testhelpers::axesEllipse(0, 100, 150, 100), 0.0f, static_cast<float>(-M_PI / 2))));
        return pieces;
    }
    // The centre lies off the chord's middle, on the side away from the corner.
    const PointF a(150, 100);
    const PointF b(0, 0);
    const double half = sweepDegrees * M_PI / 360.0;
    const double chord = PointF::distance(a, b);
    const double r = chord / 2 / std::sin(half);
    const PointF m = (a + b) * 0.5f;
    const PointF away = PointF::normalized(PointF(100, -150));  // perpendicular to the chord, up and right
    const PointF centre = m - away * static_cast<float>(r * std::cos(half));
    const PointF through = centre + away * static_cast<float>(r);
    pieces.push_back(arc(a, through, b));
    return pieces;
}

TEST(FlowchartDelayAnalyzer, Configurations)
{
    // Pieces of 85 under 0.6 of the sides.
    std::vector<Piece> polylineEnd = delay(1, 150);
    polylineEnd[1] = bent(testhelpers::circleArc(150, 0, 60, -90, 90));
    polylineEnd.insert(polylineEnd.begin() + 2, bent(testhelpers::circleArc(150, 0, 60, 0, 90)));
    std::vector<Piece> flatArcEnd = delay();
    flatArcEnd.back() = arc(PointF(0, 60), PointF(-12, 0), PointF(0, -60));  // bulge 0.1 of its chord
    std::vector<Piece> roundArcEnd = delay();
    roundArcEnd.back() = arc(PointF(0, 60), PointF(-24, 0), PointF(0, -60));  // 0.2: not a flat end
    // The flat end drawn in two pieces.
    std::vector<Piece> sevenParts = delay(3);
    sevenParts.back() = line(0, 60, 0, -50);
    sevenParts.push_back(line(0, -50, 0, -60));
    std::vector<Piece> bothEnds = delay();
    bothEnds.push_back(arc(PointF(0, -60), PointF(-60, 0), PointF(0, 60)));
    std::vector<Piece> roundOnFlatSide{line(0, -60, 120, -60), line(120, 60, 0, 60), line(0, 60, 0, -60),
                                       arc(PointF(0, -60), PointF(-60, 0), PointF(0, 60))};
    const struct {
        const char* name;
        std::vector<Piece> pieces;
        T expected;
    } rows[] = {
        {"sides and ends", delay(), T::FlowchartDelay},
        {"5 parts", delay(2), T::FlowchartDelay},
        {"6 parts", delay(3), T::FlowchartDelay},
        {"7 parts", sevenParts, T::Unknown},
        {"1 part", {arc(testhelpers::circleArc(0, 0, 60, 0, 300))}, T::Unknown},
        {"a line and more than a half ellipse", lineAndHalfEllipse(10), T::FlowchartDelay},
        {"a line and less than a half ellipse", lineAndHalfEllipse(-10), T::Unknown},
        {"a line and two arcs", {line(0, -60, 0, 60), arc(PointF(0, 60), PointF(90, 45), PointF(150, 0)),
                                 arc(PointF(150, 0), PointF(90, -45), PointF(0, -60))}, T::FlowchartDelay},
        {"two lines and a quarter ellipse", corner(), T::FlowchartDelay},
        {"two lines and an arc of 195 degrees", corner(195), T::FlowchartDelay},
        {"two lines and an arc of 205 degrees", corner(205), T::Unknown},
        {"a flat arc for the flat end", flatArcEnd, T::FlowchartDelay},
        {"an arc bulging 0.2 for the flat end", roundArcEnd, T::Unknown},
        {"arcs at both ends", bothEnds, T::Unknown},
        {"the rounded end beyond the flat one", roundOnFlatSide, T::Unknown},
        {"a rounded end of two straight pieces", polylineEnd, T::FlowchartDelay},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(typeOf(FlowchartDelayAnalyzer().analyze(model(row.pieces), context())), row.expected);
    }
    // Seven parts are refused by their number alone: the sides-and-ends analysis takes them.
    const ShapePartsInfo seven = model(sevenParts);
    LineVector lines;
    EllipticArcVector arcs;
    splitPartsIntoLinesAndArcs(seven.getParts(), lines, arcs);
    EXPECT_EQ(typeOf(FlowchartDelayAnalyzer().analyzeSidesAndEnds(seven, lines, arcs)), T::FlowchartDelay);
}

// Two lines perpendicular at a corner and an arc make a delay through the corner analysis; a third
// line parallel to the longest and of similar length turns the unit to the sides-and-ends path, and
// when that pair is spaced too far apart or too close there is no candidate: the corner is not tried.
TEST(FlowchartDelayAnalyzer, SidesSpacingHasNoCornerFallback)
{
    for (float y : {-245.0f, 94.0f, 30.0f}) {
        SCOPED_TRACE(y);
        std::vector<Piece> pieces = corner();
        pieces.push_back(bare(40, y, 110, y));
        const ShapePartsInfo unit = model(pieces);
        LineVector lines;
        EllipticArcVector arcs;
        splitPartsIntoLinesAndArcs(unit.getParts(), lines, arcs);
        FlowchartDelayAnalyzer analyzer;
        EXPECT_EQ(typeOf(analyzer.analyzeCorner(unit, lines, arcs)), T::FlowchartDelay);
        // Spacing from the side at y = 100: 345 and 6 against the mean length 110, or 70.
        EXPECT_EQ(typeOf(analyzer.analyze(unit, context())), T::Unknown);
    }
}

TEST(FlowchartDelayAnalyzer, Tests)
{
    EXPECT_TRUE(FlowchartDelayAnalyzer::lengthsSimilar(Line(PointF(0, 0), PointF(100, 0)), Line(PointF(0, 0), PointF(0, 46))));
    EXPECT_FALSE(FlowchartDelayAnalyzer::lengthsSimilar(Line(PointF(0, 0), PointF(100, 0)), Line(PointF(0, 0), PointF(0, 45))));
    PointF join;
    const float d = FlowchartDelayAnalyzer::closestLineEnds(Line(PointF(0, 0), PointF(100, 0)),
                                                            Line(PointF(104, 3), PointF(104, 80)), join);
    EXPECT_FLOAT_EQ(d, 5.0f);
    EXPECT_FLOAT_EQ(join.x, 102.0f);
    EXPECT_FLOAT_EQ(join.y, 1.5f);
    // An arc of length about 94 whose start lies 14 from the line's end: mean length 97.
    const Line l(PointF(0, 0), PointF(100, 0));
    const EllipticArc a = testhelpers::circleArc(114, 30, 30, -90, 180);
    EXPECT_TRUE(FlowchartDelayAnalyzer::lineJoinsArc(l, a, 0.15f));
    EXPECT_FALSE(FlowchartDelayAnalyzer::lineJoinsArc(l, a, 0.14f));
    // The flat end line: across a side, as long as the spacing, a fourth line short.
    const LineVector sides{Line(PointF(0, 0), PointF(120, 0)), Line(PointF(120, 100), PointF(0, 100)),
                           Line(PointF(0, 100), PointF(0, 0))};
    EXPECT_TRUE(FlowchartDelayAnalyzer::checkFlatEndLine(sides, sides[2], 100));
    EXPECT_FALSE(FlowchartDelayAnalyzer::checkFlatEndLine(sides, sides[2], 300));
    EXPECT_FALSE(FlowchartDelayAnalyzer::checkFlatEndLine(sides, Line(PointF(0, 100), PointF(40, 0)), 100));
    LineVector withFourth = sides;
    withFourth.push_back(Line(PointF(0, 0), PointF(80, 0)));
    EXPECT_FALSE(FlowchartDelayAnalyzer::checkFlatEndLine(withFourth, sides[2], 100));
}

// The composite entry on lines and arcs: with the flat end line, or with only the sides (as the
// rounded-shape entry leaves a list whose third line is short) and a flat arc standing for it.
TEST(FlowchartDelayAnalyzer, CompositeEntry)
{
    const PointFVector points = model(delay()).getPoints();
    const LineVector lines{Line(PointF(0, -60), PointF(120, -60)), Line(PointF(120, 60), PointF(0, 60)),
                           Line(PointF(0, 60), PointF(0, -60))};
    const EllipticArc round = testhelpers::circleArc(120, 0, 60, -90, 180);
    const EllipticArc flat = arc3(PointF(0, 60), PointF(-12, 0), PointF(0, -60));
    const LineVector sides(lines.begin(), lines.begin() + 2);
    EXPECT_EQ(typeOf(FlowchartDelayAnalyzer().analyzeLinesAndArcs(points, lines, {round})), T::FlowchartDelay);
    EXPECT_EQ(typeOf(FlowchartDelayAnalyzer().analyzeLinesAndArcs(points, sides, {round, flat})), T::FlowchartDelay);
    EXPECT_EQ(typeOf(FlowchartDelayAnalyzer().analyzeLinesAndArcs(points, sides, {round})), T::Unknown);
}

}  // namespace
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
