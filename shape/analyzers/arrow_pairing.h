// Splitting the merged lines of a window into shafts and arrow heads: the long lines parallel to the
// longest are shafts, pairs of the others that cross near their ends and open toward a shaft are
// heads, and every remaining line must belong to a head (a retraced wing, a filled-in stroke).
#ifndef SHAPE_ANALYZERS_ARROW_PAIRING_H
#define SHAPE_ANALYZERS_ARROW_PAIRING_H

#include <vector>

#include "shape/analyzers/arrow_geometry.h"
#include "shape/analyzers/arrows_analysis_params.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

struct ArrowHeadCandidate {
    ArrowHead head;
    unsigned firstLine;   // indexes in the leftover list of the two lines that make the head
    unsigned secondLine;
    float score;          // lower is better
};

// The order of head candidates: ascending score (computed against the shafts beforehand).
bool compareHeadCandidates(const ArrowHeadCandidate& a, const ArrowHeadCandidate& b);

// Fills shafts and heads (empty on entry). True when there is at least one of each and no line is
// left over.
bool findShaftsAndHeads(const std::vector<Line>& mergedLines, std::vector<Line>& shafts, std::vector<ArrowHead>& heads,
                        const std::vector<Line>& splitLines, const ArrowsAnalysisParams& params);

// Erases from leftover every line that lies within a head's span along a shaft, beside the shaft no
// farther than the wings, and nearly parallel to one of the head's wings.
void absorbHeadLines(std::vector<Line>& leftover, const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads,
                     const std::vector<Line>& splitLines, const ArrowsAnalysisParams& params);

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_ARROW_PAIRING_H
