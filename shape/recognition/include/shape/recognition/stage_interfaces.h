// The interfaces of the recognizer's stage tree. A tree is built per call; every
// stage owns its successors through shared pointers, so releasing the root releases the whole tree.
#ifndef SHAPE_RECOGNITION_STAGE_INTERFACES_H
#define SHAPE_RECOGNITION_STAGE_INTERFACES_H

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "shape/geometry/raw_stroke.h"
#include "shape/geometry/recognition_context.h"
#include "shape/geometry/recognition_item.h"
#include "shape/geometry/shape_parts_info.h"
#include "shape/recognition/recognition_result.h"

namespace NRR {
namespace Recognition {

class ShapePartsAnalysis;
class StrokeAnalysisUnit;

using RawStrokes = std::vector<RecognitionAlgorithms::RawStrokePtr>;

class ISceneProcessor {
public:
    virtual ~ISceneProcessor() = default;
    virtual RecognitionResultsPtr process(const VectorPointFVectors& strokes, const RecognitionContext& context) = 0;
};

class IClusterizer {
public:
    virtual ~IClusterizer() = default;
    virtual RecognitionResultsPtr clusterize(const VectorPointFVectors& strokes, const RecognitionContext& context) = 0;
};

class ILinearizer {
public:
    virtual ~ILinearizer() = default;
    // Never null.
    virtual RecognitionResultsPtr linearize(const RawStrokes& strokes, const RecognitionContext& context,
                                            int clusterNumber) = 0;
};

class IShapePartsProcessor {
public:
    virtual ~IShapePartsProcessor() = default;
    // Candidates go into the result lists inside the analysis and its units.
    virtual void process(ShapePartsAnalysis& analysis, const RecognitionContext& context) = 0;
    // The class name and its parameters, for diagnostics.
    virtual std::string describe() const = 0;
};

using ShapePartsProcessorPtr = boost::shared_ptr<IShapePartsProcessor>;

// A stage that edits one unit at a time. process runs passes over the active units, lowers the weight
// of every unit it changes by penalty(), and hands the analysis on after the first pass and after
// every later pass that changed something, as long as shouldRepeat() asks for more passes.
class IShapePartsSingleProcessor : public IShapePartsProcessor {
public:
    explicit IShapePartsSingleProcessor(const ShapePartsProcessorPtr& nextProcessor) : next(nextProcessor) {}

    void process(ShapePartsAnalysis& analysis, const RecognitionContext& context) override;
    // Whether the unit's parts were changed.
    virtual bool processPart(StrokeAnalysisUnit& unit, const RecognitionContext& context, int pass) = 0;
    virtual bool shouldRepeat() const { return false; }
    virtual float penalty() const { return 0.0f; }

    const ShapePartsProcessorPtr& getNext() const { return next; }

protected:
    ShapePartsProcessorPtr next;
};

namespace Preprocessing {

// Runs next on the analysis unless a shape made of several strokes has already been found in it.
void forwardToNext(IShapePartsProcessor& next, ShapePartsAnalysis& analysis, const RecognitionContext& context);

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_STAGE_INTERFACES_H
