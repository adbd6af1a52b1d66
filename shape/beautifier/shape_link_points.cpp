// The vertex and middle point rows of every shape type. P[k] is point k of the shape's list and n its
// size. Every formula reads through a checked reader; a shape is offered no points at all when any of
// its formulas would read outside its list, so the counts never promise a point that cannot be built.
#include "shape_link_points.h"

#include <cmath>
#include <vector>

#include "point_reader.h"
#include "shape/geometry/cubic_bezier.h"
#include "shape/geometry/line.h"

namespace NRR {
namespace Beautifier {

namespace {

using Recognition::ShapeType;

// The point at 45 degrees towards corner v of the ellipse inscribed in the parallelogram u, v, w, ...
PointF towardsCorner(const PointF& u, const PointF& v, const PointF& w)
{
    return (u + w) * 0.14644662f + v * 0.70710677f;
}

// The 45-degree point between arc points a and b of a half circle with the ends e1 and e2.
PointF halfCirclePoint(const PointF& a, const PointF& b, const PointF& e1, const PointF& e2)
{
    return (a + b - e1 - e2) * 0.70710677f + mid(e1, e2);
}

// The midpoint of the circular arc about k from a to b.
PointF arcMiddle(const PointF& k, const PointF& a, const PointF& b)
{
    const PointF toMid = mid(a, b) - k;
    const float r = (a - k).length();
    const float l = toMid.length();
    if (l == 0.0f) {
        return k + toMid * r;
    }
    return k + toMid * r / l;
}

// The crossing of the infinite lines ab and ef; the infinite point for parallel lines.
PointF crossing(const PointF& a, const PointF& b, const PointF& e, const PointF& f)
{
    return Line::intersection(Line(a, b), Line(e, f));
}

PointF bezierPoint(const PointF& p0, const PointF& p1, const PointF& p2, const PointF& p3, float t)
{
    const float s = 1.0f - t;
    return p0 * (s * s * s) + p1 * (3.0f * t * s * s) + p2 * (3.0f * t * t * s) + p3 * (t * t * t);
}

// A curve running mostly along x: its stationary points are those of y.
bool mostlyHorizontal(const PointF& a, const PointF& b) { return std::fabs(b.x - a.x) * 0.175f > std::fabs(b.y - a.y); }

bool inUnitRange(double t) { return t >= 0.0 && t <= 1.0; }

// Middle point 4 + k of a wave: the crests of the curve P[0..3] (k = 0, 1) or P[4..7] (k = 2, 3),
// judged against the direction of the first curve.
PointF waveExtreme(const PointReader& P, int k)
{
    const int first = k < 2 ? 0 : 4;
    const PointF c0 = P[first];
    const PointF c1 = P[first + 1];
    const PointF c2 = P[first + 2];
    const PointF c3 = P[first + 3];
    const std::vector<float> t = mostlyHorizontal(P[0], P[3])
                                     ? CubicBezierCurve::verticalExtrema(c0, c1, c2, c3)
                                     : CubicBezierCurve::extremaAlong(c0, c1, c2, c3, P[0], P[3]);
    float param = 0.0f;
    if (t.size() == 2) {
        param = k % 2 == 0 ? t[1] : t[0];
    }
    return bezierPoint(c0, c1, c2, c3, param);
}

// Middle points 3 and 4 of a flowchart document: the wavy edge's crest and the point where the line
// across the middle of the opposite edge meets it.
PointF documentWavePoint(const PointReader& P, int i)
{
    const PointF c0 = P[0];
    const PointF c1 = P[1];
    const PointF c2 = P[2];
    const PointF c3 = P[3];
    const bool horizontal = mostlyHorizontal(P[4], P[5]);
    float param = 0.0f;
    if (i == 3) {
        const std::vector<float> t = horizontal ? CubicBezierCurve::verticalExtrema(c0, c1, c2, c3)
                                                : CubicBezierCurve::extremaAlong(c0, c1, c2, c3, P[5], P[4]);
        if (!t.empty() && inUnitRange(t[0])) {
            param = t[0];
        } else if (t.size() == 2 && inUnitRange(t[1])) {
            param = t[1];
        }
    } else {
        const PointF across = mid(P[4], P[5]);
        const PointF direction = horizontal ? PointF(0.0f, -1.0f) : P[0] - P[5];
        const std::vector<double> t = CubicBezierCurve::intersectLine(c0, c1, c2, c3, across, across + direction);
        for (std::size_t j = 0; j < t.size() && j < 3; ++j) {
            if (inUnitRange(t[j])) {
                param = static_cast<float>(t[j]);
                break;
            }
        }
    }
    return bezierPoint(c0, c1, c2, c3, param);
}

// The type's counts from its row of shape_types.def; -1 there is one per point of the list.
int vertexCount(ShapeType type, int n)
{
    const int count = Recognition::shapeTypeFacts(type).vertices;
    return count < 0 ? n : count;
}

int middleCount(ShapeType type, int n)
{
    const int count = Recognition::shapeTypeFacts(type).middles;
    return count < 0 ? n : count;
}

PointF vertexAt(ShapeType type, const PointReader& P, int i)
{
    switch (type) {
    case ShapeType::Circle:
    case ShapeType::Ellipse:
    case ShapeType::SmileHappy:
    case ShapeType::SmileSad:
    case ShapeType::SmileDisappointed:
    case ShapeType::SmileSurprised:
    case ShapeType::SmileConfused:
    case ShapeType::Sphere:
    case ShapeType::Ellipsoid:
        return mid(P[i], P[mod(i + 1, 4)]);
    case ShapeType::Pentagram:
        if (i % 2 == 1) {
            return P[i % 5];
        }
        return crossing(P[i % 5], P[(i + 1) % 5], P[(i + 2) % 5], P[(i + 3) % 5]);
    case ShapeType::Hexagram: {
        if (i % 2 == 0) {
            return P[i / 2];
        }
        const int h = i / 2;
        return (P[h] + P[3 * (i / 6) + (h + 1) % 3] * 2.0f) / 3.0f;
    }
    case ShapeType::Heart:
        return mid(P[2], P[3]);
    case ShapeType::Cone:
        return i <= 3 ? mid(P[i + 3], P[mod(i + 1, 4) + 3]) : P[1];
    case ShapeType::Cylinder:
    case ShapeType::Cylinder_Fusion:
        return i <= 4 ? P[i] : P[0];
    case ShapeType::Cube:
        if (i == 5) {
            return P[3] + P[4] - P[2];
        }
        if (i == 6) {
            return P[1] + P[4] - P[2];
        }
        return P[i];
    case ShapeType::Donut:
        return mid(P[i], P[4 * (i / 4) + mod(i + 1, 4)]);
    case ShapeType::Wave:
    case ShapeType::Wave_Fusion: {
        static const int corners[4] = {0, 3, 4, 7};
        return i >= 0 && i < 4 ? P[corners[i]] : P[-1];
    }
    case ShapeType::FlowchartDocument:
    case ShapeType::FlowchartDocument_Fusion: {
        static const int corners[4] = {0, 3, 4, 5};
        return i >= 0 && i < 4 ? P[corners[i]] : P[-1];
    }
    default:
        return P[i];
    }
}

// mid(P[i], P[(i+1) mod v]), the middle point of an edge of a plain polygon of v vertices.
PointF edgeMiddle(const PointReader& P, int i, int v)
{
    if (v <= 0) {
        return P[-1];
    }
    return mid(P[i], P[mod(i + 1, v)]);
}

PointF middleAt(ShapeType type, const PointReader& P, int i, int n)
{
    switch (type) {
    case ShapeType::Circle:
    case ShapeType::Ellipse:
    case ShapeType::SmileHappy:
    case ShapeType::SmileSad:
    case ShapeType::SmileDisappointed:
    case ShapeType::SmileSurprised:
    case ShapeType::SmileConfused:
    case ShapeType::Sphere:
    case ShapeType::Ellipsoid:
        return towardsCorner(P[mod(i - 1, 4)], P[i], P[mod(i + 1, 4)]);
    case ShapeType::Moon:
        return arcMiddle(P[4 + i / 2], P[i], P[mod(i + 1, 4)]);
    case ShapeType::Pentagram:
        if (i <= 9) {
            return mid(vertexAt(type, P, 2 * (i / 2)), vertexAt(type, P, (2 * ((i + 1) / 2) + 3) % 10));
        }
        return mid(P[i - 10], P[(i - 9) % 5]);
    case ShapeType::Hexagram: {
        const int g = 3 * (i / 9);
        const int e = (i / 3) % 3;
        const int k = i % 3;
        return (P[g + e] * static_cast<float>(2 * k + 1) + P[g + (e + 1) % 3] * static_cast<float>(5 - 2 * k)) /
               6.0f;
    }
    case ShapeType::Chord:
    case ShapeType::HalfCircle:
        return i <= 1 ? arcMiddle(P[3], P[i], P[i + 1]) : mid(P[0], P[2]);
    case ShapeType::Cone:
        if (i <= 3) {
            return towardsCorner(P[mod(i - 1, 4) + 3], P[i + 3], P[mod(i + 1, 4) + 3]);
        }
        return i == 4 ? mid(P[0], P[1]) : mid(P[2], P[1]);
    case ShapeType::Tetrahedron:
        return i <= 2 ? mid(P[0], P[i + 1]) : mid(P[1], P[i - 1]);
    case ShapeType::Cylinder:
    case ShapeType::Cylinder_Fusion:
        return P[0];
    case ShapeType::Cube:
        if (i <= 3) {
            return mid(P[i], P[mod(i + 1, 4)]);
        }
        if (i <= 6) {
            return P[i - 3] + (P[4] - P[1]) / 2.0f;
        }
        if (i == 7) {
            return mid(P[4], P[0]);
        }
        return mid(P[4], crossing(P[1], P[2], P[3], P[4]));
    case ShapeType::FlowchartTerminator:
    case ShapeType::FlowchartStoredData: {
        const int j = mod(i + 1, 6);
        if ((i + 1) % 3 != 0) {
            return halfCirclePoint(P[i], P[j], P[3 * (i / 3)], P[3 * (i / 3) + 2]);
        }
        return mid(P[i], P[j]);
    }
    case ShapeType::FlowchartPredefinedProcess:
        return mid(P[i], P[mod(i + 1, 4)]);
    case ShapeType::TetrahedronTopView:
        return i <= 2 ? mid(P[i], P[mod(i + 1, 3)]) : mid(P[i], P[3]);
    case ShapeType::TriangularPrism:
        if (i <= 2) {
            return mid(P[i], P[mod(i + 1, 3)]);
        }
        if (i <= 5) {
            return mid(P[i], P[i - 3]);
        }
        return i == 6 ? mid(P[3], P[4]) : mid(P[4], P[5]);
    case ShapeType::Donut:
        return towardsCorner(P[4 * (i / 4) + mod(i - 1, 4)], P[i], P[4 * (i / 4) + mod(i + 1, 4)]);
    case ShapeType::FlowchartDelay:
        return i <= 1 ? halfCirclePoint(P[i], P[i + 1], P[0], P[2]) : mid(P[i], P[mod(i + 1, 5)]);
    case ShapeType::TriangularPrismTopView:
        if (i <= 2) {
            return mid(P[i], P[mod(i + 1, 3)]);
        }
        if (i == 3) {
            return mid(P[3], P[2]);
        }
        return i == 4 ? mid(P[4], P[1]) : mid(P[3], P[4]);
    case ShapeType::Wave:
    case ShapeType::Wave_Fusion:
        switch (i) {
        case 0:
            return mid(P[0], P[7]);
        case 1:
            return mid(P[3], P[4]);
        case 2:
            return mid(P[0], P[3]);
        case 3:
            return mid(P[4], P[7]);
        default:
            return waveExtreme(P, i - 4);
        }
    case ShapeType::FlowchartDocument:
    case ShapeType::FlowchartDocument_Fusion:
        switch (i) {
        case 0:
            return mid(P[0], P[5]);
        case 1:
            return mid(P[3], P[4]);
        case 2:
            return mid(P[4], P[5]);
        default:
            return documentWavePoint(P, i);
        }
    default:
        // SandGlass takes this rule too, over its own three middle points.
        return edgeMiddle(P, i, vertexCount(type, n));
    }
}

// Whether every vertex and middle formula of the type stays inside the list.
bool layoutFits(ShapeType type, const PointFVector& points)
{
    const PointReader P(points);
    const int n = P.size();
    const int vertices = vertexCount(type, n);
    for (int i = 0; i < vertices && !P.readPastEnd(); ++i) {
        vertexAt(type, P, i);
    }
    const int middles = middleCount(type, n);
    for (int i = 0; i < middles && !P.readPastEnd(); ++i) {
        middleAt(type, P, i, n);
    }
    return !P.readPastEnd();
}

}  // namespace

int shapeVertexCount(const Recognition::ShapeInfo& shape)
{
    const PointFVector& points = shape.getRecognizedPointsByRef();
    if (!layoutFits(shape.getShapeType(), points)) {
        return 0;
    }
    return vertexCount(shape.getShapeType(), static_cast<int>(points.size()));
}

PointF shapeVertex(const Recognition::ShapeInfo& shape, int i)
{
    // Checked per point rather than by the whole layout: the linker reads every vertex of every object
    // for every end, and the count it iterates to has already checked the layout.
    const PointFVector& points = shape.getRecognizedPointsByRef();
    if (i < 0 || i >= vertexCount(shape.getShapeType(), static_cast<int>(points.size()))) {
        return PointF::infinitePoint();
    }
    const PointReader reader(points);
    const PointF p = vertexAt(shape.getShapeType(), reader, i);
    return reader.readPastEnd() ? PointF::infinitePoint() : p;
}

int shapeMiddlePointCount(const Recognition::ShapeInfo& shape)
{
    const PointFVector& points = shape.getRecognizedPointsByRef();
    if (!layoutFits(shape.getShapeType(), points)) {
        return 0;
    }
    return middleCount(shape.getShapeType(), static_cast<int>(points.size()));
}

PointF shapeMiddlePoint(const Recognition::ShapeInfo& shape, int i)
{
    const PointFVector& points = shape.getRecognizedPointsByRef();
    const int n = static_cast<int>(points.size());
    if (i < 0 || i >= middleCount(shape.getShapeType(), n)) {
        return PointF::infinitePoint();
    }
    const PointReader reader(points);
    const PointF p = middleAt(shape.getShapeType(), reader, i, n);
    return reader.readPastEnd() ? PointF::infinitePoint() : p;
}

}  // namespace Beautifier
}  // namespace NRR
