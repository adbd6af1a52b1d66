// NRR::Recognition::SmartLines::MoonAnalyzer recognises a crescent drawn as one closed stroke: two arcs
// between the stroke's farthest points, bulging the same way.
#ifndef SHAPE_ANALYZERS_MOON_ANALYZER_H
#define SHAPE_ANALYZERS_MOON_ANALYZER_H

#include "shape/analyzers/analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

class MoonAnalyzer : public AnalyzerBase {
public:
    MoonAnalyzer() : AnalyzerBase(true) {}
    // Six points: the horns, the middles of the outer and inner arcs between them, and their centres.
    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    // The relevance floor: every crescent that passes the geometric tests is proposed.
    float getThreshold(ShapeType) const override { return 0.2f; }
};

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_MOON_ANALYZER_H
