// The polygon fallback analysis, with the polygon analyzer of the curve and composite analyzers.
#include "polygon_fallback.h"

#include "shape/analyzers/polygon_analyzer.h"
#include "shape/recognition/analysis_units.h"
#include "root_analyzer.h"

namespace NRR {
namespace Recognition {

RecognitionItemPtr runPolygonAnalyzer(const RootAnalyzer& root, const StrokeAnalysisUnit& unit)
{
    SmartLines::PolygonAnalyzer analyzer;
    return analyzer.analyze(unit.parts, root.getContext());
}

}  // namespace Recognition
}  // namespace NRR
