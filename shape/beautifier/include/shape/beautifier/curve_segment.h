// NRR::RecognitionAlgorithms::CurveSegment, one piece of a scene object's outline: a straight line, an
// elliptic arc or a cubic Bezier curve. Exactly one of the three is valid; consumers test the arc first,
// then the line, then the curve.
#ifndef SHAPE_BEAUTIFIER_CURVE_SEGMENT_H
#define SHAPE_BEAUTIFIER_CURVE_SEGMENT_H

#include <vector>

#include "shape/geometry/cubic_bezier.h"
#include "shape/geometry/elliptic_arc.h"
#include "shape/geometry/line.h"

namespace NRR {
namespace RecognitionAlgorithms {

struct CurveSegment {
    explicit CurveSegment(const Line& segmentLine) : line(segmentLine) {}
    explicit CurveSegment(const EllipticArc& segmentArc) : arc(segmentArc) {}
    explicit CurveSegment(const CubicBezierCurve& segmentBezier) : bezier(segmentBezier) {}

    bool isArc() const { return arc.getEllipse().isValid(); }
    bool isLine() const { return !isArc() && line.isValid(); }
    bool isBezier() const { return !isArc() && !isLine() && bezier != CubicBezierCurve(); }

    Line line;                // the invalid line unless built from a line
    EllipticArc arc;          // the default arc (no valid ellipse) unless built from an arc
    CubicBezierCurve bezier;  // the invalid curve unless built from a curve
};

using CurveSegmentVector = std::vector<CurveSegment>;

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_CURVE_SEGMENT_H
