// The property classes of open polylines (lines, angles, ticks, brackets...) and closed polygons (every
// polygon type), and the polyline resampler in which every generated outline ends.
#ifndef SHAPE_GEOMETRY_POLYLINE_PROPERTIES_H
#define SHAPE_GEOMETRY_POLYLINE_PROPERTIES_H

#include <utility>
#include <vector>

#include "shape/geometry/shape_properties_base.h"

namespace NRR {
namespace Recognition {

class PolylineProperties : public ShapePropertiesBase {
public:
    // The reference pair comes from referenceEdgeForType.
    PolylineProperties(ShapeType type, const PointFVector& points);
    PolylineProperties(ShapeType type, const PointFVector& points, std::uint32_t first, std::uint32_t second);
    PolylineProperties(ShapeType type, const PointFVector& points, const std::pair<unsigned, unsigned>& pair);
    PolylineProperties(ShapeType type, const PointFVector& points, float angle);

    boost::shared_ptr<ShapePropertiesBase> clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    VectorPointFVectors generatePoints(unsigned n) const override;
};

class ClosedPolygonProperties : public PolylineProperties {
public:
    using PolylineProperties::PolylineProperties;

    boost::shared_ptr<ShapePropertiesBase> clone() const override;
    bool isClosedShape() const override;
    float length() const override;
    // The closed outline: n points around the polygon, the last equal to the first.
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// The m - 1 distances between consecutive points (root in double).
std::vector<float> segmentLengths(const PointFVector& points);

// One list of exactly n points along the polyline from its first to its last point, the n - 1 steps
// shared out to the segments by length; the points unchanged when n <= their count; no list for fewer
// than two points or a polyline of no length.
VectorPointFVectors resampleBySegments(const PointFVector& points, unsigned n);

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_POLYLINE_PROPERTIES_H
