// NRR::RecognitionAlgorithms::ShapePart, one stretch of a stroke's points: a straight segment, an
// elliptic arc, or not yet classified. Parts are values; a chain of them makes up a stroke model.
#ifndef SHAPE_GEOMETRY_SHAPE_PART_H
#define SHAPE_GEOMETRY_SHAPE_PART_H

#include <vector>

#include "shape/geometry/elliptic_arc.h"
#include "shape/geometry/line.h"
#include "shape/geometry/point_vector.h"

namespace NRR {
namespace RecognitionAlgorithms {

class ShapePart {
public:
    // Indexes -1, invalid lines, the default arc.
    ShapePart();
    // Unclassified: the chord from points[first] to points[last]. The indexes must be valid.
    ShapePart(const PointFVector& points, int first, int last);

    bool isStraight() const { return segment.isValid(); }
    bool isArc() const { return arc.getEllipse().isValid(); }

    // The same stretch walked backwards: the indexes stay, the lines and the arc turn round.
    ShapePart reversed() const;
    // Asymmetric: a member that is invalid in this part is not compared.
    bool operator==(const ShapePart& other) const;
    bool operator!=(const ShapePart& other) const { return !(*this == other); }

    // How far the arc bulges from its chord, relative to the chord's length: 0 for a straight part,
    // FLT_MAX without a valid arc or chord.
    float computeArcBulge() const;
    float arcBulge() const { return computeArcBulge(); }
    bool isFlatterThan(float threshold) const { return computeArcBulge() < threshold; }

    int firstIndex;
    int lastIndex;  // below firstIndex when the part wraps past the end of a closed contour
    Line chord;
    Line segment;  // valid exactly when the part is straight
    EllipticArc arc;  // its ellipse is valid exactly when the part is an arc
};

using ShapePartVector = std::vector<ShapePart>;

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_SHAPE_PART_H
