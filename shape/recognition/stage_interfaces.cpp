// The pass loop of single processors and the hand-over between stages.
#include "shape/recognition/stage_interfaces.h"

#include "shape/recognition/analysis_units.h"

namespace NRR {
namespace Recognition {

void IShapePartsSingleProcessor::process(ShapePartsAnalysis& analysis, const RecognitionContext& context)
{
    if (!analysis.active) {
        return;
    }
    for (int pass = 0;; ++pass) {
        analysis.changed = false;
        for (StrokeAnalysisUnit& unit : analysis.units) {
            if (!unit.active) {
                continue;
            }
            const bool changedNow = processPart(unit, context, pass);
            unit.changed = changedNow;
            if (changedNow) {
                unit.weight -= penalty();
            }
            analysis.changed = analysis.changed || unit.changed;
        }
        // The first pass always goes on, even when nothing changed.
        if (!analysis.changed && pass != 0) {
            return;
        }
        if (next) {
            Preprocessing::forwardToNext(*next, analysis, context);
        }
        if (!shouldRepeat()) {
            return;
        }
    }
}

namespace Preprocessing {

void forwardToNext(IShapePartsProcessor& next, ShapePartsAnalysis& analysis, const RecognitionContext& context)
{
    if (!analysis.results->empty()) {
        return;
    }
    next.process(analysis, context);
}

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR
