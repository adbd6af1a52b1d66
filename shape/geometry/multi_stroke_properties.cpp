// Strokes of the multi-stroke shapes. Each stroke is the outline of a simple shape made by the factory
// with the same number of points; a shape with the wrong number of points draws nothing.
#include "multi_stroke_properties.h"

#include "axis_alignment.h"
#include "shape/geometry/elliptic_arc.h"
#include "shape/geometry/line.h"
#include "outline_pieces.h"

namespace NRR {
namespace Recognition {

namespace {

using T = ShapeType;

// The order of a and b is the order in which the stroke's end points reach the factory.
PieceSpec line(const PointF& a, const PointF& b) { return PieceSpec{T::Line, {a, b}}; }

// The first triangle's edge closest to either axis; no pair without a whole triangle.
std::pair<unsigned, unsigned> hexagramEdge(const PointFVector& points)
{
    // The slice below reads three points, so shorter lists must leave here; 0, 0 then stands for
    // no edge.
    if (points.size() < 3) {
        return std::pair<unsigned, unsigned>(0u, 0u);
    }
    // The slice starts at point 0, so indices into it are also valid for the whole point list.
    return RecognitionAlgorithms::findMostAxisAlignedEdge(RecognitionAlgorithms::EitherAxis,
                                                          PointFVector(points.begin(), points.begin() + 3));
}

}  // namespace

// ---- ArrowProperties

ArrowProperties::ArrowProperties(const PointFVector& shapePoints)
    : ShapePropertiesBase(ShapeType::Arrow, shapePoints, 0u, 3u)
{
}

// Hands the base class an angle in place of the reference pair 0, 3 that the other constructor
// passes.
ArrowProperties::ArrowProperties(const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(ShapeType::Arrow, shapePoints, angle)
{
}

// Copying through the concrete class keeps the derived type and all base state, although the
// caller only holds a base pointer.
ShapePropertiesPtr ArrowProperties::clone() const { return ShapePropertiesPtr(new ArrowProperties(*this)); }
bool ArrowProperties::isClosedShape() const { return false; }
bool ArrowProperties::isComplexShape() const { return true; }
// Constant whatever the points are, so it cannot be used to tell an empty arrow from a drawn one.
float ArrowProperties::length() const { return 0.0f; }

VectorPointFVectors ArrowProperties::generatePoints(unsigned n) const
{
    // The count must match exactly: a fifth point makes the arrow draw nothing, just as a missing
    // one does.
    if (n <= 1 || points.size() != 4) {
        return VectorPointFVectors();
    }
    const PointFVector& p = points;
    // Each stroke gets its own n points, so a full result holds 3n points and p0 occurs in all
    // three lists.
    return strokesOf({line(p[0], p[1]), line(p[0], p[2]), line(p[0], p[3])}, n);
}

// ---- DoubleArrowProperties

DoubleArrowProperties::DoubleArrowProperties(const PointFVector& shapePoints)
    : ShapePropertiesBase(ShapeType::DoubleArrow, shapePoints, 0u, 3u)
{
}

DoubleArrowProperties::DoubleArrowProperties(const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(ShapeType::DoubleArrow, shapePoints, angle)
{
}

ShapePropertiesPtr DoubleArrowProperties::clone() const { return ShapePropertiesPtr(new DoubleArrowProperties(*this)); }
bool DoubleArrowProperties::isClosedShape() const { return false; }
bool DoubleArrowProperties::isComplexShape() const { return true; }
float DoubleArrowProperties::length() const { return 0.0f; }

VectorPointFVectors DoubleArrowProperties::generatePoints(unsigned n) const
{
    if (n <= 1 || points.size() != 6) {
        return VectorPointFVectors();
    }
    const PointFVector& p = points;
    // The first three strokes start at p0 and the last two at p3. The lists are therefore not one
    // continuous path and must not be joined end to end.
    return strokesOf({line(p[0], p[1]), line(p[0], p[2]), line(p[0], p[3]), line(p[3], p[4]), line(p[3], p[5])}, n);
}

// ---- CubeProperties

CubeProperties::CubeProperties(const PointFVector& shapePoints, std::uint32_t first, std::uint32_t second)
    : ShapePropertiesBase(ShapeType::Cube, shapePoints, first, second)
{
}

CubeProperties::CubeProperties(const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(ShapeType::Cube, shapePoints, angle)
{
}

ShapePropertiesPtr CubeProperties::clone() const { return ShapePropertiesPtr(new CubeProperties(*this)); }
bool CubeProperties::isClosedShape() const { return true; }
bool CubeProperties::isComplexShape() const { return true; }
float CubeProperties::length() const { return 0.0f; }
// The drawn cube has two corners that are computed in generatePoints and are not among the stored
// points.
RectF CubeProperties::getBounds() const { return outlineBounds(); }

// Fewer than five points leave the cube undefined: no strokes.
VectorPointFVectors CubeProperties::generatePoints(unsigned n) const
{
    // Extra points are tolerated here and ignored, unlike in the arrows. n is not checked either
    // and goes on to the line pieces as it is.
    if (points.size() < 5) {
        return VectorPointFVectors();
    }
    const PointFVector& p = points;
    // Direction shared by all depth edges. With front corners (0,0), (10,0), (10,10), (0,10) and
    // p4 = (14,-4) it runs along (4,-4), which puts the back top-left corner at (4,-4).
    const Line depth(p[1], p[4]);
    // The back face's top-left and bottom-right corners: each edge of the back face is parallel to the
    // front face's, and each depth edge to p1 -> p4.
    const PointF backTopLeft = Line::intersection(Line(p[0], p[1]).parallelThrough(p[4]), depth.parallelThrough(p[0]));
    // In the same example the vertical through p4 is x = 14 and the depth edge leaves (10,10)
    // along (4,-4), so they meet at (14,6).
    const PointF backBottomRight =
        Line::intersection(Line(p[1], p[2]).parallelThrough(p[4]), depth.parallelThrough(p[2]));
    // The corner hidden behind the front face is never computed, which is why only two of the back
    // face's edges appear.
    return strokesOf({line(p[3], p[0]), line(p[0], p[1]), line(p[1], p[2]), line(p[2], p[3]), line(p[1], p[4]),
                      line(backTopLeft, p[4]), line(p[0], backTopLeft), line(p[4], backBottomRight),
                      line(p[2], backBottomRight)},
                     n);
}

// ---- CylinderProperties

CylinderProperties::CylinderProperties(ShapeType shapeType, const PointFVector& shapePoints, std::uint32_t first,
                                       std::uint32_t second)
    : ShapePropertiesBase(shapeType, shapePoints, first, second)
{
}

CylinderProperties::CylinderProperties(ShapeType shapeType, const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(shapeType, shapePoints, angle)
{
}

ShapePropertiesPtr CylinderProperties::clone() const { return ShapePropertiesPtr(new CylinderProperties(*this)); }
bool CylinderProperties::isClosedShape() const { return true; }
bool CylinderProperties::isComplexShape() const { return true; }
float CylinderProperties::length() const { return 0.0f; }
RectF CylinderProperties::getBounds() const { return outlineBounds(); }

// Builds the sides and end ellipses from one half axis r, so both ends get the same size and tilt
// even though only one of them is described by p4.
VectorPointFVectors CylinderProperties::generatePoints(unsigned n) const
{
    if (n <= 1 || points.size() != 5) {
        return VectorPointFVectors();
    }
    const PointFVector& p = points;
    // The half axis r, measured at the end whose chord p4 lies nearer to.
    const float toFirstEnd = Line(p[1], p[2]).squaredDistanceTo(p[4]);
    // Squared distances are enough because the two are only compared with each other. On a tie the
    // first end is used.
    const float toSecondEnd = Line(p[0], p[3]).squaredDistanceTo(p[4]);
    // With p0 = (0,0), p1 = (0,20), p2 = (10,20), p3 = (10,0) and p4 = (5,23), the squared
    // distances are 9 and 529, so r = (5,23) - (5,20) = (0,3).
    const PointF r = toFirstEnd <= toSecondEnd ? p[4] - midpoint(p[1], p[2]) : p[4] - midpoint(p[0], p[3]);

    // An ellipse's four points are read as the corners of its bounding rectangle: one axis the chord,
    // the other half axis r.
    std::vector<PieceSpec> specs = {line(p[0], p[1]), line(p[2], p[3]),
                                    PieceSpec{T::Ellipse, {p[1] + r, p[1] - r, p[2] - r, p[2] + r}}};
    // Same corner order as the first ellipse. In the example these are (0,3), (0,-3), (10,-3) and
    // (10,3). The list serves both as a whole ellipse and as the start of the arc's form.
    const PointFVector secondEnd = {p[0] + r, p[0] - r, p[3] - r, p[3] + r};
    if (getShapeType() == ShapeType::Cylinder_Fusion) {
        // Added to the same list as the other pieces, so a failure to make any of the four leaves
        // no strokes at all.
        specs.push_back(PieceSpec{T::Ellipse, secondEnd});
        return strokesOf(specs, n);
    }
    VectorPointFVectors strokes = strokesOf(specs, n);
    // strokesOf gives nothing when a piece cannot be made; leaving here avoids returning the arc
    // as a lone stroke.
    if (strokes.empty()) {
        return strokes;
    }
    // Only the half of the second end on the side of r is seen: the arc between p0 and p3 that runs
    // through mid(p0, p3) + r.
    const PointF m = midpoint(p[0], p[3]) + r;
    // The sign tells on which side of the chord p0 - p3 the point m lies. In the example m = (5,3)
    // and cross = 5 * 0 - 10 * 3 = -30; with r reversed it would be +30.
    const float cross = (m.x - p[0].x) * (p[3].y - p[0].y) - (p[3].x - p[0].x) * (m.y - p[0].y);
    PointFVector arcForm = secondEnd;
    // The arc's two ends follow the four corners, and their order selects the half that is drawn.
    // A negative cross, as in the example, gives p0 then p3; a positive one gives p3 then p0.
    // Swapping them would draw the hidden half.
    arcForm.push_back(cross > 0.0f ? p[3] : p[0]);
    arcForm.push_back(cross > 0.0f ? p[0] : p[3]);
    PointFVector half;
    EllipticArc::fromPoints(arcForm).samplePoints(half, n);
    // The arc is made outside strokesOf and so has to be appended by hand; it stays the fourth
    // stroke, where the fusion type has its whole ellipse.
    strokes.push_back(half);
    return strokes;
}

// ---- DonutProperties

DonutProperties::DonutProperties(const PointFVector& shapePoints) : ShapePropertiesBase(ShapeType::Donut, shapePoints)
{
}

DonutProperties::DonutProperties(const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(ShapeType::Donut, shapePoints, angle)
{
}

ShapePropertiesPtr DonutProperties::clone() const { return ShapePropertiesPtr(new DonutProperties(*this)); }
bool DonutProperties::isClosedShape() const { return true; }
bool DonutProperties::isComplexShape() const { return true; }
float DonutProperties::length() const { return 0.0f; }
RectF DonutProperties::getBounds() const { return outlineBounds(); }

VectorPointFVectors DonutProperties::generatePoints(unsigned n) const
{
    // Tested before the point count, so a small n returns one list even when the donut is
    // incomplete.
    if (n <= 8) {
        return VectorPointFVectors(1, points);
    }
    // Without both circles' corners there is no donut to draw.
    if (points.size() < 8) {
        return VectorPointFVectors();
    }
    // The first four points belong to the outer circle and the rest to the inner; the size check
    // above keeps both ranges inside the list.
    const PointFVector outer(points.begin(), points.begin() + 4);
    const PointFVector inner(points.begin() + 4, points.end());
    return strokesOf({PieceSpec{T::Circle, outer}, PieceSpec{T::Circle, inner}}, n);
}

// ---- HexagramProperties

HexagramProperties::HexagramProperties(const PointFVector& shapePoints)
    : HexagramProperties(shapePoints, hexagramEdge(shapePoints))
{
}

// Exists so that the edge is searched for once: the public constructor delegates here with the
// found pair, and both halves can then be passed to the base class.
HexagramProperties::HexagramProperties(const PointFVector& shapePoints, const std::pair<unsigned, unsigned>& pair)
    : ShapePropertiesBase(ShapeType::Hexagram, shapePoints, pair.first, pair.second)
{
}

// Skips the edge search, since the angle takes the place of the reference pair.
HexagramProperties::HexagramProperties(const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(ShapeType::Hexagram, shapePoints, angle)
{
}

ShapePropertiesPtr HexagramProperties::clone() const { return ShapePropertiesPtr(new HexagramProperties(*this)); }
bool HexagramProperties::isClosedShape() const { return true; }
bool HexagramProperties::isComplexShape() const { return true; }
float HexagramProperties::length() const { return 0.0f; }

VectorPointFVectors HexagramProperties::generatePoints(unsigned n) const
{
    // Both triangles need all three corners, so any count other than six gives no strokes rather
    // than a single triangle.
    if (n < 2 || points.size() != 6) {
        return VectorPointFVectors();
    }
    const PointFVector& p = points;
    return strokesOf({PieceSpec{T::Triangle_Equilateral, {p[0], p[1], p[2]}},
                      PieceSpec{T::Triangle_Equilateral, {p[3], p[4], p[5]}}},
                     n);
}

// ---- FlowchartPredefinedProcessProperties

FlowchartPredefinedProcessProperties::FlowchartPredefinedProcessProperties(const PointFVector& shapePoints,
                                                                           std::uint32_t first, std::uint32_t second)
    : ShapePropertiesBase(ShapeType::FlowchartPredefinedProcess, shapePoints, first, second)
{
}

FlowchartPredefinedProcessProperties::FlowchartPredefinedProcessProperties(const PointFVector& shapePoints,
                                                                           float angle)
    : ShapePropertiesBase(ShapeType::FlowchartPredefinedProcess, shapePoints, angle)
{
}

ShapePropertiesPtr FlowchartPredefinedProcessProperties::clone() const
{
    // Copies the concrete class, so the clone draws the same rectangle and bars.
    return ShapePropertiesPtr(new FlowchartPredefinedProcessProperties(*this));
}
bool FlowchartPredefinedProcessProperties::isClosedShape() const { return true; }
bool FlowchartPredefinedProcessProperties::isComplexShape() const { return true; }
float FlowchartPredefinedProcessProperties::length() const { return 0.0f; }

// Fewer than eight points leave the bars undefined: no strokes.
VectorPointFVectors FlowchartPredefinedProcessProperties::generatePoints(unsigned n) const
{
    // Comes before the small n case because that one also reads up to p7.
    if (points.size() < 8) {
        return VectorPointFVectors();
    }
    const PointFVector& p = points;
    // Here the rectangle is its four corners without a return to p0, and the lists have 4, 2 and 2
    // points whatever n is.
    if (n <= 8) {
        return {PointFVector{p[0], p[1], p[2], p[3]}, PointFVector{p[4], p[5]}, PointFVector{p[6], p[7]}};
    }
    // Above that limit the three lists come from their own pieces, each asked for n points, so the
    // short bars are sampled more densely than the rectangle.
    return strokesOf({PieceSpec{T::Rect, {p[0], p[1], p[2], p[3]}}, line(p[4], p[5]), line(p[6], p[7])}, n);
}

}  // namespace Recognition
}  // namespace NRR
