// NRR::RecognitionAlgorithms::ShapePartsInfo, the stroke model every stage and analyzer of the
// recognizer works on: one or more strokes' points and the chain of line and arc parts that explains
// them. The model is a cheap handle with copy-on-write over shared state, because the pipeline runs
// several branches over copies of one model and only a branch that edits it should pay for a copy.
#ifndef SHAPE_GEOMETRY_SHAPE_PARTS_INFO_H
#define SHAPE_GEOMETRY_SHAPE_PARTS_INFO_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "shape/geometry/rect.h"
#include "shape/geometry/shape_part.h"
#include "shape/geometry/shape_points_mapping.h"

namespace NRR {
namespace RecognitionAlgorithms {

// The shared state. The caches (bounds, lengths, the mask) are filled lazily, also through const
// access, and reset by the edits that invalidate them.
struct ShapePartsInfoPrivate {
    ShapePartsInfoPrivate();
    // A private copy, with a mapping of its own equal to the source's.
    ShapePartsInfoPrivate(const ShapePartsInfoPrivate& other);
    ShapePartsInfoPrivate& operator=(const ShapePartsInfoPrivate&) = delete;

    ShapePartVector parts;
    PointFVector points;
    std::vector<unsigned> strokeIndexes;
    RectF bounds;                     // all zero = not computed
    float totalLength;                // 0 = not computed
    float straightLengthRatio;        // -1 until computed
    bool closed;
    boost::shared_ptr<ShapePointsMapping> pointsMapping;  // never null; its mask is built on first use
};

class ShapePartsInfo {
public:
    ShapePartsInfo();
    ShapePartsInfo(const ShapePartVector& parts, const PointFVector& points, unsigned strokeIndex, bool closed);

    const ShapePartVector& getParts() const { return d->parts; }
    const PointFVector& getPoints() const { return d->points; }
    const std::vector<unsigned>& getStrokeIndexes() const { return d->strokeIndexes; }
    bool isClosed() const { return d->closed; }
    bool hasParts() const { return d && !d->parts.empty(); }
    bool isSingleStroke() const { return d->strokeIndexes.size() < 2; }

    unsigned countArcParts() const;
    unsigned countStraightParts() const;
    // Straight parts per part; 0 without parts.
    float getStraightPartsRatio() const;
    // Mean of all points; (0, 0) without points.
    PointF centroid() const;
    // Arc parts whose arc does not have the model's centroid on its outer side.
    unsigned countArcsAwayFromCentroid() const;

    const RectF& getBounds() const;
    float getPartLength(unsigned i) const;
    float getTotalLength() const;
    // Straight length per total length; -1 when the total is 0.
    float getStraightLengthRatio() const;
    const ShapePointsMapping& getPointsMapping() const;

    void setClosed(bool closed);
    void removePart(unsigned i);
    // Part i and part (i + 1) mod n become one straight part.
    void mergeWithNext(unsigned i);
    // Arc part i becomes two straight parts, split at the point farthest from its centre (or from its
    // chord when that point is an end or too close to the chord).
    void splitArcPart(unsigned i);
    // Part i first; the points rotate with it.
    void rotateParts(unsigned i);
    // The other model's parts, each with a copy of its points.
    void appendParts(const ShapePartsInfo& other, bool forward);
    // The other model whole: parts, points and stroke indexes.
    void join(const ShapePartsInfo& other, bool forward);
    // The copy-on-write step: afterwards no other model shares this one's state.
    ShapePartsInfoPrivate& detach();

    // Two handles on one state (for tests of the sharing rules).
    bool sharesStateWith(const ShapePartsInfo& other) const { return d == other.d; }

private:
    void computeLengths() const;
    float polylineLength(int first, int last) const;
    void invalidateGeometry(ShapePartsInfoPrivate& state);

    boost::shared_ptr<ShapePartsInfoPrivate> d;
};

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_SHAPE_PARTS_INFO_H
