// The one-stroke callouts: the rectangle callout's corner split and the oval callout's tail search and
// ellipse checks.
#include "callout_analyzers.h"

#include <algorithm>
#include <cmath>

#include "callout_fusion_analyzers.h"
#include "shape/analyzers/ellipse_analyzer.h"
#include "shape/analyzers/sshape_predicates.h"
#include "shape/geometry/conic.h"
#include "shape/geometry/part_corners.h"
#include "shape/geometry/rect.h"
#include "shape/geometry/sequences.h"
#include "shape/geometry/simplification.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

using RecognitionAlgorithms::ShapePartsInfo;

namespace {

// Recognises a callout drawn in one stroke by separating its body from its pointed tail. The
// rectangle version works on the corners of the stroke's parts, tries splits into four body
// corners and three tail corners, and hands both pieces to the rectangle callout fusion. The oval
// version simplifies the stroke to a polygon, takes its sharpest vertex as the tip in findTail,
// and passes the tail's stroke indexes to recognizeCallout, which fits an ellipse to the remaining
// points and checks the tail against it. Angles are in radians, and cyclic indexes let a tail or
// body run across the stroke's start.
const float MinVertexAngle = 0.1396263f;  // 8 degrees
const float StrictTipAngle = 1.3962634f;  // 80 degrees
const float MaxTipAngle = 1.9198622f;     // 110 degrees
const float ReflexAngle = 3.4033921f;     // 195 degrees
const float MaxVertexAngle = 6.0213857f;  // 345 degrees

// Half-open range: end itself is not copied, and the caller must keep it within the size.
PointFVector slice(const PointFVector& points, std::size_t first, std::size_t end)
{
    return PointFVector(points.begin() + static_cast<long>(first), points.begin() + static_cast<long>(end));
}

// Edge j joins points j and j + 1, so edges firstEdge to endEdge - 1 are summed; an end beyond the
// last edge is cut off.
float polylineLength(const PointFVector& points, std::size_t firstEdge, std::size_t endEdge)
{
    float sum = 0.0f;
    for (std::size_t j = firstEdge; j < endEdge && j + 1 < points.size(); ++j) {
        sum += PointF::distance(points[j], points[j + 1]);
    }
    return sum;
}

// The remainder of a negative value is negative in C++, so n is added before the second remainder:
// -1 with n = 8 gives 7. n must be positive.
int modulo(int value, int n) { return ((value % n) + n) % n; }

}  // namespace

bool RectCalloutAnalyzer::isCalloutRectangle(const PointFVector& corners, const PointF& t1, const PointF& t2)
{
    if (corners.size() < 4) {
        return false;
    }
    const PointF& p0 = corners[0];
    const PointF& p1 = corners[1];
    const PointF& p2 = corners[2];
    const PointF& p3 = corners[3];
    const float cosines[4] = {PointF::cosAngleAt(p0, p1, p2), PointF::cosAngleAt(p1, p2, p3),
                              PointF::cosAngleAt(p2, p3, p0), PointF::cosAngleAt(p3, p0, p1)};
    for (float c : cosines) {
        // A |cos| of 0.318 allows corners of about 71.5 to 108.5 degrees. The negated comparison
        // also refuses a cosine that is not a number.
        if (!(std::fabs(c) <= 0.318f)) {
            return false;
        }
    }
    const float s01 = PointF::distance(p0, p1);
    const float s12 = PointF::distance(p1, p2);
    const float s23 = PointF::distance(p2, p3);
    const float s30 = PointF::distance(p3, p0);
    // Tested in both directions so that neither opposite side may be much the shorter: 10 against
    // 7 passes, 10 against 5 does not.
    if (!(s01 > 0.6f * s23 && s23 > 0.6f * s01 && s12 > 0.6f * s30 && s30 > 0.6f * s12)) {
        return false;
    }
    // Both base ends are measured against side P3-P0, the side the tail grows from, so the
    // tolerance scales with that side.
    if (t1.isValid() && !(PointF::distance(t1, p3) <= 0.3f * s30)) {
        return false;
    }
    return !t2.isValid() || PointF::distance(t2, p0) <= 0.3f * s30;
}

RecognitionItemPtr RectCalloutAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext& context)
{
    const PointFVector v = RecognitionAlgorithms::cornersFromParts(unit.getParts(), unit.isClosed(), 0.0f, 0.2f, 0.3f);
    const std::size_t k = v.size();
    const PointF none = PointF::infinitePoint();
    PointFVector rect;
    PointFVector tail;
    if (k < 6) {
        return RecognitionItemPtr();
    }
    if (k == 6) {
        // The stroke starts at a body corner: after the four corners comes a base end near the
        // first one, then the tip, and the first corner serves as the other base end.
        if (isCalloutRectangle(slice(v, 0, 4), none, v[4])) {
            rect = slice(v, 0, 4);
            tail = {v[4], v[5], v[0]};
        } else if (isCalloutRectangle(slice(v, 2, 6), v[1], none)) {
            // The stroke starts at the tip: the tail runs from the last corner through the first to the
            // second, the tip in the middle as in every other split.
            rect = slice(v, 2, 6);
            tail = {v[1], v[0], v[5]};
        } else {
            return RecognitionItemPtr();
        }
    } else {
        std::size_t i = 0;
        bool found = false;
        // Slides a window of seven corners along the polygon. In each window the body-first split
        // is tried before the tail-first one, and the first fit wins, so i marks the window that
        // the length check below relies on.
        for (; i + 7 <= k; ++i) {
            if (isCalloutRectangle(slice(v, i, i + 4), none, v[i + 4])) {
                rect = slice(v, i, i + 4);
                tail = slice(v, i + 4, k);
                found = true;
                break;
            }
            if (isCalloutRectangle(slice(v, i + 3, i + 7), v[i + 2], none)) {
                rect = slice(v, i + 3, i + 7);
                tail = slice(v, i, i + 3);
                found = true;
                break;
            }
        }
        if (!found) {
            return RecognitionItemPtr();
        }
        if (k > 7) {
            // The corners outside the seven used must be minor strokes of the polyline.
            const float total = polylineLength(v, 0, k - 1);
            // The seven corners i to i + 6 span the edges i to i + 5. With k = 9 and i = 1, edges
            // 0 and 7 count as outside.
            const float outside = polylineLength(v, 0, i) + polylineLength(v, i + 6, k - 1);
            if (outside > 0.33f * total) {
                return RecognitionItemPtr();
            }
        }
    }
    const float d1 = PointF::distance(tail[0], tail[1]);
    const float d2 = PointF::distance(tail[1], tail[2]);
    // The squared lengths are compared, so the 0.1 applies to squares and not to the lengths
    // themselves.
    if (!areSimilarSizes(d1 * d1, d2 * d2, 0.1f)) {
        return RecognitionItemPtr();
    }
    SShape::rectifyQuadrilateral(rect);
    ShapeAnalysis::ComplexRectCalloutAnalyzer fusion;
    // The fusion's match multiplies its least pointer height by ppi, so the resolution has to be
    // set before the group is analysed.
    fusion.setPPI(context.getPPI());
    const ShapeInfoVector fused =
        fusion.analyze(ShapeInfoVector{ShapeInfo(ShapeType::Rect, rect, 1.0f), ShapeInfo(ShapeType::Angle, tail, 1.0f)});
    if (fused.empty()) {
        return RecognitionItemPtr();
    }
    // The fusion's points are kept but the type is the one-stroke RectCallout, not the fusion's
    // own type.
    return createRecognitionItem(unit, ShapeType::RectCallout, fused.front().getRecognizedPoints());
}

bool OvalCalloutAnalyzer::isNearlyStraight(const PointFVector& points, int a, int b)
{
    const int n = static_cast<int>(points.size());
    if (a < 0 || b < 0 || a >= n || b >= n) {
        return false;
    }
    const Line chord(points[static_cast<std::size_t>(a)], points[static_cast<std::size_t>(b)]);
    // Compared as squares to avoid a root: a chord of 100 gives 2600, so a point 50 off the line
    // (2500) passes and one 52 off (2704) fails.
    const float limit = 0.26f * (chord.p2 - chord.p1).length() * (chord.p2 - chord.p1).length();
    // The test for b sits after the distance check, so both ends are checked too. The range check
    // above guarantees that the cyclic walk reaches b.
    for (int k = a;; k = (k + 1) % n) {
        if (!(chord.squaredDistanceTo(points[static_cast<std::size_t>(k)]) <= limit)) {
            return false;
        }
        if (k == b) {
            return true;
        }
    }
}

PointFVector OvalCalloutAnalyzer::copyCyclicRange(const PointFVector& points, int a, int b)
{
    PointFVector range;
    const int n = static_cast<int>(points.size());
    if (a < 0 || b < 0 || a >= n || b >= n) {
        return range;
    }
    // With ten points, a = 8 and b = 2 this copies 8, 9, 0 and 1. Equal indexes give an empty
    // range, not a full round.
    for (int k = a; k != b; k = (k + 1) % n) {
        range.push_back(points[static_cast<std::size_t>(k)]);
    }
    return range;
}

RecognitionItemPtr OvalCalloutAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext& context)
{
    return findTail(unit, context);
}

RecognitionItemPtr OvalCalloutAnalyzer::findTail(const ShapePartsInfo& unit, const RecognitionContext& context)
{
    const unsigned parts = static_cast<unsigned>(unit.getParts().size());
    const unsigned arcs = unit.countArcParts();
    const PointFVector& points = unit.getPoints();
    if (parts < 3 || parts > 10 || arcs < 1 || arcs > 4 || points.size() < 2 || !(unit.getStraightPartsRatio() <= 0.9f) ||
        !(unit.getStraightLengthRatio() <= 0.64f)) {
        return RecognitionItemPtr();
    }
    // The stroke's polygon.
    const RectF box = RectF::boundingRect(points);
    // The shorter side of the box sets the scale for the simplification and the merging of
    // vertexes, so both follow the drawing's size.
    const float m = std::min(box.getWidth(), box.getHeight());
    std::vector<unsigned> kept = RecognitionAlgorithms::simplifyPolyline(points, 0.03f * m);
    RecognitionAlgorithms::refineSimplification(points, kept);
    if (kept.size() < 5) {
        return RecognitionItemPtr();
    }
    for (std::size_t i = 0; i + 1 < kept.size();) {
        if (PointF::distance(points[kept[i]], points[kept[i + 1]]) < 0.1f * m) {
            // Erases the earlier vertex of a pair that is too close, except at the start, where
            // the second goes so that the stroke's first vertex survives. The index stays put
            // because the next vertex has moved into the gap.
            kept.erase(kept.begin() + (i == 0 ? 1 : static_cast<long>(i)));
        } else {
            ++i;
        }
    }
    const bool closed = Float::compare(points.front().x, points.back().x) && Float::compare(points.front().y, points.back().y);
    // On a closed stroke the last vertex would repeat the first and give the cyclic walk an edge
    // of no length.
    if (closed) {
        kept.pop_back();
    }
    const int k = static_cast<int>(kept.size());
    // Merging and dropping the repeated vertex may have shortened the list, so the minimum is
    // tested again.
    if (k < 5) {
        return RecognitionItemPtr();
    }
    const auto vertex = [&](int i) { return points[kept[static_cast<std::size_t>(modulo(i, k))]]; };

    // Turning direction from the leftmost vertex.
    int left = 0;
    for (int i = 1; i < k; ++i) {
        if (vertex(i).x < vertex(left).x) {
            left = i;
        }
    }
    const PointF lp = vertex(left - 1);
    const PointF l = vertex(left);
    const PointF ln = vertex(left + 1);
    // The leftmost vertex lies on the convex hull, so the sign of this cross product gives the
    // drawing direction of the whole outline, even with a reflex vertex elsewhere.
    const float s = (l.x - lp.x) * (ln.y - lp.y) - (l.y - lp.y) * (ln.x - lp.x);

    // The sharpest vertex is the tip; reflex vertexes may bound the tail.
    int tip = -1;
    float tipAngle = 0.0f;
    std::vector<int> reflex;
    for (int i = 0; i < k; ++i) {
        // The two ends of an open stroke are treated as one vertex: the last is skipped, and
        // vertex 0 takes the stroke's final edge as its incoming side.
        if (!closed && i == k - 1) {
            continue;
        }
        const PointF a = (!closed && i == 0) ? vertex(k - 2) - vertex(k - 1) : vertex(i - 1) - vertex(i);
        const PointF b = vertex(i + 1) - vertex(i);
        float theta = PointF::orientedAngle(a, b);
        // Brings both drawing directions to the same side of the outline, so 270 degrees becomes
        // 90; without it, tip and reflex vertexes would swap roles in one direction.
        if (s > 0) {
            theta = TwoPiF - theta;
        }
        // Near 0 or 360 degrees the stroke folds back on itself; such a vertex serves neither as
        // tip nor as reflex.
        if (theta < MinVertexAngle || theta > MaxVertexAngle) {
            continue;
        }
        if (theta > ReflexAngle) {
            reflex.push_back(i);
        }
        if (tip < 0 || theta < tipAngle) {
            tip = i;
            tipAngle = theta;
        }
    }
    if (tip < 0 || tipAngle > MaxTipAngle || reflex.empty()) {
        return RecognitionItemPtr();
    }

    // The tail's base ends: the tip's neighbours, widened to reflex vertexes within a quarter round.
    const int kk = (!closed && tip == 0) ? k - 1 : k;
    int leftEnd = modulo(tip - 1, kk);
    int rightEnd = modulo(tip + 1, kk);
    for (int r : reflex) {
        const int forward = modulo(r - tip, kk);
        const int backward = modulo(tip - r, kk);
        // Integer division: kk = 10 allows two steps. With tip 4 and a reflex vertex 6, forward is
        // 2 and the right end moves from 5 to 6. Below kk = 8 nothing beyond the direct neighbours
        // qualifies.
        if (forward > kk / 4 && backward > kk / 4) {
            continue;
        }
        if (forward < backward) {
            if (forward > modulo(rightEnd - tip, kk)) {
                rightEnd = r;
            }
        } else if (backward > modulo(tip - leftEnd, kk)) {
            leftEnd = r;
        }
    }
    int span = std::min(modulo(rightEnd - leftEnd, kk), modulo(leftEnd - rightEnd, kk));
    if (!closed && leftEnd > rightEnd) {
        --span;
    }
    if (span > 3) {
        return RecognitionItemPtr();
    }
    const int b1 = static_cast<int>(kept[static_cast<std::size_t>(leftEnd)]);
    const int t = static_cast<int>(kept[static_cast<std::size_t>(tip)]);
    const int rightIndex = static_cast<int>(kept[static_cast<std::size_t>(rightEnd)]);
    // A right end at vertex 0 of an open stroke becomes the last point, so the walk from the tip
    // ends there without jumping to the start.
    const int b2 = (!closed && rightEnd == 0) ? static_cast<int>(points.size()) - 1 : rightIndex;
    if (!isNearlyStraight(points, b1, t) || !isNearlyStraight(points, t, b2)) {
        return RecognitionItemPtr();
    }
    const PointFVector tail{points[static_cast<std::size_t>(b1)], points[static_cast<std::size_t>(t)],
                            points[static_cast<std::size_t>(rightIndex)]};
    return recognizeCallout(unit, context, b1, b2, tail, span == 3 && tipAngle > StrictTipAngle);
}

RecognitionItemPtr OvalCalloutAnalyzer::recognizeCallout(const ShapePartsInfo& unit, const RecognitionContext& context,
                                                         int b1, int b2, PointFVector tail, bool strict)
{
    const PointFVector& points = unit.getPoints();
    const int last = static_cast<int>(points.size()) - 1;
    EllipseAnalyzer ellipseAnalyzer(1.5f, 1.18f, 1.0f, false);
    // The body runs from just after b2 through b1, hence the + 1 on the exclusive end. With 100
    // points, b1 = 40 and b2 = 55 it takes 56 to 99 and 0 to 40. The stroke's first and last
    // indexes are used unshifted.
    const int from = (b2 == 0 || b2 == last) ? b2 : b2 + 1;
    const int to = b1 == 0 ? 0 : (b1 == last ? last : b1 + 1);
    const PointFVector box = ellipseAnalyzer.fitEllipseBox(copyCyclicRange(points, from, to), 0.027f, true);
    if (box.size() != 4) {
        return RecognitionItemPtr();
    }
    const PointF c = (box[0] + box[2]) * 0.5f;
    PointF u = (box[1] + box[2]) * 0.5f - c;
    PointF v = (box[0] + box[1]) * 0.5f - c;
    // The longer half-axis has to come first, because the ellipse is built from the major axis
    // vector and the minor length.
    if (u.length() < v.length()) {
        std::swap(u, v);
    }
    const Conic ellipse = Conic::fromAxes(c, u, v.length());
    // A quarter of the mean half-axis: half-axes of 5 and 2 give 0.875.
    const float q = (u.length() + v.length()) * 0.5f * 0.25f;

    // The stroke's ends close the oval: both on it, or next to each other.
    const std::vector<float> ends = ellipse.ellipseDistances(PointFVector{points.front(), points.back()});
    if (!(ends[0] <= q && ends[1] <= q) && !(PointF::distance(points.front(), points.back()) <= q)) {
        return RecognitionItemPtr();
    }

    // The tail's tip: its point farthest from the ellipse, which must stick out far enough.
    const PointFVector tailPoints = copyCyclicRange(points, b1, b2);
    // Equal base indexes give no points, and the front, back and maximum taken below need at least
    // one.
    if (tailPoints.empty()) {
        return RecognitionItemPtr();
    }
    const std::vector<float> distances = ellipse.ellipseDistances(tailPoints);
    const std::size_t farthest =
        static_cast<std::size_t>(std::max_element(distances.begin(), distances.end()) - distances.begin());
    const PointF tip = tailPoints[farthest];
    if (ellipse.isInside(tip)) {
        return RecognitionItemPtr();
    }
    const float endDistance = std::max(distances.front(), distances.back());
    // The tip's distance and the larger end distance count together; at 100 ppi their sum must
    // reach 9.8.
    if (distances[farthest] + endDistance < 0.098f * context.getPPI()) {
        return RecognitionItemPtr();
    }

    // The tail's width against the ellipse's radius in its direction.
    const PointF w = tail[2] - tail[0];
    const float rho = PointF::distance(c, ellipse.boundaryPointToward(c + w));
    // For a radius of 50 the base may be 70 wide, or 28 for a strict tail.
    const float limit = 1.4f * rho * (strict ? 0.4f : 1.0f);
    if (w.length() > limit) {
        return RecognitionItemPtr();
    }
    // A tip this close to the oval is accepted if at least one base end reaches inside the ellipse
    // shrunk to 0.9.
    if (ellipse.scaledAboutCenter(1.2f).isInside(tip)) {
        const Conic inner = ellipse.scaledAboutCenter(0.9f);
        if (!inner.isInside(tail[0]) && !inner.isInside(tail[2])) {
            return RecognitionItemPtr();
        }
    }
    // The polygon vertex is replaced by the farthest stroke point before the outline is built from
    // the tail.
    tail[1] = tip;
    // createShapeInfo is called directly, without the fusion's match; the tests above decide
    // instead.
    const ShapeInfo callout = ShapeAnalysis::ComplexOvalCalloutAnalyzer().createShapeInfo(
        ShapeInfoVector{ShapeInfo(ShapeType::Ellipse, box, 1.0f), ShapeInfo(ShapeType::Angle, tail, 1.0f)});
    // A rejected candidate gives no item at all: an item holding the invalid candidate would count as a
    // result and disable the types of the other analyzers.
    return createRecognitionItem(unit, ShapeType::OvalCallout, callout.getRecognizedPoints());
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
