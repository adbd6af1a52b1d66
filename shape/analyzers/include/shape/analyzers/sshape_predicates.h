// The tests, regularity scores, measures and idealising constructions that the polygon families share,
// and the relevance clamp of the polygon framework. Scores come out near or a little above 1 for a
// perfect shape and fall the less regular the polygon is; the families use them as weights.
#ifndef SHAPE_ANALYZERS_SSHAPE_PREDICATES_H
#define SHAPE_ANALYZERS_SSHAPE_PREDICATES_H

#include <vector>

#include "shape/analyzers/sshape_context.h"
#include "shape/geometry/elliptic_arc.h"
#include "shape/geometry/point_vector.h"

namespace NRR {
namespace Recognition {
namespace SShape {

// x / 1.1 kept within [0.2, 1].
float clampScore(float x);

// Four vertexes whose opposite sides each exceed 0.6 of the other.
bool hasComparableOppositeSides(const SShapeContext& context);
// Every corner within about 18.5 degrees of a right angle (read along the cursor) and comparable
// opposite sides.
bool isRectangular(SShapeContext& context);
bool isSquare(SShapeContext& context);

float isoscelesScore(const SShapeContext& context);
float equilateralScore(const SShapeContext& context);
float rightAngleScore(const SShapeContext& context);
float rectangleScore(const SShapeContext& context);
float squareScore(const SShapeContext& context);
float rightTrapeziumScore(const SShapeContext& context);
float diamondScore(const SShapeContext& context);
float snippedRectangleScore(const SShapeContext& context);
float houseScore(const SShapeContext& context);
float pentagonSideScore(const SShapeContext& context);

// Standard deviation of the sides over their mean; 0 without vertexes or length.
float sideVariation(const SShapeContext& context);
// Shortest side over longest side; 0 for fewer than two vertexes or no length.
float sideRatio(const SShapeContext& context);
// The farthest pair (first of equals); i and j untouched when no pair lies apart.
void farthestPair(const PointFVector& points, int& i, int& j);
// The vertex among the first k whose distance from the centroid is nearest the mean distance; -1 when
// a tolerance t (|t| >= 0.0001) is exceeded by any vertex.
int findTypicalVertex(const SShapeContext& context, int k, float t);
// Indexes of the vertexes turning the rarer way (the non-negative turns on a tie), ascending.
std::vector<unsigned> findReflexVertexes(const PointFVector& vertexes);

// m points: start turned about the centre by 1, 2, ..., m times the angle.
PointFVector rotatedCopies(const PointF& centre, const PointF& start, float angle, unsigned m);
// Makes the first k vertexes a regular polygon through the typical vertex, keeping it and the
// polygon's turning direction; angle < 0 means 2 pi / k.
void makeRegular(SShapeContext& context, int k, float angle);
// The rectangle on the longest side of the quadrilateral (its first four points, changed in place),
// fitted back onto the drawn corners.
void rectifyQuadrilateral(PointFVector& points);

// Stroke scores of the single-stroke curve analyzers; the point lists must not be empty.
float scoreByEndsDistance(const PointFVector& points, float v);
float straightnessScore(const PointFVector& points, const PointFVector& chordSource);
float ellipticArcEccentricityScore(const EllipticArc& arc);

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_SSHAPE_PREDICATES_H
