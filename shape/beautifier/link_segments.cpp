// Outline recipes of the scene objects. A recipe reads its shape's points through a checked reader, so a
// shape that Java built with fewer points than its type's layout gets no outline instead of a read past
// its list.
#include "link_segments.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "point_reader.h"
#include "shape/geometry/circular_arc.h"

namespace NRR {
namespace RecognitionAlgorithms {

namespace {

using Beautifier::mid;
using Beautifier::PointReader;
using Recognition::ShapeType;

float cross(const PointF& a, const PointF& b) { return a.x * b.y - a.y * b.x; }

class OutlineBuilder {
public:
    void seg(const PointF& a, const PointF& b) { segments.emplace_back(Line(a, b)); }

    void open(const PointFVector& q)
    {
        for (std::size_t i = 1; i < q.size(); ++i) {
            seg(q[i - 1], q[i]);
        }
    }

    // A single point has no outline; the segment from it to itself would be of no kind at all.
    void closed(const PointFVector& q)
    {
        if (q.size() < 2) {
            return;
        }
        open(q);
        seg(q.back(), q.front());
    }

    void arc3(const PointF& a, const PointF& b, const PointF& c)
    {
        segments.emplace_back(EllipticArc::fromCircularArc(CircularArc(a, b, c)));
    }

    // The arc of the ellipse inscribed in the parallelogram list[0..3], from list[4] to list[5].
    EllipticArc frameArc(const PointFVector& list)
    {
        if (list.size() < 6) {
            incomplete = true;
            return EllipticArc();
        }
        const EllipticArc arc = EllipticArc::fromPoints(list);
        segments.emplace_back(arc);
        return arc;
    }

    // The whole ellipse of the parallelogram, starting halfway along its first side.
    void frameEllipse(PointFVector list)
    {
        if (list.size() < 4) {
            incomplete = true;
            return;
        }
        const PointF m = mid(list[0], list[1]);
        list.push_back(m);
        list.push_back(m);
        frameArc(list);
    }

    void bez(const PointF& a, const PointF& b, const PointF& c, const PointF& d)
    {
        segments.emplace_back(CubicBezierCurve(a, b, c, d));
    }

    // Everything built, or nothing when a piece lacked its points.
    CurveSegmentVector take(const PointReader& reader)
    {
        if (incomplete || reader.readPastEnd()) {
            return CurveSegmentVector();
        }
        return std::move(segments);
    }

private:
    CurveSegmentVector segments;
    bool incomplete = false;
};

void buildPie(const PointReader& P, OutlineBuilder& out)
{
    const PointF z = mid(P[0], P[2]);
    PointFVector list = P.all();
    if (list.size() < 6) {
        out.frameArc(list);  // records the missing points
        return;
    }
    // The arc runs counter-clockwise from list[4]; the two radii must bound the pie's own sector.
    if (cross(list[4] - z, list[5] - z) > 0.0f) {
        std::swap(list[4], list[5]);
    }
    const EllipticArc arc = out.frameArc(list);
    out.seg(arc.getStartPoint(), z);
    out.seg(z, arc.getEndPoint());
}

void buildHeart(const PointReader& P, OutlineBuilder& out)
{
    const PointF p0 = P[0];
    const PointF p1 = P[1];
    const PointF p2 = P[2];
    const PointF p3 = P[3];
    if (P.readPastEnd()) {
        return;
    }
    // Drawn in a frame where the edge P0 -> P1 runs along the x axis, then turned back.
    const float angle = PointF::orientedAngle(p1 - p0, PointF(1.0f, 0.0f));
    const PointF g = centroid(P.all());
    const PointF r0 = PointF::rotate(p0, g, angle);
    const PointF r2 = PointF::rotate(p2, g, angle);
    const float w = (p1 - p0).length();
    const float h = (p3 - p0).length();
    const float gx = (r0.x + r2.x) / 2.0f;
    PointFVector k = {PointF(gx, r0.y + h / 4.0f),
                      PointF(gx, r2.y),
                      PointF(gx + 0.20833333f * w, r0.y - h / 3.0f),
                      PointF(gx + 1.0208334f * w, r0.y + h / 4.0f),
                      PointF(gx - 1.0208334f * w, r0.y + h / 4.0f),
                      PointF(gx - 0.20833333f * w, r0.y - h / 3.0f)};
    for (PointF& q : k) {
        q = PointF::rotate(q, g, -static_cast<double>(angle));
    }
    out.bez(k[0], k[2], k[3], k[1]);
    out.bez(k[1], k[4], k[5], k[0]);
}

void buildCylinder(const PointReader& P, OutlineBuilder& out)
{
    const PointF o = P[4] - mid(P[1], P[2]);
    const PointF m = mid(P[0], P[3]);
    out.seg(P[0], P[1]);
    out.seg(P[2], P[3]);
    out.frameEllipse({P[1] - o, P[2] - o, P[2] + o, P[1] + o});
    // The half of the bottom ellipse on the far side of the top one.
    const bool fromP3 = cross(m + o - P[0], P[3] - P[0]) > 0.0f;
    out.frameArc({P[0] - o, P[3] - o, P[3] + o, P[0] + o, fromP3 ? P[3] : P[0], fromP3 ? P[0] : P[3]});
}

void buildCylinderFusion(const PointReader& P, OutlineBuilder& out)
{
    const PointF last = P[P.size() - 1];
    const float d2 = std::min(Line(P[0], P[3]).squaredDistanceTo(last), Line(P[1], P[2]).squaredDistanceTo(last));
    const PointF normal = PointF::normalized(PointF(-(P[3].y - P[0].y), P[3].x - P[0].x));
    const PointF o = normal * std::sqrt(d2);
    out.seg(P[0], P[1]);
    out.seg(P[2], P[3]);
    out.frameEllipse({P[0] - o, P[3] - o, P[3] + o, P[0] + o});
    out.frameEllipse({P[1] - o, P[2] - o, P[2] + o, P[1] + o});
}

void buildCube(const PointReader& P, OutlineBuilder& out)
{
    const PointF depth = P[4] - P[1];
    const PointF v0 = P[0] + depth;
    const PointF v1 = P[2] + depth;
    out.seg(P[0], P[1]);
    out.seg(P[1], P[2]);
    out.seg(P[2], P[3]);
    out.seg(P[0], P[3]);
    out.seg(P[1], P[4]);
    out.seg(P[0], v0);
    out.seg(P[2], v1);
    out.seg(P[4], v0);
    out.seg(P[4], v1);
}

// A type whose row of shape_types.def names a polygon or a polyline is outlined straight through its
// points; the others draw their own recipe here, or have no outline.
void buildShapeOutline(ShapeType type, const PointReader& P, OutlineBuilder& out)
{
    switch (Recognition::shapeTypeFacts(type).outline) {
    case Recognition::LinkOutline::Polygon:
        out.closed(P.all());
        return;
    case Recognition::LinkOutline::Polyline:
        out.open(P.all());
        return;
    default:
        break;
    }
    switch (type) {
    case ShapeType::Circle:
    case ShapeType::Ellipse:
        out.frameEllipse(P.all());
        break;
    case ShapeType::Arc:
        out.arc3(P[0], P[1], P[2]);
        break;
    case ShapeType::Cubic_Bezier_curve:
        out.bez(P[0], P[1], P[2], P[3]);
        break;
    case ShapeType::Moon:
        out.arc3(P[0], P[1], P[2]);
        out.arc3(P[0], P[3], P[2]);
        break;
    case ShapeType::Hexagram:
        out.closed({P[0], P[1], P[2]});
        out.closed({P[3], P[4], P[5]});
        break;
    case ShapeType::Heart:
        buildHeart(P, out);
        break;
    case ShapeType::Pie:
        buildPie(P, out);
        break;
    case ShapeType::Chord:
    case ShapeType::HalfCircle:
        out.arc3(P[0], P[1], P[2]);
        out.seg(P[0], P[2]);
        break;
    case ShapeType::Cylinder:
        buildCylinder(P, out);
        break;
    case ShapeType::Cube:
        buildCube(P, out);
        break;
    case ShapeType::FlowchartTerminator:
    case ShapeType::FlowchartStoredData:
        out.arc3(P[0], P[1], P[2]);
        out.seg(P[2], P[3]);
        out.arc3(P[3], P[4], P[5]);
        out.seg(P[5], P[0]);
        break;
    case ShapeType::FlowchartPredefinedProcess:
        out.closed({P[0], P[1], P[2], P[3]});
        out.seg(P[4], P[5]);
        out.seg(P[6], P[7]);
        break;
    case ShapeType::Donut:
        out.frameEllipse({P[0], P[1], P[2], P[3]});
        out.frameEllipse(PointFVector(P.all().begin() + std::min<std::size_t>(4, P.all().size()), P.all().end()));
        break;
    case ShapeType::FlowchartDelay:
        out.arc3(P[0], P[1], P[2]);
        out.seg(P[2], P[3]);
        out.seg(P[3], P[4]);
        out.seg(P[4], P[0]);
        break;
    case ShapeType::OvalCallout:
    case ShapeType::OvalCallout_Fusion:
        out.frameArc({P[0], P[1], P[2], P[3], P[5], P[4]});
        out.seg(P[4], P[6]);
        out.seg(P[5], P[6]);
        break;
    case ShapeType::Wave:
    case ShapeType::Wave_Fusion:
        out.bez(P[0], P[1], P[2], P[3]);
        out.seg(P[3], P[4]);
        out.bez(P[4], P[5], P[6], P[7]);
        out.seg(P[7], P[0]);
        break;
    case ShapeType::FlowchartDocument:
    case ShapeType::FlowchartDocument_Fusion:
        out.bez(P[0], P[1], P[2], P[3]);
        out.seg(P[3], P[4]);
        out.seg(P[4], P[5]);
        out.seg(P[5], P[0]);
        break;
    case ShapeType::Cylinder_Fusion:
        buildCylinderFusion(P, out);
        break;
    case ShapeType::Elliptic_Arc:
        out.frameArc(P.all());
        break;
    default:
        // No outline: arrows, charts, symbols, smileys, free polygons and polylines.
        break;
    }
}

// The barbs of an arrowhead with its tip at `tip`, pointing away from `neighbour`; empty for a plain
// end or when the line has no direction at the tip.
PointFVector arrowheadPolyline(int pointType, const PointF& tip, const PointF& neighbour)
{
    if ((pointType != 1 && pointType != 2) || PointF::compare(tip, neighbour)) {
        return PointFVector();
    }
    const PointF u = PointF::normalized(neighbour - tip);
    const float s = ConnectorArrowheadSize;
    const PointF k1 = tip + PointF(u.x + 0.5f * u.y, u.y - 0.5f * u.x) * s;
    const PointF k2 = tip + PointF(u.x - 0.5f * u.y, u.y + 0.5f * u.x) * s;
    if (pointType == 1) {
        return {k1, tip, k2};
    }
    return {k1, k2, tip, k1};
}

}  // namespace

CurveSegmentVector buildShapeLinkSegments(const Recognition::ShapeInfo& shape)
{
    const PointFVector points = shape.getRecognizedPoints();
    const PointReader reader(points);
    OutlineBuilder out;
    buildShapeOutline(shape.getShapeType(), reader, out);
    return out.take(reader);
}

CurveSegmentVector buildPolylineLinkSegments(const PointFVector& points)
{
    const PointReader reader(points);
    OutlineBuilder out;
    out.open(points);
    return out.take(reader);
}

CurveSegmentVector buildPolygonLinkSegments(const PointFVector& points)
{
    const PointReader reader(points);
    OutlineBuilder out;
    out.closed(points);
    return out.take(reader);
}

CurveSegmentVector buildConnectorLinkSegments(const Recognition::ConnectorInfo& connector)
{
    const PointF begin = connector.getBeginPoint();
    const PointF end = connector.getEndPoint();
    const PointFVector& bends = connector.bendPoints();
    const PointReader reader(bends);
    OutlineBuilder out;
    // A curved connector without its control points (possible from Java) is drawn straight.
    if (connector.getConnectorType() == 3 && !bends.empty()) {
        out.bez(begin, bends.front(), bends.back(), end);
    } else {
        PointFVector body;
        body.reserve(bends.size() + 2);
        body.push_back(begin);
        body.insert(body.end(), bends.begin(), bends.end());
        body.push_back(end);
        out.open(body);
    }
    out.open(arrowheadPolyline(connector.getBeginPointType(), begin, bends.empty() ? end : bends.front()));
    out.open(arrowheadPolyline(connector.getEndPointType(), end, bends.empty() ? begin : bends.back()));
    return out.take(reader);
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
