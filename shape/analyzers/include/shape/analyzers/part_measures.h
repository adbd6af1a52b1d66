// Small measures of stroke parts that the joining and clean-up operations share.
#ifndef SHAPE_ANALYZERS_PART_MEASURES_H
#define SHAPE_ANALYZERS_PART_MEASURES_H

#include "shape/geometry/shape_part.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

inline float squaredDistance(const PointF& a, const PointF& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The direction of the part's chord, from its first point to its last.
inline PointF direction(const RecognitionAlgorithms::ShapePart& part) { return part.chord.p2 - part.chord.p1; }

inline bool bothFlatterThan(const RecognitionAlgorithms::ShapePart& a, const RecognitionAlgorithms::ShapePart& b,
                            float threshold)
{
    return a.isFlatterThan(threshold) && b.isFlatterThan(threshold);
}

// 7.5 degrees: chords within this angle count as parallel or collinear.
const float SevenAndAHalfDegrees = 0.1308997f;

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_PART_MEASURES_H
