// The recognizer's copy of an input stroke.
#include "shape/geometry/raw_stroke.h"

#include "shape/geometry/sequences.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Only a stroke with an index has a slot. Its list goes back only into the call that lent it (raw
// strokes do not outlive it); otherwise it is freed.
RawStroke::RawStroke(const PointFVector& strokePoints, int strokeIndex)
    : points(strokeIndex >= 0 ? currentWorkLists() : nullptr,
             strokeIndex >= 0 ? rawStrokeSlot(static_cast<std::size_t>(strokeIndex)) : 0, GiveBack::WhileCurrent),
      index(strokeIndex)
{
    (*points).assign(strokePoints.begin(), strokePoints.end());
    removeConsecutiveDuplicates(*points);
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
