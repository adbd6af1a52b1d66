// Stroke units and cluster analyses.
#include "shape/recognition/analysis_units.h"

#include <boost/make_shared.hpp>

#include "root_analyzer.h"
#include "root_composite_analyzer.h"

namespace NRR {
namespace Recognition {

// A new unit starts changed and active, with a neutral weight of 1 and its own analyzer and empty
// results object.
StrokeAnalysisUnit::StrokeAnalysisUnit(const RecognitionAlgorithms::ShapePartsInfo& model,
                                       const RecognitionContext& context)
    : parts(model), analyzer(boost::make_shared<RootAnalyzer>(context)), changed(true), active(true), weight(1.0f),
      results(boost::make_shared<RecognitionResults>())
{
}

// Scales the relevance of each shape info by the unit's weight, so 0.8 at weight 0.5 becomes 0.4.
// A null item from the analyzer is passed on, so callers must check for it.
RecognitionItemPtr StrokeAnalysisUnit::analyze() const
{
    RecognitionItemPtr item = analyzer->analyze(*this);
    if (item) {
        for (ShapeInfo& info : item->getShapeInfos()) {
            info.setRelevance(info.getRelevance() * weight);
        }
    }
    return item;
}

ShapePartsAnalysis::ShapePartsAnalysis(const std::vector<RecognitionAlgorithms::ShapePartsInfo>& models,
                                       int number, const RecognitionContext& context, bool withComposite)
    : clusterNumber(number), changed(true), active(true), results(boost::make_shared<RecognitionResults>())
{
    // Without this flag compositeAnalyzer stays unset, so test it before use.
    if (withComposite) {
        compositeAnalyzer = boost::make_shared<RootCompositeAnalyzer>(context);
    }
    // One unit is built per model, in the same order; reserving first avoids moving units while
    // the vector fills.
    units.reserve(models.size());
    for (const RecognitionAlgorithms::ShapePartsInfo& model : models) {
        units.emplace_back(model, context);
    }
}

// Raises the changed flag here and in each unit; the active flags keep their values.
void ShapePartsAnalysis::activateAll()
{
    changed = true;
    for (StrokeAnalysisUnit& unit : units) {
        unit.changed = true;
    }
}

// Returns copies in unit order, inactive units included.
std::vector<RecognitionAlgorithms::ShapePartsInfo> ShapePartsAnalysis::partsOfUnits() const
{
    std::vector<RecognitionAlgorithms::ShapePartsInfo> models;
    models.reserve(units.size());
    for (const StrokeAnalysisUnit& unit : units) {
        models.push_back(unit.parts);
    }
    return models;
}

}  // namespace Recognition
}  // namespace NRR
