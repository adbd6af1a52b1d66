// Connector path tracing and validation.
#include "connector_path.h"

#include <cmath>
#include <deque>

#include "shape/geometry/bezier_fit.h"

namespace NRR {
namespace Recognition {

namespace {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartsInfo;
using RecognitionAlgorithms::ShapePartVector;

// The least tolerance around a chain end for other parts that would make the next step ambiguous.
const float MinEndTolerance = 29.27f;
// A candidate crossing the attached part's line with this ratio or nearer 1 (its own middle) stops the chain.
const float CrossingRatio = 3.0f;
// A curved chain must keep its junctions within this cosine of smooth.
const float SmoothJunctionCos = 0.65f;
const float CurveErrorPerPoint = 0.11f;
const float BulgePerPoint = 1.3f;
const float StraightenShare = 0.1f;
const float StraightenCos = 0.9f;
const std::size_t MaxBends = 5;
const float ParallelSegmentsAngle = 0.17453292f;  // 10 degrees

bool isArc(const ShapePart& p) { return p.arc.getEllipse().isValid(); }

float partLength(const ShapePart& p) { return isArc(p) ? p.arc.length() : p.segment.length(); }

float squaredDistance(const PointF& p, const PointF& q)
{
    const PointF d = p - q;
    return d.x * d.x + d.y * d.y;
}

float endDistance(const ShapePart& p, const PointF& e)
{
    return std::min(PointF::distance(p.chord.p1, e), PointF::distance(p.chord.p2, e));
}

struct ChainEnd {
    bool active;
    PointF point;
    unsigned attached;  // model index of the part the chain ends with here
};

struct Candidate {
    std::size_t index;  // in the working list
    float distance;
};

Candidate nearestPart(const ShapePartVector& work, const PointF& e)
{
    Candidate best{0, endDistance(work[0], e)};
    for (std::size_t k = 1; k < work.size(); ++k) {
        const float d = endDistance(work[k], e);
        if (d < best.distance) {
            best = Candidate{k, d};
        }
    }
    return best;
}

// Other parts that come within the tolerance of the chain end: the chain cannot tell which continues it.
bool isAmbiguous(const ShapePartVector& work, std::size_t candidate, const PointF& e, float tolerance)
{
    for (std::size_t k = 0; k < work.size(); ++k) {
        const Line& chord = work[k].chord;
        if (k == candidate || !chord.isValid()) {
            continue;
        }
        if (chord.isNearFirstPointAlong(e, tolerance) && chord.containsPoint(chord.projectPoint(e))) {
            return true;
        }
        const float t2 = tolerance * tolerance;
        if (squaredDistance(chord.p2, e) <= t2 || squaredDistance(chord.p1, e) <= t2) {
            return true;
        }
    }
    return false;
}

// Whether candidate w continues the chain at end e.
bool continuesChain(const ShapePartVector& work, const Candidate& c, const ShapePart& attached, const PointF& e)
{
    const Line& chord = work[c.index].chord;
    const float tolerance = std::max(3.0f * c.distance, MinEndTolerance);
    if (!(c.distance < 0.5f * chord.length()) || isAmbiguous(work, c.index, e, tolerance)) {
        return false;
    }
    const PointF x = Line::intersection(chord, attached.chord);
    const float ratio = PointF::distance(chord.p1, x) / PointF::distance(chord.p2, x);
    // A crossing near the candidate's middle (a T-junction, or lines nearly in line) stops the chain;
    // exactly parallel lines (a ratio that is not a number) continue it.
    return !(1.0f / CrossingRatio <= ratio && ratio <= CrossingRatio);
}

// The points of part j walked from its first index: up to but not including its last index, or, for
// a part that wraps past the end of a closed contour, cyclically up to and including it. Nothing
// outside the point list is read. Returns the span's point count for the bulge bound.
int appendPartPoints(const PointFVector& points, const ShapePart& part, PointFVector& out)
{
    const int n = static_cast<int>(points.size());
    const int f = part.firstIndex;
    const int l = part.lastIndex;
    if (f < 0 || l < 0 || f >= n || l >= n) {
        return 0;
    }
    if (l >= f) {
        out.insert(out.end(), points.begin() + f, points.begin() + l);
        return l - f + 1;
    }
    out.insert(out.end(), points.begin() + f, points.end());
    out.insert(out.end(), points.begin(), points.begin() + l + 1);
    return n - f + l + 1;
}

// Direction of a part at the junction nearest the given point: its segment, or its arc's tangent at
// the nearer arc end.
PointF junctionDirection(const ShapePart& part, const PointF& toward)
{
    if (!isArc(part)) {
        return part.segment.p2 - part.segment.p1;
    }
    const EllipticArc& arc = part.arc;
    const bool atStart = PointF::distance(arc.getStartPoint(), toward) < PointF::distance(arc.getEndPoint(), toward);
    const float angle = atStart ? arc.getStartAngle() : arc.getStartAngle() + arc.getSweepAngle();
    const Line tangent = arc.getEllipse().tangentAtAngle(angle);
    return tangent.p2 - tangent.p1;
}

// The smooth cubic curve through the chain's points, when they bend one way; false otherwise.
bool fitChainCurve(const ShapePartsInfo& model, unsigned first, unsigned last, ConnectorInfo& connector)
{
    const ShapePartVector& parts = model.getParts();
    float straight = 0.0f;
    float curved = 0.0f;
    for (unsigned j = first; j <= last; ++j) {
        if (isArc(parts[j])) {
            curved += parts[j].arc.length();
        } else if (parts[j].segment.isValid()) {
            straight += parts[j].segment.length();
        }
    }
    if (curved == 0.0f || !(straight / curved <= 1.0f)) {
        return false;
    }
    for (unsigned j = first; j < last; ++j) {
        const PointF a = junctionDirection(parts[j], parts[j + 1].chord.p1);
        const PointF b = junctionDirection(parts[j + 1], parts[j].chord.p2);
        if (std::fabs(PointF::cosAngle(a, b)) < SmoothJunctionCos) {
            return false;
        }
    }
    PointFVector points;
    for (unsigned j = first; j <= last; ++j) {
        appendPartPoints(model.getPoints(), parts[j], points);
    }
    CubicBezierCurve curve;
    float error = 0.0f;
    if (points.size() < 2 || !RecognitionAlgorithms::fitCubicBezier(points, curve, error) ||
        error > CurveErrorPerPoint * PointF::distance(points.front(), points.back()) * static_cast<float>(points.size())) {
        return false;
    }
    const Line chord(curve.getP0(), curve.getP3());
    if (chord.sideOf(curve.getP1()) * chord.sideOf(curve.getP2()) == -1) {
        return false;  // an S-curve keeps its polyline
    }
    connector = ConnectorInfo(3, curve.getP0(), curve.getP3(), 0, 0, {curve.getP1(), curve.getP2()});
    return true;
}

// An arc part of the chain that bulges far from its chord.
bool bulgesTooFar(const ShapePartsInfo& model, const ShapePart& part)
{
    if (!part.chord.isValid() || model.getPoints().empty()) {
        return true;
    }
    PointFVector points;
    const int span = appendPartPoints(model.getPoints(), part, points);
    float sum = 0.0f;
    for (const PointF& p : points) {
        sum += part.chord.squaredDistanceTo(p);
    }
    return sum > static_cast<float>(span) * BulgePerPoint * part.chord.length();
}

}  // namespace

ConnectorInfo traceConnectorPath(ShapePartsInfo& model, unsigned& first, unsigned& last, bool multiPass)
{
    const ShapePartVector& parts = model.getParts();
    if (parts.empty()) {
        return ConnectorInfo();
    }
    unsigned seed = 0;
    float longest = partLength(parts[0]);
    for (unsigned k = 1; k < parts.size(); ++k) {
        const float length = partLength(parts[k]);
        if (length > longest) {
            longest = length;
            seed = k;
        }
    }
    if (!(longest >= 0.1f)) {
        return ConnectorInfo();
    }
    first = last = seed;
    ShapePartVector work;
    for (unsigned k = 0; k < parts.size(); ++k) {
        if (k != seed) {
            work.push_back(parts[k]);
        }
    }
    ChainEnd ends[2] = {{true, parts[seed].chord.p1, seed}, {true, parts[seed].chord.p2, seed}};
    std::deque<PointF> bends;

    while (!work.empty() && (ends[0].active || ends[1].active)) {
        Candidate candidates[2] = {{0, 0.0f}, {0, 0.0f}};
        for (int e = 0; e < 2; ++e) {
            if (ends[e].active) {
                candidates[e] = nearestPart(work, ends[e].point);
            }
        }
        int e = ends[0].active ? 0 : 1;
        if (ends[0].active && ends[1].active) {
            e = candidates[0].distance < candidates[1].distance ? 0 : 1;
            if (candidates[0].index == candidates[1].index) {
                ends[1 - e].active = false;
            }
        }
        ChainEnd& end = ends[e];
        const Candidate& c = candidates[e];
        if (!continuesChain(work, c, parts[end.attached], end.point)) {
            end.active = false;
            continue;
        }
        const ShapePart taken = work[c.index];
        unsigned m = 0;
        while (m < parts.size() && !(taken == parts[m])) {
            ++m;
        }
        end.attached = m;
        if (e == 0) {
            bends.push_front(end.point);
            first = m;
        } else {
            bends.push_back(end.point);
            last = m;
        }
        end.point = PointF::distance(taken.chord.p1, end.point) < PointF::distance(taken.chord.p2, end.point)
                        ? taken.chord.p2
                        : taken.chord.p1;
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(c.index));
    }
    PointF begin = ends[0].point;
    PointF finish = ends[1].point;

    // A chain over the closing point of a closed model starts at part 0 after a rotation.
    const long partCount = static_cast<long>(parts.size());
    if (last < first && partCount + static_cast<long>(last) - static_cast<long>(first) <= 5) {
        model.rotateParts(first);
        last = static_cast<unsigned>(partCount + static_cast<long>(last) - static_cast<long>(first));
        first = 0;
    }

    // A last bend just short of a chain end, nearly in line, is no bend.
    if (!bends.empty()) {
        const PointF l = bends.back();
        const PointF p = bends.size() >= 2 ? bends[bends.size() - 2] : begin;
        if (PointF::distance(finish, l) / PointF::distance(l, p) < StraightenShare &&
            std::fabs(PointF::cosAngleAt(finish, l, p)) > StraightenCos) {
            finish = l;
            bends.pop_back();
        }
    }
    if (!bends.empty()) {
        const PointF g = bends.front();
        const PointF n = bends.size() >= 2 ? bends[1] : finish;
        if (PointF::distance(begin, g) / PointF::distance(g, n) < StraightenShare &&
            std::fabs(PointF::cosAngleAt(begin, g, n)) > StraightenCos) {
            begin = g;
            bends.pop_front();
        }
    }
    ConnectorInfo connector(bends.empty() ? 1 : 2, begin, finish, 0, 0, PointFVector(bends.begin(), bends.end()));

    const ShapePartVector& chain = model.getParts();  // rotated or not
    if (first <= last) {
        fitChainCurve(model, first, last, connector);
        if (!multiPass || first == last) {
            for (unsigned j = first; j <= last && connector.getConnectorType() != 3; ++j) {
                if (isArc(chain[j]) && bulgesTooFar(model, chain[j])) {
                    return ConnectorInfo();
                }
            }
        }
    }
    return connector;
}

void validateConnectorPath(ConnectorInfo& connector)
{
    const PointFVector& bends = connector.bendPoints();
    if (connector.getConnectorType() == 3 || bends.empty()) {
        return;
    }
    if (bends.size() >= MaxBends) {
        connector = ConnectorInfo();
        return;
    }
    std::vector<Line> segments;
    PointF from = connector.getBeginPoint();
    for (const PointF& bend : bends) {
        segments.emplace_back(from, bend);
        from = bend;
    }
    segments.emplace_back(from, connector.getEndPoint());
    bool rejected = false;
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        if (segments[i].isParallelTo(segments[i + 1], ParallelSegmentsAngle)) {
            rejected = true;
        }
        for (std::size_t k = i + 2; k < segments.size(); ++k) {
            const PointF x = Line::intersection(segments[i], segments[k]);
            if (x.isValid() && segments[i].containsPoint(x) && segments[k].containsPoint(x)) {
                rejected = true;
            }
        }
    }
    if (rejected) {
        connector = ConnectorInfo();
    }
}

}  // namespace Recognition
}  // namespace NRR
