// The polygon fallback analysis. The polygon analyzer belongs to the curve and composite analyzers;
// until it is part of the library there is no factory and every unit falls through to Unknown.
#include "recognition/polygon_fallback.h"

#include "recognition/analysis_units.h"
#include "recognition/analyzer_catalogue.h"
#include "recognition/root_analyzer.h"

namespace NRR {
namespace Recognition {

namespace {

const AnalyzerFactory makePolygonAnalyzer = nullptr;

}  // namespace

RecognitionItemPtr runPolygonAnalyzer(const RootAnalyzer& root, const StrokeAnalysisUnit& unit)
{
    if (makePolygonAnalyzer == nullptr) {
        return RecognitionItemPtr();
    }
    return makePolygonAnalyzer()->analyze(unit.parts, root.getContext());
}

}  // namespace Recognition
}  // namespace NRR
