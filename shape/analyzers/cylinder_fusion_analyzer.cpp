// The cylinder fusion: which caps and sides, the tests that they form one cylinder, and the figure.
#include "cylinder_fusion_analyzer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "shape/geometry/sequences.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {

using T = ShapeType;

namespace {

const float ParallelTolerance = 0.436332315f;       // 25 degrees
const float PerpendicularTolerance = 0.52359879f;  // 30 degrees

const std::set<ShapeType>& capTypes()
{
    static const std::set<ShapeType> types{T::Circle, T::Ellipse};
    return types;
}

const std::set<ShapeType>& sideTypes()
{
    static const std::set<ShapeType> types{T::Line, T::Arc};
    return types;
}

PointF midpoint(const PointF& a, const PointF& b) { return (a + b) * 0.5f; }

// A cap's corners; false unless it has the four of its bounding rectangle.
bool capCorners(const ShapeInfo& cap, PointFVector& corners)
{
    corners = cap.getRecognizedPoints();
    // The helpers below index corners 0 to 3 without checking, so they may be used only after this
    // has returned true.
    return corners.size() >= 4;
}

// Side 01 wins ties for both the long and the short side.
Line longSide(const PointFVector& c)
{
    return PointF::distance(c[1], c[2]) > PointF::distance(c[0], c[1]) ? Line(c[1], c[2]) : Line(c[0], c[1]);
}

Line shortSide(const PointFVector& c)
{
    return PointF::distance(c[1], c[2]) < PointF::distance(c[0], c[1]) ? Line(c[1], c[2]) : Line(c[0], c[1]);
}

// The midpoints of the short sides of an ellipse's box (the major-axis ends); the first named side on
// a tie.
PointF shortMidpoint(const PointFVector& c, int i)
{
    // Called with 0 and 2 to get opposite ends. For the box (0,0), (100,0), (100,40), (0,40),
    // index 0 gives (100,20) and index 2 gives (0,20).
    const PointF& a = c[i];
    const PointF& b = c[(i + 1) % 4];
    const PointF& d = c[(i + 2) % 4];
    return PointF::distance(b, d) < PointF::distance(a, b) ? midpoint(b, d) : midpoint(a, b);
}

float circleRadius(const PointFVector& c) { return PointF::distance(c[0], c[1]) / 2.0f; }

PointF centreOf(const PointFVector& c) { return midpoint(c[0], c[2]); }

// An arc side must be nearly straight: its middle point within 0.2 chords of the chord's line.
bool isFlatArc(const PointFVector& p)
{
    if (p.size() < 3) {
        return false;
    }
    // With both ends in one place the chord has no length, and the division below would be by
    // zero.
    if (PointF::compare(p[0], p[2])) {
        return true;
    }
    const double ux = static_cast<double>(p[1].x) - p[0].x;
    const double uy = static_cast<double>(p[1].y) - p[0].y;
    const double vx = static_cast<double>(p[2].x) - p[0].x;
    const double vy = static_cast<double>(p[2].y) - p[0].y;
    const double dot = vx * ux + vy * uy;
    // This is the distance from the middle point to the chord's line; fabs guards against a
    // rounding result just below zero. For a chord from (0,0) to (100,0) and a middle point
    // (50,15) it is the root of 2725 - 2500, so 15, within 20.
    const double bulge = std::sqrt(std::fabs(ux * ux + uy * uy - dot * dot / (vx * vx + vy * vy)));
    return bulge <= 0.2 * PointF::distance(p[0], p[2]);
}

// The two side ends a and b lie at the two ends of the cap.
bool endsAtCap(const PointF& a, const PointF& b, const ShapeInfo& cap)
{
    PointFVector c;
    if (!capCorners(cap, c)) {
        return false;
    }
    if (cap.getShapeType() == T::Ellipse) {
        const PointF m1 = shortMidpoint(c, 0);
        const PointF m2 = shortMidpoint(c, 2);
        // The reach is tied to the short side, so a 100 by 40 box allows 32 round each end. Both
        // assignments are tried because the order of a and b carries no meaning.
        const float d = 0.8f * shortSide(c).length();
        return (PointF::distance(a, m1) <= d && PointF::distance(b, m2) <= d) ||
               (PointF::distance(a, m2) <= d && PointF::distance(b, m1) <= d);
    }
    if (cap.getShapeType() == T::Circle) {
        const float r = circleRadius(c);
        const PointF centre = centreOf(c);
        // A circle has no preferred ends, so only the distance from the centre counts. That the
        // two ends are also well apart is left to the spread test in match.
        const auto within = [&](const PointF& p) {
            const float d = PointF::distance(p, centre);
            return d >= 0.52f * r && d <= 1.52f * r;
        };
        return within(a) && within(b);
    }
    return false;
}

}  // namespace

// Each entry has two caps and two sides with at most one arc among them. The set is built on the
// first call and shared afterwards.
const CombinationSet& CylinderAnalizer::getAcceptedCombinations()
{
    static const CombinationSet keys = makeCombinationSet({
        {T::Circle, T::Circle, T::Line, T::Line},
        {T::Ellipse, T::Ellipse, T::Line, T::Line},
        {T::Ellipse, T::Circle, T::Line, T::Line},
        {T::Circle, T::Circle, T::Line, T::Arc},
        {T::Ellipse, T::Circle, T::Line, T::Arc},
        {T::Ellipse, T::Ellipse, T::Line, T::Arc},
    });
    return keys;
}

const std::set<ShapeType>& CylinderAnalizer::getRequiredShapeTypes() const
{
    static const std::set<ShapeType> types{T::Circle, T::Ellipse, T::Line, T::Arc};
    return types;
}

bool CylinderAnalizer::match(const ShapeInfoVector& group)
{
    const ShapeInfoVector caps = filterShapesByType(group, capTypes());
    const ShapeInfoVector sides = filterShapesByType(group, sideTypes());
    if (caps.size() != 2 || sides.size() != 2) {
        return false;
    }
    Line segments[2];
    for (int k = 0; k < 2; ++k) {
        const PointFVector p = sides[k].getRecognizedPoints();
        if (p.size() < 2 || (sides[k].getShapeType() == T::Arc && !isFlatArc(p))) {
            return false;
        }
        // The direction taken here is arbitrary; it is aligned below. A side with four points ends
        // at its third point, others at their last.
        segments[k] = Line(p.size() == 4 ? p[2] : p.back(), p[0]);
    }
    Line s1 = segments[0];
    const Line& s2 = segments[1];
    if (!s1.isParallelTo(s2, ParallelTolerance)) {
        return false;
    }
    PointFVector c1;
    PointFVector c2;
    if (!capCorners(caps[0], c1) || !capCorners(caps[1], c2)) {
        return false;
    }
    const Line long1 = longSide(c1);
    const Line long2 = longSide(c2);
    const Line short1 = shortSide(c1);
    const Line short2 = shortSide(c2);
    const bool ellipse1 = caps[0].getShapeType() == T::Ellipse;
    const bool ellipse2 = caps[1].getShapeType() == T::Ellipse;
    // Only two ellipses can be compared in direction, since the box of a circle has no long side
    // that says anything about its orientation.
    if (ellipse1 && ellipse2 && !long1.isParallelTo(long2, ParallelTolerance)) {
        return false;
    }
    // From here on both p1 ends belong to one cap and both p2 ends to the other; the spread and
    // the cap tests rely on it.
    if (PointF::cosAngle(s1.p2 - s1.p1, s2.p2 - s2.p1) < 0.0f) {
        s1 = Line(s1.p2, s1.p1);
    }
    // The sides must stay apart at both ends by 0.6 of the mean long side: caps 100 and 80 long
    // need a distance of 54.
    const float spread = 0.6f * (long1.length() + long2.length()) / 2.0f;
    if (!(PointF::distance(s1.p1, s2.p1) >= spread && PointF::distance(s1.p2, s2.p2) >= spread)) {
        return false;
    }
    if (!areSimilarSizes(long2.length(), long1.length(), 0.5f) ||
        !areSimilarSizes(short2.length(), short1.length(), 0.5f)) {
        return false;
    }
    // One ellipse is enough to test, because two have already been found parallel to each other.
    // With two circles the condition is false and nothing is tested.
    if (ellipse1 ? !s1.isPerpendicularTo(long1, PerpendicularTolerance)
                 : (ellipse2 && !s1.isPerpendicularTo(long2, PerpendicularTolerance))) {
        return false;
    }
    const Line axis(centreOf(c1), centreOf(c2));
    // The line between the cap centres must follow the sides, and a minimum length keeps out caps
    // that lie almost on top of each other: short sides of 40 and 50 need at least 20.
    if (!s1.isParallelTo(axis, ParallelTolerance) ||
        !(axis.length() >= 0.5f * std::min(short1.length(), short2.length()))) {
        return false;
    }
    // The order of the caps in the group is unrelated to the direction of the sides, so both
    // pairings are tried.
    return (endsAtCap(s1.p1, s2.p1, caps[0]) && endsAtCap(s1.p2, s2.p2, caps[1])) ||
           (endsAtCap(s1.p2, s2.p2, caps[0]) && endsAtCap(s1.p1, s2.p1, caps[1]));
}

ShapeInfo CylinderAnalizer::createShapeInfo(const ShapeInfoVector& group)
{
    const ShapeInfoVector caps = filterShapesByType(group, capTypes());
    const ShapeInfoVector sides = filterShapesByType(group, sideTypes());
    PointFVector corners[2];
    if (caps.size() != 2 || !capCorners(caps[0], corners[0]) || !capCorners(caps[1], corners[1])) {
        // The tests of match are not repeated here; a group without two usable caps just gives an
        // empty ShapeInfo.
        return ShapeInfo();
    }
    PointF ends[2][2];
    for (int k = 0; k < 2; ++k) {
        const PointFVector& c = corners[k];
        if (caps[k].getShapeType() == T::Ellipse) {
            ends[k][0] = shortMidpoint(c, 0);
            ends[k][1] = shortMidpoint(c, 2);
            continue;
        }
        // A circle has no axis of its own: its attachment points lie across the mean side direction.
        if (sides.size() != 2) {
            return ShapeInfo();
        }
        PointF directions[2];
        for (int j = 0; j < 2; ++j) {
            const PointFVector p = sides[j].getRecognizedPoints();
            const std::size_t far = sides[j].getShapeType() == T::Arc ? 2 : 1;
            if (p.size() <= far) {
                return ShapeInfo();
            }
            directions[j] = p[far] - p[0];
        }
        // Sides drawn in opposite directions would cancel in the sum and leave no direction, so
        // one is turned first.
        if (PointF::cosAngle(directions[0], directions[1]) < 0.0f) {
            directions[0] = directions[0] * -1.0f;
        }
        const PointF d = directions[0] + directions[1];
        // The normal to the side direction: d = (0, 200) gives (1, 0), so a circle of radius 50
        // about (50, 50) gets the ends (0, 50) and (100, 50).
        const PointF n = PointF::normalized(PointF(d.y, -d.x));
        const float r = circleRadius(c);
        const PointF centre = centreOf(c);
        ends[k][0] = centre - n * r;
        ends[k][1] = centre + n * r;
    }
    const PointF a0 = ends[0][0];
    const PointF a1 = ends[0][1];
    PointF b0 = ends[1][0];
    PointF b1 = ends[1][1];
    const Line diagonal(a0, b1);
    // When a0-b0 and a1-b1 are the sides, a1 and b0 lie on different sides of the diagonal a0-b1.
    // If they do not, the pairs would cross, and swapping the ends of the second cap uncrosses
    // them.
    if (diagonal.sideOf(a1) == diagonal.sideOf(b0)) {
        std::swap(b0, b1);
    }
    // Both sides get the mean direction, which makes them parallel; projecting the two cap centres
    // onto them then gives the four corners of a true rectangle.
    const PointF w = ((b0 - a0) + (b1 - a1)) * 0.5f;
    const PointF leftBase = midpoint(a0, b0);
    const PointF rightBase = midpoint(a1, b1);
    const Line left(leftBase, leftBase + w);
    const Line right(rightBase, rightBase + w);
    const PointF cA = midpoint(a0, a1);
    const PointF cB = midpoint(b0, b1);
    const PointF r0 = left.projectPoint(cB);
    const PointF r1 = left.projectPoint(cA);
    const PointF r2 = right.projectPoint(cA);
    const PointF r3 = right.projectPoint(cB);
    const float h = caps[0].getShapeType() == T::Ellipse ? shortSide(corners[0]).length() / 2.0f
                                                          : circleRadius(corners[0]);
    // The fifth point is the top of the first cap, beyond the r1-r2 edge and away from the second
    // cap. With r0 = (0, 200), r1 = (0, 0), r2 = (100, 0) and h = 20 it is (50, -20).
    const PointF fifth = midpoint(r1, r2) + PointF::normalized(r1 - r0) * h;
    return ShapeInfo(T::Cylinder_Fusion, PointFVector{r0, r1, r2, r3, fifth}, 1.0f);
}

}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR
