// Closed stroke models for the polygon tests: an ideal polygon drawn as a pen stroke (rotation, scale,
// start vertex, direction, jitter, rounded corners) and decomposed the way the recognizer does it.
#ifndef SHAPE_RECOGNITION_TESTS_POLYGON_STROKES_H
#define SHAPE_RECOGNITION_TESTS_POLYGON_STROKES_H

#include <algorithm>
#include <cmath>
#include <random>

#include "geometry/primitives_extractor.h"
#include "geometry/recognition_context.h"
#include "geometry/shape_parts_info.h"

namespace testhelpers {

// Straight parts between consecutive vertexes of the densely sampled closed polygon.
inline NRR::RecognitionAlgorithms::ShapePartsInfo idealClosedModel(const NRR::PointFVector& polygon)
{
    NRR::PointFVector points;
    NRR::RecognitionAlgorithms::ShapePartVector parts;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const NRR::PointF& a = polygon[k];
        const NRR::PointF& b = polygon[(k + 1) % polygon.size()];
        const int first = static_cast<int>(points.size());
        for (int s = 0; s < 20; ++s) {
            points.push_back(a + (b - a) * (s / 20.0f));
        }
        points.push_back(b);
        NRR::RecognitionAlgorithms::ShapePart part(points, first, static_cast<int>(points.size()) - 1);
        part.segment = part.chord;
        parts.push_back(part);
    }
    return NRR::RecognitionAlgorithms::ShapePartsInfo(parts, points, 0, true);
}

struct DrawStyle {
    double angle;        // rotation of the outline, radians
    float size;          // longest extent, pixels
    unsigned start;      // vertex the pen starts at
    bool reversed;       // drawn the other way round
    float jitter;        // share of the size
    float cornerRadius;  // share of the size
    unsigned seed;
};

// The outline (any scale, centred anywhere) as a closed pen stroke in the given style.
inline NRR::PointFVector drawPolygon(const NRR::PointFVector& outline, const DrawStyle& style)
{
    NRR::RectF box = NRR::RectF::boundingRect(outline);
    const float extent = std::max(box.getWidth(), box.getHeight());
    const NRR::PointF centre((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);
    NRR::PointFVector v;
    const std::size_t n = outline.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = style.reversed ? (style.start + n - k) % n : (style.start + k) % n;
        const NRR::PointF p = (outline[i] - centre) * (style.size / extent);
        v.push_back(NRR::PointF::rotate(p, NRR::PointF(0, 0), style.angle) + NRR::PointF(400, 400));
    }
    v.push_back(v.front());
    std::mt19937 random(style.seed);
    const float radius = style.cornerRadius * style.size;
    NRR::PointFVector path;
    path.push_back(v.front());
    for (std::size_t k = 1; k < v.size(); ++k) {
        const NRR::PointF a = v[k - 1];
        const NRR::PointF b = v[k];
        const float length = NRR::PointF::distance(a, b);
        const NRR::PointF u = (b - a) / length;
        const int steps = std::max(4, static_cast<int>(length / 3.0f));
        for (int s = 1; s <= steps; ++s) {
            const float t = length * s / steps;
            // Round the corner at b by cutting it over the last `radius` pixels of the side.
            if (k + 1 < v.size() && t > length - radius) {
                const NRR::PointF next = v[k + 1] - b;
                const NRR::PointF w = next / next.length();
                const float into = t - (length - radius);
                const float f = into / radius;
                const NRR::PointF corner = b - u * radius;
                const NRR::PointF exit = b + w * radius;
                const NRR::PointF q = corner * ((1 - f) * (1 - f)) + b * (2 * f * (1 - f)) + exit * (f * f);
                path.push_back(q);
                continue;
            }
            if (k > 1 && t < radius) {
                continue;  // covered by the previous corner
            }
            path.push_back(a + u * t);
        }
    }
    // Hand tremor is smooth: a slow wobble of the given amplitude, not independent noise per sample.
    std::uniform_real_distribution<float> phase(0.0f, 6.2831855f);
    const float px = phase(random);
    const float py = phase(random);
    const float amplitude = style.jitter * style.size;
    for (std::size_t k = 1; k + 1 < path.size(); ++k) {
        path[k].x += amplitude * std::sin(0.05f * static_cast<float>(k) + px);
        path[k].y += amplitude * std::sin(0.043f * static_cast<float>(k) + py);
    }
    path.back() = path.front();
    return path;
}

// The stroke decomposed into parts as the linearizer does (without its trimming of end hooks).
inline NRR::RecognitionAlgorithms::ShapePartsInfo decomposedModel(const NRR::PointFVector& stroke,
                                                                  const NRR::Recognition::RecognitionContext& context,
                                                                  bool closed)
{
    using namespace NRR::RecognitionAlgorithms;
    const NRR::RectF box = NRR::RectF::boundingRect(stroke);
    const PrimitivesExtractor extractor(PrimitivesExtractionParams::forStroke(context, box));
    NRR::PointFVector points = stroke;
    std::vector<unsigned> corners;
    extractor.findSharpCorners(points, corners);
    extractor.mergeCloseCorners(points, corners);
    NRR::PointFVector resampled;
    std::vector<unsigned> resampledCorners;
    extractor.resampleBetweenCorners(points, corners, resampled, resampledCorners);
    const ShapePartVector parts = extractor.extract(resampled, resampledCorners, true);
    return ShapePartsInfo(parts, resampled, 0, closed);
}

// The stroke decomposed, and closed.
inline NRR::RecognitionAlgorithms::ShapePartsInfo closedModel(const NRR::PointFVector& stroke,
                                                              const NRR::Recognition::RecognitionContext& context)
{
    return decomposedModel(stroke, context, true);
}

}  // namespace testhelpers

#endif  // SHAPE_RECOGNITION_TESTS_POLYGON_STROKES_H
