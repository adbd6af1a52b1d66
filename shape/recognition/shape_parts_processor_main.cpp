// Composite and single-stroke analysis of an analysis's units.
#include "shape_parts_processor_main.h"

#include "shape/recognition/analysis_units.h"
#include "root_analyzer.h"
#include "root_composite_analyzer.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

namespace {

// Looks for composite shapes over all units until none is found, then lets each remaining changed
// unit analyse itself. Strokes used in a composite leave the unit list, so they are not analysed
// singly here. Composite results go to the analysis, results for one stroke to its unit.
SizeTVector strokeIndexesOf(const RecognitionAlgorithms::ShapePartsInfo& model)
{
    return SizeTVector(model.getStrokeIndexes().begin(), model.getStrokeIndexes().end());
}

}  // namespace

void ShapePartsProcessorMain::process(ShapePartsAnalysis& analysis, const RecognitionContext&)
{
    if (!analysis.changed || !analysis.active) {
        return;
    }
    // With several units, each find removes the units of its window, so the list shrinks and the
    // loop ends.
    while (analysis.compositeAnalyzer) {
        const std::vector<RecognitionAlgorithms::ShapePartsInfo> models = analysis.partsOfUnits();
        if (models.empty()) {
            break;
        }
        // The window counts positions in models, which must match those in units for the erase
        // below to hit the right strokes.
        RootCompositeAnalyzer::Window window(0, 0);
        const RecognitionItemPtr item = analysis.compositeAnalyzer->analyze(models, window);
        if (!item) {
            break;
        }
        // A lone unit stays in the list, so its own analyzer still runs below; the break prevents
        // another composite search on it.
        if (analysis.units.size() <= 1) {
            StrokeAnalysisUnit& unit = analysis.units[0];
            unit.results->push_back(RecognitionResult(item->getShapeInfos(), strokeIndexesOf(models[0])));
            // Neither registry proposes this type again for this stroke.
            for (const ShapeInfo& info : item->getShapeInfos()) {
                analysis.compositeAnalyzer->removeType(info.getShapeType());
                unit.analyzer->disableType(info.getShapeType());
            }
            break;
        }
        SizeTVector indexes;
        for (unsigned k = window.first; k < window.second && k < models.size(); ++k) {
            const SizeTVector strokeIndexes = strokeIndexesOf(models[k]);
            indexes.insert(indexes.end(), strokeIndexes.begin(), strokeIndexes.end());
        }
        analysis.results->push_back(RecognitionResult(item->getShapeInfos(), indexes));
        const unsigned end = std::min<unsigned>(window.second, static_cast<unsigned>(analysis.units.size()));
        // With four units and window [1,3), units 0 and 3 remain and are neighbours in the next
        // round.
        analysis.units.erase(analysis.units.begin() + window.first, analysis.units.begin() + end);
    }
    for (StrokeAnalysisUnit& unit : analysis.units) {
        if (!unit.changed) {
            continue;
        }
        const RecognitionItemPtr item = unit.analyze();
        if (item) {
            unit.results->push_back(RecognitionResult(item->getShapeInfos(), strokeIndexesOf(unit.parts)));
        }
    }
}

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR
