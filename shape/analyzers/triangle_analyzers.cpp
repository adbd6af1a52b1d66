// Triangle families: each finds its special corner, moves it to a fixed index, idealises the triangle
// and weighs itself by how regular the drawn triangle was.
#include "triangle_analyzers.h"

#include <cfloat>
#include <cmath>

#include <boost/make_shared.hpp>

#include "polygon_angles.h"
#include "shape/analyzers/sshape_predicates.h"
#include "vertex_adjustment.h"

namespace NRR {
namespace Recognition {
namespace SShape {

namespace {

// The vertexes in the order first, first + 1, first + 2 (cyclic).
void reorderFrom(SShapeContext& context, int first)
{
    // The three points are copied before the context is cleared, as they could not be read
    // afterwards. Indexes wrap, so first = 2 gives V2, V0, V1. This is only a cyclic shift:
    // outline and winding stay the same.
    const PointFVector order{context.getVertex(first), context.getVertex(first + 1), context.getVertex(first + 2)};
    context.clearVertexes();
    for (const PointF& p : order) {
        context.addVertex(p);
    }
}

// No corner is special here, so the vertexes are not reordered. A successful test() stores the
// score that getWeight() reads.
class EquilateralTriangleAnalyzer : public IdealisingVertexAnalyzer {
public:
    EquilateralTriangleAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Triangle_Equilateral) {}
    // A perfect triangle scores about 1.0496, hence weighs 1.134 and stays ahead of the 1.04 it
    // gets as an isosceles one.
    float getWeight() const override { return score * 1.08f; }

    bool test(SShapeContext& context) override
    {
        const float m = context.getPerimeter() / 3.0f;
        // Two sides and two corners suffice, because the perimeter and the angle sum tie down the
        // third. With a mean of 10, a side may differ by up to 1.82, so 9 and 11 pass but 12
        // fails.
        for (int i = 0; i < 2; ++i) {
            if (std::fabs(context.getSideLength(i) - m) > m / 5.5f) {
                return false;
            }
            const float c = std::fabs(context.getCornerCosine(i));
            if (c <= Cos80 || c >= Cos40) {
                return false;
            }
        }
        score = equilateralScore(context);
        return true;
    }

    // The base keeps its midpoint and direction; the apex stays on the drawn side.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 3) {
            return v;
        }
        // Half the mean side is laid off each way from the midpoint, with u pointing towards V0,
        // so a replaces V0 and b replaces V1 without swapping them.
        const PointF mid((v[0].x + v[1].x) / 2.0f, (v[0].y + v[1].y) / 2.0f);
        const float l = (context.getSideLength(0) + context.getSideLength(1) + context.getSideLength(2)) / 3.0f;
        const PointF u = PointF::normalized(v[0] - mid);
        const PointF a = mid + u * (l / 2.0f);
        const PointF b = mid - u * (l / 2.0f);
        const PointF e = b - a;
        // The sign of the cross product tells on which side of the base the apex was drawn; an
        // apex on the base line counts as positive. It matches the normal below, which is the base
        // direction turned by a quarter.
        const float s = e.x * (v[2].y - b.y) - e.y * (v[2].x - b.x) >= 0.0f ? 1.0f : -1.0f;
        const PointF w = PointF::normalized(e);
        const PointF normal(-w.y, w.x);
        // The height is the side times half the root of 3. A base from (0, 0) to (10, 0) with V2
        // on the positive side gives the apex (5, 8.66).
        return {a, b, mid + normal * (s * (l * 1.7320508f / 2.0f))};
    }

private:
    float score = 1.0f;
};

class RightAngleTriangleAnalyzer : public IdealisingVertexAnalyzer {
public:
    RightAngleTriangleAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Triangle_RightAngled) {}
    float getWeight() const override { return score; }
    float getThreshold() const override { return 0.45f; }

    bool test(SShapeContext& context) override
    {
        const float limit = strict ? Cos85 : Cos70;
        // The corner with the smallest absolute cosine is nearest to a right angle. Cosines 0.1,
        // 0.6 and 0.74 give r = 0; on a tie the lower index stays.
        int r = 0;
        for (int i = 1; i < 3; ++i) {
            if (std::fabs(context.getCornerCosine(i)) < std::fabs(context.getCornerCosine(r))) {
                r = i;
            }
        }
        // Written as a negated comparison so that a NaN cosine is rejected too; a plain >= would
        // let it through.
        if (!(std::fabs(context.getCornerCosine(r)) < limit)) {
            return false;
        }
        // Starting after the right corner puts it last: r = 0 gives V1, V2, V0. Both
        // rightAngleScore() and adjust() expect it at V2, so this must come before scoring.
        reorderFrom(context, r + 1);
        score = rightAngleScore(context);
        return true;
    }

    // The corner at V2 becomes square; the leg V2V1 keeps its length and its side of V2V0.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 3) {
            return v;
        }
        // The winding decides which of the two perpendiculars to V2V0 points to the drawn V1. For
        // (10, 0), (1, 10), (0, 0) the turn is 100, the unit normal is (0, 1) and V1 moves to (0,
        // 10.05). V0 and V2 stay put.
        const float turn = (v[1].x - v[0].x) * (v[2].y - v[1].y) - (v[1].y - v[0].y) * (v[2].x - v[1].x);
        const float s = turn < 0.0f ? -1.0f : 1.0f;
        const float a = v[2].y - v[0].y;
        const float b = v[0].x - v[2].x;
        const float n = std::sqrt(a * a + b * b);
        v[1] = v[2] + PointF(a / n, b / n) * (s * context.getSideLength(1));
        return v;
    }

private:
    bool strict = false;
    float score = 1.0f;
};

class IsoscelesTriangleAnalyzer : public IdealisingVertexAnalyzer {
public:
    IsoscelesTriangleAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Triangle_Isosceles) {}
    float getWeight() const override { return score; }

    bool test(SShapeContext& context) override
    {
        float theta[3];
        for (int i = 0; i < 3; ++i) {
            theta[i] = std::acos(context.getCornerCosine(i));
        }
        int a = -1;
        float best = FLT_MAX;
        // The three cyclic pairs cover every pair of corners, and the closest pair under the limit
        // wins, in radians. Angles 80, 55 and 45 differ by 25, 10 and 35 degrees, so a = 1. A NaN
        // angle fails the comparison and its pairs are passed over.
        for (int i = 0; i < 3; ++i) {
            const float d = std::fabs(theta[i] - theta[(i + 1) % 3]);
            if (d < Degrees20 && d < best) {
                best = d;
                a = i;
            }
        }
        if (a == -1) {
            return false;
        }
        // The two similar corners become V0 and V1, which leaves the apex at V2, where adjust()
        // looks for it.
        reorderFrom(context, a);
        score = isoscelesScore(context);
        return true;
    }

    // Both legs get their mean length and keep their directions from the apex V2.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 3) {
            return v;
        }
        // Sides 1 and 2 meet at V2. Legs of 9 and 11 both become 10; the apex and its angle are
        // kept, while the base ends move.
        const float l = (context.getSideLength(1) + context.getSideLength(2)) / 2.0f;
        const PointF apex = v[2];
        v[0] = apex + PointF::normalized(v[0] - apex) * l;
        v[1] = apex + PointF::normalized(v[1] - apex) * l;
        return v;
    }

private:
    float score = 1.0f;
};

// Accepts any context without testing or moving its vertexes, so a triangle that fits no special
// family still gets a type. Its fixed weight lies below what a perfect special triangle gets.
class ScaleneTriangle : public SingleVertexAnalyzer {
public:
    float getWeight() const override { return 0.85f; }
    float getThreshold() const override { return 0.5f; }

    bool match(SShapeContext& context) override
    {
        context.setShapeType(ShapeType::Triangle);
        return true;
    }
};

}  // namespace

ThreeVertexAnalyzer::ThreeVertexAnalyzer()
{
    setAnalyzers({boost::make_shared<EquilateralTriangleAnalyzer>(), boost::make_shared<RightAngleTriangleAnalyzer>(),
                  boost::make_shared<IsoscelesTriangleAnalyzer>(), boost::make_shared<ScaleneTriangle>()});
}

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR
