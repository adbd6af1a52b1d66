// Corners of part chains and chord statistics.
#include "shape/geometry/part_corners.h"

#include <algorithm>
#include <cmath>

namespace NRR {
namespace RecognitionAlgorithms {

namespace {

// Used where distances are only compared with each other, which needs no square root.
float squaredDistance(const PointF& a, const PointF& b)
{
    const PointF v = a - b;
    return v.x * v.x + v.y * v.y;
}

float chordLength(const ShapePart& p) { return (p.chord.p1 - p.chord.p2).length(); }

// Appends the corner between two chords, or both chord ends when it lies behind them.
void appendCorner(const Line& a, const Line& b, float maxCornerDistance, PointFVector& out)
{
    PointF corner;
    // A corner set by a failed call is ignored; the gap is then bridged by the end of a and the
    // start of b.
    if (cornerBetween(a, b, corner, maxCornerDistance)) {
        out.push_back(corner);
    } else {
        out.push_back(a.p2);
        out.push_back(b.p1);
    }
}

}  // namespace

// Extends both chords to their intersection and falls back to the middle of the gap between them
// when that point is unusable. An invalid chord returns false with corner untouched; a corner
// behind both chords also returns false, but corner has been written.
bool cornerBetween(const Line& first, const Line& second, PointF& corner, float maxDistance)
{
    if (!first.isValid() || !second.isValid()) {
        return false;
    }
    corner = Line::intersection(first, second);
    const bool finite = std::isfinite(corner.x) && std::isfinite(corner.y) &&
                        !PointF::compare(corner, PointF::infinitePoint());
    const PointF midpoint((first.p2.x + second.p1.x) * 0.5f, (first.p2.y + second.p1.y) * 0.5f);
    if (!finite) {
        // Parallel chords have no usable intersection, so the gap's midpoint stands in.
        corner = midpoint;
    } else if (maxDistance > 0.0f && !(first.containsPoint(corner) && second.containsPoint(corner)) &&
               std::min(PointF::distance(first.p2, corner), PointF::distance(corner, second.p1)) > maxDistance) {
        // A limit of 0 or less switches this off. A crossing that lies on both chords is kept
        // however far it is from their ends.
        corner = midpoint;
    }
    const bool behindFirst = squaredDistance(corner, first.p1) < squaredDistance(corner, first.p2);
    const bool behindSecond = squaredDistance(corner, second.p2) < squaredDistance(corner, second.p1);
    // For chords (0,0) to (10,0) and (1,10) to (1,1) the corner (1,0) is nearer the first's start
    // and the second's end, so it is rejected. Being behind just one chord is accepted.
    return !(behindFirst && behindSecond);
}

// Gives one or two points per joint, so three open parts yield four to six points. Any failed
// check returns an empty list, never a partial one.
PointFVector cornersFromParts(const ShapePartVector& parts, bool closed, float maxCornerDistance, float maxBulge,
                              float maxTotalBulge)
{
    PointFVector out;
    if (parts.empty() || (closed && parts.size() < 3) || !parts.front().chord.isValid()) {
        return out;
    }
    float bulgeSum = 0.0f;
    // Stops one short of the end because each pass handles the joint to the next part; the last
    // part's bulge is checked after the loop.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const float b = parts[i].arcBulge();
        if (b >= maxBulge) {
            return PointFVector();
        }
        bulgeSum += b;
        if (!parts[i + 1].chord.isValid()) {
            return PointFVector();
        }
        appendCorner(parts[i].chord, parts[i + 1].chord, maxCornerDistance, out);
    }
    const float b = parts.back().arcBulge();
    if (b >= maxBulge || bulgeSum + b >= maxTotalBulge) {
        return PointFVector();
    }
    if (closed) {
        appendCorner(parts.back().chord, parts.front().chord, maxCornerDistance, out);
    } else {
        // The chain's start goes in front of the joints already collected. A single open part thus
        // gives just its two chord ends.
        out.insert(out.begin(), parts.front().chord.p1);
        out.push_back(parts.back().chord.p2);
    }
    return out;
}

float meanChordLength(const ShapePartVector& parts)
{
    if (parts.empty()) {
        return 0.0f;
    }
    float sum = 0.0f;
    for (const ShapePart& p : parts) {
        sum += chordLength(p);
    }
    return sum / static_cast<float>(parts.size());
}

float meanClampedChordLength(const ShapePartVector& parts, float cap)
{
    if (parts.empty()) {
        return 0.0f;
    }
    float sum = 0.0f;
    for (const ShapePart& p : parts) {
        // Keeps one long chord from dominating: lengths 3 and 20 with a cap of 10 average 6.5
        // instead of 11.5.
        sum += std::min(chordLength(p), cap);
    }
    return sum / static_cast<float>(parts.size());
}

float meanSquaredChordLength(const ShapePartVector& parts)
{
    if (parts.empty()) {
        return 0.0f;
    }
    // Summed in double, since squares of long chords would soon lose digits in a float.
    double sum = 0.0;
    for (const ShapePart& p : parts) {
        const double l = chordLength(p);
        sum += l * l;
    }
    return static_cast<float>(sum / static_cast<double>(parts.size()));
}

float chordLengthDeviation(const ShapePartVector& parts)
{
    const float mean = meanChordLength(parts);
    // Lengths 3 and 5 give sqrt(17 - 16) = 1. For nearly equal lengths rounding can make the
    // difference slightly negative, and fabs keeps the root from becoming NaN.
    return std::sqrt(std::fabs(meanSquaredChordLength(parts) - mean * mean));
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
