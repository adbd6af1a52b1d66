// The fixed parameters of one composite arrow analysis, shared by the line extraction, the merging
// and the shaft and head pairing. A fresh record is filled for every call; nothing here is
// configurable from outside. Angles are in radians, distances in drawing units.
#ifndef SHAPE_ANALYZERS_ARROWS_ANALYSIS_PARAMS_H
#define SHAPE_ANALYZERS_ARROWS_ANALYSIS_PARAMS_H

namespace NRR {
namespace Recognition {
namespace SmartLines {

struct ArrowsAnalysisParams {
    unsigned maxParts = 18;                   // largest total number of parts in the window
    float flatnessThreshold = 0.22f;          // a part is straight when its arc bulge is below this
    float loopSweepAngle = 3.3161256f;        // 190 degrees: a curved part sweeping more is a loop
    float loopLengthDivisor = 2.0f;           // a loop longer than the longest chord / this rejects the window
    float jointToleranceRatio = 0.03f;        // end-to-end merge: share of the two lines' mean length
    float jointToleranceMin = 5.0f;           // end-to-end merge: smallest joint tolerance
    float jointAngleCos = -0.64278764f;       // cos 130 degrees: seen from their crossing, the lines point apart
    float touchDistance = 20.0f;              // end points this close count as touching
    float parallelBaseAngle = 0.17453292f;    // 10 degrees: parallel merge base tolerance
    float chainedAngleFactor = 5.0f;          // tolerance factor when one line ends where the next starts
    float unchainedAngleFactor = 1.0f;
    float extensionFactor = 1.3f;             // lines lengthened to 1.3 times before overlap tests
    float overlapFactor = 0.3f;               // parallel merge: end point distance factor
    float bisectorShaftAngle = 0.61086524f;   // 35 degrees: a head's bisector against some shaft
    float headScoreFactor = 0.4f;             // heads taken while their score is below this * mean shaft length
    float shaftLengthRatio = 0.7f;            // further shafts longer than this share of the longest line
    float shaftParallelAngle = 0.2617994f;    // 15 degrees: further shafts parallel to the longest line
    float crossBarCos = 0.309017f;            // cos 72 degrees: a cross bar stands across a shaft
    float crossBarWingDistance = 25.0f;       // cross bar to wing end distance
    float overlapRatio = 0.6f;                // a leftover line overlaps the head span by more than this share
    float absorbAngle = 1.0471976f;           // 60 degrees: base angle for absorbing leftover lines
    float wingDistanceFactor = 2.0f;          // a leftover line lies closer to the shaft than this * the wings
};

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_ARROWS_ANALYSIS_PARAMS_H
