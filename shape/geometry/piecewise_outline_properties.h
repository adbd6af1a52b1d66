// The property classes of closed shapes whose outline is one contour of simple pieces (arcs, straight
// joins, Bezier edges): chords and half circles, moons, pies, the rounded flowchart symbols, documents,
// waves and oval callouts. Each knows which defining points form which piece and lets each piece, made
// by the properties factory, measure and draw itself.
#ifndef SHAPE_GEOMETRY_PIECEWISE_OUTLINE_PROPERTIES_H
#define SHAPE_GEOMETRY_PIECEWISE_OUTLINE_PROPERTIES_H

#include "shape/geometry/polyline_properties.h"

namespace NRR {
namespace Recognition {

// Chord or HalfCircle: the arc p0 start, p1 apex, p2 end, p3 centre, closed by the chord p2 -> p0.
// More than four points are read as an open polyline.
class ChordProperties : public ShapePropertiesBase {
public:
    ChordProperties(ShapeType type, const PointFVector& points);
    ChordProperties(ShapeType type, const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    RectF getBounds() const override;
    // One list: the arc, then the chord, the n points shared out by their lengths.
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// Moon: the horns p0 and p2, the apexes p1 (outer arc) and p3 (inner arc), the centres p4 (outer) and
// p5 (inner). More than six points are read as an open polyline.
class MoonProperties : public ShapePropertiesBase {
public:
    explicit MoonProperties(const PointFVector& points);
    MoonProperties(const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    RectF getBounds() const override;
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// Pie: corners p0 .. p3 of the ellipse's rotated bounding rectangle, p4 and p5 the ends of the arc; the
// sector between p4 and p5 is cut out. Its length is not measured (0).
class PieProperties : public ShapePropertiesBase {
public:
    PieProperties(const PointFVector& points, std::uint32_t first, std::uint32_t second);
    PieProperties(const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    RectF getBounds() const override;
    // One list: n points from the arc's end through the centre to its start, then the n + 1 points of
    // the arc.
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// FlowchartTerminator or FlowchartStoredData: the rounded ends p0, p1, p2 and p3, p4, p5 (start, apex,
// end), joined by straight sides.
class FlowchartRoundedShapeProperties : public ShapePropertiesBase {
public:
    FlowchartRoundedShapeProperties(ShapeType type, const PointFVector& points);
    FlowchartRoundedShapeProperties(ShapeType type, const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    RectF getBounds() const override;
    // One list of the four pieces with n points each.
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// FlowchartDelay: the rounded end p0, p1, p2 and the far corners p3 and p4.
class FlowchartDelayProperties : public ShapePropertiesBase {
public:
    explicit FlowchartDelayProperties(const PointFVector& points);
    FlowchartDelayProperties(const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    RectF getBounds() const override;
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// FlowchartDocument or FlowchartDocument_Fusion: the Bezier control points p0 .. p3 of the wavy edge
// and the other corners p4 and p5. The fusion type is complex and has no length.
class FlowchartDocumentProperties : public ShapePropertiesBase {
public:
    FlowchartDocumentProperties(ShapeType type, const PointFVector& points);
    FlowchartDocumentProperties(ShapeType type, const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    RectF getBounds() const override;
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// Wave or Wave_Fusion: two wavy Bezier edges p0 .. p3 and p4 .. p7 joined by straight sides. The fusion
// type is complex and has no length.
class WaveProperties : public ShapePropertiesBase {
public:
    WaveProperties(ShapeType type, const PointFVector& points);
    WaveProperties(ShapeType type, const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    RectF getBounds() const override;
    // Four lists: the first edge (n points), the join (its two ends), the second edge (n points), the
    // closing join (its two ends).
    VectorPointFVectors generatePoints(unsigned n) const override;
};

// OvalCallout or OvalCallout_Fusion: corners p0 .. p3 of the ellipse's rotated bounding rectangle, p4
// and p5 where the pointer leaves the ellipse, p6 the pointer's tip. Bounds are those of the points;
// its length is not measured (0).
class OvalCalloutProperties : public PolylineProperties {
public:
    OvalCalloutProperties(ShapeType type, const PointFVector& points, std::uint32_t first, std::uint32_t second);
    OvalCalloutProperties(ShapeType type, const PointFVector& points, float angle);

    ShapePropertiesPtr clone() const override;
    bool isClosedShape() const override;
    bool isComplexShape() const override;
    float length() const override;
    // One list of 3n points: the ellipse from p5 round to p4, the pointer's two sides; the points
    // themselves when n is not above their count.
    VectorPointFVectors generatePoints(unsigned n) const override;
};

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_PIECEWISE_OUTLINE_PROPERTIES_H
