// The moon analyzer: the stroke split at its farthest points into two arcs (fitted to each half, or
// merged from the parts of each half), and the tests that the two arcs make one crescent.
#include "moon_analyzer.h"

#include <algorithm>
#include <cmath>

#include "shape/analyzers/outline_constructions.h"
#include "shape/geometry/circular_arc.h"
#include "shape/geometry/elliptic_arc.h"
#include "shape/geometry/hull_indexes.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartVector;
using RecognitionAlgorithms::ShapePartsInfo;

namespace {

// Looks for a crescent by cutting the stroke's points at the farthest pair and describing each
// half by one elliptic arc. analyze limits the part counts, cuts the points and fits both halves;
// if either fit fails, arcFromParts rebuilds both arcs from the stroke's parts. checkMoonArcs then
// compares the arcs in sweep, bulge, direction, length and end positions, and builds the item. Any
// failed test gives an empty item, and nothing is kept between calls.
const float MaxArcSweep = 5.75958633f;    // 330 degrees
const float AxisTolerance = 0.610865235f;  // 35 degrees

// The parts of each half in stroke order, except that parts coming back to a half after the other
// half's parts go before those already collected: the half then reads as one run across the stroke's
// start.
EllipticArc arcFromParts(const ShapePartVector& parts, std::size_t pointCount, unsigned lo, unsigned hi, bool firstHalf)
{
    ShapePartVector front;
    ShapePartVector back;
    bool previousInHalf = false;
    bool havePrevious = false;
    for (const ShapePart& part : parts) {
        const long n = static_cast<long>(pointCount);
        long middle = (static_cast<long>(part.firstIndex) + part.lastIndex) / 2;
        // A part running across the stroke's start has its first index above its last. With 100
        // points and a part from 90 to 10 the middle is (90 + 10 + 100) / 2 % 100 = 0; the plain
        // mean would be 50, on the far side of the stroke.
        if (part.firstIndex > part.lastIndex) {
            middle = ((static_cast<long>(part.firstIndex) + part.lastIndex + n) / 2) % n;
        }
        // A middle exactly on lo or hi counts towards the second half.
        const bool inFirst = middle > static_cast<long>(lo) && middle < static_cast<long>(hi);
        const bool inHalf = inFirst == firstHalf;
        if (inHalf) {
            // For parts A, B, C with A and C in this half, C goes to the front and the merged
            // order is C, A, which follows the stroke across its start.
            if (havePrevious && !previousInHalf && !back.empty()) {
                front.push_back(part);
            } else {
                back.push_back(part);
            }
        }
        previousInHalf = inHalf;
        havePrevious = true;
    }
    front.insert(front.end(), back.begin(), back.end());
    return mergePartsIntoArc(front);
}

// The height of the arc's middle above the chord, as a share of the chord: 0.5 for a semicircle,
// near 0 for an almost straight arc. checkMoonArcs wants at least 0.08 from both arcs.
float bulge(const EllipticArc& arc)
{
    const Line chord(arc.getStartPoint(), arc.getEndPoint());
    return std::sqrt(std::fabs(chord.squaredDistanceTo(arc.getMiddlePoint()))) / chord.length();
}

RecognitionItemPtr checkMoonArcs(const AnalyzerBase& analyzer, const ShapePartsInfo& unit, const EllipticArc& arc1,
                                 const EllipticArc& arc2, std::pair<unsigned, unsigned> diameter)
{
    // The comparisons are written negated so that a NaN sweep is refused as well; the tests on
    // bulge, lengths and gap below follow the same pattern.
    if (!arc1.isValid() || !arc2.isValid() || !(std::fabs(arc1.getSweepAngle()) <= MaxArcSweep) ||
        !(std::fabs(arc2.getSweepAngle()) <= MaxArcSweep)) {
        return RecognitionItemPtr();
    }
    if (!(std::min(bulge(arc1), bulge(arc2)) >= 0.08f)) {
        return RecognitionItemPtr();
    }
    const Line chord1(arc1.getStartPoint(), arc1.getEndPoint());
    const Line chord2(arc2.getStartPoint(), arc2.getEndPoint());
    // Each axis runs from the arc's peak to the middle of its chord. It must stand roughly upright
    // on the chord, which refuses lopsided arcs, and the two axes must be roughly parallel.
    const Line axis1(arcPeakFromChord(arc1), (chord1.p1 + chord1.p2) * 0.5f);
    const Line axis2(arcPeakFromChord(arc2), (chord2.p1 + chord2.p2) * 0.5f);
    if (!chord1.isPerpendicularTo(axis1, AxisTolerance) || !chord2.isPerpendicularTo(axis2, AxisTolerance) ||
        !axis1.isParallelTo(axis2, AxisTolerance)) {
        return RecognitionItemPtr();
    }
    const PointF b1 = arc1.getMiddlePoint() - arc1.getEllipse().center();
    const PointF b2 = arc2.getMiddlePoint() - arc2.getEllipse().center();
    if (!(b1.x * b2.x + b1.y * b2.y >= 0.0f)) {
        return RecognitionItemPtr();  // bulging to opposite sides: a lens
    }
    const float l1 = arc1.length();
    const float l2 = arc2.length();
    // The shorter arc needs a quarter of the longer one's length: 30 beside 100 passes, 20 does
    // not.
    if (!(std::min(l1, l2) >= 0.25f * std::max(l1, l2))) {
        return RecognitionItemPtr();
    }
    const float dss = PointF::distance(arc1.getStartPoint(), arc2.getStartPoint());
    const float dee = PointF::distance(arc1.getEndPoint(), arc2.getEndPoint());
    const float dse = PointF::distance(arc1.getStartPoint(), arc2.getEndPoint());
    const float des = PointF::distance(arc1.getEndPoint(), arc2.getStartPoint());
    // The arcs may run the same way or opposite ways, so both pairings of their ends are tried
    // with 15 percent slack. Distances dss = 2, dee = 3, dse = 50 and des = 52 mean the same way.
    // If both pairings hold, or neither does, the horns are ambiguous and the stroke is refused.
    const bool same = dss < 1.15f * dse && dee < 1.15f * des;
    const bool crossed = des < 1.15f * dee && dse < 1.15f * dss;
    if (same == crossed) {
        return RecognitionItemPtr();
    }
    // The wider of the two openings at the horns, limited to 0.4 of the mean arc length: 36 for
    // arcs of 100 and 80.
    const float gap = std::max(std::min(dss, dse), std::min(dee, des));
    if (!(gap <= 0.4f * (l1 + l2) / 2.0f)) {
        return RecognitionItemPtr();
    }
    const PointFVector& points = unit.getPoints();
    const PointF pa = points[diameter.first];
    const PointF pb = points[diameter.second];
    // Both arcs are rebuilt through the same two stroke points, so they meet exactly at the horns
    // even where the fitted ends did not. Only the middles come from the fits.
    const CircularArc circle1(pa, arc1.getMiddlePoint(), pb);
    const CircularArc circle2(pa, arc2.getMiddlePoint(), pb);
    return analyzer.createRecognitionItem(
        unit, ShapeType::Moon, PointFVector{pa, circle1.middle, pb, circle2.middle, circle1.centre, circle2.centre});
}

}  // namespace

RecognitionItemPtr MoonAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext&)
{
    const std::size_t n = unit.getParts().size();
    const unsigned arcs = unit.countArcParts();
    const PointFVector& points = unit.getPoints();
    if (n < 2 || n > 9 || arcs < 1 || arcs > 5 || points.size() < 4) {
        return RecognitionItemPtr();
    }
    const std::pair<unsigned, unsigned> diameter = RecognitionAlgorithms::findDiameterIndexes(points);
    const unsigned lo = std::min(diameter.first, diameter.second);
    const unsigned hi = std::max(diameter.first, diameter.second);
    // Protects the slicing below and the reads of points at both diameter indexes in
    // checkMoonArcs.
    if (hi >= points.size()) {
        return RecognitionItemPtr();
    }
    // Each point falls into exactly one half. With ten points, lo = 2 and hi = 7, the first half
    // holds 2 to 6 and the second 7, 8, 9, 0, 1, in drawing order across the stroke's start.
    const PointFVector half1(points.begin() + lo, points.begin() + hi);
    PointFVector half2(points.begin() + hi, points.end());
    half2.insert(half2.end(), points.begin(), points.begin() + lo);
    EllipticArc arc1 = fitArcToPoints(half1, false);
    EllipticArc arc2 = fitArcToPoints(half2, false);
    // One failed fit replaces both arcs, so the pair that is compared comes from a single method.
    if (!arc1.isValid() || !arc2.isValid()) {
        arc1 = arcFromParts(unit.getParts(), points.size(), lo, hi, true);
        arc2 = arcFromParts(unit.getParts(), points.size(), lo, hi, false);
        if (!arc1.isValid() || !arc2.isValid()) {
            return RecognitionItemPtr();
        }
    }
    return checkMoonArcs(*this, unit, arc1, arc2, diameter);
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
