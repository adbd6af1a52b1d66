// Builds stroke models part by part for the tests of the joining and clean-up operations: straight
// parts between given corners and arc parts sampled from circles, with the points the parts cover.
#ifndef SHAPE_ANALYZERS_TESTS_PART_MODELS_H
#define SHAPE_ANALYZERS_TESTS_PART_MODELS_H

#include <cmath>
#include <ostream>

#include "shape/geometry/ellipse.h"
#include "shape/geometry/elliptic_arc.h"
#include "shape/geometry/shape_parts_info.h"

namespace NRR {
inline void PrintTo(const PointF& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace NRR

namespace testhelpers {

using NRR::PointF;
using NRR::PointFVector;
using NRR::RecognitionAlgorithms::ShapePart;
using NRR::RecognitionAlgorithms::ShapePartsInfo;

inline NRR::EllipticArc circleArc(PointF centre, float radius, float startAngle, float sweep)
{
    const double cx = centre.x;
    const double cy = centre.y;
    const NRR::Ellipse circle(1.0, 1.0, 0.0, -cx, -cy, cx * cx + cy * cy - static_cast<double>(radius) * radius);
    return NRR::EllipticArc(circle, startAngle, sweep);
}

class ModelBuilder {
public:
    explicit ModelBuilder(PointF start) : points{start} {}

    // A straight part from the current point; `steps` points along it.
    ModelBuilder& lineTo(PointF to, int steps = 4)
    {
        const PointF from = points.back();
        const int first = static_cast<int>(points.size()) - 1;
        for (int k = 1; k <= steps; ++k) {
            points.push_back(from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)));
        }
        ShapePart part(points, first, static_cast<int>(points.size()) - 1);
        part.segment = part.chord;
        parts.push_back(part);
        return *this;
    }

    // An arc part along the arc's own samples; it starts with a jump when the arc does not start at
    // the current point.
    ModelBuilder& arc(const NRR::EllipticArc& arc, unsigned samples = 16)
    {
        PointFVector along;
        arc.samplePoints(along, samples);
        int first = static_cast<int>(points.size()) - 1;
        if (!NRR::PointF::compare(points.back(), along.front())) {
            points.push_back(along.front());
            ++first;
        }
        points.insert(points.end(), along.begin() + 1, along.end());
        ShapePart part(points, first, static_cast<int>(points.size()) - 1);
        part.arc = arc;
        parts.push_back(part);
        return *this;
    }

    const PointF& current() const { return points.back(); }

    ShapePartsInfo build(unsigned strokeIndex, bool closed = false) const
    {
        return ShapePartsInfo(parts, points, strokeIndex, closed);
    }

private:
    PointFVector points;
    NRR::RecognitionAlgorithms::ShapePartVector parts;
};

// A polyline through the corners, one straight part per side.
inline ShapePartsInfo polylineModel(const PointFVector& corners, unsigned strokeIndex, bool closed = false)
{
    ModelBuilder builder(corners.front());
    for (std::size_t k = 1; k < corners.size(); ++k) {
        builder.lineTo(corners[k]);
    }
    return builder.build(strokeIndex, closed);
}

// The corners of a path of equal sides whose direction turns by the given angles (degrees) in turn.
inline PointFVector turningPath(PointF start, float side, const std::vector<float>& turns)
{
    PointFVector corners{start};
    float direction = 0.0f;
    for (std::size_t k = 0; k <= turns.size(); ++k) {
        corners.push_back(corners.back() + PointF(std::cos(direction), std::sin(direction)) * side);
        if (k < turns.size()) {
            direction += turns[k] * 3.14159265f / 180.0f;
        }
    }
    return corners;
}

}  // namespace testhelpers

#endif  // SHAPE_ANALYZERS_TESTS_PART_MODELS_H
