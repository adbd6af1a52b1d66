// The document analyzer: left side, top and right side read from three straight parts in a row, the
// rest of the stroke as the wavy bottom fitted by one Bezier curve, and the box squared between them.
#include "document_analyzer.h"

#include <algorithm>
#include <cmath>

#include "shape/analyzers/sshape_predicates.h"
#include "shape/geometry/arc_range_fit.h"
#include "shape/geometry/bezier_fit.h"
#include "shape/geometry/cubic_bezier.h"
#include "shape/geometry/pixel_density.h"
#include "shape/geometry/sequences.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartVector;
using RecognitionAlgorithms::ShapePartsInfo;

namespace {

// Looks for three consecutive straight parts that can serve as one side, the top and the other
// side of a box, and reads the parts after them as its wavy bottom. analyze tries each part as the
// first side; readBottom gathers the remaining points, fits the curve and rejects shapes that are
// no wave. The first start that passes both stages settles the result. Its side ends are then
// squared, and the fitted inner control points are hung between the squared corners. The fit's
// score goes into weightFactor, which getWeight reads, so the weight belongs to the latest
// reading.
const float AxisTolerance = 0.261799395f;    // 15 degrees
const float SquareTolerance = 0.34906584f;   // 20 degrees

bool inside(int index, const PointFVector& points) { return index >= 0 && static_cast<std::size_t>(index) < points.size(); }

// The second point moved along the ray from the base so that it lies d from the base.
PointF pointAtDistance(const PointF& base, const PointF& moved, float d)
{
    // The old distance drops out: from (0,0) through (3,4) with d = 10 the result is (6,8).
    return base + PointF::normalized(moved - base) * d;
}

// A part's points up to (not including) its last one; a wrapping part runs past the end of the list.
void appendPartPoints(const ShapePart& part, const PointFVector& points, PointFVector& out)
{
    // With 100 points, a part from 90 to 5 yields 90..99 and then 0..4. Leaving out the last point
    // avoids a duplicate when the next part starts there.
    if (part.lastIndex < part.firstIndex) {
        out.insert(out.end(), points.begin() + part.firstIndex, points.end());
        out.insert(out.end(), points.begin(), points.begin() + part.lastIndex);
    } else {
        out.insert(out.end(), points.begin() + part.firstIndex, points.begin() + part.lastIndex);
    }
}

bool sameSide(const Line& line, const PointF& a, const PointF& b, const PointF& c)
{
    const int s = line.sideOf(a);
    return line.sideOf(b) == s && line.sideOf(c) == s;
}

struct Bottom {
    PointFVector points;
    CubicBezierCurve curve;
    float error = 0.0f;
};

// The walk over the parts after the right side: their points and the Bezier curve through them, when
// they form a wave that turns gently and bulges enough.
bool readBottom(const ShapePartVector& parts, std::size_t s, const PointFVector& points, float side, float ppi,
                const Line& l1, const Line& l2, const Line& l3, Bottom& bottom)
{
    const std::size_t n = parts.size();
    // Until a long enough part is met, short ones are skipped as leftovers at the corner; after
    // that the first short one ends the walk.
    bool collecting = false;
    bool hasArc = false;
    bool previousStraight = false;
    PointF previousFirst;
    // Starts at the lowest possible cosine, so with no pair of straight parts to compare it still
    // passes the corner test after the loop.
    float largestCos = -1.0f;
    for (std::size_t j = 3; j < n; ++j) {
        const ShapePart& part = parts[(s + j) % n];
        if (!inside(part.firstIndex, points) || !inside(part.lastIndex, points)) {
            return false;
        }
        // With a longest side of 200, a part whose chord is under 20 counts as short.
        if (part.chord.length() < 0.1f * side) {
            if (collecting) {
                break;
            }
            continue;
        }
        collecting = true;
        appendPartPoints(part, points, bottom.points);
        const bool straight = !part.isArc();
        // Two straight parts in a row form a corner at a. A positive cosine means an angle under
        // 90 degrees, too sharp for a wave; coincident points are refused first because they give
        // no angle.
        if (straight && previousStraight) {
            const PointF& a = points[part.firstIndex];
            const PointF& b = points[part.lastIndex];
            if (PointF::compare(previousFirst, a) || PointF::compare(a, b)) {
                return false;
            }
            const float c = PointF::cosAngleAt(previousFirst, a, b);
            if (c > 0.0f) {
                return false;
            }
            largestCos = std::max(largestCos, c);
        }
        if (part.isArc()) {
            hasArc = true;
        }
        if (straight) {
            previousFirst = points[part.firstIndex];
        }
        previousStraight = straight;
    }
    PointFVector& w = bottom.points;
    // Without an arc, the sharpest corner must still open to about 101 degrees: 120 degrees
    // (cosine -0.5) passes, 95 degrees (about -0.09) does not. With four parts the bottom is a
    // single part and has no corner to test. The empty check also protects the size() - 1 below.
    if (w.empty() || (n > 4 && !hasArc && !(largestCos <= -0.2f))) {
        return false;
    }
    if (!RecognitionAlgorithms::angleProfileInRange(RecognitionAlgorithms::ArcAngleParams(), w, 0,
                                                    static_cast<unsigned>(w.size() - 1))) {
        return false;
    }
    CubicBezierCurve& k = bottom.curve;
    // Both curve ends need a y no smaller than the top's ends, which places the wave below the top
    // where y grows downward. The negated comparisons also refuse NaN.
    if (!RecognitionAlgorithms::fitCubicBezier(w, k, bottom.error) || !(k.getP0().y >= l2.p1.y) ||
        !(k.getP3().y >= l2.p2.y)) {
        return false;
    }
    const PointF p0 = k.getP0();
    const PointF p1 = k.getP1();
    const PointF p2 = k.getP2();
    const PointF p3 = k.getP3();
    const float d1 = PointF::distanceToLine(p0, p3, p1);
    const float d2 = PointF::distanceToLine(p0, p3, p2);
    const Line chord(p0, p3);
    const int s1 = chord.sideOf(p1);
    if (s1 == chord.sideOf(p2)) {
        // A one-sided bulge must stay shallow, lie away from the top and not be a flattened corner.
        if (!(d1 <= 0.1f * side || d2 <= 0.1f * side) || chord.sideOf(l1.p2) == s1 ||
            !(PointF::distanceToLine(p0, p2, p1) >= 0.04f * PointF::distance(p0, p2)) ||
            !(PointF::distanceToLine(p1, p3, p2) >= 0.04f * PointF::distance(p1, p3))) {
            return false;
        }
    }
    // Distances are of the inner control points from the chord. With side 100, ppi 96, d1 = 8 and
    // d2 = 15, the ratios 0.08 and 0.15 sum to 0.23 and the depth is about 0.16 inch, so the bulge
    // suffices.
    if (!((d1 / side >= 0.11f || d2 / side >= 0.11f) && d1 / side + d2 / side >= 0.17f &&
          std::max(d1, d2) / ppi >= 0.1f)) {
        return false;
    }
    // p0 lies at the far side from l1 and p3 at the far side from l3, so these two tests keep both
    // inner control points between the box's sides.
    return sameSide(l1, p0, p1, p2) && sameSide(l3, p3, p1, p2);
}

}  // namespace

RecognitionItemPtr FlowchartDocumentAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext& context)
{
    const ShapePartVector& parts = unit.getParts();
    const std::size_t n = parts.size();
    // Three parts make the sides and top, which leaves one to four for the bottom.
    if (n < 4 || n > 7) {
        return RecognitionItemPtr();
    }
    const PointFVector& points = unit.getPoints();
    const RectF b = unit.getBounds();
    const float ppi = effectivePPI(context.getPPI());
    const Line horizontal(PointF(0, 0), PointF(1000, 0));
    const Line vertical(PointF(0, 0), PointF(0, 1000));
    // The stroke is closed and may begin anywhere, so the indexes wrap and each part gets a turn
    // as the first side.
    for (std::size_t s = 0; s < n; ++s) {
        const Line& l1 = parts[s].segment;
        const Line& l2 = parts[(s + 1) % n].segment;
        const Line& l3 = parts[(s + 2) % n].segment;
        if (!l1.isValid() || !l2.isValid() || !l3.isValid()) {
            continue;
        }
        // The perpendicular tests are not implied by the axis tests: a top tilted 12 degrees one
        // way and a side 12 degrees the other each pass the 15 degree limit, yet are 24 degrees
        // off square and fail.
        if (!l1.isParallelTo(l3, AxisTolerance) || !areSimilarSizes(l1.length(), l3.length(), 0.45f) ||
            !l2.isParallelTo(horizontal, AxisTolerance) || !l3.isParallelTo(vertical, AxisTolerance) ||
            !l1.isParallelTo(vertical, AxisTolerance) || !l1.isPerpendicularTo(l2, SquareTolerance) ||
            !l3.isPerpendicularTo(l2, SquareTolerance)) {
            continue;
        }
        PointFVector q{l1.p1, l1.p2, l3.p1, l3.p2};
        const float side = std::max({l1.length(), l2.length(), l3.length()});
        const RectF qBox = RectF::boundingRect(q);
        // Comparing with the bounds of the whole stroke refuses three lines that cover just a
        // small piece of it.
        if (!areSimilarSizes(qBox.getHeight(), b.getHeight(), 0.5f) || !areSimilarSizes(qBox.getWidth(), b.getWidth(), 0.5f)) {
            continue;
        }
        Bottom bottom;
        if (!readBottom(parts, s, points, side, ppi, l1, l2, l3, bottom)) {
            continue;
        }
        // This reading decides.
        weightFactor = SShape::scoreByEndsDistance(bottom.points, bottom.error);
        // The heights are saved before q changes. With h1 = 90 and h3 = 110 both sides are set to
        // 100 for the squaring, then get 90 and 110 back along the squared directions.
        const float h3 = PointF::distance(q[2], q[3]);
        const float h1 = PointF::distance(q[1], q[0]);
        const float m = (h1 + h3) / 2.0f;
        q[3] = pointAtDistance(q[2], q[3], m);
        q[0] = pointAtDistance(q[1], q[0], m);
        SShape::rectifyQuadrilateral(q);
        q[3] = pointAtDistance(q[2], q[3], h3);
        q[0] = pointAtDistance(q[1], q[0], h1);
        // The points start at the bottom of the longer side. The curve was fitted from q[3] to
        // q[0], so starting at q[0] instead needs P1 and P2 swapped; equal heights take that
        // second form.
        const CubicBezierCurve& k = bottom.curve;
        const PointFVector output = h3 > h1 ? PointFVector{q[3], k.getP1(), k.getP2(), q[0], q[1], q[2]}
                                            : PointFVector{q[0], k.getP2(), k.getP1(), q[3], q[2], q[1]};
        // The curve's ends have moved to the squared corners, so its turns relative to the top
        // edge are worked out anew. Parameters -0.3 and 0.4 leave one turn on the drawn piece and
        // pass; -0.3 and 1.2 leave none.
        const std::vector<float> turns =
            CubicBezierCurve::extremaAlong(output[0], output[1], output[2], output[3], output[5], output[4]);
        const auto outside = [](float t) { return t < 0.0f || t > 1.0f; };
        if (turns.empty() || (turns.size() == 1 && outside(turns[0])) ||
            (turns.size() == 2 && outside(turns[0]) && outside(turns[1]))) {
            // Ends the search instead of trying the next start, since the reading has already been
            // chosen.
            return RecognitionItemPtr();
        }
        return createRecognitionItem(unit, ShapeType::FlowchartDocument, output);
    }
    return RecognitionItemPtr();
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
