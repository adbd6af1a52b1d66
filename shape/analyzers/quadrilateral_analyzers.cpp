// Quadrilateral families: each tests the four corners or sides, may reorder them so its defining
// corners or sides have fixed indexes, and idealises the outline.
#include "quadrilateral_analyzers.h"

#include <cmath>

#include <boost/make_shared.hpp>

#include "polygon_angles.h"
#include "shape/analyzers/sshape_predicates.h"
#include "vertex_adjustment.h"
#include "shape/geometry/sequences.h"

namespace NRR {
namespace Recognition {
namespace SShape {

namespace {

// Recognises four-cornered outlines by trying a list of families on one shared context. In most
// families test checks the corners and renumbers them, and adjust later rebuilds a regular outline
// from that numbering, so adjust is only meaningful after a successful test. Side i runs from Vi
// to the next corner, and rotating by k makes the old Vk the new V0. Several families also keep a
// score from test for getWeight to read. The trapezium families share one search for the parallel
// sides, which fixes where the bases lie.
float lineDistance(const Line& line, const PointF& p) { return std::sqrt(line.squaredDistanceTo(p)); }

// Accepts an outline with exactly one reflex corner whose two edges at the notch, and two edges at
// the tip, are each of similar length.
class ConcaveArrowAnalyzer : public IdealisingVertexAnalyzer {
public:
    ConcaveArrowAnalyzer() : IdealisingVertexAnalyzer(ShapeType::ConcaveArrow) {}
    float getWeight() const override { return 1.1f; }
    float getThreshold() const override { return 0.3f; }

    bool test(SShapeContext& context) override
    {
        const std::vector<unsigned> reflex = findReflexVertexes(context.getVertexes());
        if (reflex.size() != 1) {
            return false;
        }
        // Puts the notch at V0, so sides 0 and 3 meet there and sides 1 and 2 meet at the opposite
        // tip V2. Both the size checks and adjust depend on this numbering.
        context.rotateVertexes(static_cast<int>(reflex[0]));
        if (!areSimilarSizes(context.getSideLength(0), context.getSideLength(3), 0.33f) ||
            !areSimilarSizes(context.getSideLength(1), context.getSideLength(2), 0.5f)) {
            return false;
        }
        return true;
    }

    // Notch V0, tip V2: both front edges get the shorter length, and the notch keeps its depth
    // relative to the arrowhead's length.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 4) {
            return v;
        }
        const PointF a = v[2] - v[1];
        const PointF b = v[2] - v[3];
        // The end of the longer front edge is the one that moves; it slides along its own edge
        // towards the tip until both edges are equally long.
        const bool moveFirst = b.length() < a.length();
        const int moved = moveFirst ? 1 : 3;
        const PointF kept = moveFirst ? v[3] : v[1];
        const float l = moveFirst ? b.length() : a.length();
        const float e = PointF::distanceToLine(v[moved], kept, v[2]);
        const float f = PointF::distanceToLine(v[moved], kept, v[0]);
        // With the tip on the line through both barbs there is no length to relate the notch to,
        // and the division below would be by zero.
        if (e == 0.0f) {
            return v;
        }
        // The share of the tip-to-back distance at which the notch lies, counted from the tip. A
        // tip 10 from the back line and a notch 4 from it give 0.6.
        const float r = (e - f) / e;
        const PointF barb = v[2] + PointF::normalized(v[moved] - v[2]) * l;
        const Line back(barb, kept);
        // The distance is signed on purpose: multiplied by the negated normal below, it leads from
        // the tip towards the new back line whichever way the normal points.
        const float g = (back.a * v[2].x + back.b * v[2].y + back.c) / std::sqrt(back.a * back.a + back.b * back.b);
        const PointF w = PointF::normalized(PointF(-back.a, -back.b));
        v[moved] = barb;
        v[0] = v[2] + w * (g * r);
        return v;
    }
};

// Accepts a self-crossing outline: two sides of similar length running the same way, joined by two
// sides that cross each other.
class SandGlassAnalyzer : public IdealisingVertexAnalyzer {
public:
    SandGlassAnalyzer() : IdealisingVertexAnalyzer(ShapeType::SandGlass) {}
    float getThreshold() const override { return 0.4f; }

    bool test(SShapeContext& context) override
    {
        const std::vector<unsigned> reflex = findReflexVertexes(context.getVertexes());
        if (reflex.size() != 2) {
            return false;
        }
        const int apart = static_cast<int>(reflex[0]) - static_cast<int>(reflex[1]);
        // Brings the reflex pair to V0 and V1. For the list 1, 2 the first index becomes V0. The
        // list 0, 3 differs by 3 although the corners are neighbours around the outline, so there
        // 3 becomes V0 and 0 becomes V1.
        context.rotateVertexes(static_cast<int>(std::abs(apart) == 1 ? reflex[0] : reflex[1]));
        const PointF v0 = context.getVertex(0);
        const PointF v1 = context.getVertex(1);
        const PointF v2 = context.getVertex(2);
        const PointF v3 = context.getVertex(3);
        // In a crossed outline the opposite sides 0 and 2 point the same way, so the cosine is
        // near 1; the parallelogram below needs it near -1. The negated form also rejects NaN.
        if (!(PointF::cosAngle(v1 - v0, v3 - v2) >= 0.94f)) {
            return false;
        }
        const float first = PointF::orientedAngle(v1 - v0, v3 - v0);
        const float second = PointF::orientedAngle(v2 - v1, v0 - v1);
        if (!(first >= Degrees8 && first <= Degrees78 && second >= Degrees8 && second <= Degrees78)) {
            return false;
        }
        if (!areSimilarSizes(PointF::distance(v0, v1), PointF::distance(v2, v3), 0.33f)) {
            return false;
        }
        const Line rising(v1, v2);
        const Line falling(v0, v3);
        const PointF x = Line::intersection(rising, falling);
        // The infinite point marks lines without a usable intersection, so it is ruled out before
        // the point is tested against the two crossing sides.
        if (PointF::compare(x, PointF::infinitePoint()) || !rising.containsPoint(x) || !falling.containsPoint(x)) {
            return false;
        }
        return true;
    }

    // A symmetric hourglass: bottom and top of the mean length h, crossing sides of the mean length w,
    // the top on the side where it was drawn.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 4) {
            return v;
        }
        const float h = (PointF::distance(v[0], v[1]) + PointF::distance(v[2], v[3])) / 2.0f;
        const float w = (PointF::distance(v[0], v[3]) + PointF::distance(v[1], v[2])) / 2.0f;
        // Each crossing side is the hypotenuse over h, so it must be longer than h. Otherwise the
        // root below would get zero or a negative number, and the drawn points are kept.
        if (h >= w) {
            return v;
        }
        const PointF u = PointF::normalized(v[1] - v[0]);
        const PointF v1 = v[0] + u * h;
        // The gap between bottom and top by Pythagoras: h = 6 and w = 10 give 8.
        const float t = std::sqrt(w * w - h * h);
        const PointF q = v[2] - v1;
        // The cross product tells on which side of side 0 the drawn V2 lies. For u = (1, 0) and q
        // = (0, 5) it is 5, so s is -1 and the offset becomes (0, t), towards V2.
        const float s = u.x * q.y - u.y * q.x > 0.0f ? -1.0f : 1.0f;
        const PointF o = PointF(u.y, -u.x) * (s * t);
        // The third point lies opposite V0 and the fourth opposite V1, which is what keeps the
        // sides V1V2 and V3V0 crossing.
        return {v[0], v1, v[0] + o, v1 + o};
    }
};

// Accepts a slanted outline with nearly parallel opposite sides; the corner test leaves the
// near-right-angled ones to the square and rectangle families.
class ParallelogramAnalyzer : public IdealisingVertexAnalyzer {
public:
    ParallelogramAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Parallelogram) {}
    float getThreshold() const override { return 0.65f; }

    bool test(SShapeContext& context) override
    {
        if (!hasComparableOppositeSides(context)) {
            return false;
        }
        const PointF v0 = context.getVertex(0);
        const PointF v1 = context.getVertex(1);
        const PointF v2 = context.getVertex(2);
        const PointF v3 = context.getVertex(3);
        // Requires the diagonals to cross, which excludes outlines whose own sides cross.
        if (Line::crossesSegment(Line(v0, v2), Line(v1, v3)) != 1) {
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            // No corner within about 10 degrees of a right angle (0.173 is about cos 80 degrees).
            if (!(std::fabs(context.getCornerCosine(i)) > 0.173f)) {
                return false;
            }
        }
        // Followed around the outline, opposite sides run against each other, so parallel ones
        // have a cosine near -1; -0.94 allows about 20 degrees of deviation.
        if (!(PointF::cosAngle(v1 - v0, v3 - v2) <= -0.94f) || !(PointF::cosAngle(v2 - v1, v0 - v3) <= -0.94f)) {
            return false;
        }
        return true;
    }

    // V0 stays; the sides become the means of the opposite pairs.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 4) {
            return v;
        }
        // Opposite sides are first turned to the same direction, then averaged. For (0,0), (10,0),
        // (14,6), (2,6) this gives e = (11,0) and f = (3,6), and the outline (0,0), (11,0),
        // (14,6), (3,6). The corners are assigned in chain order because each builds on the one
        // just moved.
        const PointF e = ((v[1] - v[0]) + (v[2] - v[3])) / 2.0f;
        const PointF f = ((v[2] - v[1]) + (v[3] - v[0])) / 2.0f;
        v[1] = v[0] + e;
        v[2] = v[1] + f;
        v[3] = v[2] - e;
        return v;
    }
};

// The score is stored by test, so getWeight describes the last outline that passed.
class SquareAnalyzer : public IdealisingVertexAnalyzer {
public:
    SquareAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Square) {}
    float getWeight() const override { return score * 1.02f; }
    float getThreshold() const override { return 0.66f; }

    bool test(SShapeContext& context) override
    {
        if (!isSquare(context)) {
            return false;
        }
        score = squareScore(context);
        return true;
    }

    // V0 and the direction of side 0 stay; the square lies on the side of V2.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 4) {
            return v;
        }
        // The side is the mean of the four drawn ones: a perimeter of 42 gives 10.5.
        const float l = context.getPerimeter() / 4.0f;
        const PointF u = PointF::normalized(v[1] - v[0]);
        const PointF q = v[2] - v[1];
        // Picks the perpendicular that points from side 0 towards V2, whether the outline was
        // drawn clockwise or anticlockwise.
        const float s = u.x * q.y - u.y * q.x > 0.0f ? -1.0f : 1.0f;
        const PointF o = PointF(u.y, -u.x) * (s * l);
        v[1] = v[0] + u * l;
        v[2] = v[1] + o;
        v[3] = v[0] + o;
        return v;
    }

private:
    // Stays at 1 until a test succeeds, and a failed test leaves the previous value in place.
    float score = 1.0f;
};

class RectangleAnalyzer : public IdealisingVertexAnalyzer {
public:
    RectangleAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Rect) {}
    float getWeight() const override { return score; }

    bool test(SShapeContext& context) override
    {
        if (!isRectangular(context)) {
            return false;
        }
        score = rectangleScore(context);
        return true;
    }

    // The correction works in place on a local copy, so the context keeps the drawn corners, and
    // an outline without four corners comes back unchanged.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() == 4) {
            rectifyQuadrilateral(v);
        }
        return v;
    }

private:
    float score = 1.0f;
};

// Shared by the trapezium families: after findTrapeziumBases the bases are sides 1 and 3.
class TrapeziumAnalyzer : public IdealisingVertexAnalyzer {
public:
    TrapeziumAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Trapezium) {}
    float getWeight() const override { return 0.8f; }

    bool test(SShapeContext& context) override
    {
        // The four turns must have the same sign as the first. This runs before
        // findTrapeziumBases, so an outline that fails here has not been renumbered.
        const int turn = signWithTolerance(context.turnSine(0), 0.0f);
        for (int i = 1; i < 4; ++i) {
            if (signWithTolerance(context.turnSine(i), 0.0f) != turn) {
                return false;
            }
        }
        if (!context.isConvex() || !findTrapeziumBases(context)) {
            return false;
        }
        return true;
    }

    // Only V3 moves: the shorter base becomes parallel to the longer one and keeps its length.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 4) {
            return v;
        }
        // The longer base vector V1V2 is scaled to the short base's length and laid off from V0.
        // With V1 (0,0), V2 (50,0), V0 (10,20) and V3 (34,27) the short base is 25 long, so V3
        // becomes (35,20).
        v[3] = v[0] + (v[2] - v[1]) * ((v[3] - v[0]).length() / (v[2] - v[1]).length());
        return v;
    }
};

// Accepts a convex trapezium with at least one corner within about 20 degrees of a right angle and
// numbers it so that the upright leg is side 0.
class RightAngledTrapeziumAnalyzer : public IdealisingVertexAnalyzer {
public:
    RightAngledTrapeziumAnalyzer() : IdealisingVertexAnalyzer(ShapeType::RightAngled_Trapezium) {}
    float getWeight() const override { return score * 0.903f; }

    bool test(SShapeContext& context) override
    {
        if (!context.isConvex() || !findTrapeziumBases(context)) {
            return false;
        }
        float c[4];
        bool anyNearRight = false;
        for (int i = 0; i < 4; ++i) {
            c[i] = std::fabs(context.getCornerCosine(i));
            anyNearRight = anyNearRight || !(c[i] > 0.34f);
        }
        if (!anyNearRight) {
            return false;
        }
        if (c[2] + c[3] < c[0] + c[1]) {
            // The corners nearer a right angle become V0 and V1, so side 0 is the perpendicular leg.
            const PointFVector v = context.getVertexes();
            // Reversing the order swaps V0 with V3 and V1 with V2. The longer base stays side 1
            // and the shorter stays side 3, while the legs 0 and 2 change places; rotating by two
            // would have swapped the bases instead. The corners come from the copy because the
            // context is emptied first.
            context.clearVertexes();
            for (int i = 3; i >= 0; --i) {
                context.addVertex(v[i]);
            }
        }
        score = rightTrapeziumScore(context);
        return true;
    }

    // Right corners at V0 and V1, bases V1V2 and V3V0: V1 and V2 stay, the short base moves parallel
    // at the mean height.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 4) {
            return v;
        }
        const Line base(v[1], v[2]);
        // Heights of 18 and 22 over the long base give 20 for both ends.
        const float h = (lineDistance(base, v[0]) + lineDistance(base, v[3])) / 2.0f;
        const PointF along = v[2] - v[1];
        PointF o = PointF::normalized(PointF(along.y, -along.x)) * h;
        const PointF toV0 = v[0] - v[1];
        // The perpendicular may point away from the short base; a negative dot product with the
        // direction to V0 shows this, and the offset is flipped.
        if (o.x * toV0.x + o.y * toV0.y < 0.0f) {
            o = o * -1.0f;
        }
        const PointF p0 = base.projectPoint(v[0]);
        const PointF p3 = base.projectPoint(v[3]);
        const PointF d = PointF::distance(p0, v[1]) < PointF::distance(p3, v[3]) ? v[1] - p0 : v[2] - p3;
        // Both ends get the same offset and shift from their feet on the base line, so the new
        // short base is parallel to the long one and keeps its projected length.
        v[0] = p0 + o + d;
        v[3] = p3 + o + d;
        return v;
    }

private:
    float score = 1.0f;
};

// Accepts a convex trapezium with legs of similar length and no obtuse corner on the longer base.
class IsoscelesTrapeziumAnalyzer : public IdealisingVertexAnalyzer {
public:
    IsoscelesTrapeziumAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Isosceles_Trapezium) {}
    float getWeight() const override { return 0.903f; }

    bool test(SShapeContext& context) override
    {
        if (!context.isConvex() || !findTrapeziumBases(context)) {
            return false;
        }
        // V1 and V2 are the ends of the longer base here; a negative cosine would mean that the
        // outline leans outwards over it.
        if (!(context.getCornerCosine(1) >= 0.0f && context.getCornerCosine(2) >= 0.0f)) {
            return false;
        }
        if (!areSimilarSizes(context.getSideLength(0), context.getSideLength(2), 0.7f)) {
            return false;
        }
        // Moves the longer base from side 1 to side 0 and the shorter to side 2. adjust reads its
        // lengths by these new indexes, so the rotation has to come after the checks above, which
        // use the old ones.
        context.rotateVertexes(1);
        return true;
    }

    // Long base V0V1 stays; equal legs at the base angle and a short base parallel to the long one.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 4) {
            return v;
        }
        const float longBase = context.getSideLength(0);
        const float shortBase = context.getSideLength(2);
        const float leg = (context.getSideLength(1) + context.getSideLength(3)) / 2.0f;
        // Each leg spans half the difference of the bases. Bases 10 and 4 with legs of 5 give
        // acos(3 / 5), about 53 degrees.
        float alpha = std::acos(((longBase - shortBase) / 2.0f) / leg);
        const PointF d = v[1] - v[0];
        const PointF g = v[2] - v[0];
        // The angle is turned to the side of the long base on which V2 was drawn.
        if (d.x * g.y - g.x * d.y < 0.0f) {
            alpha = -alpha;
        }
        const PointF legVector = longBase != 0.0f ? d * leg / longBase : d * leg;
        const PointF shortVector = longBase != 0.0f ? d * shortBase / longBase : d * shortBase;
        const float c = std::cos(alpha);
        const float s = std::sin(alpha);
        // Rotates the long base's direction, scaled to the leg, about V0. With V0 (0,0), V1 (10,0)
        // and the lengths above, V3 becomes (3,4) and V2 then (7,4).
        v[3] = v[0] + PointF(legVector.x * c - legVector.y * s, legVector.y * c + legVector.x * s);
        v[2] = v[3] + shortVector;
        return v;
    }
};

// Accepts a rhombus standing on a corner: one diagonal nearly horizontal, the other nearly
// vertical, and the sides roughly equal.
class DiamondAnalyzer : public IdealisingVertexAnalyzer {
public:
    DiamondAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Diamond, false) {}
    float getWeight() const override { return score * 1.07f; }

    bool test(SShapeContext& context) override
    {
        // The allowed difference is the mean side over 1.6. A perimeter of 160 has a mean side of
        // 40 and allows 25 between the two sides meeting at V0, and between the two meeting at V2.
        const float t = (context.getPerimeter() * 0.25f) / 1.6f;
        if (!(std::fabs(context.getSideLength(0) - context.getSideLength(3)) <= t) ||
            !(std::fabs(context.getSideLength(1) - context.getSideLength(2)) <= t)) {
            return false;
        }
        const Line d1(context.getVertex(0), context.getVertex(2));
        const Line d2(context.getVertex(1), context.getVertex(3));
        // Diagonals of zero length are refused because they have no direction to compare with the
        // axes.
        if (Line::crossesSegment(d1, d2) != 1 || PointF::compare(d1.p1, d1.p2) || PointF::compare(d2.p1, d2.p2)) {
            return false;
        }
        const float k = std::cos(Degrees25);
        int horizontal = 0;
        int vertical = 0;
        float deviation = 0.0f;
        // Absolute cosines make the direction in which a diagonal was drawn irrelevant. Each may
        // lean up to 25 degrees, while the sum is limited separately below: 10 and 20 degrees
        // pass, 20 and 20 do not.
        for (const Line* diagonal : {&d1, &d2}) {
            const PointF e = diagonal->p2 - diagonal->p1;
            const float ch = std::fabs(PointF::cosAngle(e, PointF(1.0f, 0.0f)));
            const float cv = std::fabs(PointF::cosAngle(e, PointF(0.0f, 1.0f)));
            if (ch >= k) {
                ++horizontal;
                deviation += std::acos(ch);
            } else if (cv >= k) {
                ++vertical;
                deviation += std::acos(cv);
            } else {
                return false;
            }
        }
        if (horizontal != 1 || vertical != 1 || !(deviation <= Degrees35) || context.getVertexCount() != 4) {
            return false;
        }
        const PointF v0 = context.getVertex(0);
        const PointF v1 = context.getVertex(1);
        const PointF v2 = context.getVertex(2);
        const PointF v3 = context.getVertex(3);
        if (!(std::fabs(PointF::cosAngle(v1 - v0, v3 - v2)) >= Cos27) ||
            !(std::fabs(PointF::cosAngle(v2 - v1, v0 - v3)) >= Cos27)) {
            return false;
        }
        // Left, top, right, bottom from the ends of the two diagonals.
        const Line& h = d1.axisOrientation(Degrees25) == 0 ? d1 : d2;
        // Comparing addresses picks whichever diagonal h does not refer to, so the two names
        // cannot end up on the same one.
        const Line& v = &h == &d1 ? d2 : d1;
        // Smaller y counts as top. Each <= is paired with a > on the same coordinates, so even a
        // tie yields both ends of a diagonal rather than one end twice.
        const PointFVector order{h.p2.x <= h.p1.x ? h.p2 : h.p1, v.p2.y <= v.p1.y ? v.p2 : v.p1,
                                 h.p2.x > h.p1.x ? h.p2 : h.p1, v.p2.y > v.p1.y ? v.p2 : v.p1};
        // After this renumbering V0V2 is the horizontal diagonal and V1V3 the vertical one, which
        // adjust relies on for width and height.
        context.clearVertexes();
        for (const PointF& p : order) {
            context.addVertex(p);
        }
        score = diamondScore(context);
        return true;
    }

    // An axis-parallel rhombus about the centre with the diagonals' lengths.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 4) {
            return v;
        }
        const PointF c = centroid(v);
        const float w = PointF::distance(v[0], v[2]);
        const float h = PointF::distance(v[1], v[3]);
        // Diagonals of 60 and 80 about (100,100) give (70,100), (100,60), (130,100) and (100,140),
        // the same left, top, right, bottom order that test stored.
        return {PointF(c.x - w / 2.0f, c.y), PointF(c.x, c.y - h / 2.0f), PointF(c.x + w / 2.0f, c.y),
                PointF(c.x, c.y + h / 2.0f)};
    }

private:
    float score = 1.0f;
};

// The general answer for convex outlines. It overrides match directly and sets the type itself, so
// the corners stay as drawn.
class QuadrilateralAnalyzer : public SingleVertexAnalyzer {
public:
    float getWeight() const override { return 0.7f; }
    float getThreshold() const override { return 0.4f; }

    bool match(SShapeContext& context) override
    {
        if (!context.isConvex()) {
            return false;
        }
        context.setShapeType(ShapeType::Quadrilateral);
        return true;
    }
};

}  // namespace

bool areComparableDistances(const Line& l, const Line& m)
{
    const float d1 = lineDistance(m, l.p1);
    const float d2 = lineDistance(m, l.p2);
    // Distances 10 and 8 pass, since 8 is above 7; 10 and 6 do not. Two zero distances fail as
    // well because the comparison is strict, so a segment lying on the other line is not
    // comparable.
    return d1 > 0.7f * d2 && d2 > 0.7f * d1;
}

bool findTrapeziumBases(SShapeContext& context)
{
    float best = 0.0f;
    int k = 0;
    bool found = false;
    // Steps b and b + 2 look at the same two sides from opposite ends. Indexes reach b + 3 = 6, so
    // the loop counts on getVertex wrapping around the outline.
    for (int b = 0; b < 4; ++b) {
        const Line l1(context.getVertex(b + 1), context.getVertex(b + 2));
        const Line l2(context.getVertex(b), context.getVertex(b + 3));
        float c = 0.0f;
        if (l1.isValid() && l2.isValid()) {
            c = std::fabs(PointF::cosAngle(l1.p2 - l1.p1, l2.p2 - l2.p1));
        }
        // Distances that are comparable from either side are enough. The strict comparison with
        // best keeps the earlier start on a tie.
        if (c >= Cos20 && (areComparableDistances(l1, l2) || areComparableDistances(l2, l1)) && c > best) {
            best = c;
            k = b;
            found = true;
        }
    }
    if (!found) {
        return false;
    }
    const PointF first = context.getVertex(k + 2) - context.getVertex(k + 1);
    const PointF second = context.getVertex(k + 3) - context.getVertex(k);
    // Squared lengths suffice to find the longer base. If it is the second one, a start half way
    // round makes it side 1: k = 3 becomes 1.
    if (first.x * first.x + first.y * first.y < second.x * second.x + second.y * second.y) {
        k = (k + 2) % 4;
    }
    context.rotateVertexes(k);
    return true;
}

// The families are created anew for each instance because some store a score between test and
// getWeight; sharing them would mix the results of different outlines.
FourVertexAnalyzer::FourVertexAnalyzer()
{
    setAnalyzers({boost::make_shared<ConcaveArrowAnalyzer>(), boost::make_shared<SandGlassAnalyzer>(),
                  boost::make_shared<ParallelogramAnalyzer>(), boost::make_shared<SquareAnalyzer>(),
                  boost::make_shared<RectangleAnalyzer>(), boost::make_shared<TrapeziumAnalyzer>(),
                  boost::make_shared<RightAngledTrapeziumAnalyzer>(), boost::make_shared<IsoscelesTrapeziumAnalyzer>(),
                  boost::make_shared<DiamondAnalyzer>(), boost::make_shared<QuadrilateralAnalyzer>()});
}

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR
