// Chords and half circles drawn as one closed stroke, through the recognizer with both types enabled
// (they are off by default), and the analyzer's refusals on the same strokes.
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "chord_analyzer.h"
#include "shape/analyzers/tests/curve_models.h"
#include "shape/recognition/shape_recognizer.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace {

using T = ShapeType;

// A closed stroke: the arc of the circle about (300, 300) with radius 120 from the start angle over
// the span (degrees, a point about every 3 px), then straight back to its start.
PointFVector chordStroke(double startDegrees, double spanDegrees, float wobble = 0.4f)
{
    const double start = startDegrees * M_PI / 180.0;
    PointFVector points = testhelpers::ellipseStroke(PointF(300, 300), 120, 120, 0, start, spanDegrees / 360.0, wobble);
    const PointFVector back = testhelpers::polylineStroke({points.back(), points.front()}, 0.3f);
    points.insert(points.end(), back.begin() + 1, back.end());
    return points;
}

std::string typesOf(const std::vector<RecognitionResult>& results)
{
    std::ostringstream out;
    for (const RecognitionResult& r : results) {
        for (const ShapeInfo& s : r.getShapeInfos()) {
            out << shapeTypeName(s.getShapeType()) << " ";
        }
        out << "| ";
    }
    return out.str();
}

TEST(ChordAnalyzer, SpansThroughTheRecognizer)
{
    ShapeTypeSet enabled = RecognitionContext(160.0f).getEnabledShapeTypes();
    enabled.insert({T::Chord, T::HalfCircle});
    const RecognitionContext context(160.0f, enabled, 0);
    struct Row {
        const char* name;
        PointFVector stroke;
        T expected;  // Unknown: neither a chord nor a half circle first
    };
    const Row rows[] = {
        {"half circle (180)", chordStroke(90, 180), T::HalfCircle},
        {"half circle (150)", chordStroke(100, 150), T::HalfCircle},
        {"chord of 250", chordStroke(55, 250), T::Chord},
        {"chord of 120", chordStroke(120, 120), T::Chord},
        {"nearly a circle (320)", chordStroke(20, 320), T::Unknown},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<RecognitionResult> results = ShapeRecognizerV2().recognize({row.stroke}, context);
        SCOPED_TRACE(typesOf(results));
        ASSERT_EQ(results.size(), 1u);
        const ShapeInfo& best = results[0].getShapeInfos().front();
        if (row.expected == T::Unknown) {
            EXPECT_NE(best.getShapeType(), T::Chord);
            EXPECT_NE(best.getShapeType(), T::HalfCircle);
            continue;
        }
        ASSERT_EQ(best.getShapeType(), row.expected);
        const PointFVector p = best.getRecognizedPoints();
        ASSERT_EQ(p.size(), 4u);
        EXPECT_NEAR(PointF::distance(p[3], PointF(300, 300)), 0.0f, 8.0f);  // the centre
        EXPECT_NEAR(PointF::distance(p[1], p[3]), 120.0f, 8.0f);            // the arc's middle
    }
    // Off by default: the same half circle is no chord for a default request.
    const std::vector<RecognitionResult> plain = ShapeRecognizerV2().recognize({chordStroke(90, 180)}, RecognitionContext(160.0f));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_NE(plain[0].getShapeInfos().front().getShapeType(), T::HalfCircle);
}

TEST(ChordAnalyzer, OnStrokeModels)
{
    const RecognitionContext context(160.0f);
    ChordAnalyzer analyzer;
    // A drawn arc part: full weight, one candidate.
    const RecognitionItemPtr half = analyzer.analyze(testhelpers::closedModel(chordStroke(90, 180), context), context);
    ASSERT_TRUE(half);
    ASSERT_EQ(half->getShapeInfos().size(), 1u);
    EXPECT_EQ(half->getShapeInfos()[0].getShapeType(), T::HalfCircle);
    EXPECT_EQ(analyzer.getWeight(T::HalfCircle), 1.0f);
    // A side of 42 px on a stroke of about 750: under 0.15 of the length, so no side qualifies.
    EXPECT_FALSE(analyzer.analyze(testhelpers::closedModel(chordStroke(10, 340), context), context));
    // A model whose parts name points it does not have is refused, not read past its points.
    const PointFVector three{PointF(0, 0), PointF(100, 0), PointF(50, 80)};
    RecognitionAlgorithms::ShapePart broken(three, 0, 1);
    broken.segment = broken.chord;
    broken.lastIndex = 40;
    RecognitionAlgorithms::ShapePart other(three, 1, 2);
    other.segment = other.chord;
    EXPECT_FALSE(analyzer.analyze(RecognitionAlgorithms::ShapePartsInfo({broken, other}, three, 0, true), context));
}



TEST(ChordAnalyzer, ArcOfStraightPartsWeighsLess)
{
    const RecognitionContext context(160.0f);
    const PointFVector stroke = chordStroke(90, 180, 0.0f);
    const int arcEnd = static_cast<int>(testhelpers::ellipseStroke(PointF(300, 300), 120, 120, 0, M_PI / 2.0, 0.5).size()) - 1;
    const int last = static_cast<int>(stroke.size()) - 1;
    // The same half circle with its arc cut into three straight parts of 60 degrees.
    const auto straight = [&](int first, int lastIndex) {
        RecognitionAlgorithms::ShapePart part(stroke, first, lastIndex);
        part.segment = part.chord;
        return part;
    };
    const RecognitionAlgorithms::ShapePartVector parts{straight(0, arcEnd / 3), straight(arcEnd / 3, 2 * arcEnd / 3),
                                                       straight(2 * arcEnd / 3, arcEnd), straight(arcEnd, last)};
    ChordAnalyzer analyzer;
    const RecognitionItemPtr item = analyzer.analyze(RecognitionAlgorithms::ShapePartsInfo(parts, stroke, 0, true), context);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getShapeInfos()[0].getShapeType(), T::HalfCircle);
    EXPECT_FLOAT_EQ(analyzer.getWeight(T::HalfCircle), 0.7f);
    // The weight belongs to the call: the drawn arc after it weighs 1.0 again.
    ASSERT_TRUE(analyzer.analyze(testhelpers::closedModel(stroke, context), context));
    EXPECT_EQ(analyzer.getWeight(T::HalfCircle), 1.0f);
}

// Only the longest straight side is tried: a flat stretch at the arc's end, modelled as a straight part
// whose line is longer than the drawn side, hides the side that would make a half circle.
TEST(ChordAnalyzer, OnlyTheLongestSideIsTried)
{
    const RecognitionContext context(160.0f);
    const PointFVector stroke = chordStroke(90, 180, 0.0f);
    const int arcEnd = static_cast<int>(testhelpers::ellipseStroke(PointF(300, 300), 120, 120, 0, M_PI / 2.0, 0.5).size()) - 1;
    const int flatStart = arcEnd - arcEnd / 6;  // the last 30 degrees of the arc
    const int last = static_cast<int>(stroke.size()) - 1;
    for (float stretch : {1.0f, 5.0f}) {
        SCOPED_TRACE(testing::Message() << "flat stretch's line x" << stretch);
        RecognitionAlgorithms::ShapePart arc(stroke, 0, flatStart);
        arc.arc = testhelpers::circleArc(300, 300, 120, 90, 150);
        RecognitionAlgorithms::ShapePart flat(stroke, flatStart, arcEnd);
        const PointF middle = (flat.chord.p1 + flat.chord.p2) * 0.5f;
        flat.chord = Line(middle + (flat.chord.p1 - middle) * stretch, middle + (flat.chord.p2 - middle) * stretch);
        flat.segment = flat.chord;
        RecognitionAlgorithms::ShapePart side(stroke, arcEnd, last);
        side.segment = side.chord;
        ChordAnalyzer analyzer;
        const RecognitionItemPtr item =
            analyzer.analyze(RecognitionAlgorithms::ShapePartsInfo({arc, flat, side}, stroke, 0, true), context);
        if (stretch == 1.0f) {
            ASSERT_TRUE(item);  // the flat stretch is too short to be a side: the drawn side is tried
            EXPECT_EQ(item->getShapeInfos()[0].getShapeType(), T::HalfCircle);
        } else {
            EXPECT_FALSE(item);
        }
    }
}

// A closed stroke: half of the ellipse about (300, 300) with semi-axes a along the side and b across
// it, then straight back along the side.
PointFVector halfEllipseStroke(float a, float b)
{
    PointFVector points = testhelpers::ellipseStroke(PointF(300, 300), a, b, 0, 0, 0.5);
    const PointFVector back = testhelpers::polylineStroke({points.back(), points.front()}, 0.0f);
    points.insert(points.end(), back.begin() + 1, back.end());
    return points;
}

// Half ellipses 240 px high standing on a side of twice the given half width: a narrow one is no circle
// arc, and the ellipse over it, squared onto the side, makes the chord at x 0.8.
TEST(ChordAnalyzer, EllipseFallbackWeighsLess)
{
    const RecognitionContext context(160.0f);
    struct Row {
        float halfWidth;
        float weight;  // 0: nothing
    };
    const Row rows[] = {{80, 1.0f}, {68, 0.8f}, {55, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "half width " << row.halfWidth);
        ChordAnalyzer analyzer;
        const RecognitionItemPtr item =
            analyzer.analyze(testhelpers::closedModel(halfEllipseStroke(row.halfWidth, 120), context), context);
        if (row.weight == 0) {
            EXPECT_FALSE(item);
            continue;
        }
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getShapeInfos()[0].getShapeType(), T::Chord);
        EXPECT_FLOAT_EQ(analyzer.getWeight(T::Chord), row.weight);
        const PointFVector p = item->getShapeInfos()[0].getRecognizedPoints();
        ASSERT_EQ(p.size(), 4u);
        EXPECT_NEAR(p[1].x, 300.0f, 3.0f);  // the arc's middle stands over the middle of the side
    }
}

}  // namespace
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
