// The chord analyzer: the longest nearly straight side, the arc over the rest of the stroke (a circular
// fit, else an ellipse fit squared onto the side's bisector), and its span.
#include "chord_analyzer.h"

#include <algorithm>
#include <cmath>

#include "shape/geometry/arc_range_fit.h"
#include "shape/geometry/corner_model.h"
#include "shape/geometry/elliptic_arc.h"
#include "shape/geometry/ellipse_range_fit.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartsInfo;

namespace {

const float MaxSpan = 5.0265484f;          // 288 degrees: beyond, the stroke is nearly a circle
const float HalfCircleTolerance = 0.6108652f;  // 35 degrees either side of 180

struct SideCandidate {
    float length;
    int first;
    int last;
    int nextFirst;  // first index of the part after the side
    int previousLast;  // last index of the part before it
};

bool isInfinite(const PointF& p) { return PointF::compare(p, PointF::infinitePoint()); }

// The points from first to last, wrapping past the end when last is smaller.
PointFVector wrappedRange(const PointFVector& points, unsigned first, unsigned last)
{
    PointFVector range;
    const std::size_t n = points.size();
    for (std::size_t k = first; n != 0; k = (k + 1) % n) {
        range.push_back(points[k]);
        if (k == last || range.size() > n) {
            break;
        }
    }
    return range;
}

// The ellipse fitted to the rest of the stroke, squared onto the side: its middle point moved onto
// the side's perpendicular bisector. False when no round enough arc of at most 288 degrees fits, or its
// middle does not stand over the side.
bool ellipseFallback(const PointFVector& points, const SideCandidate& side, CircularArc& arc)
{
    const PointFVector range = wrappedRange(points, static_cast<unsigned>(side.nextFirst),
                                            static_cast<unsigned>(side.previousLast));
    if (range.size() < 3) {
        return false;
    }
    RecognitionAlgorithms::EllipseFitParams params;
    params.initForAnalyzers();
    float angles[2] = {0.0f, 0.0f};
    const Ellipse ellipse = RecognitionAlgorithms::fitEllipseToRangeChecked(
        params, range, 0, static_cast<unsigned>(range.size() - 1), angles, true);
    if (!ellipse.isValid()) {
        return false;
    }
    const EllipticArc r(ellipse, angles[0], angles[1]);
    const std::pair<double, double> axes = ellipse.semiAxes();
    if (!(axes.first <= 2.0 * axes.second) || !(std::fabs(angles[1]) <= MaxSpan)) {
        return false;
    }
    const Line s(points[side.first], points[side.last]);
    const PointF m = r.getMiddlePoint();
    const PointF x = Line::intersection(s, s.perpendicularThrough(m));
    if (isInfinite(x) || !s.containsPoint(x)) {
        return false;
    }
    const PointF sideMiddle = (s.p1 + s.p2) * 0.5f;
    if (!(PointF::distance(m, sideMiddle) <= 1.2f * PointF::distance(m, x))) {
        return false;
    }
    arc = CircularArc(r.getStartPoint(), m - s.projectPoint(m) + sideMiddle, r.getEndPoint());
    return true;
}

// The span of the drawn arc: the major one when the through point sees the ends under half the
// central angle.
double arcSpan(const CircularArc& arc)
{
    if (isInfinite(arc.centre)) {
        return 0.0;
    }
    const double central = std::acos(std::max(-1.0f, std::min(1.0f, PointF::cosAngleAt(arc.start, arc.centre, arc.end))));
    const double inscribed = std::acos(std::max(-1.0f, std::min(1.0f, PointF::cosAngleAt(arc.start, arc.through, arc.end))));
    const double gap = std::fabs(central - 2.0 * inscribed);
    return gap == 0.0 || gap < 0.001 ? 2.0 * M_PI - central : central;
}

}  // namespace

RecognitionItemPtr ChordAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext&)
{
    const auto& parts = unit.getParts();
    const std::size_t n = parts.size();
    if (n < 2 || n > 5) {
        return RecognitionItemPtr();
    }
    const unsigned arcs = unit.countArcParts();
    if (arcs > 2 || unit.countArcsAwayFromCentroid() != arcs) {
        return RecognitionItemPtr();
    }
    chordWeight = arcs == 0 ? 0.7f : 1.0f;
    const PointFVector& points = unit.getPoints();
    if (points.size() < 2) {
        return RecognitionItemPtr();
    }
    const float total = unit.getTotalLength();

    std::vector<SideCandidate> sides;
    for (std::size_t i = 0; i < n; ++i) {
        const ShapePart& part = parts[i];
        const Line& segment = part.segment;
        // Indexes come from the stroke model; one outside the points would be read past them.
        const auto inside = [&](int index) { return index >= 0 && static_cast<std::size_t>(index) < points.size(); };
        if (!inside(part.firstIndex) || !inside(part.lastIndex) || !inside(parts[(i + 1) % n].firstIndex) ||
            !inside(parts[(i + n - 1) % n].lastIndex)) {
            continue;
        }
        if (!segment.p1.isValid() || !segment.p2.isValid() || PointF::compare(segment.p1, segment.p2)) {
            continue;
        }
        const float length = part.chord.length();
        const unsigned k = RecognitionAlgorithms::findFarthestFromChord(points, part.chord, static_cast<unsigned>(part.firstIndex),
                                                 static_cast<unsigned>(part.lastIndex));
        const float bend = std::sqrt(part.chord.squaredDistanceTo(points[k]));
        if (length >= 0.15f * total && bend <= 0.08f * length) {
            sides.push_back(SideCandidate{length, part.firstIndex, part.lastIndex, parts[(i + 1) % n].firstIndex,
                                          parts[(i + n - 1) % n].lastIndex});
        }
    }
    if (sides.empty()) {
        return RecognitionItemPtr();
    }
    std::stable_sort(sides.begin(), sides.end(),
                     [](const SideCandidate& a, const SideCandidate& b) { return a.length > b.length; });
    const SideCandidate& side = sides.front();
    const unsigned from = static_cast<unsigned>(side.nextFirst);
    const unsigned to = static_cast<unsigned>(side.previousLast);

    CircularArc arc = RecognitionAlgorithms::fitEllipticArc(RecognitionAlgorithms::ArcFitParams(false), points, from, to);
    if (isInfinite(arc.start) && isInfinite(arc.through) && isInfinite(arc.end) && isInfinite(arc.centre)) {
        if (!ellipseFallback(points, side, arc)) {
            return RecognitionItemPtr();
        }
        chordWeight *= 0.8f;
    }
    const double span = arcSpan(arc);
    if (span > MaxSpan || !RecognitionAlgorithms::angleProfileInRange(RecognitionAlgorithms::ArcAngleParams(), points, from, to)) {
        return RecognitionItemPtr();
    }
    if (std::fabs(span - M_PI) >= HalfCircleTolerance) {
        return createRecognitionItem(unit, ShapeType::Chord, PointFVector{arc.start, arc.middle, arc.end, arc.centre});
    }
    const float r = arc.radius();
    const PointF u = PointF::normalized(arc.end - arc.start);
    return createRecognitionItem(unit, ShapeType::HalfCircle,
                                 PointFVector{arc.centre - u * r, arc.middle, arc.centre + u * r, arc.centre});
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
