// The beautifier driver: the fixed order of the stages.
#include "shape/beautifier/scene_beautifier.h"

#include "shape/beautifier/scene_aligning.h"
#include "scene_circumscribing.h"
#include "scene_shape_adjuster.h"
#include "shape/beautifier/scene_shape_linker.h"
#include "shape_standardize.h"

namespace NRR {
namespace Beautifier {

const unsigned SceneBeautifier::PROCESS_AXIS_ADJUSTING;
const unsigned SceneBeautifier::PROCESS_ADJUSTING;
const unsigned SceneBeautifier::PROCESS_STANDARTIZE;
const unsigned SceneBeautifier::PROCESS_CIRCUMSCRIBING;
const unsigned SceneBeautifier::PROCESS_LINKING;
const unsigned SceneBeautifier::PROCESS_ALL;

SceneBeautifier::SceneBeautifier(const SceneBeautifierSettings& settings) : settings(settings) {}

bool SceneBeautifier::process(Scene& scene, unsigned flags) const
{
    // Linking is split around the other stages: the ends are recorded on the geometry as drawn and put
    // back onto what they were attached to once everything else has moved, so connectors follow their
    // shapes.
    SceneShapeLinker linker(settings);
    if ((flags & PROCESS_LINKING) != 0) {
        linker.collectLinks(scene);
    }
    if ((flags & PROCESS_STANDARTIZE) != 0) {
        Beautifier::processShapeStandardize(scene);
    }
    if ((flags & PROCESS_AXIS_ADJUSTING) != 0) {
        Beautifier::processShapeAdjustingToAxis(scene, settings);
    }
    // Circumscribing before aligning, so aligning carries the fitted shapes with their parents.
    if ((flags & PROCESS_CIRCUMSCRIBING) != 0) {
        Beautifier::processShapeCircumscribing(scene, settings);
    }
    if ((flags & PROCESS_ADJUSTING) != 0) {
        Beautifier::processShapeAligning(scene, settings);
    }
    if ((flags & PROCESS_LINKING) != 0) {
        linker.applyLinks(scene);
    }
    return true;
}

bool SceneBeautifier::processShapeLinking(Scene& scene) const { return Beautifier::processShapeLinking(scene, settings); }

bool SceneBeautifier::processShapeStandardize(Scene& scene) const { return Beautifier::processShapeStandardize(scene); }

bool SceneBeautifier::processShapeAdjustingToAxis(Scene& scene) const
{
    return Beautifier::processShapeAdjustingToAxis(scene, settings);
}

bool SceneBeautifier::processShapeCircumscribing(Scene& scene) const
{
    return Beautifier::processShapeCircumscribing(scene, settings);
}

bool SceneBeautifier::processShapeAligning(Scene& scene) const { return Beautifier::processShapeAligning(scene, settings); }

}  // namespace Beautifier
}  // namespace NRR
