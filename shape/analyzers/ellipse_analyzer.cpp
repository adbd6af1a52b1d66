// The loop extraction, the ellipse fit with its acceptance tests, and the circle, ellipse and
// terminator candidates.
#include "shape/analyzers/ellipse_analyzer.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "shape/analyzers/outline_constructions.h"
#include "shape/geometry/arc_length.h"
#include "shape/geometry/conic_fit.h"
#include "shape/geometry/convexity.h"
#include "shape/geometry/simplification.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

namespace {

using T = ShapeType;

// Decides whether a stroke is a closed round shape and offers it as a circle, or as an ellipse
// with a possible terminator beside it. analyze derives starting weights and limits from the parts
// and the pixel density, fitEllipse cuts out one loop and fits a conic to it, and buildCandidates
// turns the conic into scored shapes. The conic lives in coordinates scaled to the loop's box, so
// the loop's bounds travel with it to restore position and size. Both weights are lowered along
// the way and read through getWeight, which is meaningful after the analysis.
const double TwoPi = 2.0 * M_PI;
const unsigned LoopSamples = 30;
const float OneDegree = 0.0174533f;

bool isRound(ShapeType type) { return type == T::Circle || type == T::Ellipse; }

// Used as the one scale for both axes, so normalising keeps the loop's proportions.
float largerSide(const RectF& r) { return std::max(r.getWidth(), r.getHeight()); }

int signOf(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }

}  // namespace

// Angles of the points about their centroid, continued past a full turn instead of jumping back,
// so that last minus first gives the signed winding. Empty input gives an empty list.
std::vector<float> unwrappedPolarAngles(const PointFVector& points)
{
    std::vector<float> angles;
    if (points.empty()) {
        return angles;
    }
    const PointF centre = centroid(points);
    for (const PointF& p : points) {
        const float angle = PointF::orientedAngle(PointF(1.0f, 0.0f), p - centre);
        if (angles.empty()) {
            angles.push_back(angle);
            continue;
        }
        const double d = static_cast<double>(angle) - angles.back();
        // Brings the step into the range from -pi up to pi before adding it. After 6.2, a raw
        // angle of 0.1 gives d = -6.1, which becomes about 0.18, so 6.38 is stored. Steps between
        // neighbours therefore have to stay under half a turn.
        angles.push_back(static_cast<float>(angles.back() + d - TwoPi * std::floor((d + M_PI) / TwoPi)));
    }
    return angles;
}

// Accepts a stroke that winds steadily round its centroid about once; loop is written only on
// success.
bool extractClosedLoop(const PointFVector& points, PointFVector& loop)
{
    if (points.size() < 2) {
        return false;
    }
    const PointFVector resampled = RecognitionAlgorithms::resamplePolyline(points, LoopSamples - 1);
    const std::vector<float> theta = unwrappedPolarAngles(resampled);
    const std::size_t n = theta.size();
    if (n < 3) {
        return false;
    }
    const float total = theta[n - 1] - theta[0];
    // The winding must lie between three quarters of a turn and one and a half turns, in either
    // direction.
    if (!(std::fabs(total) > 1.5 * M_PI && std::fabs(total) < 3.0 * M_PI)) {
        return false;
    }
    const int s = signOf(total);
    std::size_t agreeing = 0;
    for (std::size_t i = 1; i < n; ++i) {
        // A step without movement counts as agreeing. With 30 samples there are 29 steps, and at
        // least 27 must not run backwards.
        agreeing += signOf(theta[i] - theta[i - 1]) * s >= 0 ? 1 : 0;
    }
    if (static_cast<float>(agreeing) < 0.9f * static_cast<float>(n - 1)) {
        return false;
    }
    // Of a stroke that winds past one turn only the last turn is the loop.
    std::size_t k = 0;
    // k ends as the last sample more than a full turn before the end. A steady 1.2 turns over 30
    // samples gives k = 4.
    for (std::size_t i = 1; i < n; ++i) {
        if (std::fabs(theta[n - 1] - theta[i]) > TwoPi) {
            k = i;
        }
    }
    // Dropping over a fifth of the samples means too much overlap: with 30 samples the limit is 6,
    // and a steady 1.4 turns would need k = 8.
    if (static_cast<float>(k) > 0.2f * static_cast<float>(n)) {
        return false;
    }
    loop.assign(resampled.begin() + static_cast<std::ptrdiff_t>(k), resampled.end());
    return true;
}

// Checks that the points surround the conic's centre, using 16 sectors of 22.5 degrees. Points and
// conic must share one coordinate system.
bool checkAngularCoverage(const PointFVector& points, const Conic& conic, float maxGapRatio)
{
    const PointF c = conic.center();
    bool marked[16] = {};
    for (const PointF& p : points) {
        const float angle = PointF::orientedAngle(PointF(1.0f, 0.0f), p - c);
        // An angle of 1.0 falls in sector 2. The remainder folds a full turn back to sector 0, and
        // the test below keeps a negative index out of the array.
        const int sector = static_cast<int>(static_cast<double>(angle) * 16.0 / TwoPi) % 16;
        if (sector >= 0) {
            marked[sector] = true;
        }
    }
    const int m = static_cast<int>(std::count(std::begin(marked), std::end(marked), true));
    if (m == 16) {
        return true;
    }
    // With some sectors empty, at least ten must be hit and the stroke's ends must nearly meet.
    // For a ratio of 0.2 and a half axis of 0.5 the opening may be 0.2 wide.
    if (m < 10 || points.empty()) {
        return false;
    }
    const float a = conic.axisVectors().first.length();
    return PointF::distance(points.front(), points.back()) <= 2.0f * a * maxGapRatio;
}

// polygonErrorRatio says how many times the simplified polygon's error the ellipse's summed
// distance may reach; manyVertexFactor loosens that for polygons of six to nine vertexes.
// maxGapRatio bounds the opening of an incomplete loop relative to the long axis.
EllipseAnalyzer::EllipseAnalyzer(float polygonErrorRatio, float manyVertexFactor, float maxGapRatio,
                                 bool offerTerminator)
    : AnalyzerBase(true), polygonErrorRatio(polygonErrorRatio), manyVertexFactor(manyVertexFactor),
      maxGapRatio(maxGapRatio), offerTerminator(offerTerminator)
{
}

// Circle and ellipse share one weight, the other types share the second.
float EllipseAnalyzer::getWeight(ShapeType type) const { return isRound(type) ? ellipseWeight : otherWeight; }

float EllipseAnalyzer::getThreshold(ShapeType type) const { return isRound(type) ? 0.4f : 0.5f; }

// Returns the conic in normalised coordinates, or a default Conic when a test fails, so callers
// check isEllipse() first. loopBounds is needed to map the result back. Both weights may be
// lowered here.
Conic EllipseAnalyzer::fitEllipse(const PointFVector& points, RectF& loopBounds, float meanDistanceLimit,
                                  bool checkConvexity)
{
    PointFVector loop;
    if (points.empty() || !extractClosedLoop(points, loop) || loop.empty()) {
        return Conic();
    }
    loopBounds = RectF::boundingRect(loop);
    const float s = largerSide(loopBounds);
    // A loop of no extent has no scale to normalise by.
    if (!(s > 0.0f) || !std::isfinite(s)) {
        return Conic();
    }
    for (PointF& p : loop) {
        // For a box at (100, 50) of size 200 by 100, the point (200, 100) becomes (0.5, 0.25). The
        // limits below thus mean fractions of the larger side, whatever the drawing's size.
        p = PointF((p.x - loopBounds.left()) / s, (p.y - loopBounds.top()) / s);
    }
    Conic conic;
    if (!RecognitionAlgorithms::fitConic(loop, conic) || !conic.isEllipse() || !checkAngularCoverage(loop, conic, maxGapRatio)) {
        return Conic();
    }
    float sum = 0.0f;
    for (float d : conic.ellipseDistances(loop)) {
        sum += d;
    }
    const float n = static_cast<float>(loop.size());
    // The limit applies to the mean distance: 0.034 with 30 points allows a sum of 1.02. The
    // negated comparison also refuses NaN.
    if (!(sum <= meanDistanceLimit * n)) {
        return Conic();
    }
    // A loose fit makes both candidates less likely whatever becomes of the fit.
    const float q = 0.025f * n / sum;
    // q is 0.025 divided by the mean distance. A mean of 0.026 gives q of about 0.96 and factors
    // of about 0.86 and 0.76; at 0.03 the floors 0.8 and 0.7 apply.
    if (q < 1.0f) {
        ellipseWeight *= std::max(q - 0.1f, 0.8f);
        otherWeight *= std::max(q - 0.2f, 0.7f);
    }
    const std::vector<unsigned> kept = RecognitionAlgorithms::simplifyPolyline(loop, 0.05f);
    if (checkConvexity && !RecognitionAlgorithms::isConvex(loop, kept, OneDegree)) {
        return Conic();
    }
    const std::size_t k = kept.size();
    if (k >= 3 && k <= 9) {
        // A polygon of few vertexes that explains the loop much better than the ellipse wins.
        const float error = RecognitionAlgorithms::simplificationError(loop, kept);
        const float factor = k <= 5 ? 1.0f : manyVertexFactor;
        // With a ratio of 2.1, a many-vertex factor of 1.18 and a polygon error of 0.25, a
        // distance sum of 0.6 loses to five vertexes (limit 0.525) but survives against six (limit
        // about 0.62).
        if (sum > polygonErrorRatio * factor * error) {
            return Conic();
        }
    }
    return conic;
}

// toward supplies a direction only. Corners 0 and 1 span the side of length 2b, corners 0 and 3
// the side of length 2a; makeTerminatorCandidate measures both to find the long one.
PointFVector EllipseAnalyzer::orientedBoxCorners(const PointF& centre, float a, float b, const PointF& toward)
{
    const PointF u = PointF::normalized(toward - centre);
    const PointF local[] = {{-a, -b}, {-a, b}, {a, b}, {a, -b}};
    PointFVector corners;
    for (const PointF& p : local) {
        corners.emplace_back(centre.x + p.x * u.x - p.y * u.y, centre.y + p.x * u.y + p.y * u.x);
    }
    return corners;
}

// Gives just the box of the fitted ellipse in drawing coordinates, without scoring a shape; an
// empty list means no fit. It still lowers the weights through fitEllipse.
PointFVector EllipseAnalyzer::fitEllipseBox(const PointFVector& points, float meanDistanceLimit, bool checkConvexity)
{
    RectF loopBounds;
    const Conic conic = fitEllipse(points, loopBounds, meanDistanceLimit, checkConvexity);
    if (!conic.isEllipse()) {
        return PointFVector();
    }
    const float s = largerSide(loopBounds);
    const PointF c = conic.center();
    const PointF centre(loopBounds.left() + s * c.x, loopBounds.top() + s * c.y);
    const std::pair<PointF, PointF> axes = conic.axisVectors();
    const float la = axes.first.length();
    const float lb = axes.second.length();
    if (!(la > 0.0f) || !(lb > 0.0f)) {
        return PointFVector();
    }
    return orientedBoxCorners(centre, s * la, s * lb, centre + axes.first * s);
}

ShapeInfo EllipseAnalyzer::scoreAsCircle(const RecognitionAlgorithms::ShapePartsInfo& unit,
                                         const PointFVector& points) const
{
    return computeScore(unit, T::Circle, points);
}

ShapeInfo EllipseAnalyzer::scoreAsEllipse(const RecognitionAlgorithms::ShapePartsInfo& unit,
                                          const PointFVector& points) const
{
    return computeScore(unit, T::Ellipse, points);
}

ShapeInfo EllipseAnalyzer::makeTerminatorCandidate(const RecognitionAlgorithms::ShapePartsInfo& unit,
                                                   const PointFVector& corners) const
{
    PointFVector q = corners;
    const float d01 = PointF::distance(corners[0], corners[1]);
    const float d03 = PointF::distance(corners[0], corners[3]);
    if (d01 < d03) {
        std::swap(q[1], q[3]);  // q0 -> q1 is a long side
    }
    // Half the short side is the radius of the rounded ends. A box of 200 by 80 gives h = 40, so
    // the straight stretch runs from 40 to 160.
    const float h = std::min(d01, d03) / 2.0f;
    const PointF ma = (q[0] + q[3]) / 2.0f;
    const PointF mb = (q[1] + q[2]) / 2.0f;
    const PointF u = PointF::normalized(q[1] - q[0]);
    // The rounded ends begin half the short side in from each short side.
    const Line l1(q[0] + u * h, q[3] + u * h);
    const Line l2(q[1] - u * h, q[2] - u * h);
    PointFVector outline;
    buildRoundedEndsOutline(l1, l2, ma, mb, 1, outline);
    return computeScore(unit, T::FlowchartTerminator, outline);
}

RecognitionItemPtr EllipseAnalyzer::buildCandidates(const Conic& conic, const RectF& loopBounds,
                                                    const RecognitionAlgorithms::ShapePartsInfo& unit,
                                                    float circleRatio)
{
    const float s = largerSide(loopBounds);
    const PointF c = conic.center();
    const PointF centre(loopBounds.left() + s * c.x, loopBounds.top() + s * c.y);
    const std::pair<PointF, PointF> axes = conic.axisVectors();
    const float la = axes.first.length();
    const float lb = axes.second.length();
    // Guards the axis ratios below against division by zero, and refuses NaN as well.
    if (!(la > 0.0f) || !(lb > 0.0f)) {
        return RecognitionItemPtr();
    }
    const float a = s * la;
    const float b = s * lb;

    float factor = 1.0f;
    for (const RecognitionAlgorithms::ShapePart& part : unit.getParts()) {
        if (!part.segment.isValid()) {
            continue;
        }
        const PointF v = part.segment.p2 - part.segment.p1;
        const float length = v.length();
        const float theta = PointF::orientedAngle(v, axes.first);
        const float cosine = std::cos(theta);
        const float sine = std::sin(theta);
        const float e = std::fabs(a * cosine) + std::fabs(b * sine);  // half the box's extent along v
        // The allowed length depends on direction. For a = 100 and b = 50 a part along the long
        // axis may measure 206, one straight across it 63.
        if (length > 2.0f * e * (0.63f + 0.4f * std::fabs(cosine))) {
            return RecognitionItemPtr();  // a straight stretch too long for this ellipse
        }
        // Nearly crosswise parts that pass the limit above may still cost weight. For b = 50, one
        // at right angles with a length between 50 and 63 multiplies the factor by 0.85, and two
        // such parts bring it to about 0.72.
        if (std::fabs(sine) > 0.9f && length > e * std::fabs(sine)) {
            factor *= 0.85f;
        }
    }
    ellipseWeight *= factor;
    otherWeight *= factor;

    const RecognitionItemPtr item = boost::make_shared<RecognitionItem>();
    // Nearly equal axes give a circle and no ellipse. Half axes of 100 and 92 with a ratio limit
    // of 0.9 give r = 96, and the box is upright since a circle has no direction.
    if (lb / la > circleRatio) {
        const float r = (a + b) / 2.0f;
        item->add(scoreAsCircle(unit, {PointF(centre.x - r, centre.y - r), PointF(centre.x - r, centre.y + r),
                                       PointF(centre.x + r, centre.y + r), PointF(centre.x + r, centre.y - r)}));
    } else {
        const PointFVector corners = orientedBoxCorners(centre, a, b, centre + axes.first * s);
        item->add(scoreAsEllipse(unit, corners));
        // Half axes of 100 and 50 have a ratio of 2, long enough to offer the terminator as a
        // rival of the ellipse.
        if (offerTerminator && la / lb > 1.75f) {
            item->add(makeTerminatorCandidate(unit, corners));
        }
    }
    return item->getShapeInfos().empty() ? RecognitionItemPtr() : item;
}

RecognitionItemPtr EllipseAnalyzer::recognizeEllipse(const RecognitionAlgorithms::ShapePartsInfo& unit,
                                                     float meanDistanceLimit, float circleRatio)
{
    const PointFVector& points = unit.getPoints();
    if (points.empty()) {
        return RecognitionItemPtr();
    }
    RectF loopBounds;
    // Convexity is required on this path; loopBounds is filled here and handed on so that the
    // candidates return to drawing scale.
    const Conic conic = fitEllipse(points, loopBounds, meanDistanceLimit, true);
    if (!conic.isEllipse()) {
        return RecognitionItemPtr();
    }
    return buildCandidates(conic, loopBounds, unit, circleRatio);
}

RecognitionItemPtr EllipseAnalyzer::analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                                            const RecognitionContext& context)
{
    float straight = 0.0f;
    float curved = 0.0f;
    const RecognitionAlgorithms::ShapePartVector& parts = unit.getParts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].segment.isValid()) {
            straight += unit.getPartLength(static_cast<unsigned>(i));
        } else if (parts[i].arc.isValid()) {
            curved += unit.getPartLength(static_cast<unsigned>(i));
        }
    }
    // Straight length 300 against curved length 100 gives 0.8. If no part is an arc either, the
    // ellipse starts at 0.75 * 0.8 = 0.6.
    const float d = straight > 2.0f * curved ? 0.8f : 1.0f;
    if (unit.countArcParts() >= 1 && unit.countStraightParts() <= 8) {
        ellipseWeight = d;
    } else {
        ellipseWeight = 0.75f * d;
        otherWeight *= 0.75f;
    }
    // An unknown density (0, or no usable number) takes the values of a large drawing rather than the
    // usual 160: the loop's size in inches is not known.
    const float ppi = context.getPPI();
    const bool knownDensity = std::isfinite(ppi) && ppi > 0.0f;
    const float inches = knownDensity ? largerSide(unit.getBounds()) / ppi : 0.0f;
    // Drawings under half an inch get a slightly looser fit limit.
    const float meanDistanceLimit = knownDensity && inches < 0.5f ? 0.036f : 0.034f;
    // Small drawings become circles more readily: at 2 inches an axis ratio above 0.76 is enough,
    // and from about 6.7 inches the limit stays at 0.9.
    const float circleRatio = knownDensity ? std::min(0.7f + 0.03f * inches, 0.9f) : 0.9f;
    return recognizeEllipse(unit, meanDistanceLimit, circleRatio);
}

}  // namespace SmartLines

boost::shared_ptr<SmartLines::EllipseAnalyzer> makeEllipseAnalyzer()
{
    // With these settings polygons of six to nine vertexes compete at 2.1 * 1.18, about 2.48 times
    // their error, and the terminator is offered.
    return boost::make_shared<SmartLines::EllipseAnalyzer>(2.1f, 1.18f, 0.2f, true);
}

}  // namespace Recognition
}  // namespace NRR
