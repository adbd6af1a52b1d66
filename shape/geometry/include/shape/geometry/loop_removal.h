// Removal of the self-loop a user draws when a closed shape's stroke starts before its first corner and
// runs past it at the end: the stroke is cut down to its longest loop, closed at the crossing. Crossings
// are found on a grid of unit cells in the stroke's own coordinates, so no pairwise segment tests are
// needed: a cell that two separate passes of the stroke visit marks a crossing. The sorted list of all
// visits states the search; removeLoop gives the same cut from the stroke's two ends alone, as only a
// loop longer than the given fraction (0.9 in the recognizer) is cut, and such a loop starts in the
// stroke's first tenth and ends in its last: a long scribble costs about a fifth of its length in
// cells rather than all of them, sorted. The walk is bounded by the stroke's points, not its extent: a
// stroke whose ends would pass far more unit cells than it has points is walked on coarser cells.
#ifndef SHAPE_GEOMETRY_LOOP_REMOVAL_H
#define SHAPE_GEOMETRY_LOOP_REMOVAL_H

#include <cstddef>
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

// The most cells segmentCells gives for one segment.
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

// The same lengths written into a list of floats of any kind (a work list, say), for points in any list.
template <typename Points, typename Lengths>
void fillCumulativeLengths(const Points& stroke, Lengths& lengths)
{
    lengths.clear();
    lengths.reserve(stroke.size());
    for (std::size_t k = 0; k < stroke.size(); ++k) {
        lengths.push_back(k == 0 ? 0.0f : lengths.back() + PointF::distance(stroke[k - 1], stroke[k]));
    }
}

// The longest loop when it makes up more than fraction of the stroke's length, else a copy.
PointFVector cutLargestLoop(const std::vector<CellVisit>& repeated, const PointFVector& stroke, float fraction);

// The most cells removeLoop walks for a stroke of the given number of points. Drawn strokes stay far
// below it on unit cells (their ends pass fewer than a hundred cells per point even in dense
// scribbles); only a stroke spanning far more cells than it has points reaches it.
std::int64_t loopCellBudget(std::size_t points);

// Bytes of one entry of the table removeLoop gathers the passes of its cells in.
extern const std::size_t LoopTableEntryBytes;

// How removeLoop walks a stroke: the ends of the stroke on square cells of side 2^cellShift, the
// smallest side (1 where it can) on which they pass no more than loopCellBudget cells, into a table
// of tableSlots entries.
struct LoopWalkPlan {
    // False: the stroke comes back unchanged without a walk (and no table is planned).
    bool walks() const { return tableSlots != 0; }
    int cellShift = 0;
    std::int64_t walkedCells = 0;
    std::size_t tableSlots = 0;
    // When gridCells > 0 the passes are gathered in a grid of that many cells over the head's box
    // (gridWidth columns from cell (gridLeft, gridTop)) instead, as it takes no more bytes.
    std::int64_t gridCells = 0;
    std::int32_t gridLeft = 0;
    std::int32_t gridTop = 0;
    std::int64_t gridWidth = 0;
};
LoopWalkPlan planLoopWalk(const PointFVector& stroke, float fraction);

// The stroke cut down to its longest loop, or a copy of it, found without listing or sorting every
// visit. On unit cells (cellShift 0 in planLoopWalk) the cut is exactly
// cutLargestLoop(repeatedCellVisits(strokeCellVisits(stroke)), stroke, fraction); on cells of side
// 2^k it is that search on the stroke scaled by 2^-k, with the crossing corner scaled back and the
// stroke's own points. Strokes of fewer than 3 points or with non-finite coordinates come back
// unchanged. A copy of the stroke, cut by removeLoopFromStroke.
PointFVector removeLoop(const PointFVector& stroke, float fraction);

// The same cut made in the stroke's own list (its storage kept).
void removeLoopFromStroke(PointFVector& stroke, float fraction);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_LOOP_REMOVAL_H
