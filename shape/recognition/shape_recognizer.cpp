// One recognition: stroke preparation, a fresh stage tree, and a copy of its result.
#include "shape/recognition/shape_recognizer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "shape/recognition/recognition_pipeline.h"
#include "workmem/code_pages.h"

namespace NRR {
namespace Recognition {

ShapeRecognizerV2::ShapeRecognizerV2()
    : arena(new workmem::WorkArena(KeptWorkBytes)), lists(new RecognitionAlgorithms::WorkLists(KeptListBytes))
{
    // The code and static data of a recognition (the C and math libraries' included), the stack it
    // goes down and the memory it takes, mapped in now rather than by the first stroke.
    workmem::MapInCodeAndDataOf(reinterpret_cast<const void*>(&runRecognitionPipeline));
    workmem::MapInCLibrary();
    workmem::MapInMathLibrary();
    workmem::MapInStack(StackOfACall);
    lists->startWith(StartingStrokePoints);
    arena->mapIn(StartingWorkBytes);
    // Room in the C library's heap for the small lists of a call (results, candidates, their shapes'
    // properties, the analyzers of every stroke unit), kept written between calls.
    heapRoom = workmem::HeapRoom(SmallListRoomBytes);
}

ShapeRecognizerV2::ShapeRecognizerV2(const ShapeRecognizerV2&) : ShapeRecognizerV2() {}

ShapeRecognizerV2& ShapeRecognizerV2::operator=(const ShapeRecognizerV2&) { return *this; }

ShapeRecognizerV2::~ShapeRecognizerV2() = default;

std::vector<RecognitionResult> ShapeRecognizerV2::recognize(const VectorPointFVectors& strokes,
                                                            const RecognitionContext& context) const
{
    const workmem::ScopedArena scope(arena.get());
    const RecognitionAlgorithms::ScopedWorkLists listsScope(lists.get());
    // Declared after the scopes and before everything the call makes: it runs once the call's lists
    // are gone, and what they used beyond the kept limits goes back.
    struct TrimOnReturn {
        RecognitionAlgorithms::WorkLists& lists;
        workmem::WorkArena& arena;
        ~TrimOnReturn()
        {
            lists.trim();
            arena.trim();
        }
    } trimOnReturn{*lists, *arena};
    try {
        // The copy of the strokes lives in the lists this recognizer kept from its last call (the slots
        // are free here); they go back when the call ends, before the copy goes.
        VectorPointFVectors prepared(strokes.size());
        std::vector<RecognitionAlgorithms::KeptSlot<PointFVector>> kept;
        kept.reserve(strokes.size());
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            PointFVector& stroke = prepared[i];
            kept.emplace_back(lists.get(), RecognitionAlgorithms::preparedStrokeSlot(i), stroke);
            stroke.reserve(strokes[i].size());
            // A point without a position says nothing about the shape, and no stage could place it.
            std::copy_if(strokes[i].begin(), strokes[i].end(), std::back_inserter(stroke),
                         [](const PointF& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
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
