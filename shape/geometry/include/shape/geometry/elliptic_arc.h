// NRR::EllipticArc, a piece of an ellipse between a start direction angle and a signed sweep
// (positive = counter-clockwise, increasing angle), with its end points, middle point and length
// cached. It is the curved half of every stroke part and the geometry of the arc-like shapes.
#ifndef SHAPE_GEOMETRY_ELLIPTIC_ARC_H
#define SHAPE_GEOMETRY_ELLIPTIC_ARC_H

#include "shape/geometry/circular_arc.h"
#include "shape/geometry/ellipse.h"

namespace NRR {

// Whether the angle lies in the range from start to end walked in the given sense, bounds included;
// a range that passes through 0 wraps.
bool isAngleBetween(double angle, double start, double end, bool counterClockwise);

// fmod(angle + 2*pi, 2*pi): an angle from (-2*pi, 2*pi) into [0, 2*pi).
float normalizeArcAngle(float angle);

class EllipticArc {
public:
    EllipticArc();
    // The angles are stored as given.
    EllipticArc(const Ellipse& ellipse, float startAngle, float sweepAngle);

    const Ellipse& getEllipse() const { return ellipse; }
    const PointF& getStartPoint() const { return startPoint; }
    const PointF& getMiddlePoint() const { return middlePoint; }
    const PointF& getEndPoint() const { return endPoint; }
    float getStartAngle() const { return startAngle; }
    float getSweepAngle() const { return sweepAngle; }
    bool isValid() const { return ellipse.isValid(); }

    void setAngles(float start, float sweep);
    // Recomputes the cached points from the angles (nothing for an invalid ellipse).
    void updatePoints();
    // The same arc walked the other way; the default arc for an invalid ellipse.
    EllipticArc reversed() const;
    bool operator==(const EllipticArc& other) const;
    bool operator!=(const EllipticArc& other) const { return !(*this == other); }

    // Replaces out by n points from the start to the end point at equal angle steps. One point is the
    // start point alone (there is no step to take).
    void samplePoints(PointFVector& out, unsigned n) const;
    // Length of the 100-point sampled outline, computed once.
    float length() const;
    // The ellipse's bounding corners, then the start and end points in counter-clockwise order (the
    // middle point twice for a tiny sweep): what fromPoints reads back.
    PointFVector boundingPolygon() const;
    // The inverse of boundingPolygon (the sweep comes back positive); the default arc for fewer than six
    // points.
    static EllipticArc fromPoints(const PointFVector& points);
    static EllipticArc fromCircularArc(const CircularArc& arc);
    // Mean squared radial gap of points[first..last] to the arc, relative to the squared length;
    // FLT_MAX when a point's distance from the centre is not within the size ratio of the curve's, or
    // the range does not lie inside the points.
    float radialError(const PointFVector& points, unsigned first, unsigned last, float ratio) const;
    // Outside the ellipse and beyond the arc: past a tangent at an end, or within the arc's angle range.
    bool isPointOnOuterSide(const PointF& p) const;

private:
    void computeLength() const;

    Ellipse ellipse;
    float startAngle;
    float sweepAngle;
    mutable float cachedLength;
    PointF startPoint;
    PointF middlePoint;
    PointF endPoint;
};

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_ELLIPTIC_ARC_H
