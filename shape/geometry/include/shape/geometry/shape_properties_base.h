// NRR::Recognition::ShapePropertiesBase, the geometry object behind every recognised shape: its type, its
// defining points, a reference pair of point indexes whose direction is the shape's rotation angle, and
// the virtual questions callers ask without knowing the class (closed? length? bounds? outline?).
#ifndef SHAPE_GEOMETRY_SHAPE_PROPERTIES_BASE_H
#define SHAPE_GEOMETRY_SHAPE_PROPERTIES_BASE_H

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "shape/geometry/point_vector.h"
#include "shape/geometry/rect.h"
#include "shape/geometry/shape_type.h"

namespace NRR {
namespace Recognition {

class ShapePropertiesBase {
public:
    // Pair (0, 0), angle 0.
    ShapePropertiesBase(ShapeType type, const PointFVector& points);
    // The pair is put in order and its direction becomes the angle. A pair that does not index
    // existing points (too few points for the type) falls back to (0, 0) and angle 0.
    ShapePropertiesBase(ShapeType type, const PointFVector& points, std::uint32_t first, std::uint32_t second);
    // Pair (0, 0); the angle is stored unchanged.
    ShapePropertiesBase(ShapeType type, const PointFVector& points, float angle);
    virtual ~ShapePropertiesBase();

    virtual ShapeType getShapeType() const;
    virtual std::string name() const;
    virtual boost::shared_ptr<ShapePropertiesBase> clone() const = 0;
    virtual bool isClosedShape() const = 0;
    virtual bool isComplexShape() const = 0;
    virtual float length() const = 0;
    // Bounding rectangle of the points; classes whose outline is generated use outlineBounds.
    virtual RectF getBounds() const;
    // Snaps the angle onto the nearest axis angle within the tolerance, turning the points about their
    // centroid; true when it turned the shape.
    virtual bool adjustToAxis(float tolerance);
    // The outline, one or more pieces with n points each.
    virtual VectorPointFVectors generatePoints(unsigned n) const = 0;
    virtual void translate(float dx, float dy);

    PointFVector& getPoints() { return points; }
    const PointFVector& getPoints() const { return points; }
    void setPoints(const PointFVector& newPoints) { points = newPoints; }
    float angle() const { return angleValue; }
    std::uint32_t getFirstIndex() const { return firstIndex; }
    std::uint32_t getSecondIndex() const { return secondIndex; }

    // Turns the points about the centre by the change of angle and stores it; a change within the
    // float tolerance does nothing at all.
    void setAngle(float angle, const PointF& centre);

    // Same type and the same points within tolerance; angle and pair do not take part.
    static bool compare(const ShapePropertiesBase& a, const ShapePropertiesBase& b);

protected:
    ShapePropertiesBase(const ShapePropertiesBase&) = default;
    ShapePropertiesBase& operator=(const ShapePropertiesBase&) = default;

    // angleValue = direction of the reference pair in [0, 2*pi).
    void computeAngle();
    // Union of the valid bounding rectangles of the pieces of generatePoints(101).
    RectF outlineBounds() const;

    ShapeType type;
    PointFVector points;
    std::uint32_t firstIndex;
    std::uint32_t secondIndex;
    float angleValue;
};

using ShapePropertiesPtr = boost::shared_ptr<ShapePropertiesBase>;

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_SHAPE_PROPERTIES_BASE_H
