// The area a candidate shape encloses, and how well it coincides with the area of the user's stroke:
// the overlap score that weighs polygon candidates, and the distance-based similarity of two polylines
// that open shapes are weighed with.
#ifndef SHAPE_ANALYZERS_SHAPE_AREA_H
#define SHAPE_ANALYZERS_SHAPE_AREA_H

#include <array>
#include <cstddef>

#include "shape/geometry/point_vector.h"
#include "shape/geometry/rect.h"
#include "shape/geometry/shape_parts_info.h"
#include "shape/geometry/shape_type.h"

namespace NRR {
namespace Recognition {

class ShapeArea {
public:
    // points must outlive the area. For generated outlines bounds becomes the outline's bounds.
    ShapeArea(ShapeType type, const PointFVector& points, const RectF& bounds);

    // Inside the bounds (inclusive) and inside the shape by the type's own test; false for a type
    // without area.
    bool contains(const PointF& p) const;

    const PointFVector& getOutline() const { return outline; }
    const RectF& getBounds() const { return bounds; }

private:
    ShapeType type;
    const PointFVector* points;
    RectF bounds;
    PointFVector outline;
};

// The sample positions along one axis of the overlap grid over [low, high): from low + step / 2 in
// steps of (high - low) / 50 while below high. None for an empty, inverted or non-finite range; a
// walk whose step is lost to rounding ends there, and no walk takes more than MaxSamples.
class GridAxis {
public:
    static constexpr std::size_t MaxSamples = 128;

    GridAxis(float low, float high);

    const float* begin() const { return samples.data(); }
    const float* end() const { return samples.data() + count; }
    std::size_t size() const { return count; }

private:
    std::array<float, MaxSamples> samples;
    std::size_t count = 0;
};

// Samples inside both the candidate and the stroke over samples inside either, on a 50 x 50 grid over
// the union of their rectangles; 0 when no sample is inside either, 1 without a stroke model.
float overlapScore(ShapeType type, const PointFVector& vertexes,
                   const RecognitionAlgorithms::ShapePartsInfo* stroke);

// 1 for coinciding polylines, falling to 0 as their mean distance nears a tenth of their length; 0
// when either has no length to measure against.
float polylineSimilarity(const PointFVector& a, const PointFVector& b);

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_SHAPE_AREA_H
