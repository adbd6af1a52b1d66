// Repairs of a stroke model's chain of parts: the artefacts of handwriting that the primitive
// extraction leaves (tiny parts at corners, hooks at the ends, a part drawn twice, corners so flat that
// two parts are one, short arcs where the pen rounded a sharp corner). Each operation edits the model
// in place through its own editing operations and returns whether it changed it.
#ifndef SHAPE_ANALYZERS_PART_CLEANUP_H
#define SHAPE_ANALYZERS_PART_CLEANUP_H

#include "shape/geometry/shape_parts_info.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

// Stages that do not use a field pass FLT_MIN for it.
struct PartsMergeParams {
    PartsMergeParams(float backtrackAngle, float collinearAngle, float collinearRatio);

    float backtrackAngle;  // radians, for removeEndBacktracks
    float collinearAngle;  // radians, for mergeCollinearParts
    float collinearRatio;  // tolerated offset of collinear parts, relative to the shorter one
};

struct PartLengthLimit {
    explicit PartLengthLimit(float maxLength);

    float maxLength;  // pixels
};

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartsInfo;

// B is a short stroke back along A: much shorter, and both its ends close to A's line.
bool isRetraceOf(const ShapePart& a, const ShapePart& b);
// E, an end part, folds back along its neighbour N (a hook). With checkEnds, E must also end nearer
// the reference point R (the model's other end) than N does.
bool isEndBacktrack(const ShapePart& end, const ShapePart& neighbour, bool checkEnds, const PointF& reference,
                    float angle, bool atStart);
// The cosine of the turn between A and B when the joint is flat enough to merge, else 0.
float jointFlatness(float cosLimit, const ShapePart& a, const ShapePart& b);
bool areCollinear(const ShapePart& a, const ShapePart& b, float angle, float ratio);

// For models of 2 or 3 parts: removes a short part that only retraces the long one.
bool removeRetracedPart(const PartsMergeParams& params, ShapePartsInfo& model, float maxShortLength,
                        float shortRatio);
bool removeEndBacktracks(const PartsMergeParams& params, ShapePartsInfo& model);
bool removeEndBacktracks(const PartsMergeParams& params, ShapePartsInfo& model, float angle, bool checkEnds);
// Also closes an open stroke whose end runs on past its start along the same line.
bool mergeCollinearParts(const PartsMergeParams& params, ShapePartsInfo& model);
// Merges the flattest joint whose turn is within the angle.
bool mergeMostObtuseCorner(const PartsMergeParams& params, ShapePartsInfo& model, float angle);
// Merges every part within maxLength into its shorter neighbour.
bool mergeShortParts(const PartsMergeParams& params, ShapePartsInfo& model, float maxLength);
bool removeShortParts(const PartLengthLimit& limit, ShapePartsInfo& model);
// Removes small parts between two much longer ones whose ends then meet.
bool removeSmallMiddleParts(const PartLengthLimit& limit, ShapePartsInfo& model, float ratio);
// The index of the removed part, -1 when no part is within the limit.
int removeSmallestPart(const PartLengthLimit& limit, ShapePartsInfo& model);
// Removes the arcs that round the corner between two straight parts.
bool removeRoundCorners(ShapePartsInfo& model, float lengthRatio, float maxSweep);

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_PART_CLEANUP_H
