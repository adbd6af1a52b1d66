// Winding, point-in-polygon and convex hull.
#include "shape/geometry/polygon.h"

#include <algorithm>
#include <cmath>

#include "shape/geometry/line.h"

namespace NRR {

// Sums (dx)(y1 + y2) over the edges, closing edge included, which is twice the signed area and
// positive for a clockwise polygon with y pointing up. The square (0, 0), (1, 0), (1, 1), (0, 1)
// sums to -2 and is counter-clockwise. An empty or zero-area polygon, or a NaN sum, also returns
// true.
bool isCounterClockwise(const PointFVector& polygon)
{
    const std::size_t n = polygon.size();
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const PointF& p = polygon[i];
        const PointF& q = polygon[(i + 1) % n];
        sum += (q.x - p.x) * (q.y + p.y);
    }
    return !(sum > 0.0f);
}

// Casts rays from the point and counts edge crossings: an odd count means inside. The bounds must
// enclose the polygon, since they serve both as a quick rejection and to size the ray.
bool isPointInPolygon(const PointFVector& polygon, const PointF& point, const RectF& bounds)
{
    if (!bounds.containsPoint(point)) {
        return false;
    }
    const std::size_t n = polygon.size();
    if (n == 0) {
        return false;
    }
    const PointF corners[4] = {bounds.getLeftTop(), bounds.getRightBottom(), PointF(bounds.right(), bounds.top()),
                               PointF(bounds.left(), bounds.bottom())};
    // The farthest corner gives the reach; one unit more puts the ray's end outside the bounds in
    // whichever direction it is turned.
    float reach = 0.0f;
    for (const PointF& corner : corners) {
        reach = std::max(reach, PointF::distance(point, corner));
    }
    // Every ray of this length from the point leaves the polygon.
    const PointF rayEnd(point.x + (1.0f + reach), point.y);
    const double degree = 0.017453292519943295;
    int crossings = 0;
    // The ray is tried at ten-degree steps through a full turn until one direction gives a clear
    // count.
    for (int direction = 0; direction < 36; ++direction) {
        const Line ray(point, PointF::rotate(rayEnd, point, direction * 10 * degree));
        // The count restarts for each direction but is declared outside the loop, as the final
        // return needs the last one.
        crossings = 0;
        bool abandoned = false;
        for (std::size_t i = 0; i < n && !abandoned; ++i) {
            const PointF& a = polygon[i];
            const PointF& b = polygon[(i + 1) % n];
            // Zero-length edges have no direction to cross. This also drops the wrap-around edge
            // of a polygon that repeats its first point at the end.
            if (PointF::compare(a, b)) {
                continue;
            }
            const int r = Line::crossesSegment(ray, Line(a, b));
            if (r == 1) {
                ++crossings;
            } else if (r == 0) {
                // A touched vertex belongs to two edges and could be counted twice, so the whole
                // direction is given up.
                abandoned = true;
            }
        }
        if (!abandoned) {
            return crossings % 2 == 1;
        }
    }
    // Every direction touched a vertex: the last count decides.
    return crossings % 2 == 1;
}

bool isPointInPolygon(const PointFVector& polygon, const PointF& point)
{
    return isPointInPolygon(polygon, point, RectF::boundingRect(polygon));
}

bool isPointInConvexPolygon(const PointFVector& polygon, const PointF& point)
{
    const std::size_t n = polygon.size();
    if (n == 0) {
        return false;
    }
    if (n == 1) {
        return PointF::compare(point, polygon[0]);
    }
    if (n == 2) {
        return Line(polygon[0], polygon[1]).containsPoint(point);
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // A positive value puts the point on the outer side of the edge, given the winding that
        // makeConvexHull produces; the opposite winding would reject interior points. A point on
        // an edge's line gives 0 and is not rejected.
        if (orient(polygon[i], point, polygon[i + 1]) > 0.0f) {
            return false;
        }
    }
    // The loop stops before the edge from the last point back to the first, so it is tested here.
    return !(orient(polygon[n - 1], point, polygon[0]) > 0.0f);
}

bool hullPointLess(const PointF& a, const PointF& b)
{
    // Orders by x upwards and, for equal x, by y downwards: (1, 5) comes before (1, 2).
    return a.x < b.x || (a.x == b.x && a.y > b.y);
}

namespace {

// hullPointLess made a strict weak order for every input: NaN coordinates sort after all numbers and
// equal to each other. Finite and infinite points keep exactly hullPointLess's order; without this a
// NaN would break the sort's ordering assumptions and let it run past the vector.
bool nanLast(float a, float b)
{
    if (std::isnan(a)) {
        return false;
    }
    return std::isnan(b) || a < b;
}
bool sameKey(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }
bool safeHullPointLess(const PointF& a, const PointF& b)
{
    // The arguments for y are swapped to sort it downwards, which also places a NaN y ahead of
    // numbers among points of equal x.
    return nanLast(a.x, b.x) || (sameKey(a.x, b.x) && nanLast(b.y, a.y));
}

}  // namespace

// Replaces the points by their hull, without repeating the first one. The sorted extremes a and b
// split the hull into two chains that are built in one pass. Fewer than three points stay as they
// are, and collinear ones shrink to a and b.
void makeConvexHull(PointFVector& polygon)
{
    const std::size_t n = polygon.size();
    if (n < 3) {
        return;
    }
    std::sort(polygon.begin(), polygon.end(), safeHullPointLess);
    const PointF a = polygon.front();
    const PointF b = polygon.back();
    PointFVector upper{a};
    PointFVector lower{a};
    upper.reserve(n);
    lower.reserve(n);
    for (std::size_t k = 1; k < n; ++k) {
        const PointF& p = polygon[k];
        const bool last = k == n - 1;
        // The side of the line a-b decides the chain. Points on that line join neither, except the
        // last, which must end both.
        const float side = orient(a, p, b);
        if (last || side > 0.0f) {
            // Earlier points that no longer make a strict turn towards p are removed, collinear
            // ones included.
            while (upper.size() >= 2 && orient(upper[upper.size() - 2], upper.back(), p) <= 0.0f) {
                upper.pop_back();
            }
            upper.push_back(p);
        }
        if (last || side < 0.0f) {
            while (lower.size() >= 2 && orient(lower[lower.size() - 2], lower.back(), p) >= 0.0f) {
                lower.pop_back();
            }
            lower.push_back(p);
        }
    }
    PointFVector hull(upper);
    // Walks the lower chain backwards without its two ends, which the upper chain already holds.
    // With four entries it adds indexes 2 and 1. The chain has at least a and b, so size() - 1
    // does not wrap.
    for (std::size_t i = lower.size() - 1; i-- > 1;) {
        hull.push_back(lower[i]);
    }
    polygon.swap(hull);
}

}  // namespace NRR
