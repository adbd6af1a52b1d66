// The recognizer end to end: the shape of the stage tree, the filtering of disabled types, Unknown
// results for strokes too complex to analyse, and well-formed answers to hostile input.
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "clusterizer.h"
#include "cleanup_stages.h"
#include "merging_stages.h"
#include "primitives_linearizer.h"
#include "processor_all_branches.h"
#include "shape/geometry/tests/scribble_strokes.h"
#include "shape/recognition/recognition_pipeline.h"
#include "scene_processors.h"
#include "shape_parts_processor_main.h"
#include "shape/recognition/shape_recognizer.h"
#include "shape/recognition/tests/recognition_records.h"

namespace NRR {
namespace Recognition {
namespace {

using namespace Preprocessing;

struct TreeCount {
    std::set<const void*> objects;
    int mains = 0;
    int branchings = 0;
};

void walk(const ShapePartsProcessorPtr& stage, TreeCount& count)
{
    ASSERT_TRUE(stage);
    EXPECT_TRUE(count.objects.insert(stage.get()).second) << "stage shared: " << stage->describe();
    if (dynamic_cast<ShapePartsProcessorMain*>(stage.get()) != nullptr) {
        ++count.mains;
    } else if (auto* b = dynamic_cast<ProcessorAllBranches*>(stage.get())) {
        ++count.branchings;
        ASSERT_EQ(b->getBranches().size(), 2u);
        for (const ShapePartsProcessorPtr& branch : b->getBranches()) {
            walk(branch, count);
        }
    } else if (auto* s = dynamic_cast<IShapePartsSingleProcessor*>(stage.get())) {
        walk(s->getNext(), count);
    } else if (auto* f = dynamic_cast<ForwardingProcessor*>(stage.get())) {
        walk(f->getNext(), count);
    } else {
        ADD_FAILURE() << "unexpected stage " << stage->describe();
    }
}

TreeCount countTree(const boost::shared_ptr<ISceneProcessor>& root)
{
    TreeCount count;
    auto* filter = dynamic_cast<SceneProcessorFilterDisabled*>(root.get());
    EXPECT_NE(filter, nullptr);
    auto* complex = dynamic_cast<SceneProcessorComplexFigures*>(filter->getNext().get());
    EXPECT_NE(complex, nullptr);
    auto* clusterizer = dynamic_cast<ClusterizerSimpleGeometry*>(complex->getClusterizer().get());
    EXPECT_NE(clusterizer, nullptr);
    EXPECT_FLOAT_EQ(clusterizer->getClusterMargin(), 0.07f);
    auto* linearizer = dynamic_cast<PrimitivesLinearizer*>(clusterizer->getNext().get());
    EXPECT_NE(linearizer, nullptr);
    count.objects = {filter, complex, clusterizer, linearizer};
    EXPECT_EQ(linearizer->getNext()->describe(), "ProcessorDuplicatesCleaner (0.0523599)");
    walk(linearizer->getNext(), count);
    return count;
}

TEST(RecognitionPipeline, TreeShape)
{
    const boost::shared_ptr<ISceneProcessor> first = createRecognitionPipeline();
    const boost::shared_ptr<ISceneProcessor> second = createRecognitionPipeline();
    const TreeCount a = countTree(first);
    const TreeCount b = countTree(second);
    EXPECT_EQ(a.objects.size(), 48u);
    EXPECT_EQ(a.mains, 14);
    EXPECT_EQ(a.branchings, 13);
    EXPECT_EQ(b.objects.size(), 48u);
    for (const void* object : a.objects) {
        EXPECT_EQ(b.objects.count(object), 0u);  // two independent trees
    }
}

// Hands back fixed results, as the stages below the filter would.
class FixedScene : public ISceneProcessor {
public:
    explicit FixedScene(RecognitionResults results) : results(std::move(results)) {}
    RecognitionResultsPtr process(const VectorPointFVectors&, const RecognitionContext&) override
    {
        return boost::make_shared<RecognitionResults>(results);
    }
    RecognitionResults results;
};

ShapeInfo candidate(ShapeType type, float relevance)
{
    return ShapeInfo(type, PointFVector{PointF(0, 0), PointF(10, 0), PointF(10, 10)}, relevance);
}

TEST(SceneProcessorFilterDisabled, DisabledTypesNeverComeBack)
{
    const VectorPointFVectors strokes{{PointF(1, 1), PointF(2, 2)}, {PointF(3, 3), PointF(4, 4)}, {PointF(5, 5)}};
    auto inner = boost::make_shared<FixedScene>(RecognitionResults{
        RecognitionResult({candidate(ShapeType::Polyline, 0.9f), candidate(ShapeType::Triangle, 0.7f)}, {0}),
        RecognitionResult({candidate(ShapeType::Polyline, 0.8f)}, {1, 2}),
        RecognitionResult({}, {2}),  // no candidates to begin with: kept
    });
    SceneProcessorFilterDisabled filter(boost::static_pointer_cast<ISceneProcessor>(inner));
    const RecognitionContext context(160.0f);  // Polyline is disabled by default
    const RecognitionResultsPtr results = filter.process(strokes, context);
    ASSERT_EQ(results->size(), 4u);
    ASSERT_EQ((*results)[0].getShapeInfos().size(), 1u);
    EXPECT_EQ((*results)[0].getShapeInfos()[0].getShapeType(), ShapeType::Triangle);
    EXPECT_TRUE((*results)[1].getShapeInfos().empty());
    // The emptied result comes back stroke by stroke as Unknown, with the stroke's own points.
    for (std::size_t k = 0; k < 2; ++k) {
        const RecognitionResult& r = (*results)[2 + k];
        EXPECT_EQ(r.getIndexesOfGestures(), SizeTVector{1 + k});
        ASSERT_EQ(r.getShapeInfos().size(), 1u);
        EXPECT_EQ(r.getShapeInfos()[0].getShapeType(), ShapeType::Unknown);
        EXPECT_FLOAT_EQ(r.getShapeInfos()[0].getRelevance(), 1.0f);
    }
    for (const RecognitionResult& r : *results) {
        for (const ShapeInfo& info : r.getShapeInfos()) {
            EXPECT_NE(info.getShapeType(), ShapeType::Polyline);
        }
    }
}

// A zig-zag of 30 long legs turning by 120 degrees: far more parts than a stroke may have.
PointFVector zigZag()
{
    PointFVector points;
    for (int leg = 0; leg <= 30; ++leg) {
        const PointF corner(static_cast<float>(leg) * 60.0f, leg % 2 == 0 ? 0.0f : 100.0f);
        if (leg > 0) {
            const PointF previous = points.back();
            for (int k = 1; k < 10; ++k) {
                points.push_back(previous + (corner - previous) * (static_cast<float>(k) / 10.0f));
            }
        }
        points.push_back(corner);
    }
    return points;
}

TEST(ShapeRecognizerV2, OverComplexStrokesComeBackAsUnknown)
{
    // The linearizer reports the stroke as Unknown; Unknown is not a reportable type, so the root
    // filter removes that candidate and gives the stroke back as an Unknown result of its own.
    ASSERT_FALSE(RecognitionContext(160.0f).isShapeAvailable(ShapeType::Unknown));
    const ShapeRecognizerV2 recognizer;
    const VectorPointFVectors strokes{zigZag()};
    const std::vector<RecognitionResult> results = recognizer.recognize(strokes, RecognitionContext(160.0f));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getIndexesOfGestures(), SizeTVector{0});
    ASSERT_EQ(results[0].getShapeInfos().size(), 1u);
    EXPECT_EQ(results[0].getShapeInfos()[0].getShapeType(), ShapeType::Unknown);
    EXPECT_FLOAT_EQ(results[0].getShapeInfos()[0].getRelevance(), 1.0f);

    // Below the filter the linearizer reports it directly.
    PrimitivesLinearizer linearizer(boost::make_shared<ShapePartsProcessorMain>());
    const RecognitionResultsPtr direct = linearizer.linearize(
        {boost::make_shared<RecognitionAlgorithms::RawStroke>(zigZag(), 4)}, RecognitionContext(160.0f), 1);
    ASSERT_EQ(direct->size(), 1u);
    EXPECT_EQ((*direct)[0].getIndexesOfGestures(), SizeTVector{4});
}

TEST(ShapeRecognizerV2, KeepsItsWorkMemoryAndAnswersAlikeAfterOtherStrokes)
{
    // A scribble's work lists (the loop search's cell table, its thousands of parts) come from the
    // recognizer's work arena and stay there for the next call, within the kept limit; nothing a call
    // finds in that memory may change an answer. Plan: a large scribble to fill the arena, then a
    // drawing, the scribble again and a small scribble, each against a fresh recognizer's answer.
    const VectorPointFVectors large{inkshape_test::randomPointScribble(3, 6000, 500)};
    const VectorPointFVectors small{inkshape_test::zigzagScribble(4, 400, 300, 80, 4)};
    const VectorPointFVectors drawing{zigZag()};
    const auto answer = [](const ShapeRecognizerV2& r, const VectorPointFVectors& strokes) {
        return inkshape_test::writeResults(r.recognize(strokes, RecognitionContext(160.0f)), strokes);
    };
    const ShapeRecognizerV2 recognizer;
    answer(recognizer, large);
    const workmem::WorkArena::Figures kept = recognizer.workArena().figures();
    EXPECT_EQ(kept.inUseBytes, 0u) << "no work list outlives its call";
    EXPECT_GT(kept.mappedBytes, 0u);
    EXPECT_LE(kept.mappedBytes, ShapeRecognizerV2::KeptWorkBytes);
    for (const VectorPointFVectors* strokes : {&drawing, &large, &small}) {
        EXPECT_EQ(answer(recognizer, *strokes), answer(ShapeRecognizerV2(), *strokes)) << strokes->front().size();
    }
    // The scribble again needed no memory beyond what the first call left.
    EXPECT_EQ(recognizer.workArena().figures().highWaterBytes, kept.highWaterBytes);
    EXPECT_EQ(recognizer.workArena().figures().inUseBytes, 0u);
}

TEST(ShapeRecognizerV2, WarmCallsTakeNoNewMemory)
{
    // After a call has seen the largest stroke, later calls of that size or smaller take no new arena
    // chunk and grow none of the stroke copies and corner lists the recognizer keeps, so they touch
    // only pages the first call touched; a single long stroke's lists beyond the kept limit go back.
    const VectorPointFVectors large{inkshape_test::randomPointScribble(5, 8000, 500)};
    const VectorPointFVectors smaller{inkshape_test::zigzagScribble(6, 3000, 600, 150, 4)};
    const VectorPointFVectors drawing{zigZag(), inkshape_test::randomPointScribble(7, 200, 300), zigZag()};
    const ShapeRecognizerV2 recognizer;
    const RecognitionContext context(160.0f);
    const std::vector<RecognitionResult> first = recognizer.recognize(large, context);
    const workmem::WorkArena::Figures arena = recognizer.workArena().figures();
    const std::size_t keptLists = recognizer.workLists().keptBytes();
    const std::size_t grown = recognizer.workLists().grownLists();
    EXPECT_GT(grown, 0u) << "the first call sized the lists";
    EXPECT_GE(keptLists, large[0].size() * sizeof(PointF)) << "the stroke's copies are kept";
    EXPECT_LE(keptLists, ShapeRecognizerV2::KeptListBytes);
    for (const VectorPointFVectors* strokes : {&large, &smaller, &large}) {
        const std::vector<RecognitionResult> again = recognizer.recognize(*strokes, context);
        EXPECT_EQ(recognizer.workLists().grownLists(), grown) << strokes->front().size();
        EXPECT_EQ(recognizer.workArena().figures().chunks, arena.chunks);
        EXPECT_EQ(recognizer.workArena().figures().mappedBytes, arena.mappedBytes);
        EXPECT_EQ(recognizer.workArena().figures().highWaterBytes, arena.highWaterBytes);
    }
    EXPECT_EQ(recognizer.workLists().keptBytes(), keptLists);
    EXPECT_EQ(inkshape_test::writeResults(recognizer.recognize(large, context), large),
              inkshape_test::writeResults(first, large));

    // More strokes than before take lists of their own; the kept ones stay.
    recognizer.recognize(drawing, context);
    EXPECT_GE(recognizer.workLists().keptBytes(), keptLists);

    // A stroke whose copies pass the limit: they are given back when the call ends.
    PointFVector huge;
    for (int k = 0; k < 120000; ++k) {
        huge.emplace_back(static_cast<float>(k % 997), static_cast<float>((k * 7) % 991));
    }
    recognizer.recognize(VectorPointFVectors{huge}, context);
    EXPECT_LE(recognizer.workLists().keptBytes(), ShapeRecognizerV2::KeptListBytes);
}

TEST(ShapeRecognizerV2, AFirstStrokeUpToTheStartingLengthFindsItsListsInPlace)
{
    // A new recognizer has its one-stroke lists sized already: its first call on a stroke well within
    // StartingStrokePoints grows none of them, so the first call of a process faults no page in for
    // them. (Resampling may give a stroke more points than it came with, and a scribble may be cut into
    // pieces that take lists of their own, so a longer stroke may still grow one.) That the answers
    // stay as they were, the golden file's tests show.
    const ShapeRecognizerV2 recognizer;
    const std::size_t starting = recognizer.workLists().keptBytes();
    EXPECT_GE(starting, 4 * ShapeRecognizerV2::StartingStrokePoints * sizeof(PointF));
    EXPECT_LE(starting, ShapeRecognizerV2::KeptListBytes);
    const RecognitionContext context(160.0f);
    for (int points : {300, 1000}) {
        const VectorPointFVectors scribble{inkshape_test::randomPointScribble(8, points, 500)};
        EXPECT_FALSE(recognizer.recognize(scribble, context).empty()) << points;
        EXPECT_EQ(recognizer.workLists().grownLists(), 0u) << points;
        EXPECT_EQ(recognizer.workLists().keptBytes(), starting) << points;
    }
}

TEST(WorkLists, SlotsKeepCapacityAndOnlyTheirOwnLists)
{
    using RecognitionAlgorithms::KeptPoints;
    using RecognitionAlgorithms::ScopedWorkLists;
    using RecognitionAlgorithms::WorkLists;
    WorkLists lists(4096);
    const PointF* storage = nullptr;
    {
        const ScopedWorkLists scope(&lists);
        {
            KeptPoints a(3);
            (*a).assign(300, PointF(1, 2));
            storage = (*a).data();
            KeptPoints b(3);  // the slot is held: a list of its own, freed when it goes
            EXPECT_EQ((*b).capacity(), 0u);
            (*b).assign(10, PointF(3, 4));
        }
        KeptPoints again(3);
        EXPECT_TRUE((*again).empty()) << "taken cleared";
        EXPECT_EQ((*again).data(), storage) << "with the storage the last use left";
        EXPECT_GE((*again).capacity(), 300u);
    }
    EXPECT_EQ(lists.keptBytes(), 300 * sizeof(PointF));
    {
        KeptPoints outside(3);  // no recognizer's call: a plain list
        EXPECT_EQ((*outside).capacity(), 0u);
    }
    // 2,400 bytes kept and a second list of 4,000: the larger goes, down to the 4,096-byte limit.
    {
        const ScopedWorkLists scope(&lists);
        KeptPoints big(5);
        (*big).reserve(500);
    }
    EXPECT_EQ(lists.keptBytes(), 300 * sizeof(PointF) + 500 * sizeof(PointF));
    lists.trim();
    EXPECT_EQ(lists.keptBytes(), 300 * sizeof(PointF));
}

TEST(WorkLists, ListsGoBackAsTheirUseAsks)
{
    using RecognitionAlgorithms::GiveBack;
    using RecognitionAlgorithms::KeptPoints;
    using RecognitionAlgorithms::KeptSlot;
    using RecognitionAlgorithms::ScopedWorkLists;
    using RecognitionAlgorithms::WorkLists;
    WorkLists lists(1 << 20);
    {
        // Into a list the user holds (one of a list of lists), back from it when the slot goes.
        std::vector<PointFVector> strokes(2);
        std::vector<KeptSlot<PointFVector>> kept;
        kept.emplace_back(&lists, 4, strokes[1]);
        strokes[1].assign(200, PointF(1, 2));
    }
    EXPECT_EQ(lists.keptBytes(), 200 * sizeof(PointF));
    {
        // A use that may outlive its call goes back while the lists are current...
        const ScopedWorkLists scope(&lists);
        KeptPoints inCall(&lists, 6, GiveBack::WhileCurrent);
        (*inCall).assign(100, PointF(3, 4));
    }
    EXPECT_EQ(lists.keptBytes(), 300 * sizeof(PointF));
    std::unique_ptr<KeptPoints> late;
    {
        const ScopedWorkLists scope(&lists);
        late.reset(new KeptPoints(&lists, 6, GiveBack::WhileCurrent));
        (**late).assign(500, PointF(5, 6));
    }
    // ... and is freed as usual once they are not: the lists may be gone by then.
    late.reset();
    EXPECT_EQ(lists.keptBytes(), 200 * sizeof(PointF));
}

TEST(ShapeRecognizerV2, HostileInputGivesWellFormedResults)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const PointFVector ordinary{PointF(0, 0), PointF(100, 0), PointF(100, 100), PointF(0, 100), PointF(0, 2)};
    const PointFVector far = inkshape_test::farReachingStroke(126);
    struct Row {
        const char* name;
        VectorPointFVectors strokes;
        float ppi;
    };
    const Row rows[] = {
        {"no strokes", {}, 160.0f},
        {"empty strokes", {{}, {}}, 160.0f},
        {"one-point strokes", {{PointF(5, 5)}, {PointF(6, 6)}}, 160.0f},
        {"NaN and infinite points", {{PointF(nan, 1), PointF(2, inf), PointF(3, 3)}, {PointF(inf, inf), PointF(0, 0)}}, 160.0f},
        {"huge coordinates", {{PointF(-3e38f, -3e38f), PointF(3e38f, 3e38f), PointF(-3e38f, 3e38f)}}, 160.0f},
        {"FLT_MAX points", {{PointF(FLT_MAX, FLT_MAX), PointF(0, 0), PointF(FLT_MAX, 0)}}, 160.0f},
        {"negative ppi", {ordinary}, -50.0f},
        {"NaN ppi", {ordinary}, nan},
        {"infinite ppi", {ordinary}, inf},
        {"ordinary", {ordinary, ordinary}, 0.0f},
        {"a stroke reaching 7.2 million pixels out", {far}, 160.0f},
        {"that stroke 64 times", VectorPointFVectors(64, far), 160.0f},
    };
    const ShapeRecognizerV2 recognizer;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<RecognitionResult> results;
        EXPECT_NO_THROW(results = recognizer.recognize(row.strokes, RecognitionContext(row.ppi)));
        for (const RecognitionResult& r : results) {
            for (std::size_t index : r.getIndexesOfGestures()) {
                EXPECT_LT(index, row.strokes.size());
            }
            for (const ShapeInfo& info : r.getShapeInfos()) {
                EXPECT_TRUE(std::isfinite(info.getRelevance()));
            }
        }
    }
}

TEST(ShapeRecognizerV2, ContextFromEnabledTypesAndLoops)
{
    // Built from enabled types, a context disables all others but Unknown; the recognizer hands the
    // pipeline a copy that keeps exactly that.
    const RecognitionContext context(160.0f, ShapeTypeVector{ShapeType::Triangle}, 0);
    for (ShapeType type : allShapeTypes()) {
        EXPECT_EQ(context.shouldRecognize(type), type == ShapeType::Triangle || type == ShapeType::Unknown)
            << shapeTypeName(type);
    }
    // A stroke whose loop is exactly 0.9 of its length is prepared unchanged; a larger loop is cut.
    PointFVector exact{PointF(0.5f, -4.5f), PointF(0.5f, 0.5f), PointF(23, 0.5f), PointF(23, 23),
                       PointF(0.5f, 23),    PointF(0.5f, 0.5f), PointF(-4.5f, 0.5f)};
    PointFVector copy = exact;
    removeLoopInPlace(copy);
    EXPECT_EQ(copy.size(), exact.size());
    PointFVector larger{PointF(0.5f, -1.5f), PointF(0.5f, 0.5f), PointF(23, 0.5f), PointF(23, 23),
                        PointF(0.5f, 23),    PointF(0.5f, 0.5f), PointF(-1.5f, 0.5f)};
    removeLoopInPlace(larger);
    EXPECT_EQ(larger.size(), 6u);
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
