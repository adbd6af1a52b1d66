// The polygon context: cyclic indexing, the edits and the lazily refilled caches.
#include "shape/analyzers/sshape_context.h"

#include <cmath>
#include <limits>

#include "shape/geometry/convexity.h"

namespace NRR {
namespace Recognition {
namespace SShape {

namespace {

const float OneDegree = 0.017453292f;

}  // namespace

// Only the pointer to the stroke points is kept, so they must outlive the context. Cosines and
// sides are computed at once, while the turns wait for their first use.
SShapeContext::SShapeContext(const PointFVector* points, const PointFVector& polygon, float ratio, float density,
                             const RecognitionAlgorithms::ShapePartsInfo* parts)
    : lineRatio(ratio), strokePoints(points), vertexes(polygon), ppi(density), shapePartsInfo(parts)
{
    cosines();
    sides();
}

int SShapeContext::wrapIndex(int i) const
{
    // The remainder keeps the sign of i, so a negative one is lifted by n: with six vertexes, -1
    // becomes 5 and 7 becomes 1. An empty polygon gives 0 to avoid dividing by zero, which is why
    // callers check for emptiness before indexing.
    const int n = getVertexCount();
    if (n == 0) {
        return 0;
    }
    const int k = i % n;
    return k < 0 ? k + n : k;
}

PointF SShapeContext::getVertex(int i) const
{
    if (vertexes.empty()) {
        return PointF(0.0f, 0.0f);
    }
    return vertexes[wrapIndex(i)];
}

bool SShapeContext::setVertex(int i, const PointF& p)
{
    if (vertexes.empty()) {
        return false;
    }
    vertexes[wrapIndex(i)] = p;
    // Replacing a vertex leaves the count as it was, and sides() and cosines() refill only when
    // the count differs, so both have to be emptied here.
    sideLengths.clear();
    cornerCosines.clear();
    return true;
}

// No cache needs emptying: the count has grown, so each one no longer matches it and is refilled
// at the next read.
void SShapeContext::addVertex(const PointF& p) { vertexes.push_back(p); }

void SShapeContext::insertVertex(int index, const PointF& p)
{
    // An index equal to the count is allowed and appends; other positions outside the polygon are
    // ignored.
    if (index < 0 || index > getVertexCount()) {
        return;
    }
    vertexes.insert(vertexes.begin() + index, p);
}

void SShapeContext::clearVertexes()
{
    vertexes.clear();
    sideLengths.clear();
    cornerCosines.clear();
    turnValues.clear();
}

// Makes vertex k the new vertex 0 and keeps the cyclic order: k = 2 turns 0 1 2 3 into 2 3 0 1.
// Indexes found earlier are stale afterwards. An offset outside the polygon changes nothing.
void SShapeContext::rotateVertexes(int k)
{
    if (k < 0 || k >= getVertexCount()) {
        return;
    }
    PointFVector rotated(vertexes.begin() + k, vertexes.end());
    rotated.insert(rotated.end(), vertexes.begin(), vertexes.begin() + k);
    vertexes.swap(rotated);
    // The count is unchanged but every value now belongs to another index, so all three caches
    // must go.
    sideLengths.clear();
    cornerCosines.clear();
    turnValues.clear();
}

const std::vector<float>& SShapeContext::sides() const
{
    // The size of the cache is its only validity mark, so an edit that keeps the count has to
    // clear it. Side i runs from vertex i to the next, and the last one closes the polygon.
    const int n = getVertexCount();
    if (static_cast<int>(sideLengths.size()) != n) {
        sideLengths.resize(n);
        for (int i = 0; i < n; ++i) {
            sideLengths[i] = PointF::distance(vertexes[i], vertexes[(i + 1) % n]);
        }
    }
    return sideLengths;
}

const std::vector<float>& SShapeContext::cosines() const
{
    const int n = getVertexCount();
    if (static_cast<int>(cornerCosines.size()) != n) {
        cornerCosines.resize(n);
        for (int i = 0; i < n; ++i) {
            cornerCosines[i] = PointF::cosAngleAt(vertexes[(i + n - 1) % n], vertexes[i], vertexes[(i + 1) % n]);
        }
    }
    return cornerCosines;
}

const std::vector<float>& SShapeContext::turns() const
{
    const int n = getVertexCount();
    if (static_cast<int>(turnValues.size()) != n) {
        turnValues.resize(n);
        for (int i = 0; i < n; ++i) {
            PointF p0 = vertexes[(i + n - 1) % n];
            const PointF& p1 = vertexes[i];
            PointF p2 = vertexes[(i + 1) % n];
            // Swapping the neighbours flips the sign of the product, so a turn is reported as met
            // when walking in the context's direction. The neighbours are copies so that they can
            // be swapped.
            if (!forward) {
                std::swap(p0, p2);
            }
            turnValues[i] = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
        }
    }
    return turnValues;
}

float SShapeContext::getSideLength(int i) const
{
    // NaN makes ordinary comparisons false, so a test written as "must be at least" fails on an
    // empty polygon.
    if (vertexes.empty()) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return sides()[wrapIndex(i)];
}

float SShapeContext::getPerimeter() const
{
    float sum = 0.0f;
    for (float side : sides()) {
        sum += side;
    }
    return sum;
}

float SShapeContext::getCornerCosine(int i) const
{
    if (vertexes.empty()) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return cosines()[wrapIndex(i)];
}

// Gives the signed sine of the turn from the side before vertex i to the side after it, in stored
// order whatever the direction flag. A side of zero length has no direction and yields NaN.
float SShapeContext::turnSine(int i) const
{
    const PointF e1 = getVertex(i) - getVertex(i - 1);
    const PointF e2 = getVertex(i + 1) - getVertex(i);
    const float l1 = e1.length();
    const float l2 = e2.length();
    if (l1 == 0.0f || l2 == 0.0f) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return (e1.x * e2.y - e1.y * e2.x) / (l1 * l2);
}

bool SShapeContext::isTurnPositive(int i) const { return !vertexes.empty() && turns()[wrapIndex(i)] > 0.0f; }

bool SShapeContext::isTurnNegative(int i) const { return !vertexes.empty() && turns()[wrapIndex(i)] < 0.0f; }

bool SShapeContext::isConvex() const
{
    std::vector<unsigned> indexes(vertexes.size());
    for (unsigned i = 0; i < indexes.size(); ++i) {
        indexes[i] = i;
    }
    return RecognitionAlgorithms::isConvexPolygon(vertexes, indexes, OneDegree);
}

PointF SShapeContext::getCentroid(bool ofStroke) const
{
    if (ofStroke) {
        return strokePoints ? centroid(*strokePoints) : PointF(0.0f, 0.0f);
    }
    return centroid(vertexes);
}

int SShapeContext::nextCursor()
{
    const int current = cursor;
    // The cursor is never wrapped here and may run below zero or past the count; the indexed
    // getters wrap it. Each call moves it, so a loop of n calls visits every vertex once from any
    // start.
    cursor += forward ? 1 : -1;
    return current;
}

float SShapeContext::getValue(unsigned i) const { return i < values.size() ? values[i] : 0.0f; }

bool SShapeContext::setValue(float value, int index)
{
    // An index of -1 appends; any other index must already exist.
    if (index == -1) {
        values.push_back(value);
        return true;
    }
    if (index < 0 || index >= static_cast<int>(values.size())) {
        return false;
    }
    values[index] = value;
    return true;
}

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR
