// One recognition: stroke preparation, a fresh stage tree, and a copy of its result.
#include "shape/recognition/shape_recognizer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "shape/recognition/recognition_pipeline.h"

namespace NRR {
namespace Recognition {

ShapeRecognizerV2::ShapeRecognizerV2()
    : arena(new workmem::WorkArena(KeptWorkBytes)), lists(new RecognitionAlgorithms::WorkLists(KeptListBytes))
{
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
        // The copy of the strokes lives in the lists this recognizer kept from its last call; they go
        // back when the call ends.
        struct PreparedStrokes {
            RecognitionAlgorithms::WorkLists& lists;
            VectorPointFVectors strokes;
            ~PreparedStrokes()
            {
                for (std::size_t i = 0; i < strokes.size(); ++i) {
                    lists.givePoints(RecognitionAlgorithms::preparedStrokeSlot(i), std::move(strokes[i]));
                }
            }
        } prepared{*lists, VectorPointFVectors()};
        prepared.strokes.reserve(strokes.size());
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            prepared.strokes.emplace_back();
            PointFVector& stroke = prepared.strokes.back();
            lists->takePoints(RecognitionAlgorithms::preparedStrokeSlot(i), stroke);  // slots are free here
            stroke.reserve(strokes[i].size());
            // A point without a position says nothing about the shape, and no stage could place it.
            std::copy_if(strokes[i].begin(), strokes[i].end(), std::back_inserter(stroke),
                         [](const PointF& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
            removeLoopInPlace(stroke);
        }
        const RecognitionResultsPtr results = runRecognitionPipeline(createRecognitionPipeline(), prepared.strokes, context);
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
