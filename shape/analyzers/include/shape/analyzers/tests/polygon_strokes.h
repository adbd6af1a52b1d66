// Closed stroke models for the polygon tests: an ideal polygon drawn as a pen stroke (rotation, scale,
// start vertex, direction, jitter, rounded corners) and decomposed the way the recognizer does it.
#ifndef SHAPE_ANALYZERS_TESTS_POLYGON_STROKES_H
#define SHAPE_ANALYZERS_TESTS_POLYGON_STROKES_H

#include <algorithm>
#include <cmath>
#include <random>

#include "shape/geometry/primitives_extractor.h"
#include "shape/geometry/recognition_context.h"
#include "shape/geometry/shape_parts_info.h"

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
    bool open = false;   // the pen stops at the last vertex instead of closing the outline
};

// Points of the circular arc from a to b whose middle stands `bulge` chord lengths to the left of the
// direction a -> b (y downwards: left is (u.y, -u.x)), one about every 3 pixels, b included.
inline NRR::PointFVector arcSide(const NRR::PointF& a, const NRR::PointF& b, float bulge)
{
    const double chord = NRR::PointF::distance(a, b);
    const double sagitta = std::fabs(bulge) * chord;
    const double radius = (chord * chord / 4.0 + sagitta * sagitta) / (2.0 * sagitta);
    const double ux = (b.x - a.x) / chord;
    const double uy = (b.y - a.y) / chord;
    const double side = bulge > 0 ? 1.0 : -1.0;
    const double nx = side * uy;
    const double ny = -side * ux;
    const double mx = (a.x + b.x) / 2.0;
    const double my = (a.y + b.y) / 2.0;
    const double cx = mx + nx * (sagitta - radius);
    const double cy = my + ny * (sagitta - radius);
    const double half = std::atan2(chord / 2.0, radius - sagitta);
    const double apex = std::atan2(ny, nx);
    // Turning from the apex by -half or +half reaches a; walk from that end to the other.
    const double from = std::hypot(cx + radius * std::cos(apex - half) - a.x, cy + radius * std::sin(apex - half) - a.y) <
                                std::hypot(cx + radius * std::cos(apex + half) - a.x, cy + radius * std::sin(apex + half) - a.y)
                            ? -1.0
                            : 1.0;
    const int steps = std::max(8, static_cast<int>(2.0 * half * radius / 3.0));
    NRR::PointFVector points;
    for (int s = 1; s <= steps; ++s) {
        const double t = apex + from * half * (1.0 - 2.0 * s / steps);
        points.emplace_back(static_cast<float>(cx + radius * std::cos(t)), static_cast<float>(cy + radius * std::sin(t)));
    }
    points.back() = b;
    return points;
}

// The outline (any scale, centred anywhere) as a pen stroke in the given style. bulges, when given,
// has one value per side (outline[i] to outline[i + 1], the last side closing the outline): 0 for a
// straight side, else the side is a circular arc bulging that share of its length to the left of the
// outline's own direction, and only corners between two straight sides long enough for it are rounded.
inline NRR::PointFVector drawPolygon(const NRR::PointFVector& outline, const DrawStyle& style,
                                     const std::vector<float>& bulges = std::vector<float>())
{
    NRR::RectF box = NRR::RectF::boundingRect(outline);
    const float extent = std::max(box.getWidth(), box.getHeight());
    const NRR::PointF centre((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);
    NRR::PointFVector v;
    std::vector<float> sideBulge(1, 0.0f);  // sideBulge[k]: the side v[k - 1] -> v[k]
    const std::size_t n = outline.size();
    for (std::size_t k = 0; k < n; ++k) {
        // An open outline is walked from its first vertex to its last, or back.
        const std::size_t i = style.open ? (style.reversed ? n - 1 - k : k)
                                         : (style.reversed ? (style.start + n - k) % n : (style.start + k) % n);
        const NRR::PointF p = (outline[i] - centre) * (style.size / extent);
        v.push_back(NRR::PointF::rotate(p, NRR::PointF(0, 0), style.angle) + NRR::PointF(400, 400));
        if (k > 0) {
            // Forwards the side ends at i; backwards it is the outline's side starting at i.
            const std::size_t sideIndex = style.reversed ? i : (i + n - 1) % n;
            const float bulge = sideIndex < bulges.size() ? bulges[sideIndex] : 0.0f;
            sideBulge.push_back(style.reversed ? -bulge : bulge);
        }
    }
    if (!style.open) {
        v.push_back(v.front());
        const std::size_t sideIndex = style.reversed ? style.start % n : (style.start + n - 1) % n;
        const float bulge = sideIndex < bulges.size() ? bulges[sideIndex] : 0.0f;
        sideBulge.push_back(style.reversed ? -bulge : bulge);
    }
    std::mt19937 random(style.seed);
    const float radius = style.cornerRadius * style.size;
    const auto rounded = [&](std::size_t k) {  // the corner at v[k]
        if (k == 0 || k + 1 >= v.size()) {
            return false;
        }
        if (bulges.empty()) {
            return true;
        }
        return sideBulge[k] == 0.0f && sideBulge[k + 1] == 0.0f && NRR::PointF::distance(v[k - 1], v[k]) > 2.0f * radius &&
               NRR::PointF::distance(v[k], v[k + 1]) > 2.0f * radius;
    };
    NRR::PointFVector path;
    path.push_back(v.front());
    for (std::size_t k = 1; k < v.size(); ++k) {
        const NRR::PointF a = v[k - 1];
        const NRR::PointF b = v[k];
        if (sideBulge[k] != 0.0f) {
            const NRR::PointFVector arc = arcSide(a, b, sideBulge[k]);
            path.insert(path.end(), arc.begin(), arc.end());
            continue;
        }
        const float length = NRR::PointF::distance(a, b);
        const NRR::PointF u = (b - a) / length;
        const int steps = std::max(4, static_cast<int>(length / 3.0f));
        for (int s = 1; s <= steps; ++s) {
            const float t = length * s / steps;
            // Round the corner at b by cutting it over the last `radius` pixels of the side.
            if (rounded(k) && t > length - radius) {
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
            if (rounded(k - 1) && t < radius) {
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
    if (!style.open) {
        path.back() = path.front();
    }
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

#endif  // SHAPE_ANALYZERS_TESTS_POLYGON_STROKES_H
