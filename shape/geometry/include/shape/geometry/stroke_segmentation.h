// Segmentation of one stroke into a short list of nearly straight pieces, bottom-up: from one piece per
// polyline segment, neighbours running the same way are merged, short pieces pruned, hooks and spikes
// removed, overlapping ends closed into a loop, pieces split at corners the merging smoothed over, and
// gaps bridged. Every piece then gets its line and arc fits. The tick-mark analyzer reads the result.
#ifndef SHAPE_GEOMETRY_STROKE_SEGMENTATION_H
#define SHAPE_GEOMETRY_STROKE_SEGMENTATION_H

#include <vector>

#include "shape/geometry/circular_arc.h"
#include "shape/geometry/fit_params.h"
#include "shape/geometry/line.h"
#include "shape/geometry/rect.h"

namespace NRR {
namespace RecognitionAlgorithms {

struct SegmentationSettings {
    float mergeAngle;  // neighbours turning by less than this (radians) merge
    float minLength;   // pixels
    bool skipSplitting;
};

struct SegmentationPiece {
    SegmentationPiece();
    SegmentationPiece(int first, int last, const Line& line);

    int firstIndex;
    int lastIndex;  // below firstIndex when the piece wraps past the end of a closed stroke
    Line chord;
    Line fitLine;    // loose line fit (the chord when made from a line)
    Line checkLine;  // strict line fit, only when fitLine is valid
    CircularArc fitArc;
    float lineFitStats[3];
    float arcFitStats[2];
};

using SegmentationPieces = std::vector<SegmentationPiece>;

struct SegmentSplitParams {
    static SegmentSplitParams forSplitPieces(float minLength);
    static SegmentSplitParams forSplitLongest(float minLength);

    float maxHeightFactor;
    float minHeightFactor;
    float relativeHeight;
    float maxCornerAngle;
    float fitTolerance;
    float minHalfLength;
    bool requireLineFits;
    bool rejectWhenArcFits;
    bool useSecondLinePreset;
};

// The working state of the corner splitting of one stroke.
class SegmentSplitter {
public:
    SegmentSplitter(const PointFVector& points, const RectF& box, const SegmentSplitParams& params);

    // Where the piece should be split at a corner; -1 for nowhere.
    int findSplit(const SegmentationPiece& piece) const;

    const PointFVector& points;
    SegmentSplitParams params;
    LineArcFitParams defaultLine;
    LineArcFitParams looseLine;
    ArcFitParams defaultArc;
    ArcFitParams looseArc;
    float maxHeight;
    float minHeight;
};

// The pieces in stroke order. closed starts as the caller's belief and becomes true when the ends are
// joined into a loop. Fewer than 2 points give no pieces.
SegmentationPieces segmentStroke(const SegmentationSettings& settings, const PointFVector& points, bool& closed,
                                 float shortFactor, bool zigZagPhase);

// Two pieces that run back over each other: parallel within 10 degrees, in opposite directions, and
// overlapping by more than 0.8 of the shorter.
bool isRetrace(const SegmentationPiece& a, const SegmentationPiece& b);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_STROKE_SEGMENTATION_H
