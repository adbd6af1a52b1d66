// Circumscribing: shapes drawn roughly inside other shapes are made exactly inscribed (moved, scaled
// and turned by the fits of circumscribing_fits.h), and each enclosing shape becomes the parent of the
// shape fitted into it, so that aligning later carries the child along with its parent.
#ifndef SHAPE_BEAUTIFIER_SCENE_CIRCUMSCRIBING_H
#define SHAPE_BEAUTIFIER_SCENE_CIRCUMSCRIBING_H

#include "shape/beautifier/beautifier_settings.h"
#include "shape/beautifier/scene.h"

namespace NRR {
namespace Beautifier {

// Pairs every shape without a parent with the shape it fits into best (ties: the lower index), links
// the pairs (of two shapes that fit into each other, the one with the lower score is the parent) and
// moves each fitted shape along its chain of fits, all computed from the geometry as the stage found
// it. No parent link is made that would close a cycle. False for a scene without objects, else true.
bool processShapeCircumscribing(Scene& scene, const SceneBeautifierSettings& settings);

}  // namespace Beautifier
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_SCENE_CIRCUMSCRIBING_H
