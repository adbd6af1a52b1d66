// NRR::Recognition::SmartLines::PolygonAnalyzer, the last resort for a stroke that no other analyzer
// explained: the stroke is decomposed afresh into straight parts, cleaned up, and reported by its
// corners as a free Polygon (closed) or Polyline (open). The merging stage runs it once per such unit.
#ifndef SHAPE_ANALYZERS_POLYGON_ANALYZER_H
#define SHAPE_ANALYZERS_POLYGON_ANALYZER_H

#include "shape/analyzers/analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

class PolygonAnalyzer : public AnalyzerBase {
public:
    PolygonAnalyzer() : AnalyzerBase(false) {}
    // One candidate of relevance 0.2, or null; never for a unit joined from several strokes.
    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    float getWeight(ShapeType type) const override { return type == ShapeType::Polygon ? 0.004f : 1.0f; }
};

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_POLYGON_ANALYZER_H
