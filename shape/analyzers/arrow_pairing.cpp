// Shaft and head pairing of the composite arrow analysis.
#include "arrow_pairing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace NRR {
namespace Recognition {
namespace SmartLines {

namespace {

// Bounds of the crossing point's position: the summed distances from the crossing to the far ends,
// per summed length of the two lines.
const float FarEndRatioMin = 0.7f;
const float FarEndRatioMax = 1.4285715f;  // 1 / 0.7
// The wings open by 20 to 120 degrees.
const float WingCosMin = -0.50000006f;  // cos 120 degrees
const float WingCosMax = 0.9396926f;    // cos 20 degrees
// A split line touches a leftover line it was cut from.
const float SplitTouchDistance = 0.0001f;
// Multiplier that takes a direction vector to a point far along it.
const float FarPointDistance = 5000.0f;

float squaredDistance(const PointF& p, const PointF& q)
{
    const PointF d = p - q;
    return d.x * d.x + d.y * d.y;
}

bool isShaftOf(const Line& line, const LongestLine& longest, const ArrowsAnalysisParams& params)
{
    return line == longest.line || (line.length() > params.shaftLengthRatio * longest.length &&
                                    line.isParallelTo(longest.line, params.shaftParallelAngle));
}

// The head made by leftover lines i and j, when they form one.
bool makeHeadCandidate(const std::vector<Line>& leftover, unsigned i, unsigned j, const std::vector<Line>& shafts,
                       const ArrowsAnalysisParams& params, ArrowHeadCandidate& candidate)
{
    const Line& li = leftover[i];
    const Line& lj = leftover[j];
    const PointF p = Line::intersection(li, lj);
    if (!p.isValid()) {
        return false;
    }
    const PointF ea = orientLineFrom(li, p).p2;
    const PointF eb = orientLineFrom(lj, p).p2;
    const float ratio = (PointF::distance(ea, p) + PointF::distance(eb, p)) / (li.length() + lj.length());
    if (!(FarEndRatioMin <= ratio && ratio <= FarEndRatioMax)) {
        return false;
    }
    const float opening = PointF::cosAngle(ea - p, eb - p);
    if (!(WingCosMin <= opening && opening <= WingCosMax)) {
        return false;
    }
    const Line bisector(p, p + PointF::normalized(ea - p) + PointF::normalized(eb - p));
    const bool aimed = std::any_of(shafts.begin(), shafts.end(), [&](const Line& shaft) {
        return shaft.isParallelTo(bisector, params.bisectorShaftAngle);
    });
    if (!aimed || !ea.isValid() || !eb.isValid() || PointF::compare(ea, eb)) {
        return false;
    }
    candidate = ArrowHeadCandidate{ArrowHead{ea, p, eb}, i, j, 0.0f};
    return true;
}

// Close to a shaft line and wide open scores low.
float headScore(const ArrowHead& head, const std::vector<Line>& shafts)
{
    float nearest = shafts.front().squaredDistanceTo(head.apex);
    for (const Line& shaft : shafts) {
        nearest = std::min(nearest, shaft.squaredDistanceTo(head.apex));
    }
    return nearest - squaredDistance(head.w1, head.w2);
}

// The head's extent along the shaft, from front to back, and the squared lateral reach of its wings.
struct HeadSpan {
    Line span;
    float wingLimit;
};

HeadSpan headSpanOnShaft(const Line& shaft, const ArrowHead& head, const ArrowsAnalysisParams& params)
{
    const PointF apexFoot = shaft.projectPoint(head.apex);
    const Line first = extendLine(Line(shaft.projectPoint(head.w1), apexFoot), params.extensionFactor, 2);
    const Line second = extendLine(Line(shaft.projectPoint(head.w2), apexFoot), params.extensionFactor, 2);
    const Line& longer = first.length() > second.length() ? first : second;
    const PointF ahead = first.p1 + (longer.p2 - longer.p1) * FarPointDistance;
    std::array<PointF, 4> ends{first.p1, first.p2, second.p1, second.p2};
    std::stable_sort(ends.begin(), ends.end(), [&](const PointF& a, const PointF& b) {
        return squaredDistance(a, ahead) < squaredDistance(b, ahead);
    });
    const Line span(ends.front(), ends.back());
    return HeadSpan{span, params.wingDistanceFactor * (span.squaredDistanceTo(head.w1) + span.squaredDistanceTo(head.w2))};
}

// A line across one of two shafts, crossing it or nearly so, near a wing of some head: such a line
// is kept apart from the heads.
bool isCrossBarNearWing(const Line& line, const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads,
                        const ArrowsAnalysisParams& params)
{
    if (shafts.size() != 2) {
        return false;
    }
    const Line longLine = extendLine(line, params.extensionFactor, 2);
    const bool crossBar = std::any_of(shafts.begin(), shafts.end(), [&](const Line& shaft) {
        if (!(std::fabs(cosAngleBetween(shaft, line)) < params.crossBarCos)) {
            return false;
        }
        return longLine.containsPoint(line.projectPoint(shaft.p1)) ||
               extendLine(shaft, params.extensionFactor, 2).containsPoint(shaft.projectPoint(line.p1));
    });
    if (!crossBar) {
        return false;
    }
    return std::any_of(heads.begin(), heads.end(), [&](const ArrowHead& head) {
        const Line wing1(head.w1, head.apex);
        const Line wing2(head.w2, head.apex);
        return hasEndPointNear(wing1, Line::intersection(line, wing1), params.crossBarWingDistance) ||
               hasEndPointNear(wing2, Line::intersection(line, wing2), params.crossBarWingDistance);
    });
}

// Whether leftover line o belongs to the head whose span on the shaft is given.
bool belongsToHead(const Line& o, const ArrowHead& head, const HeadSpan& span, const std::vector<Line>& splitLines,
                   const ArrowsAnalysisParams& params)
{
    const Line& k = span.span;
    const Line q = projectSegment(k, o);
    if (!k.containsPoint(q.p1) && !k.containsPoint(q.p2)) {
        return false;
    }
    // Overlap of the two extents along the shaft, with the far point behind the head as reference.
    const PointF behind = k.p1 + (k.p2 - k.p1) * FarPointDistance;
    const auto backAndFront = [&](const Line& s, PointF& back, PointF& front) {
        const bool firstBack = squaredDistance(s.p1, behind) < squaredDistance(s.p2, behind);
        back = firstBack ? s.p1 : s.p2;
        front = firstBack ? s.p2 : s.p1;
    };
    PointF kBack, kFront, qBack, qFront;
    backAndFront(k, kBack, kFront);
    backAndFront(q, qBack, qFront);
    const PointF start = squaredDistance(kBack, behind) > squaredDistance(qBack, behind) ? kBack : qBack;
    const PointF end = squaredDistance(kFront, behind) < squaredDistance(qFront, behind) ? kFront : qFront;
    if (!(PointF::distance(start, end) > params.overlapRatio * q.length())) {
        return false;
    }
    if (!(k.squaredDistanceTo(o.p1) + k.squaredDistanceTo(o.p2) < span.wingLimit)) {
        return false;
    }
    const Line wing1(head.w1, head.apex);
    const Line wing2(head.w2, head.apex);
    const float d1 = wing1.squaredDistanceTo(o.p1) + wing1.squaredDistanceTo(o.p2);
    const float d2 = wing2.squaredDistanceTo(o.p1) + wing2.squaredDistanceTo(o.p2);
    const Line& wing = d1 < d2 ? wing1 : wing2;
    const float meanWing = (wing1.length() + wing2.length()) / 2.0f;
    const bool cut = std::any_of(splitLines.begin(), splitLines.end(),
                                 [&](const Line& split) { return linesTouch(split, o, SplitTouchDistance); });
    const float divisor = cut ? 1.0f : 2.0f;
    const float tolerance = std::min(HalfPiF, (params.absorbAngle / divisor) * meanWing / o.length());
    return std::fabs(cosAngleBetween(wing, o)) >= std::cos(tolerance);
}

}  // namespace

bool compareHeadCandidates(const ArrowHeadCandidate& a, const ArrowHeadCandidate& b) { return a.score < b.score; }

bool findShaftsAndHeads(const std::vector<Line>& mergedLines, std::vector<Line>& shafts, std::vector<ArrowHead>& heads,
                        const std::vector<Line>& splitLines, const ArrowsAnalysisParams& params)
{
    const LongestLine longest = longestLine(mergedLines);
    if (longest.length < 0.1f) {
        return false;
    }
    std::vector<Line> leftover;
    for (const Line& line : mergedLines) {
        (isShaftOf(line, longest, params) ? shafts : leftover).push_back(line);
    }

    std::vector<ArrowHeadCandidate> candidates;
    for (unsigned i = 0; i < leftover.size(); ++i) {
        for (unsigned j = i + 1; j < leftover.size(); ++j) {
            ArrowHeadCandidate candidate;
            if (makeHeadCandidate(leftover, i, j, shafts, params, candidate)) {
                candidates.push_back(candidate);
            }
        }
    }
    if (!candidates.empty()) {
        for (ArrowHeadCandidate& candidate : candidates) {
            candidate.score = headScore(candidate.head, shafts);
        }
        // Equal scores keep the order of the line pairs, so the outcome does not depend on the sort.
        std::stable_sort(candidates.begin(), candidates.end(), compareHeadCandidates);
        float shaftLengths = 0.0f;
        for (const Line& shaft : shafts) {
            shaftLengths += shaft.length();
        }
        const float limit = params.headScoreFactor * (shaftLengths / static_cast<float>(shafts.size()));
        while (!candidates.empty() && candidates.front().score < limit) {
            const ArrowHeadCandidate best = candidates.front();
            heads.push_back(best.head);
            candidates.erase(candidates.begin());
            candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                            [&](const ArrowHeadCandidate& c) {
                                                return c.firstLine == best.firstLine || c.firstLine == best.secondLine ||
                                                       c.secondLine == best.firstLine || c.secondLine == best.secondLine;
                                            }),
                             candidates.end());
        }
    }
    absorbHeadLines(leftover, shafts, heads, splitLines, params);
    return !shafts.empty() && !heads.empty() && leftover.empty();
}

void absorbHeadLines(std::vector<Line>& leftover, const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads,
                     const std::vector<Line>& splitLines, const ArrowsAnalysisParams& params)
{
    for (const Line& shaft : shafts) {
        for (const ArrowHead& head : heads) {
            const HeadSpan span = headSpanOnShaft(shaft, head, params);
            for (std::size_t k = 0; k < leftover.size();) {
                const Line& o = leftover[k];
                if (!isCrossBarNearWing(o, shafts, heads, params) && belongsToHead(o, head, span, splitLines, params)) {
                    leftover.erase(leftover.begin() + static_cast<std::ptrdiff_t>(k));
                } else {
                    ++k;
                }
            }
        }
    }
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
