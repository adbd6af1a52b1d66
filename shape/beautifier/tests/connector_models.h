// Stroke models made of given pieces for the connector tests: each piece is a straight run between
// two points or a circular arc, sampled about every 3 units into the model's points, with a part over
// its index range.
#ifndef SHAPE_BEAUTIFIER_TESTS_CONNECTOR_MODELS_H
#define SHAPE_BEAUTIFIER_TESTS_CONNECTOR_MODELS_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "shape/geometry/ellipse.h"
#include "shape/geometry/elliptic_arc.h"
#include "shape/geometry/shape_parts_info.h"

namespace testhelpers {

struct Piece {
    bool arc;
    NRR::PointF from;   // straight: from -> to
    NRR::PointF to;
    NRR::PointF centre;  // arc: centre, radius, start and sweep in degrees
    float radius;
    double start;
    double sweep;
};

inline Piece straightPiece(const NRR::PointF& from, const NRR::PointF& to) { return Piece{false, from, to, {}, 0, 0, 0}; }

inline Piece arcPiece(const NRR::PointF& centre, float radius, double startDegrees, double sweepDegrees)
{
    return Piece{true, {}, {}, centre, radius, startDegrees, sweepDegrees};
}

// The pieces' own models in one: pieces that do not meet are still parts of the one model.
inline NRR::RecognitionAlgorithms::ShapePartsInfo piecesModel(const std::vector<Piece>& pieces, bool closed = false)
{
    using NRR::PointF;
    NRR::PointFVector points;
    NRR::RecognitionAlgorithms::ShapePartVector parts;
    for (const Piece& piece : pieces) {
        const int first = static_cast<int>(points.size());
        if (!piece.arc) {
            const int steps = std::max(2, static_cast<int>(PointF::distance(piece.from, piece.to) / 3.0f));
            for (int s = 0; s <= steps; ++s) {
                points.push_back(piece.from + (piece.to - piece.from) * (static_cast<float>(s) / static_cast<float>(steps)));
            }
            NRR::RecognitionAlgorithms::ShapePart part(points, first, static_cast<int>(points.size()) - 1);
            part.segment = part.chord;
            parts.push_back(part);
            continue;
        }
        const double r = piece.radius;
        const NRR::Ellipse circle(1.0 / (r * r), 1.0 / (r * r), 0.0, -piece.centre.x / (r * r), -piece.centre.y / (r * r),
                                  (piece.centre.x * piece.centre.x + piece.centre.y * piece.centre.y) / (r * r) - 1.0);
        const double start = piece.start * M_PI / 180.0;
        const double sweep = piece.sweep * M_PI / 180.0;
        const int steps = std::max(4, static_cast<int>(r * std::fabs(sweep) / 3.0));
        for (int s = 0; s <= steps; ++s) {
            const double a = start + sweep * s / steps;
            points.emplace_back(piece.centre.x + static_cast<float>(r * std::cos(a)), piece.centre.y + static_cast<float>(r * std::sin(a)));
        }
        NRR::RecognitionAlgorithms::ShapePart part(points, first, static_cast<int>(points.size()) - 1);
        part.arc = NRR::EllipticArc(circle, static_cast<float>(start), static_cast<float>(sweep));
        parts.push_back(part);
    }
    return NRR::RecognitionAlgorithms::ShapePartsInfo(parts, points, 0, closed);
}

}  // namespace testhelpers

#endif  // SHAPE_BEAUTIFIER_TESTS_CONNECTOR_MODELS_H
