// The callout split, its body normalisations, and the rectangular and oval callout fusions.
#include "callout_fusion_analyzers.h"

#include <cfloat>
#include <cmath>

#include "shape/geometry/conic.h"
#include "shape/geometry/polygon.h"
#include "shape/geometry/rect.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {

using T = ShapeType;

namespace {

// Joins a callout body and a separately drawn pointer into one outline. A group is first split
// into four body corners and a pointer whose middle point is the tip; match then tests the
// pointer's size, position and angle against the body, and createShapeInfo rebuilds the outline
// from the body and the tip alone. The rectangle and oval versions share the split and differ in
// the function that extracts the body. createShapeInfo splits the group again but does not repeat
// the tests of match.
const float MinPointerHeightInches = 0.118f;
const float BodyMargin = 0.24f;          // the base may lie this share of the diagonals outside
const float MaxRectPointerAngle = 3.45f;  // 197.7 degrees
const float MaxBaseShare = 0.8f;          // of the crossed edge
const float MaxHeightShare = 2.0f;        // of the crossed edge
const float OvalMargin = 1.5f;
const float MaxBaseToTipRatio = 12.7f;
const double AttachmentTurn = 0.19634955;  // 11.25 degrees

// Feeds the combination keys and the required types, while isPointerType decides in the split. The
// two list the same types and must be changed together, or a listed pointer would be refused
// there.
const ShapeTypeVector& pointerTypes()
{
    static const ShapeTypeVector types{T::Angle, T::Triangle, T::Triangle_Equilateral, T::Triangle_Isosceles,
                                       T::Triangle_RightAngled, T::Triangle_RightAngled_Isosceles, T::Tick, T::Arc};
    return types;
}

bool isTriangleType(ShapeType t)
{
    return t == T::Triangle || t == T::Triangle_Equilateral || t == T::Triangle_Isosceles ||
           t == T::Triangle_RightAngled || t == T::Triangle_RightAngled_Isosceles;
}

bool isPointerType(ShapeType t) { return isTriangleType(t) || t == T::Angle || t == T::Tick || t == T::Arc; }

// The middle of a diagonal, which is the centre for a rectangle or any other parallelogram.
PointF bodyCentre(const PointFVector& b) { return (b[0] + b[2]) * 0.5f; }

// A parallelogram becomes the box along its longer side direction (the second side on a tie).
PointFVector parallelogramBox(const PointFVector& b)
{
    const PointF first = b[1] - b[0];
    const PointF second = b[2] - b[1];
    const PointF longer = first.length() > second.length() ? first : second;
    const float c = PointF::cosAngle(PointF(1.0f, 0.0f), longer);
    return orientedBox(b, std::acos(-c));
}

// A right-angled trapezium gets its shorter parallel side extended to the longer one's length.
PointFVector extendedTrapezium(PointFVector b)
{
    // Sides 0-3 and 1-2 are taken as the parallel ones. With lengths 4 and 10, corner 3 moves away
    // from corner 0 by a factor of 2.5. A shorter side of length zero has no direction to extend
    // and is left alone.
    const float d03 = PointF::distance(b[0], b[3]);
    const float d12 = PointF::distance(b[1], b[2]);
    if (!(d03 > d12)) {
        if (d03 > 0.0f) {
            b[3] = b[0] + (b[3] - b[0]) * (d12 / d03);
        }
    } else if (d12 > 0.0f) {
        b[2] = b[1] + (b[2] - b[1]) * (d03 / d12);
    }
    return b;
}

// The four corners of a rectangular callout body; false for a type that is no such body.
bool rectBody(const ShapeInfo& shape, PointFVector& body)
{
    const PointFVector p = shape.getRecognizedPoints();
    switch (shape.getShapeType()) {
    case T::Rect:
    case T::Square:
        if (p.size() < 4) {
            return false;
        }
        body.assign(p.begin(), p.begin() + 4);
        return true;
    case T::FlowchartDelay:
    case T::Isosceles_Trapezium:
        body = orientedBox(p, shape.angle());
        return true;
    case T::Diamond:
        // The angle is fixed: a diamond with corners (5,0), (10,5), (5,10) and (0,5) gets a box
        // that coincides with its own sides.
        body = orientedBox(p, M_PI / 4.0);
        return true;
    case T::Parallelogram:
        if (p.size() < 4) {
            return false;
        }
        body = parallelogramBox(p);
        return true;
    case T::RightAngled_Trapezium:
        if (p.size() < 4) {
            return false;
        }
        body = extendedTrapezium(PointFVector(p.begin(), p.begin() + 4));
        return true;
    default:
        return false;
    }
}

bool ovalBody(const ShapeInfo& shape, PointFVector& body)
{
    if (shape.getShapeType() != T::Circle && shape.getShapeType() != T::Ellipse) {
        return false;
    }
    const PointFVector p = shape.getRecognizedPoints();
    if (p.size() < 4) {
        return false;
    }
    // These are the corners of the box around the ellipse, not points on it; the callers take the
    // axes from the midpoints of its sides.
    body.assign(p.begin(), p.begin() + 4);
    return true;
}

// Accepts body and pointer in either order; if a group held two of a kind, the later would win. On
// false, parts may be partly filled and must not be used.
bool split(const ShapeInfoVector& group, bool (*bodyOf)(const ShapeInfo&, PointFVector&), CalloutParts& parts)
{
    bool haveBody = false;
    bool havePointer = false;
    bool triangle = false;
    for (const ShapeInfo& shape : group) {
        PointFVector body;
        if (bodyOf(shape, body)) {
            parts.body = body;
            haveBody = true;
        } else if (isPointerType(shape.getShapeType())) {
            parts.pointer = shape.getRecognizedPoints();
            triangle = isTriangleType(shape.getShapeType());
            havePointer = true;
        }
    }
    if (!haveBody || !havePointer || parts.pointer.size() < 3) {
        return false;
    }
    // A triangle may start at any corner, so the one farthest from the body centre becomes the
    // tip. The points are rotated rather than swapped, which keeps their turning direction.
    // Angles, ticks and arcs keep their order, with the second point as the tip.
    if (triangle) {
        const PointF c = bodyCentre(parts.body);
        const std::size_t far = c.getFarthestPointIndex(parts.pointer, 0, 2);
        const PointFVector p = parts.pointer;
        if (far == 0) {
            parts.pointer = PointFVector{p[2], p[0], p[1]};
        } else if (far == 2) {
            parts.pointer = PointFVector{p[1], p[2], p[0]};
        }
    }
    return true;
}

// The angle the pointer's base spans seen from the body centre, measured in the pointer's turning
// direction.
float pointerAngle(const PointF& c, const PointFVector& p)
{
    const PointF u = p[1] - p[0];
    const PointF v = p[2] - p[0];
    // Swapping the arguments for the opposite turn makes the result independent of the direction
    // the pointer was drawn in. A base that reaches round behind the centre gives more than 180
    // degrees.
    if (u.x * v.y - u.y * v.x >= 0.0f) {
        return PointF::orientedAngle(p[0] - c, p[2] - c);
    }
    return PointF::orientedAngle(p[2] - c, p[0] - c);
}

// The first body edge b_i - b_(i+1) that the segment from the centre to the tip crosses; -1 for none.
int crossedEdge(const PointFVector& b, const PointF& tip)
{
    const Line ray(bodyCentre(b), tip);
    for (int i = 0; i < 4; ++i) {
        // Edge 3 wraps from the last corner to the first. A tip inside the body may cross no edge,
        // which is why callers must handle -1.
        if (segmentsCross(ray, Line(b[i], b[(i + 1) % 4]))) {
            return i;
        }
    }
    return -1;
}

}  // namespace

// Turns the points by -angle, takes their upright box and turns that back, so the box lies along
// the given angle. Both turns use the origin as pivot and therefore cancel out. Corners run
// left-top, right-top, right-bottom, left-bottom before the turn back.
PointFVector orientedBox(const PointFVector& points, double angle)
{
    if (points.empty()) {
        // Four zero points rather than an empty list, so callers can index corners 0 to 3 without
        // a check.
        return PointFVector(4, PointF(0.0f, 0.0f));
    }
    // An angle of practically zero skips both turns, which spares an upright box the rounding of a
    // rotation.
    const bool level = angle == 0.0 || std::fabs(angle) < 5.0 * DBL_EPSILON;
    PointFVector turned = points;
    if (!level) {
        rotatePoints(turned, PointF(0.0f, 0.0f), -angle);
    }
    const RectF r = RectF::boundingRect(turned);
    PointFVector box{PointF(r.left(), r.top()), PointF(r.right(), r.top()), PointF(r.right(), r.bottom()),
                     PointF(r.left(), r.bottom())};
    if (!level) {
        rotatePoints(box, PointF(0.0f, 0.0f), angle);
    }
    return box;
}

bool splitRectCallout(const ShapeInfoVector& group, CalloutParts& parts) { return split(group, rectBody, parts); }

bool splitOvalCallout(const ShapeInfoVector& group, CalloutParts& parts) { return split(group, ovalBody, parts); }

const CombinationSet& ComplexRectCalloutAnalyzer::getAcceptedCombinations()
{
    // Bodies without a code of their own give keys no two components have; they are listed anyway so
    // that the table names every body the split knows.
    static const CombinationSet keys = [] {
        // Pairs each of the seven bodies with each of the eight pointer types, 56 lists in all;
        // the lambda runs once, on the first call.
        std::vector<ShapeTypeVector> lists;
        for (ShapeType body : {T::Rect, T::Square, T::RightAngled_Trapezium, T::Diamond, T::Parallelogram,
                               T::Isosceles_Trapezium, T::FlowchartDelay}) {
            for (ShapeType pointer : pointerTypes()) {
                lists.push_back({body, pointer});
            }
        }
        return makeCombinationSet(lists);
    }();
    return keys;
}

const std::set<ShapeType>& ComplexRectCalloutAnalyzer::getRequiredShapeTypes() const
{
    static const std::set<ShapeType> types = [] {
        std::set<ShapeType> t{T::Rect, T::Square, T::RightAngled_Trapezium, T::Diamond, T::Parallelogram,
                              T::Isosceles_Trapezium, T::FlowchartDelay};
        t.insert(pointerTypes().begin(), pointerTypes().end());
        return t;
    }();
    return types;
}

bool ComplexRectCalloutAnalyzer::match(const ShapeInfoVector& group)
{
    CalloutParts parts;
    if (!splitRectCallout(group, parts)) {
        return false;
    }
    const PointFVector& b = parts.body;
    const PointF& p0 = parts.pointer[0];
    const PointF& p1 = parts.pointer[1];
    const PointF& p2 = parts.pointer[2];
    const float h = PointF::distance(p1, (p0 + p2) * 0.5f);
    // The height runs from the tip to the middle of the base. At 100 ppi it must reach 11.8, and
    // the tip must lie outside the body.
    if (!(h >= MinPointerHeightInches * ppi) || isPointInPolygon(b, p1)) {
        return false;
    }
    // Pushes each corner outward along its diagonal: a 100 by 50 body grows by 24 and 12 on either
    // side to 148 by 74. Base ends drawn a little off the body still count as attached.
    const PointFVector enlarged{b[0] - (b[2] - b[0]) * BodyMargin, b[1] - (b[3] - b[1]) * BodyMargin,
                                b[2] + (b[2] - b[0]) * BodyMargin, b[3] + (b[3] - b[1]) * BodyMargin};
    if (!isPointInPolygon(enlarged, p0) || !isPointInPolygon(enlarged, p2)) {
        return false;
    }
    if (pointerAngle(bodyCentre(b), parts.pointer) > MaxRectPointerAngle) {
        return false;
    }
    const int edge = crossedEdge(b, p1);
    if (edge < 0) {
        return false;
    }
    const float edgeLength = PointF::distance(b[edge], b[(edge + 1) % 4]);
    // For a crossed edge of 100 the base must be under 80 and the height under 200.
    return PointF::distance(p0, p2) < MaxBaseShare * edgeLength && h < MaxHeightShare * edgeLength;
}

ShapeInfo ComplexRectCalloutAnalyzer::createShapeInfo(const ShapeInfoVector& group)
{
    CalloutParts parts;
    if (!splitRectCallout(group, parts)) {
        return ShapeInfo();
    }
    const PointF tip = parts.pointer[1];
    const int edge = crossedEdge(parts.body, tip);
    PointFVector b = parts.body;
    if (edge >= 0) {
        for (int k = 0; k < 4; ++k) {
            // Renumbers the corners so that the crossed edge becomes the closing one from b[3] to
            // b[0]. With edge 1 the order is 2, 3, 0, 1. If no edge is crossed, the body keeps its
            // order.
            b[k] = parts.body[(edge + 1 + k) % 4];
        }
    }
    PointFVector points = b;
    // The outline goes on from b[3] along the crossed edge: a third of the way, out to the tip,
    // back in at two thirds. On an edge of 90 the tail starts at 30 and ends at 60, wherever the
    // drawn base was.
    points.push_back(b[0] * 0.3333f + b[3] * 0.6667f);
    points.push_back(tip);
    points.push_back(b[0] * 0.6667f + b[3] * 0.3333f);
    return ShapeInfo(T::RectCallout_Fusion, points, 1.0f);
}

const CombinationSet& ComplexOvalCalloutAnalyzer::getAcceptedCombinations()
{
    static const CombinationSet keys = [] {
        std::vector<ShapeTypeVector> lists;
        for (ShapeType body : {T::Ellipse, T::Circle}) {
            for (ShapeType pointer : pointerTypes()) {
                lists.push_back({body, pointer});
            }
        }
        return makeCombinationSet(lists);
    }();
    return keys;
}

const std::set<ShapeType>& ComplexOvalCalloutAnalyzer::getRequiredShapeTypes() const
{
    static const std::set<ShapeType> types = [] {
        std::set<ShapeType> t{T::Ellipse, T::Circle, T::RightAngled_Trapezium, T::Diamond, T::Parallelogram,
                              T::Isosceles_Trapezium};
        t.insert(pointerTypes().begin(), pointerTypes().end());
        return t;
    }();
    return types;
}

bool ComplexOvalCalloutAnalyzer::match(const ShapeInfoVector& group)
{
    CalloutParts parts;
    if (!splitOvalCallout(group, parts)) {
        return false;
    }
    const PointFVector& b = parts.body;
    const PointF& p0 = parts.pointer[0];
    const PointF& p1 = parts.pointer[1];
    const PointF& p2 = parts.pointer[2];
    const PointF c = bodyCentre(b);
    const PointF u = (b[1] + b[2]) * 0.5f - c;
    const PointF v = (b[0] + b[1]) * 0.5f - c;
    // The box's first side need not be the longer one, so the half-axes are compared by squared
    // length and the longer is passed on as the major axis.
    const bool vMajor = u.x * u.x + u.y * u.y < v.x * v.x + v.y * v.y;
    const PointF major = vMajor ? v : u;
    const float minor = (vMajor ? u : v).length();
    const float m = major.length();
    const Conic ellipse = Conic::fromAxes(c, major, minor);
    const Conic enlarged = ellipse.scaledAboutCenter(OvalMargin);
    // The tip must lie outside the ellipse, while both base ends must stay within 1.5 times its
    // size.
    if (ellipse.isInside(p1) || !enlarged.isInside(p0) || !enlarged.isInside(p2)) {
        return false;
    }
    if (pointerAngle(c, parts.pointer) > PiF) {
        return false;
    }
    // Base width and, below, tip height are both limited to 1.5 times the major half-axis, so 90
    // for a half-axis of 60.
    if (!(PointF::distance(p0, p2) <= OvalMargin * m)) {
        return false;
    }
    // If the two base ends coincide there is no base line to measure the tip's height from, so
    // that test is skipped.
    if (!tolerantEqual(p0.x, p2.x) || !tolerantEqual(p0.y, p2.y)) {
        if (!(PointF::distanceToLine(p0, p2, p1) <= OvalMargin * m)) {
            return false;
        }
    }
    return ellipse.squaredValueAt((p0 + p2) * 0.5f) <= MaxBaseToTipRatio * ellipse.squaredValueAt(p1);
}

ShapeInfo ComplexOvalCalloutAnalyzer::createShapeInfo(const ShapeInfoVector& group)
{
    CalloutParts parts;
    if (!splitOvalCallout(group, parts)) {
        return ShapeInfo();
    }
    const PointFVector& b = parts.body;
    const PointF tip = parts.pointer[1];
    const PointF c = bodyCentre(b);
    const float f = PointF::orientedAngle(PointF(1.0f, 0.0f), b[1] - b[0]);
    const float g = PointF::distance(b[0], b[1]) / 2.0f;
    const float h = PointF::distance(b[1], b[2]) / 2.0f;
    // The tip is moved into the ellipse's own frame, centred and with side 0-1 along the x axis.
    const PointF local = PointF::rotate(tip - c, PointF(0.0f, 0.0f), -static_cast<double>(f));
    // Scaling y by g / h turns the ellipse into a circle, so phi is the ellipse's parameter and
    // not the plain direction of the tip. For g = 4, h = 2 and a local tip of (6,3), y becomes 6
    // and phi is 45 degrees.
    const double phi = PointF::orientedAngle(PointF(1.0f, 0.0f), PointF(local.x, local.y * g / h));
    PointFVector points = b;
    // The tail meets the ellipse 11.25 degrees of parameter to either side of phi, so at 33.75 and
    // 56.25 degrees for a phi of 45. Each point is then turned back by f about the centre.
    for (const double a : {phi - AttachmentTurn, phi + AttachmentTurn}) {
        const PointF onEllipse = c + PointF(static_cast<float>(g * std::cos(a)), static_cast<float>(h * std::sin(a)));
        points.push_back(PointF::rotate(onEllipse, c, static_cast<double>(f)));
    }
    // Unlike in the rectangle callout, the tip comes last, after the four box corners and both
    // attachment points.
    points.push_back(tip);
    return ShapeInfo(T::OvalCallout_Fusion, points, 1.0f);
}

}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR
