// Real roots of quadratic and cubic equations in double precision, used to intersect ellipses and
// Bezier curves with lines.
#ifndef SHAPE_GEOMETRY_POLYNOMIAL_ROOTS_H
#define SHAPE_GEOMETRY_POLYNOMIAL_ROOTS_H

#include <vector>

namespace NRR {
namespace RecognitionAlgorithms {

// Clears out, then appends the real roots of a*x^2 + b*x + c = 0 (a double root once); a leading
// coefficient below 2.22e-11 makes it linear.
void solveQuadratic(double a, double b, double c, std::vector<double>& out);

// Clears out, then appends the real roots of a*x^3 + b*x^2 + c*x + d = 0: three in trigonometric order
// when there are three, else one (or one and a double root).
void solveCubic(double a, double b, double c, double d, std::vector<double>& out);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_POLYNOMIAL_ROOTS_H
