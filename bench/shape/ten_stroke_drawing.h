// The 10-stroke drawing of shapes that the recognizer's benchmarks share (a square and a triangle
// drawn side by side, a closed round stroke, lines), so that the C++ and the Java figures are taken on
// the same strokes.
#ifndef BENCH_SHAPE_TEN_STROKE_DRAWING_H
#define BENCH_SHAPE_TEN_STROKE_DRAWING_H

#include <algorithm>
#include <cmath>

#include "shape/geometry/point_vector.h"

namespace inkshape_bench {

using NRR::PointF;
using NRR::PointFVector;
using NRR::VectorPointFVectors;

// A slightly wobbly straight stroke with a point every 4 pixels.
inline PointFVector line(PointF from, PointF to, int seed)
{
    PointFVector points;
    const float length = PointF::distance(from, to);
    const int steps = std::max(2, static_cast<int>(length / 4.0f));
    for (int k = 0; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        const float wobble = 0.6f * std::sin(static_cast<float>(k * 7 + seed));
        points.push_back(from + (to - from) * t + PointF(wobble, -wobble));
    }
    return points;
}

inline PointFVector roundStroke(PointF centre, float radius)
{
    PointFVector points;
    for (int k = 0; k <= 90; ++k) {
        const float a = 6.2f * static_cast<float>(k) / 90.0f;
        points.push_back(centre + PointF(std::cos(a), std::sin(a)) * radius);
    }
    return points;
}

inline VectorPointFVectors tenStrokeDrawing()
{
    return {
        line(PointF(0, 0), PointF(150, 0), 1),       line(PointF(155, 4), PointF(155, 150), 2),
        line(PointF(150, 155), PointF(4, 155), 3),   line(PointF(0, 150), PointF(0, 5), 4),
        line(PointF(300, 150), PointF(370, 10), 5),  line(PointF(376, 12), PointF(445, 150), 6),
        line(PointF(440, 155), PointF(305, 155), 7), roundStroke(PointF(650, 80), 70.0f),
        line(PointF(0, 300), PointF(400, 320), 8),   line(PointF(500, 300), PointF(700, 420), 9),
    };
}

}  // namespace inkshape_bench

#endif  // BENCH_SHAPE_TEN_STROKE_DRAWING_H
