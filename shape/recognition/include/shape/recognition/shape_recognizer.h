// NRR::Recognition::ShapeRecognizerV2, the front door of the shape recognizer: pen strokes and a
// context in, groups of candidate shapes with the indexes of their strokes out.
#ifndef SHAPE_RECOGNITION_SHAPE_RECOGNIZER_H
#define SHAPE_RECOGNITION_SHAPE_RECOGNIZER_H

#include "shape/recognition/recognition_result.h"
#include "shape/geometry/recognition_context.h"

namespace NRR {
namespace Recognition {

class ShapeRecognizerV2 {
public:
    // Never throws. Points with a NaN or infinite coordinate are left out of the strokes before
    // anything else; every index in a result refers to the caller's list. Any failure inside (memory
    // exhaustion included) gives an empty list.
    std::vector<RecognitionResult> recognize(const VectorPointFVectors& strokes, const RecognitionContext& context) const;
};

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_SHAPE_RECOGNIZER_H
