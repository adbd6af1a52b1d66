// Geometry shared by the analyzers of shapes with rounded ends and of the moon: merging the arc parts
// of one end of a stroke into one elliptic arc, tests of how arcs and straight sides sit against each
// other, and the idealised outlines (two rounded ends, or one) that those analyzers score. All work in
// stroke coordinates; an invalid arc is the default-constructed one.
#ifndef SHAPE_ANALYZERS_OUTLINE_CONSTRUCTIONS_H
#define SHAPE_ANALYZERS_OUTLINE_CONSTRUCTIONS_H

#include <vector>

#include "shape/geometry/elliptic_arc.h"
#include "shape/geometry/line.h"
#include "shape/geometry/point_vector.h"
#include "shape/geometry/shape_part.h"
#include "shape/geometry/shape_parts_info.h"
#include "shape/geometry/shape_type.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

using EllipticArcVector = std::vector<EllipticArc>;
using LineVector = std::vector<Line>;

// The point at fraction t of the arc's sweep; the infinite point for an invalid arc.
PointF arcPointAtFraction(const EllipticArc& arc, float t);

// Walking the arc from its start (360 samples), the last sample before its distance from the chord
// stops growing: the bulge's peak for an arc that bulges once. The infinite point for an invalid arc.
PointF arcPeakFromChord(const EllipticArc& arc);

// Whether two segments that are not neighbours in the polyline cross or touch.
bool polylineSelfIntersects(const PointFVector& points);

// An elliptic arc through all the points; failing that, when allowed, a circular one; else invalid.
EllipticArc fitArcToPoints(const PointFVector& points, bool allowCircular);

// One arc through consecutive parts of one end of a stroke; invalid when the parts are mostly straight
// or unclassified, when no arc fits or when the merged points cross themselves. One part gives its own
// arc.
EllipticArc mergePartsIntoArc(const RecognitionAlgorithms::ShapePartVector& parts);

// 1: FlowchartTerminator; 2 or 3: FlowchartStoredData; anything else Unknown.
ShapeType roundedEndsShapeType(int endStyle);

// The lines joining the corresponding ends of two roughly parallel sides (left ends first); true when
// both are valid lines.
bool connectLineEnds(const Line& a, const Line& b, Line& firstEnd, Line& secondEnd);

// Seen from p the arc is hollow: its middle lies between p and its chord.
bool arcBulgesToward(const EllipticArc& arc, const PointF& p);
// Neither length is three times the other.
bool lengthsComparable(const Line& line, const EllipticArc& arc);
// Both arc ends project onto the segment or lie within 0.4 of its length beyond its ends.
bool arcEndsAlongLine(const Line& line, const EllipticArc& arc);
// The line through the two arcs' middles crosses each chord between its ends (0.1 px slack).
bool arcsFaceEachOther(const EllipticArc& first, const EllipticArc& second);
// Both lines cross the axis between their midpoints at more than 50 degrees.
bool linesAcrossAxis(const Line& first, const Line& second);
// The arc's chord runs within about 66 degrees of the line's direction, either way.
bool arcChordAlongLine(const Line& line, const EllipticArc& arc);

// A model of the lines (chord and segment) and then the arcs (arc and chord), open, stroke index 0.
RecognitionAlgorithms::ShapePartsInfo buildPartsInfo(const LineVector& lines, const EllipticArcVector& arcs,
                                                     const PointFVector& points);

// The arcs of one end merged into one (out arc, set in every case) and checked: sweep at most 230
// degrees, bulging at least 0.11 (strict) or 0.07 of its chord, chord 0.3 to 1.4 times
// referenceLength. bulgesTowardP says whether the end is hollow seen from p.
bool mergeEndArcs(const EllipticArcVector& arcs, const PointF& p, bool strict, bool& bulgesTowardP,
                  float referenceLength, EllipticArc& arc);

// One rounded end of 1 to 4 facing arcs that bulges away from p.
bool checkRoundedEnd(const EllipticArcVector& arcs, const PointF& p, float referenceLength, EllipticArc& arc);

// Both ends of a shape between two end lines; endStyle 1 both bulge out, 2 end B hollow, 3 end A
// hollow. Two hollow ends are refused.
bool checkRoundedEnds(const EllipticArcVector& arcsA, const EllipticArcVector& arcsB, const Line& endLineA,
                      const Line& endLineB, EllipticArc& arcA, EllipticArc& arcB, int& endStyle);

// The six-point outline of a shape with two rounded ends between the lines l1 and l2 (where the ends
// begin), the ends reaching the apexes: end 1 is points 0-2 with its apex at 1, end 2 points 3-5 with
// its apex at 4. Style 1 bulges both ends out, 2 hollows end 2, 3 hollows end 1, others are straight.
// An infinite apex switches its end's correction off.
void buildRoundedEndsOutline(const Line& l1, const Line& l2, const PointF& apex1, const PointF& apex2, int endStyle,
                             PointFVector& outline);

// The five-point outline of a shape with one rounded end (l1's when roundFirst, else l2's) reaching
// the apex; the flat end joins the last point to the first.
void buildDelayOutline(const Line& l1, const Line& l2, const PointF& apex, bool roundFirst, PointFVector& outline);

// The arcs that belong to end A or end B: an arc much nearer one end line belongs to it when it runs
// along it, is comparable in length and ends along it. False when an arc refused that way is longer
// than 0.8 times the mean arc length.
bool splitArcsBetweenEnds(const Line& endLineA, const Line& endLineB, const EllipticArcVector& arcs,
                          EllipticArcVector& arcsA, EllipticArcVector& arcsB);

// Arcs to arcs; straight parts and unclassified ones with a chord to lines; the rest is dropped.
void splitPartsIntoLinesAndArcs(const RecognitionAlgorithms::ShapePartVector& parts, LineVector& lines,
                                EllipticArcVector& arcs);

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_OUTLINE_CONSTRUCTIONS_H
