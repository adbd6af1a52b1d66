// Local minima and maxima of x and y along a polyline, in the order the polyline passes them.
#ifndef SHAPE_GEOMETRY_AXIS_EXTREMA_H
#define SHAPE_GEOMETRY_AXIS_EXTREMA_H

#include <cstdint>
#include <vector>

#include "shape/geometry/point_vector.h"

namespace NRR {

struct AxisExtremum {
    enum Kind : std::int32_t { MinX = 0, MinY = 1, MaxX = 2, MaxY = 3 };

    PointF point;
    std::int32_t kind;
    // Index in the polyline after repeated points were removed, not in the caller's vector.
    std::int32_t index;
};

std::vector<AxisExtremum> findAxisExtrema(const PointFVector& polyline);

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_AXIS_EXTREMA_H
