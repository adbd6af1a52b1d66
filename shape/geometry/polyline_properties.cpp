// Polyline and closed-polygon properties and resampling by segments.
#include "shape/geometry/polyline_properties.h"

#include <cmath>

#include "reference_edge.h"

namespace NRR {
namespace Recognition {

namespace {


// Fewer than two points have no segments, so the sum is 0.
float polylineLength(const PointFVector& points)
{
    float sum = 0.0f;
    for (float l : segmentLengths(points)) {
        sum += l;
    }
    return sum;
}

}  // namespace

// Delegates to the pair constructor so that one lookup supplies both indexes the base needs.
PolylineProperties::PolylineProperties(ShapeType shapeType, const PointFVector& shapePoints)
    : PolylineProperties(shapeType, shapePoints, referenceEdgeForType(shapeType, shapePoints))
{
}

PolylineProperties::PolylineProperties(ShapeType shapeType, const PointFVector& shapePoints,
                                       const std::pair<unsigned, unsigned>& pair)
    : ShapePropertiesBase(shapeType, shapePoints, pair.first, pair.second)
{
}

PolylineProperties::PolylineProperties(ShapeType shapeType, const PointFVector& shapePoints, std::uint32_t first,
                                       std::uint32_t second)
    : ShapePropertiesBase(shapeType, shapePoints, first, second)
{
}

// Skips the reference edge lookup, as the angle is already known.
PolylineProperties::PolylineProperties(ShapeType shapeType, const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(shapeType, shapePoints, angle)
{
}

boost::shared_ptr<ShapePropertiesBase> PolylineProperties::clone() const
{
    return boost::shared_ptr<ShapePropertiesBase>(new PolylineProperties(*this));
}

bool PolylineProperties::isClosedShape() const { return false; }
bool PolylineProperties::isComplexShape() const { return false; }
float PolylineProperties::length() const { return polylineLength(points); }

VectorPointFVectors PolylineProperties::generatePoints(unsigned n) const { return resampleBySegments(points, n); }

boost::shared_ptr<ShapePropertiesBase> ClosedPolygonProperties::clone() const
{
    return boost::shared_ptr<ShapePropertiesBase>(new ClosedPolygonProperties(*this));
}

bool ClosedPolygonProperties::isClosedShape() const { return true; }

float ClosedPolygonProperties::length() const
{
    if (points.size() < 3) {
        return 0.0f;
    }
    // The closing edge is not among the stored segments and is added separately. The triangle (0,
    // 0), (3, 0), (3, 4) measures 7 + 5 = 12.
    return polylineLength(points) + PointF::distance(points.back(), points.front());
}

VectorPointFVectors ClosedPolygonProperties::generatePoints(unsigned n) const
{
    if (points.size() < 3) {
        return VectorPointFVectors();
    }
    PointFVector closed(points);
    // Repeating the first point turns the closing edge into an ordinary segment. It also raises
    // the count that n is compared with, so a triangle asked for 4 points or fewer returns these
    // four.
    closed.push_back(points.front());
    VectorPointFVectors result = resampleBySegments(closed, n);
    if (!result.empty() && !result.front().empty()) {
        // Makes the ends match exactly, even if the closing edge received no steps and the walk
        // stopped at an earlier vertex.
        result.front().back() = result.front().front();
    }
    return result;
}

std::vector<float> segmentLengths(const PointFVector& points)
{
    std::vector<float> lengths;
    // Without this check size() - 1 would wrap around for an empty vector and ask for a huge
    // reserve.
    if (points.size() < 2) {
        return lengths;
    }
    lengths.reserve(points.size() - 1);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        lengths.push_back(PointF::distance(points[i + 1], points[i]));
    }
    return lengths;
}

// Spreads n points along the polyline, keeping the original vertices of the segments that receive
// steps. Lengths 3 and 1 with n = 9 leave 8 steps: 6 for the first segment, 2 for the last, and 9
// points in all.
VectorPointFVectors resampleBySegments(const PointFVector& points, unsigned n)
{
    const std::size_t m = points.size();
    // The points are not thinned out, so the result can hold more than n of them.
    if (n <= m) {
        return VectorPointFVectors(1, points);
    }
    if (m < 2) {
        return VectorPointFVectors();
    }
    const std::vector<float> lengths = segmentLengths(points);
    float total = 0.0f;
    for (float l : lengths) {
        total += l;
    }
    // A polyline without measurable length offers nothing to share the steps by, and the shares
    // below would divide by it.
    if (total == 0.0f || std::fabs(total) < 5.96046448e-07f) {
        return VectorPointFVectors();
    }
    // Share the n - 1 steps out to the segments by length; the last segment takes what is left.
    std::vector<unsigned> steps(m - 1);
    unsigned remaining = n - 1;
    float remainingLength = total;
    for (std::size_t i = 0; i + 2 < m; ++i) {
        // Each share is taken from the steps and length still left, so fractions lost to earlier
        // rounding down pass on to later segments.
        const float share = (lengths[i] / remainingLength) * static_cast<float>(remaining);
        // Non-finite coordinates make the share NaN, and rounding can push it past what is left; a
        // share outside [0, remaining] would underflow the count and ask for billions of points.
        unsigned k = 0;
        if (share >= static_cast<float>(remaining)) {
            k = remaining;
        } else if (share > 0.0f) {
            k = static_cast<unsigned>(share);
        }
        steps[i] = k;
        remaining -= k;
        remainingLength -= lengths[i];
    }
    // With this remainder the steps add up to n - 1. A single segment skips the loop above and
    // gets them all.
    steps[m - 2] = remaining;

    PointFVector out;
    out.reserve(n);
    out.push_back(points[0]);
    for (std::size_t i = 0; i + 1 < m; ++i) {
        const unsigned k = steps[i];
        // A segment too short for a step is passed over, which avoids dividing by zero and leaves
        // its end vertex out of the result. Lengths 0.1 and 10 with n = 4 give the first segment a
        // share of 0.03, hence none.
        if (k == 0) {
            continue;
        }
        const PointF d = (points[i + 1] - points[i]) / static_cast<float>(k);
        for (unsigned j = 0; j + 1 < k; ++j) {
            // Computes the point j + 1 steps along, so the loop adds the k - 1 inner points.
            out.push_back((points[i] + d) + d * static_cast<float>(j));
        }
        // The vertex itself is stored, so rounding in the steps does not carry over into the next
        // segment.
        out.push_back(points[i + 1]);
    }
    return VectorPointFVectors(1, out);
}

}  // namespace Recognition
}  // namespace NRR
