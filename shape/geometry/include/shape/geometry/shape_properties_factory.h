// The shape-properties factory: the process-wide registry that knows, for each shape type, which
// property class holds its geometry, with which reference pair, and how to draw its canonical figure
// in a rectangle. ShapeInfo never names a property class; it asks here.
#ifndef SHAPE_GEOMETRY_SHAPE_PROPERTIES_FACTORY_H
#define SHAPE_GEOMETRY_SHAPE_PROPERTIES_FACTORY_H

#include <map>

#include "shape/geometry/shape_properties_base.h"

namespace NRR {
namespace Recognition {

class ShapePropertiesFactory {
public:
    using CreateFunction = ShapePropertiesPtr (*)(const PointFVector& points);
    using CreateWithAngleFunction = ShapePropertiesPtr (*)(const PointFVector& points, float angle);
    using GeneratorFunction = void (*)(PointFVector& out, const RectF& rect);

    // Any callback may be null; in the registry only the generator ever is.
    struct Entry {
        CreateFunction create;
        CreateWithAngleFunction createWithAngle;
        GeneratorFunction generator;
    };

    // The registry, built once while the library loads and never changed.
    static const std::map<ShapeType, Entry>& instance();

    // A new properties object of the type's class; null for a type without geometry.
    static ShapePropertiesPtr create(ShapeType type, const PointFVector& points);
    static ShapePropertiesPtr createWithAngle(ShapeType type, const PointFVector& points, float angle);
    // The type's canonical figure in the rectangle; null unless the type has a generator.
    static ShapePropertiesPtr createInRect(ShapeType type, const RectF& rect);
};

// Creator callbacks for the registry rows: one instantiation per (class, type[, pair]).
template <class Properties, ShapeType Type>
ShapePropertiesPtr createProperties(const PointFVector& points)
{
    return ShapePropertiesPtr(new Properties(Type, points));
}

template <class Properties, ShapeType Type, unsigned First, unsigned Second>
ShapePropertiesPtr createPropertiesWithPair(const PointFVector& points)
{
    return ShapePropertiesPtr(new Properties(Type, points, std::uint32_t(First), std::uint32_t(Second)));
}

template <class Properties, ShapeType Type>
ShapePropertiesPtr createPropertiesWithAngle(const PointFVector& points, float angle)
{
    return ShapePropertiesPtr(new Properties(Type, points, angle));
}

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_SHAPE_PROPERTIES_FACTORY_H
