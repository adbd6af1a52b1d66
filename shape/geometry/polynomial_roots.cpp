// Closed-form roots: the quadratic formula and the trigonometric / Cardano forms of the cubic.
#include "polynomial_roots.h"

#include <cmath>

#include "shape/geometry/tolerance.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Finds real roots in closed form, with one absolute tolerance deciding when a leading
// coefficient, a discriminant or a difference between two terms counts as zero. The cubic hands
// its lower coefficients to the quadratic when its leading one is too small, and the quadratic
// falls back to the linear equation in the same way. The output is emptied before roots are added,
// and it stays empty when no real root is found or when only the constant term is left.
void solveQuadratic(double a, double b, double c, std::vector<double>& out)
{
    const double e = LooseDoubleTolerance;
    out.clear();
    if (std::fabs(a) >= e) {
        const double d = b * b - 4 * a * c;
        if (std::fabs(d) <= e) {
            out.push_back(-b / (2 * a));
        } else if (d > e) {
            const double root = std::sqrt(d);
            out.push_back((-b - root) / (2 * a));
            out.push_back((root - b) / (2 * a));
        }
        return;
    }
    if (std::fabs(b) > e) {
        out.push_back(-c / b);
    }
}

void solveCubic(double a, double b, double c, double d, std::vector<double>& out)
{
    const double e = LooseDoubleTolerance;
    if (std::fabs(a) < e) {
        solveQuadratic(b, c, d, out);
        return;
    }
    out.clear();
    const double bb = b / a;
    const double cc = c / a;
    const double dd = d / a;
    const double q = (bb * bb - 3 * cc) / 9;
    const double r = (2 * bb * bb * bb - 9 * bb * cc + 27 * dd) / 54;
    const double q3 = q * q * q;
    const double third = bb / 3;
    if (r * r < q3) {
        const double theta = std::acos(r / std::sqrt(q3)) / 3;
        const double m = -2 * std::sqrt(q);
        const double twoThirdsPi = 2.0943951023931953;
        out.push_back(m * std::cos(theta) - third);
        out.push_back(m * std::cos(theta + twoThirdsPi) - third);
        out.push_back(m * std::cos(theta - twoThirdsPi) - third);
        return;
    }
    // -0.0 counts as negative.
    const double sg = std::signbit(r) ? -1.0 : 1.0;
    const double big = -sg * std::pow(std::fabs(r) + std::sqrt(r * r - q3), 1.0 / 3.0);
    // The two cube-root terms have the product q, so the second comes from a division, skipped
    // when big is near zero.
    const double small = std::fabs(big) >= e ? q / big : 0.0;
    out.push_back(big + small - third);
    // Equal terms mean a repeated root: x^3 - 3x + 2 gives q = 1, r = 1 and big = small = -1, so
    // -2 is followed by 1.
    if (std::fabs(big - small) <= e) {
        out.push_back(-big - third);
    }
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
