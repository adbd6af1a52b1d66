// NRR::Ellipse, a second-order curve in normalised half-coefficient form,
//   A*x^2 + 2*halfB*x*y + C*y^2 + 2*halfD*x + 2*halfE*y + F = 0,
// carrying every derived quantity the shape engine reads (invariants, centre, eigenvalues, semi-axes,
// axis lines, foci), computed once at construction. The default ellipse stands for "no ellipse".
#ifndef SHAPE_GEOMETRY_ELLIPSE_H
#define SHAPE_GEOMETRY_ELLIPSE_H

#include <utility>
#include <vector>

#include "shape/geometry/line.h"
#include "shape/geometry/point_vector.h"

namespace NRR {

class Ellipse {
public:
    Ellipse();
    // Note the order: A, C, then the half coefficients of x*y, x and y, then F.
    Ellipse(double a, double c, double halfB, double halfD, double halfE, double f);

    // J > 0 and Delta * I < 0.
    bool isEllipse() const { return J > 0 && Delta * I < 0; }
    bool isValid() const { return Delta != 0; }

    const PointF& center() const { return centre; }
    std::pair<const Line&, const Line&> axisLines() const { return {majorAxis, minorAxis}; }
    std::pair<double, double> semiAxes() const { return {semiMajor, semiMinor}; }

    double valueAt(const PointF& p) const;
    // Inside or on the curve (for an ellipse); the side of the centre for other conics.
    bool contains(const PointF& p) const;
    // The six coefficients within 5 * DBL_EPSILON.
    bool operator==(const Ellipse& other) const;
    bool operator!=(const Ellipse& other) const { return !(*this == other); }

    // Corners of the box spanned by the two semi-axis vectors about the centre.
    PointFVector boundingCorners() const;
    // The curve point on the ray from the centre with this direction angle (counter-clockwise from +x
    // in a y-up frame).
    PointF pointAtAngle(double angle) const;
    // The polar line of p; the tangent when p lies on the curve.
    Line polarLine(const PointF& p) const;
    Line tangentAtAngle(float angle) const { return polarLine(pointAtAngle(angle)); }
    // The y values where the vertical line through x meets the curve.
    std::vector<double> yRootsAt(double x) const;
    // Where the whole line carrying the segment meets the curve (the segment's extent is not tested).
    PointFVector intersectSegment(const Line& line) const;
    // The circle through points[first], the range's point farthest from the chord and points[last]
    // (a range with last < first wraps); the default ellipse when there is none.
    static Ellipse circleThroughRange(const PointFVector& points, unsigned first, unsigned last);

    double getScale() const { return scale; }
    double getA() const { return A; }
    double getC() const { return C; }
    double getHalfB() const { return halfB; }
    double getHalfD() const { return halfD; }
    double getHalfE() const { return halfE; }
    double getF() const { return F; }
    double getJ() const { return J; }
    double getDelta() const { return Delta; }
    double getI() const { return I; }
    double getLambda1() const { return lambda1; }
    double getLambda2() const { return lambda2; }
    const PointF& getFocus1() const { return focus1; }
    const PointF& getFocus2() const { return focus2; }

private:
    void computeInvariants();
    void computeCenter();
    void computeEigenvalues();
    void computeAxes();
    void computeFoci();

    double scale;
    double A;
    double C;
    double halfB;
    double halfD;
    double halfE;
    double F;
    double J;
    double Delta;
    double I;
    PointF centre;
    double lambda1;
    double lambda2;
    double semiMajor;
    double semiMinor;
    Line majorAxis;
    Line minorAxis;
    PointF focus1;
    PointF focus2;
};

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_ELLIPSE_H
