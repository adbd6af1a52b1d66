// The wave analyzer: the two sides, the wavy edges between them and their Bezier curves squared onto
// the sides' box.
#include "wave_analyzer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "shape/analyzers/sshape_predicates.h"
#include "shape/geometry/bezier_fit.h"
#include "shape/geometry/cubic_bezier.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartVector;
using RecognitionAlgorithms::ShapePartsInfo;

namespace {

// Recognises a wave by finding two straight, roughly parallel sides and treating the parts between
// them as two wavy edges. The parts are rotated so that the first side has index 0 and the second
// index d, which the later steps rely on. Each edge must swing to both sides of its chord, in
// matching order, and is then fitted with a cubic Bezier whose ends are moved to the corners of
// the squared box. The finished curves are checked for height, for crossing the sides and for skew
// before their eight control points are returned.
const float VerticalSide = 0.261799395f;   // 15 degrees
const float ParallelSides = 0.34906584f;   // 20 degrees
const float SkewTolerance = 0.366519153f;  // 21 degrees

bool inside(int index, const PointFVector& points) { return index >= 0 && static_cast<std::size_t>(index) < points.size(); }

// Mean distance of the part's points from its chord line per step; FLT_MAX without a chord or with
// indexes outside the points. A wrapping part is walked past the end of the list.
float meanDistanceToChord(const ShapePart& part, const PointFVector& points)
{
    // FLT_MAX fails the caller's limit of 30, so a part without a usable chord cannot become a
    // side.
    if (!part.chord.isValid() || !inside(part.firstIndex, points) || !inside(part.lastIndex, points)) {
        return FLT_MAX;
    }
    const std::size_t n = points.size();
    float sum = 0.0f;
    std::size_t steps = 0;
    // Both ends are included and the index wraps: with 10 points, a part from 8 to 1 visits 8, 9,
    // 0 and 1, and its four distances are divided by three steps. The step limit is a second way
    // out of the loop.
    for (std::size_t k = static_cast<std::size_t>(part.firstIndex);; k = (k + 1) % n) {
        sum += std::sqrt(std::fabs(part.chord.squaredDistanceTo(points[k])));
        if (k == static_cast<std::size_t>(part.lastIndex) || steps > n) {
            break;
        }
        ++steps;
    }
    // A part of one point has no steps, so its sum is returned undivided.
    return steps == 0 ? sum : sum / static_cast<float>(steps);
}

// The points of parts [from, to): a wrapping part through its last point, any other up to it.
PointFVector collectPartPoints(const ShapePartVector& parts, std::size_t from, std::size_t to, const PointFVector& points)
{
    PointFVector out;
    for (std::size_t i = from; i < to && i < parts.size(); ++i) {
        const ShapePart& part = parts[i];
        if (!inside(part.firstIndex, points) || !inside(part.lastIndex, points)) {
            continue;
        }
        // With 10 points, a part from 8 to 1 adds 8, 9, 0 and 1, while one from 2 to 5 adds 2, 3
        // and 4. Leaving out the last point keeps a corner from being doubled when the next part
        // starts on it.
        if (part.lastIndex < part.firstIndex) {
            out.insert(out.end(), points.begin() + part.firstIndex, points.end());
            out.insert(out.end(), points.begin(), points.begin() + part.lastIndex + 1);
        } else {
            out.insert(out.end(), points.begin() + part.firstIndex, points.begin() + part.lastIndex);
        }
    }
    return out;
}

// +1 or -1 by which side of the chord the edge swings to first, 0 when it does not swing to both
// sides clearly enough.
int waveDirection(const PointFVector& points)
{
    // Needs a non-empty list; analyze has already required at least three points.
    const Line chord(points.front(), points.back());
    const float length = chord.length();
    float pos = 0.0f;
    float neg = 0.0f;
    std::size_t posAt = 0;
    std::size_t negAt = 0;
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
        // Dividing by the chord length makes the limits below independent of the size of the
        // drawing.
        const float d = std::sqrt(std::fabs(chord.squaredDistanceTo(points[k]))) / length;
        if (chord.sideOf(points[k]) == 1) {
            if (d > pos) {
                pos = d;
                posAt = k;
            }
        } else if (d > neg) {
            neg = d;
            negAt = k;
        }
    }
    if (!(pos > 0.0f) || !(neg > 0.0f)) {
        return 0;
    }
    // Both swings must reach 0.02 of the chord, unless the other one reaches 0.1. Swings of 0.12
    // and 0.01 pass; 0.05 and 0.01 do not.
    if (!((neg >= 0.02f || pos >= 0.1f) && (pos >= 0.02f || neg >= 0.1f))) {
        return 0;
    }
    // The position of the two peaks decides, not their height.
    return negAt < posAt ? 1 : -1;
}

// A poor fit is reported as the default curve, which analyze compares against. The allowed error
// grows with the chord and the number of points: a chord of 100 with 50 points allows 550.
CubicBezierCurve fitWaveBezier(const PointFVector& points)
{
    CubicBezierCurve curve;
    float error = 0.0f;
    if (RecognitionAlgorithms::fitCubicBezier(points, curve, error) &&
        error > 0.11f * PointF::distance(points.front(), points.back()) * static_cast<float>(points.size())) {
        return CubicBezierCurve();
    }
    return curve;
}

// Samples the curve from 0.03 to 0.955. The ends are left out because they are box corners lying
// on the two lines, where the side is not clear-cut.
bool curveCrossesLines(const CubicBezierCurve& curve, const Line& a, const Line& b)
{
    PointF p = curve.pointAt(0.03f);
    int sideA = a.sideOf(p);
    int sideB = b.sideOf(p);
    for (int i = 0; i < 38; ++i) {
        p = curve.pointAt(0.03f + 0.025f * static_cast<float>(i));
        if (a.sideOf(p) != sideA || b.sideOf(p) != sideB) {
            return true;
        }
        sideA = a.sideOf(p);
        sideB = b.sideOf(p);
    }
    return false;
}

// Each inner control point is joined to the midpoint of its two neighbours. One such line standing
// within 21 degrees of upright on the chord is enough to accept the curve.
bool isBezierSkewed(const CubicBezierCurve& c)
{
    const Line chord(c.getP0(), c.getP3());
    const Line l1(c.getP1(), (c.getP0() + c.getP2()) * 0.5f);
    const Line l2(c.getP2(), (c.getP1() + c.getP3()) * 0.5f);
    return !l1.isPerpendicularTo(chord, SkewTolerance) && !l2.isPerpendicularTo(chord, SkewTolerance);
}

// The mean distance from the chord over the extreme points, or 0 when there are none.
float bezierChordHeight(const CubicBezierCurve& c)
{
    const std::vector<float> ts = c.extremePointsFromChord();
    if (ts.empty()) {
        return 0.0f;
    }
    const Line chord(c.getP0(), c.getP3());
    float sum = 0.0f;
    for (float t : ts) {
        sum += std::sqrt(std::fabs(chord.squaredDistanceTo(c.pointAt(t))));
    }
    return sum / static_cast<float>(ts.size());
}

// How far the two chords run side by side, measured on the longer one.
float overlapLength(const Line& u, const Line& v)
{
    const Line& a = u.length() >= v.length() ? u : v;
    const Line& b = u.length() >= v.length() ? v : u;
    const PointF q1 = a.projectPoint(b.p1);
    const PointF q2 = a.projectPoint(b.p2);
    const bool in1 = a.containsPoint(q1);
    const bool in2 = a.containsPoint(q2);
    // The projection of b is no longer than a, so with both ends outside it cannot cover a and
    // there is no overlap.
    if (!in1 && !in2) {
        return 0.0f;
    }
    if (in1 && in2) {
        return PointF::distance(q1, q2);
    }
    const PointF& q = in1 ? q1 : q2;
    // One end lies inside, so the overlap runs from it to the end of a that the projection covers.
    // If a spans 0 to 10 and b projects to 7 and 12, the result is 3.
    const Line projected(q1, q2);
    return PointF::distance(q, projected.containsPoint(a.p1) ? a.p1 : a.p2);
}

}  // namespace

RecognitionItemPtr WaveAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext&)
{
    // A working copy, since the parts get rotated; the result is built from the untouched unit.
    ShapePartsInfo v = unit;
    const std::size_t n = v.getParts().size();
    if (n < 4 || n > 9) {
        return RecognitionItemPtr();
    }
    const float total = v.getTotalLength();
    const PointFVector& unitPoints = v.getPoints();
    std::size_t u = 0;
    std::size_t d = 0;
    bool found = false;
    for (std::size_t i = 0; i < n; ++i) {
        const ShapePart& first = v.getParts()[i];
        if (!(meanDistanceToChord(first, unitPoints) < 30.0f) || first.chord.axisOrientation(VerticalSide) != 1) {
            continue;
        }
        for (std::size_t j = i + 1; j < n; ++j) {
            const ShapePart& second = v.getParts()[j];
            // A side must be longer than a fourteenth of the stroke, and the overlap must exceed
            // 0.11 of both lengths together: two sides of 100 need more than 22. The break leaves
            // only the inner loop, so a later first side with a partner replaces an earlier pair.
            if (meanDistanceToChord(second, unitPoints) < 30.0f && first.chord.length() > total / 14.0f &&
                second.chord.length() > total / 14.0f && first.chord.isParallelTo(second.chord, ParallelSides) &&
                overlapLength(first.chord, second.chord) > 0.11f * (first.chord.length() + second.chord.length())) {
                u = i;
                d = j - i;
                found = true;
                break;
            }
        }
    }
    // Sides that directly follow one another have no part between them to form the first edge.
    if (!found || d < 2) {
        return RecognitionItemPtr();
    }
    v.rotateParts(static_cast<unsigned>(u));
    const ShapePartVector& parts = v.getParts();
    const PointFVector& points = v.getPoints();
    // Corner order follows the stroke: the first edge runs from box[0] to box[1], the second from
    // box[2] back to box[3].
    PointFVector box{parts[0].chord.p2, parts[d].chord.p1, parts[d].chord.p2, parts[0].chord.p1};
    SShape::rectifyQuadrilateral(box);

    int sharp = 0;
    // Looks only at corners inside the two edges, skipping those that touch a side.
    for (std::size_t k = 1; k + 1 < n; ++k) {
        if (k == d || k + 1 == d) {
            continue;
        }
        const ShapePart& a = parts[k];
        const ShapePart& b = parts[k + 1];
        if (!a.segment.isValid() || !b.segment.isValid()) {
            continue;
        }
        // The cosine of the angle inside the corner: -1 for a straight run, 0 for a right angle.
        // Above -0.25, which is about 104 degrees, the corner counts as sharp; one is tolerated,
        // two are not.
        const float c = PointF::cosAngle(a.chord.p1 - a.chord.p2, b.chord.p2 - b.chord.p1);
        if (-0.25f < c && c < 1.0f) {
            ++sharp;
        }
    }
    if (sharp >= 2) {
        return RecognitionItemPtr();
    }
    const PointFVector edge1 = collectPartPoints(parts, 1, d, points);
    const PointFVector edge2 = collectPartPoints(parts, d + 1, n, points);
    if (edge1.size() < 3 || edge2.size() < 3) {
        return RecognitionItemPtr();
    }
    const int direction = waveDirection(edge1);
    // The edges are walked in opposite directions, so equal signs mean that top and bottom rise
    // and fall together.
    if (direction == 0 || direction != waveDirection(edge2)) {
        return RecognitionItemPtr();
    }
    const CubicBezierCurve g1 = fitWaveBezier(edge1);
    const CubicBezierCurve g2 = fitWaveBezier(edge2);
    if (g1 == CubicBezierCurve() || g2 == CubicBezierCurve()) {
        return RecognitionItemPtr();
    }
    // Only the inner control points come from the fit; the ends snap to the box so that the curves
    // meet the sides.
    const CubicBezierCurve curve1(box[0], g1.getP1(), g1.getP2(), box[1]);
    const CubicBezierCurve curve2(box[2], g2.getP1(), g2.getP2(), box[3]);
    const float h1 = bezierChordHeight(curve1);
    const float h2 = bezierChordHeight(curve2);
    // Heights of 10 and 40 give 0.25 and are rejected. The negated test also rejects two flat
    // curves, where 0 / 0 is not a number.
    if (!(std::min(h1, h2) / std::max(h1, h2) >= 0.3f)) {
        return RecognitionItemPtr();
    }
    const Line left(box[0], box[3]);
    const Line right(box[1], box[2]);
    if (curveCrossesLines(curve1, left, right) || curveCrossesLines(curve2, left, right) || isBezierSkewed(curve1) ||
        isBezierSkewed(curve2)) {
        return RecognitionItemPtr();
    }
    return createRecognitionItem(unit, ShapeType::Wave,
                                 PointFVector{curve1.getP0(), curve1.getP1(), curve1.getP2(), curve1.getP3(),
                                              curve2.getP0(), curve2.getP1(), curve2.getP2(), curve2.getP3()});
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
