// Clustering of shape coordinates and the two aligners.
#include "shape/beautifier/scene_aligning.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "shape_fitting.h"

namespace NRR {
namespace Beautifier {

namespace {

// Pulls nearly aligned parentless shapes onto shared coordinates. Each runPass collects
// coordinates from those shapes, merges close ones into mean values with clusterCoordinates, then
// lets an aligner visit each object again and snap it through snapCoordinate. A shape that moves
// hands its old and new rectangle to translateChildren, so its descendants go through the same
// mapping. processShapeAligning runs the centre pass before the bounds pass and repeats the pair,
// because a move can bring other coordinates within reach; it stops after a round without change,
// or after MaxIterations rounds.
const int MaxIterations = 3;
// Below this two positions count as the same.
const float SameCoordinate = 0.01f;
// Two snapped sides closer than this have collapsed onto one cluster value.
const float CollapsedExtent = 1.1920929e-07f;

// Only shapes that stand square to the axes line up: their box is their outline's box.
bool isUpright(const SceneObjectShapeImpl& object)
{
    // The remainder after whole quarter turns, in radians, must be within 0.001. A shape turned by
    // 1.5707964 leaves 0 and passes; one turned by 0.1 does not. fmod keeps the sign of the angle,
    // hence the outer fabs.
    return !(std::fabs(std::fmod(object.getShapeInfo().angle(), 1.5707964f)) > 0.001f);
}

// Shapes whose sides the bounds pass may move: upright ones of a kind that does not keep its aspect
// ratio (KeepsAspect in shape_types.def). Those kinds' proportions are part of the kind: the recognizer
// draws each of them from one size (a radius, a side), so stretching one axis would leave, say, an
// oval still called a circle. The bounds pass neither stretches them nor takes their sides as cluster
// values: such a shape would not move to the cluster, so its side would only pull its neighbours onto
// a mean that no side ends on. Their centres still line up in the centre pass.
bool isStretchable(const SceneObjectShapeImpl& object)
{
    return isUpright(object) && !Recognition::shapeTypeFacts(object.getShapeInfo().getShapeType()).keepsAspectRatio;
}

// The equality test comes first because two equal infinities subtract to NaN, which would fail the
// tolerance test.
bool near(float a, float b) { return a == b || std::fabs(a - b) < SameCoordinate; }

// Both aligners treat drift below the tolerance as no move. Without that, rounding noise would
// keep reporting changes and use up the rounds.
bool sameRect(const RectF& a, const RectF& b)
{
    return near(a.left(), b.left()) && near(a.top(), b.top()) && near(a.right(), b.right()) &&
           near(a.bottom(), b.bottom());
}

// Base of the two collectors. The lists belong to runPass and are filled by reference across all
// visits; only shapes add to them, so polylines, polygons and connectors neither form clusters nor
// shift a mean.
class CoordinateCollector : public SceneObjectImplVisitor {
public:
    CoordinateCollector(CoordinateList& xs, CoordinateList& ys) : xs(xs), ys(ys) {}
    void visit(SceneObjectPolylineImpl&) override {}
    void visit(SceneObjectPolygonImpl&) override {}
    void visit(SceneObjectConnectorImpl&) override {}

protected:
    CoordinateList& xs;
    CoordinateList& ys;
};

class CenterCoordinateCollector : public CoordinateCollector {
public:
    using CoordinateCollector::CoordinateCollector;
    using CoordinateCollector::visit;
    void visit(SceneObjectShapeImpl& object) override
    {
        if (!isUpright(object)) {
            return;
        }
        const RectF b = object.getAlignBounds();
        // The id travels with each coordinate so that clusterCoordinates can tell two shapes that
        // agree from one shape whose own coordinates are close.
        const unsigned id = static_cast<unsigned>(object.getId());
        xs.emplace_back((b.left() + b.right()) * 0.5f, id);
        ys.emplace_back((b.top() + b.bottom()) * 0.5f, id);
    }
};

// Left and right sides share one list, as do tops and bottoms, so the right side of one shape can
// line up with the left side of another.
class BoundsCoordinateCollector : public CoordinateCollector {
public:
    using CoordinateCollector::CoordinateCollector;
    using CoordinateCollector::visit;
    void visit(SceneObjectShapeImpl& object) override
    {
        if (!isStretchable(object)) {
            return;
        }
        const RectF b = object.getAlignBounds();
        const unsigned id = static_cast<unsigned>(object.getId());
        xs.emplace_back(b.left(), id);
        xs.emplace_back(b.right(), id);
        ys.emplace_back(b.top(), id);
        ys.emplace_back(b.bottom(), id);
    }
};

// Base of the two aligners. The flag `changed` describes the latest visit only: every visit must
// set it, since runPass reads it right after accept and a stale true would count as a move.
class ShapeAligner : public SceneObjectImplVisitor {
public:
    ShapeAligner(const CoordinateList& xs, const CoordinateList& ys, float delta) : xs(xs), ys(ys), delta(delta) {}
    void visit(SceneObjectPolylineImpl&) override { changed = false; }
    void visit(SceneObjectPolygonImpl&) override { changed = false; }
    void visit(SceneObjectConnectorImpl&) override { changed = false; }

    bool changed = false;

protected:
    float snapX(float v) const { return snapCoordinate(v, xs, delta); }
    float snapY(float v) const { return snapCoordinate(v, ys, delta); }

    // oldRect has to be the bounds taken before the fit, as the children still lie relative to
    // that position and are mapped from it to newRect.
    void moveTo(SceneObjectShapeImpl& object, const RectF& oldRect, const RectF& newRect)
    {
        object.fitToRect(newRect);
        translateChildren(object, oldRect, newRect);
        changed = true;
    }

private:
    const CoordinateList& xs;
    const CoordinateList& ys;
    float delta;
};

class CenterShapeAligner : public ShapeAligner {
public:
    using ShapeAligner::ShapeAligner;
    using ShapeAligner::visit;
    void visit(SceneObjectShapeImpl& object) override
    {
        changed = false;
        if (!isUpright(object)) {
            return;
        }
        const RectF b = object.getAlignBounds();
        const PointF m((b.left() + b.right()) * 0.5f, (b.top() + b.bottom()) * 0.5f);
        const PointF g(snapX(m.x), snapY(m.y));
        if (near(g.x, m.x) && near(g.y, m.y)) {
            return;
        }
        // One shift for both corners keeps the size. A box from 90 to 110 has its centre at 100;
        // with a cluster at 102 it becomes 92 to 112.
        const PointF shift = g - m;
        moveTo(object, b, RectF(b.getLeftTop() + shift, b.getRightBottom() + shift));
    }
};

class BoundsShapeAligner : public ShapeAligner {
public:
    using ShapeAligner::ShapeAligner;
    using ShapeAligner::visit;
    void visit(SceneObjectShapeImpl& object) override
    {
        changed = false;
        if (!isStretchable(object)) {
            return;
        }
        const RectF b = object.getAlignBounds();
        // The four sides snap independently, so the shape may stretch: sides at 10 and 50 with
        // clusters at 12 and 50 give 12 to 50, and the width drops from 40 to 38.
        RectF r(PointF(snapX(b.left()), snapY(b.top())), PointF(snapX(b.right()), snapY(b.bottom())));
        if (sameRect(r, b)) {
            return;
        }
        // Both sides snapped onto one value: keep the side that moved less, at the old extent.
        if (std::fabs(r.right() - r.left()) < CollapsedExtent) {
            const float width = std::fabs(b.right() - b.left());
            // With sides at 10 and 14, a cluster at 11 and a delta of 5, both sides land on 11.
            // The left moved 1 and the right 3, so the left stays and the result is 11 to 15. On a
            // tie the right side is kept.
            if (std::fabs(r.left() - b.left()) < std::fabs(r.right() - b.right())) {
                r = RectF(r.left(), r.top(), r.left() + width, r.bottom());
            } else {
                r = RectF(r.right() - width, r.top(), r.right(), r.bottom());
            }
        }
        // Same rule for the vertical extent; on a tie the bottom is kept.
        if (std::fabs(r.bottom() - r.top()) < CollapsedExtent) {
            const float height = std::fabs(b.bottom() - b.top());
            if (std::fabs(r.top() - b.top()) < std::fabs(r.bottom() - b.bottom())) {
                r = RectF(r.left(), r.top(), r.right(), r.top() + height);
            } else {
                r = RectF(r.left(), r.bottom() - height, r.right(), r.bottom());
            }
        }
        // Restoring the extent can lead back to the start: if the left side already sat on the
        // cluster and only the right collapsed onto it, the rectangle equals the old one and must
        // not count as a change.
        if (sameRect(r, b)) {
            return;
        }
        moveTo(object, b, r);
    }
};

// Moves one descendant by mapping the corners of its bounds from the old to the new rectangle of
// the moved ancestor, so it keeps its relative place and scales along. It stores references, so
// both rectangles must outlive it.
class ShapeTranslator : public SceneObjectImplVisitor {
public:
    ShapeTranslator(const RectF& oldRect, const RectF& newRect) : oldRect(oldRect), newRect(newRect) {}
    void visit(SceneObjectShapeImpl& object) override
    {
        Recognition::ShapeInfo& shape = object.getShapeInfo();
        const RectF b = getShapeAlignBounds(shape);
        const PointF a = mapPointBetweenRects(oldRect, newRect, b.getLeftTop());
        const PointF c = mapPointBetweenRects(oldRect, newRect, b.getRightBottom());
        fitShapeToRect(shape, RectF(a, c));
        object.invalidateLinkSegments();
    }
    void visit(SceneObjectPolylineImpl&) override {}
    void visit(SceneObjectPolygonImpl&) override {}
    void visit(SceneObjectConnectorImpl&) override {}

private:
    const RectF& oldRect;
    const RectF& newRect;
};

// One collect-cluster-align pass over the objects without a parent.
template <typename Collector, typename Aligner>
bool runPass(Scene& scene, float delta)
{
    std::vector<boost::shared_ptr<SceneObjectImpl>> participants;
    for (std::size_t i = 0; i < scene.getChildCount(); ++i) {
        const boost::shared_ptr<SceneObjectImpl> object = scene.getChildImpl(i);
        // Objects with a parent are left out because translateChildren moves them; aligning them
        // here too would pull them off their place in the parent.
        if (!object->getParent()) {
            participants.push_back(object);
        }
    }
    if (participants.empty()) {
        return false;
    }
    CoordinateList xs;
    CoordinateList ys;
    Collector collector(xs, ys);
    for (const auto& object : participants) {
        object->accept(collector);
    }
    // Clustering finishes before the first shape moves, so all objects in a pass snap to the same
    // values whatever their order.
    clusterCoordinates(xs, delta);
    clusterCoordinates(ys, delta);
    Aligner aligner(xs, ys, delta);
    bool changed = false;
    for (const auto& object : participants) {
        object->accept(aligner);
        changed = changed || aligner.changed;
    }
    return changed;
}

}  // namespace

void clusterCoordinates(CoordinateList& list, float delta)
{
    std::sort(list.begin(), list.end(),
              [](const CoordinateList::value_type& a, const CoordinateList::value_type& b) { return a.first < b.first; });
    std::size_t p = 0;
    while (p < list.size()) {
        std::size_t end = p + 1;
        // The window is measured from its lowest value, not from neighbour to neighbour, so a
        // chain cannot grow without limit. With delta 5, the values 10, 14 and 18 give the window
        // 10 and 14, as 18 is 8 away from 10.
        while (end < list.size() && list[end].first - list[p].first <= delta) {
            ++end;
        }
        // A lone value, or two sides of one object, has nothing to line up with. Keeping it would
        // make a narrow shape snap to itself.
        if (end - p == 1 || (end - p == 2 && list[p].second == list[p + 1].second)) {
            list.erase(list.begin() + p, list.begin() + end);
            continue;
        }
        // Each object counts once per window; its other coordinates in the window are left over and
        // start windows of their own.
        std::set<unsigned> ids;
        float sum = 0.0f;
        int count = 0;
        std::vector<bool> consumed(end - p, false);
        for (std::size_t i = p; i < end; ++i) {
            // For object A at 10 and 12 and object B at 13 with delta 5, the mean is 11.5, from 10
            // and 13; A's 12 remains for the next window.
            if (ids.insert(list[i].second).second) {
                sum += list[i].first;
                ++count;
                consumed[i - p] = true;
            }
        }
        // The count is at least 1, as the first id always enters the empty set. The id 0 is a
        // filler: the scan moves past this entry and snapping reads only the coordinate.
        list[p] = std::make_pair(sum / static_cast<float>(count), 0u);
        std::size_t kept = p + 1;
        for (std::size_t i = p + 1; i < end; ++i) {
            if (!consumed[i - p]) {
                list[kept++] = list[i];
            }
        }
        list.erase(list.begin() + kept, list.begin() + end);
        ++p;
    }
}

float snapCoordinate(float value, const CoordinateList& clusters, float delta)
{
    if (clusters.empty()) {
        return value;
    }
    const auto it = std::lower_bound(clusters.begin(), clusters.end(), value,
                                     [](const CoordinateList::value_type& c, float v) { return c.first < v; });
    float candidate;
    if (it == clusters.end()) {
        candidate = clusters.back().first;
    } else if (it == clusters.begin()) {
        candidate = it->first;
    } else {
        const float above = it->first;
        const float below = (it - 1)->first;
        // At equal distance the lower neighbour wins.
        candidate = std::fabs(above - value) < std::fabs(value - below) ? above : below;
    }
    // The limit is strict: with delta 5 a value exactly 5 away stays put, and a delta of 0 snaps
    // nothing.
    return std::fabs(candidate - value) < delta ? candidate : value;
}

void translateChildren(SceneObjectImpl& object, const RectF& oldRect, const RectF& newRect)
{
    for (std::size_t i = 0; i < object.getChildCount(); ++i) {
        const boost::shared_ptr<SceneObjectImpl> child = object.getChildAtIndex(i);
        // Children are held weakly, so an entry whose object is gone yields null.
        if (!child) {
            continue;
        }
        ShapeTranslator translator(oldRect, newRect);
        child->accept(translator);
        // Deeper levels use the same pair of rectangles, so each descendant is mapped once from
        // its own old position. The recursion relies on the child links having no cycle.
        translateChildren(*child, oldRect, newRect);
    }
}

bool processShapeAligning(Scene& scene, const SceneBeautifierSettings& settings)
{
    const float delta = settings.alignSettings.snapDelta;
    bool firstChanged = false;
    for (int iteration = 0; iteration < MaxIterations; ++iteration) {
        bool changed = runPass<CenterCoordinateCollector, CenterShapeAligner>(scene, delta);
        // The call stands left of the || on purpose: the other way round, a change in the centre
        // pass would skip the bounds pass.
        changed = runPass<BoundsCoordinateCollector, BoundsShapeAligner>(scene, delta) || changed;
        if (iteration == 0) {
            firstChanged = changed;
        }
        if (!changed) {
            break;
        }
    }
    // The first round answers for the whole run, since later rounds happen only if it changed
    // something.
    return firstChanged;
}

}  // namespace Beautifier
}  // namespace NRR
