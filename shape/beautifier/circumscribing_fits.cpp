// The circumscribing fits, one function per family of shape pairs, and the table that picks one by the
// two shape types. Every fit follows one frame: the inner shape's own centre O, the centre T it moves
// to, d = |T - O| within the settings' limits, its size-ratio and axis tests, then a transformer built
// from T - O, T as centre, two scale factors and an angle pair. All arithmetic is single precision
// unless a comment says otherwise.
#include "circumscribing_fits.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <boost/make_shared.hpp>

#include "point_reader.h"
#include "shape/geometry/line.h"
#include "shape/geometry/tolerance.h"

namespace NRR {
namespace Beautifier {

namespace {

using Recognition::ShapeInfo;
using Recognition::ShapeType;

// Medial triangles and stars are turned onto the outer shape only when their sides are this close to
// parallel.
const float ParallelTolerance = 0.17453292f;  // 10 degrees
// Turns a diamond's diagonal into the axis of the ellipse that touches its four sides: a diagonal
// of 100 gives an axis of about 70.7.
const float InvSqrt2 = 0.70710677f;

float length(const PointF& v) { return v.length(); }
PointF unit(const PointF& v) { return PointF::normalized(v); }
bool isFinite(const PointF& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Open window: lo < x < hi (a non-number never passes).
bool inWindow(float x, float lo, float hi) { return lo < x && x < hi; }

// A circle is stored as the corners of its box, so each side from corner 0 is a diameter, and the
// radius is half the mean of the two. A box drawn 10 by 12 gives (10 + 12) * 0.25 = 5.5. Corners 1
// and 3 are read unchecked, so callers test for four points first.
float circleRadius(const PointFVector& c) { return (length(c[1] - c[0]) + length(c[3] - c[0])) * 0.25f; }

// The types whose centre may sit 1.3 times further from the target than other shapes, in
// fitShapeIntoCircle and fitPolygonIntoEllipse.
bool isTriangleType(ShapeType type)
{
    return type == ShapeType::Triangle || type == ShapeType::Triangle_Equilateral ||
           type == ShapeType::Triangle_Isosceles || type == ShapeType::Triangle_RightAngled ||
           type == ShapeType::Triangle_RightAngled_Isosceles;
}

// The one place a fit becomes a result: a shape may only be moved by finite amounts and scaled by a
// positive finite factor (an ellipse through a point on its own axis end has an infinite semi-axis,
// which would collapse the shape to a line), and a score must be comparable.
FitResourcesPtr makeFit(const PointF& own, const PointF& target, float scaleX, float scaleY, AxisAngles angles,
                        float score)
{
    const PointF translation = target - own;
    // A scale factor of zero, a negative one and a not-a-number one all fail here, which lets the
    // fits divide and take roots without guarding each degenerate shape themselves. Only scaleX
    // and scaleY need the sign test; angles and score just have to be finite.
    const bool usable = isFinite(translation) && isFinite(target) && std::isfinite(scaleX) && scaleX > 0.0f &&
                        std::isfinite(scaleY) && scaleY > 0.0f && std::isfinite(angles.a) &&
                        std::isfinite(angles.b) && std::isfinite(score);
    if (!usable) {
        return FitResourcesPtr();
    }
    FitResourcesPtr fit = boost::make_shared<FitResources>();
    // The target is also the centre of turning and scaling. The translation runs first and brings
    // own onto it, so the later steps leave the shape's centre exactly there.
    fit->transformer = boost::make_shared<ShapeTransformer>(translation, scaleX, scaleY, target, angles.a, angles.b);
    fit->score = score;
    return fit;
}

// For pairs where a circle is involved: the scale is the same in both directions, so no axis has
// to be aligned.
const AxisAngles NoTurn = {0.0f, 0.0f};

// Both a shape inside a circle and a circle inside a shape: equal scale factors, no turn.
FitResourcesPtr fitConcentric(const FitContext& c, const PointF& own, const PointF& target, float factor,
                              float centreLimit, float scoreX, float scoreY)
{
    const float d = length(target - own);
    // Two limits apply, an absolute one and one that the caller derives from the inner shape's
    // size. A distance that is not a number passes both comparisons and is stopped by makeFit at
    // the latest, because the translation is then not finite.
    if (d > c.settings.maxCentroidsDistance || d > centreLimit) {
        return FitResourcesPtr();
    }
    // The factor is the outer radius over the inner one, so the window bounds how much the drawn
    // shape may grow or shrink. Both ends are excluded.
    if (!inWindow(factor, c.settings.minRadiusRatio, c.settings.maxRadiusRatio)) {
        return FitResourcesPtr();
    }
    return makeFit(own, target, factor, factor, NoTurn, fitScore2(d, c.settings.maxCentroidsDistance, scoreX, scoreY));
}

// A circle inside a shape whose inscribed circle has centre `target` and radius rS.
FitResourcesPtr fitCircleInto(const FitContext& c, const PointFVector& circle, const PointF& target, float rS)
{
    const PointF own = mid(circle[0], circle[2]);
    const float r = circleRadius(circle);
    // The circle is scaled so that its radius becomes rS: r = 40 and rS = 50 give a factor of
    // 1.25. The allowed centre offset grows with the drawn circle's own radius, not with the outer
    // shape.
    return fitConcentric(c, own, target, rS / r, r * c.settings.maxRelativeCenterDistance, rS, r);
}

// Finds the inscribed radius as the distance from the outer shape's centroid to one reference
// point, chosen by type, and leaves the limits and the result to fitCircleInto. This works only
// where the inscribed circle is centred on the centroid, so isosceles and right triangles have
// their own functions.
FitResourcesPtr fitCircleIntoShape(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    const PointFVector& circle = inner.getRecognizedPointsByRef();
    const PointFVector& s = outer.getRecognizedPointsByRef();
    const ShapeType type = outer.getShapeType();
    // The counts follow the highest index read below: s[3] for an ellipse, s[0] for a cross, s[1]
    // otherwise. A new case that reads a further point must raise its count here.
    const std::size_t needed = type == ShapeType::Ellipse ? 4 : (type == ShapeType::Cross ? 1 : 2);
    if (circle.size() < 4 || s.size() < needed) {
        return FitResourcesPtr();
    }
    const PointF target = centroid(s);
    PointF ref;
    switch (type) {
    case ShapeType::Ellipse:
        // The longer box side's midpoint is an end of the minor axis.
        ref = length(s[1] - s[0]) > length(s[3] - s[0]) ? mid(s[0], s[1]) : mid(s[0], s[3]);
        break;
    case ShapeType::Star4:
    case ShapeType::Star5:
    case ShapeType::Star6:
        // The point after the first one. fitStarIntoPolygon takes the tips of Star5 and Star6 from
        // the even indices, so for these two an odd index is a notch, the outline's nearest point
        // to the centre.
        ref = s[1];
        break;
    case ShapeType::Cross:
        // The cross uses s[0] here, while fitShapeIntoCircle takes s[1] as the cross's outer
        // reference, so the order of its points matters to both functions.
        ref = s[0];
        break;
    default:
        // For a regular polygon the middle of a side is where the inscribed circle touches. A
        // square of side 20 gives a radius of 10.
        ref = mid(s[0], s[1]);
        break;
    }
    return fitCircleInto(c, circle, target, length(target - ref));
}

// Relies on the point order: t[0] and t[1] are the base ends and t[2] the apex. The centre of the
// inscribed circle lies on the height, one radius above the middle of the base.
FitResourcesPtr fitCircleIntoIsoscelesTriangle(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    const PointFVector& circle = inner.getRecognizedPointsByRef();
    const PointFVector& t = outer.getRecognizedPointsByRef();
    if (circle.size() < 4 || t.size() < 3) {
        return FitResourcesPtr();
    }
    const float b = length(t[1] - t[0]);
    const float l = length(t[2] - t[0]);
    const PointF m = mid(t[0], t[1]);
    // The inscribed radius from base b and leg l. With b = 6 and l = 5 it is 3 * sqrt(4 / 16) =
    // 1.5. A triangle flattened onto its base gives 0, or a root of a negative number through
    // rounding, and neither ends in a fit.
    const float r = b * 0.5f * std::sqrt((2.0f * l - b) / (2.0f * l + b));
    return fitCircleInto(c, circle, m + unit(t[2] - m) * r, r);
}

// Relies on the right angle being at t[2]. The centre of the inscribed circle is one radius away
// from both legs, so it is reached from t[2] by one radius along each leg.
FitResourcesPtr fitCircleIntoRightTriangle(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    const PointFVector& circle = inner.getRecognizedPointsByRef();
    const PointFVector& t = outer.getRecognizedPointsByRef();
    if (circle.size() < 4 || t.size() < 3) {
        return FitResourcesPtr();
    }
    // For a right triangle the inscribed radius is half of the legs' sum less the hypotenuse: legs
    // 3 and 4 with hypotenuse 5 give 1.
    const float r = (length(t[0] - t[2]) + length(t[1] - t[2]) - length(t[1] - t[0])) * 0.5f;
    return fitCircleInto(c, circle, t[2] + (unit(t[0] - t[2]) + unit(t[1] - t[2])) * r, r);
}

// Scales a shape so that the circle passes through its outermost points. Trapeziums and the
// non-equilateral triangles take centre and radius from the circle through their first three
// points; the other types use the centroid and the distance to one reference point.
FitResourcesPtr fitShapeIntoCircle(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    const PointFVector& s = inner.getRecognizedPointsByRef();
    const PointFVector& circle = outer.getRecognizedPointsByRef();
    const ShapeType type = inner.getShapeType();
    const bool byCircumcircle = type == ShapeType::Isosceles_Trapezium || type == ShapeType::Triangle_Isosceles ||
                                type == ShapeType::Triangle_RightAngled ||
                                type == ShapeType::Triangle_RightAngled_Isosceles;
    // circumcircle reads three points, the ellipse branch reads s[3], the cross s[1] and the rest
    // only s[0]. The size test below also guarantees that circumcircle succeeds, which is why its
    // result is not looked at.
    const std::size_t needed =
        byCircumcircle ? 3 : (type == ShapeType::Ellipse ? 4 : (type == ShapeType::Cross ? 2 : 1));
    if (circle.size() < 4 || s.size() < needed) {
        return FitResourcesPtr();
    }
    const PointF target = mid(circle[0], circle[2]);
    const float r = circleRadius(circle);
    PointF own;
    float rS = 0.0f;
    if (byCircumcircle) {
        circumcircle(s, own, rS);
    } else {
        own = centroid(s);
        PointF ref = s[0];
        if (type == ShapeType::Ellipse) {
            // The shorter box side's midpoint is an end of the major axis.
            ref = length(s[1] - s[0]) <= length(s[3] - s[0]) ? mid(s[0], s[1]) : mid(s[0], s[3]);
        } else if (type == ShapeType::Cross) {
            // The cross's outer reference is its second point; its first one serves as the inner
            // reference in fitCircleIntoShape.
            ref = s[1];
        }
        rS = length(own - ref);
    }
    // A triangle's centroid lies off its circumcentre, so it may sit further from the circle's centre.
    const float f = isTriangleType(type) ? 1.3f : 1.0f;
    return fitConcentric(c, own, target, r / rS, f * rS * c.settings.maxRelativeCenterDistance, r, rS);
}

// The side from the box's first corner that is longer (the second one on a tie), and the other.
void longerSideFirst(const PointFVector& box, PointF& longer, PointF& shorter)
{
    const PointF s1 = box[1] - box[0];
    const PointF s3 = box[3] - box[0];
    // Squared lengths give the same order as lengths, so no root is needed. The strict comparison
    // is what lets the second side win a tie.
    const bool firstLonger = s1.x * s1.x + s1.y * s1.y > s3.x * s3.x + s3.y * s3.y;
    longer = firstLonger ? s1 : s3;
    shorter = firstLonger ? s3 : s1;
}

// Pairs the longer side of the ellipse's box with the longer side of the rectangle and the shorter
// with the shorter, then scales each direction by itself until the box fills the rectangle.
FitResourcesPtr fitEllipseIntoRect(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    const PointFVector& e = inner.getRecognizedPointsByRef();
    const PointFVector& r = outer.getRecognizedPointsByRef();
    if (e.size() < 4 || r.size() < 4) {
        return FitResourcesPtr();
    }
    const PointF own = mid(e[0], e[2]);
    const PointF target = mid(r[0], r[2]);
    PointF vR, sR, vE, sE;
    longerSideFirst(r, vR, sR);
    longerSideFirst(e, vE, sE);
    const float lr = length(vR);
    const float sr = length(sR);
    const float le = length(vE);
    const float se = length(sE);
    const CircumscriberSettings& s = c.settings;
    const float d = length(target - own);
    // A quarter of the two full sides is the mean semi-axis of the ellipse, so the relative limit
    // is measured against the size of the inner shape.
    if (d > s.maxCentroidsDistance || d > (le + se) * 0.25f * s.maxRelativeCenterDistance) {
        return FitResourcesPtr();
    }
    // The absolute sine accepts sides that run in opposite directions, since a box side has no
    // meaningful direction.
    if (std::fabs(PointF::sinAngle(vR, vE)) > c.sinMax) {
        return FitResourcesPtr();
    }
    // The window bounds the inner side over the outer one, the inverse of the scale factors built
    // below. Long and short sides must both pass.
    if (!inWindow(le, s.minRadiusRatio * lr, s.maxRadiusRatio * lr) ||
        !inWindow(se, s.minRadiusRatio * sr, s.maxRadiusRatio * sr)) {
        return FitResourcesPtr();
    }
    // The first factor acts along the long side, because the transformer lays vE on the x axis
    // before scaling. An ellipse box of 90 by 50 in a rectangle of 100 by 60 is scaled by about
    // 1.11 and by 1.2.
    return makeFit(own, target, lr / le, sr / se, axisAngles(vE, vR),
                   fitScore3(d, s.maxCentroidsDistance, lr, le, sr, se));
}

// The longer of the pair first; swapped only when the second is strictly longer.
void orderByLength(PointF& first, PointF& second)
{
    if (length(second) > length(first)) {
        std::swap(first, second);
    }
}

// Serves both nestings, with the ellipse always passed first; the flag says which shape moves. The
// diamond is handled through its diagonals, which play the part of the ellipse's axes, longer
// against longer and shorter against shorter.
FitResourcesPtr fitEllipseAndDiamond(const FitContext& c, const PointFVector& e, const PointFVector& dm,
                                     bool ellipseInside)
{
    if (e.size() < 4 || dm.size() < 4) {
        return FitResourcesPtr();
    }
    const PointF ellipseCentre = mid(e[0], e[2]);
    const PointF diamondCentre = mid(dm[0], dm[2]);
    const PointF own = ellipseInside ? ellipseCentre : diamondCentre;
    const PointF target = ellipseInside ? diamondCentre : ellipseCentre;
    PointF g1 = dm[2] - dm[0];
    PointF g2 = dm[3] - dm[1];
    orderByLength(g1, g2);
    PointF e1 = e[1] - e[0];
    PointF e2 = e[3] - e[0];
    orderByLength(e1, e2);
    const CircumscriberSettings& s = c.settings;
    const float d = length(target - own);
    if (d > s.maxCentroidsDistance) {
        return FitResourcesPtr();
    }
    // Written as a negated less-than so that a sine that is not a number, as a zero-length side
    // may give, also rejects the pair.
    if (!(std::fabs(PointF::sinAngle(g1, e1)) < c.sinMax) || !(std::fabs(PointF::sinAngle(g2, e2)) < c.sinMax)) {
        return FitResourcesPtr();
    }
    const float lg1 = length(g1);
    const float lg2 = length(g2);
    const float le1 = length(e1);
    const float le2 = length(e2);
    // The distance limit refers to the shape being moved: the ellipse's two full axes or the
    // diamond's two diagonals.
    const float size = ellipseInside ? le1 + le2 : lg1 + lg2;
    if (d > size * s.maxRelativeCenterDistance) {
        return FitResourcesPtr();
    }
    // An ellipse touching the four sides of a diamond has the diagonals over the square root of 2 as
    // its axes, so the diagonals of a well drawn pair are about 1.41 times the axes.
    const float f = ellipseInside ? 1.65f : 1.0f;
    if (!inWindow(lg1, f * s.minRadiusRatio * le1, f * s.maxRadiusRatio * le1) ||
        !inWindow(lg2, f * s.minRadiusRatio * le2, f * s.maxRadiusRatio * le2)) {
        return FitResourcesPtr();
    }
    if (ellipseInside) {
        // The axes the ellipse must end up with to touch the diamond's sides. For a diagonal of
        // 100 and a drawn axis of 60, the target is 70.7 and the factor about 1.18.
        const float a1 = lg1 * InvSqrt2;
        const float a2 = lg2 * InvSqrt2;
        return makeFit(own, target, a1 / le1, a2 / le2, axisAngles(e1, g1),
                       fitScore3(d, s.maxCentroidsDistance, a1, le1, a2, le2));
    }
    // A diamond inside an ellipse has its corners on the ends of the axes, so its diagonals take
    // the axes' lengths directly and no square root of 2 comes in.
    return makeFit(own, target, le1 / lg1, le2 / lg2, axisAngles(g1, e1),
                   fitScore3(d, s.maxCentroidsDistance, lg1, le1, lg2, le2));
}

FitResourcesPtr fitEllipseInsideDiamond(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    return fitEllipseAndDiamond(c, inner.getRecognizedPointsByRef(), outer.getRecognizedPointsByRef(), true);
}

FitResourcesPtr fitDiamondInsideEllipse(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    return fitEllipseAndDiamond(c, outer.getRecognizedPointsByRef(), inner.getRecognizedPointsByRef(), false);
}

// An ellipse inside the quadrilateral q with bases q0q1 and q2q3. The factor widens the window of the
// semi-axis along the bases.
FitResourcesPtr fitEllipseIntoQuadrilateral(const FitContext& c, const PointFVector& e, const PointFVector& q, float f)
{
    // The callers have checked that e and q hold at least four points. The steps are: find the
    // ellipse axis along the bases, take the semi-axis across them from the height, then solve for
    // the semi-axis along them from the point where the leg is touched.
    const PointF own = mid(e[0], e[2]);
    const PointF target = centroid(PointFVector(q.begin(), q.begin() + 4));
    // Half the distance between the middles of the bases, which is the semi-axis across the bases
    // that makes the ellipse touch both.
    const float h = length(mid(q[0], q[1]) - mid(q[2], q[3])) * 0.5f;
    const PointF base = q[1] - q[0];
    const PointF s1 = e[1] - e[0];
    const PointF s2 = e[3] - e[0];
    // This bound is compared with a cosine, not a sine as in the other fits, so the tolerance
    // differs: a sinMax of 0.1 gives 0.9, which admits about 26 degrees.
    const float lim = 1.0f - c.sinMax;
    const bool along1 = std::fabs(PointF::cosAngle(base, s1)) > lim;
    const bool along2 = std::fabs(PointF::cosAngle(base, s2)) > lim;
    // Exactly one box side must run along the bases. With neither there is no axis to align, and
    // with both the choice would be ambiguous.
    if (along1 == along2) {
        return FitResourcesPtr();
    }
    const PointF sideAlong = along1 ? s1 : s2;
    const float aPar = length(sideAlong) * 0.5f;
    const float aPerp = length(along1 ? s2 : s1) * 0.5f;
    const CircumscriberSettings& s = c.settings;
    const float d = length(target - own);
    if (d > s.maxCentroidsDistance) {
        return FitResourcesPtr();
    }
    if (!inWindow(h, s.minRadiusRatio * aPerp, s.maxRadiusRatio * aPerp)) {
        return FitResourcesPtr();
    }
    if (d > (aPerp + aPar) * 0.5f * s.maxRelativeCenterDistance) {
        return FitResourcesPtr();
    }
    // Where a figure inscribed in the trapezium touches the leg q1q2.
    const float b1 = length(q[1] - q[0]);
    const float b2 = length(q[3] - q[2]);
    // The two tangents from a corner to an inscribed circle are equally long, so the leg is
    // divided in the ratio of the bases. With bases 30 and 10 the point lies three quarters of the
    // way from q1 to q2. Two bases of length zero would divide zero by zero, hence the separate
    // case.
    const PointF touch = b1 + b2 == 0.0f ? q[1] : q[1] + (q[2] - q[1]) * (b1 / (b1 + b2));
    const PointF w = target - touch;
    const float baseLength = length(base);
    // The dot and cross products with the base, over its length, give the offset in a frame whose
    // x axis follows the bases, whatever the drawing's orientation.
    const float along = (w.x * base.x + w.y * base.y) / baseLength;
    const float across = (base.x * w.y - base.y * w.x) / baseLength;
    // The semi-axis along the bases of the ellipse about the target with semi-axis h across them that
    // passes through the touching point.
    const float a = std::fabs(h * along) / std::sqrt(h * h - across * across);
    // Dividing the lower end and multiplying the upper one by f opens the window on both sides; f
    // = 1 leaves it as set.
    if (!inWindow(a, (s.minRadiusRatio / f) * aPar, s.maxRadiusRatio * f * aPar)) {
        return FitResourcesPtr();
    }
    return makeFit(own, target, a / aPar, h / aPerp, axisAngles(sideAlong, base),
                   fitScore3(d, s.maxCentroidsDistance, h, aPerp, a, aPar));
}

FitResourcesPtr fitEllipseIntoTrapezium(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    const PointFVector& e = inner.getRecognizedPointsByRef();
    const PointFVector& q = outer.getRecognizedPointsByRef();
    if (e.size() < 4 || q.size() < 4) {
        return FitResourcesPtr();
    }
    return fitEllipseIntoQuadrilateral(c, e, q, 1.0f);
}

FitResourcesPtr fitEllipseIntoElongatedHexagon(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    const PointFVector& e = inner.getRecognizedPointsByRef();
    const PointFVector& h = outer.getRecognizedPointsByRef();
    if (e.size() < 4 || h.size() < 6) {
        return FitResourcesPtr();
    }
    // The trapezium on the long side h1h2 whose other base is the long side h5h4 extended at both ends
    // by the tips' overhang.
    const float k = length(h[3] - h[0]) - length(h[2] - h[1]);
    // The tips stand at half height, so a slanted side prolonged to the far long side has moved
    // out by twice its overhang, which is k. With tips 100 apart and long sides of 60, k is 40 and
    // the far base becomes 60 + 2 * 40 = 140. The slanted sides next to h1 and h2 then lie on the
    // trapezium's legs.
    const PointF u = unit(h[4] - h[5]);
    return fitEllipseIntoQuadrilateral(c, e, {h[1], h[2], h[4] + u * k, h[5] - u * k}, 1.3f);
}

// Stretches a rectangle so that its corners lie on the outer ellipse. It does not sort sides by
// length: the rectangle's side along e0e1 is found by angle, so a rectangle may lie across the
// ellipse's long axis.
FitResourcesPtr fitRectIntoEllipse(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    const PointFVector& r = inner.getRecognizedPointsByRef();
    const PointFVector& e = outer.getRecognizedPointsByRef();
    if (r.size() < 4 || e.size() < 4) {
        return FitResourcesPtr();
    }
    const CircumscriberSettings& s = c.settings;
    const PointF own = mid(r[0], r[2]);
    const PointF target = mid(e[0], e[2]);
    const float d = length(target - own);
    const PointF rs1 = r[1] - r[0];
    const PointF rs2 = r[3] - r[0];
    if (d > s.maxCentroidsDistance || d > (length(rs1) + length(rs2)) * 0.25f * s.maxRelativeCenterDistance) {
        return FitResourcesPtr();
    }
    const PointF es1 = e[1] - e[0];
    const PointF es2 = e[3] - e[0];
    const bool firstAlong = std::fabs(PointF::sinAngle(rs1, es1)) < c.sinMax;
    const bool secondAlong = std::fabs(PointF::sinAngle(rs1, es2)) < c.sinMax;
    // One side direction has to match, and only one. A rectangle askew to both axes is rejected,
    // as is a tolerance so wide that both match.
    if (firstAlong == secondAlong) {
        return FitResourcesPtr();
    }
    const PointF sideAlong = firstAlong ? rs1 : rs2;
    const float rx = length(sideAlong);
    const float ry = length(firstAlong ? rs2 : rs1);
    const float ex = length(es1);
    const float ey = length(es2);
    const float es = ex <= ey ? ex : ey;
    // The rectangle's side that runs along the ellipse's shorter axis, which need not be the
    // rectangle's own shorter side.
    const float rsShort = ex <= ey ? rx : ry;
    const bool accepted = (std::fabs(es - rsShort) <= s.maxLengthsDiffEllipseAndShape || ey <= 1.6f * rsShort) &&
                          std::max(rx / ex, ry / ey) <= 1.1f && es <= 2.5f * rsShort;
    if (!accepted) {
        return FitResourcesPtr();
    }
    const AxisAngles angles = axisAngles(sideAlong, es1);
    // The ellipse of the outer one's proportions through the rectangle's corners (turned in double).
    const PointF w = PointF::rotate(own - r[0], PointF(0.0f, 0.0f), static_cast<double>(angles.a));
    // Solves for the ellipse with axis ratio q through the corner w. With w = (8, 3) and q = 2, b
    // is sqrt(36 + 64) / 2 = 5 and a is 10, and indeed 64 / 100 + 9 / 25 = 1.
    const float q = ex / ey;
    const float b = std::sqrt(q * q * w.y * w.y + w.x * w.x) / q;
    const float a = q * b;
    // That ellipse has the outer one's proportions, so both factors are equal apart from rounding,
    // and the rectangle keeps its own proportions.
    return makeFit(own, target, (ex * 0.5f) / a, (ey * 0.5f) / b, angles,
                   fitScore3(d, s.maxCentroidsDistance, a, ex * 0.5f, b, ey * 0.5f));
}

// Unlike a rectangle, the hexagon may lie only along the ellipse's long axis, the line from tip h0
// to tip h3 giving its direction. Width and height get separate factors, because the ellipse
// through its corners need not have the outer one's proportions.
FitResourcesPtr fitElongatedHexagonIntoEllipse(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    const PointFVector& h = inner.getRecognizedPointsByRef();
    const PointFVector& e = outer.getRecognizedPointsByRef();
    if (h.size() < 6 || e.size() < 4) {
        return FitResourcesPtr();
    }
    const CircumscriberSettings& s = c.settings;
    const PointF target = mid(e[0], e[2]);
    const PointF own = centroid(h);
    const float d = length(target - own);
    if (d > s.maxCentroidsDistance) {
        return FitResourcesPtr();
    }
    PointF eL, eS;
    longerSideFirst(e, eL, eS);
    const PointF hv = h[3] - h[0];
    if (std::fabs(PointF::sinAngle(hv, eL)) > c.sinMax) {
        return FitResourcesPtr();
    }
    const float w = length(hv);
    // The height is measured between the middles of the two long sides, so small differences in
    // their slope even out.
    const float hh = length(mid(h[1], h[2]) - mid(h[4], h[5]));
    if (d > (w + hh) * 0.25f * s.maxRelativeCenterDistance) {
        return FitResourcesPtr();
    }
    const float el = length(eL);
    const float es = length(eS);
    // The last two tests hold whatever the first one says. The hexagon may exceed the ellipse by
    // at most a tenth on either axis, and the ellipse may be at most 2.5 times as high as the
    // hexagon, which stops tiny shapes from passing on a small absolute difference alone.
    const bool accepted = (es - hh <= s.maxLengthsDiffEllipseAndShape || es <= 1.6f * hh) &&
                          std::max(hh / es, w / el) <= 1.1f && es <= 2.5f * hh;
    if (!accepted) {
        return FitResourcesPtr();
    }
    const AxisAngles angles = axisAngles(hv, eL);
    // The ellipse through the two tips and through h1. When h1 lies as far along the axis as a tip there
    // is none: the semi-axis comes out infinite or not a number.
    const PointF v = PointF::rotate(own - h[1], PointF(0.0f, 0.0f), static_cast<double>(angles.a));
    const float a = w * 0.5f;
    // With the tips at the axis ends, h1 fixes the other semi-axis. For a = 50 and h1 at (30, 20)
    // from the centre, b is 1000 / 40 = 25.
    const float b = std::fabs(a * v.y) / std::sqrt(a * a - v.x * v.x);
    if (!std::isfinite(b)) {
        return FitResourcesPtr();
    }
    return makeFit(own, target, (el * 0.5f) / a, (es * 0.5f) / b, angles,
                   fitScore3(d, s.maxCentroidsDistance, a, el * 0.5f, b, es * 0.5f));
}

// A polygon whose first three points should lie on an ellipse of the outer one's proportions, its axis
// along the edge from s0 to s[k].
FitResourcesPtr fitPolygonIntoEllipse(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer,
                                      std::size_t k)
{
    const PointFVector& p = inner.getRecognizedPointsByRef();
    const PointFVector& e = outer.getRecognizedPointsByRef();
    // circumcircle needs three points and the axis edge needs p[k], so the larger of the two
    // counts applies.
    if (p.size() < std::max<std::size_t>(3, k + 1) || e.size() < 4) {
        return FitResourcesPtr();
    }
    const CircumscriberSettings& s = c.settings;
    const PointF v = p[k] - p[0];
    const PointF es1 = e[1] - e[0];
    const PointF es2 = e[3] - e[0];
    const bool firstAlong = std::fabs(PointF::sinAngle(v, es1)) < c.sinMax;
    const bool secondAlong = std::fabs(PointF::sinAngle(v, es2)) < c.sinMax;
    if (firstAlong == secondAlong) {
        return FitResourcesPtr();
    }
    PointF eA = firstAlong ? es1 : es2;
    // The box side is turned round to point the same way as v, so that axisAngles receives two
    // directions that nearly agree.
    if (v.x * eA.x + v.y * eA.y < 0.0f) {
        eA = PointF(-eA.x, -eA.y);
    }
    const float la = length(eA);
    const float lb = length(firstAlong ? es2 : es1);
    const PointF target = mid(e[0], e[2]);

    // Turn v onto the x axis (double-precision sine and cosine) and stretch y by q: the sought ellipse
    // becomes a circle there.
    const float phi = PointF::orientedAngle(v, PointF(1.0f, 0.0f));
    const float q = la / lb;
    // A copy, since the steps below turn and stretch the points in place while the inner shape
    // must stay as it is.
    PointFVector turned = p;
    rotatePoints(turned, PointF(0.0f, 0.0f), static_cast<double>(phi));
    for (PointF& t : turned) {
        t.y *= q;
    }
    PointF circleCentre;
    float rc = 0.0f;
    circumcircle(turned, circleCentre, rc);
    // Undoes the stretch first and the turn second, the reverse of the way in. In the stretched
    // plane rc is the semi-axis along v, and rc / q is the one across it.
    const PointF own = PointF::rotate(PointF(circleCentre.x, circleCentre.y / q), PointF(0.0f, 0.0f),
                                      -static_cast<double>(phi));

    const float d = length(target - own);
    // The wider limit is also the one passed to fitScore3. With the plain limit there, an accepted
    // fit between the two would score 0.
    const float maxDistance = s.maxCentroidsDistance * 1.5f;
    // The negated form also drops a distance that is not a number, which a circle through points
    // on one line can produce.
    if (!(d <= maxDistance)) {
        return FitResourcesPtr();
    }
    const float f = isTriangleType(inner.getShapeType()) ? 1.3f : 1.0f;
    if (d > f * 0.5f * (rc + rc / q) * s.maxRelativeCenterDistance) {
        return FitResourcesPtr();
    }
    const float a = la * 0.5f;
    const float b = lb * 0.5f;
    const float rMin = std::min(rc, rc / q);
    const float rMax = std::max(rc, rc / q);
    // Short semi-axis is compared with short and long with long, so the window works the same
    // whichever way the polygon lies in the ellipse.
    if (!inWindow(std::min(a, b), s.minRadiusRatio * rMin, s.maxRadiusRatio * rMin) ||
        !inWindow(std::max(a, b), s.minRadiusRatio * rMax, s.maxRadiusRatio * rMax)) {
        return FitResourcesPtr();
    }
    const AxisAngles angles = axisAngles(v, eA);
    const PointF w = PointF::rotate(own - p[0], PointF(0.0f, 0.0f), static_cast<double>(angles.a));
    // The same solution as in fitRectIntoEllipse, here for the corner p[0]: the ellipse of axis
    // ratio q about own that passes through it.
    const float bb = std::sqrt(q * q * w.y * w.y + w.x * w.x) / q;
    const float aa = q * bb;
    return makeFit(own, target, a / aa, b / bb, angles, fitScore3(d, maxDistance, aa, a, bb, b));
}

FitResourcesPtr fitPolygonIntoEllipseAlongP0P1(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    // For a trapezium or an isosceles triangle the edge p0p1 is a base, so it lies along an axis
    // of the ellipse.
    return fitPolygonIntoEllipse(c, inner, outer, 1);
}

FitResourcesPtr fitPolygonIntoEllipseAlongP0P2(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    // A right triangle has its right angle at p2, so p0p2 is a leg. It is this leg, not the
    // hypotenuse p0p1, that is laid along an axis.
    return fitPolygonIntoEllipse(c, inner, outer, 2);
}

// The triangle and star fits score the centre distance and one deviation.
float deviationScore(float d, float maxDistance, float deviation)
{
    // The mean of closeness and of one minus the deviation: d = 5 of 20 with a deviation of 0.05
    // gives (0.75 + 0.95) / 2 = 0.85.
    return d > maxDistance ? 0.0f : ((1.0f - d / maxDistance) + (1.0f - deviation)) * 0.5f;
}

// Fits an equilateral triangle onto the one joining the side middles of the outer triangle, whose
// sides are half as long. One outer side, u0u2, decides both size and direction.
FitResourcesPtr fitEquilateralMedialTriangle(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    const PointFVector& in = inner.getRecognizedPointsByRef();
    const PointFVector& out = outer.getRecognizedPointsByRef();
    if (in.size() < 3 || out.size() < 3) {
        return FitResourcesPtr();
    }
    const CircumscriberSettings& s = c.settings;
    const PointF own = centroid(PointFVector(in.begin(), in.begin() + 3));
    const PointF target = centroid(PointFVector(out.begin(), out.begin() + 3));
    const float sU = length(out[0] - out[2]);
    const float sI = length(in[0] - in[2]);
    const float d = length(target - own);
    // The side over the square root of 3 is the circumradius of an equilateral triangle, so the
    // limit is relative to the inner triangle's radius.
    if (d > s.maxCentroidsDistance || d > sI * s.maxRelativeCenterDistance / 1.7320508f) {
        return FitResourcesPtr();
    }
    const float ratio = sI / sU;
    const float deviation = std::fabs(0.5f - ratio);
    // Accepts an inner side between 0.35 and 0.65 of the outer one. The negation also rejects the
    // ratio of two zero-length sides.
    if (!(deviation <= 0.15f)) {
        return FitResourcesPtr();
    }
    // The inner vertex that should sit on the middle of u0u2; the side opposite it must lie along u0u2.
    const PointF m = mid(out[0], out[2]);
    // The value 3 stands for no vertex closer than one outer side. The modulo below then picks
    // vertices 1 and 2, the same side as for k = 0.
    std::size_t k = 3;
    float nearest = sU;
    for (std::size_t i = 0; i < 3; ++i) {
        const float distance = length(in[i] - m);
        if (distance < nearest) {
            nearest = distance;
            k = i;
        }
    }
    const Line side(in[(k + 1) % 3], in[(k + 2) % 3]);
    if (!side.isParallelTo(Line(out[0], out[2]), ParallelTolerance)) {
        return FitResourcesPtr();
    }
    // Brings the inner side to exactly half the outer one: 40 in 100 is a ratio of 0.4, so the
    // factor is 1.25 and the side becomes 50.
    const float scale = 0.5f / ratio;
    return makeFit(own, target, scale, scale, axisAngles(side.p2 - side.p1, out[2] - out[0]),
                   deviationScore(d, s.maxCentroidsDistance, deviation));
}

FitResourcesPtr fitIsoscelesMedialTriangle(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    const PointFVector& in = inner.getRecognizedPointsByRef();
    const PointFVector& u = outer.getRecognizedPointsByRef();
    if (in.size() < 3 || u.size() < 3) {
        return FitResourcesPtr();
    }
    const CircumscriberSettings& s = c.settings;
    // Ordered to match the inner triangle: first the two ends of the base, then the apex. The apex
    // lies on the middle of the outer base u0u1, so this triangle stands upside down in the outer
    // one.
    const PointFVector medial = {mid(u[0], u[2]), mid(u[1], u[2]), mid(u[0], u[1])};
    const PointF own = centroid(PointFVector(in.begin(), in.begin() + 3));
    const PointF target = centroid(medial);
    const float bV = length(medial[1] - medial[0]);
    const float hV = length(medial[2] - mid(medial[0], medial[1]));
    const float bI = length(in[1] - in[0]);
    const float hI = length(in[2] - mid(in[0], in[1]));
    const float d = length(target - own);
    if (d > s.maxCentroidsDistance || d > (bI + hI) * 0.25f * s.maxRelativeCenterDistance) {
        return FitResourcesPtr();
    }
    // Base and height must each be within a fifth of their target. The negated comparisons also
    // drop the not-a-number ratio of two zero lengths.
    if (!(std::fabs(1.0f - bV / bI) <= 0.2f) || !(std::fabs(1.0f - hV / hI) <= 0.2f)) {
        return FitResourcesPtr();
    }
    if (!Line(medial[0], medial[1]).isParallelTo(Line(in[0], in[1]), ParallelTolerance)) {
        return FitResourcesPtr();
    }
    // Base and height are scaled separately, which keeps the triangle isosceles, so an equilateral
    // one can be fitted into an isosceles outline too. Only the base enters the score.
    return makeFit(own, target, bV / bI, hV / hI, axisAngles(in[1] - in[0], medial[1] - medial[0]),
                   deviationScore(d, s.maxCentroidsDistance, std::fabs(1.0f - bI / bV)));
}

// A star inside a regular polygon; k is the ratio of the star's tip spacing to the polygon's side.
FitResourcesPtr fitStarIntoPolygon(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer, float k)
{
    const PointFVector& own = inner.getRecognizedPointsByRef();
    const PointFVector& p = outer.getRecognizedPointsByRef();
    PointFVector tips;
    const ShapeType type = inner.getShapeType();
    // The outlines of Star5 and Star6 alternate tips and notches, so every second point is taken,
    // starting with the first. The other star types are used with all their points.
    const std::size_t step = type == ShapeType::Star5 || type == ShapeType::Star6 ? 2 : 1;
    for (std::size_t i = 0; i < own.size(); i += step) {
        tips.push_back(own[i]);
    }
    if (tips.size() < 3 || p.size() < 3) {
        return FitResourcesPtr();
    }
    const CircumscriberSettings& s = c.settings;
    const PointF o = centroid(tips);
    const PointF target = centroid(p);
    // First and last points are neighbours across the closing edge, so this is one side of the
    // polygon, and the next line is the spacing of two neighbouring tips.
    const float sP = length(p.front() - p.back());
    const float sS = length(tips.front() - tips.back());
    const float ratio = sS / sP;
    const float deviation = std::fabs(k - ratio);
    const float d = length(target - o);
    if (d > s.maxCentroidsDistance || !(deviation <= 0.15f) || d > sS * 0.5f * s.maxRelativeCenterDistance) {
        return FitResourcesPtr();
    }
    const Line diagonal(p[0], p[2]);
    const std::size_t m = tips.size();
    std::size_t u = 0;
    // Looks for the first pair of neighbouring tips whose connecting line is parallel to the
    // diagonal p0p2; that pair fixes the star's turn. If u reaches m there is none, and the star
    // is left alone.
    while (u < m && !Line(tips[u], tips[(u + 1) % m]).isParallelTo(diagonal, ParallelTolerance)) {
        ++u;
    }
    if (u == m) {
        return FitResourcesPtr();
    }
    const PointF a = tips[u];
    const PointF b = tips[(u + 1) % m];
    const PointF offset = mid(a, b) - mid(p[0], p[2]);
    // Parallel is not enough: the middle of the tip line must also lie near the middle of the
    // diagonal. Both sides are squared to spare a root.
    if (offset.x * offset.x + offset.y * offset.y > s.maxCentroidsDistance * s.maxCentroidsDistance) {
        return FitResourcesPtr();
    }
    // Brings the tip spacing to k times the polygon's side. With k = 0.577, a side of 100 and a
    // spacing of 50, the factor is about 1.155.
    const float scale = k / ratio;
    return makeFit(o, target, scale, scale, axisAngles(b - a, p[2] - p[0]),
                   deviationScore(d, s.maxCentroidsDistance, deviation));
}

// The tip spacing of a six-pointed star over the side of its hexagon (1 / sqrt 3), and of a five-pointed
// one over its pentagon's side (1 / golden ratio).
FitResourcesPtr fitSixPointedStar(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    return fitStarIntoPolygon(c, inner, outer, 0.577350259f);
}

FitResourcesPtr fitFivePointedStar(const FitContext& c, const ShapeInfo& inner, const ShapeInfo& outer)
{
    return fitStarIntoPolygon(c, inner, outer, 0.618034005f);
}

using FitFunction = FitResourcesPtr (*)(const FitContext&, const ShapeInfo&, const ShapeInfo&);

// A row stands for each combination of one inner and one outer type from its lists. The function
// it names may rely on just those types, for instance on their order of points, so adding a type
// to a list means checking that function as well.
struct FitRow {
    std::vector<ShapeType> inner;
    std::vector<ShapeType> outer;
    FitFunction fit;
};

// The pairs that have a fit, tried in this order; the first row that matches and succeeds wins.
const FitRow FitTable[] = {
    {{ShapeType::Circle},
     {ShapeType::Ellipse, ShapeType::Star4, ShapeType::Star5, ShapeType::Star6, ShapeType::Cross, ShapeType::Hexagon,
      ShapeType::Square, ShapeType::Pentagon_Equilateral, ShapeType::Triangle_Equilateral, ShapeType::Pentagram,
      ShapeType::Hexagram},
     fitCircleIntoShape},
    {{ShapeType::Circle}, {ShapeType::Triangle_Isosceles}, fitCircleIntoIsoscelesTriangle},
    {{ShapeType::Circle}, {ShapeType::Triangle_RightAngled, ShapeType::Triangle_RightAngled_Isosceles},
     fitCircleIntoRightTriangle},
    {{ShapeType::Ellipse}, {ShapeType::Rect}, fitEllipseIntoRect},
    {{ShapeType::Ellipse}, {ShapeType::Diamond}, fitEllipseInsideDiamond},
    {{ShapeType::Ellipse}, {ShapeType::Isosceles_Trapezium}, fitEllipseIntoTrapezium},
    {{ShapeType::Ellipse}, {ShapeType::Elongated_Hexagon}, fitEllipseIntoElongatedHexagon},
    {{ShapeType::Triangle_Equilateral}, {ShapeType::Triangle_Equilateral}, fitEquilateralMedialTriangle},
    {{ShapeType::Triangle_Equilateral, ShapeType::Triangle_Isosceles}, {ShapeType::Triangle_Isosceles},
     fitIsoscelesMedialTriangle},
    {{ShapeType::Ellipse, ShapeType::Rect, ShapeType::Star4, ShapeType::Star5, ShapeType::Star6, ShapeType::Cross,
      ShapeType::Hexagon, ShapeType::Square, ShapeType::Isosceles_Trapezium, ShapeType::Pentagon_Equilateral,
      ShapeType::Triangle_Equilateral, ShapeType::Triangle_Isosceles, ShapeType::Triangle_RightAngled,
      ShapeType::Triangle_RightAngled_Isosceles, ShapeType::Pentagram, ShapeType::Hexagram},
     {ShapeType::Circle},
     fitShapeIntoCircle},
    {{ShapeType::Rect, ShapeType::Square}, {ShapeType::Ellipse}, fitRectIntoEllipse},
    {{ShapeType::Elongated_Hexagon}, {ShapeType::Ellipse}, fitElongatedHexagonIntoEllipse},
    {{ShapeType::Diamond}, {ShapeType::Ellipse}, fitDiamondInsideEllipse},
    {{ShapeType::Isosceles_Trapezium, ShapeType::Triangle_Equilateral, ShapeType::Triangle_Isosceles},
     {ShapeType::Ellipse},
     fitPolygonIntoEllipseAlongP0P1},
    {{ShapeType::Triangle_RightAngled, ShapeType::Triangle_RightAngled_Isosceles},
     {ShapeType::Ellipse},
     fitPolygonIntoEllipseAlongP0P2},
    {{ShapeType::Star6, ShapeType::Hexagram}, {ShapeType::Hexagon}, fitSixPointedStar},
    {{ShapeType::Star5, ShapeType::Pentagram}, {ShapeType::Pentagon_Equilateral}, fitFivePointedStar},
};

bool contains(const std::vector<ShapeType>& types, ShapeType type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

// The sines and cosines are computed once from the stored angles, not from the parameters. Members
// are initialised in the order of their declaration, so rotationBefore and rotationAfter must be
// declared ahead of them.
ShapeTransformer::ShapeTransformer(const PointF& translation, float scaleX, float scaleY, const PointF& centre,
                                   float a, float b)
    : translation(translation),
      scaleX(scaleX),
      scaleY(scaleY),
      centre(centre),
      rotationBefore(a),
      rotationAfter(-b),
      sinBefore(std::sin(rotationBefore)),
      cosBefore(std::cos(rotationBefore)),
      sinAfter(std::sin(rotationAfter)),
      cosAfter(std::cos(rotationAfter))
{
}

// Moves, turns, scales and turns back each point, in this order. The first turn lays the inner
// shape's axis on the x axis, where scaleX and scaleY act along and across it; the second carries
// it onto the outer axis. With equal scales, a = 20 and b = 25 degrees leave a net turn of -5
// degrees. The input is not changed.
PointFVector ShapeTransformer::apply(const PointFVector& points) const
{
    // Angles this close to 0 are no turn at all, so an axis-parallel pair stays exact.
    const bool turnBefore = rotationBefore != 0.0f && std::fabs(rotationBefore) >= FloatTolerance;
    const bool turnAfter = rotationAfter != 0.0f && std::fabs(rotationAfter) >= FloatTolerance;
    PointFVector result = points;
    for (PointF& p : result) {
        // The centre is the target, so the offsets below are meaningful only after the point has
        // been moved.
        p = p + translation;
        if (turnBefore) {
            const PointF v = p - centre;
            p = PointF(centre.x + (v.x * cosBefore - v.y * sinBefore), centre.y + (v.y * cosBefore + v.x * sinBefore));
        }
        p = PointF(centre.x + (p.x - centre.x) * scaleX, centre.y + (p.y - centre.y) * scaleY);
        if (turnAfter) {
            const PointF v = p - centre;
            p = PointF(centre.x + (v.x * cosAfter - v.y * sinAfter), centre.y + (v.y * cosAfter + v.x * sinAfter));
        }
    }
    return result;
}

// Keeps the sine of the largest axis angle, so the fits can compare it with the sine between two
// sides and need no inverse function per test.
FitContext::FitContext(const SceneBeautifierSettings& all)
    : settings(all.circumscriberSettings), sinMax(std::sin(all.circumscriberSettings.maxAxesAngle))
{
}

// The mean of two parts: how close the centres are, and how equal the two sizes are, in either
// order. For d = 5, D = 20 and sizes 40 and 50 it is (0.75 + 0.8) / 2 = 0.775. When d and D are
// both 0 the result is not a number, and makeFit refuses it.
float fitScore2(float d, float D, float x, float y)
{
    if (d > D) {
        return 0.0f;
    }
    return ((1.0f - d / D) + std::min(x, y) / std::max(x, y)) * 0.5f;
}

// As fitScore2, but with one size ratio per axis, so a good match in one direction cannot hide a
// poor one in the other. For d = 5, D = 20 and the pairs 40, 50 and 30, 60 it is (0.75 + 0.8 +
// 0.5) / 3, about 0.68.
float fitScore3(float d, float D, float x1, float y1, float x2, float y2)
{
    if (d > D) {
        return 0.0f;
    }
    return ((1.0f - d / D) + std::min(x1, y1) / std::max(x1, y1) + std::min(x2, y2) / std::max(x2, y2)) / 3.0f;
}

AxisAngles axisAngles(const PointF& u, const PointF& v)
{
    const PointF xAxis(1.0f, 0.0f);
    AxisAngles angles;
    // The arcsine covers only -90 to 90 degrees. Changing the sign for a negative x gives a vector
    // and its opposite the same angle, so the direction in which a side was drawn does not turn
    // the shape round.
    angles.a = (u.x < 0.0f ? -1.0f : 1.0f) * std::asin(PointF::sinAngle(u, xAxis));
    angles.b = (v.x < 0.0f ? -1.0f : 1.0f) * std::asin(PointF::sinAngle(v, xAxis));
    // Near the vertical a tiny change of x flips the angle between about -90 and 90. With a =
    // -89.9 and b = 89 the shape would turn by nearly half a circle; after the flip the net turn
    // is 0.9 degrees. The 0.1 is a length in x, not an angle.
    if (angles.a * angles.b < 0.0f) {
        if (std::fabs(u.x) < 0.1f) {
            angles.a = -angles.a;
        } else if (std::fabs(v.x) < 0.1f) {
            angles.b = -angles.b;
        }
    }
    return angles;
}

// Intersects the perpendicular bisectors of the first two edges; points after the third are
// ignored. That suffices for an isosceles trapezium, whose four corners share one circle. With
// fewer than three points it returns false and leaves centre and radius untouched, so callers must
// check the count or the result.
bool circumcircle(const PointFVector& points, PointF& centre, float& radius)
{
    if (points.size() < 3) {
        return false;
    }
    const PointF s1 = points[1] - points[0];
    const PointF s2 = points[2] - points[1];
    const PointF m1 = mid(points[0], points[1]);
    const PointF m2 = mid(points[1], points[2]);
    // Swapping the coordinates and negating one turns the edge by a right angle, which gives a
    // second point on its bisector.
    const Line bisector1(m1, m1 + PointF(-s1.y, s1.x));
    const Line bisector2(m2, m2 + PointF(-s2.y, s2.x));
    centre = Line::intersection(bisector1, bisector2);
    radius = length(points[0] - centre);
    return true;
}

// Returns a null pointer both when no row covers the pair and when the matching fits refuse it;
// the caller cannot tell the two apart. A refusal does not end the search, so a pair may be listed
// in more than one row.
FitResourcesPtr fitShapeInto(const FitContext& context, const ShapeInfo& inner, const ShapeInfo& outer)
{
    const ShapeType innerType = inner.getShapeType();
    const ShapeType outerType = outer.getShapeType();
    for (const FitRow& row : FitTable) {
        if (contains(row.inner, innerType) && contains(row.outer, outerType)) {
            FitResourcesPtr fit = row.fit(context, inner, outer);
            if (fit) {
                return fit;
            }
        }
    }
    return FitResourcesPtr();
}

}  // namespace Beautifier
}  // namespace NRR
