// The recognizer's copy of an input stroke.
#include "shape/geometry/raw_stroke.h"

#include "shape/geometry/sequences.h"

namespace NRR {
namespace RecognitionAlgorithms {

RawStroke::RawStroke(const PointFVector& strokePoints, int strokeIndex) : points(strokePoints), index(strokeIndex)
{
    removeConsecutiveDuplicates(points);
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
