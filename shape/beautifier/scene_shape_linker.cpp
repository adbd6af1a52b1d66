// The two passes of the linking stage. Candidate gathering compares every end with every object, so
// the collect pass is quadratic in the number of objects; distances stay squared throughout.
#include "shape/beautifier/scene_shape_linker.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <deque>
#include <set>

namespace NRR {
namespace Beautifier {

namespace {

using RecognitionAlgorithms::CurveSegment;
using RecognitionAlgorithms::CurveSegmentVector;

// Squared lengths avoid a root in every comparison. Whatever they are compared with must be
// squared too, as the limits set in the constructor are.
float squaredDistance(const PointF& a, const PointF& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Whether X lies in front of the end: within a right angle of its outward direction.
bool sees(const Line& direction, const PointF& x, float maxAngle)
{
    // The bearing of x is taken from direction.p1, the inner point, not from the end itself. With
    // p1 at (0, 0) and the end at (10, 0), a point at (8, 3) lies behind the end yet is only about
    // 21 degrees off, so it can still be seen.
    const float a1 = direction.directionAngle();
    const float a2 = PointF::directionAngle(direction.p1, x);
    // Folds the difference of two angles into 0 to pi, so that directions on either side of the
    // zero angle count as close: 0.1 and 6.2 differ by 6.1, which folds to about 0.18.
    return PiF - std::fabs(PiF - std::fabs(a1 - a2)) < maxAngle;
}

// The end points and outward directions of a polyline or connector.
struct EndGeometry {
    PointF begin;
    PointF end;
    // Both directions point outwards, from the neighbouring inner point to the end.
    // gatherCandidates relies on this and reads the position of the end from p2.
    Line beginDirection;
    Line endDirection;
    bool straight = false;
};

// Type 1 is the straight connector: each end looks away from the other. For the other types the
// nearest bend point decides the direction, the first bend for the begin and the last for the end.
EndGeometry connectorEnds(const Recognition::ConnectorInfo& c)
{
    EndGeometry g;
    g.begin = c.getBeginPoint();
    g.end = c.getEndPoint();
    const PointFVector& bends = c.bendPoints();
    // A connector without bend points (as Java may build one of any type) looks along its chord.
    const PointF beforeBegin = c.getConnectorType() == 1 || bends.empty() ? g.end : bends.front();
    const PointF beforeEnd = c.getConnectorType() == 1 || bends.empty() ? g.begin : bends.back();
    g.beginDirection = Line(beforeBegin, g.begin);
    g.endDirection = Line(beforeEnd, g.end);
    g.straight = c.getConnectorType() == 1;
    return g;
}

// Needs at least two points. The polyline visit guarantees this by giving shorter polylines no
// link record. With exactly two points both directions lie on the same segment, and the line
// counts as straight.
EndGeometry polylineEnds(const PointFVector& p)
{
    EndGeometry g;
    const std::size_t n = p.size();
    g.begin = p[0];
    g.end = p[n - 1];
    g.beginDirection = Line(p[1], p[0]);
    g.endDirection = Line(p[n - 2], p[n - 1]);
    g.straight = n == 2;
    return g;
}

// The point of the segment nearest to y, as the linker judges it; false when the segment offers none.
bool nearestOutlinePoint(const CurveSegment& s, const PointF& y, PointF& out)
{
    if (s.isArc()) {
        const EllipticArc& arc = s.arc;
        const Ellipse& ellipse = arc.getEllipse();
        const float sweep = arc.getSweepAngle();
        const float start = normalizeArcAngle(arc.getStartAngle());
        // Whether the arc faces y is decided by the angle of y seen from the centre. Outside the
        // sweep only the two ends of the arc remain as possible nearest points.
        const float phi = PointF::directionAngle(ellipse.center(), y);
        // A full turn starts and ends at about the same angle, which leaves the between test
        // nothing to decide on, so it is recognised first.
        const bool fullTurn = std::fabs(std::fabs(sweep) - TwoPiF) < 0.01f;
        if (fullTurn || isAngleBetween(phi, start, normalizeArcAngle(start + sweep), sweep > 0.0f)) {
            const std::pair<double, double> axes = ellipse.semiAxes();
            // The radius towards y meets the outline at its nearest point only on a circle.
            // Semi-axes of 100 and 99.5 pass as a circle, since 100 is below 100.495; with 100 and
            // 90 the start point of the arc is offered instead.
            if (!(axes.first < 1.01 * axes.second)) {
                out = arc.getStartPoint();
                return true;
            }
            const PointFVector hits = ellipse.intersectSegment(Line(ellipse.center(), y));
            // A point inside the circle: the radius towards it does not reach the outline.
            if (hits.empty()) {
                return false;
            }
            // The size test comes first in the condition, so hits[1] is read only when there is
            // more than one hit. On a tie the first hit is taken.
            out = hits.size() == 1 || squaredDistance(hits[0], y) <= squaredDistance(hits[1], y) ? hits[0] : hits[1];
            return true;
        }
        const PointF& a = arc.getStartPoint();
        const PointF& b = arc.getEndPoint();
        out = squaredDistance(a, y) <= squaredDistance(b, y) ? a : b;
        return true;
    }
    if (s.isLine()) {
        // The foot of the perpendicular counts only while it falls within the segment; beyond it
        // the nearer end point is used, p1 on a tie.
        const PointF foot = s.line.projectPoint(y);
        if (s.line.containsPoint(foot)) {
            out = foot;
        } else {
            out = squaredDistance(s.line.p1, y) <= squaredDistance(s.line.p2, y) ? s.line.p1 : s.line.p2;
        }
        return true;
    }
    // A Bezier segment offers just its first point. outlineParameter returns 0 for it and
    // outlinePointAt returns the same point again, so the three functions must change together.
    out = s.bezier.getP0();
    return true;
}

// Where x lies along the segment: the squared fraction of a line, the fraction of an arc's sweep.
float outlineParameter(const CurveSegment& s, const PointF& x)
{
    if (s.isArc()) {
        const float start = s.arc.getStartAngle();
        const float sweep = s.arc.getSweepAngle();
        float phi = PointF::directionAngle(s.arc.getEllipse().center(), x);
        // Shifts the angle by whole turns towards the span between start and start + sweep, which
        // may run either way. For a start of 6, a sweep of 1 and an angle of 0.2, one turn gives
        // about 6.48 and a parameter of about 0.48. Whole turns leave the point itself unchanged.
        while (phi < start && phi < start + sweep) {
            phi += TwoPiF;
        }
        while (start + sweep < phi && phi > start) {
            phi -= TwoPiF;
        }
        return (phi - start) / sweep;
    }
    if (s.isLine()) {
        // The fraction is left squared and outlinePointAt takes the root: a point 3 along a line
        // of length 10 is stored as 0.09 and comes back at 0.3 of the line.
        return squaredDistance(x, s.line.p1) / squaredDistance(s.line.p2, s.line.p1);
    }
    return 0.0f;
}

PointF outlinePointAt(const CurveSegment& s, float parameter)
{
    if (s.isArc()) {
        // The parameter is applied to the arc as it is at this moment, so a link keeps its
        // relative place on an outline that has changed since the parameter was computed.
        return s.arc.getEllipse().pointAtAngle(s.arc.getStartAngle() + parameter * s.arc.getSweepAngle());
    }
    if (s.isLine()) {
        return s.line.p1 + (s.line.p2 - s.line.p1) * std::sqrt(parameter);
    }
    return s.bezier.getP0();
}

// Keeps the nearer of exactly two candidates (the first on a tie).
void keepNearerOfTwo(std::vector<LinkCandidate>& list)
{
    if (list.size() == 2) {
        list.erase(list.begin() + (list[1].distanceSq < list[0].distanceSq ? 0 : 1));
    }
}

// With few vertices an object's two ends may not both take the same target point: the farther one
// gives it up (the end's on a tie).
void dropFartherTwin(std::vector<LinkCandidate>& begins, std::size_t beginsBefore, std::vector<LinkCandidate>& ends,
                     std::size_t endsBefore)
{
    // Both lists having grown means that the target point just tested was accepted for both ends,
    // and then the last entries are the same point. With squared distances of 16 for the begin and
    // 25 for the end, the end loses it.
    if (begins.size() > beginsBefore && ends.size() > endsBefore) {
        if (begins.back().distanceSq < ends.back().distanceSq ||
            begins.back().distanceSq == ends.back().distanceSq) {
            ends.pop_back();
        } else {
            begins.pop_back();
        }
    }
}

}  // namespace

// The limits are squared once here because candidates are measured by squaredDistance: a reach of
// 30 is compared as 900. Vertices, middle points and outline points each have their own reach.
SceneShapeLinker::SceneShapeLinker(const SceneBeautifierSettings& settings)
    : settings(settings),
      maxVertexDistanceSq(settings.linkerSettings.maxConnectionDistance_VertexPoint *
                          settings.linkerSettings.maxConnectionDistance_VertexPoint),
      maxMiddleDistanceSq(settings.linkerSettings.maxConnectionDistance_MiddlePoint *
                          settings.linkerSettings.maxConnectionDistance_MiddlePoint),
      maxLineDistanceSq(settings.linkerSettings.maxConnectionDistance_LinePoint *
                        settings.linkerSettings.maxConnectionDistance_LinePoint)
{
}

// Each visit must append exactly one entry to linkIndex and one to objectKinds, because both are
// looked up by the object's index in the scene. A shape is only ever a target, so its linkIndex
// entry is -1.
void SceneShapeLinker::visit(SceneObjectShapeImpl&)
{
    shapeIndexes.push_back(currentIndex);
    linkIndex.push_back(-1);
    objectKinds.push_back(ShapeKind);
}

void SceneShapeLinker::visit(SceneObjectPolylineImpl& object)
{
    polylineIndexes.push_back(currentIndex);
    objectKinds.push_back(PolylineKind);
    // A polyline needs two points for its ends to have a direction.
    if (object.getPoints().size() < 2) {
        // The entry is needed even without a record; leaving it out would shift the entries of all
        // later objects. Such a polyline can still be a target, but its point never counts as an
        // end join.
        linkIndex.push_back(-1);
        return;
    }
    addLinkRecord(PolylineKind, false);
}

void SceneShapeLinker::visit(SceneObjectPolygonImpl&)
{
    polygonIndexes.push_back(currentIndex);
    linkIndex.push_back(-1);
    objectKinds.push_back(PolygonKind);
}

void SceneShapeLinker::visit(SceneObjectConnectorImpl& object)
{
    connectorIndexes.push_back(currentIndex);
    objectKinds.push_back(ConnectorKind);
    // Type 3 marks the curve connector, for which gatherCandidates narrows the choice of target
    // vertices.
    addLinkRecord(ConnectorKind, object.getConnectorInfo().getConnectorType() == 3);
}

void SceneShapeLinker::addLinkRecord(ObjectKind kind, bool isCurve)
{
    LinkRecord record;
    record.kind = kind == ConnectorKind ? 1 : 0;
    record.isCurve = isCurve ? 1 : 0;
    record.objectIndex = currentIndex;
    // The index is stored before the record is appended, so it is the position that the record is
    // about to take in links.
    linkIndex.push_back(static_cast<int>(links.size()));
    links.push_back(record);
}

// Works out where each line end should go without moving anything; applyLinks does the moving. The
// results refer to objects by scene index, so the order of objects must stay as it is between the
// two calls.
bool SceneShapeLinker::collectLinks(Scene& scene)
{
    shapeIndexes.clear();
    polylineIndexes.clear();
    polygonIndexes.clear();
    connectorIndexes.clear();
    links.clear();
    linkIndex.clear();
    objectKinds.clear();
    joinSets.clear();
    junctions.clear();
    junctionPoints.clear();
    // All objects are classified before any candidate is gathered, because gathering looks up the
    // kind and the link record of every target, including those later in the scene.
    for (std::size_t i = 0; i < scene.getChildCount(); ++i) {
        currentIndex = static_cast<int>(i);
        scene.getChildImpl(i)->accept(static_cast<SceneObjectImplVisitor&>(*this));
    }

    joinSets.resize(links.size());
    for (std::size_t r = 0; r < links.size(); ++r) {
        LinkRecord& record = links[r];
        SceneObjectImpl& object = *scene.getChildImpl(static_cast<std::size_t>(record.objectIndex));
        const int vertexCount = object.getVertexCount();
        // One join set for each vertex, so that an end can be addressed by object and vertex
        // index. chooseLink fills only the first and the last of them.
        joinSets[r].assign(static_cast<std::size_t>(vertexCount), JoinSet());
        const EndGeometry ends = record.kind == 1 ? connectorEnds(toConnectorImpl(object)->getConnectorInfo())
                                                  : polylineEnds(toPolylineImpl(object)->getPoints());
        record.begin.direction = ends.beginDirection;
        record.end.direction = ends.endDirection;
        // The order of the groups settles ties: chooseLink replaces a choice only for a strictly
        // smaller distance, so at equal distance a shape wins over a polygon, and both win over
        // lines.
        for (const std::vector<int>* group : {&shapeIndexes, &polygonIndexes, &polylineIndexes, &connectorIndexes}) {
            for (int target : *group) {
                gatherCandidates(scene, r, target, ends.straight);
            }
        }
        chooseLink(record.begin, r, 0);
        chooseLink(record.end, r, static_cast<unsigned>(vertexCount - 1));
    }
    // Junctions need the choices of both sides of a join, so they are built only after every
    // record has chosen.
    buildJunctions(scene);
    return true;
}

// Fills one candidate set per end for a single target: vertices and middle points first, outline
// points only where those gave nothing. It reads geometry and the classification but no choices of
// other records, so the order in which records are handled does not affect the candidates.
void SceneShapeLinker::gatherCandidates(Scene& scene, std::size_t r, int target, bool straight)
{
    LinkRecord& record = links[r];
    SceneObjectImpl& object = *scene.getChildImpl(static_cast<std::size_t>(record.objectIndex));
    SceneObjectImpl& other = *scene.getChildImpl(static_cast<std::size_t>(target));
    const bool self = target == record.objectIndex;
    const int vertexCountL = object.getVertexCount();
    const PointF b = record.begin.direction.p2;
    const PointF e = record.end.direction.p2;
    const ObjectKind targetKind = objectKinds[static_cast<std::size_t>(target)];
    const bool linkedTarget = linkIndex[static_cast<std::size_t>(target)] >= 0;

    // Arrowhead barbs of a connector target are not part of its line.
    std::size_t skipped = 0;
    if (targetKind == ConnectorKind) {
        const Recognition::ConnectorInfo& c = toConnectorImpl(other)->getConnectorInfo();
        for (int type : {c.getBeginPointType(), c.getEndPointType()}) {
            // A connector with end point types 1 and 2 has 2 + 3 = 5 segments left out. They are
            // taken off the tail of its segment list.
            skipped += type == 1 ? 2 : (type == 2 ? 3 : 0);
        }
    }

    LinkCandidateSet beginSet;
    LinkCandidateSet endSet;
    beginSet.target = endSet.target = target;

    const int vertexCountT = other.getVertexCount();
    for (int j = 0; j < vertexCountT; ++j) {
        // A curve considers only vertices 0 and 3 of a target. Middle points and outline segments
        // are not narrowed this way.
        if (record.isCurve && j != 0 && j != 3) {
            continue;
        }
        const PointF x = other.getVertex(j);
        LinkCandidate c;
        c.index = j;
        // An end join is the first or last vertex of a line that has a link record. Such a point
        // may itself move, so the two ends meet in a junction instead of one following the other.
        c.isEndJoin = linkedTarget && (targetKind == PolylineKind || targetKind == ConnectorKind) &&
                      (j == 0 || j == vertexCountT - 1);
        // The sizes before the tests tell dropFartherTwin whether this very vertex was accepted
        // for both ends.
        const std::size_t beginsBefore = beginSet.vertices.size();
        const std::size_t endsBefore = endSet.vertices.size();
        // On its own object an end skips the three vertices nearest to it along the line, or it
        // would link to itself or its neighbours. With five vertices the begin may take only 3 and
        // 4, and the end only 0 and 1, so a line can close on itself but a three-point one cannot
        // do so by its vertices.
        if (!(self && j < 3) && sees(record.begin.direction, x, maxAngle)) {
            c.distanceSq = squaredDistance(x, b);
            if (c.distanceSq < maxVertexDistanceSq) {
                beginSet.vertices.push_back(c);
            }
        }
        if (!(self && j + 3 >= vertexCountT) && sees(record.end.direction, x, maxAngle)) {
            c.distanceSq = squaredDistance(x, e);
            if (c.distanceSq < maxVertexDistanceSq) {
                endSet.vertices.push_back(c);
            }
        }
        if (vertexCountL <= 3) {
            dropFartherTwin(beginSet.vertices, beginsBefore, endSet.vertices, endsBefore);
        }
    }
    if (straight && beginSet.vertices.size() == 2) {
        keepNearerOfTwo(beginSet.vertices);
    } else if (straight && endSet.vertices.size() == 2) {
        keepNearerOfTwo(endSet.vertices);
    }

    const int middleCountT = other.getMiddlePointCount();
    for (int j = 0; j < middleCountT; ++j) {
        const PointF x = other.getMiddlePoint(j);
        LinkCandidate c;
        c.index = j;
        const std::size_t beginsBefore = beginSet.middles.size();
        const std::size_t endsBefore = endSet.middles.size();
        // Middle points follow the same scheme as vertices, with two of the object's own skipped
        // at each end and their own distance limit.
        if (!(self && j < 2) && sees(record.begin.direction, x, maxAngle)) {
            c.distanceSq = squaredDistance(x, b);
            if (c.distanceSq < maxMiddleDistanceSq) {
                beginSet.middles.push_back(c);
            }
        }
        if (!(self && j + 2 >= middleCountT) && sees(record.end.direction, x, maxAngle)) {
            c.distanceSq = squaredDistance(x, e);
            if (c.distanceSq < maxMiddleDistanceSq) {
                endSet.middles.push_back(c);
            }
        }
        if (vertexCountL <= 3) {
            dropFartherTwin(beginSet.middles, beginsBefore, endSet.middles, endsBefore);
        }
    }

    const bool noBegin = beginSet.vertices.empty() && beginSet.middles.empty();
    const bool noEnd = endSet.vertices.empty() && endSet.middles.empty();
    // An end looks for outline points only when it found no vertex or middle point on this target.
    // A straight line does so only when neither end found one: if its begin has a vertex here, its
    // end does not try the outline.
    const bool searchBegin = noBegin && (!straight || noEnd);
    const bool searchEnd = noEnd && (!straight || noBegin);
    if (searchBegin || searchEnd) {
        const CurveSegmentVector& segments = other.getLinkSegments();
        const std::size_t count = segments.size();
        // The sum on the left keeps the unsigned arithmetic from wrapping when the list holds
        // fewer segments than are to be skipped.
        for (std::size_t j = 0; j + skipped < count; ++j) {
            PointF x;
            if (searchBegin && !(self && j < 2) && nearestOutlinePoint(segments[j], b, x) &&
                sees(record.begin.direction, x, maxAngle)) {
                const float d2 = squaredDistance(x, b);
                if (d2 < maxLineDistanceSq) {
                    LinkCandidate c;
                    c.parameter = outlineParameter(segments[j], x);
                    c.segmentIndex = static_cast<int>(j);
                    c.distanceSq = d2;
                    beginSet.outline.push_back(c);
                }
            }
            // The end leaves out its own last two segments, counted before the skipped tail. With
            // 6 segments and 2 skipped, j runs from 0 to 3 and the end may use only 0 and 1, just
            // as the begin may use only 2 and 3.
            if (searchEnd && !(self && skipped + j + 2 >= count) && nearestOutlinePoint(segments[j], e, x) &&
                sees(record.end.direction, x, maxAngle)) {
                const float d2 = squaredDistance(x, e);
                if (d2 < maxLineDistanceSq) {
                    LinkCandidate c;
                    c.parameter = outlineParameter(segments[j], x);
                    c.segmentIndex = static_cast<int>(j);
                    c.distanceSq = d2;
                    endSet.outline.push_back(c);
                }
            }
        }
    }

    // Sets without candidates are not kept. Those kept stay in the order in which collectLinks
    // passes the targets, which chooseLink relies on for ties.
    if (!beginSet.vertices.empty() || !beginSet.middles.empty() || !beginSet.outline.empty()) {
        record.begin.candidateSets.push_back(std::move(beginSet));
    }
    if (!endSet.vertices.empty() || !endSet.middles.empty() || !endSet.outline.empty()) {
        record.end.candidateSets.push_back(std::move(endSet));
    }
}

// Picks the nearest candidate over all targets and notes every end join in reach. Vertices and
// middle points of shapes and polygons take precedence over line ends, and outline points are
// considered only while nothing better than an outline point is chosen.
void SceneShapeLinker::chooseLink(LinkEnd& end, std::size_t r, unsigned vertex)
{
    JoinSet& joins = joinSets[r][vertex];
    float best = FLT_MAX;
    bool shapeMode = false;
    for (const LinkCandidateSet& set : end.candidateSets) {
        const ObjectKind targetKind = objectKinds[static_cast<std::size_t>(set.target)];
        for (bool again = true; again;) {
            again = false;
            bool sawEndJoin = false;
            for (int kind : {LinkEnd::Vertex, LinkEnd::Middle}) {
                for (const LinkCandidate& c : kind == LinkEnd::Vertex ? set.vertices : set.middles) {
                    if (c.isEndJoin) {
                        sawEndJoin = true;
                        // Joins are noted even when another candidate is nearer, because a
                        // junction can hold more than two ends. They are dropped below if the end
                        // finally settles on something else.
                        joins.insert(EndJoin{static_cast<unsigned>(set.target), static_cast<unsigned>(c.index), c.distanceSq});
                        if (shapeMode) {
                            continue;
                        }
                    }
                    if (c.distanceSq < best) {
                        end.linkKind = kind;
                        end.target = set.target;
                        end.targetIndex = c.index;
                        end.isEndJoin = c.isEndJoin;
                        best = c.distanceSq;
                    }
                }
            }
            // A shape or polygon point in reach outranks every end of another line: look again at this
            // set with end joins passed over.
            const bool onShape = targetKind == ShapeKind || targetKind == PolygonKind;
            if (!shapeMode && !sawEndJoin && onShape && (!set.vertices.empty() || !set.middles.empty())) {
                // Resetting best lets a point of this set replace an earlier choice however near
                // that was: with an outline point at 4 and a vertex here at 50, the second look
                // links to the vertex. The mode is never left again, so each set is looked at
                // twice at most.
                shapeMode = true;
                best = FLT_MAX;
                again = true;
            } else if (end.linkKind == LinkEnd::OutlinePoint || end.linkKind == LinkEnd::None) {
                for (const LinkCandidate& c : set.outline) {
                    if (c.distanceSq < best) {
                        end.linkKind = LinkEnd::OutlinePoint;
                        end.target = set.target;
                        end.parameter = c.parameter;
                        end.segmentIndex = c.segmentIndex;
                        end.isEndJoin = false;
                        best = c.distanceSq;
                    }
                }
            }
        }
    }
    // An end that follows a vertex, middle point or outline must not be drawn into a junction.
    // With its set empty, the mutual check in buildJunctions also removes it from the sets of the
    // others.
    if (end.linkKind != LinkEnd::None && !end.isEndJoin) {
        joins.clear();
    }
}

const SceneShapeLinker::JoinSet* SceneShapeLinker::joinSetOf(const EndKey& key) const
{
    // Null stands for an object without a link record, such as a shape or a one-point polyline,
    // and for a vertex index that the record has no set for.
    if (key.first >= linkIndex.size() || linkIndex[key.first] < 0) {
        return nullptr;
    }
    const std::vector<JoinSet>& sets = joinSets[static_cast<std::size_t>(linkIndex[key.first])];
    return key.second < sets.size() ? &sets[key.second] : nullptr;
}

// Asks only whether a names b. The answer is the same both ways only after the pruning in
// buildJunctions.
bool SceneShapeLinker::joined(const EndKey& a, const EndKey& b) const
{
    const JoinSet* set = joinSetOf(a);
    // The distance in the lookup key is a dummy, so the order of JoinSet must depend on the object
    // and vertex index alone.
    return set != nullptr && set->count(EndJoin{b.first, b.second, 0.0f}) != 0;
}

LinkEnd* SceneShapeLinker::endOf(const EndKey& key, Scene& scene)
{
    if (key.first >= linkIndex.size() || linkIndex[key.first] < 0) {
        return nullptr;
    }
    LinkRecord& record = links[static_cast<std::size_t>(linkIndex[key.first])];
    if (key.second == 0) {
        return &record.begin;
    }
    // The last vertex is found from the current vertex count. An inner vertex belongs to neither
    // end and gives null.
    const int vertexCount = scene.getChildImpl(key.first)->getVertexCount();
    return key.second + 1 == static_cast<unsigned>(vertexCount) ? &record.end : nullptr;
}

bool SceneShapeLinker::isOpenEnd(const EndKey& key, Scene& scene) const
{
    // The cast only makes endOf callable from a const method; the end it returns is read, not
    // changed.
    const LinkEnd* end = const_cast<SceneShapeLinker*>(this)->endOf(key, scene);
    return end != nullptr && end->linkKind != LinkEnd::None && end->isEndJoin;
}

// Turns pairwise joins into groups of ends that will share one point: one-sided joins are pruned,
// connected ends are collected, large groups are split into cliques, and the ends are then pointed
// at their group.
void SceneShapeLinker::buildJunctions(Scene& scene)
{
    // Only mutual joins count.
    for (std::size_t r = 0; r < links.size(); ++r) {
        const EndKey self0(static_cast<unsigned>(links[r].objectIndex), 0);
        for (std::size_t w = 0; w < joinSets[r].size(); ++w) {
            const EndKey self(self0.first, static_cast<unsigned>(w));
            JoinSet& set = joinSets[r][w];
            for (auto it = set.begin(); it != set.end();) {
                // Pruning in place does not depend on the order: a mutual join finds its
                // counterpart from either side, because an entry is erased only when the opposite
                // one is absent.
                it = joined(EndKey(it->objectIndex, it->vertexIndex), self) ? std::next(it) : set.erase(it);
            }
        }
    }

    std::set<EndKey> placed;
    for (const LinkRecord& record : links) {
        const unsigned object = static_cast<unsigned>(record.objectIndex);
        const unsigned last = static_cast<unsigned>(scene.getChildImpl(object)->getVertexCount() - 1);
        EndKey start;
        // Only ends whose chosen link is an end join can start or enter a group. If pruning has
        // emptied the set of such an end, it forms a group of one, whose mean is its own position,
        // so it stays where it is.
        if (isOpenEnd(EndKey(object, 0), scene) && placed.count(EndKey(object, 0)) == 0) {
            start = EndKey(object, 0);
        } else if (isOpenEnd(EndKey(object, last), scene) && placed.count(EndKey(object, last)) == 0) {
            start = EndKey(object, last);
        } else {
            continue;
        }
        std::vector<std::pair<int, int>> members;
        // Breadth-first walk over the joins. Ends are marked as placed when queued, not when taken
        // out, so an end named by several members is queued once. If A joins B and B joins C, all
        // three land in one group even though A and C are not joined.
        std::deque<EndKey> queue = {start};
        placed.insert(start);
        while (!queue.empty()) {
            const EndKey member = queue.front();
            queue.pop_front();
            members.emplace_back(static_cast<int>(member.first), static_cast<int>(member.second));
            const JoinSet* set = joinSetOf(member);
            if (set == nullptr) {
                continue;
            }
            for (const EndJoin& entry : *set) {
                const EndKey named(entry.objectIndex, entry.vertexIndex);
                if (placed.count(named) == 0 && isOpenEnd(named, scene)) {
                    placed.insert(named);
                    queue.push_back(named);
                }
            }
        }
        junctions.push_back(members);
    }

    // The size is read anew on each turn because reduceJunction may append a remainder, which is
    // then reduced in its turn. A reduction keeps at least two members, so the remainders shrink
    // and the loop ends.
    for (std::size_t g = 0; g < junctions.size(); ++g) {
        reduceJunction(g);
    }
    for (std::size_t g = 0; g < junctions.size(); ++g) {
        for (const auto& member : junctions[g]) {
            LinkEnd* end = endOf(EndKey(static_cast<unsigned>(member.first), static_cast<unsigned>(member.second)), scene);
            if (end != nullptr) {
                end->linkKind = LinkEnd::Junction;
                // The group number is written only after all reductions, when membership is final.
                // targetIndex now indexes junctions and junctionPoints instead of a vertex of the
                // target.
                end->targetIndex = static_cast<int>(g);
            }
        }
    }
}

// Cuts a group down to a clique, grown from its closest pair, and appends the members that do not
// fit as a new group. The group is addressed by index because appending may reallocate the vector
// and would leave a reference dangling.
void SceneShapeLinker::reduceJunction(std::size_t g)
{
    if (junctions[g].size() < 3) {
        return;
    }
    const auto key = [](const std::pair<int, int>& m) {
        return EndKey(static_cast<unsigned>(m.first), static_cast<unsigned>(m.second));
    };
    // Reads the distance stored with the join of a to b. The join must exist, since the result of
    // find is used unchecked; the callers below test with joined first.
    const auto distance = [this, &key](const std::pair<int, int>& a, const std::pair<int, int>& b) {
        const JoinSet* set = joinSetOf(key(a));
        return set->find(EndJoin{key(b).first, key(b).second, 0.0f})->distanceSq;
    };
    std::vector<std::pair<int, int>> pending = junctions[g];
    // The closest joined pair starts the clique.
    std::size_t first = 0;
    std::size_t second = 1;
    float bestPair = FLT_MAX;
    bool found = false;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        for (std::size_t j = 0; j < pending.size(); ++j) {
            if (i != j && joined(key(pending[i]), key(pending[j]))) {
                const float d = distance(pending[i], pending[j]);
                if (!found || d < bestPair) {
                    found = true;
                    bestPair = d;
                    first = i;
                    second = j;
                }
            }
        }
    }
    std::vector<std::pair<int, int>> clique = {pending[first], pending[second]};
    // The higher index is erased first, so that the lower one still names the same member.
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(std::max(first, second)));
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(std::min(first, second)));
    std::vector<std::pair<int, int>> remainder;
    while (!pending.empty()) {
        std::vector<std::pair<int, int>> joinedAll;
        for (const auto& m : pending) {
            bool all = true;
            for (const auto& c : clique) {
                all = all && joined(key(m), key(c));
            }
            if (all) {
                joinedAll.push_back(m);
            } else {
                // A member not joined to the whole clique can never fit later, as the clique only
                // grows, so it goes to the remainder at once.
                remainder.push_back(m);
            }
        }
        pending.clear();
        if (joinedAll.empty()) {
            break;
        }
        std::size_t chosen = 0;
        float chosenDistance = FLT_MAX;
        for (std::size_t i = 0; i < joinedAll.size(); ++i) {
            // A candidate is judged by its farthest clique member, which keeps the clique compact.
            // Given squared distances of 4 and 9 for one and 6 and 6 for another, the second is
            // chosen, 6 being less than 9.
            float farthest = 0.0f;
            for (const auto& c : clique) {
                farthest = std::max(farthest, distance(joinedAll[i], c));
            }
            if (i == 0 || farthest < chosenDistance) {
                chosen = i;
                chosenDistance = farthest;
            }
        }
        clique.push_back(joinedAll[chosen]);
        joinedAll.erase(joinedAll.begin() + static_cast<std::ptrdiff_t>(chosen));
        // The candidates not chosen are tested again against the enlarged clique, because two that
        // both fit before may not be joined to each other.
        pending = joinedAll;
    }
    junctions[g] = clique;
    if (!remainder.empty()) {
        junctions.push_back(remainder);
    }
}

// Computes the new position of an end from its link; false means the end stays where it is. Target
// geometry is read as it is now, including moves already made by earlier records.
bool SceneShapeLinker::moveEnd(Scene& scene, const LinkEnd& end, PointF& position) const
{
    switch (end.linkKind) {
    case LinkEnd::Vertex:
    case LinkEnd::Middle: {
        const SceneObjectImpl& target = *scene.getChildImpl(static_cast<std::size_t>(end.target));
        // A target that lost points since the collect pass no longer offers the point.
        const bool vertex = end.linkKind == LinkEnd::Vertex;
        if (end.targetIndex >= (vertex ? target.getVertexCount() : target.getMiddlePointCount())) {
            return false;
        }
        position = vertex ? target.getVertex(end.targetIndex) : target.getMiddlePoint(end.targetIndex);
        return true;
    }
    case LinkEnd::OutlinePoint: {
        const CurveSegmentVector& segments = scene.getChildImpl(static_cast<std::size_t>(end.target))->getLinkSegments();
        // The outline may have fewer segments than when the link was chosen; the end then stays in
        // place.
        if (static_cast<std::size_t>(end.segmentIndex) >= segments.size()) {
            return false;
        }
        position = outlinePointAt(segments[static_cast<std::size_t>(end.segmentIndex)], end.parameter);
        return true;
    }
    case LinkEnd::Junction:
        position = junctionPoints[static_cast<std::size_t>(end.targetIndex)];
        return true;
    default:
        return false;
    }
}

// Moves the ends as collectLinks decided, which must have run on the same scene. Junction points
// are computed first and records are then applied in scene order, so an end linked to an earlier
// line follows its moved geometry.
bool SceneShapeLinker::applyLinks(Scene& scene)
{
    junctionPoints.assign(junctions.size(), PointF(0.0f, 0.0f));
    for (std::size_t g = 0; g < junctions.size(); ++g) {
        float sx = 0.0f;
        float sy = 0.0f;
        for (const auto& member : junctions[g]) {
            // The means are taken before any end moves. Computed inside the loop below, they would
            // depend on which members had already been shifted. Ends at (0, 0) and (4, 2) meet at
            // (2, 1).
            const PointF p = scene.getChildImpl(static_cast<std::size_t>(member.first))->getVertex(member.second);
            sx += p.x;
            sy += p.y;
        }
        const float n = static_cast<float>(junctions[g].size());
        junctionPoints[g] = PointF(sx / n, sy / n);
    }
    for (const LinkRecord& record : links) {
        SceneObjectImpl& object = *scene.getChildImpl(static_cast<std::size_t>(record.objectIndex));
        for (const LinkEnd* end : {&record.begin, &record.end}) {
            PointF position;
            if (!moveEnd(scene, *end, position)) {
                continue;
            }
            const bool isBegin = end == &record.begin;
            if (record.kind == 1) {
                Recognition::ConnectorInfo& c = toConnectorImpl(object)->getConnectorInfo();
                isBegin ? c.setBeginPoint(position) : c.setEndPoint(position);
            } else {
                PointFVector& points = toPolylineImpl(object)->getPoints();
                // The polyline may have been emptied since the links were collected, and front and
                // back need at least one point.
                if (!points.empty()) {
                    (isBegin ? points.front() : points.back()) = position;
                }
            }
        }
        // The outline must be renewed before the next record, because moveEnd may read the link
        // segments of this object for an end that is attached to it.
        object.invalidateLinkSegments();
    }
    return true;
}

// The linker keeps indexes into the scene, so it lives only for this one run of collecting and
// applying.
bool processShapeLinking(Scene& scene, const SceneBeautifierSettings& settings)
{
    SceneShapeLinker linker(settings);
    linker.collectLinks(scene);
    return linker.applyLinks(scene);
}

}  // namespace Beautifier
}  // namespace NRR
