// The style record behind its handle.
#include "shape/beautifier/scene_stroke.h"

namespace NRR {
namespace Beautifier {

// Holds a stroke's width, color and pen in a separately allocated record; each style object makes
// its own, starting from zeros or from the copied style's values, and the getters and setters work
// through it.
struct SceneStrokeStylePrivate {
    std::int32_t width = 0;
    std::int32_t color = 0;
    std::int32_t pen = 0;
};

SceneStrokeStyle::SceneStrokeStyle() : d(new SceneStrokeStylePrivate) {}

SceneStrokeStyle::SceneStrokeStyle(const SceneStrokeStyle& other) : d(new SceneStrokeStylePrivate(*other.d)) {}

// Copies the three values into the record this object already has, so nothing is allocated and
// self-assignment leaves the values unchanged.
SceneStrokeStyle& SceneStrokeStyle::operator=(const SceneStrokeStyle& other)
{
    *d = *other.d;
    return *this;
}

SceneStrokeStyle::~SceneStrokeStyle() = default;

void SceneStrokeStyle::setWidth(std::int32_t width) { d->width = width; }
std::int32_t SceneStrokeStyle::getWidth() const { return d->width; }
void SceneStrokeStyle::setColor(std::int32_t color) { d->color = color; }
std::int32_t SceneStrokeStyle::getColor() const { return d->color; }
void SceneStrokeStyle::setPen(std::int32_t pen) { d->pen = pen; }
std::int32_t SceneStrokeStyle::getPen() const { return d->pen; }

}  // namespace Beautifier
}  // namespace NRR
