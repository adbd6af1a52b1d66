// NRR::Recognition::ShapeAnalysis::CylinderAnalizer fuses a cylinder drawn as two caps (ellipses or
// circles) and two sides (lines, or at most one flat arc) into one Cylinder_Fusion shape.
#ifndef SHAPE_ANALYZERS_CYLINDER_FUSION_ANALYZER_H
#define SHAPE_ANALYZERS_CYLINDER_FUSION_ANALYZER_H

#include "shape/analyzers/complex_shape_analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {

class CylinderAnalizer : public ComplexShapeInfoAnalyzerBase {
public:
    CylinderAnalizer() {}
    ~CylinderAnalizer() override {}

    const CombinationSet& getAcceptedCombinations() override;
    const std::set<ShapeType>& getRequiredShapeTypes() const override;
    // Two caps of similar size, two near-parallel sides far enough apart, running along the axis
    // between the cap centres and ending at the caps.
    bool match(const ShapeInfoVector& group) override;
    // The rectangle R0..R3 between the cap centres and the far end of the first cap's minor axis.
    ShapeInfo createShapeInfo(const ShapeInfoVector& group) override;
};

}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_CYLINDER_FUSION_ANALYZER_H
