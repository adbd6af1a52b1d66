// Presets of the range fitters. Angles are given in degrees in the comments and stored in radians.
#include "shape/geometry/fit_params.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Fills the threshold records of the fitters with their presets. Each constructor loads a default
// set, and the init methods switch an existing object to another one. The line-and-arc presets
// restore the defaults before overriding a few fields, while the arc and ellipse presets assign
// fields in place, so whatever those leave out keeps its current value.
ArcFitParams::ArcFitParams(bool skip)
    : minSagitta(0.08f), minArcAngle(0.5759587f) /* 33 degrees */, maxRelativeRadiusDeviation(0.15f),
      maxMeanDeviation(0.025f), cornerErrorFactor(1.6f), convexityTolerance(0.03f), polylineTolerance(0.15f),
      maxPolylineVertices(6), skipPolylineTest(skip)
{
}

// Moves three thresholds only, so the skip flag chosen at construction survives the call.
void ArcFitParams::initLoose()
{
    minSagitta = 0.065f;
    maxRelativeRadiusDeviation = 0.35f;
    cornerErrorFactor = 2.0f;
}

LineArcFitParams::LineArcFitParams()
    : maxOutlierRatio(4.5f), maxBendRatio(0.08f), maxMeanDeviationRatio(0.03f), cornerErrorFactor(5.0f),
      minCornerHeightRatio(0.05f), maxCornerCosine(-0.9063078f) /* cos 155 degrees */,
      minArcBend(0.4363323f) /* 25 degrees */, arcErrorFactor(3.0f),
      minDirectionCosine(0.9935719f) /* cos 6.5 degrees */
{
}

// Starting from a fresh default object makes the result independent of any preset applied earlier.
void LineArcFitParams::initStrict()
{
    *this = LineArcFitParams();
    maxBendRatio = 0.05f;
    maxMeanDeviationRatio = 0.02f;
    // A cosine falls as the angle opens, so -0.966 demands a wider angle than the default -0.906.
    maxCornerCosine = -0.9659258f;   // cos 165 degrees
    minArcBend = 0.2617994f;         // 15 degrees
    minDirectionCosine = 0.9945219f;  // cos 6 degrees
}

void LineArcFitParams::initLoose()
{
    *this = LineArcFitParams();
    maxOutlierRatio = 3.0f;
    maxBendRatio = 0.12f;
    maxMeanDeviationRatio = 0.035f;
    cornerErrorFactor = 6.5f;
    minCornerHeightRatio = 0.06f;
    minArcBend = 0.4712389f;  // 27 degrees
    arcErrorFactor = 4.0f;
}

ArcAngleParams::ArcAngleParams()
    : straightAngleBound(2.7052603f) /* 155 degrees */, bentUpperBound(3.0979593f) /* 177.5 degrees */,
      sharpBound(2.1816616f) /* 125 degrees */, straightBound(3.1241393f) /* 179 degrees */, sharpCornerWeight(7.5f)
{
}

EllipseFitParams::EllipseFitParams() { initForPrimitives(); }

void EllipseFitParams::initForPrimitives()
{
    maxRadialError = 0.0011f;
    maxAxisRatio = 10.0f;
    minRadiusRatio = 0.86f;
    cornerTestThreshold = 0.00066f;
    cornerErrorFactor = 6.0f;
}

// Assigns the same five fields as initForPrimitives, so either may follow the other with nothing
// carried over.
void EllipseFitParams::initForAnalyzers()
{
    maxRadialError = 0.0015f;
    maxAxisRatio = 12.5f;
    minRadiusRatio = 0.6f;
    cornerTestThreshold = 0.0009f;
    cornerErrorFactor = 8.0f;
}

BezierFitParams::BezierFitParams() : maxErrorRatio(0.1f), minExtremaSum(0.03f), maxExtremumDistance(0.4f) {}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
