// The property classes of the single-curve shapes: circles and ellipses, arcs given by start, apex, end
// and centre, elliptic arcs in their six-point form, cubic Bezier curves and hearts. Each draws its
// outline as one point list and measures it; the piecewise shapes build their outlines out of these.
#ifndef SHAPE_GEOMETRY_CURVE_PROPERTIES_H
#define SHAPE_GEOMETRY_CURVE_PROPERTIES_H

#include "shape/geometry/shape_properties_base.h"

namespace NRR {
namespace Recognition {

// Circle or Ellipse: four consecutive corners of the (rotated) bounding rectangle. Any other point
// count greater than four is read as an open polyline.
class EllipsePropertiesBase : public ShapePropertiesBase {
public:
    EllipsePropertiesBase(ShapeType type, const PointFVector& points, std::uint32_t first, std::uint32_t second);
    EllipsePropertiesBase(ShapeType type, const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    // 4 ((b - a)^2 + pi a b) / (a + b) for the semi-axes a and b.
    float length() const override;
    RectF getBounds() const override;
    // n points around the ellipse from the middle of the p2-p3 side, the last equal to the first; the
    // four corners themselves when n <= 4.
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// Arc: p0 start, p1 apex (the arc's point on an axis of its ellipse), p2 end, p3 the ellipse's centre.
class ArcProperties : public ShapePropertiesBase {
public:
    explicit ArcProperties(const PointFVector& points);
    ArcProperties(const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    // The circular arc through start, apex and end (the centre is not used).
    float length() const override;
    RectF getBounds() const override;
    // n points on the ellipse from p0 through p1 to p2; the four points themselves when n <= 4.
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// Elliptic_Arc: the four bounding corners of the ellipse, then the start and end points.
class EllipticArcProperties : public ShapePropertiesBase {
public:
    explicit EllipticArcProperties(const PointFVector& points);
    EllipticArcProperties(const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    RectF getBounds() const override;
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// Cubic_Bezier_curve: the four control points.
class CubicBezierCurveProperties : public ShapePropertiesBase {
public:
    explicit CubicBezierCurveProperties(const PointFVector& points);
    CubicBezierCurveProperties(const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    RectF getBounds() const override;
    // n points at equal parameter steps; the control points themselves when n <= 4.
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// Heart: four consecutive corners of its rotated bounding rectangle; the angle is the rectangle's turn.
class HeartProperties : public ShapePropertiesBase {
public:
    HeartProperties(const PointFVector& points, std::uint32_t first, std::uint32_t second);
    HeartProperties(const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    // The open polyline through the 100-point outline (the closing gap is not counted).
    float length() const override;
    RectF getBounds() const override;
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// n points of the heart curve at the parameters 2*pi*i/n, fitted into the rectangle of points p0 and
// p2 seen at the properties' angle, the point of the heart towards the larger y. Empty when p2 is
// missing.
PointFVector heartOutline(const HeartProperties& properties, const PointFVector& points, unsigned n);

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_CURVE_PROPERTIES_H
