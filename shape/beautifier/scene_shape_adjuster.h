// Axis adjusting: shapes whose rotation lies near an axis angle are turned onto it, and the nearly
// horizontal or vertical edges of polylines and polygons are made exactly so by moving both end points
// onto their mean. Geometry changes in place; objects are never added, removed or relinked.
#ifndef SHAPE_BEAUTIFIER_SCENE_SHAPE_ADJUSTER_H
#define SHAPE_BEAUTIFIER_SCENE_SHAPE_ADJUSTER_H

#include "shape/beautifier/beautifier_settings.h"
#include "shape/beautifier/scene.h"

namespace NRR {
namespace Beautifier {

// Snaps the nearly horizontal, then the nearly vertical edges of the closed ring of points (the edge from
// the last point back to the first included), an edge only when neither neighbouring edge turns by more
// than the tolerance. False, touching nothing, for fewer than two points; true otherwise.
bool adjustPointsToAxis(PointFVector& points, float tolerance);

class SceneShapeAdjuster : private SceneObjectImplVisitor {
public:
    explicit SceneShapeAdjuster(const SceneBeautifierSettings& settings) : settings(settings) {}

    // Adjusts every object of the scene in index order; always true.
    bool adjust(Scene& scene);

private:
    void visit(SceneObjectShapeImpl& object) override;
    void visit(SceneObjectPolylineImpl& object) override;
    void visit(SceneObjectPolygonImpl& object) override;
    void visit(SceneObjectConnectorImpl& object) override;

    const SceneBeautifierSettings& settings;
};

// The axis adjusting stage over a whole scene; always true.
bool processShapeAdjustingToAxis(Scene& scene, const SceneBeautifierSettings& settings);

}  // namespace Beautifier
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_SCENE_SHAPE_ADJUSTER_H
