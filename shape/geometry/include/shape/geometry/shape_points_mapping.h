// NRR::RecognitionAlgorithms::ShapePointsMapping, a coarse 56 x 56 raster of the area a closed polygon
// encloses, laid over a rectangle slightly larger than the polygon. It answers "is this point inside the
// shape" in constant time for the overlap scores, which sample two masks on a grid.
#ifndef SHAPE_GEOMETRY_SHAPE_POINTS_MAPPING_H
#define SHAPE_GEOMETRY_SHAPE_POINTS_MAPPING_H

#include <bitset>

#include "shape/geometry/point_vector.h"
#include "shape/geometry/rect.h"

namespace NRR {
namespace RecognitionAlgorithms {

class ShapePointsMapping {
public:
    static const unsigned GridSize = 56;
    static const unsigned CellCount = GridSize * GridSize;

    ShapePointsMapping() = default;

    // right > left and bottom > top.
    bool hasBounds() const;
    // Unbuilt again: zero bounds, all cells clear.
    void resetBounds();
    // Fills the mask from the closed polygon. The grid covers rect (or the polygon's bounds when rect is
    // not a proper rectangle) grown by 3/56 of rect's size on every side, so the outline stays clear of
    // the border and the outside fill cannot leak in.
    void build(const PointFVector& polygon, const RectF& rect);
    // Inside bounds (inclusive) and on a clear cell; false on an unbuilt mapping.
    bool contains(const PointF& p) const;
    // Column and row of p, each at most 55. A coordinate that is not finite (a degenerate rectangle)
    // lands on the border: NaN on 0, infinities on 55.
    void cellOf(const PointF& p, unsigned& column, unsigned& row) const;
    // The two halves of contains() for callers that sample a grid: a point is contained exactly when
    // its x has a column, its y has a row and that cell is clear. Each is false on an unbuilt mapping
    // or outside the bounds (inclusive) along its axis.
    bool columnOf(float x, unsigned& column) const;
    bool rowOf(float y, unsigned& row) const;
    bool isClearCell(unsigned column, unsigned row) const { return !mask[column * GridSize + row]; }

    const RectF& getBounds() const { return bounds; }
    // Set = outside; the cell in column c and row r is bit c * 56 + r.
    const std::bitset<CellCount>& getMask() const { return mask; }

private:
    void rasterizeSegment(unsigned c0, unsigned r0, unsigned c1, unsigned r1, bool value);
    void drawPolygon(const PointFVector& polygon, bool value);
    // Inline: the fills call it for every cell. bitset::set throws std::out_of_range("bitset::set")
    // for a bad index, which the algorithms never produce.
    void setCell(unsigned index, bool value) { mask.set(index, value); }
    unsigned columnCell(float x) const;
    unsigned rowCell(float y) const;

    std::bitset<CellCount> mask;
    RectF bounds;
};

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_SHAPE_POINTS_MAPPING_H
