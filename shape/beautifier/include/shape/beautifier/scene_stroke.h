// The stroke records that cross the library's interface with a scene: a drawing style, which the library
// carries between strokes and scene objects without interpreting, and a stroke of points with its style.
#ifndef SHAPE_BEAUTIFIER_SCENE_STROKE_H
#define SHAPE_BEAUTIFIER_SCENE_STROKE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "shape/geometry/point_vector.h"

namespace NRR {
namespace Beautifier {

struct SceneStrokeStylePrivate;

class SceneStrokeStyle {
public:
    // Width, color and pen all 0.
    SceneStrokeStyle();
    SceneStrokeStyle(const SceneStrokeStyle& other);
    SceneStrokeStyle& operator=(const SceneStrokeStyle& other);
    ~SceneStrokeStyle();

    // The width is an opaque 32-bit value of the application's, kept as an integer so that every copy
    // is bit for bit the value that was stored.
    void setWidth(std::int32_t width);
    std::int32_t getWidth() const;
    void setColor(std::int32_t color);
    std::int32_t getColor() const;
    void setPen(std::int32_t pen);
    std::int32_t getPen() const;

private:
    std::unique_ptr<SceneStrokeStylePrivate> d;
};

struct SceneStroke {
    SceneStroke() = default;
    explicit SceneStroke(const PointFVector& strokePoints) : points(strokePoints) {}
    SceneStroke(const PointFVector& strokePoints, const SceneStrokeStyle& strokeStyle)
        : points(strokePoints), style(strokeStyle)
    {
    }

    PointFVector points;
    SceneStrokeStyle style;
};

using SceneStrokeVector = std::vector<SceneStroke>;

}  // namespace Beautifier
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_SCENE_STROKE_H
