// Geometry of arrows shared by the arrow analyzers and the connector tracing: small operations on
// straight lines, tests that relate an arrow head to one or two shaft lines, and the constructions that
// turn a drawn head into a regular one. Everything is a free function without state, in the drawing's
// coordinates.
#ifndef SHAPE_ANALYZERS_ARROW_GEOMETRY_H
#define SHAPE_ANALYZERS_ARROW_GEOMETRY_H

#include <utility>
#include <vector>

#include "shape/geometry/line.h"
#include "shape/geometry/point_vector.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

struct ArrowHead {
    PointF w1;     // first wing end
    PointF apex;   // the tip
    PointF w2;     // second wing end
};

// ---- Line operations ----

// The line with its end nearer pt first (the first end on equal distances).
Line orientLineFrom(const Line& line, const PointF& pt);

// The line lengthened to factor times its length: mode 0 at p1, mode 1 at p2, mode 2 at both ends by
// half each; the invalid line for any other mode.
Line extendLine(const Line& line, float factor, int mode);

struct LongestLine {
    float length;
    Line line;  // invalid when length is not above 0.1
};
// The first of the longest lines; length 0 for an empty list.
LongestLine longestLine(const std::vector<Line>& lines);

// An end point of the line within r of pt (inclusive).
bool hasEndPointNear(const Line& line, const PointF& pt, float r);
// An end point of b within r of an end point of a.
bool linesTouch(const Line& a, const Line& b, float r);

// The distances of b's end points from a's line, +infinity for an end whose foot misses segment a;
// the larger first.
std::pair<float, float> endPointDistances(const Line& a, const Line& b);

// Cosine of the angle between the directions of a and b; 1 when either has length 0.
float cosAngleBetween(const Line& a, const Line& b);

// The line parallel to a halfway between a and b's line, measured on the perpendicular through a.p1.
Line midLine(const Line& a, const Line& b);

// The width of a two-line shaft: from a.p1 to where the perpendicular to a through a.p1 meets b's line.
float lineSpacing(const Line& a, const Line& b);

// The segment between the feet of s's end points on the line.
Line projectSegment(const Line& line, const Line& s);

// p and q lie on different sides of the line (a point on it has a side of its own).
bool separatesPoints(const Line& line, const PointF& p, const PointF& q);

// a and b parallel within angle and b's end points not on different sides of a.
bool isParallelBeside(const Line& a, const Line& b, float angle);

// pt on b's side of a and on a's side of b.
bool isBetweenLines(const PointF& pt, const Line& a, const Line& b);

// The overlap of the shorter segment's projection with the longer one is longer than share times
// the shorter length.
bool doSegmentsOverlap(const Line& a, const Line& b, float share);

// ---- Head operations ----

// pt is not farther from the corner behind the apex (w1 + w2 - apex) than from its mirror in front.
bool isBehindHead(const PointF& pt, const ArrowHead& head);

// From the apex along the sum of the unit vectors toward the wing ends.
Line headBisector(const ArrowHead& head);

// From the apex to the farther of the wing ends' feet on the bisector (the second on equal lengths).
Line headAxis(const ArrowHead& head);

// Cosine of the opening at the apex; 1.0 when a wing has length 0.
float headOpeningCos(const ArrowHead& head);

// Mean squared distance from the apex to the wing ends' feet on the bisector.
float headDepthSquared(const ArrowHead& head);

bool isHeadAlignedWith(const Line& line, const ArrowHead& head, float angle);

// The shaft point one shaft length back from the apex's foot, toward the wings, is behind the head.
bool isShaftBehindHead(const Line& shaft, const ArrowHead& head);

// The wing ends lie on both sides of the shaft, their feet on the front share of the shaft, and the
// ratio of their squared lateral distances within [1 / limit, limit].
bool areWingsBalanced(const Line& shaft, const ArrowHead& head, float share, float limit);

bool isMidLineAlignedWithHead(const Line& a, const Line& b, const ArrowHead& head, float angle);

// The end of the mid line farther from the apex is behind the head.
bool isMidLineBehindHead(const Line& a, const Line& b, const ArrowHead& head);

// The apex lies within maxDistance of the cone start (share of the mid line back from its front end)
// and inside the cone of half-angle angle that opens forward from the shaft there.
bool isHeadInForwardCone(const Line& a, const Line& b, const ArrowHead& head, float maxDistance, float angle,
                         float share);

// The two heads' spans on the line do not overlap and their backs lie more than share of the line's
// length apart.
bool areHeadsApart(const Line& line, const ArrowHead& first, const ArrowHead& second, float share);

// One wing end beside each shaft line, outside the band (widened by factor about its middle when
// widen is set) and closer than r to its line.
bool areWingsBesideShafts(const Line& a, const Line& b, const ArrowHead& head, float r, bool widen, float factor);

// The head with its wing ends exchanged when w1 lies nearer a than w2 lies to b.
ArrowHead orderWings(const Line& a, const Line& b, const ArrowHead& head);

// A regular head on the shaft's mid line: tip on the mid line, both wings at the mean depth, the first
// along the drawn first wing, the second its mirror image.
ArrowHead symmetricHead(const Line& a, const Line& b, const ArrowHead& head);

// The head with both wing ends moved along their wings to the squared depth target.
ArrowHead scaleHeadDepth(const ArrowHead& head, float target);

// The points followed by the mirror images, across the line from the first to the last point, of the
// inner points in reverse order: five points give eight.
PointFVector mirrorHalfOutline(const PointFVector& points);

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_ARROW_GEOMETRY_H
