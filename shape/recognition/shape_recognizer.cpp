// One recognition: stroke preparation, a fresh stage tree, and a copy of its result.
#include "recognition/shape_recognizer.h"

#include <algorithm>
#include <cmath>

#include "recognition/recognition_pipeline.h"

namespace NRR {
namespace Recognition {

ShapeRecognizerV2::ShapeRecognizerV2() : arena(new workmem::WorkArena(KeptWorkBytes)) {}

ShapeRecognizerV2::ShapeRecognizerV2(const ShapeRecognizerV2&) : ShapeRecognizerV2() {}

ShapeRecognizerV2& ShapeRecognizerV2::operator=(const ShapeRecognizerV2&) { return *this; }

ShapeRecognizerV2::~ShapeRecognizerV2() = default;

std::vector<RecognitionResult> ShapeRecognizerV2::recognize(const VectorPointFVectors& strokes,
                                                            const RecognitionContext& context) const
{
    const workmem::ScopedArena scope(arena.get());
    // Declared after the scope and before everything the call makes: it runs once the call's lists
    // are gone, and what they used beyond the kept limit goes back.
    struct TrimOnReturn {
        workmem::WorkArena& arena;
        ~TrimOnReturn() { arena.trim(); }
    } trimOnReturn{*arena};
    try {
        VectorPointFVectors prepared(strokes);
        for (PointFVector& stroke : prepared) {
            // A point without a position says nothing about the shape, and no stage could place it.
            stroke.erase(std::remove_if(stroke.begin(), stroke.end(),
                                        [](const PointF& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); }),
                         stroke.end());
            removeLoopInPlace(stroke);
        }
        const RecognitionResultsPtr results = runRecognitionPipeline(createRecognitionPipeline(), prepared, context);
        if (!results) {
            return std::vector<RecognitionResult>();
        }
        return *results;
    } catch (...) {
        // The caller is a Java thread: nothing may unwind into it.
        return std::vector<RecognitionResult>();
    }
}

}  // namespace Recognition
}  // namespace NRR
