// Removal of the self-loop a user draws when a closed shape's stroke starts before its first corner and
// runs past it at the end: the stroke is cut down to its longest loop, closed at the crossing. Crossings
// are found on a grid of unit cells in the stroke's own coordinates, so no pairwise segment tests are
// needed: a cell that two separate passes of the stroke visit marks a crossing. Only a loop longer than
// the given fraction (0.9 in the recognizer) is cut, so it must start in the stroke's first tenth and end
// in its last: only the cells of those two ends are walked, and a long scribble costs about a fifth of
// its length in cells rather than all of it, sorted.
#ifndef SHAPE_GEOMETRY_LOOP_REMOVAL_H
#define SHAPE_GEOMETRY_LOOP_REMOVAL_H

#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/point_vector.h"

namespace NRR {
namespace RecognitionAlgorithms {

using Cell = std::pair<std::int32_t, std::int32_t>;

// The most cells one loop removal walks; a stroke that would need more (coordinates far beyond any
// screen) is left as it is rather than exhausting memory.
const std::int64_t MaxLoopCells = std::int64_t(1) << 24;

// The 4-connected chain of cells from p's cell to q's cell along the longer axis. Empty when a
// coordinate is not finite, its cell lies outside the 32-bit range, or the chain is longer than
// MaxLoopCells.
std::vector<Cell> segmentCells(const PointF& p, const PointF& q);

// Number of cells segmentCells gives for p and q, without walking them; -1 when it gives none.
std::int64_t segmentCellCount(const PointF& p, const PointF& q);

// Path length from point 0 to each point.
std::vector<float> cumulativeLengths(const PointFVector& stroke);

// The stroke cut down to its longest loop when that loop makes up more than fraction of the stroke's
// length, else a copy of it. A loop is a cell that segment chains pass at least twice, where
// neighbouring segments through one cell are one pass; it runs from the last segment of the cell's
// first pass to the cell's last segment, and the cut keeps the points between, closed at the cell's
// integer corner. Of equal longest loops the lowest cell (x, then y) wins. Strokes of fewer than 3
// points, with non-finite coordinates or needing more than MaxLoopCells cells come back unchanged.
PointFVector removeLoop(const PointFVector& stroke, float fraction);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_LOOP_REMOVAL_H
