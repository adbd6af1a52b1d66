// The corner points of a chain of nearly straight stroke parts, and the chord-length statistics the
// polygon analyzers use to judge such a chain.
#ifndef SHAPE_GEOMETRY_PART_CORNERS_H
#define SHAPE_GEOMETRY_PART_CORNERS_H

#include "shape/geometry/shape_part.h"

namespace NRR {
namespace RecognitionAlgorithms {

// The corner where the two lines meet, or the midpoint of first.p2 and second.p1 when they do not
// meet (parallel) or meet farther than maxDistance off both segments. False (corner still set) when
// the corner lies behind both segments; false with the corner untouched for an invalid line.
bool cornerBetween(const Line& first, const Line& second, PointF& corner, float maxDistance);

// Corners between consecutive parts, with the two ends for an open chain; empty when a part bulges by
// maxBulge or more, the bulges add up to maxTotalBulge or more, or a chord is missing.
PointFVector cornersFromParts(const ShapePartVector& parts, bool closed, float maxCornerDistance, float maxBulge,
                              float maxTotalBulge);

// Statistics of the parts' chord lengths; 0 for no parts.
float meanChordLength(const ShapePartVector& parts);
float meanClampedChordLength(const ShapePartVector& parts, float cap);
float meanSquaredChordLength(const ShapePartVector& parts);
float chordLengthDeviation(const ShapePartVector& parts);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_PART_CORNERS_H
