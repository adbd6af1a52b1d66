// Part records of the stroke model.
#include "shape/geometry/shape_part.h"

#include <cfloat>
#include <cmath>

namespace NRR {
namespace RecognitionAlgorithms {

ShapePart::ShapePart() : firstIndex(-1), lastIndex(-1) {}

ShapePart::ShapePart(const PointFVector& points, int first, int last)
    : firstIndex(first), lastIndex(last),
      chord(points.at(static_cast<std::size_t>(first)), points.at(static_cast<std::size_t>(last)))
{
}

namespace {

// The line with its ends swapped; the invalid line stays the invalid line (rebuilding it from its
// infinite ends would give NaN coefficients).
Line swapped(const Line& line)
{
    const PointF infinite = PointF::infinitePoint();
    if (PointF::compare(line.p1, infinite) && PointF::compare(line.p2, infinite)) {
        return Line();
    }
    return Line(line.p2, line.p1);
}

}  // namespace

ShapePart ShapePart::reversed() const
{
    ShapePart r(*this);
    r.chord = swapped(chord);
    r.segment = swapped(segment);
    r.arc = arc.reversed();
    return r;
}

bool ShapePart::operator==(const ShapePart& other) const
{
    if (firstIndex != other.firstIndex || lastIndex != other.lastIndex) {
        return false;
    }
    if (chord.isValid() && !(other.chord.isValid() && chord == other.chord)) {
        return false;
    }
    if (segment.isValid() && !(other.segment.isValid() && segment == other.segment)) {
        return false;
    }
    if (arc.isValid() && !(other.arc.isValid() && arc == other.arc)) {
        return false;
    }
    return true;
}

float ShapePart::computeArcBulge() const
{
    if (segment.isValid()) {
        return 0.0f;
    }
    if (!arc.getEllipse().isValid() || !chord.isValid()) {
        return FLT_MAX;
    }
    const float d = std::sqrt(std::fabs(chord.squaredDistanceTo(arc.getMiddlePoint())));
    return d / chord.length();
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
