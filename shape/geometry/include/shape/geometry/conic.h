// NRR::Conic, the single-precision record of A*x^2 + B*x*y + C*y^2 + D*x + E*y + F = 0 (full
// coefficients) that the direct least-squares ellipse fit produces, with its own small geometry. The
// cleared conic (all zero) stands for "no conic".
#ifndef SHAPE_GEOMETRY_CONIC_H
#define SHAPE_GEOMETRY_CONIC_H

#include <utility>
#include <vector>

#include "shape/geometry/point_vector.h"

namespace NRR {

class Conic {
public:
    Conic() : A(0), B(0), C(0), D(0), E(0), F(0) {}
    Conic(float a, float b, float c, float d, float e, float f) : A(a), B(b), C(c), D(d), E(e), F(f) {}

    void clear() { *this = Conic(); }
    float getA() const { return A; }
    float getB() const { return B; }
    float getC() const { return C; }
    float getD() const { return D; }
    float getE() const { return E; }
    float getF() const { return F; }

    // 4AC - B^2 > 0.
    bool isEllipse() const { return 4 * A * C - B * B > 0; }
    float valueAt(const PointF& p) const;
    float squaredValueAt(const PointF& p) const;
    // The centre of an ellipse; (0, 0) for other conics.
    PointF center() const;
    bool isInside(const PointF& p) const;
    // The same ellipse scaled about its centre by k; a plain copy for k <= 0 or a non-ellipse.
    Conic scaledAboutCenter(float k) const;
    // Where the ray from the centre toward p meets the ellipse; the infinite point when there is none.
    PointF boundaryPointToward(const PointF& p) const;
    // The ellipse with this centre, one semi-axis vector and the length of the perpendicular one; the
    // cleared conic for a zero axis or length.
    static Conic fromAxes(const PointF& centre, const PointF& axis, float otherLength);
    // Scaled so that 4AC - B^2 = 1; false (out untouched) when it is not positive.
    bool normalized(Conic& out) const;
    // The two semi-axis vectors, longer first; zeros when they cannot be found.
    std::pair<PointF, PointF> axisVectors() const;
    // Per point, the gap to the ellipse along the ray from the centre; FLT_MAX for a non-ellipse.
    std::vector<float> ellipseDistances(const PointFVector& points) const;

private:
    float A, B, C, D, E, F;
};

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_CONIC_H
