// The objects the shape-parts stages pass along: one ShapePartsAnalysis per stroke cluster, holding a
// StrokeAnalysisUnit per stroke model. A copy (one per branch of the tree) gets its own units, flags and
// weights, so branches edit parts independently, but shares every result list and analyzer registry,
// so candidates found in any branch land in one set of lists and what an analyzer learned holds for all.
#ifndef SHAPE_RECOGNITION_ANALYSIS_UNITS_H
#define SHAPE_RECOGNITION_ANALYSIS_UNITS_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "shape/recognition/stage_interfaces.h"

namespace NRR {
namespace Recognition {

class RootAnalyzer;
class RootCompositeAnalyzer;

class StrokeAnalysisUnit {
public:
    // A new root analyzer for the context (which must outlive the unit) and a new result list.
    StrokeAnalysisUnit(const RecognitionAlgorithms::ShapePartsInfo& parts, const RecognitionContext& context);

    // The root analyzer's candidates with their relevance multiplied by the unit's weight; null when
    // nothing was recognised.
    RecognitionItemPtr analyze() const;

    RecognitionAlgorithms::ShapePartsInfo parts;
    boost::shared_ptr<RootAnalyzer> analyzer;  // shared by copies
    bool changed;
    bool active;
    float weight;
    RecognitionResultsPtr results;  // shared by copies; never null
};

class ShapePartsAnalysis {
public:
    ShapePartsAnalysis(const std::vector<RecognitionAlgorithms::ShapePartsInfo>& models, int clusterNumber,
                       const RecognitionContext& context, bool withComposite);

    void activateAll();
    std::vector<RecognitionAlgorithms::ShapePartsInfo> partsOfUnits() const;

    std::vector<StrokeAnalysisUnit> units;
    int clusterNumber;
    bool changed;
    bool active;
    RecognitionResultsPtr results;  // composite shapes of several units; shared by copies; never null
    boost::shared_ptr<RootCompositeAnalyzer> compositeAnalyzer;  // shared by copies; may be null
};

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_ANALYSIS_UNITS_H
