// Curves for the analyzer tests: ellipses given by centre and semi-axes, their arcs, and models of
// strokes made of given parts.
#ifndef SHAPE_ANALYZERS_TESTS_CURVE_MODELS_H
#define SHAPE_ANALYZERS_TESTS_CURVE_MODELS_H

#include <algorithm>
#include <cmath>

#include "shape/analyzers/tests/polygon_strokes.h"
#include "shape/geometry/elliptic_arc.h"
#include "shape/geometry/shape_parts_info.h"

namespace testhelpers {

// (x - cx)^2 / a^2 + (y - cy)^2 / b^2 = 1, a along x.
inline NRR::Ellipse axesEllipse(double cx, double cy, double a, double b)
{
    const double ia = 1.0 / (a * a);
    const double ib = 1.0 / (b * b);
    return NRR::Ellipse(ia, ib, 0.0, -cx * ia, -cy * ib, cx * cx * ia + cy * cy * ib - 1.0);
}

inline NRR::EllipticArc circleArc(double cx, double cy, double r, double startDegrees, double sweepDegrees)
{
    return NRR::EllipticArc(axesEllipse(cx, cy, r, r), static_cast<float>(startDegrees * M_PI / 180.0),
                            static_cast<float>(sweepDegrees * M_PI / 180.0));
}

// A straight part from a to b (indexes 0 and 1).
inline NRR::RecognitionAlgorithms::ShapePart straightPart(const NRR::PointF& a, const NRR::PointF& b)
{
    NRR::RecognitionAlgorithms::ShapePart part;
    part.chord = NRR::Line(a, b);
    part.segment = part.chord;
    return part;
}

inline NRR::RecognitionAlgorithms::ShapePart arcPart(const NRR::EllipticArc& arc)
{
    NRR::RecognitionAlgorithms::ShapePart part;
    part.arc = arc;
    part.chord = NRR::Line(arc.getStartPoint(), arc.getEndPoint());
    return part;
}

// A pen stroke along the ellipse of semi-axes a (turned by rotation) and b about the centre, from
// the parameter angle start over the given number of turns, a point about every 3 px, with a slow
// wobble of the given amplitude as a hand makes.
inline NRR::PointFVector ellipseStroke(const NRR::PointF& centre, float a, float b, double rotation, double start,
                                       double turns, float wobble = 0.0f)
{
    const double perimeter = M_PI * (3.0 * (a + b) - std::sqrt((3.0 * a + b) * (a + 3.0 * b)));
    const int n = std::max(8, static_cast<int>(perimeter * std::fabs(turns) / 3.0));
    NRR::PointFVector points;
    for (int k = 0; k <= n; ++k) {
        const double t = start + 2.0 * M_PI * turns * k / n;
        const double x = a * std::cos(t) + wobble * std::sin(0.31 * k);
        const double y = b * std::sin(t) + wobble * std::sin(0.23 * k + 1.0);
        points.emplace_back(static_cast<float>(centre.x + x * std::cos(rotation) - y * std::sin(rotation)),
                            static_cast<float>(centre.y + x * std::sin(rotation) + y * std::cos(rotation)));
    }
    return points;
}

// An open stroke decomposed into parts as the linearizer does.
inline NRR::RecognitionAlgorithms::ShapePartsInfo openModel(const NRR::PointFVector& stroke,
                                                            const NRR::Recognition::RecognitionContext& context)
{
    return decomposedModel(stroke, context, false);
}

// A stroke through the vertexes, a point every 3 px, with a slow wobble.
inline NRR::PointFVector polylineStroke(const NRR::PointFVector& vertexes, float wobble = 0.5f)
{
    NRR::PointFVector points;
    for (std::size_t k = 1; k < vertexes.size(); ++k) {
        const NRR::PointF a = vertexes[k - 1];
        const NRR::PointF b = vertexes[k];
        const int steps = std::max(2, static_cast<int>(NRR::PointF::distance(a, b) / 3.0f));
        for (int s = k == 1 ? 0 : 1; s <= steps; ++s) {
            points.push_back(a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps)));
        }
    }
    for (std::size_t k = 0; k < points.size(); ++k) {
        const float t = static_cast<float>(k);
        points[k] = points[k] + NRR::PointF(wobble * std::sin(0.3f * t), wobble * std::sin(0.21f * t + 1.0f));
    }
    return points;
}

}  // namespace testhelpers

#endif  // SHAPE_ANALYZERS_TESTS_CURVE_MODELS_H
