// Standardizing: four shape types get an idealised form. A cube's front face becomes a rectangle, the
// inner lines of a predefined-process box move to one eighth of the box from either side, the two
// curves of a wave get control points mirrored about their chord midpoints, and the wavy edge of a
// document symbol gets a fixed profile. Every other object is left alone.
#ifndef SHAPE_BEAUTIFIER_SHAPE_STANDARDIZE_H
#define SHAPE_BEAUTIFIER_SHAPE_STANDARDIZE_H

#include "shape/beautifier/scene.h"

namespace NRR {
namespace Beautifier {

class ShapeStandardize : public SceneObjectImplVisitor {
public:
    // A shape of the four types gets a new ShapeInfo of the same type and relevance (so it no longer
    // shares its geometry with the ShapeInfo it was added from) and its outline is invalidated. A shape
    // with fewer points than its type's layout is left unchanged.
    void visit(SceneObjectShapeImpl& object) override;
    void visit(SceneObjectPolylineImpl&) override {}
    void visit(SceneObjectPolygonImpl&) override {}
    void visit(SceneObjectConnectorImpl&) override {}
};

// Standardizes every object of the scene in order; true.
bool processShapeStandardize(Scene& scene);

}  // namespace Beautifier
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_SHAPE_STANDARDIZE_H
