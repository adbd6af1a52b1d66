// End-hook trimming between corners. Each end is measured separately against the same limit; the
// start keeps at least the last two corners and the end at least the first three.
#include "shape/geometry/stroke_ends_trimmer.h"

#include <algorithm>
#include <cmath>

namespace NRR {
namespace RecognitionAlgorithms {

// Sums the steps between two point indexes, following the stroke rather than the straight line. It
// gives 0 when from is not below to, and stops at the last point when to is too large.
float polylineLengthBetween(const PointFVector& points, unsigned from, unsigned to)
{
    float length = 0.0f;
    for (unsigned k = from; k < to && k + 1 < points.size(); ++k) {
        const float dx = points[k + 1].x - points[k].x;
        const float dy = points[k + 1].y - points[k].y;
        length += static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    }
    return length;
}

StrokeEndsTrimmer::StrokeEndsTrimmer(float maxTrim, float fraction) : maxTrimLength(maxTrim), trimFraction(fraction) {}

// Returns a half-open range of positions in corners, not of point indexes. Fewer than three
// corners are kept whole.
StrokeEndsTrimmer::Range StrokeEndsTrimmer::findKeptRange(const PointFVector& points,
                                                          const std::vector<unsigned>& corners) const
{
    const unsigned c = static_cast<unsigned>(corners.size());
    if (c < 3) {
        return Range(0, c);
    }
    const auto len = [&](unsigned a, unsigned b) { return polylineLengthBetween(points, corners[a], corners[b]); };
    // The trim limit is a share of the whole length, capped. For a length of 200, a fraction of
    // 0.1 and a cap of 15 it is min(20, 15) = 15.
    const float limit = std::min(len(0, c - 1) * trimFraction, maxTrimLength);

    unsigned first = 0;
    float acc = 0.0f;
    while (first < c - 2) {
        acc += len(first, first + 1);
        // Written as a negation so that a NaN length ends the trimming.
        if (!(acc <= limit)) {
            break;
        }
        ++first;
    }

    unsigned last = c;
    unsigned j = c - 2;
    acc = 0.0f;
    // last is exclusive, and j is two below it at the start of each pass. As the loop runs only
    // with last at 4 or more, the unsigned j cannot drop below zero.
    while (last != 3) {
        acc += len(j, j + 1);
        --j;
        if (!(acc <= limit)) {
            break;
        }
        --last;
    }
    // The ends are measured independently and can cross. With six corners first can reach 4 while
    // last falls to 3; then nothing is trimmed.
    if (last > first) {
        return Range(first, last);
    }
    return Range(0, c);
}

void StrokeEndsTrimmer::applyRange(PointFVector& points, std::vector<unsigned>& corners, const Range& range) const
{
    const unsigned first = range.first;
    const unsigned last = range.second;
    if (corners.empty() || first >= last || last > corners.size() || corners[last - 1] >= points.size()) {
        return;
    }
    // The tail is cut first, while the corner values still match the point indexes. Removing the
    // front first would shift them all.
    points.erase(points.begin() + corners[last - 1] + 1, points.end());
    const unsigned shift = corners[first];
    points.erase(points.begin(), points.begin() + shift);
    corners.erase(corners.begin() + last, corners.end());
    // Corners are point indexes, so they fall by the number of points cut from the front. Corners
    // 0, 3, 20, 40 with range (1, 4) give shift 3 and become 0, 17, 37.
    if (shift != 0) {
        corners.erase(corners.begin(), corners.begin() + first);
        for (unsigned& corner : corners) {
            corner -= shift;
        }
    }
}

void StrokeEndsTrimmer::trim(PointFVector& points, std::vector<unsigned>& corners) const
{
    // Corners out of range or out of order leave the stroke untouched; equal neighbours are
    // accepted. Ascending order is what keeps the subtraction of shift in applyRange from wrapping
    // below zero.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (corners[i] >= points.size() || (i > 0 && corners[i] < corners[i - 1])) {
            return;
        }
    }
    applyRange(points, corners, findKeptRange(points, corners));
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
