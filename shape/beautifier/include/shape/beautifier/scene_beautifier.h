// NRR::Beautifier::SceneBeautifier, the entry point of scene beautification: it keeps its own copy of
// the settings and runs the stages that a bit set selects over a scene, in one fixed order, or one
// stage alone. The stages change the scene in place.
#ifndef SHAPE_BEAUTIFIER_SCENE_BEAUTIFIER_H
#define SHAPE_BEAUTIFIER_SCENE_BEAUTIFIER_H

#include "shape/beautifier/beautifier_settings.h"
#include "shape/beautifier/scene.h"

namespace NRR {
namespace Beautifier {

class SceneBeautifier {
public:
    static const unsigned PROCESS_AXIS_ADJUSTING = 1;
    static const unsigned PROCESS_ADJUSTING = 2;  // aligning
    static const unsigned PROCESS_STANDARTIZE = 4;
    static const unsigned PROCESS_CIRCUMSCRIBING = 8;
    static const unsigned PROCESS_LINKING = 16;
    static const unsigned PROCESS_ALL = 255;

    // Later changes to the caller's settings do not reach the beautifier.
    explicit SceneBeautifier(const SceneBeautifierSettings& settings = SceneBeautifierSettings());

    // Records where connector and polyline ends are attached (before anything moves), then runs
    // standardizing, axis adjusting, circumscribing and aligning as selected, and finally moves the
    // recorded ends onto their attachments. Bits outside the named ones are ignored. True.
    bool process(Scene& scene, unsigned flags = PROCESS_ALL) const;

    // One stage alone, returning what the stage reports.
    bool processShapeLinking(Scene& scene) const;
    bool processShapeStandardize(Scene& scene) const;
    bool processShapeAdjustingToAxis(Scene& scene) const;
    bool processShapeCircumscribing(Scene& scene) const;
    bool processShapeAligning(Scene& scene) const;


private:
    SceneBeautifierSettings settings;
};

}  // namespace Beautifier
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_SCENE_BEAUTIFIER_H
