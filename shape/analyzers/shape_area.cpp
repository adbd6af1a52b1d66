// The inside test by type, the overlap score on the sample grid and the polyline similarity.
#include "shape_area.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>

#include "shape_outlines.h"
#include "shape/geometry/line.h"
#include "shape/geometry/polygon.h"
#include "shape/geometry/shape_points_mapping.h"

namespace NRR {
namespace Recognition {

namespace {

using T = ShapeType;

const float GridSteps = 50.0f;

bool isProper(const RectF& r) { return r.right() > r.left() && r.bottom() > r.top(); }

float polylineLength(const PointFVector& points)
{
    float length = 0.0f;
    for (std::size_t k = 1; k < points.size(); ++k) {
        length += PointF::distance(points[k - 1], points[k]);
    }
    return length;
}

// Sum over the points of their distance to the nearest segment of the other polyline.
float sumOfNearestDistances(const PointFVector& points, const PointFVector& other)
{
    float sum = 0.0f;
    for (const PointF& p : points) {
        float nearest = FLT_MAX;
        for (std::size_t k = 1; k < other.size(); ++k) {
            nearest = std::min(nearest, std::sqrt(Line(other[k - 1], other[k]).squaredDistanceToSegment(p)));
        }
        sum += nearest;
    }
    return sum;
}

// The rows of a mask that the samples along one axis fall on, and whether each falls inside it.
struct MaskAxis {
    std::array<unsigned, GridAxis::MaxSamples> cell{};
    std::array<bool, GridAxis::MaxSamples> has{};

    static MaskAxis along(const RecognitionAlgorithms::ShapePointsMapping& mask, const GridAxis& axis)
    {
        MaskAxis result;
        for (std::size_t j = 0; j < axis.size(); ++j) {
            result.has[j] = mask.rowOf(axis.begin()[j], result.cell[j]);
        }
        return result;
    }
};

}  // namespace

ShapeArea::ShapeArea(ShapeType shapeType, const PointFVector& shapePoints, const RectF& rect)
    : type(shapeType), points(&shapePoints), bounds(rect)
{
    outline = buildOutline(shapePoints, shapeType, bounds);
}

bool ShapeArea::contains(const PointF& p) const
{
    if (!bounds.containsPoint(p)) {
        return false;
    }
    const PointFVector& v = *points;
    if (isPolygonType(type)) {
        return isPointInPolygon(v, p, bounds);
    }
    const PointFVector query{p};
    switch (type) {
    case T::Circle: case T::Ellipse: case T::SmileHappy: case T::SmileSad: case T::SmileDisappointed:
    case T::SmileSurprised: case T::SmileConfused: case T::Sphere: case T::Ellipsoid:
        return countInBoxEllipse(v, query) > 0;
    case T::Pentagram: case T::Hexagram: case T::Tetrahedron: case T::Cube: case T::TetrahedronTopView:
    case T::TriangularPrism: case T::TriangularPrismTopView: case T::Wave: case T::Wave_Fusion:
    case T::FlowchartDocument: case T::FlowchartDocument_Fusion:
        return isPointInPolygon(outline, p, bounds);
    case T::FlowchartPredefinedProcess:
        return v.size() >= 4 && isPointInPolygon(PointFVector(v.begin(), v.begin() + 4), p, bounds);
    case T::Moon:
        return countInMoon(v, query) > 0;
    case T::Heart:
        return countInHeart(v, query) > 0;
    case T::Pie:
        return countInPie(v, query) > 0;
    case T::Cone:
        return countInCone(v, query) > 0;
    case T::Donut:
        return countInDonut(v, query) > 0;
    case T::FlowchartDelay:
        return countInDelay(v, query) > 0;
    case T::NoSymbol: case T::BentArrow:
        return countInNoSymbol(v, query) > 0;
    case T::Chord: case T::HalfCircle:
        return countInChord(v, query) > 0;
    case T::Cylinder: case T::Cylinder_Fusion:
        return countInCylinder(v, query) > 0;
    case T::FlowchartTerminator:
        return countInRoundedShape(v, query, false) > 0;
    case T::FlowchartStoredData:
        return countInRoundedShape(v, query, true) > 0;
    case T::OvalCallout: case T::OvalCallout_Fusion:
        return countInOvalCallout(v, query) > 0;
    default:
        return false;
    }
}

GridAxis::GridAxis(float low, float high)
{
    // The samples are accumulated (v += step) rather than computed from their index, so that every
    // score keeps the sample positions it has always had. Far from the origin a short side gives a
    // step below half the float spacing there: v + step rounds back to v and the walk would never
    // end, so it ends at the first step that is lost. A step that does move v can still be rounded
    // short; the cap bounds the walk whatever the rounding (a walk that moves takes at most about 75
    // samples, 1.5 times the grid's 50).
    const float step = (high - low) / GridSteps;
    for (float v = low + step / 2.0f; v < high && count < MaxSamples; ) {
        samples[count++] = v;
        const float next = v + step;
        if (next == v) {
            break;
        }
        v = next;
    }
}

float overlapScore(ShapeType type, const PointFVector& vertexes, const RecognitionAlgorithms::ShapePartsInfo* stroke)
{
    if (!stroke) {
        return 1.0f;
    }
    const RectF strokeRect = stroke->getBounds();
    RectF shapeRect = RectF::boundingRect(vertexes);
    const PointFVector outline = buildOutline(vertexes, type, shapeRect);

    RectF grid;
    if (isProper(strokeRect)) {
        grid = isProper(shapeRect) ? RectF::mergeBounds(strokeRect, shapeRect) : strokeRect;
    } else if (isProper(shapeRect)) {
        grid = shapeRect;
    }

    const RecognitionAlgorithms::ShapePointsMapping& strokeMask = stroke->getPointsMapping();
    RecognitionAlgorithms::ShapePointsMapping shapeMask;
    const bool analytic = outline.empty();
    std::unique_ptr<ShapeArea> area;
    if (analytic) {
        area.reset(new ShapeArea(type, vertexes, shapeRect));
    } else {
        shapeMask.build(outline, shapeRect);
    }

    const GridAxis columns(grid.left(), grid.right());
    const GridAxis rows(grid.top(), grid.bottom());
    // A mask's column depends on x alone and its row on y alone, so each is found once per sample
    // position rather than once per sample.
    const MaskAxis strokeRows = MaskAxis::along(strokeMask, rows);
    const MaskAxis shapeRows = analytic ? MaskAxis() : MaskAxis::along(shapeMask, rows);
    unsigned both = 0;
    unsigned either = 0;
    for (float x : columns) {
        unsigned strokeColumn = 0;
        unsigned shapeColumn = 0;
        const bool strokeHasColumn = strokeMask.columnOf(x, strokeColumn);
        const bool shapeHasColumn = !analytic && shapeMask.columnOf(x, shapeColumn);
        for (std::size_t j = 0; j < rows.size(); ++j) {
            const bool inStroke = strokeHasColumn && strokeRows.has[j] && strokeMask.isClearCell(strokeColumn, strokeRows.cell[j]);
            const bool inShape = analytic ? area->contains(PointF(x, rows.begin()[j]))
                                          : shapeHasColumn && shapeRows.has[j] && shapeMask.isClearCell(shapeColumn, shapeRows.cell[j]);
            both += (inStroke && inShape) ? 1u : 0u;
            either += (inStroke || inShape) ? 1u : 0u;
        }
    }
    return either == 0 ? 0.0f : static_cast<float>(both) / static_cast<float>(either);
}

float polylineSimilarity(const PointFVector& a, const PointFVector& b)
{
    const float la = polylineLength(a);
    const float lb = polylineLength(b);
    // A polyline without length gives no scale to measure distances by; dividing by it would turn the
    // result into NaN or infinity.
    if (!(la > 0.0f) || !(lb > 0.0f)) {
        return 0.0f;
    }
    const float ra = sumOfNearestDistances(a, b) / (lb * static_cast<float>(a.size()) / 10.0f);
    const float rb = sumOfNearestDistances(b, a) / (la * static_cast<float>(b.size()) / 10.0f);
    return std::max(0.0f, 1.0f - std::max(ra, rb));
}

}  // namespace Recognition
}  // namespace NRR
