// The four arrow analyzers of the composite arrows analysis: a shaft with one head (Arrow) or two
// (DoubleArrow), and block arrows whose two long edges are two shaft lines, with one head
// (LeftArrow_Fusion) or two (LeftRightArrow_Fusion).
#ifndef SHAPE_ANALYZERS_ARROW_ANALYZERS_H
#define SHAPE_ANALYZERS_ARROW_ANALYZERS_H

#include "shape/analyzers/arrow_analyzer.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace ArrowAnalyzers {

// One shaft, one head. Points: tip, first wing end, second wing end, tail.
class CompositeArrowAnalyzer : public IArrowAnalyzer {
public:
    CompositeArrowAnalyzer();
    bool match(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const override;
    ShapeInfo createShapeInfo(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const override;
};

// One shaft, two heads pointing apart. Points: tip and wing ends of each head; both heads get the
// same opening and depth.
class CompositeDoubleArrowAnalyzer : public IArrowAnalyzer {
public:
    CompositeDoubleArrowAnalyzer();
    bool match(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const override;
    ShapeInfo createShapeInfo(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const override;
};

// Two shaft edges, one head wider than their band. Seven points from the apex.
class CompositeLeftArrowAnalyzer : public IArrowAnalyzer {
public:
    CompositeLeftArrowAnalyzer();
    bool match(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const override;
    ShapeInfo createShapeInfo(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const override;
};

// Two shaft edges, a head at each end. Ten points between the two apexes.
class CompositeLeftRightArrowAnalyzer : public IArrowAnalyzer {
public:
    CompositeLeftRightArrowAnalyzer();
    bool match(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const override;
    ShapeInfo createShapeInfo(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const override;
};

}  // namespace ArrowAnalyzers
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_ARROW_ANALYZERS_H
