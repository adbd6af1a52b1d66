// Rigid least-squares alignment of an idealised outline and its hand-over to the polygon context.
#include "vertex_adjustment.h"

#include <cmath>

#include "shape/analyzers/sshape_context.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

namespace {

// Sum of squared distances between the target and the centred points turned by (sine, cosine).
float rotationResidual(const PointFVector& points, const PointF& pc, const PointFVector& target, const PointF& tc,
                       float sine, float cosine)
{
    float sum = 0.0f;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const PointF p = points[k] - pc;
        const PointF t = target[k] - tc;
        const float dx = t.x - (p.x * cosine - p.y * sine);
        const float dy = t.y - (p.y * cosine + p.x * sine);
        sum += dx * dx + dy * dy;
    }
    return sum;
}

}  // namespace

void alignToPoints(PointFVector& points, const PointFVector& target)
{
    if (points.size() != target.size()) {
        return;
    }
    const PointF tc = centroid(target);
    const PointF pc = centroid(points);
    float h0 = 0.0f;
    float h1 = 0.0f;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const PointF t = target[k] - tc;
        const PointF p = points[k] - pc;
        h0 += t.y * p.x - t.x * p.y;
        h1 += t.y * p.y + t.x * p.x;
    }
    const float r = std::sqrt(h0 * h0 + h1 * h1);
    float sine = 0.0f;
    float cosine = 1.0f;
    if (r != 0.0f) {
        // The two stationary angles of the residual; the one that really fits better wins.
        const float plus = rotationResidual(points, pc, target, tc, h0 / r, h1 / r);
        const float minus = rotationResidual(points, pc, target, tc, h0 / -r, h1 / -r);
        const float m = plus < minus ? r : -r;
        sine = h0 / m;
        cosine = h1 / m;
    }
    for (PointF& point : points) {
        const PointF p = point - pc;
        point = PointF(p.x * cosine - p.y * sine + tc.x, p.y * cosine + p.x * sine + tc.y);
    }
}

void adjustVertexes(SShape::SShapeContext& context, const IVertexesAdjuster& adjuster, bool align)
{
    PointFVector adjusted = adjuster.adjust(context);
    if (align) {
        const PointFVector current = context.getVertexes();
        alignToPoints(adjusted, current);
    }
    context.clearVertexes();
    for (const PointF& p : adjusted) {
        context.addVertex(p);
    }
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
