// The part clean-up stages as the stage tree runs them: their descriptions, the repeating obtuse-angle
// merger with its weight penalty, when a stage leaves a unit alone, and the limits of the removers.
#include <memory>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "shape/analyzers/tests/part_models.h"
#include "shape/recognition/analysis_units.h"
#include "cleanup_stages.h"
#include "merging_stages.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {
namespace {

using namespace testhelpers;

// The stage tree's angles.
const float ThreeDegrees = 0.05235988f;
const float TenDegrees = 0.17453292f;
const float ThirtyThreeDegrees = 0.5759587f;
const float Pi = 3.1415927f;

TEST(CleanupStages, Descriptions)
{
    const ShapePartsProcessorPtr none;
    struct Row {
        ShapePartsProcessorPtr stage;
        const char* text;
    };
    const Row rows[] = {
        {boost::make_shared<ProcessorDuplicatesCleaner>(none, ThreeDegrees), "ProcessorDuplicatesCleaner (0.0523599)"},
        {boost::make_shared<ProcessorSmallSegmentsRemover>(none, 0.02f, 0.3f), "ProcessorSmallSegmentsRemover (0.02)"},
        {boost::make_shared<ProcessorSmallestSegmentRemover>(none, 0.1f), "ProcessorSmallestSegmentRemover (0.1)"},
        {boost::make_shared<ProcessorObtuseAngleMerger>(none, ThirtyThreeDegrees, true), "ProcessorObtuseAngleMerger (0.575959)"},
        {boost::make_shared<ProcessorRoundAnglesRemover>(none, 1.5f, Pi), "ProcessorRoundAnglesRemover (1.5)"},
        {boost::make_shared<ProcessorArcSplitter>(none), "ProcessorArcSplitter ()"},
        {boost::make_shared<ProcessorParallelLinesMerger>(none, TenDegrees, 0.2f), "ProcessorParallelLinesMerger (0.174533 , 0.2)"},
        {boost::make_shared<ProcessorMerger>(none), "ProcessorMerger ()"},
        {boost::make_shared<ProcessorMergeResults>(none), "ProcessorMergeResults ()"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.stage->describe(), row.text);
    }
}

// Records how many parts the first unit had each time the analysis was handed on.
class RecordingStage : public IShapePartsProcessor {
public:
    void process(ShapePartsAnalysis& analysis, const RecognitionContext&) override
    {
        partsSeen.push_back(analysis.units.at(0).parts.getParts().size());
    }
    std::string describe() const override { return "RecordingStage ()"; }

    std::vector<std::size_t> partsSeen;
};

TEST(CleanupStages, ObtuseAngleMergerRepeatsWhileACornerQualifies)
{
    // A closed stroke of six equal straight sides turning by 10, 20, 60, 60 and 60 degrees (and 150
    // at the closing joint). Pass 0 merges the 10-degree joint; the merged side then meets the next
    // one at 25 degrees, which pass 1 merges; after that every joint turns by more than 33 degrees.
    const RecognitionContext context(160.0f);
    const ShapePartsInfo model = polylineModel(turningPath(PointF(0, 0), 100.0f, {10, 20, 60, 60, 60}), 0, true);
    ShapePartsAnalysis analysis({model}, 1, context, false);
    auto recorder = boost::make_shared<RecordingStage>();
    ProcessorObtuseAngleMerger merger(recorder, ThirtyThreeDegrees, true);
    merger.process(analysis, context);
    EXPECT_EQ(recorder->partsSeen, (std::vector<std::size_t>{5, 4}));
    EXPECT_NEAR(analysis.units[0].weight, 1.0f - 2 * 0.055f, 1e-6f);
    EXPECT_FALSE(analysis.units[0].changed);  // the last pass changed nothing
}

TEST(CleanupStages, ObtuseAngleMergerAfterOtherShapes)
{
    const RecognitionContext context(160.0f);
    const ShapePartsInfo model = polylineModel(turningPath(PointF(0, 0), 100.0f, {10, 90, 90, 80}), 0, true);
    struct Row {
        bool allowAfterOtherShapes;
        int pass;
        bool merges;
    };
    const Row rows[] = {{false, 0, false}, {false, 1, false}, {true, 0, false}, {true, 1, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.allowAfterOtherShapes << " pass " << row.pass);
        StrokeAnalysisUnit unit(model, context);
        unit.results->push_back(RecognitionResult({ShapeInfo(ShapeType::Ellipse, model.getPoints(), 0.8f)}, {0}));
        ProcessorObtuseAngleMerger merger(ShapePartsProcessorPtr(), ThirtyThreeDegrees, row.allowAfterOtherShapes);
        EXPECT_EQ(merger.processPart(unit, context, row.pass), row.merges);
        EXPECT_EQ(unit.parts.getParts().size(), row.merges ? 4u : 5u);
    }
    // Polygon candidates do not hold it back.
    StrokeAnalysisUnit polygon(model, context);
    polygon.results->push_back(RecognitionResult({ShapeInfo(ShapeType::Polygon, model.getPoints(), 0.8f)}, {0}));
    EXPECT_TRUE(ProcessorObtuseAngleMerger(ShapePartsProcessorPtr(), ThirtyThreeDegrees, false).processPart(polygon, context, 0));
}

TEST(CleanupStages, ArcSplitterSplitsTheLongestClearArcOnly)
{
    const RecognitionContext context(160.0f);
    ModelBuilder nearlyRound(PointF(150, 0));
    nearlyRound.arc(circleArc(PointF(100, 0), 50.0f, 0.0f, 320 * Pi / 180), 64);
    ModelBuilder dome(PointF(0, 0));
    dome.lineTo(PointF(100, 0)).arc(circleArc(PointF(50, 0), 50.0f, 0.0f, Pi), 32);
    struct Row {
        const char* name;
        ShapePartsInfo model;
        ShapeType found;  // a candidate already proposed for the unit
        bool split;
    };
    const Row rows[] = {
        {"an arc of 320 degrees", nearlyRound.build(0, true), ShapeType::Polygon, false},
        {"a half circle", dome.build(0, true), ShapeType::Polygon, true},
        {"a half circle already seen as a shape", dome.build(0, true), ShapeType::HalfCircle, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StrokeAnalysisUnit unit(row.model, context);
        unit.results->push_back(RecognitionResult({ShapeInfo(row.found, row.model.getPoints(), 0.5f)}, {0}));
        ProcessorArcSplitter splitter{ShapePartsProcessorPtr()};
        EXPECT_EQ(splitter.processPart(unit, context, 0), row.split);
        EXPECT_EQ(unit.active, row.split);
        EXPECT_EQ(unit.parts.getParts().size(), row.model.getParts().size() + (row.split ? 1 : 0));
    }
}

TEST(CleanupStages, SmallestSegmentLimitIsCappedAtSixTenthsOfAnInch)
{
    // Models 1000 pixels long at 160 ppi: the limit is min(0.1 x 1000, 0.6 x 160) = 96 pixels.
    const RecognitionContext context(160.0f);
    struct Row {
        float lastSide;
        bool removed;
    };
    for (const Row& row : {Row{95.0f, true}, Row{97.0f, false}}) {
        SCOPED_TRACE(row.lastSide);
        const float x = -(100.0f - row.lastSide);
        const ShapePartsInfo model = polylineModel(
            {PointF(0, 0), PointF(300, 0), PointF(300, 300), PointF(x, 300), PointF(x, 300 - row.lastSide)}, 0);
        ASSERT_NEAR(model.getTotalLength(), 1000.0f, 0.01f);
        StrokeAnalysisUnit unit(model, context);
        ProcessorSmallestSegmentRemover remover(ShapePartsProcessorPtr(), 0.1f);
        EXPECT_EQ(remover.processPart(unit, context, 0), row.removed);
        EXPECT_EQ(unit.parts.getParts().size(), row.removed ? 3u : 4u);
    }
}

}  // namespace
}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR
