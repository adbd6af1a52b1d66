// The complex-figure driver with its (so far empty) set of figure analyzers.
#include "recognition/complex_shape_analyzer.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {

RootComplexShapeInfoAnalyzer::RootComplexShapeInfoAnalyzer(const RecognitionContext& recognitionContext)
    : context(recognitionContext)
{
}

std::set<ShapeType> RootComplexShapeInfoAnalyzer::getRequiredShapeTypes() const { return std::set<ShapeType>(); }

RecognitionResultsPtr RootComplexShapeInfoAnalyzer::analyze(const RecognitionResultsPtr& results) const
{
    // No figure analyzer is registered, so there is nothing to combine.
    return results;
}

}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR
