// Fusions of two closed shapes drawn as two strokes: DonutAnalyzer makes a ring from two nested
// ellipses, circles or nearly closed chords; HexagramAnalyzer a six-pointed star from two crossing
// triangles.
#ifndef SHAPE_ANALYZERS_RING_FUSION_ANALYZERS_H
#define SHAPE_ANALYZERS_RING_FUSION_ANALYZERS_H

#include "shape/analyzers/complex_shape_analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {

class DonutAnalyzer : public ComplexShapeInfoAnalyzerBase {
public:
    DonutAnalyzer() {}
    ~DonutAnalyzer() override {}

    const CombinationSet& getAcceptedCombinations() override;
    const std::set<ShapeType>& getRequiredShapeTypes() const override;
    // Two round rings, one box inside the other, centres close; on success the outline of the two
    // concentric squares is kept for createShapeInfo (a failure leaves the kept one alone).
    bool match(const ShapeInfoVector& group) override;
    // The Donut with the outline the last successful match kept.
    ShapeInfo createShapeInfo(const ShapeInfoVector& group) override;
    // Every group: the driver only hands over groups of an accepted key anyway.
    bool acceptsCombination(const ShapeInfoVector& group) override;

private:
    PointFVector outline;
};

class HexagramAnalyzer : public ComplexShapeInfoAnalyzerBase {
public:
    HexagramAnalyzer() {}
    ~HexagramAnalyzer() override {}

    // Every pair of triangle types, filled on the first call.
    const CombinationSet& getAcceptedCombinations() override;
    const std::set<ShapeType>& getRequiredShapeTypes() const override;
    // Each edge of the first triangle crosses the middles of two edges of the second.
    bool match(const ShapeInfoVector& group) override;
    // A regular star: an equilateral triangle of a third of the longer drawn outline, aligned onto
    // that triangle, and its copy turned by 60 degrees.
    ShapeInfo createShapeInfo(const ShapeInfoVector& group) override;

private:
    CombinationSet acceptedKeys;
};

}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_RING_FUSION_ANALYZERS_H
