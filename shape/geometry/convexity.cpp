// Turning-sign walks over indexed vertices.
#include "shape/geometry/convexity.h"

#include <cmath>

#include "shape/geometry/sequences.h"

namespace NRR {
namespace RecognitionAlgorithms {

namespace {

// Tracks the first non-zero turning sign; false once an opposite sign shows up.
class TurnSign {
public:
    // Zero-length edges and turns whose sign comes out 0 pass without being recorded, so duplicate
    // or nearly collinear vertices neither set the direction nor break it.
    bool accept(const PointF& u, const PointF& v, float tolerance)
    {
        if (u.length() == 0.0f || v.length() == 0.0f) {
            return true;
        }
        const int h = signWithTolerance(PointF::sinAngle(u, v), tolerance);
        if (h == 0) {
            return true;
        }
        if (sign == 0) {
            sign = h;
            return true;
        }
        return h == sign;
    }

private:
    int sign = 0;
};

}  // namespace

bool hasConsistentTurning(const PointFVector& points, const std::vector<unsigned>& indexes, float angle, bool closed)
{
    const std::size_t c = indexes.size();
    // Besides settling short lists, this keeps the unsigned c - 2 from wrapping below zero.
    if (c < 4) {
        return true;
    }
    // The angle in radians becomes a sine because accept() compares it with the sine of each turn.
    const float s = static_cast<float>(std::fabs(std::sin(static_cast<double>(angle))));
    // A closed walk also tests the corners across the seam: five indexes give 5 triples closed, 3
    // open.
    const std::size_t count = closed ? c : c - 2;
    TurnSign turns;
    for (std::size_t i = 0; i < count; ++i) {
        const PointF& a = points[indexes[i % c]];
        const PointF& b = points[indexes[(i + 1) % c]];
        const PointF& e = points[indexes[(i + 2) % c]];
        if (!turns.accept(b - a, e - b, s)) {
            return false;
        }
    }
    return true;
}

bool isConvex(const PointFVector& points, const std::vector<unsigned>& indexes, float angle)
{
    return hasConsistentTurning(points, indexes, angle, false);
}

// Consistent turning alone also admits outlines that wind round more than once, such as a
// five-pointed star drawn in one stroke. The second walk views the vertices as a fan from the
// leftmost one and requires them to sweep in one direction.
bool isConvexPolygon(const PointFVector& points, const std::vector<unsigned>& indexes, float angle)
{
    const std::size_t c = indexes.size();
    if (c < 4) {
        return true;
    }
    if (!hasConsistentTurning(points, indexes, angle, true)) {
        return false;
    }
    std::size_t k = 0;
    for (std::size_t i = 1; i < c; ++i) {
        if (points[indexes[i]].x < points[indexes[k]].x) {
            k = i;
        }
    }
    const float s = static_cast<float>(std::fabs(std::sin(static_cast<double>(angle))));
    const PointF& a = points[indexes[k]];
    TurnSign turns;
    // For c = 5 this tests two fan triangles; the remaining one is the corner before k, already
    // covered by the closed walk.
    for (std::size_t j = k + 1; j - k <= c - 3; ++j) {
        const PointF& b = points[indexes[j % c]];
        const PointF& e = points[indexes[(j + 1) % c]];
        if (!turns.accept(b - a, e - a, s)) {
            return false;
        }
    }
    return true;
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
