// NRR::CubicBezierCurve, the cubic Bezier record of the shape engine: four control points, evaluation,
// derivative, length, sampling, extrema relative to a direction or the chord, and intersections with a
// line. The invalid curve (every coordinate FLT_MAX) stands for "no curve".
#ifndef SHAPE_GEOMETRY_CUBIC_BEZIER_H
#define SHAPE_GEOMETRY_CUBIC_BEZIER_H

#include <vector>

#include "shape/geometry/point_vector.h"

namespace NRR {

class CubicBezierCurve {
public:
    CubicBezierCurve();
    // A control point given as the infinite point is stored as (0, 0).
    CubicBezierCurve(const PointF& p0, const PointF& p1, const PointF& p2, const PointF& p3);

    PointF getP0() const { return p0; }
    PointF getP1() const { return p1; }
    PointF getP2() const { return p2; }
    PointF getP3() const { return p3; }

    bool operator==(const CubicBezierCurve& other) const;
    bool operator!=(const CubicBezierCurve& other) const { return !(*this == other); }
    bool isValid() const;

    // B(t); (0, 0) for the invalid curve.
    PointF pointAt(float t) const;
    // B'(t); (0, 0) for the invalid curve.
    PointF derivativeAt(float t) const;
    // Trapezoid rule over n steps of |B'(t)|; 0 for n = 0 or the invalid curve.
    float length(unsigned n) const;
    // Appends n points at equal parameter steps from p0 to p3. One point is p0 alone (there is no step
    // to take).
    void samplePoints(PointFVector& out, unsigned n) const;

    // Real roots of a*t^2 + b*t + c in ascending order (float).
    static std::vector<float> quadraticRoots(float a, float b, float c);
    // Parameters where the curve's coordinate across the unit direction u is stationary.
    static std::vector<float> extremaForDirection(const PointF& p0, const PointF& p1, const PointF& p2, const PointF& p3,
                                                  const PointF& u);
    // Parameters where y is stationary.
    static std::vector<float> verticalExtrema(const PointF& p0, const PointF& p1, const PointF& p2, const PointF& p3);
    // Parameters of the extrema across the direction from -> to; empty when from equals to.
    static std::vector<float> extremaAlong(const PointF& p0, const PointF& p1, const PointF& p2, const PointF& p3,
                                           const PointF& from, const PointF& to);
    std::vector<float> extremaAlong(const PointF& from, const PointF& to) const;
    // Parameters strictly inside (0, 1) of the extrema across the chord p0 -> p3.
    std::vector<float> extremePointsFromChord() const;
    // Parameters where the curve meets the line through a and b (not clipped to [0, 1]).
    static std::vector<double> intersectLine(const PointF& p0, const PointF& p1, const PointF& p2, const PointF& p3,
                                             const PointF& a, const PointF& b);

private:
    PointF p0;
    PointF p1;
    PointF p2;
    PointF p3;
};

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_CUBIC_BEZIER_H
