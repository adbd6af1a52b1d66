// NRR::Recognition::SmartLines::CompositeCylinderAnalyzer recognises a cylinder drawn with one to five
// strokes: two long parallel side lines and caps at their ends drawn as full ellipses or elliptic arcs.
// A single stroke of two sides and two arcs goes to the rounded-shape and delay analyses instead.
#ifndef SHAPE_ANALYZERS_COMPOSITE_CYLINDER_ANALYZER_H
#define SHAPE_ANALYZERS_COMPOSITE_CYLINDER_ANALYZER_H

#include "shape/analyzers/analyzer_interfaces.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

// A candidate pair of side lines: chain part indexes (second -1 until a partner is found) and chord
// lengths.
struct SidePair {
    int first;
    int second;
    float firstLength;
    float secondLength;
};

class CompositeCylinderAnalyzer : public ICompositeAnalyzer {
public:
    ~CompositeCylinderAnalyzer() override = default;

    // Cylinder or Cylinder_Fusion (five points, relevance 1.0), the flowchart analyses' answer for a
    // single stroke with two arc caps, or null.
    RecognitionItemPtr analyze(const std::vector<RecognitionAlgorithms::ShapePartsInfo>& window,
                               const RecognitionContext& context) override;
};

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_COMPOSITE_CYLINDER_ANALYZER_H
