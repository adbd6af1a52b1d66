// The interface of the arrow analyzers: each decides whether a set of shaft lines and arrow heads is
// its kind of arrow and builds that arrow's regular outline. Each keeps its tolerances in a table of
// twenty thresholds; the unused ones hold FLT_MAX.
#ifndef SHAPE_ANALYZERS_ARROW_ANALYZER_H
#define SHAPE_ANALYZERS_ARROW_ANALYZER_H

#include <vector>

#include "shape/analyzers/arrow_geometry.h"
#include "shape/geometry/shape_info.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace ArrowAnalyzers {

class IArrowAnalyzer {
public:
    // The numbers of shaft lines and heads are this analyzer's.
    virtual bool accepts(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const;
    // The geometric test; called only after accepts.
    virtual bool match(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const = 0;
    // The regular arrow; Unknown when the construction degenerates (a zero length divides it).
    virtual ShapeInfo createShapeInfo(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const = 0;
    virtual ~IArrowAnalyzer() = default;

    float getRelevance() const { return relevance; }

protected:
    static const unsigned ThresholdCount = 20;
    // What each threshold index means; an analyzer reads only some of them.
    enum ThresholdIndex : unsigned {
        MinHeadWidth = 0,       // smallest head width per shaft length
        MaxHeadWidth = 1,       // largest head width per shaft length
        BisectorAngle = 2,      // head bisector against the shaft or the mid line
        WingFootShare = 3,      // front share of the shaft on which the wing ends' feet lie
        WingBalanceLimit = 4,   // limit of the ratio of the wings' squared lateral distances
        ConeAngle = 5,          // half-angle of the forward cone
        ConeStart = 6,          // cone start, share of the shaft length back from its front end
        HeadsApart = 7,         // least distance between the heads' backs per shaft length
        WingBandDivisor = 8,    // wing ends lie within shaft width / this of the shaft lines
        ShaftParallel = 9,      // the two shaft lines parallel within
        ShaftOverlap = 10,      // least overlap of the shaft lines per shorter length
        HeadBandRatio = 11,     // head to shaft width ratios within [1 / this, this] are refused
        MinShaftWidth = 12,     // least shaft width (half width of the notched arrow)
        HeadMargin = 13,        // least margin of the head beyond the shaft edge
        MinShaftLength = 14,    // least shaft length, gap between heads, or free axis length
        BandWidening = 15,      // widening of the shaft band for the wing test
        MinHeadDepth = 16,
        TailOffset = 18,
    };

    // All thresholds FLT_MAX; the analyzer sets those it reads.
    IArrowAnalyzer(unsigned shafts, unsigned heads, float relevanceValue);

    // The shape with the points, or Unknown when a point is not finite.
    ShapeInfo finiteShape(ShapeType type, const PointFVector& points) const;

    unsigned shaftCount;
    unsigned headCount;
    float thresholds[ThresholdCount];
    float relevance;
};

}  // namespace ArrowAnalyzers
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_ARROW_ANALYZER_H
