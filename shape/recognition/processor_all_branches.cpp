// Branching over copies of an analysis.
#include "processor_all_branches.h"

#include "shape/recognition/analysis_units.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

// Gives each branch its own copy of the incoming analysis and runs them in order, so what one
// branch does to its units does not reach the next.
ProcessorAllBranches::ProcessorAllBranches(const ShapePartsProcessorPtr& first, const ShapePartsProcessorPtr& second)
    : branches{first, second}
{
}

void ProcessorAllBranches::process(ShapePartsAnalysis& analysis, const RecognitionContext& context)
{
    for (const ShapePartsProcessorPtr& branch : branches) {
        ShapePartsAnalysis copy(analysis);
        if (branch) {
            forwardToNext(*branch, copy, context);
        }
        // Fewer units means strokes were combined. If three units come back as one, the next
        // branch copies that one.
        if (copy.units.size() < analysis.units.size()) {
            analysis = copy;
        }
    }
}

std::string ProcessorAllBranches::describe() const
{
    return "ProcessorAllBranches (" + std::to_string(branches.size()) + ")";
}

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR
