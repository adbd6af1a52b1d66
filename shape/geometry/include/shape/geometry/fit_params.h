// Threshold records of the range fitters, each with its presets. Every threshold is relative to the
// chord or path length of the range, so a fit does not depend on the drawing's scale.
#ifndef SHAPE_GEOMETRY_FIT_PARAMS_H
#define SHAPE_GEOMETRY_FIT_PARAMS_H

#include "shape/geometry/ellipse.h"
#include "shape/geometry/point_vector.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Circular arcs through a range (fitEllipticArc).
struct ArcFitParams {
    explicit ArcFitParams(bool skipPolylineTest = false);
    // Accepts rounder, noisier arcs: sagitta 0.065, radius deviation 0.35, corner factor 2.0.
    void initLoose();

    float minSagitta;
    float minArcAngle;
    float maxRelativeRadiusDeviation;
    float maxMeanDeviation;
    float cornerErrorFactor;
    float convexityTolerance;
    float polylineTolerance;
    int maxPolylineVertices;
    bool skipPolylineTest;
};

// Straight lines through a range (fitLineOrArc), which must also beat a corner and an arc.
struct LineArcFitParams {
    LineArcFitParams();
    void initStrict();
    void initLoose();

    float maxOutlierRatio;
    float maxBendRatio;
    float maxMeanDeviationRatio;
    float cornerErrorFactor;
    float minCornerHeightRatio;
    float maxCornerCosine;
    float minArcBend;
    float arcErrorFactor;
    float minDirectionCosine;
};

// Angle votes of angleProfileInRange.
struct ArcAngleParams {
    ArcAngleParams();

    float straightAngleBound;  // below: a corner of some sharpness
    float bentUpperBound;      // between straightAngleBound and this: gently bent, votes for an arc
    float sharpBound;          // below: a sharp corner, weighted
    float straightBound;       // above: straight
    float sharpCornerWeight;
};

// Elliptic arcs through a range (fitEllipseToRange, fitEllipseToRangeChecked).
struct EllipseFitParams {
    // The preset of the primitive extraction.
    EllipseFitParams();
    void initForPrimitives();
    void initForAnalyzers();

    // Checks (and may orient) the arc of the ellipse over points[first..last]; with noFallback false a
    // failing ellipse may be replaced by the three-point circle of the range. angles receives (start,
    // sweep), the sweep negative when the points run clockwise.
    bool validateArc(Ellipse& ellipse, const PointFVector& points, unsigned first, unsigned last, float angles[2],
                     bool measure, bool noFallback) const;
    // The three-point circle of the range, validated without further fallback.
    bool fallbackToCircle(Ellipse& ellipse, const PointFVector& points, unsigned first, unsigned last, float angles[2],
                          bool measure) const;

    float maxRadialError;
    float maxAxisRatio;
    float minRadiusRatio;
    float cornerTestThreshold;
    float cornerErrorFactor;
};

// S-shaped Bezier curves through a range (fitCubicBezierToRange).
struct BezierFitParams {
    BezierFitParams();

    // The points' signed distances from the chord rise and fall once each (within 3 % of the chord):
    // one extreme on each side, neither at an end.
    bool isSShaped(const PointFVector& points) const;

    float maxErrorRatio;
    float minExtremaSum;
    float maxExtremumDistance;
};

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_FIT_PARAMS_H
