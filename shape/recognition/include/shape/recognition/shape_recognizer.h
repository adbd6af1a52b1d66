// NRR::Recognition::ShapeRecognizerV2, the front door of the shape recognizer: pen strokes and a
// context in, groups of candidate shapes with the indexes of their strokes out.
#ifndef SHAPE_RECOGNITION_SHAPE_RECOGNIZER_H
#define SHAPE_RECOGNITION_SHAPE_RECOGNIZER_H

#include "shape/recognition/recognition_result.h"
#include "shape/geometry/recognition_context.h"

#include <cstddef>
#include <memory>

#include "shape/geometry/work_lists.h"
#include "workmem/code_pages.h"
#include "workmem/work_arena.h"

namespace NRR {
namespace Recognition {

class ShapeRecognizerV2 {
public:
    ShapeRecognizerV2();
    // A copy recognizes alike; it starts with a work arena of its own.
    ShapeRecognizerV2(const ShapeRecognizerV2&);
    ShapeRecognizerV2& operator=(const ShapeRecognizerV2&);
    ~ShapeRecognizerV2();

    // Never throws. Points with a NaN or infinite coordinate are left out of the strokes before
    // anything else; every index in a result refers to the caller's list. Any failure inside (memory
    // exhaustion included) gives an empty list. One call at a time per recognizer.
    std::vector<RecognitionResult> recognize(const VectorPointFVectors& strokes, const RecognitionContext& context) const;

    // Most bytes the work arena keeps mapped between calls: the large work lists of a scribble of
    // 10,000 random points, the loop search's cell grid (2 MB) and the stroke's parts (an 8 MB block
    // taken once), are not held at once, so a call of that size keeps all it used (8 MB).
    static constexpr std::size_t KeptWorkBytes = std::size_t(16) << 20;

    // Most bytes of stroke copies and corner lists kept between calls, about 40 bytes a point: those
    // of strokes beyond some 100,000 points are given back at the end of the call (a 10,000-point
    // scribble keeps 0.4 MB).
    static constexpr std::size_t KeptListBytes = std::size_t(4) << 20;

    // Points each of the one-stroke lists a recognizer has in place when it is made hold
    // (WorkLists::startWith): room for a stroke of some 1,000 points (5 seconds' writing at 200 Hz),
    // and its resampled form; the lists take 80 KB.
    static constexpr std::size_t StartingStrokePoints = 2048;

    // Bytes of the calling thread's stack written when a recognizer is made: a call goes about 20 KB
    // deep below its caller.
    static constexpr std::size_t StackOfACall = std::size_t(32) << 10;

    // Bytes of the work arena mapped in when a recognizer is made: the chunk a call's first work
    // lists come from.
    static constexpr std::size_t StartingWorkBytes = std::size_t(2) << 20;

    // Bytes of the C library's heap kept written for a call's small lists (workmem::HeapRoom): a
    // drawing of ten strokes needs more than the 128 KB pad the C library keeps at its heap's top on
    // its second call, when the first one's leftovers lie scattered in that pad.
    static constexpr std::size_t SmallListRoomBytes = std::size_t(256) << 10;

    // The recognizer's work memory, for tests and benchmarks.
    const workmem::WorkArena& workArena() const { return *arena; }
    const RecognitionAlgorithms::WorkLists& workLists() const { return *lists; }

private:
    // The large work lists of a call (they never outlive it), kept for the next call; a call
    // changes what it holds, not what it answers.
    std::unique_ptr<workmem::WorkArena> arena;
    // The copies of the strokes a call makes and the lists of their corners, kept for the next call in
    // the same way; whatever a result holds is copied out of them.
    std::unique_ptr<RecognitionAlgorithms::WorkLists> lists;
    workmem::HeapRoom heapRoom;
};

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_SHAPE_RECOGNIZER_H
