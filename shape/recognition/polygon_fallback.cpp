// The polygon fallback analysis, with the polygon analyzer of the curve and composite analyzers.
#include "polygon_fallback.h"

#include <boost/make_shared.hpp>

#include "shape/analyzers/analyzer_catalogue.h"
#include "shape/analyzers/polygon_analyzer.h"
#include "shape/recognition/analysis_units.h"
#include "root_analyzer.h"

namespace NRR {
namespace Recognition {

namespace {

boost::shared_ptr<IAnalyzer> createPolygonAnalyzer() { return boost::make_shared<SmartLines::PolygonAnalyzer>(); }

const AnalyzerFactory makePolygonAnalyzer = &createPolygonAnalyzer;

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
