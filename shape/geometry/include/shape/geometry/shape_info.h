// NRR::Recognition::ShapeInfo, what the recognizer hands out for each candidate shape: type, relevance,
// a free-text trace and a shared geometry object. Copies share the geometry (a change of points or angle
// through one copy is seen by all); relevance and trace belong to each copy; clone duplicates the geometry.
#ifndef SHAPE_GEOMETRY_SHAPE_INFO_H
#define SHAPE_GEOMETRY_SHAPE_INFO_H

#include <string>
#include <vector>

#include "shape/geometry/shape_properties_base.h"

namespace NRR {
namespace Recognition {

struct ShapeInfoPrivate;

class ShapeInfo {
public:
    static const float DefaultRelevance;  // 1.0
    static const float DefaultAxisTolerance;  // 15 degrees, in radians

    // Type Unknown without points, relevance 0.
    ShapeInfo();
    ShapeInfo(ShapeType type, const PointFVector& points, float relevance = DefaultRelevance);
    ShapeInfo(ShapeType type, const PointFVector& points, float angle, float relevance);
    // The type's canonical figure inside the rectangle; no geometry for a type without one.
    ShapeInfo(ShapeType type, const RectF& rect, float relevance = DefaultRelevance);
    ShapeInfo(const ShapeInfo& other);
    ShapeInfo& operator=(const ShapeInfo& other);
    virtual ~ShapeInfo();

    void swap(ShapeInfo& other) noexcept;

    // A copy with its own geometry object and an empty trace.
    ShapeInfo clone() const;

    ShapeType getShapeType() const;
    float getRelevance() const;
    void setRelevance(float relevance);
    std::string getTrace() const;
    void setTrace(const std::string& trace);

    // The geometry's type name; empty without geometry.
    std::string shapeTypeToString() const;
    static std::string nameByType(ShapeType type);

    // Not valid only when the type is Unknown and there are no points.
    bool isValid() const;
    PointFVector getRecognizedPoints() const;
    // The geometry's points; without geometry an empty list of this object's own.
    const PointFVector& getRecognizedPointsByRef() const;
    // Replaces the points (nothing is recomputed); no effect without geometry.
    void setRecognizedPoints(const PointFVector& points);
    RectF getBounds() const;
    bool isClosedShape() const;
    bool isComplexShape() const;
    float getLength() const;
    float angle() const;
    // No effect without geometry.
    void setAngle(float angle, const PointF& centre);
    bool adjustToAxis(float tolerance = DefaultAxisTolerance);
    // A negative count is taken as 0 (the defining points unchanged).
    VectorPointFVectors generatePoints(int count) const;

    // Same geometry within tolerance and exactly the same relevance; false without geometry.
    static bool compare(const ShapeInfo& a, const ShapeInfo& b);
    // Orders by the identity (address) of the geometry objects.
    bool operator<(const ShapeInfo& other) const;

    // The shared geometry object; null for a type without geometry.
    const ShapePropertiesPtr& properties() const;

private:
    ShapeInfoPrivate* d;
};

using ShapeInfoVector = std::vector<ShapeInfo>;

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_SHAPE_INFO_H
