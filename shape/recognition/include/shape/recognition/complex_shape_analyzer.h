// NRR::Recognition::ShapeAnalysis::RootComplexShapeInfoAnalyzer, the driver that combines recognised
// shapes of neighbouring results into figures users draw with several strokes (a cylinder from two
// ellipses and two lines, a callout from a body and a pointer, ...). It registers the fusion analyzers
// whose figure type the request lets it recognise, names the component types they need so that the
// stages below recognise them, and replaces each run of results that an analyzer fuses by one result.
#ifndef SHAPE_RECOGNITION_COMPLEX_SHAPE_ANALYZER_H
#define SHAPE_RECOGNITION_COMPLEX_SHAPE_ANALYZER_H

#include <map>
#include <set>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "shape/analyzers/complex_analyzer_catalogue.h"
#include "shape/analyzers/complex_shape_analyzer_base.h"
#include "shape/geometry/recognition_context.h"
#include "shape/recognition/recognition_result.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {

class RootComplexShapeInfoAnalyzer {
public:
    // Keeps the context by reference; registers the library's fusion analyzers that it allows.
    explicit RootComplexShapeInfoAnalyzer(const RecognitionContext& context);
    // Registers the given slots' analyzers instead, under the same rule (a test seam).
    RootComplexShapeInfoAnalyzer(const RecognitionContext& context, const std::vector<ComplexAnalyzerSlot>& slots);

    // The component types the registered figure analyzers need.
    std::set<ShapeType> getRequiredShapeTypes() const;
    // Sorts a list of two or more results by first stroke index (in place) and fuses runs of them;
    // the same list when it holds fewer than 2 results or no figure is found, else a new list.
    RecognitionResultsPtr analyze(const RecognitionResultsPtr& results) const;

    // The longest run of components tried as one figure. Keys identify their members only for groups
    // of up to seven, and every accepted combination has two or four members.
    static const std::size_t MaxComponents = 7;

private:
    void registerSlots(const std::vector<ComplexAnalyzerSlot>& slots);
    void addAnalyzer(const ComplexAnalyzerPtr& analyzer);

    std::map<CombinationKey, std::vector<ComplexAnalyzerPtr>> analyzersByKey;
    const RecognitionContext& context;
    std::set<ShapeType> requiredTypes;
};

}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_COMPLEX_SHAPE_ANALYZER_H
