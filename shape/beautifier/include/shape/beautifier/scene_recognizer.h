// NRR::Beautifier::SceneRecognizer turns pen strokes into scene objects: shapes through the recognition
// pipeline and connectors through the connector recognizer, each accepted result becoming a shape,
// polyline, polygon or connector object; the strokes a result used are dropped before the next pass.
// NRR::Beautifier::SceneConverter turns objects back into strokes by sampling their outlines.
#ifndef SHAPE_BEAUTIFIER_SCENE_RECOGNIZER_H
#define SHAPE_BEAUTIFIER_SCENE_RECOGNIZER_H

#include <vector>

#include "shape/beautifier/scene.h"
#include "shape/beautifier/scene_stroke.h"
#include "shape/geometry/recognition_context.h"

namespace NRR {
namespace Beautifier {

class SceneRecognizer {
public:
    static const int SceneRecognitionMode_None = 0;
    static const int SceneRecognitionMode_Shapes = 1;
    static const int SceneRecognitionMode_Connectors = 2;
    static const int SceneRecognitionMode_ShapesAndConnectors = 3;

    SceneRecognizer() = default;

    // Mode 3 reads closed shapes first, then connectors, then the remaining shapes. True when the scene
    // holds more objects afterwards. Points without a finite position are dropped first, and nothing
    // is thrown to the caller.
    bool recognize(Scene& scene, const SceneStrokeVector& strokes, const Recognition::RecognitionContext& context,
                   int mode = SceneRecognitionMode_ShapesAndConnectors) const;
};

class SceneConverter {
public:
    // One stroke per outline segment of object index (128 points per arc or curve, 5 per line); empty
    // for an index past the last object.
    SceneStrokeVector convert2Strokes(const Scene& scene, std::size_t index) const;
    // One list per object, in scene order.
    std::vector<SceneStrokeVector> convert2Strokes(const Scene& scene) const;
};

}  // namespace Beautifier
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_SCENE_RECOGNIZER_H
