// The 109 shape types, their names, what the table says of each, and the process-wide type tables (the reportable types, the types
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
#define SHAPE_TYPE(enumerator, id, ...) enumerator = id,
#include "shape/geometry/shape_types.def"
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
// What the table of types (shape_types.def) says of each type beside its id and name, for the code
// that would otherwise switch over types to find a number or a kind.
enum class LinkOutline : std::uint8_t { None, Polygon, Polyline, Recipe };
enum class ReferenceEdgeRule : std::uint8_t {
    None, Edge01, Edge12, Edge23, AlignedEither, AlignedHorizontal, Tips5Horizontal, Tips4Either, AngleSide,
};

struct ShapeTypeFacts {
    int vertices;  // link vertices; -1 for one per recognised point
    int middles;   // link middle points; -1 for one per recognised point
    LinkOutline outline;
    ReferenceEdgeRule edge;
    bool keepsAspectRatio;
    bool cornerPoints;  // the recognised points are the corners of the area's polygon
};

// The row of the type. An id outside 0..108 gets the row of a type the table says nothing of:
// -1 vertices and middles, no outline, the edge from point 0 to point 1, no flags.
const ShapeTypeFacts& shapeTypeFacts(ShapeType type);

// Connector types and connector point types that the connector recognizer drops; always empty.
const std::vector<int>& rejectedConnectorTypes();
const std::vector<int>& rejectedConnectorPointTypes();

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_SHAPE_TYPE_H
