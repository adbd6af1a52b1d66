// A small generator of realistic pen strokes for the decomposition tests: polylines with rounded
// corners, circles and arcs, sampled unevenly, with hand jitter and hooks where the pen lands and lifts.
// Every stroke is seeded, so a failing case repeats.
#ifndef SHAPE_GEOMETRY_TESTS_STROKE_GENERATOR_H
#define SHAPE_GEOMETRY_TESTS_STROKE_GENERATOR_H

#include <cmath>
#include <random>

#include "shape/geometry/point_vector.h"

namespace testhelpers {

class StrokeGenerator {
public:
    explicit StrokeGenerator(unsigned seed) : random(seed) {}

    // The polyline through the vertexes, each corner rounded with the given radius, sampled at steps
    // drawn from [minStep, maxStep] pixels.
    NRR::PointFVector roundedPolyline(const NRR::PointFVector& vertexes, float cornerRadius, float minStep,
                                      float maxStep)
    {
        NRR::PointFVector path;
        path.push_back(vertexes.front());
        for (std::size_t i = 1; i + 1 < vertexes.size(); ++i) {
            const NRR::PointF& a = vertexes[i - 1];
            const NRR::PointF& b = vertexes[i];
            const NRR::PointF& c = vertexes[i + 1];
            const NRR::PointF in = unit(b - a);
            const NRR::PointF out = unit(c - b);
            // A quadratic blend between the points cornerRadius before and after the vertex.
            const NRR::PointF p0 = b - in * cornerRadius;
            const NRR::PointF p2 = b + out * cornerRadius;
            path.push_back(p0);
            for (int k = 1; k < 8; ++k) {
                const float t = k / 8.0f;
                path.push_back(p0 * ((1 - t) * (1 - t)) + b * (2 * t * (1 - t)) + p2 * (t * t));
            }
            path.push_back(p2);
        }
        path.push_back(vertexes.back());
        return resample(path, minStep, maxStep);
    }

    // An arc of the circle from startAngle over sweep (radians), sampled at uneven steps.
    NRR::PointFVector arc(const NRR::PointF& centre, float radius, float startAngle, float sweep, float minStep,
                          float maxStep)
    {
        NRR::PointFVector path;
        const int n = 720;
        for (int k = 0; k <= n; ++k) {
            const double t = startAngle + sweep * static_cast<double>(k) / n;
            path.emplace_back(centre.x + radius * static_cast<float>(std::cos(t)),
                              centre.y + radius * static_cast<float>(std::sin(t)));
        }
        return resample(path, minStep, maxStep);
    }

    // Moves every point by up to amplitude pixels in each direction.
    void jitter(NRR::PointFVector& points, float amplitude)
    {
        std::uniform_real_distribution<float> d(-amplitude, amplitude);
        for (NRR::PointF& p : points) {
            p.x += d(random);
            p.y += d(random);
        }
    }

    // Prepends and appends a short hook of the given length turning sharply away from the stroke.
    void addEndHooks(NRR::PointFVector& points, float length)
    {
        const NRR::PointF startDir = unit(points[1] - points[0]);
        const NRR::PointF endDir = unit(points[points.size() - 1] - points[points.size() - 2]);
        const NRR::PointF hookStart = points.front() + NRR::PointF(-startDir.y, startDir.x) * length;
        const NRR::PointF hookEnd = points.back() + NRR::PointF(endDir.y, -endDir.x) * length;
        NRR::PointFVector result;
        for (int k = 0; k < 3; ++k) {
            result.push_back(hookStart + (points.front() - hookStart) * (k / 3.0f));
        }
        result.insert(result.end(), points.begin(), points.end());
        for (int k = 1; k <= 3; ++k) {
            result.push_back(points.back() + (hookEnd - points.back()) * (k / 3.0f));
        }
        points = result;
    }

private:
    static NRR::PointF unit(const NRR::PointF& v) { return v / v.length(); }

    // Walks the path and emits points at random arc-length steps, always keeping the last point.
    NRR::PointFVector resample(const NRR::PointFVector& path, float minStep, float maxStep)
    {
        std::uniform_real_distribution<float> d(minStep, maxStep);
        NRR::PointFVector out{path.front()};
        float next = d(random);
        float walked = 0.0f;
        for (std::size_t i = 1; i < path.size(); ++i) {
            const NRR::PointF a = path[i - 1];
            const NRR::PointF b = path[i];
            const float l = (b - a).length();
            while (walked + l >= next) {
                const float t = (next - walked) / l;
                out.push_back(a + (b - a) * t);
                next += d(random);
            }
            walked += l;
        }
        if ((out.back() - path.back()).length() > 1e-3f) {
            out.push_back(path.back());
        }
        return out;
    }

    std::mt19937 random;
};

}  // namespace testhelpers

#endif  // SHAPE_GEOMETRY_TESTS_STROKE_GENERATOR_H
