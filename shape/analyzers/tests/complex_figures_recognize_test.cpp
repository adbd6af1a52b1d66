// Figures drawn with several strokes, through the recognizer at 160 ppi: the complex-figure pass
// fuses them, and the component types it needs are recognised below it even where the caller
// disabled them, then dropped again when they were not fused.
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "bezier_curve_analyzer.h"
#include "shape/analyzers/tests/curve_models.h"
#include "shape/recognition/shape_recognizer.h"

namespace NRR {
namespace Recognition {
namespace {

using T = ShapeType;

// Formats the results as one line for SCOPED_TRACE, so gtest prints it when a check in that scope
// fails. Each bracket is one result: its shape types in stored order, each with its recognised
// point count, then the stroke indexes it covers. No results give an empty string.
std::string describe(const std::vector<RecognitionResult>& results)
{
    std::ostringstream out;
    for (const RecognitionResult& r : results) {
        out << "[";
        for (const ShapeInfo& s : r.getShapeInfos()) {
            out << shapeTypeName(s.getShapeType()) << "(" << s.getRecognizedPoints().size() << ") ";
        }
        out << "| strokes";
        for (std::size_t i : r.getIndexesOfGestures()) {
            out << " " << i;
        }
        out << "] ";
    }
    return out.str();
}

// Starts from the types a plain 160 ppi context enables, so a test states just its difference from
// the default. Insertions come before erasures: a type named in both lists ends up disabled.
RecognitionContext withEnabled(std::initializer_list<T> extra, std::initializer_list<T> dropped = {})
{
    ShapeTypeSet enabled = RecognitionContext(160.0f).getEnabledShapeTypes();
    enabled.insert(extra.begin(), extra.end());
    for (T t : dropped) {
        enabled.erase(t);
    }
    return RecognitionContext(160.0f, enabled, 0);
}

// A fresh recognizer serves each call, so two calls in one test differ only in the strokes and
// context passed in.
std::vector<RecognitionResult> recognize(const VectorPointFVectors& strokes, const RecognitionContext& context)
{
    return ShapeRecognizerV2().recognize(strokes, context);
}

TEST(ComplexFiguresThroughTheRecognizer, Donut)
{
    // The two centres are about 5.4 px apart and the radii are 150 and 70, so the inner loop lies
    // wholly inside the outer one while the pair is visibly off-centre, as in a hand drawing.
    const VectorPointFVectors strokes{testhelpers::ellipseStroke(PointF(300, 300), 150, 150, 0, 0.2, 1.02, 0.5f),
                                      testhelpers::ellipseStroke(PointF(305, 298), 70, 70, 0, 1.0, 1.02, 0.5f)};
    const std::vector<RecognitionResult> results = recognize(strokes, RecognitionContext(160.0f));
    SCOPED_TRACE(describe(results));
    // This must be an ASSERT: the lines below index results[0], which would be out of range if
    // nothing came back.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getShapeInfos().front().getShapeType(), T::Donut);
    EXPECT_EQ(results[0].getShapeInfos().front().getRecognizedPoints().size(), 8u);
    // Both input strokes must belong to the one result, listed in input order; a donut built from
    // one stroke would fail here.
    EXPECT_EQ(results[0].getIndexesOfGestures(), (SizeTVector{0, 1}));
}

TEST(ComplexFiguresThroughTheRecognizer, RectangularCallout)
{
    // The outline stops at (100, 102), 2 px short of its start, so the test also depends on a
    // small closing gap being tolerated.
    const PointFVector rectangle =
        testhelpers::polylineStroke({{100, 100}, {400, 100}, {400, 300}, {100, 300}, {100, 102}});
    // Both ends of the angle lie at y = 290, 10 px inside the rectangle's edge at y = 300, and its
    // tip reaches 120 px beyond that edge. The pointer therefore overlaps the body instead of just
    // touching it.
    const PointFVector angle = testhelpers::polylineStroke({{200, 290}, {240, 420}, {270, 290}});
    const RecognitionContext context(160.0f);
    const std::vector<RecognitionResult> fused = recognize({rectangle, angle}, context);
    SCOPED_TRACE(describe(fused));
    ASSERT_EQ(fused.size(), 1u);
    EXPECT_EQ(fused[0].getShapeInfos().front().getShapeType(), T::RectCallout_Fusion);
    EXPECT_EQ(fused[0].getShapeInfos().front().getRecognizedPoints().size(), 7u);
    EXPECT_EQ(fused[0].getIndexesOfGestures(), (SizeTVector{0, 1}));

    // Alone, the angle stroke was recognised only for the pass, and Angle stays disabled.
    const std::vector<RecognitionResult> alone = recognize({angle}, context);
    SCOPED_TRACE(describe(alone));
    // Every shape of every result is checked, not just the first one, because a leftover Angle
    // could also sit behind a better candidate. An empty answer passes too.
    for (const RecognitionResult& r : alone) {
        for (const ShapeInfo& s : r.getShapeInfos()) {
            EXPECT_NE(s.getShapeType(), T::Angle);
        }
    }
}

TEST(ComplexFiguresThroughTheRecognizer, HexagramOnlyWhenEnabled)
{
    // Two triangles with sides of about 346 px, the second being the first mirrored about y = 300
    // (100 becomes 500, 400 becomes 200). Both are centred on (300, 300), and each stroke ends 3
    // px short of closing.
    const VectorPointFVectors strokes{testhelpers::polylineStroke({{300, 100}, {473, 400}, {127, 400}, {300, 103}}),
                                      testhelpers::polylineStroke({{300, 500}, {127, 200}, {473, 200}, {300, 497}})};
    // The default context leaves Hexagram out, so the same strokes have to stay two separate
    // results here.
    const std::vector<RecognitionResult> plain = recognize(strokes, RecognitionContext(160.0f));
    SCOPED_TRACE(describe(plain));
    EXPECT_EQ(plain.size(), 2u);
    for (const RecognitionResult& r : plain) {
        EXPECT_NE(r.getShapeInfos().front().getShapeType(), T::Hexagram);
    }
    // The enabled set is all that changes from the call above, so the fusion into one star can be
    // put down to Hexagram being enabled.
    const std::vector<RecognitionResult> star = recognize(strokes, withEnabled({T::Hexagram}));
    SCOPED_TRACE(describe(star));
    ASSERT_EQ(star.size(), 1u);
    EXPECT_EQ(star[0].getShapeInfos().front().getShapeType(), T::Hexagram);
    EXPECT_EQ(star[0].getShapeInfos().front().getRecognizedPoints().size(), 6u);
}

TEST(ComplexFiguresThroughTheRecognizer, CylinderUnlessDisabled)
{
    // The ellipses have half-widths of 120 around x = 300, so their sides are at x = 180 and x =
    // 420. The two lines run there between the centre heights 150 and 450, with ends 1 or 2 px
    // off. Strokes alternate ellipse, line, ellipse, line, which the expected list below relies
    // on.
    const VectorPointFVectors strokes{testhelpers::ellipseStroke(PointF(300, 150), 120, 35, 0, 0.2, 1.02, 0.4f),
                                      testhelpers::polylineStroke({{180, 152}, {181, 450}}),
                                      testhelpers::ellipseStroke(PointF(300, 450), 120, 35, 0, 0.2, 1.02, 0.4f),
                                      testhelpers::polylineStroke({{420, 150}, {419, 452}})};
    const std::vector<RecognitionResult> cylinder = recognize(strokes, RecognitionContext(160.0f));
    SCOPED_TRACE(describe(cylinder));
    ASSERT_EQ(cylinder.size(), 1u);
    EXPECT_EQ(cylinder[0].getShapeInfos().front().getShapeType(), T::Cylinder_Fusion);
    EXPECT_EQ(cylinder[0].getIndexesOfGestures(), (SizeTVector{0, 1, 2, 3}));

    // With the fused type removed, the four strokes must come back one by one. The size check has
    // to stop the test on a mismatch, since the loop indexes separate[0] to separate[3].
    const std::vector<RecognitionResult> separate = recognize(strokes, withEnabled({}, {T::Cylinder_Fusion}));
    SCOPED_TRACE(describe(separate));
    ASSERT_EQ(separate.size(), 4u);
    const T expected[] = {T::Ellipse, T::Line, T::Ellipse, T::Line};
    for (std::size_t k = 0; k < 4; ++k) {
        // Result k must describe stroke k, so this checks that unfused strokes keep their input
        // order as well as their types. The streamed k names the failing stroke.
        EXPECT_EQ(separate[k].getShapeInfos().front().getShapeType(), expected[k]) << k;
        EXPECT_EQ(separate[k].getIndexesOfGestures(), (SizeTVector{k})) << k;
    }
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR

namespace NRR {
namespace Recognition {
namespace {

// An S-shaped stroke: one period of a sine of the given amplitude over the width, from the left end
// (or the right end when backwards), a point every 3 px.
PointFVector sineStroke(PointF left, float width, float amplitude, bool backwards = false)
{
    PointFVector points;
    // A width of 300 gives n = 100 and so 101 points, both ends included. The width must be at
    // least 3, because n = 0 would make t a division by zero.
    const int n = static_cast<int>(width / 3.0f);
    for (int k = 0; k <= n; ++k) {
        // Going backwards only reverses t: the first point has t = 1, the right end. The small
        // wobble added to y follows k, the drawing order, so a backwards stroke is not an exact
        // reversal of the forward one.
        const float t = static_cast<float>(backwards ? n - k : k) / static_cast<float>(n);
        // For left (100, 100), width 300 and amplitude 30, k = 25 gives t = 0.25, hence x = 175
        // and y = 130 less about 0.3 of wobble.
        points.emplace_back(left.x + width * t,
                            left.y + amplitude * static_cast<float>(std::sin(2.0 * M_PI * t)) + 0.3f * std::sin(0.7f * k));
    }
    return points;
}

TEST(ComplexFiguresThroughTheRecognizer, WaveAndDocumentBands)
{
    const RecognitionContext context(160.0f);
    struct Row {
        const char* name;
        VectorPointFVectors strokes;
        T fused;
        std::size_t points;
    };
    // The rows vary the order of the strokes and their direction. Swapping which of line and curve
    // is on top must not change the document type, and neither may drawing the line right to left,
    // as in the last row.
    const Row rows[] = {
        {"two curves", {sineStroke(PointF(100, 100), 300, 30), sineStroke(PointF(100, 200), 300, 30)}, T::Wave_Fusion, 8},
        {"two curves, the second backwards",
         {sineStroke(PointF(100, 100), 300, 30), sineStroke(PointF(100, 200), 300, 30, true)}, T::Wave_Fusion, 8},
        {"curve over a line", {testhelpers::polylineStroke({{100, 100}, {400, 100}}), sineStroke(PointF(100, 250), 300, 30)},
         T::FlowchartDocument_Fusion, 6},
        {"line under a curve", {sineStroke(PointF(100, 100), 300, 30), testhelpers::polylineStroke({{400, 250}, {100, 250}})},
         T::FlowchartDocument_Fusion, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<RecognitionResult> results = recognize(row.strokes, context);
        SCOPED_TRACE(describe(results));
        // A failure here leaves the whole test, not just this row, so later rows and the
        // single-curve checks below do not run.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].getShapeInfos().front().getShapeType(), row.fused);
        EXPECT_EQ(results[0].getShapeInfos().front().getRecognizedPoints().size(), row.points);
    }
    // Callers never receive a bare Bezier curve: alone, the S stroke is only a component that was
    // not fused. The analyzer itself finds the curve, and refuses a straight stroke.
    const PointFVector s = sineStroke(PointF(100, 100), 300, 30);
    const std::vector<RecognitionResult> single = recognize({s}, context);
    SCOPED_TRACE(describe(single));
    ASSERT_EQ(single.size(), 1u);
    EXPECT_NE(single[0].getShapeInfos().front().getShapeType(), T::Cubic_Bezier_curve);
    SmartLines::CubicBezierCurveAnalyzer analyzer;
    // Calling the analyzer directly skips the recognizer's dropping of unfused components, so the
    // curve type hidden from callers can be seen here.
    const RecognitionItemPtr curve = analyzer.analyze(testhelpers::openModel(s, context), context);
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->getShapeInfos()[0].getShapeType(), T::Cubic_Bezier_curve);
    EXPECT_FALSE(analyzer.analyze(testhelpers::openModel(testhelpers::polylineStroke({{100, 100}, {400, 140}}), context), context));
}


// Shallow S strokes 300 px long: with control points close to the chord a curve is only kept when the
// stroke somewhere comes back towards its start (here one point 6 px back at the middle).
TEST(CubicBezierCurveAnalyzer, ShallowCurves)
{
    const RecognitionContext context(160.0f);
    struct Row {
        const char* name;
        float amplitude;
        bool curve;          // drawn only moving away from the start
        bool curveWithStep;  // with the step back
    };
    // The three amplitudes cover the three outcomes: refused either way, decided by the step back,
    // and accepted either way. A change to the analyzer's limits shows up as a row switching
    // group.
    const Row rows[] = {
        {"amplitude 4: control points within 0.1 of the chord", 4, false, false},
        {"amplitude 7: a nearly straight control polygon", 7, false, true},
        {"amplitude 12", 12, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PointFVector s = sineStroke(PointF(100, 100), 300, row.amplitude);
        PointFVector stepped = s;
        // Point 49 is at x = 247, so the inserted point is at x = 241 and the old point 50, at x =
        // 250, follows it. The stroke goes 247, 241, 250: a single reversal, with every original
        // point kept.
        stepped.insert(stepped.begin() + 50, stepped[49] - PointF(6, 0));
        SmartLines::CubicBezierCurveAnalyzer analyzer;
        EXPECT_EQ(static_cast<bool>(analyzer.analyze(testhelpers::openModel(s, context), context)), row.curve);
        EXPECT_EQ(static_cast<bool>(analyzer.analyze(testhelpers::openModel(stepped, context), context)), row.curveWithStep);
    }
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
