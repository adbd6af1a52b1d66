// Conic geometry in single precision; the semi-axes come from a self-adjoint eigen decomposition of the
// quadratic part.
#include "shape/geometry/conic.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <Eigen/Eigenvalues>

namespace NRR {

// Evaluates, builds and measures a conic held as six coefficients A to F. The other queries work
// from valueAt, through its sign or its difference from the value at center(). fromAxes turns axes
// into coefficients; axisVectors goes the other way and supplies ellipseDistances. Methods that
// need an ellipse test for one first and return a fallback when the test fails.
float Conic::valueAt(const PointF& p) const
{
    return A * p.x * p.x + B * p.x * p.y + C * p.y * p.y + D * p.x + E * p.y + F;
}

float Conic::squaredValueAt(const PointF& p) const
{
    const float v = valueAt(p);
    return v * v;
}

PointF Conic::center() const
{
    if (!isEllipse()) {
        return PointF(0, 0);
    }
    const float den = B * B / 4 - A * C;
    // Solves 2Ax + By + D = 0 and Bx + 2Cy + E = 0, where the gradient vanishes; den is negative
    // for an ellipse.
    return PointF((C * D / 2 - B * E / 4) / den, (A * E / 2 - B * D / 4) / den);
}

bool Conic::isInside(const PointF& p) const
{
    if (!isEllipse()) {
        return false;
    }
    const float v = valueAt(p);
    if (v == 0.0f) {
        return true;
    }
    // Inside, the value has the sign opposite to A, so negated coefficients work too: x*x + y*y -
    // 1 is -1 at the origin while A is 1.
    return (v > 0.0f) != (A > 0.0f);
}

Conic Conic::scaledAboutCenter(float k) const
{
    Conic out(*this);
    if (k <= 0.0f || !isEllipse()) {
        return out;
    }
    const float v = valueAt(center());
    // Only F changes, so the centre and proportions stay: a unit circle with k = 2 gets F = -4,
    // radius 2.
    out.F = F - v + v * k * k;
    return out;
}

PointF Conic::boundaryPointToward(const PointF& p) const
{
    if (!isEllipse()) {
        return PointF::infinitePoint();
    }
    const PointF c = center();
    const float vc = valueAt(c);
    const float vp = valueAt(p);
    if (vc == vp) {
        return PointF::infinitePoint();
    }
    // Along the ray the value is vc + t*t*(vp - vc), solved here for zero. On the unit circle p =
    // (2, 0) gives t = sqrt(1/4), the point (1, 0).
    return c + (p - c) * std::sqrt(std::fabs(vc / (vc - vp)));
}

Conic Conic::fromAxes(const PointF& centre, const PointF& axis, float otherLength)
{
    const float a = axis.x * axis.x + axis.y * axis.y;
    const float k = otherLength * otherLength;
    if (!(a > 0.0f) || !(k > 0.0f)) {
        return Conic();
    }
    const float theta = PointF::orientedAngle(PointF(1, 0), axis);
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    const float m = centre.y * s + centre.x * c;
    const float g = centre.x * s - centre.y * c;
    // Expands along^2 / a + across^2 / k = 1, where m and g are the centre's coordinates along and
    // across the axis.
    return Conic(c * c / a + s * s / k, 2 * c * s * (1 / a - 1 / k), s * s / a + c * c / k,
                 2 * (-(c * m) / a - s * g / k), 2 * (-(s * m) / a + c * g / k), m * m / a + g * g / k - 1);
}

bool Conic::normalized(Conic& out) const
{
    const float q = 4 * A * C - B * B;
    if (!(q > 0.0f)) {
        return false;
    }
    const float s = std::sqrt(q);
    if (s == 0.0f) {
        return false;
    }
    // Scales 4AC - B*B to 1; out is written on success only.
    out = Conic(A / s, B / s, C / s, D / s, E / s, F / s);
    return true;
}

std::pair<PointF, PointF> Conic::axisVectors() const
{
    const std::pair<PointF, PointF> none(PointF(0, 0), PointF(0, 0));
    if (!isEllipse()) {
        return none;
    }
    Eigen::Matrix2f quadratic;
    quadratic << A, B / 2, B / 2, C;
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix2f> solver(quadratic);
    if (solver.info() != Eigen::Success) {
        return none;
    }
    const PointF c = center();
    const float vc = F - valueAt(c);
    const float reach = std::max(c.length(), 1.0f);
    PointF axes[2];
    for (int k = 0; k < 2; ++k) {
        const PointF e(solver.eigenvectors()(0, k), solver.eigenvectors()(1, k));
        const PointF probe = c + e * reach;
        const float w = F - valueAt(probe) - vc;
        if (w == 0.0f) {
            return none;
        }
        // F cancels out, leaving valueAt(c) / (valueAt(c) - valueAt(probe)), so f * reach is the
        // semi-axis length: x*x/4 + y*y - 1 gives 2 along x.
        const float f = std::sqrt((F - vc) / w);
        axes[k] = e * (f * reach);
    }
    if (!(axes[0].length() > axes[1].length())) {
        std::swap(axes[0], axes[1]);
    }
    return {axes[0], axes[1]};
}

// Measures along the ray from the centre, not to the nearest boundary point: for the unit circle,
// (3, 0) gives 2. Without an ellipse, each entry stays FLT_MAX.
std::vector<float> Conic::ellipseDistances(const PointFVector& points) const
{
    std::vector<float> distances(points.size(), FLT_MAX);
    if (!isEllipse()) {
        return distances;
    }
    const PointF c = center();
    const std::pair<PointF, PointF> axes = axisVectors();
    const float r1 = axes.first.length();
    const float r2 = axes.second.length();
    const float vc = F - valueAt(c);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The mean semi-axis stands for points at the centre, where no ray direction exists.
        float distance = (r1 + r2) / 2;
        const PointF& p = points[i];
        const float w = F - valueAt(p) - vc;
        const float d = PointF::distance(p, c);
        if (w != 0.0f && d * d != 0.0f) {
            const float r2Along = (F - vc) / (w / (d * d));
            if (r2Along > 0.0f) {
                distance = std::fabs(std::sqrt(r2Along) - d);
            }
        }
        distances[i] = distance;
    }
    return distances;
}

}  // namespace NRR
