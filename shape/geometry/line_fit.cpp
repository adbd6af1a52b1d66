// The line fit works on points scaled into the unit box of their bounds, which keeps the scatter
// matrix well conditioned for stroke coordinates in the thousands.
#include "line_fit.h"

#include <algorithm>
#include <cmath>

#include "eigen_fit.h"
#include "shape/geometry/rect.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Fits a line in two layers. The outer one rescales the points and hands them to the equation fit,
// which solves a constrained 3x3 eigenproblem through the candidates of eigen_fit.h. It then trims
// the resulting infinite line to the extent of the points and maps that segment back to stroke
// coordinates.
template bool largestRealEigenvector<3>(const Eigen::Matrix<float, 3, 3>&, Eigen::Matrix<float, 3, 1>&);

bool fitLineEquation(const PointFVector& points, Line& out)
{
    Eigen::Matrix3f scatter = Eigen::Matrix3f::Zero();
    for (const PointF& p : points) {
        const Eigen::Vector3f d(p.x, p.y, 1.0f);
        scatter += d * d.transpose();
    }
    // Only a and b are constrained, so c stays free and the line need not pass near the origin.
    Eigen::Matrix3f constraint = Eigen::Matrix3f::Zero();
    constraint(0, 0) = 1.0f;
    constraint(1, 1) = 1.0f;
    for (const Eigen::Vector3f& v : fitCandidates<3>(scatter, constraint)) {
        if (Line::fromEquation(v(0), v(1), v(2), out)) {
            return true;
        }
    }
    return false;
}

bool fitLine(const PointFVector& points, Line& out)
{
    const RectF bounds = RectF::boundingRect(points);
    const float left = bounds.left();
    const float top = bounds.top();
    // One scale serves both axes, since separate ones would change which line is nearest. Bounds
    // from (100, 200) to (300, 250) give size 200, and the far corner becomes (1, 0.25).
    const float size = std::max(std::fabs(bounds.right() - left), std::fabs(bounds.bottom() - top));
    if (!(size > 0.0f)) {
        return false;
    }
    PointFVector normalised;
    normalised.reserve(points.size());
    for (const PointF& p : points) {
        normalised.emplace_back((p.x - left) / size, (p.y - top) / size);
    }
    Line fitted;
    if (!fitLineEquation(normalised, fitted)) {
        return false;
    }
    const PointF direction = fitted.p2 - fitted.p1;
    // Only the order of the positions matters, so direction needs no unit length. The segment
    // follows the fitted direction, not the order of the points.
    std::size_t lowest = 0;
    std::size_t highest = 0;
    float lowestPosition = 0.0f;
    float highestPosition = 0.0f;
    for (std::size_t i = 0; i < normalised.size(); ++i) {
        const PointF q = normalised[i] - fitted.p1;
        const float position = q.x * direction.x + q.y * direction.y;
        if (i == 0 || position < lowestPosition) {
            lowestPosition = position;
            lowest = i;
        }
        if (i == 0 || position > highestPosition) {
            highestPosition = position;
            highest = i;
        }
    }
    const PointF from = fitted.projectPoint(normalised[lowest]);
    const PointF to = fitted.projectPoint(normalised[highest]);
    out = Line(PointF(left + size * from.x, top + size * from.y), PointF(left + size * to.x, top + size * to.y));
    return true;
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
