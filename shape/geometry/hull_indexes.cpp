// Quickhull over indexes with an explicit last-in-first-out work list.
#include "shape/geometry/hull_indexes.h"

#include <deque>

#include "shape/geometry/line.h"
#include "shape/geometry/polygon.h"

namespace NRR {
namespace RecognitionAlgorithms {

namespace {

// Finds the convex hull of a point list as indexes, then the longest edge of that hull. A work
// record is a directed chord from a to b with the points that may lie outside it;
// convexHullIndexes either splits it at the farthest such point or emits a as a hull vertex.
// findDiameterIndexes then measures neighbouring vertices of the result.
struct HullRecord {
    unsigned a;
    unsigned b;
    std::vector<unsigned> candidates;
};

}  // namespace

std::vector<unsigned> convexHullIndexes(const PointFVector& points)
{
    const unsigned n = static_cast<unsigned>(points.size());
    std::vector<unsigned> hull;
    if (n < 3) {
        for (unsigned i = 0; i < n; ++i) {
            hull.push_back(i);
        }
        return hull;
    }
    unsigned lo = 0;
    unsigned hi = 0;
    for (unsigned i = 1; i < n; ++i) {
        if (points[i].y < points[lo].y) {
            lo = i;
        }
        if (points[i].y > points[hi].y) {
            hi = i;
        }
    }
    std::vector<unsigned> all(n);
    for (unsigned i = 0; i < n; ++i) {
        all[i] = i;
    }
    std::deque<HullRecord> work;
    work.push_back(HullRecord{lo, hi, all});
    // Pushed last and so popped first: the hull begins at hi.
    work.push_back(HullRecord{hi, lo, all});
    while (!work.empty()) {
        // Taken by value, since pop_back destroys the stored element.
        const HullRecord record = work.back();
        work.pop_back();
        const PointF& pa = points[record.a];
        const PointF& pb = points[record.b];
        const Line line(pa, pb);
        std::vector<unsigned> kept;
        float best = 0.0f;
        bool found = false;
        unsigned farthest = 0;
        for (unsigned c : record.candidates) {
            const PointF& pc = points[c];
            if (Float::compare(pc.x - pa.x, pb.x - pa.x) && Float::compare(pc.y - pa.y, pb.y - pa.y)) {
                continue;
            }
            // Keeps strictly one side of the chord; collinear points, including a itself, drop
            // out.
            if (!(orient(pa, pb, pc) < 0.0f)) {
                continue;
            }
            kept.push_back(c);
            const float d = line.squaredDistanceTo(pc);
            if (d > best) {
                best = d;
                farthest = c;
                found = true;
            }
        }
        if (found) {
            // The half starting at a goes on top, so vertices come out in walking order. Both
            // halves share the kept list and filter it again.
            work.push_back(HullRecord{farthest, record.b, kept});
            work.push_back(HullRecord{record.a, farthest, kept});
        } else {
            // Only a is emitted, because b starts the chord handled next and would otherwise
            // appear twice.
            hull.push_back(record.a);
        }
    }
    return hull;
}

std::pair<unsigned, unsigned> findDiameterIndexes(const PointFVector& points)
{
    const std::vector<unsigned> hull = convexHullIndexes(points);
    std::pair<unsigned, unsigned> best(0, 0);
    float bestDistance = 0.0f;
    for (std::size_t k = 0; k < hull.size(); ++k) {
        const unsigned i = hull[k];
        // The modulo closes the polygon: with 4 vertices, k = 3 pairs with 0.
        const unsigned j = hull[(k + 1) % hull.size()];
        const PointF v = points[i] - points[j];
        const float d = v.x * v.x + v.y * v.y;
        if (d > bestDistance) {
            bestDistance = d;
            best = std::make_pair(i, j);
        }
    }
    if (!isCounterClockwise(points)) {
        std::swap(best.first, best.second);
    }
    return best;
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
