// Seeded scribbles, single strokes of any length: a pen sweeping back and forth over a word-sized box
// (a user scratching a word out), and a pen jumping between random points of a square (the worst case
// of a scribble: every segment long), and a hostile stroke that reaches millions of pixels out with
// few points. The generators are integer-only up to one exact scaling, so a
// seed gives the same points on every compiler and target (the standard distributions do not promise
// that).
#ifndef SHAPE_GEOMETRY_TESTS_SCRIBBLE_STROKES_H
#define SHAPE_GEOMETRY_TESTS_SCRIBBLE_STROKES_H

#include <cstdint>

#include "geometry/point_vector.h"

namespace inkshape_test {

// splitmix64: a fixed, well-mixed sequence from any seed.
class ScribbleRandom {
public:
    explicit ScribbleRandom(std::uint64_t seed) : state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // An integer in [0, n), n > 0.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state;
};

// Quarter pixels: every coordinate below 2^22 pixels is exact in a float.
inline NRR::PointF quarterPixels(int x, int y)
{
    return NRR::PointF(0.25f * static_cast<float>(x), 0.25f * static_cast<float>(y));
}

// count points sweeping left and right across a width x height box at (100, 100), steps of step to
// 2 x step pixels along the sweep, drifting up and down, turning at the box's sides and now and then
// before them.
inline NRR::PointFVector zigzagScribble(std::uint64_t seed, int count, int width, int height, int step)
{
    ScribbleRandom random(seed);
    NRR::PointFVector points;
    points.reserve(static_cast<std::size_t>(count));
    const int w = 4 * width, h = 4 * height, s = 4 * step;
    int x = random.below(w), y = random.below(h);
    int direction = 1, dy = 0;
    for (int k = 0; k < count; ++k) {
        points.push_back(quarterPixels(400 + x, 400 + y));
        if (random.below(8) == 0) {
            dy = (random.below(9) - 4) * s / 4;
        }
        x += direction * (s + random.below(s + 1)) + random.below(5) - 2;
        y += dy + random.below(5) - 2;
        if (x < 0 || x >= w || random.below(40) == 0) {
            direction = -direction;
            x = x < 0 ? 0 : (x >= w ? w - 1 : x);
        }
        if (y < 0 || y >= h) {
            dy = -dy;
            y = y < 0 ? 0 : h - 1;
        }
    }
    return points;
}

// count points at random over a side x side square at (100, 100).
inline NRR::PointFVector randomPointScribble(std::uint64_t seed, int count, int side)
{
    ScribbleRandom random(seed);
    NRR::PointFVector points;
    points.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const int x = random.below(4 * side);
        points.push_back(quarterPixels(400 + x, 400 + random.below(4 * side)));
    }
    return points;
}

// A stroke of 127 points that spans 7.2 million pixels along x, as fuzzing found it: one segment out,
// one 4.2 million back and up 1,000, then a wandering tail of whole-pixel steps. Walked cell by cell
// on unit cells, its ends alone pass more than 11 million cells.
inline NRR::PointFVector farReachingStroke(std::uint64_t seed)
{
    ScribbleRandom random(seed);
    NRR::PointFVector points{NRR::PointF(0, 0), NRR::PointF(7.2e6f, 0), NRR::PointF(3.0e6f, 1000)};
    int x = 3000000, y = 1000;
    while (points.size() < 127) {
        x += random.below(81) - 40;
        y += random.below(81) - 40;
        points.push_back(NRR::PointF(static_cast<float>(x), static_cast<float>(y)));
    }
    return points;
}

}  // namespace inkshape_test

#endif  // SHAPE_GEOMETRY_TESTS_SCRIBBLE_STROKES_H
