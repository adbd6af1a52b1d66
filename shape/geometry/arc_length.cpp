// One walk over the polyline with the precomputed segment lengths; the carry is the part of a step left
// over from the previous segment.
#include "shape/geometry/arc_length.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Turns a polyline into a table of segment lengths and running totals, then uses it to place
// points at equal distances along the line. The two resampling functions work in layers: the outer
// one builds the table for the whole line and adds the original end points around what the inner
// one returns. The inner one takes any index range but first has the table checked against the
// points.
ArcLengthTable::ArcLengthTable(const PointFVector& points)
{
    const std::size_t n = points.size();
    if (n == 0) {
        return;
    }
    cumulative.reserve(n);
    // The early return for an empty list keeps n - 1 from wrapping round.
    segments.reserve(n - 1);
    cumulative.push_back(0.0f);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float l = PointF::distance(points[i], points[i + 1]);
        segments.push_back(l);
        cumulative.push_back(cumulative.back() + l);
    }
    total = cumulative.back();
}

bool ArcLengthTable::matches(const PointFVector& points) const
{
    const std::size_t n = points.size();
    if (n == 0) {
        return cumulative.empty() && segments.empty() && total == 0.0f;
    }
    // Only counts and the total are compared, not coordinates, so callers must pass the table
    // built from these same points. A NaN total never equals itself and fails here.
    return cumulative.size() == n && segments.size() == n - 1 && total == cumulative[n - 1];
}

PointFVector resampleInterior(const PointFVector& points, const ArcLengthTable& table, unsigned first, unsigned last,
                              unsigned count)
{
    PointFVector out;
    const std::size_t n = points.size();
    if (!table.matches(points) || !(first < last && last < n) || count == 0 || n < 2) {
        return out;
    }
    const std::size_t wanted = count - 1;
    // Cutting into count parts needs count - 1 interior points: length 10 with count 4 gives step
    // 2.5 and points at 2.5, 5 and 7.5.
    const float step = (table.cumulative[last] - table.cumulative[first]) / static_cast<float>(count);
    out.reserve(wanted);
    float carry = 0.0f;
    for (unsigned i = first; i < last && out.size() < wanted; ++i) {
        const float l = table.segments[i];
        // Skips zero and NaN lengths, since l is a divisor below.
        if (!(l > 0.0f)) {
            continue;
        }
        float t = 0.0f;
        // With segments 3 and 7 and step 2.5, the first segment yields t = 2.5 and carries 0.5;
        // the second starts at t = 2, then 4.5. The size test stops rounding from adding a point
        // on the end itself.
        while (step <= carry + l - t && out.size() < wanted) {
            if (carry > 0.0f) {
                t = step - carry;
            } else {
                t = t + step;
            }
            const PointF d = points[i + 1] - points[i];
            out.push_back(points[i] + d * t / l);
            carry = 0.0f;
        }
        carry = carry + l - t;
    }
    return out;
}

PointFVector resamplePolyline(const PointFVector& points, unsigned count)
{
    // A count of 0 or 1 gives just the two end points.
    if (points.size() <= 1) {
        return points;
    }
    PointFVector out;
    out.push_back(points.front());
    const PointFVector interior = resampleInterior(points, ArcLengthTable(points), 0,
                                                   static_cast<unsigned>(points.size() - 1), count);
    out.insert(out.end(), interior.begin(), interior.end());
    out.push_back(points.back());
    return out;
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
