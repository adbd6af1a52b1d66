// Construction of the derived quantities and the geometric queries of NRR::Ellipse.
#include "shape/geometry/ellipse.h"

#include <cmath>

#include "shape/geometry/circular_arc.h"
#include "determinant.h"
#include "polynomial_roots.h"

namespace NRR {

namespace {

// Normalisation and circle limit (10^5 * DBL_EPSILON).
const double Limit = LooseDoubleTolerance;

// Unit vector, or nothing for a zero vector.
bool normalise(double& x, double& y)
{
    // Both components are left untouched when the length is zero, so the caller can substitute a
    // direction of its own after a false return.
    const double l = std::sqrt(x * x + y * y);
    if (l == 0) {
        return false;
    }
    x /= l;
    y /= l;
    return true;
}

}  // namespace

Ellipse::Ellipse()
    : scale(1.0), A(0), C(0), halfB(0), halfD(0), halfE(0), F(0), J(0), Delta(0), I(0), centre(0, 0), lambda1(0),
      lambda2(0), semiMajor(0), semiMinor(0), majorAxis(), minorAxis(), focus1(0, 0), focus2(0, 0)
{
}

// Takes the x^2 and y^2 coefficients first, then half of the xy, x and y coefficients, then the
// constant. The order of the steps matters: the invariants need the scaled coefficients, the axes
// need the centre and eigenvalues, and the foci need the major axis.
Ellipse::Ellipse(double a, double c, double b2, double d2, double e2, double f) : Ellipse()
{
    A = a;
    C = c;
    halfB = b2;
    halfD = d2;
    halfE = e2;
    F = f;
    // Scaling makes A^2 + C^2 equal to 1, so multiples of one equation by a positive factor get
    // the same coefficients: (1, 1, 0, 0, 0, -1) and (2, 2, 0, 0, 0, -2) both become A = C =
    // 0.707, F = -0.707. The factor is positive, so signs survive.
    const double norm = A * A + C * C;
    if (norm > Limit) {
        scale = 1.0 / std::sqrt(norm);
        A *= scale;
        C *= scale;
        halfB *= scale;
        halfD *= scale;
        halfE *= scale;
        F *= scale;
    }
    computeInvariants();
    if (Delta != 0) {
        computeCenter();
        computeEigenvalues();
    }
    if (isEllipse()) {
        computeAxes();
    }
    if (Delta != 0) {
        computeFoci();
    }
}

void Ellipse::computeInvariants()
{
    // J is positive for an ellipse, negative for a hyperbola and 0 for a parabola; Delta is 0 for
    // a degenerate conic. determinant() returns exactly 0 once a pivot is too small, which is what
    // lets the constructor compare Delta with 0 directly.
    J = A * C - halfB * halfB;
    Delta = determinant({{A, halfB, halfD}, {halfB, C, halfE}, {halfD, halfE, F}});
    I = A + C;
}

void Ellipse::computeCenter()
{
    // The centre is where both partial derivatives vanish: A x + halfB y + halfD = 0 and halfB x +
    // C y + halfE = 0, solved by Cramer's rule with J as the divisor.
    centre = PointF(static_cast<float>((halfB * halfE - C * halfD) / J), static_cast<float>((halfB * halfD - A * halfE) / J));
}

void Ellipse::computeEigenvalues()
{
    const double d = I * I - 4 * J;
    if (d >= 0) {
        lambda1 = (I + std::sqrt(d)) / 2;
        lambda2 = (I - std::sqrt(d)) / 2;
    } else {
        lambda1 = lambda2 = I / 2;
    }
}

void Ellipse::computeAxes()
{
    // The scale factor cancels in these quotients. For x^2/4 + y^2 = 1, unscaled, Delta = -0.25,
    // lambda1 = 1 and lambda2 = 0.25, which gives sqrt(0.25 / 0.0625) = 2 and sqrt(0.25 / 0.25) =
    // 1.
    semiMajor = std::sqrt(-Delta / (lambda1 * lambda2 * lambda2));
    semiMinor = std::sqrt(-Delta / (lambda1 * lambda1 * lambda2));
    // A circle has no preferred direction and its eigenvector rows shrink to nothing, so the axes
    // are laid along x and y.
    if (std::fabs(semiMajor - semiMinor) < Limit) {
        majorAxis = Line(centre, PointF(static_cast<float>(centre.x + semiMajor), centre.y));
        minorAxis = Line(centre, PointF(centre.x, static_cast<float>(centre.y + semiMajor)));
        return;
    }
    // Eigenvectors of [[A, halfB], [halfB, C]]: u for lambda2 (the major direction), w for lambda1, each
    // from the second row of the eigen equation, (lambda - C, halfB). When halfB is 0 (or too small to
    // survive rounding) and the major axis is vertical (A > C), that row vanishes and its direction is
    // noise; the first row, (halfB, lambda - A), gives the same eigenvector exactly there, so the row
    // with the larger norm is used.
    double ux = lambda2 - C, uy = halfB;
    double wx = halfB, wy = lambda1 - A;
    if (halfB * halfB + (lambda2 - A) * (lambda2 - A) > ux * ux + uy * uy) {
        ux = halfB;
        uy = lambda2 - A;
    }
    if ((lambda1 - C) * (lambda1 - C) + halfB * halfB > wx * wx + wy * wy) {
        wx = lambda1 - C;
        wy = halfB;
    }
    // With negative A and C the eigenvalue nearer to zero is lambda1, not lambda2, and the two
    // lengths come out exchanged. Lengths and directions must be swapped together to stay paired.
    if (semiMajor < semiMinor) {
        std::swap(semiMajor, semiMinor);
        std::swap(ux, wx);
        std::swap(uy, wy);
    }
    // An eigenvector's sign is arbitrary. The major direction is made to point towards
    // non-negative x, and the minor one is then flipped to lie a quarter turn from it in the
    // x-to-y sense, which fixes the corner order of boundingCorners.
    if (ux < 0) {
        ux = -ux;
        uy = -uy;
    }
    if (ux * wy - uy * wx < 0) {
        wx = -wx;
        wy = -wy;
    }
    if (!normalise(ux, uy)) {
        ux = 1;
        uy = 0;
    }
    if (!normalise(wx, wy)) {
        wx = 1;
        wy = 0;
    }
    // Each axis line runs from the centre to a vertex, so p2 - p1 is the semi-axis vector that
    // boundingCorners relies on.
    majorAxis = Line(centre, PointF(static_cast<float>(centre.x + semiMajor * ux),
                                    static_cast<float>(centre.y + semiMajor * uy)));
    minorAxis = Line(centre, PointF(static_cast<float>(centre.x + semiMinor * wx),
                                    static_cast<float>(centre.y + semiMinor * wy)));
}

void Ellipse::computeFoci()
{
    // This is sqrt(semiMajor^2 - semiMinor^2) written with the invariants. For x^2/4 + y^2 = 1 it
    // is sqrt(0.75 * 0.25 / 0.0625) = sqrt(3). The vector (b, -a) runs along the line a x + b y +
    // c = 0.
    const double e = std::sqrt(std::sqrt(I * I - 4 * J) * std::fabs(Delta) / (J * J));
    const double a = majorAxis.a;
    const double b = majorAxis.b;
    const double l = std::sqrt(a * a + b * b);
    const double dx = b / l;
    const double dy = -a / l;
    focus1 = PointF(static_cast<float>(centre.x + e * dx), static_cast<float>(centre.y + e * dy));
    focus2 = PointF(static_cast<float>(centre.x - e * dx), static_cast<float>(centre.y - e * dy));
}

double Ellipse::valueAt(const PointF& p) const
{
    const double x = p.x;
    const double y = p.y;
    return A * x * x + C * y * y + 2 * halfB * x * y + 2 * halfD * x + 2 * halfE * y + F;
}

bool Ellipse::contains(const PointF& p) const
{
    const double v = valueAt(p);
    if (v == 0) {
        return true;
    }
    const int s = v > 0 ? 1 : -1;
    // Comparing with the sign at the centre makes the test independent of the sign of the
    // coefficients. For a hyperbola (J < 0) the centre lies between the branches, so the
    // comparison is reversed. Points exactly on the curve count as contained.
    const int t = valueAt(centre) > 0 ? 1 : -1;
    return J >= 0 ? s == t : s != t;
}

bool Ellipse::operator==(const Ellipse& o) const
{
    return tolerantEqual(A, o.A) && tolerantEqual(C, o.C) && tolerantEqual(halfB, o.halfB) &&
           tolerantEqual(halfD, o.halfD) && tolerantEqual(halfE, o.halfE) && tolerantEqual(F, o.F);
}

PointFVector Ellipse::boundingCorners() const
{
    const PointF u = majorAxis.p2 - majorAxis.p1;
    const PointF v = minorAxis.p2 - minorAxis.p1;
    // Consecutive corners: the first and third are opposite, so their midpoint is the centre, as
    // EllipticArc::fromPoints expects.
    return {centre + u + v, centre + u - v, centre - u - v, centre - u + v};
}

// Returns the point seen from the centre in direction angle, measured from x towards y; it is not
// the ellipse's parametric angle. theta0 cancels out of the final direction. With semi-axes 2 and
// 1 along x and y, an angle of pi/4 gives the offset (0.894, 0.894).
PointF Ellipse::pointAtAngle(double angle) const
{
    const float theta0 = majorAxis.b == 0.0f ? HalfPiF : std::atan(-majorAxis.a / majorAxis.b);
    const double psi = static_cast<double>(TwoPiF) - angle + theta0;
    // Converts the direction psi, relative to the major axis, into the parameter t with tan t =
    // (semiMajor / semiMinor) tan psi; atan2 keeps the quadrant.
    const double t = std::atan2(semiMajor * std::sin(psi), semiMinor * std::cos(psi));
    const double c0 = std::cos(static_cast<double>(theta0));
    const double s0 = std::sin(static_cast<double>(theta0));
    const double major = semiMajor * std::cos(t);
    const double minor = semiMinor * std::sin(t);
    return PointF(static_cast<float>(centre.x + major * c0 + minor * s0),
                  static_cast<float>(centre.y + major * s0 - minor * c0));
}

// The polar m X + h Y + l = 0 is the tangent when p lies on the curve. It is built from its points
// at x = 0 and x = 1, or at y = 0 and y = 1 when vertical; at the centre both m and h vanish and
// no line exists.
Line Ellipse::polarLine(const PointF& p) const
{
    const double x = p.x;
    const double y = p.y;
    const float m = static_cast<float>(A * x + halfB * y + halfD);
    const float h = static_cast<float>(halfB * x + C * y + halfE);
    const float l = static_cast<float>(halfD * x + halfE * y + F);
    if (h == 0.0f) {
        if (m == 0.0f) {
            return Line::invalid();
        }
        return Line(PointF(-l / m, 0.0f), PointF(-(h + l) / m, 1.0f));
    }
    return Line(PointF(0.0f, -l / h), PointF(1.0f, -(m + l) / h));
}

std::vector<double> Ellipse::yRootsAt(double x) const
{
    std::vector<double> roots;
    const double k = halfE + halfB * x;
    // A quarter of the discriminant of C y^2 + 2 k y + (A x^2 + 2 halfD x + F). A value at or just
    // below zero counts as a tangent and gives one root; a clear miss gives none.
    const double q = k * k - (2 * halfD * x + A * x * x + F) * C;
    if (q > 0) {
        roots.push_back((-halfE - halfB * x + std::sqrt(q)) / C);
        roots.push_back((-halfE - halfB * x - std::sqrt(q)) / C);
    } else if (std::fabs(q) < Limit) {
        roots.push_back((-halfE - halfB * x) / C);
    }
    return roots;
}

// Works on the infinite line: roots beyond p1 or p2 are kept. A vertical line cannot be written as
// y = g x + h, so it is solved for y instead.
PointFVector Ellipse::intersectSegment(const Line& line) const
{
    PointFVector points;
    if (line.b == 0.0f) {
        const float x = line.p1.x;
        for (double y : yRootsAt(x)) {
            points.emplace_back(x, static_cast<float>(y));
        }
        return points;
    }
    const float g = -line.a / line.b;
    const float h = -line.c / line.b;
    std::vector<double> roots;
    RecognitionAlgorithms::solveQuadratic(A + C * g * g + 2 * halfB * g, 2 * (halfB * h + C * g * h + halfD + halfE * g),
                                          2 * halfE * h + C * h * h + F, roots);
    for (double x : roots) {
        points.emplace_back(static_cast<float>(x), static_cast<float>(-(line.c + line.a * x) / line.b));
    }
    return points;
}

Ellipse Ellipse::circleThroughRange(const PointFVector& points, unsigned first, unsigned last)
{
    const std::size_t n = points.size();
    // A range past the points has nothing to pass through.
    if (last - first == 0 || last - first == 1 || first >= n || last >= n) {
        return Ellipse();
    }
    const Line chord(points[first], points[last]);
    const PointF infinite = PointF::infinitePoint();
    if (PointF::compare(chord.p1, infinite) || PointF::compare(chord.p2, infinite) || PointF::compare(chord.p1, chord.p2)) {
        return Ellipse();
    }
    // A range with last < first wraps past the end of the points: with 10 points, first = 8 and
    // last = 2, end is 12 and the loop visits 8, 9, 0, 1, 2.
    const std::size_t end = last < first ? last + n : last;
    const float norm = chord.a * chord.a + chord.b * chord.b;
    float best = 0.0f;
    std::size_t farthest = first;
    for (std::size_t i = first; i <= end; ++i) {
        if (norm == 0.0f) {
            continue;
        }
        const PointF& p = points[i % n];
        const float v = chord.a * p.x + chord.b * p.y + chord.c;
        const float d = v * v / norm;
        if (d > best) {
            best = d;
            farthest = i % n;
        }
    }
    // No point lies off the chord, so the range is straight and has no circle.
    if (farthest == first) {
        return Ellipse();
    }
    CircularArc arc(points[first], points[farthest], points[last]);
    arc.normalizeThroughPoint();
    if (PointF::compare(arc.centre, infinite)) {
        return Ellipse();
    }
    const float u = arc.centre.x;
    const float v = arc.centre.y;
    const float r = arc.radius();
    // Expands (x - u)^2 + (y - v)^2 = r^2; the constructor takes half of the linear terms, hence
    // -u and -v.
    return Ellipse(1.0, 1.0, 0.0, -u, -v, u * u + v * v - r * r);
}

}  // namespace NRR
