// The notched block arrow: its regular outline built from the two shaft edges, the head and the notch
// at the tail. The polygon analysis builds its eight-vertex notched arrows with it.
#ifndef SHAPE_ANALYZERS_NOTCH_ARROW_ANALYZER_H
#define SHAPE_ANALYZERS_NOTCH_ARROW_ANALYZER_H

#include <vector>

#include "analyzers/arrow_geometry.h"
#include "geometry/shape_info.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace ArrowAnalyzers {

class CompositeNotchArrowAnalyzer {
public:
    CompositeNotchArrowAnalyzer();

    // shafts: the two shaft edges; heads: the front head (its apex the tip) and the notch at the tail
    // (its apex the notch). A NotchArrow of eight points from the tip, symmetric about the axis.
    ShapeInfo buildShapeInfo(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const;

    float getRelevance() const { return relevance; }

private:
    unsigned shaftCount;
    unsigned headCount;
    float thresholds[20];
    float relevance;
};

}  // namespace ArrowAnalyzers
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_NOTCH_ARROW_ANALYZER_H
