// The recognizer's stage tree, built anew for every call, and the per-stroke preparation before it.
#ifndef SHAPE_RECOGNITION_RECOGNITION_PIPELINE_H
#define SHAPE_RECOGNITION_RECOGNITION_PIPELINE_H

#include "shape/recognition/stage_interfaces.h"

namespace NRR {
namespace Recognition {

// The root of a new tree of 48 stage objects (14 of them main processors), owning all of them.
boost::shared_ptr<ISceneProcessor> createRecognitionPipeline();

// Runs the root on a copy of the context (which shares the disabled types and has no internally
// enabled ones); the root's result, possibly null.
RecognitionResultsPtr runRecognitionPipeline(const boost::shared_ptr<ISceneProcessor>& root,
                                             const VectorPointFVectors& strokes, const RecognitionContext& context);

// Cuts the stroke down to its largest self-loop when that makes up more than 0.9 of its length.
void removeLoopInPlace(PointFVector& stroke);

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_RECOGNITION_PIPELINE_H
