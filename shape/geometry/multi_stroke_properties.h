// The property classes of shapes drawn as several separate strokes: arrows, double arrows, cubes,
// cylinders, donuts, hexagrams and the flowchart predefined process. Their outline is one point list
// per stroke, each drawn by a simpler shape (line, ellipse, circle, rectangle, triangle) that the
// properties factory makes from some of the defining points. All are complex and report no length.
#ifndef SHAPE_GEOMETRY_MULTI_STROKE_PROPERTIES_H
#define SHAPE_GEOMETRY_MULTI_STROKE_PROPERTIES_H

#include <utility>

#include "shape/geometry/shape_properties_base.h"

namespace NRR {
namespace Recognition {

// Arrow: p0 the tip where all strokes meet, p3 the far end of the shaft, p1 and p2 the head strokes' ends.
class ArrowProperties : public ShapePropertiesBase {
public:
    explicit ArrowProperties(const PointFVector& points);
    ArrowProperties(const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    // Three strokes from the tip: to p1, to p2, to p3.
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// DoubleArrow: the tips p0 and p3 joined by the shaft, the head strokes' ends p1, p2 at p0 and p4, p5 at p3.
class DoubleArrowProperties : public ShapePropertiesBase {
public:
    explicit DoubleArrowProperties(const PointFVector& points);
    DoubleArrowProperties(const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// Cube: the front face's corners p0 top-left, p1 top-right, p2 bottom-right, p3 bottom-left, and p4 the
// back face's top-right corner; the other visible back corners follow by parallels.
class CubeProperties : public ShapePropertiesBase {
public:
    CubeProperties(const PointFVector& points, std::uint32_t first, std::uint32_t second);
    CubeProperties(const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    RectF getBounds() const override;
    // Nine straight strokes: the front face, then the depth edges and back edges.
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// Cylinder or Cylinder_Fusion: the side lines p0 - p1 and p2 - p3 (p1 and p2 on the first end, p0 and p3
// on the second) and p4 the end of the half axis of one end ellipse.
class CylinderProperties : public ShapePropertiesBase {
public:
    CylinderProperties(ShapeType type, const PointFVector& points, std::uint32_t first, std::uint32_t second);
    CylinderProperties(ShapeType type, const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    RectF getBounds() const override;
    // The two sides, the first end's ellipse, and the second end's: whole for the fusion type, only
    // its visible half otherwise.
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// Donut: corners p0 .. p3 of the outer circle's bounding rectangle, p4 .. p7 of the inner.
class DonutProperties : public ShapePropertiesBase {
public:
    explicit DonutProperties(const PointFVector& points);
    DonutProperties(const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    RectF getBounds() const override;
    // Two closed circles; the points themselves in one list when n <= 8.
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// Hexagram: the triangles p0 .. p2 and p3 .. p5. Its reference pair is the first triangle's edge
// closest to an axis.
class HexagramProperties : public ShapePropertiesBase {
public:
    explicit HexagramProperties(const PointFVector& points);
    HexagramProperties(const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    VectorPointFVectors generatePoints(unsigned n) const override;

private:
    HexagramProperties(const PointFVector& points, const std::pair<unsigned, unsigned>& pair);
};

// FlowchartPredefinedProcess: the rectangle's corners p0 .. p3 and the inner bars p4 - p5 and p6 - p7.
class FlowchartPredefinedProcessProperties : public ShapePropertiesBase {
public:
    FlowchartPredefinedProcessProperties(const PointFVector& points, std::uint32_t first, std::uint32_t second);
    FlowchartPredefinedProcessProperties(const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    // The closed rectangle and the two bars; the raw point groups when n <= 8.
    VectorPointFVectors generatePoints(unsigned n) const override;
};

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_MULTI_STROKE_PROPERTIES_H
