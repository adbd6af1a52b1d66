// The ellipse has semi-axis o along the parallelogram's second side and m across it; points are taken
// at polar angles (not at the ellipse parameter), then turned and moved onto the parallelogram.
#include "inscribed_ellipse_arc.h"

#include <cmath>

namespace NRR {

PointFVector sampleInscribedEllipseArc(const PointFVector& corners, float start, float end, unsigned steps)
{
    PointFVector out;
    if (steps == 0 || corners.size() < 4) {
        return out;
    }
    const PointF& p0 = corners[0];
    const PointF& p1 = corners[1];
    const PointF& p2 = corners[2];
    const PointF u = p1 - p0;
    const PointF v = p2 - p1;
    const float m = 0.5f * u.length();
    const float o = 0.5f * v.length();
    if (m == 0.0f && o == 0.0f) {
        return out;
    }
    const float phi = PointF::orientedAngle(PointF(1.0f, 0.0f), v);
    const float increment = (end - start) / static_cast<float>(steps);
    out.reserve(steps + 1);
    for (unsigned i = 0; i <= steps; ++i) {
        const float theta = (start - phi) + static_cast<float>(i) * increment;
        const float s = std::sin(theta);
        const float c = std::cos(theta);
        const float r = o * m / std::sqrt(o * o * (s * s) + m * m * (c * c));
        out.emplace_back(r * c, r * s);
    }
    const PointF centre((p0.x + p2.x) * 0.5f, (p0.y + p2.y) * 0.5f);
    const double sinPhi = std::sin(static_cast<double>(phi));
    const double cosPhi = std::cos(static_cast<double>(phi));
    for (PointF& p : out) {
        p = PointF::rotate(p, PointF(0.0f, 0.0f), sinPhi, cosPhi) + centre;
    }
    return out;
}

}  // namespace NRR
