// The recognizer's copy of an input stroke.
#include "shape/geometry/raw_stroke.h"

#include "shape/geometry/sequences.h"
#include "shape/geometry/work_lists.h"

namespace NRR {
namespace RecognitionAlgorithms {

RawStroke::RawStroke(const PointFVector& strokePoints, int strokeIndex) : index(strokeIndex)
{
    WorkLists* lists = index >= 0 ? currentWorkLists() : nullptr;
    if (lists != nullptr && lists->takePoints(rawStrokeSlot(static_cast<std::size_t>(index)), points)) {
        keptIn = lists;
    }
    points.assign(strokePoints.begin(), strokePoints.end());
    removeConsecutiveDuplicates(points);
}

RawStroke::~RawStroke()
{
    // Only back into the call that lent it (raw strokes do not outlive it); otherwise it is freed.
    if (keptIn != nullptr && keptIn == currentWorkLists()) {
        keptIn->givePoints(rawStrokeSlot(static_cast<std::size_t>(index)), std::move(points));
    }
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
