// Helpers with which the composite shapes build their outlines and lengths out of simpler shapes (lines,
// arcs, curves, ellipses) that the properties factory makes from some of their defining points.
#ifndef SHAPE_GEOMETRY_OUTLINE_PIECES_H
#define SHAPE_GEOMETRY_OUTLINE_PIECES_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "shape/geometry/shape_properties_base.h"

namespace NRR {
namespace Recognition {

using PiecePtrs = std::vector<ShapePropertiesPtr>;

// acos of a cosine formed from rounded lengths, which can land just outside [-1, 1] where acos has no
// value.
inline float clampedAcos(float cosine) { return std::acos(std::max(-1.0f, std::min(1.0f, cosine))); }

inline PointF midpoint(const PointF& a, const PointF& b) { return PointF((a.x + b.x) / 2, (a.y + b.y) / 2); }

// The first list of the piece's outline with n points. A piece of no length (a straight join whose two
// ends are equal) has no outline with more points than it has; it is drawn as n points at its place,
// so the composite outline keeps its point count and never reads a list that does not exist.
PointFVector pieceOutline(const ShapePropertiesBase& piece, unsigned n);

// A piece to make: a shape of the type from the points.
struct PieceSpec {
    ShapeType type;
    PointFVector points;
};

// The pieces made by the factory, in order; empty when it makes any of them not.
PiecePtrs makePieces(const std::vector<PieceSpec>& specs);

// One stroke per spec, each the piece's outline with n points (pieceOutline); no strokes at all when the
// factory makes any of the pieces not.
VectorPointFVectors strokesOf(const std::vector<PieceSpec>& specs, unsigned n);

// Sum of the pieces' lengths in order.
float piecesLength(const PiecePtrs& pieces);

// The length and outline of the points read as an open polyline (an Unknown shape): what a shape with
// more points than its pieces use reports.
float openPolylineLength(const PointFVector& points);
VectorPointFVectors openPolylineOutline(const PointFVector& points, unsigned n);

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_OUTLINE_PIECES_H
