// Analysis units and their copies, the single-processor pass loop, the hand-over between stages,
// branching, and the main processor's composite and single phases.
#include <gtest/gtest.h>

#include "shape/recognition/analysis_units.h"
#include "processor_all_branches.h"
#include "root_analyzer.h"
#include "root_composite_analyzer.h"
#include "shape_parts_processor_main.h"
#include "recording_analyzers.h"

namespace NRR {
namespace Recognition {
namespace {

using testhelpers::RecordingCompositeAnalyzer;
using testhelpers::straightModel;
using T = ShapeType;

const RecognitionContext& allTypes()
{
    static const RecognitionContext context(160.0f, ShapeTypeVector(allShapeTypes().begin(), allShapeTypes().end()), 1);
    return context;
}

std::vector<RecognitionAlgorithms::ShapePartsInfo> models(unsigned count)
{
    std::vector<RecognitionAlgorithms::ShapePartsInfo> list;
    for (unsigned i = 0; i < count; ++i) {
        list.push_back(straightModel(i));
    }
    return list;
}

TEST(ShapePartsAnalysis, CopiesShareResultsButNotWeights)
{
    const ShapePartsAnalysis empty({}, 1, allTypes(), true);
    EXPECT_TRUE(empty.units.empty());
    EXPECT_TRUE(empty.changed && empty.active);
    EXPECT_TRUE(empty.results->empty());

    ShapePartsAnalysis analysis(models(3), 2, allTypes(), true);
    ASSERT_EQ(analysis.partsOfUnits().size(), 3u);
    EXPECT_EQ(analysis.partsOfUnits()[2].getStrokeIndexes().front(), 2u);

    ShapePartsAnalysis copy(analysis);
    copy.units[1].results->push_back(RecognitionResult());
    copy.results->push_back(RecognitionResult());
    copy.units[1].weight = 0.5f;
    copy.units[1].parts.setClosed(true);
    EXPECT_EQ(analysis.units[1].results->size(), 1u);  // the same list
    EXPECT_EQ(analysis.results->size(), 1u);
    EXPECT_EQ(analysis.units[1].weight, 1.0f);         // weights and models stay with the copy
    EXPECT_FALSE(analysis.units[1].parts.isClosed());
    EXPECT_EQ(copy.units[1].analyzer, analysis.units[1].analyzer);
    EXPECT_EQ(copy.compositeAnalyzer, analysis.compositeAnalyzer);
}

TEST(StrokeAnalysisUnit, WeightScalesTheRelevance)
{
    StrokeAnalysisUnit unit(straightModel(0), allTypes());
    testhelpers::registerRecording(*unit.analyzer, {{T::Line, 0.8f}}, T::Line, false, true);
    unit.weight = 0.89f;
    const RecognitionItemPtr item = unit.analyze();
    ASSERT_TRUE(item);
    EXPECT_FLOAT_EQ(item->getShapeInfos()[0].getRelevance(), 0.8f * 0.89f);
    EXPECT_FALSE(unit.analyze());  // the same model twice
}

// Changes every unit in the passes listed, counts the hand-overs.
class ScriptedProcessor : public IShapePartsSingleProcessor {
public:
    ScriptedProcessor(const ShapePartsProcessorPtr& next, std::set<int> changingPasses, bool repeat)
        : IShapePartsSingleProcessor(next), changingPasses(std::move(changingPasses)), repeat(repeat)
    {
    }
    bool processPart(StrokeAnalysisUnit&, const RecognitionContext&, int pass) override
    {
        return changingPasses.count(pass) != 0;
    }
    bool shouldRepeat() const override { return repeat; }
    float penalty() const override { return 0.055f; }
    std::string describe() const override { return "ScriptedProcessor ()"; }

    std::set<int> changingPasses;
    bool repeat;
};

class CountingProcessor : public IShapePartsProcessor {
public:
    void process(ShapePartsAnalysis&, const RecognitionContext&) override { ++calls; }
    std::string describe() const override { return "CountingProcessor ()"; }
    int calls = 0;
};

TEST(SingleProcessor, PassLoopForwardsAndPenalises)
{
    struct Row {
        const char* name;
        std::set<int> changing;
        bool repeat;
        int forwards;
        float weight;
    };
    const Row rows[] = {
        {"never changes, no repeat", {}, false, 1, 1.0f},
        {"never changes, repeating", {}, true, 1, 1.0f},
        // Forwarded after pass 0 and after every later pass that changed something; pass 3 ends it.
        {"repeating, changes in passes 0 to 2", {0, 1, 2}, true, 3, 1.0f - 3 * 0.055f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto counter = boost::make_shared<CountingProcessor>();
        ScriptedProcessor processor(counter, row.changing, row.repeat);
        ShapePartsAnalysis analysis(models(2), 1, allTypes(), false);
        processor.process(analysis, allTypes());
        EXPECT_EQ(counter->calls, row.forwards);
        EXPECT_FLOAT_EQ(analysis.units[0].weight, row.weight);
    }

    // An analysis that already holds a composite of several strokes is not handed on.
    auto counter = boost::make_shared<CountingProcessor>();
    ShapePartsAnalysis done(models(2), 1, allTypes(), false);
    done.results->push_back(RecognitionResult());
    Preprocessing::forwardToNext(*counter, done, allTypes());
    EXPECT_EQ(counter->calls, 0);
}

TEST(ShapePartsProcessorMain, CompositesTakeTheirUnitsOut)
{
    ShapePartsAnalysis analysis(models(3), 1, allTypes(), true);
    analysis.compositeAnalyzer->registerAnalyzer(
        T::Arrow, boost::make_shared<RecordingCompositeAnalyzer>(std::vector<std::pair<T, float>>{{T::Arrow, 0.9f}}, 1, 2));
    testhelpers::registerRecording(*analysis.units[0].analyzer, {{T::Line, 0.8f}}, T::Line, false, true);

    // A branch copy finds the arrow over units 1 and 2; the analysis takes over the copy for later
    // branches, which see unit 0 alone.
    auto first = boost::make_shared<Preprocessing::ShapePartsProcessorMain>();
    auto second = boost::make_shared<CountingProcessor>();
    Preprocessing::ProcessorAllBranches branches(first, second);
    branches.process(analysis, allTypes());

    ASSERT_EQ(analysis.results->size(), 1u);
    EXPECT_EQ((*analysis.results)[0].getIndexesOfGestures(), (SizeTVector{1, 2}));
    ASSERT_EQ(analysis.units.size(), 1u);
    EXPECT_EQ(analysis.units[0].parts.getStrokeIndexes().front(), 0u);
    ASSERT_EQ(analysis.units[0].results->size(), 1u);  // the line of the remaining unit
    EXPECT_EQ((*analysis.units[0].results)[0].getShapeInfos()[0].getShapeType(), T::Line);
    EXPECT_EQ(second->calls, 0);  // a composite was found: the second branch is not run
    EXPECT_EQ(branches.describe(), "ProcessorAllBranches (2)");

    // Unchanged analyses are left alone.
    ShapePartsAnalysis quiet(models(1), 1, allTypes(), true);
    quiet.changed = false;
    testhelpers::registerRecording(*quiet.units[0].analyzer, {{T::Line, 0.8f}}, T::Line, false, true);
    Preprocessing::ShapePartsProcessorMain().process(quiet, allTypes());
    EXPECT_TRUE(quiet.units[0].results->empty());
}

TEST(ShapePartsProcessorMain, ACompositeOfOneUnitStaysWithIt)
{
    ShapePartsAnalysis analysis(models(1), 1, allTypes(), true);
    analysis.compositeAnalyzer->registerAnalyzer(
        T::Arrow, boost::make_shared<RecordingCompositeAnalyzer>(std::vector<std::pair<T, float>>{{T::Arrow, 0.9f}}, 0, 1));
    Preprocessing::ShapePartsProcessorMain().process(analysis, allTypes());
    EXPECT_TRUE(analysis.results->empty());
    // The composite first, then the straight stroke's own reading as a line.
    ASSERT_EQ(analysis.units[0].results->size(), 2u);
    EXPECT_EQ((*analysis.units[0].results)[0].getShapeInfos()[0].getShapeType(), T::Arrow);
    EXPECT_EQ((*analysis.units[0].results)[1].getShapeInfos()[0].getShapeType(), T::Line);
    EXPECT_FALSE(analysis.compositeAnalyzer->isRegistered(T::Arrow));
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
