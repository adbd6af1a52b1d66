// Crossing search on unit cells and the cut of the longest loop. The cell walk is integer-only, and
// only coordinates whose cells fit 32-bit integers ever reach the float-to-int conversion.
#include "geometry/loop_removal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace NRR {
namespace RecognitionAlgorithms {

namespace {

// floor(v) as a 32-bit cell coordinate; false for NaN, infinities and cells outside the range.
bool cellCoordinate(float v, std::int32_t& out)
{
    const double f = std::floor(static_cast<double>(v));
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

bool planWalk(const PointF& p, const PointF& q, SegmentWalk& w)
{
    std::int32_t x1, y1, x2, y2;
    if (!cellCoordinate(p.x, x1) || !cellCoordinate(p.y, y1) || !cellCoordinate(q.x, x2) || !cellCoordinate(q.y, y2)) {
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

}  // namespace

std::int64_t segmentCellCount(const PointF& p, const PointF& q)
{
    SegmentWalk w;
    if (!planWalk(p, q, w)) {
        return -1;
    }
    return (w.b - w.a + 1) + std::llabs(w.m1 - w.m0);
}


std::vector<Cell> segmentCells(const PointF& p, const PointF& q)
{
    std::vector<Cell> cells;
    SegmentWalk w;
    if (!planWalk(p, q, w) || (w.b - w.a + 1) + std::llabs(w.m1 - w.m0) > MaxLoopCells) {
        return cells;
    }
    const std::int64_t span = w.b - w.a;
    const std::int64_t step = w.m1 > w.m0 ? 1 : -1;
    const std::int64_t minorSpan = std::llabs(w.m1 - w.m0);
    std::int64_t error = span / 2;
    std::int64_t m = w.m0;
    cells.reserve(static_cast<std::size_t>(span + 1 + minorSpan));
    const auto emit = [&](std::int64_t k, std::int64_t minor) {
        const std::int32_t major = static_cast<std::int32_t>(k);
        const std::int32_t other = static_cast<std::int32_t>(minor);
        cells.push_back(w.steep ? Cell(other, major) : Cell(major, other));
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
    lengths.reserve(stroke.size());
    for (std::size_t k = 0; k < stroke.size(); ++k) {
        lengths.push_back(k == 0 ? 0.0f : lengths.back() + PointF::distance(stroke[k - 1], stroke[k]));
    }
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
    const PointF crossing(static_cast<float>(bestFirst->cellX), static_cast<float>(bestFirst->cellY));
    PointFVector loop;
    loop.push_back(crossing);
    for (std::int32_t i = bestFirst->segmentIndex + 1; i <= bestLast->segmentIndex; ++i) {
        loop.push_back(stroke[static_cast<std::size_t>(i)]);
    }
    loop.push_back(crossing);
    return loop;
}

PointFVector removeLoop(const PointFVector& stroke, float fraction)
{
    if (stroke.size() < 3) {
        return stroke;
    }
    // The walk's size is known before it starts: refuse strokes that would not fit, or whose points
    // have no cell.
    std::int64_t cells = 0;
    for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
        const std::int64_t c = segmentCellCount(stroke[i], stroke[i + 1]);
        if (c < 0) {
            return stroke;
        }
        cells += c;
        if (cells > MaxLoopCells) {
            return stroke;
        }
    }
    return cutLargestLoop(repeatedCellVisits(strokeCellVisits(stroke)), stroke, fraction);
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
