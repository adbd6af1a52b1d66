// Joining the stroke models of one drawing end to end, and deciding whether a single model closes on
// itself. People draw one shape with several strokes and close shapes loosely, so both measure the
// gaps between stroke ends against limits that follow the screen density and the drawing's size.
#ifndef SHAPE_RECOGNITION_STROKE_JOINING_H
#define SHAPE_RECOGNITION_STROKE_JOINING_H

#include <vector>

#include "shape/geometry/rect.h"
#include "shape/geometry/recognition_context.h"
#include "shape/geometry/shape_parts_info.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

struct StrokeJoinParams {
    StrokeJoinParams(float minJoinDistance, float maxJoinDistance, float relativeJoinDistance, float sizeCap);
    // 15/96 and 40/96 inch, 0.1457 of the drawing's size (more for small drawings), cap 0.6.
    static StrokeJoinParams fromContext(const RecognitionContext& context, const RectF& bounds);

    float minJoinDistance;       // pixels
    float maxJoinDistance;       // pixels
    float relativeJoinDistance;  // of the size of the two strokes' bounds
    float sizeCap;               // of that size, when the relative distance falls below the minimum
};

struct ClosureParams {
    ClosureParams(float relativeGap, float gapDistance);
    // 0.23 of the model's size (more for small models), 15/96 inch.
    static ClosureParams fromContext(const RecognitionContext& context,
                                     const RecognitionAlgorithms::ShapePartsInfo& model);

    float relativeGap;  // of the model's size
    float gapDistance;  // pixels
};

// value, doubled for drawings under 0.3 inch across and scaled down linearly to value itself at 0.6
// inch. An unknown density (0, or no usable number) leaves value unchanged.
float scaleForDrawingSize(float value, float ppi, const RectF& rect);

// The union of two bounding rectangles; a rectangle without any extent (the bounds of no points) does
// not count, and two of them give the all-zero rectangle.
RectF uniteBounds(const RectF& a, const RectF& b);

// The stretch where two parallel chords lie side by side, measured on the longer one; the invalid line
// when they do not overlap.
Line chordOverlap(const Line& first, const Line& second);

// The models joined into chains and closed loops, reversed where needed; the input is not changed.
// The loop search is bounded (see StrokeJoinLimits); below the bound it finds the best loops.
std::vector<RecognitionAlgorithms::ShapePartsInfo> joinStrokes(
    const StrokeJoinParams& params, const std::vector<RecognitionAlgorithms::ShapePartsInfo>& models,
    const RectF& bounds);

// Sets the model's closed flag from how its end comes back to its start; true when the flag changed.
bool updateClosedState(const ClosureParams& params, RecognitionAlgorithms::ShapePartsInfo& model);

// Bounds of the loop search of joinStrokes. The search tries every loop through the free stroke ends,
// which grows exponentially with the strokes of a cluster: a hatched area of short strokes that meet
// would otherwise never finish. A search that hits a bound keeps the best loop it found so far.
struct StrokeJoinLimits {
    static constexpr unsigned MaxLoopModels = 16;             // strokes in one loop
    static constexpr unsigned MaxVisitsPerStart = 4096;       // search steps for one starting end
    static constexpr unsigned MaxVisitsPerCall = 1u << 16;    // search steps of one join
};

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_STROKE_JOINING_H
