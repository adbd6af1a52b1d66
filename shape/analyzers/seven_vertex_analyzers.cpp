// Seven-vertex families: block arrows with one head, and callouts with the pointer on a side.
#include "seven_vertex_analyzers.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "line_frame.h"
#include "six_vertex_analyzers.h"
#include "shape/analyzers/sshape_predicates.h"
#include "vertex_adjustment.h"
#include "shape/geometry/corner_model.h"
#include "shape/geometry/line.h"

namespace NRR {
namespace Recognition {
namespace SShape {

namespace {

using RecognitionAlgorithms::areOnOppositeSides;
using SmartLines::IVertexesAdjuster;
using SmartLines::adjustVertexes;

// Sorts seven-sided polygons by the distance between their two reflex corners, then straightens
// the outline. Both analyzers first turn the context's numbering to give the vertexes fixed roles,
// on which the later checks rely. The arrow's test leaves the positions of its joins as context
// values, and its adjust reads them back. The callout's match passes itself to adjustVertexes, so
// its adjust runs before the last check.
float cross(const PointF& a, const PointF& b) { return a.x * b.y - a.y * b.x; }

// Once test has renumbered, V0 is the tip, V1 and V6 the barbs, V2 and V5 the joins of head and
// shaft, V3 and V4 the shaft's end.
class OneSidedArrowAnalyzer : public IdealisingVertexAnalyzer {
public:
    OneSidedArrowAnalyzer() : IdealisingVertexAnalyzer(ShapeType::LeftArrow) {}
    bool test(SShapeContext& context) override
    {
        const std::vector<unsigned> joins = findReflexVertexes(context.getVertexes());
        if (joins.size() != 2) {
            return false;
        }
        const int a = static_cast<int>(joins[0]);
        const int gap = static_cast<int>(joins[1]) - a;
        if (gap != 3 && gap != 4) {
            return false;
        }
        // Puts the joins at 2 and 5 whatever the start: joins 1 and 4 begin at -1, wrapped to 6,
        // and joins 1 and 5 begin at 3.
        context.rotateVertexes(context.wrapIndex(gap == 3 ? a - 2 : a + 2));
        const auto v = [&](int i) { return context.getVertex(i); };
        // Joins of up to about 127 degrees pass, and shaft end corners of about 50 to 130. The
        // negated form also rejects NaN.
        if (!(PointF::cosAngleAt(v(1), v(2), v(3)) >= -0.6f && PointF::cosAngleAt(v(4), v(5), v(6)) >= -0.6f &&
              std::fabs(PointF::cosAngleAt(v(2), v(3), v(4))) <= 0.64f &&
              std::fabs(PointF::cosAngleAt(v(3), v(4), v(5))) <= 0.64f)) {
            return false;
        }
        // Tip and shaft on opposite sides of each back edge of the head, each barb beyond its shaft
        // side, and everything else on one side of the shaft's end.
        if (!areOnOppositeSides(Line(v(1), v(2)), {v(0)}, {v(3), v(4)}) ||
            !areOnOppositeSides(Line(v(6), v(5)), {v(0)}, {v(3), v(4)}) ||
            !areOnOppositeSides(Line(v(2), v(3)), {v(1)}, {v(6), v(5), v(4)}) ||
            !areOnOppositeSides(Line(v(5), v(4)), {v(6)}, {v(1), v(2), v(3)}) ||
            !areOnOppositeSides(Line(v(3), v(4)), {v(0), v(1), v(2), v(5), v(6)}, {})) {
            return false;
        }
        // adjust returns the vertexes unchanged unless it finds exactly two values, so older ones
        // must go first.
        context.clearValues();
        context.setValue(2.0f, -1);
        context.setValue(5.0f, -1);
        return true;
    }

    // The head's back on one line across the axis, barbs and shaft symmetric about it.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 7 || context.getValueCount() != 2) {
            return v;
        }
        const int j1 = static_cast<int>(context.getValue(0));
        const int j2 = static_cast<int>(context.getValue(1));
        // Takes the join that the shaft's end follows: joins 2 and 5 give 2, while 1 and 5 give 5,
        // with the shaft's end at 6 and 0.
        const int j = j2 - j1 == 4 ? j2 : j1;
        // Join, join, shaft end, shaft end, barb, tip, barb.
        const int order[7] = {j, j + 3, j + 2, j + 1, j - 1, j - 2, j - 3};
        PointFVector points;
        for (int index : order) {
            points.push_back(context.getVertex(index));
        }
        const PointF shaftEnd = (points[2] + points[3]) / 2.0f;
        const PointF back = (points[0] + points[1] + points[4] + points[6]) / 4.0f;
        const LineFrame frame = makeLineFrame(shaftEnd, points[5], back);
        std::vector<FrameCoordinate> c = toFrameCoordinates(frame, points);
        const float head = (c[4].axisDistance + c[6].axisDistance) / 2.0f;
        float shaft = (c[0].axisDistance + c[1].axisDistance + c[2].axisDistance + c[3].axisDistance) / 4.0f;
        if (shaft > head) {
            shaft = c[0].axisDistance / 2.0f;  // a head narrower than its shaft
        }
        c[4].axisDistance = head;
        c[6].axisDistance = head;
        for (int m = 0; m < 4; ++m) {
            c[m].axisDistance = shaft;
        }
        c[5].axisDistance = 0.0f;
        for (int m : {0, 1, 4, 6}) {
            c[m].crossDistance = 0.0f;
        }
        const float shaftLength = (c[2].crossDistance + c[3].crossDistance) / 2.0f;
        c[2].crossDistance = shaftLength;
        c[3].crossDistance = shaftLength;
        const int side = c[0].axisSide;
        for (int m : {4, 0, 3}) {  // V1, V2, V3
            c[m].axisSide = side;
        }
        for (int m : {2, 1, 6}) {  // V4, V5, V6
            c[m].axisSide = -side;
        }
        // Keeps the shaft's end across the back line from the tip. The tip's own crossDistance
        // stays as drawn, which preserves the head's length.
        c[2].crossSide = -c[5].crossSide;
        c[3].crossSide = -c[5].crossSide;
        const PointFVector moved = fromFrameCoordinates(frame, c);
        for (int m = 0; m < 7; ++m) {
            // The order can hold -1 (j = 2) or 8 (j = 5), so an index must be wrapped before it is
            // used on the plain vector.
            v[context.wrapIndex(order[m])] = moved[m];
        }
        return v;
    }
};

// Once match has renumbered, V0 to V3 are the rectangle's corners, V4 and V6 the pointer's foot
// and V5 its tip.
class RectangularCalloutAnalyzer : public SingleVertexAnalyzer, public IVertexesAdjuster {
public:
    float getWeight() const override { return score * 1.1f; }

    bool match(SShapeContext& context) override
    {
        const std::vector<unsigned> base = findReflexVertexes(context.getVertexes());
        if (base.size() != 2) {
            return false;
        }
        const int a = static_cast<int>(base[0]);
        const int b = static_cast<int>(base[1]);
        if (b - a == 2) {
            // Reflex corners 2 and 4 start at 5 and become 4 and 6, with the tip at 5; corners 1
            // and 6 take the other branch, start at 2 and land in the same places.
            context.rotateVertexes(b + 1);
        } else if (b - a == 5) {
            context.rotateVertexes(a + 1);
        } else {
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            if (!(std::fabs(context.getCornerCosine(i)) <= 0.43f)) {
                return false;
            }
        }
        const auto v = [&](int i) { return context.getVertex(i); };
        // The pointer's length is measured from the line V4V6, which needs two distinct points.
        if (PointF::compare(v(4), v(6))) {
            return false;
        }
        if (!isCalloutPointerLength(context, PointF::distanceToLine(v(4), v(6), v(5)))) {
            return false;
        }
        const float s0 = context.getSideLength(0);
        const float s1 = context.getSideLength(1);
        const float s2 = context.getSideLength(2);
        const float across = PointF::distance(v(0), v(3));
        // Opposite sides may differ by a factor of almost two: against 100, the other may be 51 to
        // about 196. The side broken by the pointer is measured straight from V0 to V3.
        if (!(0.51f * s2 <= s0 && 0.51f * s0 <= s2 && 0.51f * across <= s1 && 0.51f * s1 <= across)) {
            return false;
        }
        score = context.getCornerCosine(5) < -0.1f && context.getLineRatio() < 0.85f ? 0.9f : 1.0f;
        context.setShapeType(ShapeType::RectCallout);
        // The check below wants opposite turns at V3 and V4: V2 (10,10), V3 (0,10), V4 (0,6), V5
        // (-4,5) give 40 and -16, a match.
        adjustVertexes(context, *this, false);
        // After the corners are squared, the tip must still lie outside the side V3V0.
        return (cross(v(3) - v(2), v(4) - v(2)) > 0.0f) != (cross(v(4) - v(3), v(5) - v(3)) > 0.0f);
    }

    PointFVector adjust(const SShapeContext& context) const override { return calloutOutline(context.getVertexes()); }

private:
    float score = 0.0f;
};

}  // namespace

SevenVertexAnalyzer::SevenVertexAnalyzer()
{
    // No polygon suits both: the arrow needs reflex corners 3 or 4 apart, the callout 2 or 5, and
    // renumbering only swaps 3 with 4 and 2 with 5.
    setAnalyzers({boost::make_shared<OneSidedArrowAnalyzer>(), boost::make_shared<RectangularCalloutAnalyzer>()});
}

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR
