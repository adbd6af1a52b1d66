// Crossing search on unit cells and the cut of the longest loop. The cell walk is integer-only, and
// only coordinates whose cells fit 32-bit integers ever reach the float-to-int conversion. The passes
// through each cell are gathered in a hash table in segment order, so nothing is sorted, and only for
// the cells of the stroke's two ends that a loop long enough to cut must join. Cells of side 2^k are
// taken by scaling coordinates by 2^-k, which is exact, so such a walk is the unit walk of the stroke
// scaled down.
#include "shape/geometry/loop_removal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "workmem/work_arena.h"

namespace NRR {
namespace RecognitionAlgorithms {

namespace {

// floor(v / 2^shift) as a 32-bit cell coordinate; false for NaN, infinities and cells outside the
// range.
bool cellCoordinate(float v, int shift, std::int32_t& out)
{
    const double f = std::floor(std::ldexp(static_cast<double>(v), -shift));
    if (!(f >= -2147483648.0 && f <= 2147483647.0)) {
        return false;
    }
    out = static_cast<std::int32_t>(f);
    return true;
}

struct SegmentWalk {
    std::int64_t a, b;    // major coordinate, from a to b (a <= b)
    std::int64_t m0, m1;  // minor coordinate at a and at b
    bool steep;
};

bool planWalk(const PointF& p, const PointF& q, int shift, SegmentWalk& w)
{
    std::int32_t x1, y1, x2, y2;
    if (!cellCoordinate(p.x, shift, x1) || !cellCoordinate(p.y, shift, y1) || !cellCoordinate(q.x, shift, x2) ||
        !cellCoordinate(q.y, shift, y2)) {
        return false;
    }
    const std::int64_t dx = std::llabs(std::int64_t(x1) - x2);
    const std::int64_t dy = std::llabs(std::int64_t(y1) - y2);
    w.steep = dx < dy;
    std::int64_t pa = w.steep ? y1 : x1, pm = w.steep ? x1 : y1;
    std::int64_t qa = w.steep ? y2 : x2, qm = w.steep ? x2 : y2;
    if (qa < pa) {
        std::swap(pa, qa);
        std::swap(pm, qm);
    }
    w.a = pa;
    w.b = qa;
    w.m0 = pm;
    w.m1 = qm;
    return true;
}

// Number of cells the planned walk passes: one per major step and one per minor step, and the first.
std::int64_t cellCount(const SegmentWalk& w) { return (w.b - w.a + 1) + std::llabs(w.m1 - w.m0); }

// Calls visit(x, y) for each cell of the planned walk, in order along the major axis.
template <typename Visit>
void walkCells(const SegmentWalk& w, Visit&& visit)
{
    const std::int64_t span = w.b - w.a;
    const std::int64_t step = w.m1 > w.m0 ? 1 : -1;
    const std::int64_t minorSpan = std::llabs(w.m1 - w.m0);
    std::int64_t error = span / 2;
    std::int64_t m = w.m0;
    const auto emit = [&](std::int64_t k, std::int64_t minor) {
        const std::int32_t major = static_cast<std::int32_t>(k);
        const std::int32_t other = static_cast<std::int32_t>(minor);
        if (w.steep) {
            visit(other, major);
        } else {
            visit(major, other);
        }
    };
    for (std::int64_t k = w.a; k <= w.b; ++k) {
        emit(k, m);
        error -= minorSpan;
        // No minor step after the last major coordinate: it would leave the end cell and put a cell
        // past the segment's end into the crossing search.
        if (error < 0 && k < w.b) {
            m += step;
            emit(k, m);
            error += span;
        }
    }
}

// Segment s passes a cell whose passes so far are recorded as firstPassEnd and lastSegment (s comes
// after both: one walk never passes a cell twice).
inline void addPass(std::int32_t& firstPassEnd, std::int32_t& lastSegment, std::int32_t s)
{
    if (firstPassEnd == lastSegment && s == lastSegment + 1) {
        firstPassEnd = s;  // the first pass goes on
    }
    lastSegment = s;
}

// The passes of the stroke's segments through each cell, as far as a loop needs them: the last
// segment of the first pass (a pass being a chain of neighbouring segments through the cell) and the
// last segment seen. Segments must be added in increasing order. Open addressing on the cell, sized
// for at least twice the cells it will hold, so that probes stay short.
class CellPasses {
public:
    struct Entry {
        std::uint64_t key;
        std::int32_t firstPassEnd;  // -1: empty slot
        std::int32_t lastSegment;   // equal to firstPassEnd until a second pass starts
    };

    // Slots for at most cells distinct cells: a power of two, at least twice as many.
    static std::size_t slotsFor(std::int64_t cells)
    {
        std::size_t size = 16;
        while (static_cast<std::int64_t>(size) < 2 * cells) {
            size *= 2;
        }
        return size;
    }

    // A table of size slots, a power of two from slotsFor.
    explicit CellPasses(std::size_t size) : shift(64 - 4)
    {
        for (std::size_t s = 16; s < size; s *= 2) {
            --shift;
        }
        slots.assign(size, Entry{0, -1, -1});
    }

    // Segment s passes cell (x, y); a cell not yet in the table is added only when insert is true.
    void add(std::int32_t x, std::int32_t y, std::int32_t s, bool insert)
    {
        const std::uint64_t key = (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(y);
        Entry& e = slots[find(key)];
        if (e.firstPassEnd < 0) {
            if (insert) {
                e = Entry{key, s, s};
            }
            return;
        }
        addPass(e.firstPassEnd, e.lastSegment, s);
    }

    // f(cell, firstPassEnd, lastSegment) for every cell in the table.
    template <typename F>
    void forEachCell(F&& f) const
    {
        for (const Entry& e : slots) {
            if (e.firstPassEnd >= 0) {
                f(cellOf(e), e.firstPassEnd, e.lastSegment);
            }
        }
    }

    static Cell cellOf(const Entry& e)
    {
        return Cell(static_cast<std::int32_t>(std::uint32_t(e.key >> 32)), static_cast<std::int32_t>(std::uint32_t(e.key)));
    }

private:
    // The slot holding key, or the empty slot where it belongs.
    std::size_t find(std::uint64_t key) const
    {
        // Fibonacci hashing: the top bits of the product depend on every bit of the key.
        std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
        while (slots[i].firstPassEnd >= 0 && slots[i].key != key) {
            i = (i + 1) & (slots.size() - 1);
        }
        return i;
    }

    // A power of two of them; from the recognizer's work arena, as the table of a long scribble runs
    // to megabytes.
    workmem::WorkVector<Entry> slots;
    unsigned shift;             // 64 - log2(slots.size())
};

// The same passes for a stroke whose head passes most cells of its bounding box (a scribble): one
// slot per cell of that box, found by position instead of by hashing, at half the bytes of a hash
// slot. A cell outside the box is one the head never passed, so the tail's passes there are dropped
// as the hash table drops those of cells it does not hold.
class GridPasses {
public:
    struct Slot {
        std::int32_t firstPassEnd;  // -1: the head has not passed the cell
        std::int32_t lastSegment;
    };

    GridPasses(std::int32_t left, std::int32_t top, std::int64_t columns, std::int64_t rows)
        : x0(left), y0(top), width(columns), height(rows)
    {
        slots.assign(static_cast<std::size_t>(columns * rows), Slot{-1, -1});
    }

    void add(std::int32_t x, std::int32_t y, std::int32_t s, bool insert)
    {
        const std::int64_t dx = std::int64_t(x) - x0;
        const std::int64_t dy = std::int64_t(y) - y0;
        if (dx < 0 || dy < 0 || dx >= width || dy >= height) {
            return;
        }
        Slot& e = slots[static_cast<std::size_t>(dy * width + dx)];
        if (e.firstPassEnd < 0) {
            if (insert) {
                e = Slot{s, s};
            }
            return;
        }
        addPass(e.firstPassEnd, e.lastSegment, s);
    }

    // f(cell, firstPassEnd, lastSegment) for every cell the head passed.
    template <typename F>
    void forEachCell(F&& f) const
    {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].firstPassEnd >= 0) {
                const std::int64_t k = static_cast<std::int64_t>(i);
                f(Cell(static_cast<std::int32_t>(x0 + k % width), static_cast<std::int32_t>(y0 + k / width)),
                  slots[i].firstPassEnd, slots[i].lastSegment);
            }
        }
    }

    static const std::size_t SlotBytes = sizeof(Slot);

private:
    std::int32_t x0, y0;
    std::int64_t width, height;
    workmem::WorkVector<Slot> slots;
};

// The lower corner of a cell of side 2^shift, where a loop through it is closed.
PointF crossingCorner(const Cell& cell, int shift)
{
    return PointF(static_cast<float>(std::ldexp(static_cast<double>(cell.first), shift)),
                  static_cast<float>(std::ldexp(static_cast<double>(cell.second), shift)));
}

// The loop between two passes of a unit cell, as the plain search builds it: the cell's lower corner,
// the stroke's points from + 1 to to, and the corner again.
PointFVector closedLoop(const PointFVector& stroke, const Cell& cell, std::int32_t from, std::int32_t to)
{
    const PointF crossing = crossingCorner(cell, 0);
    PointFVector loop;
    loop.push_back(crossing);
    for (std::int32_t i = from + 1; i <= to; ++i) {
        loop.push_back(stroke[static_cast<std::size_t>(i)]);
    }
    loop.push_back(crossing);
    return loop;
}

}  // namespace

std::int64_t segmentCellCount(const PointF& p, const PointF& q)
{
    SegmentWalk w;
    if (!planWalk(p, q, 0, w)) {
        return -1;
    }
    return cellCount(w);
}

std::vector<Cell> segmentCells(const PointF& p, const PointF& q)
{
    std::vector<Cell> cells;
    SegmentWalk w;
    if (!planWalk(p, q, 0, w) || cellCount(w) > MaxLoopCells) {
        return cells;
    }
    cells.reserve(static_cast<std::size_t>(cellCount(w)));
    walkCells(w, [&](std::int32_t x, std::int32_t y) { cells.emplace_back(x, y); });
    return cells;
}

std::vector<CellVisit> strokeCellVisits(const PointFVector& stroke)
{
    std::vector<CellVisit> visits;
    if (stroke.size() < 2) {
        return visits;
    }
    visits.reserve(stroke.size() * 25);
    for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
        for (const Cell& c : segmentCells(stroke[i], stroke[i + 1])) {
            visits.push_back(CellVisit{c.first, c.second, static_cast<std::int32_t>(i)});
        }
    }
    std::sort(visits.begin(), visits.end());
    std::vector<CellVisit> merged;
    merged.reserve(visits.size());
    for (const CellVisit& v : visits) {
        // A chain of neighbouring segments through one cell is one pass, not a crossing.
        if (!merged.empty() && merged.back().sameCell(v) && v.segmentIndex - merged.back().segmentIndex <= 1) {
            merged.back() = v;
        } else {
            merged.push_back(v);
        }
    }
    return merged;
}

std::vector<CellVisit> repeatedCellVisits(const std::vector<CellVisit>& visits)
{
    std::vector<CellVisit> repeated;
    std::size_t start = 0;
    while (start < visits.size()) {
        std::size_t end = start + 1;
        while (end < visits.size() && visits[end].sameCell(visits[start])) {
            ++end;
        }
        if (end - start >= 2) {
            repeated.insert(repeated.end(), visits.begin() + static_cast<std::ptrdiff_t>(start),
                            visits.begin() + static_cast<std::ptrdiff_t>(end));
        }
        start = end;
    }
    return repeated;
}

std::vector<float> cumulativeLengths(const PointFVector& stroke)
{
    std::vector<float> lengths;
    fillCumulativeLengths(stroke, lengths);
    return lengths;
}

PointFVector cutLargestLoop(const std::vector<CellVisit>& repeated, const PointFVector& stroke, float fraction)
{
    const std::vector<float> lengths = cumulativeLengths(stroke);
    if (lengths.empty()) {
        return stroke;
    }
    float best = 0.0f;
    const CellVisit* bestFirst = nullptr;
    const CellVisit* bestLast = nullptr;
    std::size_t start = 0;
    while (start < repeated.size()) {
        std::size_t end = start + 1;
        while (end < repeated.size() && repeated[end].sameCell(repeated[start])) {
            ++end;
        }
        const CellVisit& first = repeated[start];
        const CellVisit& last = repeated[end - 1];
        const std::size_t from = static_cast<std::size_t>(first.segmentIndex);
        const std::size_t to = static_cast<std::size_t>(last.segmentIndex);
        if (from < lengths.size() && to < lengths.size()) {
            const float loopLength = lengths[to] - lengths[from];
            if (loopLength > best) {
                best = loopLength;
                bestFirst = &first;
                bestLast = &last;
            }
        }
        start = end;
    }
    if (bestFirst == nullptr || !(best / lengths.back() > fraction)) {
        return stroke;
    }
    return closedLoop(stroke, Cell(bestFirst->cellX, bestFirst->cellY), bestFirst->segmentIndex,
                      bestLast->segmentIndex);
}

std::int64_t loopCellBudget(std::size_t points)
{
    const std::int64_t least = std::int64_t(1) << 16;
    const std::int64_t perPoint = 256;
    const std::int64_t byPoints = static_cast<std::int64_t>(std::min<std::size_t>(points, std::size_t(1) << 40)) * perPoint;
    return std::max(least, byPoints);
}

const std::size_t LoopTableEntryBytes = sizeof(CellPasses::Entry);

namespace {

// The segments removeLoop walks. A loop from segment i to segment j is (lengths[j] - lengths[i])
// long, no longer than (total - lengths[i]) nor lengths[j] in float arithmetic too, as lengths only
// grow. So a loop longer than the fraction starts in the head (segments up to the first that fails
// the first bound) and ends in the tail (segments from the first that passes the second). Only the
// cells the head passes can hold one; the tail only updates them. Any other cell's loop is shorter
// than every loop that passes, so it could neither win nor be cut.
struct LoopEnds {
    workmem::WorkVector<float> lengths;  // from the recognizer's work arena: one float per point
    std::size_t headLast = 0;   // the head's last segment, with the one that tells whether a head cell's
                                // first pass ends inside the head
    std::size_t tailFirst = 0;  // the first tail segment not in the head
    std::size_t segments = 0;
};

// False when no loop can be cut: too few points, a point without a position, or no head or tail.
bool findLoopEnds(const PointFVector& stroke, float fraction, LoopEnds& ends)
{
    if (stroke.size() < 3) {
        return false;
    }
    for (const PointF& p : stroke) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
    }
    fillCumulativeLengths(stroke, ends.lengths);
    const workmem::WorkVector<float>& lengths = ends.lengths;
    const float total = lengths.back();
    const std::size_t segments = stroke.size() - 1;
    std::size_t headEnd = 0;  // the first segment no loop beyond the fraction can start at
    while (headEnd < segments && (total - lengths[headEnd]) / total > fraction) {
        ++headEnd;
    }
    std::size_t tailBegin = 0;  // the first segment such a loop can end at
    while (tailBegin < segments && !(lengths[tailBegin] / total > fraction)) {
        ++tailBegin;
    }
    if (headEnd == 0 || tailBegin == segments) {
        return false;
    }
    ends.headLast = std::min(headEnd, segments - 1);
    ends.tailFirst = std::max(tailBegin, ends.headLast + 1);
    ends.segments = segments;
    return true;
}

// Calls f(i) for every segment the walk passes: the head, then the tail.
template <typename F>
void forWalkedSegments(const LoopEnds& ends, F&& f)
{
    for (std::size_t i = 0; i <= ends.headLast; ++i) {
        f(i);
    }
    for (std::size_t i = ends.tailFirst; i < ends.segments; ++i) {
        f(i);
    }
}

// Cells the walk passes on cells of side 2^shift, or -1 when a cell is out of range or there are
// more than limit; headCells gets the head's share of them.
std::int64_t walkedCells(const PointFVector& stroke, const LoopEnds& ends, int shift, std::int64_t limit,
                         std::int64_t& headCells)
{
    std::int64_t cells = 0;
    headCells = 0;
    bool fits = true;
    std::size_t walked = 0;  // the head's segments come first
    forWalkedSegments(ends, [&](std::size_t i) {
        SegmentWalk w;
        if (!fits || !planWalk(stroke[i], stroke[i + 1], shift, w)) {
            fits = false;
            return;
        }
        cells += cellCount(w);
        if (walked++ <= ends.headLast) {
            headCells += cellCount(w);
        }
        fits = cells <= limit;
    });
    return fits ? cells : -1;
}

LoopWalkPlan planWalkOf(const PointFVector& stroke, const LoopEnds& ends)
{
    LoopWalkPlan plan;
    const std::int64_t budget = loopCellBudget(stroke.size());
    // Walking a segment on cells of side 2^k passes at least its spans over 2^k less one cell along
    // each axis: no side below the one that brings the sum of the spans within the budget plus one cell
    // per segment can do. From there the side doubles until the walk fits, a step or two at most.
    double spans = 0.0;
    std::int64_t walked = 0;
    forWalkedSegments(ends, [&](std::size_t i) {
        spans += std::fabs(static_cast<double>(stroke[i + 1].x) - stroke[i].x) +
                 std::fabs(static_cast<double>(stroke[i + 1].y) - stroke[i].y);
        ++walked;
    });
    int shift = 0;
    while (spans > std::ldexp(static_cast<double>(budget + walked), shift)) {
        ++shift;
    }
    std::int64_t headCells = 0;
    std::int64_t cells = walkedCells(stroke, ends, shift, budget, headCells);
    while (cells < 0) {
        ++shift;
        cells = walkedCells(stroke, ends, shift, budget, headCells);
    }
    plan.cellShift = shift;
    plan.walkedCells = cells;

    // The head passes no more distinct cells than it walks, nor than its points' cells span: a
    // scribble passes the same cells many times over.
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (std::size_t i = 0; i <= ends.headLast + 1; ++i) {
        std::int32_t x = 0, y = 0;  // every walked point has its cell: checked while counting
        cellCoordinate(stroke[i].x, shift, x);
        cellCoordinate(stroke[i].y, shift, y);
        x0 = i == 0 ? x : std::min(x0, x);
        x1 = i == 0 ? x : std::max(x1, x);
        y0 = i == 0 ? y : std::min(y0, y);
        y1 = i == 0 ? y : std::max(y1, y);
    }
    const std::int64_t width = std::int64_t(x1) - x0 + 1;
    const std::int64_t height = std::int64_t(y1) - y0 + 1;
    plan.tableSlots = CellPasses::slotsFor(width > headCells / height ? headCells : std::min(headCells, width * height));
    // A grid over the head's box when it takes no more bytes than the hash table.
    if (width <= 2 * static_cast<std::int64_t>(plan.tableSlots) / height &&
        static_cast<std::size_t>(width * height) * GridPasses::SlotBytes <= plan.tableSlots * LoopTableEntryBytes) {
        plan.gridCells = width * height;
        plan.gridLeft = x0;
        plan.gridTop = y0;
        plan.gridWidth = width;
    }
    return plan;
}

}  // namespace

LoopWalkPlan planLoopWalk(const PointFVector& stroke, float fraction)
{
    LoopEnds ends;
    if (!findLoopEnds(stroke, fraction, ends)) {
        return LoopWalkPlan();
    }
    return planWalkOf(stroke, ends);
}

namespace {

// Where removeLoop cuts: the loop between the two passes of cell (on cells of side 2^shift) that end
// segments from and to.
struct LoopCut {
    Cell cell;
    int shift = 0;
    std::int32_t from = 0;
    std::int32_t to = 0;
};

// Walks the stroke's ends into passes (a CellPasses or a GridPasses, empty) and picks the longest
// loop: the loop of a cell passed twice, the longest, and of equal ones the smallest cell. The order in
// which the table gives its cells does not matter.
template <typename Passes>
bool findLoopCutIn(Passes&& passes, const PointFVector& stroke, const LoopEnds& ends, int shift, float fraction,
                   LoopCut& cut)
{
    const auto walkSegment = [&](std::size_t i, bool insert) {
        SegmentWalk w;
        if (!planWalk(stroke[i], stroke[i + 1], shift, w)) {
            return;  // not reached: every segment was planned while counting
        }
        const std::int32_t s = static_cast<std::int32_t>(i);
        walkCells(w, [&](std::int32_t x, std::int32_t y) { passes.add(x, y, s, insert); });
    };
    forWalkedSegments(ends, [&](std::size_t i) { walkSegment(i, i <= ends.headLast); });

    const workmem::WorkVector<float>& lengths = ends.lengths;
    float best = 0.0f;
    bool found = false;
    passes.forEachCell([&](const Cell& cell, std::int32_t firstPassEnd, std::int32_t lastSegment) {
        if (lastSegment == firstPassEnd) {
            return;  // a cell passed once
        }
        const float loopLength =
            lengths[static_cast<std::size_t>(lastSegment)] - lengths[static_cast<std::size_t>(firstPassEnd)];
        if (loopLength > best || (found && loopLength == best && cell < cut.cell)) {
            best = loopLength;
            found = true;
            cut.cell = cell;
            cut.from = firstPassEnd;
            cut.to = lastSegment;
        }
    });
    cut.shift = shift;
    return found && best / lengths.back() > fraction;
}

// False when the stroke stays as it is.
bool findLoopCut(const PointFVector& stroke, float fraction, LoopCut& cut)
{
    LoopEnds ends;
    if (!findLoopEnds(stroke, fraction, ends)) {
        return false;
    }
    const LoopWalkPlan plan = planWalkOf(stroke, ends);
    return plan.gridCells > 0
               ? findLoopCutIn(GridPasses(plan.gridLeft, plan.gridTop, plan.gridWidth, plan.gridCells / plan.gridWidth),
                               stroke, ends, plan.cellShift, fraction, cut)
               : findLoopCutIn(CellPasses(plan.tableSlots), stroke, ends, plan.cellShift, fraction, cut);
}

}  // namespace

PointFVector removeLoop(const PointFVector& stroke, float fraction)
{
    PointFVector out(stroke);
    removeLoopFromStroke(out, fraction);
    return out;
}

void removeLoopFromStroke(PointFVector& stroke, float fraction)
{
    LoopCut cut;
    if (!findLoopCut(stroke, fraction, cut)) {
        return;
    }
    // The points from + 1 .. to move to the front, between two copies of the crossing. to is a segment
    // of the stroke (to <= n - 2), so the loop of to - from + 2 points fits where the n points were.
    const PointF crossing = crossingCorner(cut.cell, cut.shift);
    const std::size_t first = static_cast<std::size_t>(cut.from) + 1;
    const std::size_t count = static_cast<std::size_t>(cut.to) - static_cast<std::size_t>(cut.from);
    stroke.erase(stroke.begin() + static_cast<std::ptrdiff_t>(first + count), stroke.end());
    stroke.erase(stroke.begin(), stroke.begin() + static_cast<std::ptrdiff_t>(first));
    stroke.insert(stroke.begin(), crossing);
    stroke.push_back(crossing);
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
