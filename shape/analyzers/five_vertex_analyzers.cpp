// Five-vertex families. Each tests the drawn corners, turns the list so its defining vertexes have
// fixed indexes, and idealises the outline.
#include "five_vertex_analyzers.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "line_frame.h"
#include "polygon_angles.h"
#include "shape/analyzers/sshape_predicates.h"
#include "vertex_adjustment.h"
#include "shape/geometry/line.h"
#include "shape/geometry/sequences.h"

namespace NRR {
namespace Recognition {
namespace SShape {

namespace {

// Tests a drawn outline against six five-cornered families and redraws a match in ideal form. A
// family's test reads angles and lengths from the SShapeContext, and in four of them it also turns
// the vertex list; adjust relies on that order, so it needs the context as test left it. Where a
// family scores the match, test stores the score in the analyzer and getWeight reads it
// afterwards. The chevron test also adds a sixth corner and leaves the redrawing to
// chevronOutline, which the header declares for use elsewhere together with isChevronBack.
PointF midpoint(const PointF& a, const PointF& b) { return PointF((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f); }

float cross(const PointF& a, const PointF& b) { return a.x * b.y - a.y * b.x; }

// The turning sense of vertexes 0 -> 1 about the centroid: +1, -1, or 0 when they are in line with it.
int pentagramSense(const PointFVector& v)
{
    const PointF g = centroid(v);
    // From one star tip to the next drawn one is about 144 degrees, less than a half turn, so the
    // sign of the cross product gives the true direction.
    return signWithTolerance(cross(v[0] - g, v[1] - g), 0.0f);
}

// The vertexes are the tips in drawing order, so consecutive ones are joined by the long strokes
// and each side crosses the two sides it shares no tip with.
class PentagonStarAnalyzer : public IdealisingVertexAnalyzer {
public:
    PentagonStarAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Pentagram) {}
    float getThreshold() const override { return 0.2f; }

    bool test(SShapeContext& context) override
    {
        const PointF g = context.getCentroid(false);
        float distances[5];
        float angleSum = 0.0f;
        for (int i = 0; i < 5; ++i) {
            distances[i] = PointF::distance(context.getVertex(i), g);
            const float c = context.getCornerCosine(i);
            // A tip must measure 15 to 65 degrees; the regular star has 36. Checking first also
            // keeps the argument of acos well inside -1 to 1.
            if (c > Cos15 || c < Cos65) {
                return false;
            }
            angleSum += std::acos(c);
        }
        // The tips of a five-pointed star add up to 180 degrees (5 x 36), while the corners of a
        // simple pentagon add up to 540.
        if (std::fabs(angleSum - PiF) > Degrees10) {
            return false;
        }
        const float m = (distances[0] + distances[1] + distances[2] + distances[3] + distances[4]) / 5.0f;
        const float longest = *std::max_element(distances, distances + 5);
        const float shortest = *std::min_element(distances, distances + 5);
        // With a mean tip distance of 100, the longest may reach 155 and the shortest may fall to
        // 45.
        if (longest - m > 0.55f * m || m - shortest > 0.55f * m) {
            return false;
        }
        Line sides[5];
        for (int k = 0; k < 5; ++k) {
            sides[k] = Line(context.getVertex(k), context.getVertex(k + 1));
        }
        // The five pairs of sides without a common vertex. Neighbouring sides meet at a tip
        // anyway, so their crossing would prove nothing.
        const int pairs[5][2] = {{0, 2}, {0, 3}, {1, 3}, {1, 4}, {2, 4}};
        for (const auto& pair : pairs) {
            if (Line::crossesSegment(sides[pair[0]], sides[pair[1]]) != 1) {
                return false;
            }
        }
        // Vertexes 0 and 1 in line with the centroid give no turning sense, and the regular star would
        // collapse onto one point: no pentagram then.
        if (pentagramSense(context.getVertexes()) == 0) {
            return false;
        }
        return true;
    }

    // The regular star at the mean tip radius, in drawing order (each tip 144 degrees on).
    PointFVector adjust(const SShapeContext& context) const override
    {
        const PointFVector& v = context.getVertexes();
        if (v.size() != 5) {
            return {};
        }
        const PointF g = centroid(v);
        float radius = 0.0f;
        for (const PointF& p : v) {
            radius += PointF::distance(p, g);
        }
        radius /= 5.0f;
        // Plus or minus 144 degrees (2 x 72), following the drawn sense so that the ideal tips
        // keep the drawing order. A sense of 0 would make the step 0, which test has ruled out.
        const float step = 2.0f * (static_cast<float>(pentagramSense(v)) * TwoPiF / 5.0f);
        // The first tip keeps its drawn direction from the centroid, which fixes the rotation of
        // the whole star; only its distance changes.
        PointFVector star{g + PointF::normalized(v[0] - g) * radius};
        for (int k = 1; k < 5; ++k) {
            star.push_back(PointF::rotate(star.back(), g, step));
        }
        return star;
    }
};

class FlagAnalyzer : public IdealisingVertexAnalyzer {
public:
    FlagAnalyzer() : IdealisingVertexAnalyzer(ShapeType::ConcaveFlag) {}
    float getThreshold() const override { return 0.65f; }

    bool test(SShapeContext& context) override
    {
        const std::vector<unsigned> reflex = findReflexVertexes(context.getVertexes());
        if (reflex.size() != 1) {
            return false;
        }
        // With the notch at r, the tips are r + 1 and r + 4 and the far corners r + 2 and r + 3.
        const int r = static_cast<int>(reflex[0]);
        // The far corners must lie between about 63 and 117 degrees. The notch may open to about
        // 134 degrees; beyond that it is too close to a straight edge.
        if (!(std::fabs(context.getCornerCosine(r + 2)) <= 0.45f && std::fabs(context.getCornerCosine(r + 3)) <= 0.45f &&
              context.getCornerCosine(r) >= -0.7f)) {
            return false;
        }
        const float a = PointF::distance(context.getVertex(r), context.getVertex(r + 1));
        const float b = PointF::distance(context.getVertex(r), context.getVertex(r + 4));
        const float e = PointF::distance(context.getVertex(r + 1), context.getVertex(r + 2));
        const float g = PointF::distance(context.getVertex(r + 3), context.getVertex(r + 4));
        // Both notch edges, and both long sides, may differ by a factor of two at most. The
        // negated form also rejects a pair of zero lengths, because 0 / 0 gives NaN and NaN fails
        // the comparison.
        if (!(std::min(a, b) / std::max(a, b) >= 0.5f) || !(std::min(e, g) / std::max(e, g) >= 0.5f)) {
            return false;
        }
        const Line tips(context.getVertex(r + 1), context.getVertex(r + 4));
        // The depth is measured against the distance between the tips: tips 50 apart need a notch
        // at least 5 deep.
        if (!(std::sqrt(tips.squaredDistanceTo(context.getVertex(r))) / tips.length() >= 0.1f)) {
            return false;  // no notch depth
        }
        // Old vertex r + 2 becomes V0, the order adjust expects. With r = 4 the start is 6 % 5 = 1
        // and the order 1, 2, 3, 4, 0, which puts the notch at V3.
        context.rotateVertexes((r + 2) % 5);
        return true;
    }

    // Far corners V0 and V1, tips V2 and V4, notch V3: a rectangle of the mean sides with the notch at
    // its drawn depth on the middle line.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 5) {
            return v;
        }
        // Taken from the drawn far edge, so it has to come before V1 is moved.
        const float depth = PointF::distance(midpoint(v[0], v[1]), v[3]);
        // Averaging the two long sides as vectors, and likewise the far edge and the tip-to-tip
        // edge, evens out both length and direction.
        const PointF d = ((v[2] - v[1]) + (v[4] - v[0])) / 2.0f;
        const float h = d.length();
        const PointF f = ((v[1] - v[0]) + (v[2] - v[4])) / 2.0f;
        PointF n = f;
        // V2 is still the drawn tip here and decides on which side of the far edge the flag
        // extends, so this must precede the assignments below. V0 is the only vertex that stays
        // put.
        n.normalToward(v[0] + f / 2.0f, v[2]);
        v[1] = v[0] + f;
        v[2] = v[1] + n * h;
        v[3] = midpoint(v[0], v[1]) + n * depth;
        v[4] = v[2] - f;
        return v;
    }
};

class SnipCorenerRectangleAnalyzer : public IdealisingVertexAnalyzer {
public:
    SnipCorenerRectangleAnalyzer() : IdealisingVertexAnalyzer(ShapeType::SnipCornerRectangle) {}
    float getWeight() const override { return score; }

    bool test(SShapeContext& context) override
    {
        int start = -1;
        for (int i = 0; i < 5; ++i) {
            // A cosine below 0.27 in size means within about 16 degrees of a right angle. The
            // index i marks the first of three such corners in a row.
            if (std::fabs(context.getCornerCosine(i)) < 0.27f && std::fabs(context.getCornerCosine(i + 1)) < 0.27f &&
                std::fabs(context.getCornerCosine(i + 2)) < 0.27f) {
                if (start != -1) {
                    return false;  // four right corners in a row: not one cut corner
                }
                start = i;
            }
        }
        if (start == -1) {
            return false;
        }
        // From here on V0, V1 and V2 are the right corners and V3 and V4 the ends of the cut.
        context.rotateVertexes(start);
        const float c3 = context.getCornerCosine(3);
        // A pentagon's corners add up to 540 degrees, so three right ones leave 270 for the two at
        // the cut, however it slants: 135 + 135 or 120 + 150. About 23 degrees of error are
        // allowed.
        if (!(c3 <= 0.1f) ||
            !(std::fabs(std::acos(c3) + std::acos(context.getCornerCosine(4)) - ThreeHalvesPiF) <= 0.4f)) {
            return false;
        }
        // The cut is compared with the longer of the two uncut sides, so that a small slip at a
        // corner does not count as a cut.
        if (!(context.getSideLength(3) / std::max(context.getSideLength(0), context.getSideLength(1)) >= 0.15f)) {
            return false;
        }
        const PointFVector& v = context.getVertexes();
        // Extending the two shortened sides gives back the missing corner. For (0,0), (0,6),
        // (10,6), (10,2), (8,0) the lines y = 0 and x = 10 meet at (10,0).
        const PointF corner = Line::intersection(Line(v[0], v[4]), Line(v[2], v[3]));
        const PointFVector strokeless;
        // The completed outline gets a context of its own so that the square predicates can judge
        // it. It is given the address of the local strokeless, so it must not outlive this call.
        SShapeContext whole(&strokeless, {v[0], v[1], v[2], corner}, 1.0f, 0.0f, nullptr);
        if (isSquare(whole)) {
            score = squareScore(whole) * 1.02f;
        }
        // A rounded cut is penalised. A context built from bare points has no parts to look at.
        const RecognitionAlgorithms::ShapePartsInfo* parts = context.getShapePartsInfo();
        if (parts && !parts->getParts().empty()) {
            // The number of parts need not be five, so the index is wrapped by the actual count;
            // the emptiness check above keeps the modulo from dividing by zero.
            const RecognitionAlgorithms::ShapePart& cut = parts->getParts()[(start + 4) % parts->getParts().size()];
            if (cut.arc.getEllipse().isValid() && cut.arcBulge() > 0.15f) {
                score *= 0.8f;
            }
        }
        score *= snippedRectangleScore(context);
        return true;
    }

    // The rectangle of V0, V1, V2 and the missing corner, with the cut edge's line cutting it.
    PointFVector adjust(const SShapeContext& context) const override
    {
        const PointFVector& v = context.getVertexes();
        if (v.size() != 5) {
            return v;
        }
        // The cut is put aside while the four full corners are made a rectangle. The drawn line
        // through V3 and V4 is then intersected with the two sides at the fourth corner, which
        // that pair of points replaces.
        PointFVector q{v[0], v[1], v[2], Line::intersection(Line(v[0], v[4]), Line(v[2], v[3]))};
        rectifyQuadrilateral(q);
        const Line cut(v[3], v[4]);
        return {q[0], q[1], q[2], Line::intersection(Line(q[2], q[3]), cut), Line::intersection(Line(q[0], q[3]), cut)};
    }

private:
    float score = 1.0f;
};

// A house shape: base, two walls and a roof with one apex. It needs a convex outline with two
// neighbouring corners near 90 degrees.
class PentagonAnalyzer : public IdealisingVertexAnalyzer {
public:
    PentagonAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Pentagon) {}
    float getWeight() const override { return score * 0.98f; }
    float getThreshold() const override { return 0.55f; }

    bool test(SShapeContext& context) override
    {
        if (!findReflexVertexes(context.getVertexes()).empty()) {
            return false;
        }
        float offRight[5];
        float theta[5];
        for (int i = 0; i < 5; ++i) {
            theta[i] = std::acos(context.getCornerCosine(i));
            offRight[i] = std::fabs(theta[i] - HalfPiF);
        }
        int u = -1;
        float best = 0.0f;
        // Of the neighbouring pairs within 20 degrees of a right angle, the one whose worse corner
        // is best becomes the base. For corners of 88, 93, 100, 129 and 130 degrees, pair 0-1
        // scores 3 and pair 1-2 scores 10, so u is 0.
        for (int i = 0; i < 5; ++i) {
            const float off = std::max(offRight[i], offRight[(i + 1) % 5]);
            if (offRight[i] < Degrees20 && offRight[(i + 1) % 5] < Degrees20 && (u == -1 || off < best)) {
                u = i;
                best = off;
            }
        }
        // Vertex u + 3 lies opposite the base and is the apex; above 150 degrees the roof is
        // almost flat.
        if (u == -1 || theta[(u + 3) % 5] > Degrees150) {
            return false;
        }
        // Sides u + 1 and u + 4 are the walls, u + 2 and u + 3 the roof slopes.
        if (!areSimilarSizes(context.getSideLength(u + 1), context.getSideLength(u + 4), 0.45f) ||
            !areSimilarSizes(context.getSideLength(u + 2), context.getSideLength(u + 3), 0.45f)) {
            return false;
        }
        // The checks above count from u; houseScore and adjust take the base at V0 and V1.
        context.rotateVertexes(u);
        score = houseScore(context);
        return true;
    }

    // Base V0V1 stays; walls of the mean height and the apex above the base's middle.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 5) {
            return v;
        }
        const float h = (PointF::distance(v[1], v[2]) + PointF::distance(v[0], v[4])) / 2.0f;
        // Direction and height of the apex come from the drawn V3, so both are taken before it is
        // overwritten. Base (0,0)-(10,0) with V2 (10,6), V3 (4,10) and V4 (0,4) becomes (10,5),
        // (5,10) and (0,5).
        const PointF foot = Line(v[0], v[1]).projectPoint(v[3]);
        const PointF n = PointF::normalized(v[3] - foot);
        const float apex = PointF::distance(foot, v[3]);
        v[2] = v[1] + n * h;
        v[3] = midpoint(v[0], v[1]) + n * apex;
        v[4] = v[0] + n * h;
        return v;
    }

private:
    float score = 0.0f;
};

class EquilateralPentagonAnalyzer : public IdealisingVertexAnalyzer {
public:
    EquilateralPentagonAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Pentagon_Equilateral) {}
    float getWeight() const override { return score * 1.02f; }

    bool test(SShapeContext& context) override
    {
        if (!findReflexVertexes(context.getVertexes()).empty()) {
            return false;
        }
        const float m = context.getPerimeter() / 5.0f;
        int unevenSides = 0;
        int acute = 0;
        int offRegular = 0;
        for (int i = 0; i < 5; ++i) {
            const float theta = std::acos(context.getCornerCosine(i));
            unevenSides += std::fabs(m - context.getSideLength(i)) > 0.54f * m ? 1 : 0;
            acute += theta < Degrees94 ? 1 : 0;
            offRegular += std::fabs(Degrees108 - theta) > Degrees40 ? 1 : 0;
        }
        // One corner below 94 degrees is tolerated whatever the sides. With two or more, each side
        // must be within 54% of the mean and each angle between 68 and 148 degrees.
        if (!(acute <= 1 || (unevenSides == 0 && offRegular == 0))) {
            return false;
        }
        score = pentagonSideScore(context);
        return true;
    }

    PointFVector adjust(const SShapeContext& context) const override
    {
        // makeRegular changes the context it is given, so it works on a copy.
        SShapeContext regular(context);
        makeRegular(regular, 5, -1.0f);
        return regular.getVertexes();
    }

private:
    float score = 0.0f;
};

// One of r + 2 and r + 3 is the tip and the other the only front corner drawn; test finds out
// which and supplies the missing one.
class SergeantArrowAnalyzer : public IdealisingVertexAnalyzer {
public:
    SergeantArrowAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Chevron) {}
    bool test(SShapeContext& context) override
    {
        const std::vector<unsigned> reflex = findReflexVertexes(context.getVertexes());
        if (reflex.size() != 1) {
            return false;
        }
        const int r = static_cast<int>(reflex[0]);
        if (!isChevronBack(context, r, context.getVertex(r + 3) - context.getVertex(r + 4), 4, 0.5f)) {
            return false;
        }
        // The back corners may not be obtuse. Two cosines that add up to zero or less mean that
        // the two front angles together make at least 180 degrees.
        if (!(context.getCornerCosine(r + 1) >= 0.0f && context.getCornerCosine(r + 4) >= 0.0f &&
              context.getCornerCosine(r + 2) + context.getCornerCosine(r + 3) <= 0.0f)) {
            return false;
        }
        const float t = PointF::distance(context.getVertex(r + 2), context.getVertex(r + 3));
        if (!(t <= PointF::distance(context.getVertex(r + 1), context.getVertex(r + 2)) ||
              t <= PointF::distance(context.getVertex(r + 3), context.getVertex(r + 4)))) {
            return false;
        }
        context.rotateVertexes(r);
        // A copy, because insertVertex changes the context's list while these points are still in
        // use.
        const PointFVector v = context.getVertexes();
        // The missing front corner goes opposite the one that was drawn.
        if (PointF::distance(v[2], v[0]) <= PointF::distance(v[3], v[0])) {
            context.insertVertex(4, v[4] + (v[2] - v[1]));
        } else {
            context.insertVertex(2, v[1] + (v[3] - v[4]));
        }
        return true;
    }

    PointFVector adjust(const SShapeContext& context) const override { return chevronOutline(context.getVertexes()); }
};

}  // namespace

bool isChevronBack(const SShapeContext& context, int r, const PointF& w, int lastBack, float minCosine)
{
    const PointF u = context.getVertex(r + 2) - context.getVertex(r + 1);
    const float p = u.length() * w.length();
    // p is zero when either edge has no length; the direction check is then skipped instead of
    // dividing by zero.
    if (p != 0.0f && !(p > 0.0f && (u.x * w.x + u.y * w.y) / p >= minCosine)) {
        return false;
    }
    const float d1 = PointF::distance(context.getVertex(r), context.getVertex(r + 1));
    const float d2 = PointF::distance(context.getVertex(r), context.getVertex(r + lastBack));
    // d1 > 0 keeps the divisor above zero. Edges of 4 and 7 pass (0.57), 3 and 7 do not (0.43).
    return d1 > 0.0f && d2 >= 0.0f && std::fabs(std::min(d1, d2) / std::max(d1, d2) - 1.0f) <= 0.5f;
}

PointFVector chevronOutline(const PointFVector& vertexes)
{
    if (vertexes.size() != 6) {
        return vertexes;
    }
    const PointFVector& v = vertexes;
    // k = 0..5: notch, tip, front corner, back corner, back corner, front corner.
    const PointFVector points{v[0], v[3], v[4], v[5], v[1], v[2]};
    const PointF back = midpoint(v[5], v[1]);
    // The axis runs from the middle of the back to the tip, and distances along it count from the
    // back.
    const LineFrame frame = makeLineFrame(back, v[3], back);
    std::vector<FrameCoordinate> c = toFrameCoordinates(frame, points);
    const float width = (c[2].axisDistance + c[3].axisDistance + c[4].axisDistance + c[5].axisDistance) / 4.0f;
    // The thickness is the mean of two estimates: tip minus notch along the axis, and the front
    // corners' distance from the back. With the notch at 3, the tip at 10 and front corners at 5
    // and 6 it is (7 + 5.5) / 2 = 6.25.
    const float front = ((c[1].crossDistance - c[0].crossDistance) + (c[2].crossDistance + c[5].crossDistance) / 2.0f) / 2.0f;
    c[0].axisDistance = 0.0f;
    c[1].axisDistance = 0.0f;
    for (int k = 2; k < 6; ++k) {
        c[k].axisDistance = width;
    }
    c[2].crossDistance = front;
    c[5].crossDistance = front;
    c[3].crossDistance = 0.0f;
    c[4].crossDistance = 0.0f;
    // The tip keeps its place and the notch moves, to 10 - 6.25 = 3.75 in that example, so the
    // middle is as thick as the arms.
    c[0].crossDistance = c[1].crossDistance - front;
    // The front and back corner of one arm must share a side of the axis and the other arm take
    // the opposite one; any value but -1 counts as 1, so the arms cannot fall together.
    const int side = c[3].axisSide == -1 ? -1 : 1;
    c[2].axisSide = side;
    c[3].axisSide = side;
    c[4].axisSide = -side;
    c[5].axisSide = -side;
    for (FrameCoordinate& f : c) {
        f.crossSide = c[1].crossSide;
    }
    const PointFVector moved = fromFrameCoordinates(frame, c);
    // Undoes the reordering made for points, so callers get their own vertex order back.
    return {moved[0], moved[4], moved[5], moved[1], moved[2], moved[3]};
}

// Each object gets its own set, since three of the six analyzers keep the score of their last test
// in a member.
FiveVertexAnalyzer::FiveVertexAnalyzer()
{
    setAnalyzers({boost::make_shared<PentagonStarAnalyzer>(), boost::make_shared<FlagAnalyzer>(),
                  boost::make_shared<SnipCorenerRectangleAnalyzer>(), boost::make_shared<PentagonAnalyzer>(),
                  boost::make_shared<EquilateralPentagonAnalyzer>(), boost::make_shared<SergeantArrowAnalyzer>()});
}

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR
