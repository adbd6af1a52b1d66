// Removal of the small hooks a pen draws when it lands and when it lifts: whole corner-to-corner pieces
// are cut from each end of a stroke while the cut length stays within a limit.
#ifndef SHAPE_GEOMETRY_STROKE_ENDS_TRIMMER_H
#define SHAPE_GEOMETRY_STROKE_ENDS_TRIMMER_H

#include <utility>
#include <vector>

#include "shape/geometry/point_vector.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Sum of the segment lengths from point `from` to point `to`; 0 when from >= to. Each segment's root is
// taken in double and rounded to float before it is added.
float polylineLengthBetween(const PointFVector& points, unsigned from, unsigned to);

class StrokeEndsTrimmer {
public:
    using Range = std::pair<unsigned, unsigned>;

    // At most maxTrimLength pixels, and at most trimFraction of the first-to-last-corner length, may
    // go from each end.
    StrokeEndsTrimmer(float maxTrimLength, float trimFraction);

    // Cuts both in place. Corners must be ascending, non-empty valid point indexes (the corner search
    // always yields the first and last point); a list that is not is left alone.
    void trim(PointFVector& points, std::vector<unsigned>& corners) const;

    // The corner positions [first, last) whose pieces are kept; (0, number of corners) for no trim.
    Range findKeptRange(const PointFVector& points, const std::vector<unsigned>& corners) const;
    void applyRange(PointFVector& points, std::vector<unsigned>& corners, const Range& range) const;

    float maxTrimLength;
    float trimFraction;
};

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_STROKE_ENDS_TRIMMER_H
