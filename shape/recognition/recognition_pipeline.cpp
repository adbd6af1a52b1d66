// The shape of the stage tree and its constructor arguments.
#include "shape/recognition/recognition_pipeline.h"

#include <boost/make_shared.hpp>

#include "shape/geometry/loop_removal.h"
#include "clusterizer.h"
#include "cleanup_stages.h"
#include "merging_stages.h"
#include "primitives_linearizer.h"
#include "processor_all_branches.h"
#include "scene_processors.h"
#include "shape_parts_processor_main.h"

namespace NRR {
namespace Recognition {

using namespace Preprocessing;

namespace {

// Angles of the tree, from degrees.
const float ThreeDegrees = 0.05235988f;
const float TenDegrees = 0.17453292f;
const float ThirtyThreeDegrees = 0.5759587f;
const float FortyThreeDegrees = 0.7504916f;
const float Pi = 3.1415927f;

// Each call makes a new leaf, so no two places in the tree share one.
ShapePartsProcessorPtr leaf() { return boost::make_shared<ShapePartsProcessorMain>(); }

ShapePartsProcessorPtr branches(const ShapePartsProcessorPtr& first, const ShapePartsProcessorPtr& second)
{
    // Order matters: the first argument runs first, and the second starts from its copy if it
    // combined units. Callers pass the plain leaf first so that a form is analysed before it is
    // simplified further.
    return boost::make_shared<ProcessorAllBranches>(first, second);
}

// Built twice, each time with objects of its own.
ShapePartsProcessorPtr subtreeT()
{
    const ShapePartsProcessorPtr arcs = boost::make_shared<ProcessorArcSplitter>(
        branches(leaf(), boost::make_shared<ProcessorObtuseAngleMerger>(leaf(), FortyThreeDegrees, false)));
    const ShapePartsProcessorPtr smallest = boost::make_shared<ProcessorSmallestSegmentRemover>(leaf(), 0.1f);
    // Four leaves in all: the form as it arrives, two below the arc splitter and one below the
    // smallest-segment remover.
    return branches(leaf(), branches(arcs, smallest));
}

// Subtrees X and Y use the same steps in a different order: X starts with the round-angles remover
// at 0.9 and then merges obtuse angles, Y merges first. Both end in a T behind the 1.5 remover.
ShapePartsProcessorPtr subtreeX()
{
    const ShapePartsProcessorPtr inner = branches(
        leaf(), boost::make_shared<ProcessorRoundAnglesRemover>(subtreeT(), 1.5f, Pi));
    return boost::make_shared<ProcessorRoundAnglesRemover>(
        branches(leaf(), boost::make_shared<ProcessorObtuseAngleMerger>(inner, ThirtyThreeDegrees, true)), 0.9f, Pi);
}

ShapePartsProcessorPtr subtreeY()
{
    const ShapePartsProcessorPtr inner = branches(
        leaf(), boost::make_shared<ProcessorRoundAnglesRemover>(subtreeT(), 1.5f, Pi));
    return boost::make_shared<ProcessorObtuseAngleMerger>(
        branches(leaf(), boost::make_shared<ProcessorRoundAnglesRemover>(inner, 0.9f, Pi)), ThirtyThreeDegrees, true);
}

}  // namespace

boost::shared_ptr<ISceneProcessor> createRecognitionPipeline()
{
    // Stages are built from the inside out, so the innermost argument is the last to run. This
    // part holds 14 leaves: one before the small-segments remover, one after it, and six each in X
    // and Y.
    const ShapePartsProcessorPtr afterMerge = branches(
        leaf(), boost::make_shared<ProcessorSmallSegmentsRemover>(branches(leaf(), branches(subtreeX(), subtreeY())),
                                                                 0.02f, 0.3f));
    const ShapePartsProcessorPtr chain = boost::make_shared<ProcessorDuplicatesCleaner>(
        boost::make_shared<ProcessorMerger>(boost::make_shared<ProcessorParallelLinesMerger>(
            boost::make_shared<ProcessorMergeResults>(afterMerge), TenDegrees, 0.2f)),
        ThreeDegrees);
    const boost::shared_ptr<ILinearizer> linearizer = boost::make_shared<PrimitivesLinearizer>(chain);
    const boost::shared_ptr<IClusterizer> clusterizer = boost::make_shared<ClusterizerSimpleGeometry>(linearizer, 0.07f);
    const boost::shared_ptr<ISceneProcessor> complex = boost::make_shared<SceneProcessorComplexFigures>(clusterizer);
    // The filter must stay outermost. The complex-figures stage enables extra component types for
    // the stages below it, and only a stage above it can remove them after they have been
    // combined.
    return boost::make_shared<SceneProcessorFilterDisabled>(complex);
}

RecognitionResultsPtr runRecognitionPipeline(const boost::shared_ptr<ISceneProcessor>& root,
                                             const VectorPointFVectors& strokes, const RecognitionContext& context)
{
    // The copy lives until process returns, which matters because the analyzer registries keep a
    // pointer to the context they are given.
    const RecognitionContext copy(context);
    return root->process(strokes, copy);
}

void removeLoopInPlace(PointFVector& stroke) { RecognitionAlgorithms::removeLoopFromStroke(stroke, 0.9f); }

}  // namespace Recognition
}  // namespace NRR
