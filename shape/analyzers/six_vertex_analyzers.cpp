// Six-vertex families, and the callout outline the seven-vertex callout shares.
#include "six_vertex_analyzers.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "five_vertex_analyzers.h"
#include "shape/analyzers/sshape_predicates.h"
#include "vertex_adjustment.h"
#include "shape/geometry/line.h"
#include "shape/geometry/rect.h"
#include "shape/geometry/sequences.h"

namespace NRR {
namespace Recognition {
namespace SShape {

namespace {

// One unit in the last place below the Degrees25 of polygon_angles.h; kept as it stands, so that the
// six-vertex families answer exactly as they always have.
const float Degrees25 = 0.4363323f;

PointF midpoint(const PointF& a, const PointF& b) { return PointF((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f); }

// Recognises an L shape: exactly one inward corner, corners near square and sides running in two
// directions. The test turns the polygon so that the inner corner becomes V0, and adjust builds
// everything outwards from that corner.
class HalfPlusAnalyzer : public IdealisingVertexAnalyzer {
public:
    HalfPlusAnalyzer() : IdealisingVertexAnalyzer(ShapeType::LShape) {}
    float getThreshold() const override { return 0.6f; }

    bool test(SShapeContext& context) override
    {
        const std::vector<unsigned> reflex = findReflexVertexes(context.getVertexes());
        if (reflex.size() != 1) {
            return false;
        }
        const int r = static_cast<int>(reflex[0]);
        int offRight = 0;
        for (int k = 0; k < 6; ++k) {
            // Six steps of the cursor reach each of six corners once, wherever it starts and
            // whichever way it runs, because getCornerCosine wraps the index.
            const float c = std::fabs(context.getCornerCosine(context.nextCursor()));
            // A cosine of 0.63 is about 51 degrees, so a corner outside roughly 51 to 129 degrees
            // rejects the shape at once. Up to three corners may also miss the tighter band of
            // about 71 to 109 degrees that 0.32 stands for.
            if (c > 0.63f) {
                return false;
            }
            offRight += c > 0.32f ? 1 : 0;
            if (offRight > 3) {
                return false;
            }
        }
        Line sides[6];
        for (int k = 0; k < 6; ++k) {
            // Counted from the inner corner, sides 0, 2 and 4 should run one way and sides 1, 3
            // and 5 the other, which is why the pairs below join only indexes of equal parity.
            sides[k] = Line(context.getVertex(r + k), context.getVertex(r + k + 1));
        }
        const int pairs[6][2] = {{0, 2}, {0, 4}, {2, 4}, {1, 3}, {1, 5}, {3, 5}};
        int notParallel = 0;
        for (const auto& pair : pairs) {
            notParallel += sides[pair[0]].isParallelTo(sides[pair[1]], Degrees25) ? 0 : 1;
        }
        // Two of the six pairs may miss the 25 degree tolerance. One skewed side spoils both pairs
        // it belongs to, so a single bad side is still accepted.
        if (notParallel >= 3) {
            return false;
        }
        // This comes last because the indexes above are relative to r; adjust relies on the inner
        // corner being V0.
        context.rotateVertexes(r);
        return true;
    }

    // Inner corner V0 stays; every corner square, and each outer edge as long as the mean of itself
    // and the two inner edges opposite it.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 6) {
            return v;
        }
        const float a = PointF::distance(v[0], v[1]);
        const float b = PointF::distance(v[0], v[5]);
        const float e = PointF::distance(v[1], v[2]);
        const float f = PointF::distance(v[4], v[5]);
        const float g = PointF::distance(v[2], v[3]);
        const float h = PointF::distance(v[3], v[4]);
        // In a true L the outer edge g equals a + f, and h equals b + e. The factor scales a and f
        // so that their sum becomes the mean of both measurements: with a = 4, f = 5 and g = 11,
        // k1 is 10/9 and the new outer edge is 10.
        const float k1 = ((g + a + f) / 2.0f) / (a + f);
        const float k2 = ((h + b + e) / 2.0f) / (b + e);
        const PointF u = PointF::normalized(v[1] - v[0]);
        // The sign of the cross product tells on which side of u the vertex V5 lies, so n points
        // towards V5 and the result keeps the winding of the drawn polygon.
        const float s = static_cast<float>(signWithTolerance((v[5].y - v[0].y) * u.x - (v[5].x - v[0].x) * u.y, 0.0f));
        const PointF n = PointF(-u.y, u.x) * s;
        v[1] = v[0] + u * (a * k1);
        v[5] = v[0] + n * (b * k2);
        v[2] = v[1] - n * (e * k2);
        v[4] = v[5] - u * (f * k1);
        // V3 goes back by both scaled lengths, which puts it straight across from V4; the closing
        // edge V3-V4 is then parallel to n and (b + e) * k2 long.
        v[3] = v[2] - u * (a * k1 + f * k1);
        return v;
    }
};

// Recognises a chevron with its notch at the single reflex vertex. After the rotation V0 is the
// notch, V1 and V5 are the tails beside it, V2 and V4 the shoulders and V3 the point.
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
        if (!isChevronBack(context, r, context.getVertex(r + 4) - context.getVertex(r + 5), 5, 0.81f)) {
            return false;
        }
        // The tails may not be obtuse and the shoulders may not be acute. The condition is written
        // as a negated conjunction, so a NaN cosine is rejected too.
        if (!(context.getCornerCosine(r + 1) >= 0.0f && context.getCornerCosine(r + 5) >= 0.0f &&
              context.getCornerCosine(r + 2) <= 0.0f && context.getCornerCosine(r + 4) <= 0.0f)) {
            return false;
        }
        context.rotateVertexes(r);
        return true;
    }

    PointFVector adjust(const SShapeContext& context) const override { return chevronOutline(context.getVertexes()); }
};

// Recognises a hexagon with roughly equal sides and corners at roughly equal distances from the
// centroid, and idealises it to a regular one.
class EquilateralHexagonAnalyzer : public IdealisingVertexAnalyzer {
public:
    EquilateralHexagonAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Hexagon) {}
    float getWeight() const override { return 1.16f; }

    bool test(SShapeContext& context) override
    {
        if (!context.isConvex()) {
            return false;
        }
        int i = 0;
        int j = 0;
        farthestPair(context.getVertexes(), i, j);
        // farthestPair returns i < j, so opposite corners show up as j == i + 3. The two diagonals
        // across that axis are then averaged; in a regular hexagon they are about 0.87 of the
        // axis, far above the 0.45 limit. When the farthest corners are not opposite, this check
        // is skipped.
        if (j == i + 3) {
            const float across = PointF::distance(context.getVertex(i), context.getVertex(j));
            const float a = PointF::distance(context.getVertex(i + 1), context.getVertex(i + 5));
            const float b = PointF::distance(context.getVertex(i + 2), context.getVertex(i + 4));
            if ((a + b) / 2.0f <= 0.45f * across) {
                return false;  // too elongated
            }
        }
        // Without stroke points size stays 0, and a zero tolerance switches off the radius limit
        // in findTypicalVertex. With a stroke box 200 wide and 120 high, a corner may stray 30
        // from the mean radius.
        float size = 0.0f;
        if (context.getStrokePoints()) {
            const RectF box = RectF::boundingRect(*context.getStrokePoints());
            size = std::max(box.getWidth(), box.getHeight());
        }
        if (!(sideVariation(context) < 0.64f) || !(sideRatio(context) > 0.41f) ||
            findTypicalVertex(context, 6, 0.15f * size) == -1) {
            return false;
        }
        return true;
    }

    PointFVector adjust(const SShapeContext& context) const override
    {
        // makeRegular moves vertexes in place, so it works on a copy and leaves the const context
        // alone. The angle of -1 asks for an even split, here 60 degrees.
        SShapeContext regular(context);
        makeRegular(regular, 6, -1.0f);
        return regular.getVertexes();
    }
};

// Recognises a convex hexagon with two long parallel sides and a point at each end. The test turns
// it so that V0 and V3 are the points and V1-V2 and V5-V4 the long sides, the layout adjust needs.
class ElongatedHexagonAnalyzer : public IdealisingVertexAnalyzer {
public:
    ElongatedHexagonAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Elongated_Hexagon) {}
    float getWeight() const override { return 0.97f; }

    bool test(SShapeContext& context) override
    {
        if (!context.isConvex()) {
            return false;
        }
        const auto v = [&](int i) { return context.getVertex(i); };
        // Each sum takes two opposite sides and the diagonal that runs along with them, so the
        // largest sum marks the long direction.
        const float s0 = context.getSideLength(0) + context.getSideLength(3) + PointF::distance(v(2), v(5));
        const float s1 = context.getSideLength(1) + context.getSideLength(4) + PointF::distance(v(3), v(0));
        const float s2 = context.getSideLength(2) + context.getSideLength(5) + PointF::distance(v(1), v(4));
        int t = 0;
        // The offset t makes p(1)-p(2) and p(5)-p(4) the sides of the largest sum. If s0 wins, t =
        // 2 turns them into sides 3 and 0; if s2 wins, t = 1 gives sides 2 and 5; if s1 wins,
        // sides 1 and 4 are already in place.
        if (s2 <= s0 && s1 <= s0) {
            t = 2;
        } else if (s1 < s2 || s1 < s0) {
            t = 1;
        }
        const auto p = [&](int k) { return v(t + k); };
        if (!Line(p(1), p(2)).isParallelTo(Line(p(5), p(4)), Degrees25)) {
            return false;
        }
        // The mean height may be at most 0.7 of the distance between the points, so a hexagon 10
        // long may be at most 7 high.
        if (!((PointF::distance(p(1), p(5)) + PointF::distance(p(2), p(4))) / 2.0f <= 0.7f * PointF::distance(p(0), p(3)))) {
            return false;
        }
        // One end with two similar slanted sides is enough; the shape fails only when both ends
        // are lopsided.
        if (!areSimilarSizes(PointF::distance(p(0), p(1)), PointF::distance(p(0), p(5)), 0.44f) &&
            !areSimilarSizes(PointF::distance(p(2), p(3)), PointF::distance(p(3), p(4)), 0.44f)) {
            return false;
        }
        context.rotateVertexes(t);
        return true;
    }

    // Long sides parallel at the mean height about the middle line, ends pointed on the axis.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 6) {
            return v;
        }
        const PointF a = midpoint(v[1], v[5]);
        const PointF b = midpoint(v[2], v[4]);
        const float middle = PointF::distance(a, b);
        const float heights = PointF::distance(v[1], v[5]) + PointF::distance(v[2], v[4]);
        const float length = PointF::distance(v[0], v[3]);
        // heights holds two heights, so a quarter of it is half the mean height: 3 and 5 give an
        // offset of 2 and a height of 4. The side on which n falls does not matter, as the outline
        // is symmetric about the middle line.
        const PointF n = PointF::normalized(PointF::rotate(b, a, -1.5707964f) - a) * (heights / 4.0f);
        // The points are set so that the drawn length is kept: length 10 with a middle of 6 puts
        // each point 2 beyond its end.
        const float t = (length - middle) / 2.0f;
        const PointF d = PointF::normalized(b - a);
        v[1] = a + n;
        v[2] = b + n;
        v[5] = a - n;
        v[4] = b - n;
        v[0] = a - d * t;
        v[3] = b + d * t;
        return v;
    }
};

// Recognises a rectangle whose pointer leaves from one of its corners, so that the single reflex
// vertex is where the pointer rejoins the side. A successful test adds a seventh vertex, which
// gives calloutOutline the layout it works on.
class RectangularCalloutAnalyzer : public IdealisingVertexAnalyzer {
public:
    RectangularCalloutAnalyzer() : IdealisingVertexAnalyzer(ShapeType::RectCallout, false) {}
    // The weight depends on the score that test stores, so it has meaning only after a successful
    // test: 1.06, or 0.954 for the reduced score.
    float getWeight() const override { return score * 1.06f; }

    bool test(SShapeContext& context) override
    {
        const std::vector<unsigned> reflex = findReflexVertexes(context.getVertexes());
        if (reflex.size() != 1) {
            return false;
        }
        // Turning to the vertex after the reflex one puts the join at V5, as case A expects. Case
        // B turns by one more, which puts the join at V4 and the tip at V5.
        context.rotateVertexes(static_cast<int>((reflex[0] + 1) % 6));
        // Both lambdas read the context at each call, so after the second rotation the same
        // indexes mean the new vertexes.
        const auto c = [&](int i) { return std::fabs(context.getCornerCosine(i)); };
        const auto v = [&](int i) { return context.getVertex(i); };
        // Case A: the tip before the join (V4 tip, V5 join); case B: after it (V5 tip, V4 join).
        bool tipFirst = c(0) < 0.318f && c(1) < 0.318f && c(2) < 0.318f &&
                        std::fabs(PointF::cosAngleAt(v(2), v(3), v(0))) < 0.318f;
        if (!tipFirst) {
            context.rotateVertexes(1);
            if (!(c(1) <= 0.318f && c(2) <= 0.318f && c(3) <= 0.318f &&
                  std::fabs(PointF::cosAngleAt(v(3), v(0), v(1))) <= 0.318f)) {
                return false;
            }
        }
        const int tipIndex = tipFirst ? 4 : 5;
        const PointF tip = v(tipIndex);
        const PointF join = v(tipFirst ? 5 : 4);
        // The carrier is the rectangle side from which the pointer leaves. If tip and join lie on
        // the same side of it, the body must lie on the other; if they lie on different sides, the
        // join must be at least as near to it as the tip.
        const Line carrier(v(0), v(3));
        if (carrier.sideOf(tip) == carrier.sideOf(join)) {
            if (carrier.sideOf(v(1)) == carrier.sideOf(tip)) {
                return false;
            }
        } else if (!(carrier.squaredDistanceTo(join) <= carrier.squaredDistanceTo(tip))) {
            return false;
        }
        // The length check reads sides 0 and 1, which are rectangle sides only once the rotations
        // above are done.
        if (!isCalloutPointerLength(context, PointF::distanceToLine(v(0), v(3), tip))) {
            return false;
        }
        const float s0 = context.getSideLength(0);
        const float s1 = context.getSideLength(1);
        const float s2 = context.getSideLength(2);
        const float across = PointF::distance(v(0), v(3));
        if (!(0.4f * s2 <= s0 && 0.4f * s0 <= s2 && 0.53f * across <= s1 && 0.53f * s1 <= across)) {
            return false;
        }
        const float base = tipFirst ? PointF::distance(v(3), v(5)) : PointF::distance(v(4), v(0));
        if (!(base <= 0.6f * across)) {
            return false;
        }
        // A blunt tip together with a line ratio below 0.8 lowers the score.
        score = context.getCornerCosine(tipIndex) < 0.0f && context.getLineRatio() < 0.8f ? 0.9f : 1.0f;
        // The missing base point goes in beside the tip, so that both cases end with the base
        // points at V4 and V6 and the tip at V5. Its exact place matters little to adjust, because
        // calloutOutline sets both base points anew.
        if (tipFirst) {
            context.insertVertex(4, midpoint(v(3), v(4)));
        } else {
            context.addVertex(midpoint(v(0), v(5)));
        }
        return true;
    }

    PointFVector adjust(const SShapeContext& context) const override { return calloutOutline(context.getVertexes()); }

private:
    float score = 0.0f;
};

}  // namespace

bool isCalloutPointerLength(const SShapeContext& context, float d)
{
    return d >= 0.118f * context.getPPI() && d <= std::max(context.getSideLength(0), context.getSideLength(1));
}

PointFVector calloutOutline(const PointFVector& vertexes)
{
    PointFVector q = vertexes;
    if (q.size() != 7) {
        return q;
    }
    // This has to come first, since the base points are measured on the straightened side. It
    // changes only the first four points, so the tip at index 5 survives.
    rectifyQuadrilateral(q);
    const PointF e = (q[0] - q[3]) / 3.0f;
    q[4] = q[3] + e;
    q[6] = q[0] - e;
    return q;
}

SixVertexAnalyzer::SixVertexAnalyzer()
{
    // A convex polygon can pass both hexagon tests; their weights, 1.16 and 0.97, differ in favour
    // of the regular one.
    setAnalyzers({boost::make_shared<HalfPlusAnalyzer>(), boost::make_shared<SergeantArrowAnalyzer>(),
                  boost::make_shared<EquilateralHexagonAnalyzer>(), boost::make_shared<ElongatedHexagonAnalyzer>(),
                  boost::make_shared<RectangularCalloutAnalyzer>()});
}

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR
