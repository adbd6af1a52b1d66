// Axis adjusting of shapes, polylines and polygons.
#include "scene_shape_adjuster.h"

#include <cmath>
#include <set>
#include <utility>

namespace NRR {
namespace Beautifier {

namespace {

// A wave's rotation is judged by its baseline, which the user draws far less level than an edge.
const float WaveAxisTolerance = 0.7853982f;  // 45 degrees

// (closeness to the axis, edge index), ascending.
using EdgeCandidates = std::set<std::pair<float, unsigned>>;

// One pass over the candidates of one axis: `along` reads or writes the coordinate that the snap makes
// equal (y for horizontal edges, x for vertical ones).
template <typename Coordinate>
void snapEdges(PointFVector& p, const EdgeCandidates& candidates, float cosLimit, Coordinate along)
{
    const unsigned n = static_cast<unsigned>(p.size());
    std::set<unsigned> frozen;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        const unsigned k = it->second;
        if (frozen.count(k) != 0) {
            continue;
        }
        const unsigned next = (k + 1) % n;
        const unsigned previous = (k + n - 1) % n;
        const unsigned afterNext = (k + 2) % n;
        const float mean = (along(p[k]) + along(p[next])) * 0.5f;
        PointF movedK = p[k];
        along(movedK) = mean;
        PointF movedNext = p[next];
        along(movedNext) = mean;
        // Neither neighbouring edge may turn by more than the tolerance.
        if (PointF::cosAngleAt(p[k], p[previous], movedK) >= cosLimit &&
            PointF::cosAngleAt(p[next], p[afterNext], movedNext) >= cosLimit) {
            p[k] = movedK;
            p[next] = movedNext;
            frozen.insert(next);
            frozen.insert(previous);
        }
    }
}

}  // namespace

bool adjustPointsToAxis(PointFVector& points, float tolerance)
{
    const unsigned n = static_cast<unsigned>(points.size());
    if (n < 2) {
        return false;
    }
    const float cosLimit = std::cos(tolerance);
    EdgeCandidates horizontal;
    EdgeCandidates vertical;
    for (unsigned k = 0; k < n; ++k) {
        const PointF& vertex = points[k];
        const PointF& next = points[(k + 1) % n];
        const float h = std::fabs(PointF::cosAngleAt(next, vertex, vertex + PointF(100.0f, 0.0f)));
        if (h > cosLimit) {
            horizontal.insert(std::make_pair(h, k));
        }
        const float v = std::fabs(PointF::cosAngleAt(next, vertex, vertex + PointF(0.0f, 100.0f)));
        if (v > cosLimit) {
            vertical.insert(std::make_pair(v, k));
        }
    }
    snapEdges(points, horizontal, cosLimit, [](PointF& q) -> float& { return q.y; });
    snapEdges(points, vertical, cosLimit, [](PointF& q) -> float& { return q.x; });
    return true;
}

bool SceneShapeAdjuster::adjust(Scene& scene)
{
    for (std::size_t i = 0; i < scene.getChildCount(); ++i) {
        scene.getChildImpl(i)->accept(static_cast<SceneObjectImplVisitor&>(*this));
    }
    return true;
}

void SceneShapeAdjuster::visit(SceneObjectShapeImpl& object)
{
    Recognition::ShapeInfo& shape = object.getShapeInfo();
    const float tolerance =
        shape.getShapeType() == Recognition::ShapeType::Wave ? WaveAxisTolerance : settings.alignSettings.shapeAngle;
    if (shape.adjustToAxis(tolerance)) {
        object.invalidateLinkSegments();
    }
}

void SceneShapeAdjuster::visit(SceneObjectPolylineImpl& object)
{
    if (adjustPointsToAxis(object.getPoints(), settings.alignSettings.polylineAngle)) {
        object.invalidateLinkSegments();
    }
}

void SceneShapeAdjuster::visit(SceneObjectPolygonImpl& object)
{
    if (adjustPointsToAxis(object.getPoints(), settings.alignSettings.polylineAngle)) {
        object.invalidateLinkSegments();
    }
}

void SceneShapeAdjuster::visit(SceneObjectConnectorImpl&) {}

bool processShapeAdjustingToAxis(Scene& scene, const SceneBeautifierSettings& settings)
{
    return SceneShapeAdjuster(settings).adjust(scene);
}

}  // namespace Beautifier
}  // namespace NRR
