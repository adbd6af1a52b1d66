// The V-stroke and two-stroke arrowhead passes.
#include "separate_arrowheads.h"

#include <algorithm>
#include <cmath>

#include "arrowhead_analysis.h"
#include "shape/geometry/cubic_bezier.h"
#include "shape/geometry/shape_parts_info.h"

namespace NRR {
namespace Recognition {

namespace {

// Folds separately drawn arrowheads into connectors in two independent passes over one result
// list. The V pass reduces a result to a one-bend V, tries it on the begin and then the end of the
// other connectors, and erases it on a match. The stroke pass gathers short results near a free
// end, takes the nearest two and leaves the verdict to analyzeArrowhead. Both passes edit
// connectors in place and judge size relative to the end's own segment, so those limits do not
// depend on drawing scale.
const float VArmReach = 1.1f;        // the V's mean arm no longer than this times the end's segment
const float VOutwardCos = -0.701f;   // the apex points out of the connector
const float VArmOffLine = 0.1f;      // share of the V's opening each arm end keeps off the line
const float VTriangleGrowth = 0.9f;
const float StrokeHeadLength = 0.7f;  // a head stroke is shorter than this share of the end's segment
const float StrokeHeadReach = 0.3f;   // ... and has an end within this share of it from the end point

PointF mid(const PointF& a, const PointF& b) { return (a + b) * 0.5f; }

// The line from a connector end into the connector, and the length it stands for.
struct EndLine {
    Line line;
    float length;
};

EndLine endLineOf(const ConnectorInfo& d, bool atBegin)
{
    const PointFVector& bends = d.bendPoints();
    const PointF t = atBegin ? d.getBeginPoint() : d.getEndPoint();
    const PointF other = atBegin ? d.getEndPoint() : d.getBeginPoint();
    const PointF n = bends.empty() ? other : (atBegin ? bends.front() : bends.back());
    // For type 3 the neighbouring bend is a curve control point, not a place the stroke need pass
    // through, so the chord gives the length while the line still aims at that bend.
    const float length = d.getConnectorType() == 3 ? PointF::distance(d.getBeginPoint(), d.getEndPoint())
                                                   : PointF::distance(t, n);
    return EndLine{Line(t, n), length};
}

float cross(const PointF& o, const PointF& a, const PointF& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inside (or on) the triangle whose corners are pushed away from their opposite sides' middles.
bool insideEnlargedTriangle(const PointF& b, const PointF& apex, const PointF& e, const PointF& pt)
{
    // Each corner moves out along its median by 0.9 of the median's length: with b (0,0), e (6,0)
    // and apex (3,10), the apex corner becomes (3,19). An end point slightly outside the drawn V
    // is thereby still accepted.
    const PointF c[3] = {b + (b - mid(apex, e)) * VTriangleGrowth, apex + (apex - mid(b, e)) * VTriangleGrowth,
                         e + (e - mid(b, apex)) * VTriangleGrowth};
    for (int k = 0; k < 3; ++k) {
        const PointF& p = c[k];
        const PointF& q = c[(k + 1) % 3];
        const PointF& opposite = c[(k + 2) % 3];
        // Opposite signs put pt and the third corner on different sides of this edge. A zero
        // product passes, and the test works for either winding of the corners.
        if (cross(p, q, pt) * cross(p, q, opposite) < 0.0f) {
            return false;
        }
    }
    return true;
}

bool armsOffLine(const ConnectorInfo& v, const Line& line)
{
    const float w = PointF::distance(v.getBeginPoint(), v.getEndPoint());
    return PointF::distanceToLine(line.p1, line.p2, v.getBeginPoint()) / w > VArmOffLine &&
           PointF::distanceToLine(line.p1, line.p2, v.getEndPoint()) / w > VArmOffLine;
}

// The result's connector as a one-bend V, when it is one.
bool asV(const ConnectorInfo& c, ConnectorInfo& v)
{
    if (c.getBeginPointType() != 0 || c.getEndPointType() != 0) {
        return false;
    }
    const PointFVector& bends = c.bendPoints();
    if (c.getConnectorType() == 2 && bends.size() == 1) {
        v = c;
        return true;
    }
    if (c.getConnectorType() != 3 || bends.size() != 2) {
        return false;
    }
    // The two bends serve as cubic control points. Exactly one extreme from the chord makes a V
    // with its apex there; a curve with two, such as an S, is refused.
    const CubicBezierCurve curve(c.getBeginPoint(), bends[0], bends[1], c.getEndPoint());
    const std::vector<float> turns = curve.extremePointsFromChord();
    if (turns.size() != 1) {
        return false;
    }
    v = ConnectorInfo(2, c.getBeginPoint(), c.getEndPoint(), 0, 0, {curve.pointAt(turns[0])});
    return true;
}

// Whether V fits the end of d, which then takes the V's apex.
bool fitsEnd(const ConnectorInfo& v, ConnectorInfo& d, bool atBegin)
{
    const PointF apex = v.bendPoints()[0];
    const float arms = (PointF::distance(v.getBeginPoint(), apex) + PointF::distance(apex, v.getEndPoint())) / 2.0f;
    const PointF pointing = apex - mid(v.getBeginPoint(), v.getEndPoint());
    const EndLine end = endLineOf(d, atBegin);
    const PointF t = atBegin ? d.getBeginPoint() : d.getEndPoint();
    // The comparisons are negated so that a NaN length or cosine rejects the V. The cosine bound
    // means the V must point within about 45 degrees of straight out of the connector. d is
    // changed only after every test has passed.
    if (!(arms < VArmReach * end.length) || !(PointF::cosAngle(pointing, end.line.p2 - end.line.p1) < VOutwardCos) ||
        !(armsOffLine(v, end.line) || d.getConnectorType() == 3) ||
        !insideEnlargedTriangle(v.getBeginPoint(), apex, v.getEndPoint(), t)) {
        return false;
    }
    if (atBegin) {
        d.setBeginPointType(1);
        d.setBeginPoint(apex);
    } else {
        d.setEndPointType(1);
        d.setEndPoint(apex);
    }
    return true;
}

void appendIndexes(ConnectorRecognitionResult& to, const ConnectorRecognitionResult& from)
{
    const SizeTVector added = from.getIndexesOfGestures();
    to.getIndexesOfGestures().insert(to.getIndexesOfGestures().end(), added.begin(), added.end());
}

struct HeadCandidate {
    std::size_t position;
    float key;
};

// Ascending keys, a NaN key last, so that no input can break the ordering.
bool keyLess(const HeadCandidate& x, const HeadCandidate& y)
{
    // A plain < would make NaN equivalent to every key and break the strict weak ordering the sort
    // requires; here NaN keys are equivalent only to one another.
    if (std::isnan(x.key)) {
        return false;
    }
    return std::isnan(y.key) || x.key < y.key;
}

}  // namespace

void attachVArrowheads(ConnectorResults& results)
{
    std::size_t i = 0;
    while (i < results.size()) {
        ConnectorInfo v;
        bool merged = false;
        if (asV(results[i].getConnectorInfo(), v)) {
            for (std::size_t j = 0; j < results.size() && !merged; ++j) {
                if (j == i) {
                    continue;
                }
                ConnectorInfo& d = results[j].getConnectorInfo();
                if (fitsEnd(v, d, true) || fitsEnd(v, d, false)) {
                    // The indexes are taken before the erase, which removes results[i] and shifts
                    // later positions. Setting merged then ends the inner loop before j or d,
                    // which may now be stale, is used again.
                    appendIndexes(results[j], results[i]);
                    results.erase(results.begin() + static_cast<std::ptrdiff_t>(i));
                    merged = true;
                }
            }
        }
        // After an erase the next result has slid into position i, so i advances only when nothing
        // was removed.
        if (!merged) {
            ++i;
        }
    }
}

bool attachStrokeArrowhead(const ConnectorResults& results, ConnectorInfo& connector, bool atBegin, std::size_t& a,
                           std::size_t& b)
{
    if (results.size() < 2) {
        return false;
    }
    const EndLine end = endLineOf(connector, atBegin);
    const PointF t = atBegin ? connector.getBeginPoint() : connector.getEndPoint();
    std::vector<HeadCandidate> candidates;
    for (std::size_t k = 0; k < results.size(); ++k) {
        const ConnectorInfo& u = results[k].getConnectorInfo();
        const int type = u.getConnectorType();
        if ((type != 1 && type != 3) || u.getBeginPointType() != 0 || u.getEndPointType() != 0) {
            continue;
        }
        const float l = PointF::distance(u.getBeginPoint(), u.getEndPoint());
        const float dB = PointF::distance(u.getBeginPoint(), t);
        const float dE = PointF::distance(u.getEndPoint(), t);
        // With an end segment of 100, a stroke must be shorter than 70 and have one end less than
        // 30 from t. A straight connector without bends excludes itself here, since its own ratio
        // is 1.
        if (l / end.length < StrokeHeadLength && (dB / end.length < StrokeHeadReach || dE / end.length < StrokeHeadReach)) {
            candidates.push_back(HeadCandidate{k, std::min(dB, dE)});
        }
    }
    if (candidates.size() < 2) {
        return false;
    }
    std::stable_sort(candidates.begin(), candidates.end(), keyLess);
    // Written before the analysis, so a and b may change even when false is returned; the caller
    // uses them only on true.
    a = candidates[0].position;
    b = candidates[1].position;
    RecognitionAlgorithms::ShapePartVector parts;
    for (std::size_t k : {a, b}) {
        const ConnectorInfo& u = results[k].getConnectorInfo();
        RecognitionAlgorithms::ShapePart part;
        part.chord = Line(u.getBeginPoint(), u.getEndPoint());
        part.segment = part.chord;
        parts.push_back(part);
    }
    return analyzeArrowhead(RecognitionAlgorithms::ShapePartsInfo(parts, PointFVector(), 0, false), atBegin, connector);
}

void attachStrokeArrowheads(ConnectorResults& results)
{
    for (std::size_t r = 0; r < results.size(); ++r) {
        for (const bool atBegin : {true, false}) {
            ConnectorInfo& connector = results[r].getConnectorInfo();
            const int pointType = atBegin ? connector.getBeginPointType() : connector.getEndPointType();
            std::size_t a = 0;
            std::size_t b = 0;
            if (pointType != 0 || !attachStrokeArrowhead(results, connector, atBegin, a, b)) {
                continue;
            }
            // Both index lists are copied before they are cleared. Clearing instead of erasing
            // keeps r, a and b valid positions for the rest of the loops.
            appendIndexes(results[r], results[a]);
            appendIndexes(results[r], results[b]);
            results[a].getIndexesOfGestures().clear();
            results[b].getIndexesOfGestures().clear();
        }
    }
}

}  // namespace Recognition
}  // namespace NRR
