// Donut and hexagram fusions.
#include "ring_fusion_analyzers.h"

#include <algorithm>
#include <cmath>

#include "vertex_adjustment.h"
#include "shape/geometry/circular_arc.h"
#include "shape/geometry/sequences.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {

using T = ShapeType;

namespace {

// Combines separately drawn shapes into one: two rings lying one inside the other become a donut,
// and two interlocking triangles become a six-pointed star. For both, match decides on geometry
// alone, and createShapeInfo then builds an idealised outline. The donut keeps the outline that
// match computed, so match must have succeeded first, while the star is built again from the
// group. Chords and ellipses count as rings only when they are closed or round enough.
const float MinChordSweep = 4.36332321f;     // 250 degrees: a chord that nearly closes
const float HexagramTurn = 1.04719758f;      // 60 degrees
const float CrossingParallel = 0.34906584f;  // 20 degrees
const double TwoPi = 2.0 * M_PI;

float squaredLength(const PointF& v) { return v.x * v.x + v.y * v.y; }

// The larger of two squared lengths over the smaller is at most 4 (a factor 2 in length); false for
// a zero length.
bool withinFactorTwo(float a, float b)
{
    // A zero smaller length makes the ratio infinite, and two zero lengths make it NaN; both fail
    // the comparison.
    const float ratio = std::max(a, b) / std::min(a, b);
    return ratio <= 4.0f;
}

// The angle a chord sweeps from p0 through p1 to p2; 0 for collinear points.
double chordSweep(const PointF& p0, const PointF& p1, const PointF& p2)
{
    const CircularArc arc(p0, p1, p2);
    if (PointF::compare(arc.centre, PointF::infinitePoint())) {
        return 0.0;
    }
    // Rounding can push a cosine slightly past 1, where acos would return NaN, so both cosines are
    // clamped.
    const double theta = std::acos(std::max(-1.0f, std::min(1.0f, PointF::cosAngleAt(p0, arc.centre, p2))));
    const double inscribed = std::acos(std::max(-1.0f, std::min(1.0f, PointF::cosAngleAt(p0, p1, p2))));
    // An inscribed angle of half the central one puts p1 on the longer arc.
    const double gap = std::fabs(theta - 2.0 * inscribed);
    // A central angle of 100 degrees with an inscribed angle of 50 leaves no gap, so the sweep is
    // 260. An inscribed angle of 130 leaves a gap of 160, and the sweep is 100.
    return gap == 0.0 || gap < 0.001 ? TwoPi - theta : theta;
}

bool isRing(const ShapeInfo& ring)
{
    const PointFVector p = ring.getRecognizedPoints();
    switch (ring.getShapeType()) {
    case T::Chord:
        // The size check comes first so that the points exist. The ratio also limits how closed
        // the chord may be: with p1 half way along a 300-degree arc of radius R, depth 1.87 R
        // against a chord of R passes, while at 310 degrees it is about 2.26 and fails.
        return p.size() >= 3 && chordSweep(p[0], p[1], p[2]) >= MinChordSweep &&
               withinFactorTwo(squaredLength(p[1] - (p[0] + p[2]) * 0.5f), squaredLength(p[2] - p[0]));
    case T::Ellipse:
        return p.size() >= 3 && withinFactorTwo(squaredLength(p[1] - p[0]), squaredLength(p[2] - p[0]));
    case T::Circle:
        return true;
    default:
        return false;
    }
}

// The common part of two rectangles; all zero when they do not meet.
RectF intersection(const RectF& a, const RectF& b)
{
    const float l = std::max(a.left(), b.left());
    const float t = std::max(a.top(), b.top());
    const float r = std::min(a.right(), b.right());
    const float bottom = std::min(a.bottom(), b.bottom());
    // The comparisons are strict, so rectangles that only touch give a flat rectangle at the
    // contact, not the zero one.
    if (l > r || t > bottom) {
        return RectF();
    }
    return RectF(l, t, r, bottom);
}

PointF centreOf(const RectF& r) { return PointF((r.left() + r.right()) / 2.0f, (r.top() + r.bottom()) / 2.0f); }

// The middle 90 % of a segment.
Line centralPart(const PointF& p, const PointF& q)
{
    const PointF m = (p + q) * 0.5f;
    // An edge from 0 to 100 is cut to 5 to 95, so a crossing close to a corner does not count.
    const PointF half = (q - p) * 0.45f;
    return Line(m - half, m + half);
}

// The edge p-q crosses the middles of exactly two edges of the triangle, and an edge it does not
// cross is of a similar length.
bool edgeCrossesTriangle(const PointF& p, const PointF& q, const PointFVector& triangle)
{
    if (PointF::compare(p, PointF::infinitePoint()) || PointF::compare(q, PointF::infinitePoint()) ||
        PointF::compare(p, q) || triangle.size() != 3) {
        return false;
    }
    const Line c = centralPart(p, q);
    const float edgeLength = PointF::distance(p, q);
    int crossed = 0;
    bool similar = false;
    for (int j = 0; j < 3; ++j) {
        const PointF& f0 = triangle[j];
        const PointF& f1 = triangle[(j + 1) % 3];
        const Line d = centralPart(f0, f1);
        const PointF x = Line::intersection(c, d);
        if (!PointF::compare(x, PointF::infinitePoint()) && d.containsPoint(x) && c.containsPoint(x)) {
            if (!c.isParallelTo(d, CrossingParallel)) {
                ++crossed;
            }
        } else {
            // Later edges overwrite this, but a result with two crossings leaves at most one edge
            // for this branch. A crossing at too small an angle counts neither as crossed nor as
            // similar.
            similar = areSimilarSizes(edgeLength, PointF::distance(f0, f1), 0.5f);
        }
    }
    return crossed == 2 && similar;
}

}  // namespace

const CombinationSet& DonutAnalyzer::getAcceptedCombinations()
{
    static const CombinationSet keys = makeCombinationSet({
        {T::Circle, T::Circle},
        {T::Ellipse, T::Ellipse},
        {T::Ellipse, T::Circle},
        {T::Ellipse, T::Chord},
        {T::Circle, T::Chord},
        {T::Chord, T::Chord},
    });
    return keys;
}

const std::set<ShapeType>& DonutAnalyzer::getRequiredShapeTypes() const
{
    static const std::set<ShapeType> types{T::Circle, T::Ellipse, T::Chord};
    return types;
}

bool DonutAnalyzer::acceptsCombination(const ShapeInfoVector&) { return true; }

bool DonutAnalyzer::match(const ShapeInfoVector& group)
{
    const ShapeInfoVector rings = filterShapesByType(group, getRequiredShapeTypes());
    if (rings.size() < 2 || !std::all_of(rings.begin(), rings.end(), isRing)) {
        return false;
    }
    const RectF a = rings[0].getBounds();
    const RectF b = rings[1].getBounds();
    // Width plus height decides which ring is inner; on a tie it is the first.
    const bool aInner = a.getWidth() + a.getHeight() <= b.getWidth() + b.getHeight();
    const RectF& inner = aInner ? a : b;
    const RectF& outer = aInner ? b : a;
    // The common part equals the inner box only if that box lies within the outer one.
    if (!RectF::compare(intersection(a, b), inner)) {
        return false;
    }
    const float outerSize = outer.getWidth() + outer.getHeight();
    // The centres may be apart by 0.3 of the outer box's mean side: 30 for a box of 100 by 100.
    if (!(PointF::distance(centreOf(a), centreOf(b)) <= outerSize * 0.5f * 0.3f)) {
        return false;
    }
    const PointF c = (centreOf(a) + centreOf(b)) * 0.5f;
    // A quarter of width plus height is half the mean side, so an outer box of 100 by 80 gives 45
    // and becomes a square. The outline lists the four outer corners first, then the four inner
    // ones.
    const float big = outerSize / 4.0f;
    const float small = (inner.getWidth() + inner.getHeight()) / 4.0f;
    outline = PointFVector{PointF(c.x - big, c.y - big),     PointF(c.x + big, c.y - big),
                           PointF(c.x + big, c.y + big),     PointF(c.x - big, c.y + big),
                           PointF(c.x - small, c.y - small), PointF(c.x + small, c.y - small),
                           PointF(c.x + small, c.y + small), PointF(c.x - small, c.y + small)};
    return true;
}

// The group is not read; the outline is the one left by the last successful match.
ShapeInfo DonutAnalyzer::createShapeInfo(const ShapeInfoVector&) { return ShapeInfo(T::Donut, outline, 1.0f); }

const CombinationSet& HexagramAnalyzer::getAcceptedCombinations()
{
    // Filled on the first call only. The inner loop starts at q, so pairs of the same type are
    // included: five types give 15 keys.
    if (acceptedKeys.empty()) {
        const std::set<ShapeType>& types = getRequiredShapeTypes();  // ascending id order
        for (auto q = types.begin(); q != types.end(); ++q) {
            for (auto r = q; r != types.end(); ++r) {
                acceptedKeys.insert(getCombinationKey(ShapeTypeVector{*q, *r}));
            }
        }
    }
    return acceptedKeys;
}

const std::set<ShapeType>& HexagramAnalyzer::getRequiredShapeTypes() const
{
    static const std::set<ShapeType> types{T::Triangle, T::Triangle_Equilateral, T::Triangle_Isosceles,
                                           T::Triangle_RightAngled, T::Triangle_RightAngled_Isosceles};
    return types;
}

bool HexagramAnalyzer::match(const ShapeInfoVector& group)
{
    if (group.size() != 2) {
        return false;
    }
    const PointFVector t1 = group[0].getRecognizedPoints();
    const PointFVector t2 = group[1].getRecognizedPoints();
    if (t1.size() != 3 || t2.size() != 3) {
        return false;
    }
    // Testing one triangle's edges is enough: three edges with two crossings each make the six
    // crossings of the star.
    for (int i = 0; i < 3; ++i) {
        if (!edgeCrossesTriangle(t1[i], t1[(i + 1) % 3], t2)) {
            return false;
        }
    }
    return true;
}

ShapeInfo HexagramAnalyzer::createShapeInfo(const ShapeInfoVector& group)
{
    if (group.size() != 2) {
        return ShapeInfo();
    }
    const ShapeInfo& chosen = group[0].getLength() > group[1].getLength() ? group[0] : group[1];
    const PointFVector p = chosen.getRecognizedPoints();
    if (p.size() != 3) {
        return ShapeInfo();
    }
    // A third of the outline's length is the mean side, used for the equilateral triangle.
    const float side = chosen.getLength() / 3.0f;
    const PointF t1 = p[0] + PointF::normalized(p[1] - p[0]) * side;
    const PointF u = t1 - p[0];
    const PointF v = p[2] - p[0];
    // The sign follows the side of the first edge on which the third corner was drawn, so the
    // triangle is not mirrored.
    const double turn = u.x * v.y - u.y * v.x >= 0.0f ? HexagramTurn : -HexagramTurn;
    PointFVector star{p[0], t1, PointF::rotate(t1, p[0], turn)};
    SmartLines::alignToPoints(star, p);
    const PointF centroid = (star[0] + star[1] + star[2]) / 3.0f;
    for (int k = 0; k < 3; ++k) {
        // An equilateral triangle turned by 60 degrees about its centroid points the opposite way,
        // which gives the second triangle. The centroid is taken after the alignment so that both
        // share it, and the fixed bound of 3 keeps the loop off the points being appended.
        star.push_back(PointF::rotate(star[k], centroid, static_cast<double>(HexagramTurn)));
    }
    return ShapeInfo(T::Hexagram, star, 1.0f);
}

}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR
