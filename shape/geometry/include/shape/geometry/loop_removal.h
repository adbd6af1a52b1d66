// Removal of the self-loop a user draws when a closed shape's stroke starts before its first corner and
// runs past it at the end: the stroke is cut down to its longest loop, closed at the crossing. Crossings
// are found on a grid of unit cells in the stroke's own coordinates, so no pairwise segment tests are
// needed: a cell that two separate passes of the stroke visit marks a crossing. The sorted list of all
// visits states the search; removeLoop gives the same cut from the stroke's two ends alone, as only a
// loop longer than the given fraction (0.9 in the recognizer) is cut, and such a loop starts in the
// stroke's first tenth and ends in its last: a long scribble costs about a fifth of its length in
// cells rather than all of them, sorted.
#ifndef SHAPE_GEOMETRY_LOOP_REMOVAL_H
#define SHAPE_GEOMETRY_LOOP_REMOVAL_H

#include <cstdint>
#include <utility>
#include <vector>

#include "shape/geometry/point_vector.h"

namespace NRR {
namespace RecognitionAlgorithms {

// One visit of segment segmentIndex (points i and i + 1) to the unit cell (cellX, cellY).
struct CellVisit {
    std::int32_t cellX;
    std::int32_t cellY;
    std::int32_t segmentIndex;

    bool operator<(const CellVisit& o) const
    {
        if (cellX != o.cellX) {
            return cellX < o.cellX;
        }
        if (cellY != o.cellY) {
            return cellY < o.cellY;
        }
        return segmentIndex < o.segmentIndex;
    }
    bool sameCell(const CellVisit& o) const { return cellX == o.cellX && cellY == o.cellY; }
};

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

// Every segment's cells, sorted, with runs of neighbouring segments in one cell merged into one visit.
std::vector<CellVisit> strokeCellVisits(const PointFVector& stroke);

// Only the visits of cells visited two or more times, in the same order.
std::vector<CellVisit> repeatedCellVisits(const std::vector<CellVisit>& visits);

// Path length from point 0 to each point.
std::vector<float> cumulativeLengths(const PointFVector& stroke);

// The longest loop when it makes up more than fraction of the stroke's length, else a copy.
PointFVector cutLargestLoop(const std::vector<CellVisit>& repeated, const PointFVector& stroke, float fraction);

// The stroke cut down to its longest loop, or a copy of it: exactly
// cutLargestLoop(repeatedCellVisits(strokeCellVisits(stroke)), stroke, fraction), found without
// listing or sorting every visit. Strokes of fewer than 3 points, with non-finite coordinates or
// needing more than MaxLoopCells cells come back unchanged.
PointFVector removeLoop(const PointFVector& stroke, float fraction);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_LOOP_REMOVAL_H
