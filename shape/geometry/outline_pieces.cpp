// Pieces of composite outlines, made through the factory so that each piece is measured and drawn by
// its own class.
#include "outline_pieces.h"

#include "shape/geometry/shape_properties_factory.h"

namespace NRR {
namespace Recognition {

// Further lists are dropped, so this suits pieces drawn as a single stroke. A piece with neither
// outline nor points gives an empty list, the one case in which the fallback does not yield n
// points.
PointFVector pieceOutline(const ShapePropertiesBase& piece, unsigned n)
{
    const VectorPointFVectors lists = piece.generatePoints(n);
    if (!lists.empty()) {
        return lists.front();
    }
    const PointFVector& own = piece.getPoints();
    return own.empty() ? PointFVector() : PointFVector(n, own.front());
}

PiecePtrs makePieces(const std::vector<PieceSpec>& specs)
{
    PiecePtrs pieces;
    pieces.reserve(specs.size());
    for (const PieceSpec& spec : specs) {
        ShapePropertiesPtr piece = ShapePropertiesFactory::create(spec.type, spec.points);
        if (!piece) {
            // Pieces already made are dropped too, so callers never see a partial list whose
            // indices no longer match the specs.
            return PiecePtrs();
        }
        pieces.push_back(piece);
    }
    return pieces;
}

VectorPointFVectors strokesOf(const std::vector<PieceSpec>& specs, unsigned n)
{
    VectorPointFVectors strokes;
    // The temporary vector lives until the loop ends, which keeps the pieces alive while they are
    // drawn.
    for (const ShapePropertiesPtr& piece : makePieces(specs)) {
        strokes.push_back(pieceOutline(*piece, n));
    }
    return strokes;
}

float piecesLength(const PiecePtrs& pieces)
{
    float sum = 0.0f;
    for (const ShapePropertiesPtr& piece : pieces) {
        sum += piece->length();
    }
    return sum;
}

float openPolylineLength(const PointFVector& points)
{
    const ShapePropertiesPtr polyline = ShapePropertiesFactory::create(ShapeType::Unknown, points);
    // A polyline the factory refuses counts as length 0, the same as one without extent.
    return polyline ? polyline->length() : 0.0f;
}

VectorPointFVectors openPolylineOutline(const PointFVector& points, unsigned n)
{
    const ShapePropertiesPtr polyline = ShapePropertiesFactory::create(ShapeType::Unknown, points);
    // Here a refusal gives no lists, so callers must check before taking the first one.
    return polyline ? polyline->generatePoints(n) : VectorPointFVectors();
}

}  // namespace Recognition
}  // namespace NRR
