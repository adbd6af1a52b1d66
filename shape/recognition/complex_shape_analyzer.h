// NRR::Recognition::ShapeAnalysis::RootComplexShapeInfoAnalyzer, the driver that combines recognised
// shapes of several results into complex figures. It registers the complex-figure analyzers whose
// figure type the context lets it recognise; the library has none of those analyzers yet, so the
// driver needs no component types and hands every result list back unchanged.
#ifndef SHAPE_RECOGNITION_COMPLEX_SHAPE_ANALYZER_H
#define SHAPE_RECOGNITION_COMPLEX_SHAPE_ANALYZER_H

#include <set>

#include "recognition/recognition_result.h"
#include "geometry/recognition_context.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {

class RootComplexShapeInfoAnalyzer {
public:
    // Keeps the context by reference.
    explicit RootComplexShapeInfoAnalyzer(const RecognitionContext& context);

    // The component types the registered figure analyzers need.
    std::set<ShapeType> getRequiredShapeTypes() const;
    // The same list when it holds fewer than 2 results or no figure is found.
    RecognitionResultsPtr analyze(const RecognitionResultsPtr& results) const;

private:
    const RecognitionContext& context;
};

}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_COMPLEX_SHAPE_ANALYZER_H
