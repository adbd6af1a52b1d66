// The linearizer turns one cluster of strokes into the object the processor chain works on: one
// stroke-parts model per usable stroke, wrapped in a ShapePartsAnalysis. It smooths strokes dense with
// corners, trims end hooks, resamples and extracts the parts, drops strokes negligible within the
// cluster, runs the chain and collects every result the chain left in the analysis.
#ifndef SHAPE_RECOGNITION_PRIMITIVES_LINEARIZER_H
#define SHAPE_RECOGNITION_PRIMITIVES_LINEARIZER_H

#include "shape/recognition/stage_interfaces.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

class PrimitivesLinearizer : public ILinearizer {
public:
    // Strokes of more parts than this are not analysed but reported as Unknown.
    static const std::size_t MaxPartsPerStroke = 25;

    explicit PrimitivesLinearizer(const ShapePartsProcessorPtr& next);

    // The Unknown results of over-complex strokes, then the analysis's results, then every unit's;
    // always a new list.
    RecognitionResultsPtr linearize(const RawStrokes& strokes, const RecognitionContext& context,
                                    int clusterNumber) override;

    const ShapePartsProcessorPtr& getNext() const { return next; }

private:
    ShapePartsProcessorPtr next;
};

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_PRIMITIVES_LINEARIZER_H
