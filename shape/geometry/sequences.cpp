// Sequence and scalar helpers.
#include "shape/geometry/sequences.h"

namespace NRR {

// Helpers for cleaning point lists and for testing order, sign and size. Duplicate removal
// compacts the list in place, comparing each point with the last one kept, and the first point of
// a run stays. The two ordering tests share one walk, run on the values or on their negations, and
// the monotonic test accepts either direction.
void removeConsecutiveDuplicates(PointFVector& polyline)
{
    if (polyline.empty()) {
        return;
    }
    std::size_t kept = 1;
    for (std::size_t i = 1; i < polyline.size(); ++i) {
        if (!PointF::compare(polyline[i], polyline[kept - 1])) {
            polyline[kept++] = polyline[i];
        }
    }
    polyline.erase(polyline.begin() + static_cast<std::ptrdiff_t>(kept), polyline.end());
}

namespace {

// The non-decreasing walk on the values multiplied by direction (+1 or -1): negation is exact, so -1
// gives the mirror test.
bool isOrdered(const std::vector<float>& values, unsigned first, unsigned end, float tolerance, float direction)
{
    if (first > end || end > values.size()) {
        return false;
    }
    if (end - first < 2) {
        return true;
    }
    // The reference is the running maximum and a tolerated dip does not lower it, so slow drift is
    // caught: 5, 4.9, 4.8 with tolerance 0.15 fails at 4.8, below 4.85.
    float reference = direction * values[first];
    for (unsigned i = first + 1; i < end; ++i) {
        const float c = direction * values[i];
        if (c >= reference) {
            reference = c;
        } else if (c < reference - tolerance) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool isNonDecreasing(const std::vector<float>& values, unsigned first, unsigned end, float tolerance)
{
    return isOrdered(values, first, end, tolerance, 1.0f);
}

bool isNonIncreasing(const std::vector<float>& values, unsigned first, unsigned end, float tolerance)
{
    return isOrdered(values, first, end, tolerance, -1.0f);
}

bool isMonotonic(const std::vector<float>& values, unsigned first, unsigned end, float tolerance)
{
    return isNonDecreasing(values, first, end, tolerance) || isNonIncreasing(values, first, end, tolerance);
}

int signWithTolerance(float value, float tolerance)
{
    if (value > tolerance) {
        return 1;
    }
    if (value < -tolerance) {
        return -1;
    }
    return 0;
}

bool areSimilarSizes(float a, float b, float ratio)
{
    // Written as a negated whole so that NaN fails too. With ratio 0.5, sizes 5 and 10 are
    // similar, 4 and 10 are not.
    if (!(a >= 0.0f && b >= 0.0f && ratio >= 0.0f && ratio <= 1.0f)) {
        return false;
    }
    return a >= b * ratio && b >= a * ratio;
}

}  // namespace NRR
