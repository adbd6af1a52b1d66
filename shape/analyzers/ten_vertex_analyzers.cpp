// Ten-vertex families: outlined five-pointed stars and double-headed arrows.
#include "ten_vertex_analyzers.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "line_frame.h"
#include "shape/analyzers/sshape_predicates.h"
#include "vertex_adjustment.h"
#include "shape/geometry/sequences.h"

namespace NRR {
namespace Recognition {
namespace SShape {

namespace {

// Recognises and regularises two kinds of ten-vertex outline. For both, test() checks the drawn
// polygon and changes the context only once every check has passed, rotating the vertexes so that
// a tip comes first. adjust() then builds the regular figure from that context. The arrow's test
// also stores ten vertex indices as context values, and its adjust() depends on them, so test()
// must run first; the star's adjust() works from the vertexes alone.
float cross(const PointF& a, const PointF& b) { return a.x * b.y - a.y * b.x; }

// The segments overlap in x and in y, and each one's ends are not strictly on one side of the other.
bool segmentsIntersect(const Line& s, const Line& t)
{
    if (std::max(std::min(s.p1.x, s.p2.x), std::min(t.p1.x, t.p2.x)) >
            std::min(std::max(s.p1.x, s.p2.x), std::max(t.p1.x, t.p2.x)) ||
        std::max(std::min(s.p1.y, s.p2.y), std::min(t.p1.y, t.p2.y)) >
            std::min(std::max(s.p1.y, s.p2.y), std::max(t.p1.y, t.p2.y))) {
        return false;
    }
    const PointF d = s.p2 - s.p1;
    const PointF e = t.p2 - t.p1;
    // A product of zero counts as a hit, so segments that merely touch intersect. Sides sharing a
    // corner would therefore always be reported, which is why the caller shrinks them first.
    return cross(d, t.p1 - s.p1) * cross(d, t.p2 - s.p1) <= 0.0f &&
           cross(e, s.p1 - t.p1) * cross(e, s.p2 - t.p1) <= 0.0f;
}

class EquilateralStarAnalyzer : public IdealisingVertexAnalyzer {
public:
    EquilateralStarAnalyzer() : IdealisingVertexAnalyzer(ShapeType::Star5) {}
    float getThreshold() const override { return 0.5f; }

    bool test(SShapeContext& context) override
    {
        int turns[10];
        for (int i = 0; i < 10; ++i) {
            // Indices run from -1 to 10 here, so this relies on getVertex wrapping round the
            // polygon.
            const PointF u = context.getVertex(i) - context.getVertex(i - 1);
            const PointF w = context.getVertex(i + 1) - context.getVertex(i);
            const float l = u.length() * w.length();
            // Dividing by both lengths leaves the sine of the turning angle, so the 0.1 tolerance
            // (about 6 degrees) does not depend on the drawing's size. A zero-length side yields 0
            // and is rejected just below.
            turns[i] = signWithTolerance(l > 0.0f ? cross(u, w) / l : 0.0f, 0.1f);
            if (turns[i] == 0) {
                return false;  // a straight or degenerate corner
            }
        }
        for (int i = 0; i < 10; ++i) {
            if (turns[i] == turns[(i + 1) % 10]) {
                return false;  // tips and inner corners must alternate
            }
        }
        const PointF g = context.getCentroid(false);
        const float d0 = PointF::distance(context.getVertex(0), g);
        const float d1 = PointF::distance(context.getVertex(1), g);
        // Since corners alternate, comparing two neighbours settles which parity holds the tips:
        // the one farther from the centroid. A tie picks vertex 0, in line with the strict
        // comparison before the rotation below.
        const int first = d1 <= d0 ? 0 : 1;
        PointFVector tips;
        float even = 0.0f;
        float odd = 0.0f;
        for (int k = 0; k < 5; ++k) {
            tips.push_back(context.getVertex(first + 2 * k));
            even += context.getSideLength(2 * k);
            odd += context.getSideLength(2 * k + 1);
        }
        const RectF box = RectF::boundingRect(tips);
        const float size = std::max(box.getWidth(), box.getHeight());
        const PointFVector strokeless;
        const SShapeContext tipPolygon(&strokeless, tips, 1.0f, 0.0f, nullptr);
        // The five tips alone must form a fairly even convex pentagon; the vertex tolerance is a
        // quarter of the larger box side, so it scales with the drawing.
        if (sideVariation(tipPolygon) > 0.6f || sideRatio(tipPolygon) < 0.2f ||
            findTypicalVertex(tipPolygon, 5, 0.25f * size) == -1 || !tipPolygon.isConvex()) {
            return false;
        }
        // Each tip joins one even and one odd side, so the two sums match in a regular star. Sums
        // of 300 and 200 pass (0.67), 300 and 190 do not (0.63).
        if (std::min(even, odd) / std::max(even, odd) < 0.66f) {
            return false;
        }
        if (d0 < d1) {
            context.rotateVertexes(1);
        }
        return true;
    }

    // Tips at their mean radius, inner corners at theirs, 36 degrees apart in the drawing direction.
    PointFVector adjust(const SShapeContext& context) const override
    {
        const PointFVector& v = context.getVertexes();
        if (v.size() != 10) {
            return v;
        }
        const PointF g = centroid(v);
        // Decides the parity again from the distances instead of assuming that test() has rotated
        // the vertexes.
        const int inner = PointF::distance(v[0], g) > PointF::distance(v[1], g) ? 1 : 0;
        float ri = 0.0f;
        float ro = 0.0f;
        for (int k = 0; k < 10; ++k) {
            (k % 2 == inner ? ri : ro) += PointF::distance(v[k], g);
        }
        ri /= 5.0f;
        ro /= 5.0f;
        // Vertex 2 or vertex 1, a tip in either case; it fixes the orientation of the whole star.
        const PointF dir = v[inner + 1] - g;
        const float length = dir.length();
        if (ro == 0.0f || ri == 0.0f || length == 0.0f) {
            return v;
        }
        // The sign follows the turn from vertex 0 to vertex 2 about the centre, which keeps the
        // drawn direction.
        const float alpha = static_cast<float>(signWithTolerance(cross(v[0] - g, v[2] - g), 0.0f)) * 36.0f * 0.017453292f;
        const auto turn = [](const PointF& p, float angle) {
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            return PointF(p.x * c - p.y * s, p.y * c + p.x * s);
        };
        // Points are relative to the centre until the last loop. Each new point is the one two
        // places back turned by 72 degrees, so tips fall at 0, 72, 144 and inner corners at 36,
        // 108, 180. The result starts at a tip, not at the input's vertex 0.
        PointFVector star{dir * (ro / length), turn(dir * (ri / length), alpha)};
        while (star.size() < 10) {
            star.push_back(turn(star[star.size() - 2], 2.0f * alpha));
        }
        for (PointF& p : star) {
            p = g + p;
        }
        return star;
    }
};

class TwoSidedArrowAnalyzer : public IdealisingVertexAnalyzer {
public:
    TwoSidedArrowAnalyzer() : IdealisingVertexAnalyzer(ShapeType::LeftRightArrow) {}
    float getThreshold() const override { return 0.5f; }

    bool test(SShapeContext& context) override
    {
        for (int i = 0; i < 10; ++i) {
            const Line si = shrunkSegmentLine(context.getVertex(i), context.getVertex(i + 1));
            for (int j = i + 1; j < 10; ++j) {
                if (segmentsIntersect(si, shrunkSegmentLine(context.getVertex(j), context.getVertex(j + 1)))) {
                    return false;  // the outline crosses itself
                }
            }
        }
        const std::vector<unsigned> joins = findReflexVertexes(context.getVertexes());
        if (joins.size() != 4) {
            return false;
        }
        const int l0 = static_cast<int>(joins[0]);
        const int l3 = static_cast<int>(joins[3]);
        int start;
        int wrapGap;
        // The gaps between joins, counted round the polygon, add up to 10, and the one across
        // index 0 is 10 - (l3 - l0): 1 or 4. Joins 0, 4, 5, 9 give a wrap gap of 1 and start 2,
        // the tip midway between joins 0 and 4.
        if (l0 - l3 == -9) {
            start = (l0 + 2) % 10;
            wrapGap = 1;
        } else if (l0 - l3 == -6) {
            start = (l3 + 2) % 10;
            wrapGap = 4;
        } else {
            return false;
        }
        int ones = wrapGap == 1 ? 1 : 0;
        int fours = wrapGap == 4 ? 1 : 0;
        for (int k = 1; k < 4; ++k) {
            const int gap = static_cast<int>(joins[k]) - static_cast<int>(joins[k - 1]);
            ones += gap == 1 ? 1 : 0;
            fours += gap == 4 ? 1 : 0;
        }
        if (ones != 2 || fours != 2) {
            return false;
        }
        context.rotateVertexes(start);
        context.clearValues();
        // With a tip at index 0, these are the four joins, the four barbs, then the two tips.
        // adjust() reads them back by position, so this order must match its index ranges.
        for (int role : {2, 3, 7, 8, 1, 4, 6, 9, 0, 5}) {
            context.setValue(static_cast<float>(role), -1);
        }
        return true;
    }

    // Symmetric about the arrow's middle line: both heads' backs at one distance from the centre along
    // the arrow, the tips on the middle line.
    PointFVector adjust(const SShapeContext& context) const override
    {
        PointFVector v = context.getVertexes();
        if (v.size() != 10 || context.getValueCount() != 10) {
            return v;
        }
        int e[10];
        PointFVector points;
        for (unsigned m = 0; m < 10; ++m) {
            e[m] = static_cast<int>(context.getValue(m));
            points.push_back(context.getVertex(e[m]));
        }
        const PointF g = centroid(v);
        // The middle line runs from the centre through the midpoint between tip 0 and its foot on
        // the line to the other tip, a compromise between the two tips' directions. q is p turned
        // by 90 degrees about the centre, giving the perpendicular axis.
        const PointF foot = Line(g, points[9]).projectPoint(points[8]);
        const PointF p((foot.x + points[8].x) / 2.0f, (foot.y + points[8].y) / 2.0f);
        const PointF q(g.x - (p.y - g.y), g.y + (p.x - g.x));
        const LineFrame frame = makeLineFrame(lineEquation(g, q), lineEquation(g, p));
        std::vector<FrameCoordinate> c = toFrameCoordinates(frame, points);
        float backs = 0.0f;
        float joinsOff = 0.0f;
        float barbsOff = 0.0f;
        // Joins and barbs share one mean distance along the arrow, but each group has its own mean
        // distance from the middle line.
        for (int m = 0; m < 8; ++m) {
            backs += c[m].axisDistance;
            (m < 4 ? joinsOff : barbsOff) += c[m].crossDistance;
        }
        const float tips = (c[8].axisDistance + c[9].axisDistance) / 2.0f;
        for (int m = 0; m < 8; ++m) {
            c[m].axisDistance = backs / 8.0f;
            c[m].crossDistance = (m < 4 ? joinsOff : barbsOff) / 4.0f;
        }
        c[8].axisDistance = tips;
        c[9].axisDistance = tips;
        c[8].crossDistance = 0.0f;
        c[9].crossDistance = 0.0f;
        // Distances carry no sign, so sides are set separately: vertexes 1 to 4 go across the
        // middle line from vertex 9.
        const int rho = c[7].crossSide;
        for (int m : {0, 1, 4, 5}) {
            c[m].crossSide = -rho;
        }
        c[2].crossSide = rho;
        c[3].crossSide = rho;
        // Vertexes 3, 4, 6 and 7 belong to the head of tip 5; the other head takes the opposite
        // side of the centre.
        const int tau = c[9].axisSide;
        for (int m : {1, 2, 5, 6}) {
            c[m].axisSide = tau;
        }
        for (int m : {0, 3, 4, 7, 8}) {
            c[m].axisSide = -tau;
        }
        const PointFVector moved = fromFrameCoordinates(frame, c);
        for (int m = 0; m < 10; ++m) {
            // Writes each point back to the vertex it came from, so the outline order is kept.
            v[e[m] % 10] = moved[m];
        }
        return v;
    }
};

}  // namespace

// The result runs from the p2 end to the p1 end: (0,0)-(100,0) becomes (98.5,0)-(1.5,0).
Line shrunkSegmentLine(const PointF& p1, const PointF& p2)
{
    const PointF mid((p1.x + p2.x) / 2.0f, (p1.y + p2.y) / 2.0f);
    const PointF half = ((p2 - p1) * 0.97f) / 2.0f;
    return Line(mid + half, mid - half);
}

TenVertexAnalyzer::TenVertexAnalyzer()
{
    setAnalyzers({boost::make_shared<EquilateralStarAnalyzer>(), boost::make_shared<TwoSidedArrowAnalyzer>()});
}

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR
