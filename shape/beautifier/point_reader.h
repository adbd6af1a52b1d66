// Checked reads of a shape's point list for the per-type formulas of the scene code. Each formula
// assumes its type's point layout, but a scene also holds shapes that Java built from any type and any
// points: a read past the list yields the infinite point and marks the reader, and the caller then
// discards everything it computed from that list.
#ifndef SHAPE_BEAUTIFIER_POINT_READER_H
#define SHAPE_BEAUTIFIER_POINT_READER_H

#include <cstddef>

#include "shape/geometry/point_vector.h"

namespace NRR {
namespace Beautifier {

class PointReader {
public:
    explicit PointReader(const PointFVector& points) : points(points) {}

    PointF operator[](int k) const
    {
        if (k < 0 || static_cast<std::size_t>(k) >= points.size()) {
            missing = true;
            return PointF::infinitePoint();
        }
        return points[static_cast<std::size_t>(k)];
    }

    int size() const { return static_cast<int>(points.size()); }
    const PointFVector& all() const { return points; }
    // Whether any read so far fell outside the list.
    bool readPastEnd() const { return missing; }

private:
    const PointFVector& points;
    mutable bool missing = false;
};

// The non-negative remainder: mod(-1, 4) is 3.
inline int mod(int a, int m)
{
    const int r = a % m;
    return r < 0 ? r + m : r;
}

inline PointF mid(const PointF& a, const PointF& b) { return (a + b) / 2.0f; }

}  // namespace Beautifier
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_POINT_READER_H
