// NRR::Recognition::ShapeRecognizerV2, the front door of the shape recognizer: pen strokes and a
// context in, groups of candidate shapes with the indexes of their strokes out.
#ifndef SHAPE_RECOGNITION_SHAPE_RECOGNIZER_H
#define SHAPE_RECOGNITION_SHAPE_RECOGNIZER_H

#include "recognition/recognition_result.h"
#include "geometry/recognition_context.h"

#include <cstddef>
#include <memory>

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
    // 10,000 random points, the loop search's cell table (8 MB) and the stroke's parts (up to 4.7 MB,
    // an 8 MB block), are not held at once, so a call of that size keeps all it used.
    static constexpr std::size_t KeptWorkBytes = std::size_t(16) << 20;

    // The recognizer's work memory, for tests and benchmarks.
    const workmem::WorkArena& workArena() const { return *arena; }

private:
    // The large work lists of a call (they never outlive it), kept for the next call; a call
    // changes what it holds, not what it answers.
    std::unique_ptr<workmem::WorkArena> arena;
};

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_SHAPE_RECOGNIZER_H
