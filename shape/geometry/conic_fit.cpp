// Scatter matrix of (x^2, xy, y^2, x, y, 1) against the ellipse constraint matrix.
#include "shape/geometry/conic_fit.h"

#include "eigen_fit.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Fits an ellipse by summing the points into a scatter matrix and taking the first candidate
// coefficient vector that normalizes.
template bool largestRealEigenvector<6>(const Eigen::Matrix<float, 6, 6>&, Eigen::Matrix<float, 6, 1>&);

bool fitConic(const PointFVector& points, Conic& out)
{
    using Matrix6f = Eigen::Matrix<float, 6, 6>;
    using Vector6f = Eigen::Matrix<float, 6, 1>;
    Matrix6f scatter = Matrix6f::Zero();
    for (const PointF& p : points) {
        Vector6f d;
        d << p.x * p.x, p.x * p.y, p.y * p.y, p.x, p.y, 1.0f;
        scatter += d * d.transpose();
    }
    Matrix6f constraint = Matrix6f::Zero();
    // These entries make v^T * constraint * v equal 4AC - B*B, which is positive for an ellipse.
    constraint(0, 2) = 2.0f;
    constraint(2, 0) = 2.0f;
    constraint(1, 1) = -1.0f;
    for (const Vector6f& v : fitCandidates<6>(scatter, constraint)) {
        // normalized() rejects candidates that are not ellipses and leaves out untouched, so a
        // false result does not change it.
        if (Conic(v(0), v(1), v(2), v(3), v(4), v(5)).normalized(out)) {
            return true;
        }
    }
    return false;
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
