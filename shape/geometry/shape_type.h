// The 109 shape types, their names and the process-wide type tables (the reportable types, the types
// that are off unless a caller turns them on, the axis angles shapes snap to). The tables are built
// once, on first use during library load, and only read afterwards.
#ifndef SHAPE_GEOMETRY_SHAPE_TYPE_H
#define SHAPE_GEOMETRY_SHAPE_TYPE_H

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace NRR {
namespace Recognition {

// Scoped, so that enumerators such as Line or Rect do not hide the geometry types of the same name.
enum class ShapeType : std::int32_t {
#define SHAPE_TYPE(enumerator, id, name) enumerator = id,
#include "geometry/shape_types.def"
#undef SHAPE_TYPE
};

const int ShapeTypeCount = 109;

using ShapeTypeVector = std::vector<ShapeType>;

inline ShapeType shapeTypeFromId(std::int32_t id) { return static_cast<ShapeType>(id); }
inline std::int32_t shapeTypeId(ShapeType type) { return static_cast<std::int32_t>(type); }

// Id -> name for the 109 types.
const std::map<ShapeType, std::string>& shapeTypeNames();
// The name of a type; the empty string for an id outside 0..108.
std::string shapeTypeName(ShapeType type);
// The 64 types the recognizer may report.
const std::set<ShapeType>& supportedShapeTypes();
// The 9 reportable types that stay off unless a caller enables them.
const std::set<ShapeType>& defaultDisabledShapeTypes();
// All 109 ids.
const std::set<ShapeType>& allShapeTypes();
// 0, pi/2, pi, 3*pi/2, 2*pi: the directions ShapePropertiesBase::adjustToAxis snaps to.
const std::vector<float>& axisAngles();
// Connector types and connector point types that the connector recognizer drops; always empty.
const std::vector<int>& rejectedConnectorTypes();
const std::vector<int>& rejectedConnectorPointTypes();

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_SHAPE_TYPE_H
