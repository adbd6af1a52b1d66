// The merging stages: the stroke merger's joined analysis, leftovers and fallback results (with a
// stand-in for the analyzers behind it), the condensing of results per type, and the fallback through
// the whole recognizer.
#include <functional>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "shape/analyzers/tests/part_models.h"
#include "shape/recognition/analysis_units.h"
#include "merging_stages.h"
#include "shape/recognition/shape_recognizer.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {
namespace {

using namespace testhelpers;

// Stands in for the rest of the tree: shows every unit to a rule and gives the units it accepts a
// candidate of one type, as an analyzer would; remembers the stroke indexes of every unit it saw.
class OracleStage : public IShapePartsProcessor {
public:
    OracleStage(ShapeType type, std::function<bool(const ShapePartsInfo&)> explains)
        : type(type), explains(std::move(explains))
    {
    }

    void process(ShapePartsAnalysis& analysis, const RecognitionContext&) override
    {
        for (StrokeAnalysisUnit& unit : analysis.units) {
            seen.push_back(unit.parts.getStrokeIndexes());
            if (explains(unit.parts)) {
                const SizeTVector strokes(unit.parts.getStrokeIndexes().begin(), unit.parts.getStrokeIndexes().end());
                unit.results->push_back(RecognitionResult({ShapeInfo(type, unit.parts.getPoints(), 0.9f)}, strokes));
            }
        }
    }
    std::string describe() const override { return "OracleStage ()"; }

    ShapeType type;
    std::function<bool(const ShapePartsInfo&)> explains;
    std::vector<std::vector<unsigned>> seen;
};

ShapeType firstType(const StrokeAnalysisUnit& unit)
{
    return unit.results->empty() || unit.results->front().getShapeInfos().empty()
               ? ShapeType::Unknown
               : unit.results->front().getShapeInfos().front().getShapeType();
}

TEST(ProcessorMerger, TriangleOfThreeStrokesIsAnalysedAsOneContour)
{
    const RecognitionContext context(160.0f);
    const std::vector<ShapePartsInfo> strokes{
        polylineModel({PointF(0, 150), PointF(72, 5)}, 0),
        polylineModel({PointF(150, 150), PointF(5, 150)}, 1),
        polylineModel({PointF(78, 5), PointF(150, 145)}, 2),
    };
    ShapePartsAnalysis analysis(strokes, 1, context, true);
    auto oracle = boost::make_shared<OracleStage>(
        ShapeType::Triangle, [](const ShapePartsInfo& m) { return m.isClosed() && !m.isSingleStroke(); });
    ProcessorMerger merger(oracle);
    merger.process(analysis, context);

    ASSERT_EQ(oracle->seen.size(), 1u);  // one joined model and no leftovers
    ASSERT_EQ(analysis.units.size(), 1u);
    const StrokeAnalysisUnit& triangle = analysis.units[0];
    EXPECT_TRUE(triangle.parts.isClosed());
    EXPECT_EQ(triangle.parts.getParts().size(), 3u);
    // Stroke 0 ends next to stroke 2's start, and stroke 2 ends next to stroke 1's start.
    EXPECT_EQ(triangle.parts.getStrokeIndexes(), (std::vector<unsigned>{0, 2, 1}));
    EXPECT_EQ(firstType(triangle), ShapeType::Triangle);
    EXPECT_TRUE(analysis.results->empty());
}

TEST(ProcessorMerger, StrokesTheJoinDoesNotExplainAreAnalysedAlone)
{
    // An L of a 100-pixel and a 20-pixel stroke, joined at their ends; nothing explains the L, nor
    // the strokes alone. The long stroke gets an Unknown result, the one under 0.2 inch nothing.
    const RecognitionContext context(160.0f);
    const std::vector<ShapePartsInfo> strokes{
        polylineModel({PointF(0, 0), PointF(100, 0)}, 0),
        polylineModel({PointF(103, 3), PointF(103, 23)}, 1),
    };
    ShapePartsAnalysis analysis(strokes, 1, context, true);
    auto oracle = boost::make_shared<OracleStage>(ShapeType::Line, [](const ShapePartsInfo&) { return false; });
    ProcessorMerger merger(oracle);
    merger.process(analysis, context);

    EXPECT_EQ(oracle->seen, (std::vector<std::vector<unsigned>>{{0, 1}, {0}, {1}}));
    ASSERT_EQ(analysis.units.size(), 1u);
    const StrokeAnalysisUnit& unit = analysis.units[0];
    EXPECT_EQ(unit.parts.getStrokeIndexes(), std::vector<unsigned>{0});
    ASSERT_EQ(unit.results->size(), 1u);
    const RecognitionResult& fallback = unit.results->front();
    EXPECT_EQ(fallback.getIndexesOfGestures(), SizeTVector{0});
    ASSERT_EQ(fallback.getShapeInfos().size(), 1u);
    EXPECT_EQ(fallback.getShapeInfos()[0].getShapeType(), ShapeType::Unknown);
    EXPECT_FLOAT_EQ(fallback.getShapeInfos()[0].getRelevance(), 1.0f);

    // Explained once joined, neither stroke is analysed again.
    ShapePartsAnalysis again(strokes, 1, context, true);
    auto explaining = boost::make_shared<OracleStage>(ShapeType::Angle, [](const ShapePartsInfo& m) { return !m.isSingleStroke(); });
    ProcessorMerger(explaining).process(again, context);
    EXPECT_EQ(explaining->seen.size(), 1u);
    ASSERT_EQ(again.units.size(), 1u);
    EXPECT_EQ(firstType(again.units[0]), ShapeType::Angle);
}

TEST(MergeResults, OneCandidatePerTypeMostRelevantFirst)
{
    const PointFVector points{PointF(0, 0), PointF(10, 0), PointF(10, 10)};
    RecognitionResults results{
        RecognitionResult({ShapeInfo(ShapeType::Ellipse, points, 0.7f), ShapeInfo(ShapeType::Circle, points, 0.9f)}, {3}),
        RecognitionResult({ShapeInfo(ShapeType::Ellipse, points, 0.8f), ShapeInfo(ShapeType::Circle, points, 0.6f)}, {3}),
    };
    mergeResults(results, {3, 4});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getIndexesOfGestures(), (SizeTVector{3, 4}));
    const ShapeInfoVector& infos = results[0].getShapeInfos();
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].getShapeType(), ShapeType::Circle);
    EXPECT_FLOAT_EQ(infos[0].getRelevance(), 0.9f);
    EXPECT_EQ(infos[1].getShapeType(), ShapeType::Ellipse);
    EXPECT_FLOAT_EQ(infos[1].getRelevance(), 0.8f);

    RecognitionResults empty;
    mergeResults(empty, {1});
    EXPECT_TRUE(empty.empty());
}

// Leaves what a branch would: two results per unit and two composite results in the analysis.
class BranchResults : public IShapePartsProcessor {
public:
    void process(ShapePartsAnalysis& analysis, const RecognitionContext&) override
    {
        const PointFVector points{PointF(0, 0), PointF(10, 0)};
        allChanged = analysis.changed;
        for (StrokeAnalysisUnit& unit : analysis.units) {
            allChanged = allChanged && unit.changed;
            unit.results->push_back(RecognitionResult({ShapeInfo(ShapeType::Square, points, 0.5f)}, {0}));
            unit.results->push_back(RecognitionResult(
                {ShapeInfo(ShapeType::Rect, points, 0.7f), ShapeInfo(ShapeType::Square, points, 0.6f)}, {0}));
        }
        analysis.results->push_back(RecognitionResult({ShapeInfo(ShapeType::Cube, points, 0.4f)}, {1, 2}));
        analysis.results->push_back(RecognitionResult(
            {ShapeInfo(ShapeType::Cylinder, points, 0.3f), ShapeInfo(ShapeType::Cylinder, points, 0.35f)}, {3, 4}));
    }
    std::string describe() const override { return "BranchResults ()"; }
    bool allChanged = false;
};

TEST(ProcessorMergeResults, CondensesUnitsAndKeepsCompositesApart)
{
    const RecognitionContext context(160.0f);
    ShapePartsAnalysis analysis({polylineModel({PointF(0, 0), PointF(100, 0)}, 0)}, 1, context, false);
    analysis.changed = false;
    analysis.units[0].changed = false;
    auto branch = boost::make_shared<BranchResults>();
    ProcessorMergeResults(branch).process(analysis, context);
    EXPECT_TRUE(branch->allChanged);

    ASSERT_EQ(analysis.units[0].results->size(), 1u);
    const RecognitionResult& unit = analysis.units[0].results->front();
    EXPECT_EQ(unit.getIndexesOfGestures(), SizeTVector{0});
    ASSERT_EQ(unit.getShapeInfos().size(), 2u);
    EXPECT_EQ(unit.getShapeInfos()[0].getShapeType(), ShapeType::Rect);
    EXPECT_FLOAT_EQ(unit.getShapeInfos()[1].getRelevance(), 0.6f);

    ASSERT_EQ(analysis.results->size(), 2u);
    EXPECT_EQ((*analysis.results)[0].getIndexesOfGestures(), (SizeTVector{1, 2}));
    EXPECT_EQ((*analysis.results)[1].getIndexesOfGestures(), (SizeTVector{3, 4}));
    ASSERT_EQ((*analysis.results)[1].getShapeInfos().size(), 1u);
    EXPECT_FLOAT_EQ((*analysis.results)[1].getShapeInfos()[0].getRelevance(), 0.35f);
}

TEST(ShapeRecognizerV2, LoneStrokeNothingExplainsIsUnknownFromAFifthOfAnInch)
{
    // Only squares may be recognised, so nothing explains a straight stroke; 0.2 inch is 32 pixels.
    const RecognitionContext context(160.0f, ShapeTypeVector{ShapeType::Square});
    const ShapeRecognizerV2 recognizer;
    struct Row {
        float length;
        bool reported;
    };
    for (const Row& row : {Row{50.0f, true}, Row{20.0f, false}}) {
        SCOPED_TRACE(row.length);
        PointFVector stroke;
        for (int k = 0; k <= 20; ++k) {
            stroke.push_back(PointF(10.0f + row.length * static_cast<float>(k) / 20.0f, 10.0f));
        }
        const std::vector<RecognitionResult> results = recognizer.recognize({stroke}, context);
        ASSERT_EQ(results.size(), row.reported ? 1u : 0u);
        if (row.reported) {
            EXPECT_EQ(results[0].getIndexesOfGestures(), SizeTVector{0});
            ASSERT_EQ(results[0].getShapeInfos().size(), 1u);
            EXPECT_EQ(results[0].getShapeInfos()[0].getShapeType(), ShapeType::Unknown);
        }
    }
}

}  // namespace
}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR
