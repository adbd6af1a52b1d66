// The heart analyzer: the box test on the axis extrema of a thinned outline, tried in sixteen
// orientations.
#include "cardioid_analyzer.h"

#include <algorithm>
#include <cmath>

#include "shape/geometry/axis_extrema.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

using RecognitionAlgorithms::ShapePartsInfo;

namespace {

const float StraightCos = -0.93969f;  // a vertex over 160 degrees
const float SpikeCos = 0.93969f;      // a vertex under 20 degrees

// The thresholds this is compared with are fractions of box height times width, so squared lengths
// are set against areas and no root is needed.
float squaredDistance(const PointF& a, const PointF& b)
{
    const PointF d = a - b;
    return d.x * d.x + d.y * d.y;
}

bool isX(std::int32_t kind) { return kind == AxisExtremum::MinX || kind == AxisExtremum::MaxX; }

// The order of the two does not matter, so a stroke drawn either way round gives the same answer.
bool isXPair(const AxisExtremum& a, const AxisExtremum& b)
{
    return (a.kind == AxisExtremum::MinX && b.kind == AxisExtremum::MaxX) ||
           (a.kind == AxisExtremum::MaxX && b.kind == AxisExtremum::MinX);
}

// Runs of points closer than the threshold to the next become their average; the last point, or the
// run reaching it, is dropped. Nearly meeting ends are joined.
PointFVector thin(const PointFVector& q, float threshold, float f)
{
    // Each point is compared with its neighbour, not with the run's first point, so a long chain
    // of close points collapses into one average even when its ends lie far apart.
    PointFVector kept;
    std::size_t i = 0;
    while (i < q.size()) {
        std::size_t j = i;
        while (j + 1 < q.size() && squaredDistance(q[j], q[j + 1]) < threshold) {
            ++j;
        }
        if (j + 1 == q.size()) {
            break;
        }
        PointF sum(0, 0);
        for (std::size_t k = i; k <= j; ++k) {
            sum += q[k];
        }
        kept.push_back(sum / static_cast<float>(j - i + 1));
        i = j + 1;
    }
    if (kept.size() >= 2 && squaredDistance(kept.front(), kept.back()) < f) {
        kept.front() = (kept.front() + kept.back()) * 0.5f;
        kept.pop_back();
    }
    return kept;
}

// Drops nearly straight vertexes and short spikes, judged on the outline as it was.
PointFVector dropFlatAndSpikes(const PointFVector& v, float f)
{
    const std::size_t n = v.size();
    PointFVector kept;
    for (std::size_t i = 0; i < n; ++i) {
        // Neighbours wrap round, because the outline is treated as closed although its first point
        // is not repeated at the end.
        const PointF& prev = v[(i + n - 1) % n];
        const PointF& next = v[(i + 1) % n];
        const float c = PointF::cosAngleAt(prev, v[i], next);
        const bool flat = c < StraightCos;
        // A sharp vertex goes only when one of its sides is short as well, so a narrow heart tip
        // with two long sides survives.
        const bool spike = c > SpikeCos && (squaredDistance(v[i], prev) < f || squaredDistance(v[i], next) < f);
        if (!flat && !spike) {
            kept.push_back(v[i]);
        }
    }
    return kept;
}

}  // namespace

// Works in two passes: extrema of the raw stroke are counted, merged and thinned into a coarse
// closed outline, then the extrema of that outline must come down to six in a heart's cyclic
// order. The proportions are checked last. Y grows downward here, so the lobes are MinY and both
// the dip and the tip are MaxY.
PointFVector buildHeartBox(const PointFVector& points)
{
    std::vector<AxisExtremum> x = findAxisExtrema(points);
    int counts[4] = {0, 0, 0, 0};
    for (const AxisExtremum& e : x) {
        if (e.kind >= 0 && e.kind < 4) {
            ++counts[e.kind];
        }
    }
    // One MaxY is enough at this stage, though the final pattern needs two. Passing also means at
    // least five extrema, so the size() - 1 below cannot wrap.
    if (counts[AxisExtremum::MaxX] < 1 || counts[AxisExtremum::MaxX] > 7 || counts[AxisExtremum::MinX] < 1 ||
        counts[AxisExtremum::MinX] > 7 || counts[AxisExtremum::MaxY] < 1 || counts[AxisExtremum::MaxY] > 4 ||
        counts[AxisExtremum::MinY] < 2 || counts[AxisExtremum::MinY] > 5) {
        return PointFVector();
    }
    const RectF b = RectF::boundingRect(points);
    const float w = b.getWidth();
    const float h = b.getHeight();
    // Walks backwards so that an erase does not shift entries still to be visited. Neighbours of
    // one kind are compared along the other axis: in a box 100 high, two MaxX at y 30 and 33
    // differ by 0.03 and merge at 31.5, a difference of 0.1 keeps both, and 0.3 rejects the
    // stroke.
    for (std::size_t i = x.size() - 1; i >= 1; --i) {
        if (x[i].kind != x[i - 1].kind) {
            continue;
        }
        const float u = isX(x[i].kind) ? std::fabs(x[i].point.y - x[i - 1].point.y) / h
                                        : std::fabs(x[i].point.x - x[i - 1].point.x) / w;
        if (u > 0.2f) {
            return PointFVector();
        }
        if (u < 0.05f) {
            x[i - 1].point = (x[i - 1].point + x[i].point) * 0.5f;
            x.erase(x.begin() + static_cast<long>(i));
        }
    }
    PointFVector q{points.front()};
    for (const AxisExtremum& e : x) {
        q.push_back(e.point);
    }
    q.push_back(points.back());
    // As lengths, the two limits are 0.15 and 0.1 of the geometric mean of the box sides: 15 and
    // 10 units for a box of 100 by 100.
    const float f = 0.0225f * h * w;
    PointFVector outline = thin(q, 0.01f * h * w, f);
    if (outline.size() >= 2) {
        outline = dropFlatAndSpikes(outline, f);
    }
    if (outline.size() < 2) {
        return PointFVector();
    }
    // Repeating the first point closes the outline, so the second search also sees the edge
    // between its ends.
    outline.push_back(outline.front());
    std::vector<AxisExtremum> y = findAxisExtrema(outline);
    // The size is tested once, before the loop, so merging may go below six; the size check
    // further down then rejects the outline.
    if (y.size() >= 7) {
        for (std::size_t i = y.size() - 1; i >= 1 && i < y.size(); --i) {
            if (y[i].kind == y[i - 1].kind && squaredDistance(y[i].point, y[i - 1].point) < f) {
                y[i - 1].point = (y[i - 1].point + y[i].point) * 0.5f;
                y.erase(y.begin() + static_cast<long>(i));
            }
        }
    }
    // Two extrema too many may come from a surplus MinX/MaxX pair. If another such pair ends three
    // places before a, one entry is taken from each: with a = 5 and a pair at 1 and 2, entries 4
    // and 2 go. Otherwise the adjacent pair 4 and 5 goes.
    if (y.size() == 8) {
        for (std::size_t a = 7; a >= 1; --a) {
            if (!isXPair(y[a - 1], y[a])) {
                continue;
            }
            const AxisExtremum& before2 = y[(a + 6) % 8];
            const AxisExtremum& before3 = y[(a + 5) % 8];
            if (before2.kind == y[a].kind && PointF::compare(before2.point, before3.point)) {
                continue;
            }
            std::size_t first = a - 1;
            std::size_t second = isXPair(y[(a + 4) % 8], before3) ? (a + 5) % 8 : a;
            // The larger index must be erased first, or the smaller erase would shift it.
            if (first < second) {
                std::swap(first, second);
            }
            y.erase(y.begin() + static_cast<long>(first));
            y.erase(y.begin() + static_cast<long>(second));
            break;
        }
    }
    if (y.size() != 6) {
        return PointFVector();
    }
    using K = AxisExtremum;
    // What follows the MinX side in the two drawing directions: lobe, dip, lobe, other side, tip,
    // or tip, other side, lobe, dip, lobe.
    const std::int32_t lobesFirst[5] = {K::MinY, K::MaxY, K::MinY, K::MaxX, K::MaxY};
    const std::int32_t tipFirst[5] = {K::MaxY, K::MaxX, K::MinY, K::MaxY, K::MinY};
    const auto at = [&](std::size_t k) -> const AxisExtremum& { return y[k % 6]; };
    bool found = false;
    // Tries each of the six entries as the MinX start, wrapping round, so it does not matter where
    // the stroke began.
    for (std::size_t m = 2; m <= 7 && !found; ++m) {
        if (at(m - 2).kind != K::MinX) {
            continue;
        }
        bool first = true;
        bool second = true;
        for (std::size_t k = 0; k < 5; ++k) {
            first = first && at(m - 1 + k).kind == lobesFirst[k];
            second = second && at(m - 1 + k).kind == tipFirst[k];
        }
        float dip = 0.0f;
        float tip = 0.0f;
        // The lobes may differ in height by less than 0.35 of the box, and dip and tip must be
        // more than 0.4 apart. With h = 100, lobes at 0 and 20, a dip at 25 and a tip at 100 pass.
        if (first && std::fabs(at(m - 1).point.y - at(m + 1).point.y) < 0.35f * h) {
            dip = at(m).point.y;
            tip = at(m + 3).point.y;
        } else if (second && std::fabs(at(m + 1).point.y - at(m + 3).point.y) < 0.35f * h) {
            dip = at(m + 2).point.y;
            tip = at(m - 1).point.y;
        } else {
            continue;
        }
        found = std::fabs(tip - dip) > 0.4f * h;
    }
    if (!found) {
        return PointFVector();
    }
    // Dip and tip must stay a fifth of the width away from both sides, and the widest points must
    // lie in the upper 60 percent. The negated comparisons also reject the NaN that a zero width
    // gives.
    for (const AxisExtremum& e : y) {
        if (e.kind == K::MaxY && (!((e.point.x - b.left()) / w >= 0.2f) || !((b.right() - e.point.x) / w >= 0.2f))) {
            return PointFVector();
        }
        if (isX(e.kind) && !((e.point.y - b.top()) / h <= 0.6f)) {
            return PointFVector();
        }
    }
    if (!(h >= 0.7f * w)) {
        return PointFVector();
    }
    // The box is that of all the stroke's points, not of the thinned outline.
    return PointFVector{PointF(b.left(), b.top()), PointF(b.right(), b.top()), PointF(b.right(), b.bottom()),
                        PointF(b.left(), b.bottom())};
}

PointFVector buildHeartBoxRotated(const PointFVector& points, const PointF& centre, float angle)
{
    if (angle == 0.0f || std::fabs(angle) < FloatTolerance) {
        return buildHeartBox(points);
    }
    PointFVector turned = points;
    rotatePoints(turned, centre, angle);
    PointFVector box = buildHeartBox(turned);
    if (!box.empty()) {
        // Turning back about the same centre puts the box over the original stroke, and its first
        // corner remains the heart's own top left, whatever the angle.
        rotatePoints(box, centre, -angle);
    }
    return box;
}

// Cheap checks on parts, turning and closure come first, since each orientation repeats the whole
// box test. A null result means no heart.
RecognitionItemPtr CardioidAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext&)
{
    const std::size_t parts = unit.getParts().size();
    const unsigned arcs = unit.countArcParts();
    if (parts < 2 || parts > 13 || arcs < 2 || arcs > 5) {
        return RecognitionItemPtr();
    }
    const PointFVector& p = unit.getPoints();
    const std::size_t n = p.size();
    if (n < 4) {
        return RecognitionItemPtr();
    }
    // Sums the unsigned turn at each vertex but the last, in full circles. A convex loop gives
    // about 1; a dip of 90 degrees must be made up elsewhere, giving (450 + 90) / 360 = 1.5. The
    // clamp keeps rounding from pushing acos out of its domain.
    double turning = M_PI - std::acos(std::max(-1.0f, std::min(1.0f, PointF::cosAngleAt(p[n - 1], p[0], p[1]))));
    for (std::size_t i = 1; i + 1 < n; ++i) {
        turning += M_PI - std::acos(std::max(-1.0f, std::min(1.0f, PointF::cosAngleAt(p[i - 1], p[i], p[i + 1]))));
    }
    turning /= 2.0 * M_PI;
    if (!(turning >= 1.3 && turning <= 4.3)) {
        return RecognitionItemPtr();
    }
    const RectF bounds = RectF::boundingRect(p);
    // The gap between the ends may be up to 0.35 of the geometric mean of the sides: 35 units for
    // a box of 200 by 50.
    if (!(squaredDistance(p.front(), p.back()) <= 0.122499995f * bounds.getHeight() * bounds.getWidth())) {
        return RecognitionItemPtr();
    }
    PointF centre(0, 0);
    for (const PointF& q : p) {
        centre += q;
    }
    centre = centre / static_cast<float>(n);
    // Right angles first, then the steps of 22.5 degrees between them.
    std::vector<float> angles;
    for (int k = 0; k < 4; ++k) {
        angles.push_back(static_cast<float>(k) * 1.5707964f);
    }
    for (int k = 1; k < 16; ++k) {
        if (k % 4 != 0) {
            angles.push_back(static_cast<float>(k * 22.5 * M_PI / 180.0));
        }
    }
    RecognitionItemPtr best;
    for (float angle : angles) {
        const PointFVector box = buildHeartBoxRotated(p, centre, angle);
        if (box.empty()) {
            continue;
        }
        RecognitionItemPtr item = createRecognitionItem(unit, ShapeType::Heart, box);
        // The strict comparison keeps the earlier angle on a tie, so right angles win over the
        // steps between them.
        if (item && (!best || item->getShapeInfos().front().getRelevance() > best->getShapeInfos().front().getRelevance())) {
            best = item;
        }
    }
    return best;
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
