// The composite arrows analyzer on windows of stroke models built from given parts: which analyzers a
// context enables, the part limit, loops and curls, and the two ways of cutting curved parts.
#include <cmath>

#include <gtest/gtest.h>

#include "arrow_analyzers.h"
#include "shape/analyzers/composite_arrows_analyzer.h"
#include "shape/analyzers/tests/curve_models.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartsInfo;
using RecognitionAlgorithms::ShapePartVector;
using T = ShapeType;

ShapePartsInfo unitOf(const ShapePartVector& parts, const PointFVector& points = {})
{
    return ShapePartsInfo(parts, points, 0, false);
}

// A shaft from (300, 0) to the tip at the origin, and a V head there as one stroke of two parts.
std::vector<ShapePartsInfo> arrowWindow()
{
    return {unitOf({testhelpers::straightPart(PointF(300, 0), PointF(0, 0))}),
            unitOf({testhelpers::straightPart(PointF(50, 35), PointF(0, 0)), testhelpers::straightPart(PointF(0, 0), PointF(50, -35))})};
}

// Two shaft edges 40 apart and a head 120 wide in front of them.
std::vector<ShapePartsInfo> blockArrowWindow()
{
    return {unitOf({testhelpers::straightPart(PointF(100, 20), PointF(400, 20))}),
            unitOf({testhelpers::straightPart(PointF(400, -20), PointF(100, -20))}),
            unitOf({testhelpers::straightPart(PointF(100, 60), PointF(0, 0)), testhelpers::straightPart(PointF(0, 0), PointF(100, -60))})};
}

RecognitionContext contextWith(std::initializer_list<T> enabled) { return RecognitionContext(160.0f, ShapeTypeSet(enabled), 0); }

TEST(CompositeArrowsAnalyzer, ShaftAndHead)
{
    CompositeArrowsAnalyzer analyzer;
    const RecognitionItemPtr item = analyzer.analyze(arrowWindow(), RecognitionContext(160.0f));
    ASSERT_TRUE(item);
    // Without curved parts both passes see the same lines and find the same arrow.
    ASSERT_EQ(item->getShapeInfos().size(), 2u);
    for (const ShapeInfo& shape : item->getShapeInfos()) {
        EXPECT_EQ(shape.getShapeType(), T::Arrow);
        EXPECT_FLOAT_EQ(shape.getRelevance(), 0.95f);
        ASSERT_EQ(shape.getRecognizedPoints().size(), 4u);
        EXPECT_NEAR(shape.getRecognizedPoints()[3].x, 300.0f, 1e-3f);
    }
    const RecognitionItemPtr block = analyzer.analyze(blockArrowWindow(), RecognitionContext(160.0f));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->getShapeInfos().front().getShapeType(), T::LeftArrow_Fusion);
}

TEST(CompositeArrowsAnalyzer, EnabledAnalyzers)
{
    CompositeArrowsAnalyzer analyzer;
    // No arrow type: nothing to ask, so nothing is found even in a plain arrow.
    const RecognitionContext none = contextWith({T::Line, T::Circle});
    EXPECT_TRUE(CompositeArrowsAnalyzer::enabledArrowAnalyzers(none).empty());
    EXPECT_FALSE(analyzer.analyze(arrowWindow(), none));

    const RecognitionContext leftOnly = contextWith({T::LeftArrow_Fusion});
    const CompositeArrowsAnalyzer::ArrowAnalyzerList list = CompositeArrowsAnalyzer::enabledArrowAnalyzers(leftOnly);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(dynamic_cast<const ArrowAnalyzers::CompositeLeftArrowAnalyzer*>(list[0].get()));
    EXPECT_FALSE(analyzer.analyze(arrowWindow(), leftOnly));
    ASSERT_TRUE(analyzer.analyze(blockArrowWindow(), leftOnly));

    // The order in which they are asked.
    const CompositeArrowsAnalyzer::ArrowAnalyzerList all =
        CompositeArrowsAnalyzer::enabledArrowAnalyzers(RecognitionContext(160.0f));
    ASSERT_EQ(all.size(), 4u);
    EXPECT_TRUE(dynamic_cast<const ArrowAnalyzers::CompositeArrowAnalyzer*>(all[0].get()));
    EXPECT_TRUE(dynamic_cast<const ArrowAnalyzers::CompositeDoubleArrowAnalyzer*>(all[1].get()));
    EXPECT_TRUE(dynamic_cast<const ArrowAnalyzers::CompositeLeftArrowAnalyzer*>(all[2].get()));
    EXPECT_TRUE(dynamic_cast<const ArrowAnalyzers::CompositeLeftRightArrowAnalyzer*>(all[3].get()));
}

TEST(CompositeArrowsAnalyzer, PartLimit)
{
    // The shaft drawn as pieces bent by 2 degrees against each other, which merging joins again, and
    // the two wings: 16 pieces make 18 parts in all, 17 make 19.
    const auto window = [](int pieces) {
        ShapePartVector shaft;
        PointF at(0, 0);
        for (int k = 0; k < pieces; ++k) {
            const float a = static_cast<float>((k % 2 == 0 ? 1.0 : -1.0) * M_PI / 180.0);
            const PointF next = at + PointF(std::cos(a), std::sin(a)) * 20.0f;
            shaft.push_back(testhelpers::straightPart(at, next));
            at = next;
        }
        std::vector<ShapePartsInfo> units{unitOf(shaft)};
        const PointF tip = at;
        units.push_back(unitOf({testhelpers::straightPart(tip + PointF(-50, 35), tip),
                                testhelpers::straightPart(tip, tip + PointF(-50, -35))}));
        return units;
    };
    CompositeArrowsAnalyzer analyzer;
    const RecognitionItemPtr eighteen = analyzer.analyze(window(16), RecognitionContext(160.0f));
    ASSERT_TRUE(eighteen);
    EXPECT_EQ(eighteen->getShapeInfos().front().getShapeType(), T::Arrow);
    EXPECT_FALSE(analyzer.analyze(window(17), RecognitionContext(160.0f)));
}

TEST(CompositeArrowsAnalyzer, LoopsCurlsAndEmptyChords)
{
    const ArrowsAnalysisParams params;
    std::vector<Line> lines;
    std::vector<Line> splitLines;
    CompositeArrowsAnalyzer analyzer;

    // A closed round stroke alone: an arc turning past 190 degrees and longer than half the longest
    // chord (there is none).
    const std::vector<ShapePartsInfo> circle{unitOf({testhelpers::arcPart(testhelpers::circleArc(0, 0, 50, 0, 350))})};
    EXPECT_FALSE(CompositeArrowsAnalyzer::extractLines(circle, lines, splitLines, params, 1));
    EXPECT_FALSE(analyzer.analyze(circle, RecognitionContext(160.0f)));

    // A small curl beside a long stroke: arc length 70, at most half of the 300 chord, so it is cut
    // in two like any curved part, and its lines come first.
    lines.clear();
    splitLines.clear();
    const std::vector<ShapePartsInfo> curl{unitOf({testhelpers::straightPart(PointF(0, 0), PointF(300, 0))}),
                                           unitOf({testhelpers::arcPart(testhelpers::circleArc(150, 50, 20, 0, 200))})};
    ASSERT_TRUE(CompositeArrowsAnalyzer::extractLines(curl, lines, splitLines, params, 1));
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(splitLines.size(), 2u);
    const EllipticArc arc = testhelpers::circleArc(150, 50, 20, 0, 200);
    EXPECT_EQ(lines[0], Line(arc.getStartPoint(), arc.getMiddlePoint()));
    EXPECT_EQ(lines[1], Line(arc.getMiddlePoint(), arc.getEndPoint()));
    EXPECT_EQ(splitLines[1], lines[1]);
    EXPECT_EQ(lines[2], Line(PointF(0, 0), PointF(300, 0)));

    // Parts whose chords have no length give no lines.
    const std::vector<ShapePartsInfo> dots{unitOf({testhelpers::straightPart(PointF(5, 5), PointF(5, 5))}),
                                           unitOf({testhelpers::straightPart(PointF(9, 1), PointF(9, 1))})};
    lines.clear();
    splitLines.clear();
    EXPECT_FALSE(CompositeArrowsAnalyzer::extractLines(dots, lines, splitLines, params, 1));
    EXPECT_FALSE(analyzer.analyze(dots, RecognitionContext(160.0f)));
}

TEST(CompositeArrowsAnalyzer, CurvedPartsCutAtTheMiddleOrAtTheSharpestPoint)
{
    // A V head drawn as one curved part over stroke points whose sharpest point (farthest from the
    // chord) is not the arc's middle.
    const EllipticArc arc = testhelpers::circleArc(0, 0, 40, 60, 120);
    PointFVector points;
    for (int k = 0; k <= 10; ++k) {
        const double a = (60.0 + 12.0 * k) * M_PI / 180.0;
        points.emplace_back(static_cast<float>(40 * std::cos(a)), static_cast<float>(40 * std::sin(a)));
    }
    points[3] = points[3] + PointF(0, 15);  // the drawn tip, off the middle
    ShapePart part = testhelpers::arcPart(arc);
    part.firstIndex = 0;
    part.lastIndex = 10;
    const std::vector<ShapePartsInfo> window{unitOf({part}, points)};
    const ArrowsAnalysisParams params;
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        std::vector<Line> lines;
        std::vector<Line> splitLines;
        ASSERT_TRUE(CompositeArrowsAnalyzer::extractLines(window, lines, splitLines, params, mode));
        ASSERT_EQ(lines.size(), 2u);
        const PointF cut = mode == 1 ? arc.getMiddlePoint() : points[3];
        EXPECT_EQ(lines[0], Line(arc.getStartPoint(), cut));
        EXPECT_EQ(lines[1], Line(cut, arc.getEndPoint()));
    }
}

}  // namespace
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
