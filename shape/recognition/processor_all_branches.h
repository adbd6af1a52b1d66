// Runs two alternative continuations of the processor chain on copies of one analysis, so that the
// stroke models are analysed both as they are and after a further simplification. Copies share the
// result lists, so every branch's candidates reach the caller.
#ifndef SHAPE_RECOGNITION_PROCESSOR_ALL_BRANCHES_H
#define SHAPE_RECOGNITION_PROCESSOR_ALL_BRANCHES_H

#include <vector>

#include "shape/recognition/stage_interfaces.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

class ProcessorAllBranches : public IShapePartsProcessor {
public:
    ProcessorAllBranches(const ShapePartsProcessorPtr& first, const ShapePartsProcessorPtr& second);

    // Each branch in order on a copy; when a branch combined units into a composite shape, later
    // branches start from that copy.
    void process(ShapePartsAnalysis& analysis, const RecognitionContext& context) override;
    std::string describe() const override;

    const std::vector<ShapePartsProcessorPtr>& getBranches() const { return branches; }

private:
    std::vector<ShapePartsProcessorPtr> branches;
};

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_PROCESSOR_ALL_BRANCHES_H
