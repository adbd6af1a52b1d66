// The leaf of every branch of the processor tree: it runs the analyzers. The composite analyzer looks
// for shapes made of several strokes first; then every changed unit's own root analyzer runs, and the
// candidates land in the (shared) result lists of the analysis and its units.
#ifndef SHAPE_RECOGNITION_SHAPE_PARTS_PROCESSOR_MAIN_H
#define SHAPE_RECOGNITION_SHAPE_PARTS_PROCESSOR_MAIN_H

#include "shape/recognition/stage_interfaces.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

class ShapePartsProcessorMain : public IShapePartsProcessor {
public:
    void process(ShapePartsAnalysis& analysis, const RecognitionContext& context) override;
    std::string describe() const override { return "ShapePartsProcessorMain ()"; }
};

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_SHAPE_PARTS_PROCESSOR_MAIN_H
