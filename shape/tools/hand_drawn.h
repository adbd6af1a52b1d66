// Seeded hand-drawn ink for the shape survey tools: ideal outlines (boxes with rounded corners,
// diamonds, parallelograms, ellipses, stadiums) turned into pen strokes the way a hand draws them, with
// a slight tilt, a slow wobble of the outline, an uneven pen speed, a start anywhere on the outline, a
// gap or an overlap where the stroke closes, small hooks where the pen lands and lifts, and jitter.
// The generator's output is fixed by this code alone (no standard-library distribution), so a seed
// gives the same ink on every machine.
#ifndef SHAPE_TOOLS_HAND_DRAWN_H
#define SHAPE_TOOLS_HAND_DRAWN_H

#include <cstdint>

#include "shape/geometry/point_vector.h"

namespace inkshape_tools {

// SplitMix64: a small generator whose sequence depends on the seed only.
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}
    std::uint64_t next();
    // Uniform in [lo, hi).
    float uniform(float lo, float hi);
    bool chance(float p) { return uniform(0.0f, 1.0f) < p; }

private:
    std::uint64_t state;
};

// Ideal closed outlines, densely sampled (a point every pixel or so), the first point not repeated.
NRR::PointFVector boxOutline(const NRR::PointF& centre, float width, float height, float cornerRadius);
NRR::PointFVector diamondOutline(const NRR::PointF& centre, float width, float height);
NRR::PointFVector parallelogramOutline(const NRR::PointF& centre, float width, float height, float skew);
NRR::PointFVector ellipseOutline(const NRR::PointF& centre, float width, float height);
// Two straight sides joined by half circles: width is the whole length, height the diameter of the ends.
NRR::PointFVector stadiumOutline(const NRR::PointF& centre, float width, float height);

// How much a hand strays from the ideal outline.
struct HandStyle {
    float tiltDegrees = 3.0f;      // the drawing is turned by up to this much
    float wobble = 0.012f;         // slow waves across the outline, as a share of the smaller extent
    float jitter = 0.6f;           // pixels, each point
    float minStep = 2.0f;          // pen speed: pixels between samples
    float maxStep = 5.0f;
    float closeGap = 0.03f;        // the stroke stops up to this share of the outline short ...
    float closeOverlap = 0.06f;    // ... or runs on up to this share past its start
    float hookChance = 0.2f;       // a short hook where the pen lands or lifts
};

// One stroke around the closed outline, drawn in either direction from a random start.
NRR::PointFVector drawClosed(const NRR::PointFVector& outline, const HandStyle& style, Random& random);

// One stroke through the points (an open path), sampled and jittered the same way.
NRR::PointFVector drawOpen(const NRR::PointFVector& path, const HandStyle& style, Random& random);

}  // namespace inkshape_tools

#endif  // SHAPE_TOOLS_HAND_DRAWN_H
