// One recognition: stroke preparation, a fresh stage tree, and a copy of its result.
#include "shape/recognition/shape_recognizer.h"

#include <algorithm>
#include <cmath>

#include "shape/recognition/recognition_pipeline.h"

namespace NRR {
namespace Recognition {

std::vector<RecognitionResult> ShapeRecognizerV2::recognize(const VectorPointFVectors& strokes,
                                                            const RecognitionContext& context) const
{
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
