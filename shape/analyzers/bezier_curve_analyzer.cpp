// The Bezier curve analyzer: the S-curve fit over the parts' span, its control polygon tests, and the
// score over that span.
#include "bezier_curve_analyzer.h"

#include <algorithm>

#include "shape_area.h"
#include "shape/analyzers/sshape_predicates.h"
#include "shape/geometry/bezier_range_fit.h"
#include "shape/geometry/cubic_bezier.h"
#include "shape/geometry/shape_properties_factory.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

using RecognitionAlgorithms::ShapePartsInfo;

namespace {

float squaredDistance(const PointF& a, const PointF& b)
{
    const PointF d = a - b;
    return d.x * d.x + d.y * d.y;
}

// Whether the stroke only ever moves away from its start between first and last: a nearly straight
// control polygon is then a straight stroke, not a curve.
bool keepsMovingAway(const PointFVector& points, unsigned first, unsigned last)
{
    float previous = 0.0f;
    for (unsigned k = first + 1; k < last; ++k) {
        const float d = squaredDistance(points[k], points[first]);
        if (d < previous) {
            return false;
        }
        previous = d;
    }
    return true;
}

// The stroke points from the first part's start to the last part's end, wrapping; none when an index
// lies outside the points.
PointFVector partsSpan(const ShapePartsInfo& stroke)
{
    const PointFVector& points = stroke.getPoints();
    const auto& parts = stroke.getParts();
    PointFVector span;
    if (parts.empty()) {
        return span;
    }
    const int first = parts.front().firstIndex;
    const int last = parts.back().lastIndex;
    const int n = static_cast<int>(points.size());
    if (first < 0 || last < 0 || first >= n || last >= n) {
        return span;
    }
    if (last >= first) {
        span.assign(points.begin() + first, points.begin() + last + 1);
    } else {
        span.assign(points.begin() + first, points.end());
        span.insert(span.end(), points.begin(), points.begin() + last + 1);
    }
    return span;
}

}  // namespace

RecognitionItemPtr CubicBezierCurveAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext& context)
{
    if (isRefusedJoinedUnit(unit, context) || !unit.hasParts()) {
        return RecognitionItemPtr();
    }
    const PointFVector& points = unit.getPoints();
    const int firstIndex = unit.getParts().front().firstIndex;
    const int lastIndex = unit.getParts().back().lastIndex;
    if (firstIndex < 0 || lastIndex < 0 || static_cast<std::size_t>(firstIndex) >= points.size() ||
        static_cast<std::size_t>(lastIndex) >= points.size()) {
        return RecognitionItemPtr();
    }
    const unsigned first = static_cast<unsigned>(firstIndex);
    const unsigned last = static_cast<unsigned>(lastIndex);
    if (last - first < 4) {  // unsigned on purpose: a wrapping span is long
        return RecognitionItemPtr();
    }
    const CubicBezierCurve k =
        RecognitionAlgorithms::fitCubicBezierToRange(RecognitionAlgorithms::BezierFitParams(), points, first, last);
    if (!k.isValid()) {
        return RecognitionItemPtr();
    }
    const Line chord(k.getP0(), k.getP3());
    if (!chord.containsPoint(chord.projectPoint(k.getP1())) || !chord.containsPoint(chord.projectPoint(k.getP2()))) {
        return RecognitionItemPtr();
    }
    const float d = squaredDistance(k.getP0(), k.getP3());
    const float e1 = Line(k.getP0(), k.getP2()).squaredDistanceTo(k.getP1());
    const float e2 = Line(k.getP1(), k.getP3()).squaredDistanceTo(k.getP2());
    if (e1 < 0.0225f * d && e2 < 0.0225f * d) {
        if ((e1 < 0.01f * d && e2 < 0.01f * d) || keepsMovingAway(points, first, std::min<unsigned>(last, points.size() - 1))) {
            return RecognitionItemPtr();
        }
    }
    return createRecognitionItem(unit, ShapeType::Cubic_Bezier_curve,
                                 PointFVector{k.getP0(), k.getP1(), k.getP2(), k.getP3()});
}

ShapeInfo CubicBezierCurveAnalyzer::computeScore(const ShapePartsInfo& stroke, ShapeType type,
                                                 const PointFVector& shapePoints) const
{
    const PointFVector span = partsSpan(stroke);
    PointFVector outline;
    const ShapePropertiesPtr properties = ShapePropertiesFactory::create(type, shapePoints);
    if (properties) {
        for (const PointFVector& piece : properties->generatePoints(static_cast<unsigned>(span.size()))) {
            outline.insert(outline.end(), piece.begin(), piece.end());
        }
    }
    return acceptScore(polylineSimilarity(span, outline), type, shapePoints);
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
