// The notched block arrow: two shaft edges, the head at the front and the notch at the tail, and its
// regular outline. The polygon analysis builds its eight-vertex notched arrows with the outline
// construction directly.
#ifndef SHAPE_ANALYZERS_NOTCH_ARROW_ANALYZER_H
#define SHAPE_ANALYZERS_NOTCH_ARROW_ANALYZER_H

#include <vector>

#include "shape/analyzers/arrow_analyzer.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace ArrowAnalyzers {

class CompositeNotchArrowAnalyzer : public IArrowAnalyzer {
public:
    CompositeNotchArrowAnalyzer();

    // Both heads aimed along the mid line, the front one ahead of the shaft and the notch between the
    // edges behind it, each with its wings beside the edges.
    bool match(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const override;
    // The outline, with the heads taken front first.
    ShapeInfo createShapeInfo(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const override;

    // shafts: the two shaft edges; heads: the front head (its apex the tip) and the notch at the tail
    // (its apex the notch). A NotchArrow of eight points from the tip, symmetric about the axis.
    ShapeInfo buildShapeInfo(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const;
};

}  // namespace ArrowAnalyzers
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_NOTCH_ARROW_ANALYZER_H
