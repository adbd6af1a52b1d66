// Outlines and lengths of the piecewise closed shapes, assembled from their pieces' own outlines and
// lengths. Junction points occur twice in a joined outline: each piece draws both of its ends.
#include "piecewise_outline_properties.h"

#include <cmath>

#include "inscribed_ellipse_arc.h"
#include "outline_pieces.h"
#include "shape/geometry/sequences.h"

namespace NRR {
namespace Recognition {

namespace {

using T = ShapeType;
using PieceBuilder = PiecePtrs (*)(const PointFVector& points);

// ---- The pieces of each class, built only when the shape has exactly the points it needs.

PiecePtrs chordPieces(const PointFVector& p)
{
    // An arc piece takes its start, apex, end and centre in that order. The line begins where the
    // arc ends and finishes at p[0], so drawing the pieces in list order traces the contour
    // without a jump.
    return makePieces({{T::Arc, {p[0], p[1], p[2], p[3]}}, {T::Line, {p[2], p[0]}}});
}

PiecePtrs moonPieces(const PointFVector& p)
{
    // The second arc is given backwards, from p[2] to p[0], with its own centre p[5], so that the
    // two arcs form one loop from horn to horn and back.
    return makePieces({{T::Arc, {p[0], p[1], p[2], p[4]}}, {T::Arc, {p[2], p[3], p[0], p[5]}}});
}

PiecePtrs roundedShapePieces(const PointFVector& p)
{
    // The six points hold no centres for the rounded ends, so the midpoint of an end's start and
    // finish serves as its centre. With p[0] at (0, 0) and p[2] at (0, 10) the centre is (0, 5).
    return makePieces({{T::Arc, {p[0], p[1], p[2], midpoint(p[0], p[2])}},
                       {T::Line, {p[2], p[3]}},
                       {T::Arc, {p[3], p[4], p[5], midpoint(p[3], p[5])}},
                       {T::Line, {p[5], p[0]}}});
}

PiecePtrs delayPieces(const PointFVector& p)
{
    // The rounded end gets its centre from its two ends, as in roundedShapePieces. The far corners
    // are sharp, so three lines lead from p[2] round to p[0].
    return makePieces({{T::Arc, {p[0], p[1], p[2], midpoint(p[0], p[2])}},
                       {T::Line, {p[2], p[3]}},
                       {T::Line, {p[3], p[4]}},
                       {T::Line, {p[4], p[0]}}});
}

PiecePtrs documentPieces(const PointFVector& p)
{
    // The inner control points p[1] and p[2] steer the curve and need not lie on it, so the
    // straight sides start at p[3], the curve's end, and return to its start p[0].
    return makePieces({{T::Cubic_Bezier_curve, {p[0], p[1], p[2], p[3]}},
                       {T::Line, {p[3], p[4]}},
                       {T::Line, {p[4], p[5]}},
                       {T::Line, {p[5], p[0]}}});
}

PiecePtrs wavePieces(const PointFVector& p)
{
    // The second curve is listed in the direction of travel round the contour, so the joins run
    // p[3] to p[4] and p[7] to p[0]. WaveProperties::generatePoints relies on this alternation of
    // curve and line when it hands out point counts by index.
    return makePieces({{T::Cubic_Bezier_curve, {p[0], p[1], p[2], p[3]}},
                       {T::Line, {p[3], p[4]}},
                       {T::Cubic_Bezier_curve, {p[4], p[5], p[6], p[7]}},
                       {T::Line, {p[7], p[0]}}});
}

// ---- Two pieces whose share of the outline's points follows their share of the length (chord, moon).
// A shape with more than the K points it needs is an open polyline through all of them.

float twoPieceLength(const PointFVector& points, std::size_t k, PieceBuilder build)
{
    // The builders index up to k - 1 without a check of their own, so the count has to be settled
    // before build is called.
    if (points.size() < k) {
        return 0.0f;
    }
    if (points.size() > k) {
        return openPolylineLength(points);
    }
    const PiecePtrs pieces = build(points);
    // A builder that yields no pieces counts as length 0, the same answer as for too few points.
    return pieces.empty() ? 0.0f : piecesLength(pieces);
}

// Splits n points between the two pieces in proportion to their lengths and joins them into one
// list. The size checks match those of twoPieceLength, so a point set is read the same way when
// measured and when drawn.
VectorPointFVectors twoPieceOutline(const PointFVector& points, std::size_t k, PieceBuilder build, unsigned n)
{
    if (points.size() < k) {
        return VectorPointFVectors();
    }
    if (points.size() > k) {
        return openPolylineOutline(points, n);
    }
    // A request for no more points than the shape already has returns the defining points
    // unchanged, before any piece is built.
    if (n <= k) {
        return VectorPointFVectors(1, points);
    }
    const PiecePtrs pieces = build(points);
    if (pieces.empty()) {
        return VectorPointFVectors();
    }
    const float total = piecesLength(pieces);
    // The total is the divisor below, so pieces of no measurable length, such as those of
    // coinciding points, give no outline.
    if (total == 0.0f || std::fabs(total) < FloatTolerance) {
        return VectorPointFVectors();
    }
    // Rounding (or a non-finite point) can put the share outside [0, n]; it is kept there so that the
    // second piece is never asked for a wrapped-around count.
    const float share = static_cast<float>(n) * pieces[0]->length() / total;
    // Zero is also the answer for a NaN share: both tests below are false for it, and all n points
    // go to the second piece. Converting a NaN to unsigned would be undefined.
    unsigned first = 0;
    if (share >= static_cast<float>(n)) {
        first = n;
    } else if (share > 0.0f) {
        // The fraction is dropped and the second piece takes the rest, so the two counts add up to
        // n. For a half circle of radius 5 and n = 100 the arc is 15.71 of 25.71, the share is
        // 61.1, and the pieces are asked for 61 and 39 points.
        first = static_cast<unsigned>(share);
    }
    PointFVector out = pieceOutline(*pieces[0], first);
    const PointFVector second = pieceOutline(*pieces[1], n - first);
    // The second piece starts where the first ends, so appending it keeps the contour continuous.
    out.insert(out.end(), second.begin(), second.end());
    return VectorPointFVectors(1, out);
}

// ---- Four pieces joined into one list, each with n points (terminator, delay, document).

float joinedLength(const PointFVector& points, std::size_t k, PieceBuilder build)
{
    // The count must match exactly here: extra points give length 0 instead of being read as an
    // open polyline, as the two-piece shapes do.
    if (points.size() != k) {
        return 0.0f;
    }
    const PiecePtrs pieces = build(points);
    return pieces.empty() ? 0.0f : piecesLength(pieces);
}

// Asks each piece for the full n points, whatever its length, so a short side is sampled more
// densely than a long one. The result therefore grows with the number of pieces: n = 20 with four
// pieces asks for 80 points in all.
VectorPointFVectors joinedOutline(const PointFVector& points, std::size_t k, PieceBuilder build, unsigned n)
{
    if (points.size() != k) {
        return VectorPointFVectors();
    }
    // For small n the defining points themselves are the answer. A six-point shape asked for 6
    // points returns its six points, while 7 switches to drawing the four pieces.
    if (n <= k) {
        return VectorPointFVectors(1, points);
    }
    const PiecePtrs pieces = build(points);
    if (pieces.empty()) {
        return VectorPointFVectors();
    }
    PointFVector out;
    // The count is widened before multiplying, so that the product is formed in std::size_t even
    // where unsigned is narrower.
    out.reserve(static_cast<std::size_t>(n) * pieces.size());
    // The pieces are visited in builder order, which is the order round the contour. Reordering
    // them would make the joined list jump across the shape.
    for (const ShapePropertiesPtr& piece : pieces) {
        const PointFVector part = pieceOutline(*piece, n);
        out.insert(out.end(), part.begin(), part.end());
    }
    return VectorPointFVectors(1, out);
}

}  // namespace

// ---- ChordProperties

ChordProperties::ChordProperties(ShapeType shapeType, const PointFVector& shapePoints)
    : ShapePropertiesBase(shapeType, shapePoints, 0u, 2u)
{
}

// Hands the base a known angle in place of the point indexes 0 and 2, the arc's two ends, that the
// other constructor passes.
ChordProperties::ChordProperties(ShapeType shapeType, const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(shapeType, shapePoints, angle)
{
}

// Copies through the concrete class, so the chord's own length and outline code stays in force
// behind the base pointer.
ShapePropertiesPtr ChordProperties::clone() const { return ShapePropertiesPtr(new ChordProperties(*this)); }
bool ChordProperties::isClosedShape() const { return true; }
bool ChordProperties::isComplexShape() const { return false; }
RectF ChordProperties::getBounds() const { return outlineBounds(); }
// The count 4 must stay one above the highest index chordPieces reads, and generatePoints must use
// the same count and builder.
float ChordProperties::length() const { return twoPieceLength(points, 4, &chordPieces); }

VectorPointFVectors ChordProperties::generatePoints(unsigned n) const
{
    return twoPieceOutline(points, 4, &chordPieces, n);
}

// ---- MoonProperties

MoonProperties::MoonProperties(const PointFVector& shapePoints)
    : ShapePropertiesBase(ShapeType::Moon, shapePoints, 0u, 2u)
{
}

// The angle replaces the index pair 0 and 2, which stands for the line between the horns.
MoonProperties::MoonProperties(const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(ShapeType::Moon, shapePoints, angle)
{
}

ShapePropertiesPtr MoonProperties::clone() const { return ShapePropertiesPtr(new MoonProperties(*this)); }
bool MoonProperties::isClosedShape() const { return true; }
bool MoonProperties::isComplexShape() const { return false; }
RectF MoonProperties::getBounds() const { return outlineBounds(); }
// Six is the count that moonPieces needs, since it reads up to p[5]. As in the chord, length and
// outline share the count and the builder.
float MoonProperties::length() const { return twoPieceLength(points, 6, &moonPieces); }

VectorPointFVectors MoonProperties::generatePoints(unsigned n) const
{
    return twoPieceOutline(points, 6, &moonPieces, n);
}

// ---- PieProperties

PieProperties::PieProperties(const PointFVector& shapePoints, std::uint32_t first, std::uint32_t second)
    : ShapePropertiesBase(ShapeType::Pie, shapePoints, first, second)
{
}

PieProperties::PieProperties(const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(ShapeType::Pie, shapePoints, angle)
{
}

ShapePropertiesPtr PieProperties::clone() const { return ShapePropertiesPtr(new PieProperties(*this)); }
bool PieProperties::isClosedShape() const { return true; }
bool PieProperties::isComplexShape() const { return false; }
RectF PieProperties::getBounds() const { return outlineBounds(); }
float PieProperties::length() const { return 0.0f; }

VectorPointFVectors PieProperties::generatePoints(unsigned n) const
{
    // Indexes up to 5 are read below, and the pie has no fallback for other counts: both fewer and
    // more points give no outline.
    if (points.size() != 6) {
        return VectorPointFVectors();
    }
    // Opposite corners of a rectangle have its centre as their midpoint, however the rectangle is
    // turned.
    const PointF centre = midpoint(points[0], points[2]);
    const PointF u4 = points[4] - centre;
    const PointF u5 = points[5] - centre;
    // The sign of the cross product tells to which side of p4's direction p5 lies, and so which
    // way the arc must run to avoid the cut-out sector. For u4 = (1, 0) and u5 = (0, 1) it is 1;
    // start is 0, between is pi/2, and end becomes -3pi/2, which is p5's direction reached the
    // long way round.
    const int sense = signWithTolerance(u4.x * u5.y - u4.y * u5.x, 0.0f);
    const float start = PointF::orientedAngle(PointF(1.0f, 0.0f), u4);
    // Ends in line with the centre give a cosine of exactly +-1 in theory; rounding must not push it
    // outside acos's domain.
    const float between = clampedAcos(PointF::cosAngle(u4, u5));
    // The long way round from p4's direction to p5's, leaving out the sector between them.
    const float end = start - static_cast<float>(sense) * (TwoPiF - between);

    const PointFVector arc = sampleInscribedEllipseArc(points, start, end, n);
    // This check has to precede the radii, because front() and back() of an empty vector are
    // undefined.
    if (arc.empty()) {
        return VectorPointFVectors();
    }
    // The radii take their outer ends from the sampled arc, not from p4 and p5, which supply
    // directions alone. The straight parts then meet the arc exactly even if those points lie off
    // the ellipse.
    const PiecePtrs radii = makePieces({{T::Angle, {arc.back(), centre, arc.front()}}});
    if (radii.empty()) {
        return VectorPointFVectors();
    }
    // The radii come first and finish at the arc's first point, so the arc can follow directly and
    // its last point closes the contour where the radii began.
    PointFVector out = pieceOutline(*radii.front(), n);
    out.insert(out.end(), arc.begin(), arc.end());
    return VectorPointFVectors(1, out);
}

// ---- FlowchartRoundedShapeProperties

FlowchartRoundedShapeProperties::FlowchartRoundedShapeProperties(ShapeType shapeType, const PointFVector& shapePoints)
    : ShapePropertiesBase(shapeType, shapePoints, 0u, 2u)
{
}

FlowchartRoundedShapeProperties::FlowchartRoundedShapeProperties(ShapeType shapeType, const PointFVector& shapePoints,
                                                                 float angle)
    : ShapePropertiesBase(shapeType, shapePoints, angle)
{
}

ShapePropertiesPtr FlowchartRoundedShapeProperties::clone() const
{
    return ShapePropertiesPtr(new FlowchartRoundedShapeProperties(*this));
}
bool FlowchartRoundedShapeProperties::isClosedShape() const { return true; }
bool FlowchartRoundedShapeProperties::isComplexShape() const { return false; }
RectF FlowchartRoundedShapeProperties::getBounds() const { return outlineBounds(); }
// Six points are needed, the highest index read by roundedShapePieces being 5.
float FlowchartRoundedShapeProperties::length() const { return joinedLength(points, 6, &roundedShapePieces); }

VectorPointFVectors FlowchartRoundedShapeProperties::generatePoints(unsigned n) const
{
    return joinedOutline(points, 6, &roundedShapePieces, n);
}

// ---- FlowchartDelayProperties

FlowchartDelayProperties::FlowchartDelayProperties(const PointFVector& shapePoints)
    : ShapePropertiesBase(ShapeType::FlowchartDelay, shapePoints, 0u, 2u)
{
}

FlowchartDelayProperties::FlowchartDelayProperties(const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(ShapeType::FlowchartDelay, shapePoints, angle)
{
}

ShapePropertiesPtr FlowchartDelayProperties::clone() const
{
    return ShapePropertiesPtr(new FlowchartDelayProperties(*this));
}
bool FlowchartDelayProperties::isClosedShape() const { return true; }
bool FlowchartDelayProperties::isComplexShape() const { return false; }
RectF FlowchartDelayProperties::getBounds() const { return outlineBounds(); }
float FlowchartDelayProperties::length() const { return joinedLength(points, 5, &delayPieces); }

VectorPointFVectors FlowchartDelayProperties::generatePoints(unsigned n) const
{
    return joinedOutline(points, 5, &delayPieces, n);
}

// ---- FlowchartDocumentProperties

FlowchartDocumentProperties::FlowchartDocumentProperties(ShapeType shapeType, const PointFVector& shapePoints)
    : ShapePropertiesBase(shapeType, shapePoints, 4u, 5u)
{
}

// The angle stands in for the index pair 4 and 5, the straight edge opposite the wavy one.
FlowchartDocumentProperties::FlowchartDocumentProperties(ShapeType shapeType, const PointFVector& shapePoints,
                                                         float angle)
    : ShapePropertiesBase(shapeType, shapePoints, angle)
{
}

ShapePropertiesPtr FlowchartDocumentProperties::clone() const
{
    return ShapePropertiesPtr(new FlowchartDocumentProperties(*this));
}
bool FlowchartDocumentProperties::isClosedShape() const { return true; }
bool FlowchartDocumentProperties::isComplexShape() const
{
    return getShapeType() == ShapeType::FlowchartDocument_Fusion;
}
RectF FlowchartDocumentProperties::getBounds() const { return outlineBounds(); }

float FlowchartDocumentProperties::length() const
{
    // The fusion type is turned away before any piece is built, even when it has the six points a
    // plain document needs.
    return isComplexShape() ? 0.0f : joinedLength(points, 6, &documentPieces);
}

VectorPointFVectors FlowchartDocumentProperties::generatePoints(unsigned n) const
{
    // There is no test for the fusion type here, so with six points it is drawn like the plain
    // document although its length is 0.
    return joinedOutline(points, 6, &documentPieces, n);
}

// ---- WaveProperties

WaveProperties::WaveProperties(ShapeType shapeType, const PointFVector& shapePoints)
    : ShapePropertiesBase(shapeType, shapePoints, 0u, 7u)
{
}

// The angle stands in for the index pair 0 and 7, the two ends of the closing join.
WaveProperties::WaveProperties(ShapeType shapeType, const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(shapeType, shapePoints, angle)
{
}

ShapePropertiesPtr WaveProperties::clone() const { return ShapePropertiesPtr(new WaveProperties(*this)); }
bool WaveProperties::isClosedShape() const { return true; }
bool WaveProperties::isComplexShape() const { return getShapeType() == ShapeType::Wave_Fusion; }
RectF WaveProperties::getBounds() const { return outlineBounds(); }

float WaveProperties::length() const { return isComplexShape() ? 0.0f : joinedLength(points, 8, &wavePieces); }

// Other than eight points form no wave: no outline.
VectorPointFVectors WaveProperties::generatePoints(unsigned n) const
{
    // Unlike joinedOutline, a small n does not return the defining points: the four separate lists
    // are built for whatever n is asked.
    if (points.size() != 8) {
        return VectorPointFVectors();
    }
    const PiecePtrs pieces = wavePieces(points);
    if (pieces.empty()) {
        return VectorPointFVectors();
    }
    // The straight joins always keep just their two ends.
    const unsigned counts[] = {n, 2u, n, 2u};
    VectorPointFVectors out;
    // The counts are matched to the pieces by position, so wavePieces and the counts array must
    // change together; a fifth piece would read past the array.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        out.push_back(pieceOutline(*pieces[i], counts[i]));
    }
    return out;
}

// ---- OvalCalloutProperties

OvalCalloutProperties::OvalCalloutProperties(ShapeType shapeType, const PointFVector& shapePoints,
                                             std::uint32_t first, std::uint32_t second)
    : PolylineProperties(shapeType, shapePoints, first, second)
{
}

OvalCalloutProperties::OvalCalloutProperties(ShapeType shapeType, const PointFVector& shapePoints, float angle)
    : PolylineProperties(shapeType, shapePoints, angle)
{
}

// Without this override the inherited clone would build a plain PolylineProperties and lose the
// callout's outline.
ShapePropertiesPtr OvalCalloutProperties::clone() const { return ShapePropertiesPtr(new OvalCalloutProperties(*this)); }
bool OvalCalloutProperties::isClosedShape() const { return true; }
bool OvalCalloutProperties::isComplexShape() const { return true; }
float OvalCalloutProperties::length() const { return 0.0f; }

VectorPointFVectors OvalCalloutProperties::generatePoints(unsigned n) const
{
    // This test comes before the one for the pointer, so five points with n = 5 come back as they
    // are, while the same five with n = 64 give no outline. It also means that n is at least 8
    // once the drawing starts.
    if (points.size() >= n) {
        return VectorPointFVectors(1, points);
    }
    // Without the pointer's tip there is no callout to draw.
    if (points.size() < 7) {
        return VectorPointFVectors();
    }
    const PointF& p0 = points[0];
    const PointF& p1 = points[1];
    const PointF& p2 = points[2];
    // The rectangle's corners give the ellipse: its centre here, its turn from the edge p0 to p1,
    // and the half axes a and b from two neighbouring edges. Corners (0, 0), (8, 0), (8, 6) give
    // centre (4, 3), turn 0, a = 4 and b = 3.
    const PointF centre = midpoint(p0, p2);
    const float turn = PointF::orientedAngle(PointF(1.0f, 0.0f), p1 - p0);
    const float a = PointF::distance(p0, p1) / 2;
    const float b = PointF::distance(p1, p2) / 2;
    // The pointer's ends are moved into the ellipse's own frame, centred and with the turn undone,
    // where x = a cos t and y = b sin t hold.
    const PointF q4 = PointF::rotate(points[4] - centre, PointF(0.0f, 0.0f), -static_cast<double>(turn));
    const PointF q5 = PointF::rotate(points[5] - centre, PointF(0.0f, 0.0f), -static_cast<double>(turn));

    // Ellipse angles of the pointer's ends, read from their x coordinates alone.
    const auto angleOf = [a](const PointF& q) {
        // The arc cosine covers the half turn from 0 to pi, so the sign of y picks the other half.
        // With a = 4 and x = 2 it gives pi/3, which becomes 5pi/3 when y is negative. Clamping
        // handles a point lying slightly beyond the ellipse's width.
        const float t = clampedAcos(q.x / a);
        return q.y < 0.0f ? TwoPiF - t : t;
    };
    const float s = angleOf(q5);
    const float e = angleOf(q4);
    // The arc runs with increasing angle from p5 round to p4.
    const float span = s > e ? TwoPiF - s + e : e - s;
    // The n arc points have n - 1 steps between them, and n - 1 cannot be zero here. When the arc
    // passes angle 0 the span wraps: s = 5.5 and e = 0.5 give about 1.28, not -5.
    const float step = span / static_cast<float>(n - 1);

    PointFVector out;
    out.reserve(3 * static_cast<std::size_t>(n));
    // The arc opens with p5 itself instead of a computed point, so it coincides with the end of
    // the pointer's second side.
    out.push_back(points[5]);
    // The turn is the same for the whole arc, so its sine and cosine are taken once, outside the
    // loop.
    const double sinTurn = std::sin(static_cast<double>(turn));
    const double cosTurn = std::cos(static_cast<double>(turn));
    float theta = s;
    for (unsigned i = 1; i < n; ++i) {
        theta += step;
        // The point is placed on the upright ellipse first and then turned about the centre, the
        // reverse of the step that gave q4 and q5.
        const PointF onEllipse(centre.x + a * std::cos(theta), centre.y + b * std::sin(theta));
        out.push_back(PointF::rotate(onEllipse, centre, sinTurn, cosTurn));
    }
    // The sides run p4 to the tip p6 and on to p5, which carries on from the arc's end and closes
    // the contour at its first point.
    for (const PieceSpec& side : {PieceSpec{T::Line, {points[4], points[6]}}, PieceSpec{T::Line, {points[6], points[5]}}}) {
        const PiecePtrs piece = makePieces({side});
        // A side that cannot be made discards the arc as well, so callers do not receive a partial
        // callout.
        if (piece.empty()) {
            return VectorPointFVectors();
        }
        const PointFVector part = pieceOutline(*piece.front(), n);
        out.insert(out.end(), part.begin(), part.end());
    }
    return VectorPointFVectors(1, out);
}

}  // namespace Recognition
}  // namespace NRR
