// The one-stroke callout analyzers: the rectangle callout on corner polylines (the splits by corner
// count, the rectangle test, minor corners, tail sides), and the oval callout's tail search on drawn
// strokes and its ellipse checks on hand-made tails.
#include <cmath>

#include <gtest/gtest.h>

#include "callout_analyzers.h"
#include "shape/analyzers/tests/polygon_strokes.h"
#include "shape/geometry/conic.h"
#include "shape/geometry/recognition_context.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace {

using T = ShapeType;
using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartVector;
using RecognitionAlgorithms::ShapePartsInfo;

T typeOf(const RecognitionItemPtr& item)
{
    return item && !item->getShapeInfos().empty() ? item->getShapeInfos().front().getShapeType() : T::Unknown;
}

// An open stroke through the corners with one straight part per edge.
ShapePartsInfo openPolyline(const PointFVector& corners)
{
    PointFVector points;
    ShapePartVector parts;
    for (std::size_t k = 1; k < corners.size(); ++k) {
        const int first = points.empty() ? 0 : static_cast<int>(points.size()) - 1;
        for (int s = points.empty() ? 0 : 1; s <= 20; ++s) {
            points.push_back(corners[k - 1] + (corners[k] - corners[k - 1]) * (static_cast<float>(s) / 20.0f));
        }
        ShapePart part(points, first, static_cast<int>(points.size()) - 1);
        part.segment = part.chord;
        parts.push_back(part);
    }
    return ShapePartsInfo(parts, points, 0, false);
}

TEST(RectCalloutAnalyzer, CalloutRectangle)
{
    const PointF none = PointF::infinitePoint();
    // A right trapezium's slanted side: (160, 0) to (160 + dx, 100).
    const auto slanted = [](float dx) { return PointFVector{{0, 0}, {160, 0}, {160 + dx, 100}, {0, 100}}; };
    // An isosceles trapezium of height h whose legs lean 18 degrees out: opposite sides 100 and longer.
    const auto widening = [](float h) {
        const float d = h * std::tan(18.0f * static_cast<float>(M_PI) / 180.0f);
        return PointFVector{{0, 0}, {100, 0}, {100 + d, h}, {-d, h}};
    };
    const PointFVector rect{{0, 0}, {160, 0}, {160, 100}, {0, 100}};
    const struct {
        const char* name;
        PointFVector corners;
        PointF t1;
        PointF t2;
        bool accepted;
    } rows[] = {
        {"rectangle", rect, none, none, true},
        {"corner |cos| 0.313", slanted(33), none, none, true},
        {"corner |cos| 0.322", slanted(34), none, none, false},
        {"opposite sides 100 and 165", widening(100), none, none, true},
        {"opposite sides 100 and 178", widening(120), none, none, false},
        {"t1 29 from P3", rect, PointF(0, 71), none, true},
        {"t1 31 from P3", rect, PointF(0, 69), none, false},
        {"t2 29 from P0", rect, none, PointF(0, 29), true},
        {"t2 31 from P0", rect, none, PointF(0, 31), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RectCalloutAnalyzer::isCalloutRectangle(row.corners, row.t1, row.t2), row.accepted);
    }
}

// A 320 x 200 rectangle P0 (0, 0), P1 (320, 0), P2 (320, 200), P3 (0, 200) at 160 ppi, its tail out of
// the left edge with the tip at (-60, 100) and its base a quarter of the edge at P0 (or at P3).
TEST(RectCalloutAnalyzer, CornerPolylines)
{
    const RecognitionContext context(160.0f);
    const PointF p0(0, 0), p1(320, 0), p2(320, 200), p3(0, 200), tip(-60, 100);
    const struct {
        const char* name;
        PointFVector corners;
        T expected;
        PointF tip;  // of the result
    } rows[] = {
        {"5 corners", {p0, p1, p2, p3, PointF(0, 50)}, T::Unknown, tip},
        {"6 corners ending at the tip", {p0, p1, p2, p3, PointF(0, 50), tip}, T::RectCallout, tip},
        {"6 corners starting at the tip", {tip, PointF(0, 150), p0, p1, p2, p3}, T::RectCallout, tip},
        {"7 corners", {p0, p1, p2, p3, PointF(0, 50), tip, p0}, T::RectCallout, tip},
        {"7 corners drawn the other way", {p0, tip, PointF(0, 50), p3, p2, p1, p0}, T::RectCallout, tip},
        {"9 corners running on a little", {p0, p1, p2, p3, PointF(0, 50), tip, p0, PointF(40, 0), PointF(40, 20)},
         T::RectCallout, tip},
        {"9 corners running on over a third", {p0, p1, p2, p3, PointF(0, 50), tip, p0, PointF(300, 0), PointF(300, 300)},
         T::Unknown, tip},
        {"tail sides 25 and 67", {p0, p1, p2, p3, PointF(0, 60), PointF(-25, 62), p0}, T::RectCallout, PointF(-25, 62)},
        {"tail sides 18 and 65", {p0, p1, p2, p3, PointF(0, 60), PointF(-18, 62), p0}, T::Unknown, tip},
        {"rectangle corner of 70 degrees", {p0, p1, PointF(393, 200), p3, PointF(0, 50), tip, p0}, T::Unknown, tip},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const RecognitionItemPtr item = RectCalloutAnalyzer().analyze(openPolyline(row.corners), context);
        ASSERT_EQ(typeOf(item), row.expected);
        if (row.expected == T::RectCallout) {
            const PointFVector points = item->getShapeInfos().front().getRecognizedPoints();
            ASSERT_EQ(points.size(), 7u);
            // Whichever way the stroke ran, the result's tip is the drawn one.
            EXPECT_NEAR(points[5].x, row.tip.x, 1.0f);
            EXPECT_NEAR(points[5].y, row.tip.y, 1.0f);
        }
    }
}

// An ellipse of semi-axes 1 and 0.65 with a tail to the right (0 degrees): its base ends at the given
// angle either side, its tip at (tipX, 0); bent sides get a kink halfway, pushed out by `kink`.
PointFVector ovalWithTail(float baseDegrees, float tipX, float kink = 0.0f)
{
    const double b = baseDegrees * M_PI / 180.0;
    const PointF upper(static_cast<float>(std::cos(b)), static_cast<float>(-0.65 * std::sin(b)));
    const PointF lower(upper.x, -upper.y);
    const PointF tip(tipX, 0);
    PointFVector outline{tip};
    if (kink != 0.0f) {
        outline.push_back((tip + lower) * 0.5f + PointF(0, kink));
    }
    for (int k = 0; k * 4 <= 360 - 2 * static_cast<int>(baseDegrees); ++k) {
        const double t = b + k * 4 * M_PI / 180.0;
        outline.emplace_back(static_cast<float>(std::cos(t)), static_cast<float>(0.65 * std::sin(t)));
    }
    outline.push_back(upper);
    if (kink != 0.0f) {
        outline.push_back((tip + upper) * 0.5f - PointF(0, kink));
    }
    return outline;
}

// Drawn strokes at 160 ppi, 1.5 inches wide, decomposed as the pipeline does.
TEST(OvalCalloutAnalyzer, TailsOfDrawnStrokes)
{
    const RecognitionContext context(160.0f);
    const struct {
        const char* name;
        PointFVector outline;
        T expected;
    } rows[] = {
        {"a pointed tail", ovalWithTail(12, 1.6f), T::OvalCallout},
        {"a blunt tail (tip angle over 110 degrees)", ovalWithTail(35, 1.25f), T::Unknown},
        {"a teardrop (no reflex vertex)", ovalWithTail(50, 1.9f), T::Unknown},
        {"bent tail sides (over 3 vertexes)", ovalWithTail(14, 1.9f, 0.12f), T::Unknown},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (double angle : {0.3, 2.0}) {
            const testhelpers::DrawStyle style{angle, 240.0f, 0, false, 0.002f, 0.0f, 3};
            const PointFVector stroke = testhelpers::drawPolygon(row.outline, style, std::vector<float>(row.outline.size(), 0.0f));
            EXPECT_EQ(typeOf(OvalCalloutAnalyzer(true).analyze(testhelpers::closedModel(stroke, context), context)), row.expected)
                << angle;
        }
    }
}

// A closed stroke about (400, 400): the ellipse of semi-axes a (x) and b from its base end at
// +baseDegrees round to -baseDegrees, each base end moved toward the centre by the given share, then
// the tail's two sides to the tip at (400 + tipX, 400) and back to the start.
struct HandTail {
    PointFVector points;
    int b1;  // the base end before the tip
    int b2;  // after it: the last point, which closes the stroke on the first
    PointFVector tail;
};

HandTail handTail(float baseDegrees, float inset, float tipX, float a = 100, float b = 65)
{
    HandTail h;
    const PointF c(400, 400);
    const auto onEllipse = [&](double degrees, float scale) {
        const double t = degrees * M_PI / 180.0;
        return c + PointF(static_cast<float>(a * std::cos(t)), static_cast<float>(b * std::sin(t))) * scale;
    };
    h.points.push_back(onEllipse(baseDegrees, 1.0f - inset));
    for (int k = 0; k <= 100; ++k) {
        h.points.push_back(onEllipse(baseDegrees + (360 - 2 * baseDegrees) * k / 100.0, 1.0f));
    }
    h.points.push_back(onEllipse(-baseDegrees, 1.0f - inset));
    h.b1 = static_cast<int>(h.points.size()) - 1;
    const PointF from = h.points.back();
    const PointF tip = c + PointF(tipX, 0);
    const PointF to = h.points.front();
    for (int k = 1; k <= 10; ++k) {
        h.points.push_back(from + (tip - from) * (k / 10.0f));
    }
    for (int k = 1; k <= 10; ++k) {
        h.points.push_back(tip + (to - tip) * (k / 10.0f));
    }
    h.b2 = static_cast<int>(h.points.size()) - 1;
    h.tail = {h.points[static_cast<std::size_t>(h.b1)], tip, h.points[static_cast<std::size_t>(h.b2)]};
    return h;
}

RecognitionItemPtr recognize(const HandTail& h, float ppi, bool strict)
{
    ShapePart part(h.points, 0, static_cast<int>(h.points.size()) - 1);
    const ShapePartsInfo unit(ShapePartVector{part}, h.points, 0, true);
    return OvalCalloutAnalyzer(true).recognizeCallout(unit, RecognitionContext(ppi), h.b1, h.b2, h.tail, strict);
}

TEST(OvalCalloutAnalyzer, TailAgainstTheEllipse)
{
    // The tail's width is measured against the radius along it (65 here): a strict tail may be 36.4
    // wide, another 91. On the small ellipse (40 x 26) the tail must reach 0.098 inch, 15.7 px at
    // 160 ppi, counting the farther base end's distance too.
    const struct {
        const char* name;
        HandTail tail;
        float ppi;
        bool strict;
        T expected;
    } rows[] = {
        {"a tail 60 out", handTail(10, 0, 160), 160, false, T::OvalCallout},
        {"a strict tail 34 wide", handTail(15, 0, 160), 160, true, T::OvalCallout},
        {"a strict tail 40 wide", handTail(18, 0, 160), 160, true, T::Unknown},
        {"the same tail not strict", handTail(18, 0, 160), 160, false, T::OvalCallout},
        {"a tail pointing inward", handTail(10, 0, 60), 160, false, T::Unknown},
        {"a tip 10 out", handTail(20, 0, 50, 40, 26), 160, false, T::Unknown},
        {"the same at 0 ppi", handTail(20, 0, 50, 40, 26), 0, false, T::OvalCallout},
        {"a tip 10 out, base ends 6 in", handTail(20, 0.15f, 50, 40, 26), 160, false, T::OvalCallout},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(typeOf(recognize(row.tail, row.ppi, row.strict)), row.expected);
    }
}

TEST(OvalCalloutAnalyzer, CalloutOutline)
{
    const RecognitionItemPtr item = recognize(handTail(10, 0, 160), 160, false);
    ASSERT_EQ(typeOf(item), T::OvalCallout);
    const PointFVector points = item->getShapeInfos().front().getRecognizedPoints();
    ASSERT_EQ(points.size(), 7u);
    // The tip is the stroke point farthest out, the attachment points lie on the fitted ellipse.
    EXPECT_NEAR(points[6].x, 560.0f, 0.5f);
    EXPECT_NEAR(points[6].y, 400.0f, 0.5f);
    const PointF c = (points[0] + points[2]) * 0.5f;
    EXPECT_NEAR(c.x, 400.0f, 2.0f);
    for (int k : {4, 5}) {
        const float x = (points[static_cast<std::size_t>(k)].x - 400.0f) / 100.0f;
        const float y = (points[static_cast<std::size_t>(k)].y - 400.0f) / 65.0f;
        EXPECT_NEAR(x * x + y * y, 1.0f, 0.05f);
        EXPECT_GT(x, 0.9f);
    }
}

// A candidate that its score rejects gives no item at all, not an item without a valid candidate.
TEST(OvalCalloutAnalyzer, RejectedCandidateGivesNoItem)
{
    struct Unreachable : OvalCalloutAnalyzer {
        Unreachable() : OvalCalloutAnalyzer(true) {}
        float getThreshold(ShapeType) const override { return 2.0f; }
    };
    const HandTail h = handTail(10, 0, 160);
    ShapePart part(h.points, 0, static_cast<int>(h.points.size()) - 1);
    const ShapePartsInfo unit(ShapePartVector{part}, h.points, 0, true);
    const RecognitionContext context(160.0f);
    EXPECT_TRUE(OvalCalloutAnalyzer(true).recognizeCallout(unit, context, h.b1, h.b2, h.tail, false));
    EXPECT_FALSE(Unreachable().recognizeCallout(unit, context, h.b1, h.b2, h.tail, false));
}

TEST(OvalCalloutAnalyzer, CyclicRanges)
{
    const PointFVector points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    const auto xs = [](const PointFVector& range) {
        std::vector<float> values;
        for (const PointF& p : range) {
            values.push_back(p.x);
        }
        return values;
    };
    EXPECT_EQ(xs(OvalCalloutAnalyzer::copyCyclicRange(points, 1, 3)), (std::vector<float>{1, 2}));
    EXPECT_EQ(xs(OvalCalloutAnalyzer::copyCyclicRange(points, 3, 1)), (std::vector<float>{3, 4, 0}));
    EXPECT_TRUE(OvalCalloutAnalyzer::copyCyclicRange(points, 2, 2).empty());
    EXPECT_TRUE(OvalCalloutAnalyzer::copyCyclicRange(points, 0, 7).empty());
    // A bump of 0.5 on a chord of 1 passes (0.25 <= 0.26), one of 0.52 does not.
    const PointFVector bump{{0, 0}, {0.5f, 0.5f}, {1, 0}, {9, 9}};
    const PointFVector higher{{0, 0}, {0.5f, 0.52f}, {1, 0}, {9, 9}};
    EXPECT_TRUE(OvalCalloutAnalyzer::isNearlyStraight(bump, 0, 2));
    EXPECT_FALSE(OvalCalloutAnalyzer::isNearlyStraight(higher, 0, 2));
    // Wrapping from the last point over the first.
    EXPECT_FALSE(OvalCalloutAnalyzer::isNearlyStraight(bump, 2, 0));
    EXPECT_TRUE(OvalCalloutAnalyzer::isNearlyStraight(PointFVector{{0, 0}, {9, 9}, {2, 0}, {1, 0.1f}}, 2, 0));
}

}  // namespace
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
