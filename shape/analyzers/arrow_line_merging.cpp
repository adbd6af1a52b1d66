// End-to-end and parallel merging of arrow lines.
#include "arrow_line_merging.h"

#include <algorithm>
#include <cmath>

#include "shape/analyzers/arrow_geometry.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

namespace {

// The weights of the pair merge: the normal density's deviation and mean over the length ratio.
const float MergeSigma = 4.0f;
// A mean of 1 puts the peak of the weight at two equally long lines. It only falls from there,
// because the ratio is longer over shorter.
const float MergeMu = 1.0f;

float squaredDistance(const PointF& p, const PointF& q)
{
    const PointF d = p - q;
    return d.x * d.x + d.y * d.y;
}

// Direction angle in (-pi/2, pi/2] from the slope; vertical within 0.0001 is pi/2.
float slopeAngle(const Line& line)
{
    const PointF d = line.p2 - line.p1;
    if (std::fabs(d.x) < 0.0001f) {
        return HalfPiF;
    }
    // The quotient is the same for a line and its reverse, so the order of the end points does not
    // affect the angle.
    return std::atan(d.y / d.x);
}

// Lines i and j are the pair about to be merged, so only a third line counts here.
bool touchesAnyOther(const std::vector<Line>& lines, std::size_t i, std::size_t j, float distance)
{
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k == i || k == j) {
            continue;
        }
        if (linesTouch(lines[k], lines[i], distance) || linesTouch(lines[k], lines[j], distance)) {
            return true;
        }
    }
    return false;
}

// Joins lines whose near ends meet at their crossing and that continue each other (more than the
// joint angle apart as seen from the crossing).
void mergeEndToEnd(std::vector<Line>& merged, const ArrowsAnalysisParams& params)
{
    for (std::size_t i = 0; i < merged.size(); ++i) {
        // The header has no increment because erasing j moves the next line into its place.
        for (std::size_t j = i + 1; j < merged.size();) {
            const PointF p = Line::intersection(merged[j], merged[i]);
            if (!p.isValid()) {
                ++j;
                continue;
            }
            const Line a = orientLineFrom(merged[j], p);
            const Line b = orientLineFrom(merged[i], p);
            // The tolerance is the pair's mean length times the ratio, but no less than the
            // minimum: lengths 60 and 40 give 50 times the ratio.
            const float tolerance =
                std::max(params.jointToleranceMin, (a.length() + b.length()) * 0.5f * params.jointToleranceRatio);
            // Seen from the crossing, a straight continuation has cosine -1 and a folded-back pair
            // has cosine 1, so only cosines below the limit pass.
            if (squaredDistance(a.p1, b.p1) > tolerance * tolerance || !(cosAngleBetween(a, b) < params.jointAngleCos)) {
                ++j;
                continue;
            }
            // A third line touching either one also selects the far-end join in mergeLinePair.
            // That join needs the crossing already checked above.
            const bool touching = linesTouch(merged[i], merged[j], params.touchDistance) ||
                                  touchesAnyOther(merged, i, j, params.touchDistance);
            merged[i] = mergeLinePair(merged[j], merged[i], touching, MergeSigma, MergeMu);
            merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(j));
            // merged[i] is now a different line, so partners rejected earlier are tried again.
            j = i + 1;
        }
    }
}

// Whether the pair lies on top of each other closely enough to be one line.
bool overlapsInParallel(const Line& li, const Line& lj, const ArrowsAnalysisParams& params)
{
    const bool iShorter = li.length() <= lj.length();
    const float shorter = iShorter ? li.length() : lj.length();
    const float longer = iShorter ? lj.length() : li.length();
    // The angle tolerance grows only once the length ratio passes e: a ratio of 2 keeps factor 1,
    // while 7.39 gives about 2.
    const float factor = std::max(1.0f, std::log(longer / shorter));
    // Only li's end is compared with lj's start, so the result depends on the order and drawing
    // direction of the two lines.
    const float chain = PointF::compare(li.p2, lj.p1) ? params.chainedAngleFactor : params.unchainedAngleFactor;
    const float tolerance = params.parallelBaseAngle * factor * chain;
    // The absolute value lets lines drawn in opposite directions count as parallel.
    const float q = std::fabs(cosAngleBetween(li, lj));
    if (q < std::cos(tolerance)) {
        return false;
    }
    const Line ei = extendLine(li, params.extensionFactor, 2);
    const Line ej = extendLine(lj, params.extensionFactor, 2);
    const std::pair<float, float> da = endPointDistances(ej, ei);
    const std::pair<float, float> db = endPointDistances(ei, ej);
    const float sumA = da.first + da.second;
    const float sumB = db.first + db.second;
    const float sum = sumA < sumB ? sumA : sumB;
    // The bound shrinks as the lengths differ: for parallel lines of 10 and 30 it is half of
    // overlapFactor, for equal lengths all of it.
    return !(sum > params.overlapFactor * shorter * q * 2.0f / (shorter + longer));
}

// After each merge the search starts over from the first pair, since the new line may overlap one
// already passed. Every merge removes a line, so the loop ends.
void mergeParallel(std::vector<Line>& merged, const ArrowsAnalysisParams& params)
{
    bool restart = true;
    while (restart) {
        restart = false;
        for (std::size_t i = 0; i < merged.size() && !restart; ++i) {
            for (std::size_t j = i + 1; j < merged.size(); ++j) {
                if (overlapsInParallel(merged[i], merged[j], params)) {
                    merged[i] = mergeLinePair(merged[i], merged[j], false, MergeSigma, MergeMu);
                    merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(j));
                    restart = true;
                    break;
                }
            }
        }
    }
}

}  // namespace

bool mergeLines(const std::vector<Line>& lines, std::vector<Line>& merged, const ArrowsAnalysisParams& params)
{
    merged = lines;
    if (lines.size() < 2) {
        return !merged.empty();
    }
    // End-to-end joining goes first, so the overlap test sees the joined lines at their full
    // length.
    mergeEndToEnd(merged, params);
    mergeParallel(merged, params);
    return !merged.empty();
}

Line mergeLinePair(const Line& first, const Line& second, bool touching, float sigma, float mu)
{
    if (touching) {
        const PointF p = Line::intersection(first, second);
        return Line(orientLineFrom(first, p).p2, orientLineFrom(second, p).p2);
    }
    // With equal lengths, second takes the role of the longer line, so argument order matters
    // then.
    const Line& longer = first.length() > second.length() ? first : second;
    const Line& shorter = longer == first ? second : first;
    const PointF mL = (longer.p1 + longer.p2) * 0.5f;
    const PointF mS = (shorter.p1 + shorter.p2) * 0.5f;
    const float r = longer.length() / shorter.length();
    // The normal density at r; with sigma 4 it never exceeds 0.0997, so the longer line leads.
    const float w = std::exp(-(r - mu) * (r - mu) / (2.0f * sigma * sigma)) / (sigma * 2.5066283f);
    // Equal lengths give w of about 0.1, so m lies 90 percent of the way to the shorter line's
    // middle. Being between the two middles, it stays inside the box below.
    const PointF m = mL + (mS - mL) * (1.0f - w);

    float thetaL = slopeAngle(longer);
    float thetaS = slopeAngle(shorter);
    // Slopes on either side of vertical need a common range before averaging: 80 and -80 degrees
    // become 80 and 100, which blend to nearly vertical instead of nearly horizontal.
    if (std::fabs(thetaL - thetaS) > HalfPiF) {
        thetaL = std::fmod(thetaL + PiF, PiF);
        thetaS = std::fmod(thetaS + PiF, PiF);
    }
    const float theta = thetaS * w + thetaL * (1.0f - w);
    const float slope = std::fabs(theta - PiF) < 0.0001f ? 0.0f : std::tan(theta);
    const Line d(m, m + PointF(1.0f, slope));

    const float minX = std::min({longer.p1.x, longer.p2.x, shorter.p1.x, shorter.p2.x});
    const float minY = std::min({longer.p1.y, longer.p2.y, shorter.p1.y, shorter.p2.y});
    const float maxX = std::max({longer.p1.x, longer.p2.x, shorter.p1.x, shorter.p2.x});
    const float maxY = std::max({longer.p1.y, longer.p2.y, shorter.p1.y, shorter.p2.y});
    const PointF left = Line::intersection(d, Line(PointF(minX, minY), PointF(minX, maxY)));
    const PointF bottom = Line::intersection(d, Line(PointF(minX, minY), PointF(maxX, minY)));
    const PointF top = Line::intersection(d, Line(PointF(maxX, maxY), PointF(minX, maxY)));
    const PointF right = Line::intersection(d, Line(PointF(maxX, maxY), PointF(maxX, minY)));
    if (!left.isValid() || !bottom.isValid() || !top.isValid() || !right.isValid()) {
        // d runs along an edge, or the box is flat: the box's diagonal is the merged line.
        return Line(PointF(minX, minY), PointF(maxX, maxY));
    }
    // Ordering the two hits by x handles rising and falling lines alike.
    const bool bottomLow = bottom.x <= top.x;
    const PointF lowHit = bottomLow ? bottom : top;
    const PointF highHit = bottomLow ? top : bottom;
    // Of the two entry points the one farther right lies on the box, and likewise the exit farther
    // left. In a box 10 wide and 4 high, a line through (5, 2) with slope 1 gives (3, 0) to (7,
    // 4), and slope 0.2 gives (0, 1) to (10, 3). The result runs left to right whatever the
    // inputs' directions.
    const PointF start = lowHit.x <= left.x ? left : lowHit;
    const PointF end = highHit.x >= right.x ? right : highHit;
    return Line(start, end);
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
