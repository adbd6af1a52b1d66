// Coordinates come from the outside (pen input, Java): however large or non-finite, they must not crash
// or hang any routine, and results keep their promised sizes. The sanitizer build checks the memory side.
#include <cfloat>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "shape/geometry/arc_length.h"
#include "shape/geometry/axis_extrema.h"
#include "shape/geometry/bezier_fit.h"
#include "shape/geometry/conic_fit.h"
#include "shape/geometry/elliptic_arc.h"
#include "line_fit.h"
#include "shape/geometry/convexity.h"
#include "inscribed_ellipse_arc.h"
#include "shape/geometry/polygon.h"
#include "shape/geometry/polyline_properties.h"
#include "shape/geometry/sequences.h"
#include "shape/geometry/shape_info.h"
#include "shape/geometry/simplification.h"

namespace NRR {
namespace {

// NaN makes every ordered comparison false, even with itself. Infinity still orders normally, but
// Inf - Inf gives NaN.
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// Point lists mixing ordinary points with one kind of hostile coordinate.
std::vector<std::pair<const char*, PointFVector>> hostileLists()
{
    std::vector<std::pair<const char*, PointFVector>> lists;
    // The finite entries matter too: in float, 1e30 squared overflows to infinity, FLT_MAX
    // overflows even when doubled, and 1e-42 lies below the smallest normal float, so its square
    // underflows to zero.
    const std::pair<const char*, float> values[] = {
        {"NaN", NaN}, {"+inf", Inf}, {"-inf", -Inf}, {"FLT_MAX", FLT_MAX}, {"-FLT_MAX", -FLT_MAX},
        {"1e30", 1e30f}, {"denormal", 1e-42f},
    };
    for (const auto& value : values) {
        PointFVector points;
        // Enough points for the sort inside the hull to partition, with the bad value spread through.
        for (int i = 0; i < 40; ++i) {
            // The steps scramble the order while keeping ordinary coordinates small whole numbers:
            // i = 0, 1, 2 gives x = 0, 14, 5 and y = 0, 11, 5.
            const float x = float((i * 37) % 23);
            const float y = float((i * 11) % 17);
            // Ten of the 40 points get a bad x, ten a bad y, and the 20 at even indexes stay
            // ordinary. The bad value therefore always sits next to good ones.
            if (i % 4 == 1) {
                points.emplace_back(value.second, y);
            } else if (i % 4 == 3) {
                points.emplace_back(x, value.second);
            } else {
                points.emplace_back(x, y);
            }
        }
        lists.emplace_back(value.first, points);
        // The degenerate partner list: twelve identical points, so there is no extent in either
        // direction. Tests below index up to points[5], so neither list may shrink under six
        // points.
        lists.emplace_back(value.first, PointFVector(12, PointF(value.second, value.second)));
    }
    return lists;
}

TEST(NonFiniteInput, PlaneAndPolylineRoutinesStayBounded)
{
    for (const auto& entry : hostileLists()) {
        SCOPED_TRACE(entry.first);
        const PointFVector& points = entry.second;
        const std::size_t n = points.size();

        PointFVector hull = points;
        makeConvexHull(hull);
        EXPECT_LE(hull.size(), n);
        // Results without a size are dropped here and below; the call only has to return.
        isCounterClockwise(points);
        isPointInPolygon(points, PointF(5, 5));
        isPointInPolygon(points, points[1]);
        isPointInConvexPolygon(points, PointF(5, 5));
        // One corner can be an extremum in both x and y and then yields two entries, hence 2 * n.
        EXPECT_LE(findAxisExtrema(points).size(), 2 * n);
        // 16 steps have 17 end points; an empty result also passes.
        EXPECT_LE(sampleInscribedEllipseArc(points, 0.0f, 6.0f, 16).size(), 17u);

        const VectorPointFVectors resampled = Recognition::resampleBySegments(points, 200);
        // Refusing the list is allowed, but a list that is returned must have exactly the
        // requested size.
        if (!resampled.empty()) {
            EXPECT_EQ(resampled[0].size(), 200u);
        }
        const std::vector<unsigned> kept = RecognitionAlgorithms::simplifyPolyline(points, 0.5f);
        EXPECT_LE(kept.size(), n);
        // Refinement works on a copy, so the error below is measured on the unrefined selection.
        std::vector<unsigned> refined = kept;
        RecognitionAlgorithms::refineSimplification(points, refined);
        RecognitionAlgorithms::simplificationError(points, kept);
        EXPECT_LE(RecognitionAlgorithms::resamplePolyline(points, 50).size(), 51u);
        std::vector<unsigned> all;
        // Every index in order, so the convexity check sees the whole list and not a simplified
        // one.
        for (unsigned i = 0; i < n; ++i) {
            all.push_back(i);
        }
        RecognitionAlgorithms::isConvexPolygon(points, all, 0.1f);
        PointFVector copy = points;
        removeConsecutiveDuplicates(copy);
        EXPECT_LE(copy.size(), n);
        PointF(1, 1).getFarthestPointIndex(points, 0, n - 1);
        RectF::boundingRect(points).extendBounds(1.0f);
        centroid(points);
    }
}

TEST(NonFiniteInput, ShapesOfEveryTypeStayBounded)
{
    for (const auto& entry : hostileLists()) {
        SCOPED_TRACE(entry.first);
        // Each type gets both 40 and 12 points, whatever number its outline expects.
        for (int id = 0; id < Recognition::ShapeTypeCount; ++id) {
            Recognition::ShapeInfo info(Recognition::shapeTypeFromId(id), entry.second);
            info.getLength();
            info.getBounds();
            // An oval callout's one list joins its arc and the pointer's two sides, 64 points each.
            const Recognition::ShapeType type = Recognition::shapeTypeFromId(id);
            const bool callout =
                type == Recognition::ShapeType::OvalCallout || type == Recognition::ShapeType::OvalCallout_Fusion;
            // A type that returns no pieces passes, as the loop body then never runs.
            for (const PointFVector& piece : info.generatePoints(64)) {
                EXPECT_EQ(piece.size(), callout ? 192u : 64u);
            }
            info.adjustToAxis();
            info.setAngle(1.0f, PointF(NaN, 0));
            // Built from a rectangle, independent of the list: its width is infinite, its height
            // NaN, and the middle of its x range is -Inf + Inf, again NaN.
            Recognition::ShapeInfo(Recognition::shapeTypeFromId(id), RectF(-Inf, 0, Inf, NaN)).generatePoints(8);
        }
    }
}

TEST(NonFiniteInput, CurveRecordsAndFitsStayBounded)
{
    for (const auto& entry : hostileLists()) {
        SCOPED_TRACE(entry.first);
        const PointFVector& points = entry.second;
        Line line;
        RecognitionAlgorithms::fitLine(points, line);
        Conic conic;
        // The conic is used only after a successful fit, and must then give one distance per input
        // point.
        if (RecognitionAlgorithms::fitConic(points, conic)) {
            conic.axisVectors();
            EXPECT_EQ(conic.ellipseDistances(points).size(), points.size());
        }
        CubicBezierCurve curve;
        float error = 0.0f;
        if (RecognitionAlgorithms::fitCubicBezier(points, curve, error)) {
            PointFVector samples;
            curve.samplePoints(samples, 16);
            EXPECT_EQ(samples.size(), 16u);
            curve.length(16);
            curve.extremePointsFromChord();
        }
        CubicBezierCurve::intersectLine(points[0], points[1], points[2], points[3], points[4], points[5]);
        const Ellipse circle = Ellipse::circleThroughRange(points, 0, static_cast<unsigned>(points.size() - 1));
        // No success flag here, unlike the fits above: whatever arc comes back must still deliver
        // all 32 samples.
        const EllipticArc arc = EllipticArc::fromPoints(points);
        PointFVector samples;
        arc.samplePoints(samples, 32);
        EXPECT_EQ(samples.size(), 32u);
        arc.length();
        arc.radialError(points, 0, 5, 0.5f);
        arc.isPointOnOuterSide(points[1]);
        EllipticArc::fromCircularArc(CircularArc(points[0], points[1], points[2])).length();
        circle.intersectSegment(Line(points[0], points[1]));
        // Index 1 holds the bad x in both kinds of list, so v feeds the raw value straight into
        // the constructors, with no fit in between to reject it.
        const float v = points[1].x;
        Ellipse(v, 1, 0, v, 0, -1).pointAtAngle(1.0);
        Conic::fromAxes(points[1], points[3], v).axisVectors();
    }
}

}  // namespace
}  // namespace NRR
