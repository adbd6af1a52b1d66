// Where a stretch of a stroke bends: the point farthest from its chord, the best two-segment (corner)
// model of a range, and the error of a corner model, which the range fitters compare with the error of
// a line or an arc.
#ifndef SHAPE_GEOMETRY_CORNER_MODEL_H
#define SHAPE_GEOMETRY_CORNER_MODEL_H

#include "shape/geometry/line.h"
#include "shape/geometry/point_vector.h"

namespace NRR {

// The unsigned angle at b between a - b and q - b, in [0, pi].
float vertexAngle(const PointF& a, const PointF& b, const PointF& q);

namespace RecognitionAlgorithms {

// The polyline start - vertex - end; every coordinate FLT_MAX stands for "no corner".
struct CornerModel {
    CornerModel() : start(PointF::infinitePoint()), vertex(PointF::infinitePoint()), end(PointF::infinitePoint()) {}
    CornerModel(const PointF& s, const PointF& v, const PointF& e) : start(s), vertex(v), end(e) {}

    // Any of the three points is not the infinite point.
    bool isValid() const;

    PointF start;
    PointF vertex;
    PointF end;
};

// The index from first up to (not including) last, wrapping, farthest from the line; first when the
// line is invalid, the points are empty or an index is out of range.
unsigned findFarthestFromChord(const PointFVector& points, const Line& line, unsigned first, unsigned last);

// The point after begin that lies farthest from the line (begin itself is not measured).
template <typename Iterator>
Iterator findFarthestFromLine(const Line& line, Iterator begin, Iterator end)
{
    Iterator best = begin;
    if (begin == end) {
        return best;
    }
    float bestDistance = 0.0f;
    for (Iterator it = begin + 1; it != end; ++it) {
        const float d = line.squaredDistanceTo(*it);
        if (d > bestDistance) {
            bestDistance = d;
            best = it;
        }
    }
    return best;
}

// The point of the list farthest from p; (0, 0) when none is farther than 0.
PointF findFarthestFromPoint(const PointF& p, const PointFVector& list);

// points[first..last], wrapping when last < first; empty when an index is out of range.
PointFVector extractRange(const PointFVector& points, unsigned first, unsigned last);

// The corner at the point farthest from the chord, with legs fitted to both sides and the ends
// projected onto them; no corner when the legs do not fit, do not meet near that point, or one leg is
// shorter than 0.22 of the other.
CornerModel splitAtBestCorner(const PointFVector& points, unsigned first, unsigned last);

// Sum over the interior points of the distance to the nearer leg line (squared for the second form).
float cornerModelError(const PointFVector& points, unsigned first, unsigned last, const CornerModel& corner);
float cornerModelSquaredError(const PointFVector& points, unsigned first, unsigned last, const CornerModel& corner);

// Each list strictly on one side of the line, and not both on the same side.
bool areOnOppositeSides(const Line& line, const PointFVector& list1, const PointFVector& list2);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_CORNER_MODEL_H
