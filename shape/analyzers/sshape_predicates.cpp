// Shared polygon tests, scores, measures and constructions.
#include "shape/analyzers/sshape_predicates.h"

#include <cfloat>
#include <cmath>

#include "vertex_adjustment.h"
#include "shape/geometry/line.h"

namespace NRR {
namespace Recognition {
namespace SShape {

namespace {

float square(float x) { return x * x; }

float meanOfFourSides(const SShapeContext& c)
{
    return (c.getSideLength(0) + c.getSideLength(1) + c.getSideLength(2) + c.getSideLength(3)) * 0.25f;
}

float sumOfFourDeviations(const SShapeContext& c, float m)
{
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) {
        sum += std::fabs(c.getSideLength(i) - m);
    }
    return sum;
}

}  // namespace

// Maps a raw score to 0.2 to 1: 1.1 and above give 1, 0.55 gives 0.5, and 0.1 is raised to 0.2.
float clampScore(float x)
{
    const float s = x / 1.1f;
    if (s < 0.2f) {
        return 0.2f;
    }
    return s > 1.0f ? 1.0f : s;
}

bool hasComparableOppositeSides(const SShapeContext& c)
{
    if (c.getVertexCount() != 4) {
        return false;
    }
    const float s0 = c.getSideLength(0);
    const float s1 = c.getSideLength(1);
    const float s2 = c.getSideLength(2);
    const float s3 = c.getSideLength(3);
    // Checking both ways round makes the order of the sides irrelevant: 10 against 7 passes, 10
    // against 5 fails. The strict comparison also rejects opposite sides that are both zero.
    return s0 > 0.6f * s2 && s2 > 0.6f * s0 && s1 > 0.6f * s3 && s3 > 0.6f * s1;
}

bool isRectangular(SShapeContext& c)
{
    bool rightCorners = true;
    // Four cursor steps cover a quadrilateral from any start. The loop stops after the first bad
    // corner, so how far the cursor moves depends on the result. The limit 0.318 allows corners of
    // about 71.5 to 108.5 degrees.
    for (int k = 0; k < 4 && rightCorners; ++k) {
        rightCorners = std::fabs(c.getCornerCosine(c.nextCursor())) <= 0.318f;
    }
    const bool comparable = hasComparableOppositeSides(c);
    return rightCorners && comparable;
}

bool isSquare(SShapeContext& c)
{
    if (!isRectangular(c)) {
        return false;
    }
    // The limit is about 0.36 of the mean side, and the sides compared are neighbours. A 12 by 8
    // rectangle has a perimeter of 40 and a limit of 3.57, so its difference of 4 fails.
    const float limit = c.getPerimeter() / 11.2f;
    return std::fabs(c.getSideLength(0) - c.getSideLength(3)) <= limit &&
           std::fabs(c.getSideLength(1) - c.getSideLength(2)) <= limit;
}

float isoscelesScore(const SShapeContext& c)
{
    const float s0 = c.getSideLength(0);
    const float s1 = c.getSideLength(1);
    const float s2 = c.getSideLength(2);
    // Each term is a squared relative difference of two sides, so the score does not depend on the
    // size of the triangle.
    const float t = square((s0 - s1) / (s0 + s1));
    const float u = square((s1 - s2) / (s1 + s2));
    const float l = square((s2 - s0) / (s2 + s0));
    float largest;
    float rest;
    if (t >= u && t >= l) {
        largest = t;
        rest = u + l;
    } else if (u >= t && u >= l) {
        largest = u;
        rest = t + l;
    } else {
        largest = l;
        rest = t + u;
    }
    // Sides 3, 3 and 1 give differences of 0, 0.25 and 0.25, hence 1.04 - 0.1 + 0.005 = 0.945;
    // three equal sides give 1.04.
    return 1.04f - 0.4f * largest + 0.02f * rest;
}

float equilateralScore(const SShapeContext& c)
{
    const float m = (c.getSideLength(0) + c.getSideLength(1) + c.getSideLength(2)) * 0.333f;
    float d = 0.0f;
    for (int i = 0; i < 3; ++i) {
        d += square(c.getSideLength(i) / m - 1.0f);
    }
    // d is already a sum of squares, so squaring it again keeps small irregularities almost free.
    // Equal sides score about 1.05, since the last term takes off 0.0104.
    return 1.06f - 1.4f * d * d - 0.01f * isoscelesScore(c);
}

// The right angle is expected at vertex 2: 90 degrees there scores 1.03, 60 degrees only 0.53.
float rightAngleScore(const SShapeContext& c) { return 1.03f - 2.0f * square(c.getCornerCosine(2)); }

float rectangleScore(const SShapeContext& c)
{
    const float m = meanOfFourSides(c);
    // q is 1 for equal sides and falls as they differ, so a perfect square loses 0.01 here while
    // an elongated rectangle loses less. The corner term dominates as soon as the corners lean.
    const float q = 1.0f - sumOfFourDeviations(c, m) / (4.0f * m);
    float cosines = 0.0f;
    for (int i = 0; i < 4; ++i) {
        cosines += square(c.getCornerCosine(i));
    }
    return 1.03f - 0.01f * q * q * q - 4.5f * square(cosines / 4.0f);
}

float squareScore(const SShapeContext& c)
{
    const float m = meanOfFourSides(c);
    const float x = sumOfFourDeviations(c, m) / (4.0f * m);
    // Only the sides count; the corners are not looked at. Equal sides score 1.14, and a 3 by 1
    // rectangle has x = 0.5 and scores 1.015, below the 1.029 that rectangleScore gives it.
    return 1.14f - x * x * x;
}

float rightTrapeziumScore(const SShapeContext& c)
{
    // The right angles are expected at vertexes 0 and 1, which makes sides 1 and 3 the parallel
    // ones. Unequal parallel sides and unlike remaining corners add at most 0.01 each, so a plain
    // rectangle gets 1.01.
    const float a = (square(c.getCornerCosine(0)) + square(c.getCornerCosine(1))) / 2.0f;
    const float b = std::fabs(c.getCornerCosine(2) - c.getCornerCosine(3)) / 2.0f;
    const float s1 = c.getSideLength(1);
    const float s3 = c.getSideLength(3);
    const float d = std::fabs(s3 - s1) / (s3 + s1);
    return 1.01f - 0.3f * a + 0.01f * b + 0.01f * d;
}

float diamondScore(const SShapeContext& c)
{
    // Vertexes 0 and 2 must form the horizontal diagonal and 1 and 3 the vertical one. Squaring
    // makes the direction of each diagonal irrelevant. Aligned diagonals give 1.21, and both
    // tilted by 45 degrees give 0.36.
    const float a = PointF::sinAngle(c.getVertex(2) - c.getVertex(0), PointF(1.0f, 0.0f));
    const float b = PointF::sinAngle(c.getVertex(1) - c.getVertex(3), PointF(0.0f, 1.0f));
    return (1.1f - a * a) * (1.1f - b * b);
}

float snippedRectangleScore(const SShapeContext& c)
{
    // The cut lies between vertexes 3 and 4. With three right corners the other two angles of a
    // pentagon add up to 270 degrees, whose cosine is 0, so 135 and 135 score as well as 120 and
    // 150.
    const float theta3 = std::acos(c.getCornerCosine(3));
    const float theta4 = std::acos(c.getCornerCosine(4));
    const float a = (square(c.getCornerCosine(0)) + square(c.getCornerCosine(1)) + square(c.getCornerCosine(2)) +
                     square(std::cos(theta3 + theta4))) /
                    4.0f;
    return 1.03f - 4.0f * a * a;
}

float houseScore(const SShapeContext& c)
{
    const float a =
        0.33f * (square(c.getCornerCosine(0)) + square(c.getCornerCosine(1)) + square(c.getCornerCosine(3)));
    return 1.06f - 5.0f * a * a;
}

float pentagonSideScore(const SShapeContext& c)
{
    float sum = 0.0f;
    for (int i = 0; i < 5; ++i) {
        sum += c.getSideLength(i);
    }
    const float m = 0.2f * sum;
    float d = 0.0f;
    for (int i = 0; i < 5; ++i) {
        d += square(c.getSideLength(i) / m - 1.0f);
    }
    return 1.06f - 5.0f * square(d / 5.0f);
}

float sideVariation(const SShapeContext& c)
{
    const int n = c.getVertexCount();
    if (n == 0) {
        return 0.0f;
    }
    float sum = 0.0f;
    float sumOfSquares = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float d = PointF::distance(c.getVertex(i), c.getVertex((i + 1) % n));
        sum += d;
        sumOfSquares += d * d;
    }
    const float m = sum / static_cast<float>(n);
    if (m == 0.0f) {
        return 0.0f;
    }
    // The standard deviation of the sides divided by their mean: sides 1, 3, 1, 3 give 0.5, equal
    // sides 0. The absolute value keeps a rounding error just below zero out of the square root.
    return std::sqrt(std::fabs(sumOfSquares / static_cast<float>(n) - m * m)) / m;
}

float sideRatio(const SShapeContext& c)
{
    const int n = c.getVertexCount();
    if (n <= 1) {
        return 0.0f;
    }
    float longest = 0.0f;
    float shortest = FLT_MAX;
    for (int i = 0; i < n; ++i) {
        const PointF d = c.getVertex(i + 1) - c.getVertex(i);
        const float q = d.x * d.x + d.y * d.y;
        longest = std::max(longest, q);
        shortest = std::min(shortest, q);
    }
    // The squares are compared and a single root is taken at the end: sides of 2 and 8 give 0.25.
    return longest == 0.0f ? 0.0f : std::sqrt(shortest / longest);
}

void farthestPair(const PointFVector& points, int& i, int& j)
{
    float best = 0.0f;
    for (std::size_t a = 0; a < points.size(); ++a) {
        for (std::size_t b = a + 1; b < points.size(); ++b) {
            const PointF d = points[b] - points[a];
            const float q = d.x * d.x + d.y * d.y;
            // The strict comparison keeps the first of equally distant pairs and leaves i and j
            // untouched when no two points differ, so callers must set them beforehand.
            if (q > best) {
                best = q;
                i = static_cast<int>(a);
                j = static_cast<int>(b);
            }
        }
    }
}

int findTypicalVertex(const SShapeContext& c, int k, float t)
{
    const PointF g = c.getCentroid(false);
    std::vector<float> radii(k > 0 ? k : 0);
    float sum = 0.0f;
    for (int i = 0; i < k; ++i) {
        radii[i] = PointF::distance(g, c.getVertex(i));
        sum += radii[i];
    }
    const float mean = sum / static_cast<float>(k);
    // Starting from the sum lets any real radius win, while a polygon collapsed onto its centroid
    // finds no vertex and returns -1.
    float best = sum;
    int result = -1;
    for (int i = 0; i < k; ++i) {
        const float deviation = std::fabs(mean - radii[i]);
        if (deviation > std::fabs(t) && std::fabs(t) >= 0.0001f) {
            return -1;
        }
        if (best > deviation) {
            best = deviation;
            result = i;
        }
    }
    return result;
}

std::vector<unsigned> findReflexVertexes(const PointFVector& v)
{
    const std::size_t n = v.size();
    std::vector<unsigned> negative;
    std::vector<unsigned> nonNegative;
    // Starting at n keeps i - 1 from going below zero in unsigned arithmetic.
    for (std::size_t i = n; i < 2 * n; ++i) {
        const PointF& a = v[(i - 1) % n];
        const PointF& b = v[i % n];
        const PointF& c = v[(i + 1) % n];
        const float x = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        (x < 0.0f ? negative : nonNegative).push_back(static_cast<unsigned>(i % n));
    }
    // The rarer turning sign counts as reflex, so the winding need not be known: an L gives its
    // one inner corner either way round. Straight corners count as non-negative, and a tie returns
    // that group.
    return nonNegative.size() > negative.size() ? negative : nonNegative;
}

PointFVector rotatedCopies(const PointF& centre, const PointF& start, float angle, unsigned m)
{
    PointFVector result;
    result.reserve(m);
    PointF p = start;
    for (unsigned k = 0; k < m; ++k) {
        // Each copy is turned from the one before it, so the start itself is not in the result.
        p = PointF::rotate(p, centre, angle);
        result.push_back(p);
    }
    return result;
}

void makeRegular(SShapeContext& c, int k, float angle)
{
    if (angle < 0.0f) {
        angle = 6.2831855f / static_cast<float>(k);
    }
    const PointF g = c.getCentroid(false);
    // A tolerance of 0 switches off the radius limit, so the vertex nearest to the mean radius is
    // taken. It stays where it is, and the k - 1 copies replace the others.
    const int j = findTypicalVertex(c, k, 0.0f);
    const PointFVector copies = rotatedCopies(g, c.getVertex(j), angle, static_cast<unsigned>(k - 1));
    // A positive rotation turns left, so the copies follow the polygon's own turning direction.
    const int d = (c.isForward() && c.isTurnPositive(0)) || (!c.isForward() && c.isTurnNegative(0)) ? 1 : -1;
    // Adding k keeps the start non-negative. With k = 6, j = 2 and d = -1 the copies go to 7, 6,
    // 5, 4 and 3, that is vertexes 1, 0, 5, 4 and 3.
    int p = j + d + k;
    for (const PointF& q : copies) {
        c.setVertex(p, q);
        p += d;
    }
}

// Turns the first four points into a rectangle standing on their longest side; further points stay
// as they are and fewer than four are left alone.
void rectifyQuadrilateral(PointFVector& points)
{
    if (points.size() < 4) {
        return;
    }
    const PointFVector original(points.begin(), points.begin() + 4);
    PointFVector w = original;
    float lengths[4];
    Line lines[4];
    for (int k = 0; k < 4; ++k) {
        lines[k] = Line(w[k], w[(k + 1) % 4]);
        lengths[k] = PointF::distance(lines[k].p1, lines[k].p2);
    }
    int b = 0;
    for (int k = 1; k < 4; ++k) {
        if (lengths[k] > lengths[b]) {
            b = k;
        }
    }
    const int before = (b + 3) % 4;
    const int after = (b + 1) % 4;
    const int opposite = (b + 2) % 4;
    // The longer neighbour of the base sets the height, measured square to the base and not along
    // the slanted side. With a base from (0,0) to (10,0) and its corner at (1,4), the height is 4
    // and the new corners are (0,4) and (10,4).
    if (lengths[before] > lengths[after]) {
        const PointF x = w[before];
        const PointF d = lines[b].projectPoint(x) - x;
        w[opposite] = w[after] - d;
        w[before] = w[b] - d;
    } else {
        const PointF x = w[opposite];
        const PointF d = x - lines[b].projectPoint(x);
        w[opposite] = w[after] + d;
        w[before] = w[b] + d;
    }
    SmartLines::alignToPoints(w, original);
    std::copy(w.begin(), w.end(), points.begin());
}

float scoreByEndsDistance(const PointFVector& points, float v)
{
    const PointF d = points.back() - points.front();
    return 1.03f - 0.2f * (100.0f * v / (d.x * d.x + d.y * d.y));
}

float straightnessScore(const PointFVector& points, const PointFVector& chordSource)
{
    const Line chord(chordSource.front(), chordSource.back());
    float hi = 0.0f;
    float lo = 0.0f;
    // The distances get their sign from the line equation, so bulges on both sides add up: 3 on
    // one side and 2 on the other of a chord of 100 give 1.05. Both lists must hold points.
    for (const PointF& p : points) {
        float e = PointF::distanceToLine(chord.p1, chord.p2, p);
        if (chord.a * p.x + chord.b * p.y + chord.c <= 0.0f) {
            e = -e;
        }
        hi = std::max(hi, e);
        lo = std::min(lo, e);
    }
    return 1.1f - (hi - lo) / PointF::distance(chord.p1, chord.p2);
}

float ellipticArcEccentricityScore(const EllipticArc& arc)
{
    PointFVector samples;
    arc.samplePoints(samples, 100);
    const PointF centre = arc.getEllipse().center();
    std::vector<float> q;
    float sum = 0.0f;
    for (const PointF& p : samples) {
        const PointF d = p - centre;
        q.push_back(d.x * d.x + d.y * d.y);
        sum += q.back();
    }
    const float m = sum / static_cast<float>(q.size());
    float deviation = 0.0f;
    for (float value : q) {
        deviation += std::fabs(value - m);
    }
    const float mad = deviation / static_cast<float>(q.size());
    // On a circular arc the squared distances from the centre barely differ, so the score stays
    // near 0.8; growing spread raises it up to the cap of 1.
    return std::min(1.0f, 0.8f + 17.0f * std::sqrt(mad) / m);
}

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR
