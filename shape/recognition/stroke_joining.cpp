// Stroke joining by a gap table over the stroke ends, a bounded search for closed loops and greedy
// chaining of what is left; closure detection from the two end parts of a model.
#include "shape/recognition/stroke_joining.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "shape/analyzers/part_measures.h"
#include "shape/geometry/pixel_density.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartsInfo;
using RecognitionAlgorithms::ShapePartVector;

namespace {

// 359 degrees: a single arc sweeping this far is a full circle, complete on its own.
const float FullCircleSweep = 6.2657318f;
// Strokes further apart than this in drawing order are never joined directly.
const unsigned MaxStrokeIndexDistance = 11;

float largerSide(const RectF& r) { return std::max(r.getWidth(), r.getHeight()); }

// Ends are numbered by model: 2k is where model k starts, 2k + 1 where it finishes. Flipping the
// lowest bit gives the other end of the same model, so 6 and 7, both of model 3, are partners.
int partnerOf(int end) { return end ^ 1; }

// The model must have parts, since front() and back() of an empty list are undefined;
// buildGapTable skips models without parts before an end is looked up.
const ShapePart& endPart(const ShapePartsInfo& model, int end)
{
    return end % 2 == 0 ? model.getParts().front() : model.getParts().back();
}

const PointF& endPoint(const ShapePartsInfo& model, int end)
{
    return end % 2 == 0 ? endPart(model, end).chord.p1 : endPart(model, end).chord.p2;
}

bool isFullCircle(const ShapePartsInfo& model)
{
    // The sweep is signed by drawing direction, so its absolute value is compared.
    return model.getParts().size() == 1 && model.getParts()[0].isArc() &&
           std::fabs(model.getParts()[0].arc.getSweepAngle()) >= FullCircleSweep;
}

// True for an empty list as well; both users check the number of parts first.
bool allStraight(const ShapePartsInfo& model)
{
    return std::all_of(model.getParts().begin(), model.getParts().end(),
                       [](const ShapePart& p) { return p.isStraight(); });
}

// A double-drawn line: two single straight strokes that lie mostly side by side.
bool areRetracedLines(const ShapePartsInfo& a, const ShapePartsInfo& b)
{
    if (a.getParts().size() != 1 || b.getParts().size() != 1 || !allStraight(a) || !allStraight(b)) {
        return false;
    }
    const Line& ca = a.getParts()[0].chord;
    const Line& cb = b.getParts()[0].chord;
    if (!ca.isParallelTo(cb, SevenAndAHalfDegrees)) {
        return false;
    }
    // The shared stretch must exceed half of the longer chord. Chords of 100 and 60 that overlap
    // fully pass (60 > 50), while 100 and 40 do not, so a short tick beside a long line can still
    // be joined to it.
    const Line overlap = chordOverlap(ca, cb);
    return overlap.isValid() && overlap.length() > 0.5f * std::max(ca.length(), cb.length());
}

// One entry in an end's list: the number of the other end and the distance to it.
struct Neighbour {
    int end;
    float gap;
};

// The joinable ends of every end, in increasing end order.
using GapTable = std::vector<std::vector<Neighbour>>;

float gapBetween(const GapTable& gaps, int e, int f)
{
    for (const Neighbour& n : gaps[static_cast<std::size_t>(e)]) {
        if (n.end == f) {
            return n.gap;
        }
    }
    // A pair missing from the table counts as infinitely far apart, so a comparison with a
    // distance limit fails without a special case.
    return FLT_MAX;
}

// The gap of ends e < f when they may be joined, FLT_MAX otherwise.
float endGap(const StrokeJoinParams& params, const std::vector<ShapePartsInfo>& models, int e, int f)
{
    const ShapePartsInfo& a = models[static_cast<std::size_t>(e / 2)];
    const ShapePartsInfo& b = models[static_cast<std::size_t>(f / 2)];
    const bool sameModel = e / 2 == f / 2;
    if (sameModel) {
        const std::size_t n = a.getParts().size();
        if ((n == 1 || n == 2) && allStraight(a)) {
            return FLT_MAX;  // a line or an angle does not close on itself
        }
    }
    if (areRetracedLines(a, b)) {
        return FLT_MAX;
    }
    const PointF& p = endPoint(a, e);
    const PointF& q = endPoint(b, f);
    // The squares are taken in double, where those of large float coordinates do not overflow.
    const double dx = static_cast<double>(p.x) - q.x;
    const double dy = static_cast<double>(p.y) - q.y;
    const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    const RectF united = uniteBounds(a.getBounds(), b.getBounds());
    const float size = largerSide(united);
    // The limit grows with the joint bounds of both models. For a size of 200 and a relative
    // distance of 0.1457 it is about 29, or about 44 between the two ends of one model.
    float threshold = size * params.relativeJoinDistance * (sameModel ? 1.5f : 1.0f);
    if (threshold < params.minJoinDistance) {
        // Small drawings get the minimum distance instead, but no more than a share of their own
        // size. With a minimum of 15 and a cap of 0.6, a size of 60 gives 15 and a size of 20
        // gives 12.
        threshold = std::min(size * params.sizeCap, params.minJoinDistance);
    }
    if (sameModel) {
        // A long, narrow stroke must not close across its own width. With perfectly flat bounds
        // the limit becomes 0, and the strict comparison below then rejects even ends that
        // coincide.
        threshold = std::min(threshold, 0.9f * std::min(united.getWidth(), united.getHeight()));
    }
    // Applied last, so the upper limit holds over the relative distance and the minimum alike.
    threshold = std::min(threshold, params.maxJoinDistance);
    return d < threshold ? d : FLT_MAX;
}

// Visits each pair of ends once, with e < f, and stores an accepted gap under both ends. The
// searches can therefore start from either side of a gap.
GapTable buildGapTable(const StrokeJoinParams& params, const std::vector<ShapePartsInfo>& models)
{
    const int n = static_cast<int>(models.size());
    GapTable gaps(static_cast<std::size_t>(2 * n));
    const auto record = [&](int e, int f) {
        const float g = endGap(params, models, e, f);
        if (g < FLT_MAX) {
            gaps[static_cast<std::size_t>(e)].push_back({f, g});
            gaps[static_cast<std::size_t>(f)].push_back({e, g});
        }
    };
    for (int k = 0; k < n; ++k) {
        const ShapePartsInfo& a = models[static_cast<std::size_t>(k)];
        if (!a.hasParts()) {
            continue;  // no end parts to join
        }
        // The model's own two ends are recorded before the checks below, so a full circle or a
        // model without stroke indexes can still close on itself, though it gets no links to
        // others.
        record(2 * k, 2 * k + 1);
        if (isFullCircle(a) || a.getStrokeIndexes().empty()) {
            continue;
        }
        for (int l = k + 1; l < n; ++l) {
            const ShapePartsInfo& b = models[static_cast<std::size_t>(l)];
            if (!b.hasParts() || isFullCircle(b) || b.getStrokeIndexes().empty()) {
                continue;
            }
            // Signed values make the order of the two strokes irrelevant. First strokes 2 and 13
            // are 11 apart and still compared; 2 and 14 are skipped.
            const long distance = std::labs(static_cast<long>(a.getStrokeIndexes().front()) -
                                            static_cast<long>(b.getStrokeIndexes().front()));
            if (distance > static_cast<long>(MaxStrokeIndexDistance)) {
                continue;
            }
            // Strokes may be drawn in either direction, so all four pairings of the ends are
            // tried.
            for (int e = 2 * k; e <= 2 * k + 1; ++e) {
                for (int f = 2 * l; f <= 2 * l + 1; ++f) {
                    record(e, f);
                }
            }
        }
    }
    for (std::vector<Neighbour>& list : gaps) {
        // This order decides which neighbour LoopSearch tries first, and so which loop is kept on
        // a full tie or when the visit budget runs out.
        std::sort(list.begin(), list.end(), [](const Neighbour& x, const Neighbour& y) { return x.end < y.end; });
    }
    return gaps;
}

// Depth-first search for the closed loop through one free end that holds the most ends, and of those
// the smallest sum of gaps.
class LoopSearch {
public:
    // Keeps references to both tables, which must outlive the search and stay unchanged while it
    // runs.
    LoopSearch(const GapTable& gaps, const std::vector<int>& link, int start, unsigned budget)
        : gaps(gaps), link(link), start(start), visited(link.size(), 0), budget(budget)
    {
    }

    void run() { search(start, 0.0f); }

    // Entry and exit ends in turn, two for each model in walking order; empty when no loop was
    // found.
    const std::vector<int>& bestLoop() const { return best; }
    unsigned visitsMade() const { return visits; }

private:
    // Enters a model at current, leaves it by the partner end and tries the free neighbours of
    // that exit. A loop is found when a neighbour is the start end. The sum covers the gaps
    // crossed to get here.
    void search(int current, float sum)
    {
        if (visits >= budget) {
            return;
        }
        ++visits;
        const int exit = partnerOf(current);
        visited[static_cast<std::size_t>(current)] = visited[static_cast<std::size_t>(exit)] = 1;
        path.push_back(current);
        path.push_back(exit);
        for (const Neighbour& n : gaps[static_cast<std::size_t>(exit)]) {
            if (link[static_cast<std::size_t>(n.end)] != -1) {
                continue;
            }
            if (n.end == start) {
                // More ends win whatever the gaps; the sum decides between loops of equal length.
                // A model whose own ends may be joined is a loop of two ends, which a loop through
                // several models replaces.
                if (path.size() > best.size() || (path.size() == best.size() && sum < bestSum)) {
                    best = path;
                    bestSum = sum;
                }
            } else if (!visited[static_cast<std::size_t>(n.end)] && path.size() / 2 < StrokeJoinLimits::MaxLoopModels) {
                // Goes deeper only while the path holds fewer than MaxLoopModels models, which
                // also bounds the recursion depth.
                search(n.end, sum + n.gap);
            }
            if (visits >= budget) {
                // Leaves the loop rather than the function, so that the path and the visited marks
                // are still undone below. The best loop found so far remains usable.
                break;
            }
        }
        // Undoing the step frees this model for other branches, which may reach it by a different
        // route or from its other end.
        path.pop_back();
        path.pop_back();
        visited[static_cast<std::size_t>(current)] = visited[static_cast<std::size_t>(exit)] = 0;
    }

    const GapTable& gaps;
    const std::vector<int>& link;
    const int start;
    // Marked per end, but both ends of a model are set and cleared together, so a path cannot pass
    // through a model twice.
    std::vector<char> visited;
    std::vector<int> path;
    std::vector<int> best;
    float bestSum = 0.0f;
    unsigned visits = 0;
    const unsigned budget;
};

// Links are kept symmetric, with -1 for a free end. Both ends must be free beforehand, or a former
// partner would keep pointing here.
void linkEnds(std::vector<int>& link, int e, int f)
{
    link[static_cast<std::size_t>(e)] = f;
    link[static_cast<std::size_t>(f)] = e;
}

bool isFree(const std::vector<int>& link, int e) { return link[static_cast<std::size_t>(e)] == -1; }

// Takes free ends in increasing order and fixes the best loop through each at once; later searches
// work around it. The visit budget is shared by the whole call, so a dense drawing may leave later
// ends to the chaining.
void closeLoops(const GapTable& gaps, std::vector<int>& link)
{
    unsigned remaining = StrokeJoinLimits::MaxVisitsPerCall;
    for (int u = 0; u < static_cast<int>(link.size()) && remaining > 0; ++u) {
        // Up to this stage links are set for both ends of a model together, so a free end implies
        // that its partner is free too.
        if (!isFree(link, u)) {
            continue;
        }
        LoopSearch search(gaps, link, u, std::min(remaining, StrokeJoinLimits::MaxVisitsPerStart));
        search.run();
        remaining -= search.visitsMade();
        const std::vector<int>& loop = search.bestLoop();
        if (loop.empty()) {
            continue;
        }
        // Joins each exit to the next entry, then the last exit to the first entry. The loop 0, 1,
        // 2, 3, 5, 4 gives the links 1-2, 3-5 and 4-0, with model 2 walked backwards. A loop of
        // one model needs just the closing link.
        for (std::size_t i = 1; i + 1 < loop.size(); i += 2) {
            linkEnds(link, loop[i], loop[i + 1]);
        }
        linkEnds(link, loop.back(), loop.front());
    }
}

// Repeatedly links the closest pair of free ends: the pairs in order of gap (then of the ends), each
// taken when both its ends are still free.
void chainRemainingEnds(const GapTable& gaps, std::vector<int>& link)
{
    std::vector<std::tuple<float, int, int>> pairs;
    for (int e = 0; e < static_cast<int>(gaps.size()); ++e) {
        for (const Neighbour& n : gaps[static_cast<std::size_t>(e)]) {
            // Each gap is stored under both of its ends; this keeps one copy.
            if (e < n.end) {
                pairs.emplace_back(n.gap, e, n.end);
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    for (const std::tuple<float, int, int>& pair : pairs) {
        const int e = std::get<1>(pair);
        const int f = std::get<2>(pair);
        // Nothing here prevents a chain from closing on itself; joinStrokes detects that when it
        // follows the links.
        if (isFree(link, e) && isFree(link, f)) {
            linkEnds(link, e, f);
        }
    }
}

}  // namespace

RectF uniteBounds(const RectF& a, const RectF& b)
{
    // Only a rectangle without any extent stands for "no points"; a straight horizontal or vertical
    // stroke has a flat rectangle whose length still tells the drawing's size.
    const auto hasExtent = [](const RectF& r) { return r.getWidth() > 0.0f || r.getHeight() > 0.0f; };
    // A rectangle without extent is left out of the merge, since its position would otherwise
    // stretch the result.
    if (hasExtent(a) && hasExtent(b)) {
        return RectF::mergeBounds(a, b);
    }
    if (hasExtent(a)) {
        return a;
    }
    return hasExtent(b) ? b : RectF();
}

StrokeJoinParams::StrokeJoinParams(float minDistance, float maxDistance, float relativeDistance, float cap)
    : minJoinDistance(minDistance), maxJoinDistance(maxDistance), relativeJoinDistance(relativeDistance),
      sizeCap(cap)
{
}

StrokeJoinParams StrokeJoinParams::fromContext(const RecognitionContext& context, const RectF& bounds)
{
    const float ppi = effectivePPI(context.getPPI());
    // The distance limits scale with the effective density: at 192 they are 30 and 80. The
    // relative distance takes the unadjusted density, so that scaleForDrawingSize can recognize an
    // unknown one and leave the value alone.
    return StrokeJoinParams(15.0f / 96.0f * ppi, 40.0f / 96.0f * ppi,
                            scaleForDrawingSize(0.1457f, context.getPPI(), bounds), 0.6f);
}

ClosureParams::ClosureParams(float gap, float distance) : relativeGap(gap), gapDistance(distance) {}

ClosureParams ClosureParams::fromContext(const RecognitionContext& context, const ShapePartsInfo& model)
{
    return ClosureParams(scaleForDrawingSize(0.23f, context.getPPI(), model.getBounds()),
                         15.0f / 96.0f * effectivePPI(context.getPPI()));
}

float scaleForDrawingSize(float value, float ppi, const RectF& rect)
{
    // A density that is no positive number is as unknown as 0.
    if (ppi == 0.0f || !(ppi > 0.0f) || !std::isfinite(ppi)) {
        return value;
    }
    const float inches = largerSide(rect) / ppi;
    float factor = 1.0f;
    if (inches < 0.3f) {
        factor = 2.0f;
    } else if (inches < 0.6f) {
        // Falls evenly from 2 at 0.3 inches to 1 at 0.6, so there is no jump at either limit; 0.45
        // inches gives 1.5.
        factor = 1.0f + (0.6f - inches) * 3.3333333f;
    }
    return value * factor;
}

// Projects the shorter chord onto the longer one, so the result lies along the longer. Without an
// overlap the line is invalid, which callers must check before using its length.
Line chordOverlap(const Line& first, const Line& second)
{
    const bool swap = first.length() < second.length();
    const Line& a = swap ? second : first;
    const Line& b = swap ? first : second;
    const PointF q1 = a.projectPoint(b.p1);
    const PointF q2 = a.projectPoint(b.p2);
    const bool in1 = a.containsPoint(q1);
    const bool in2 = a.containsPoint(q2);
    if (!in1 && !in2) {
        // The shorter chord's projection cannot reach past both ends of the longer one, so with
        // neither end inside there is no overlap.
        return Line::invalid();
    }
    if (in1 && in2) {
        return Line(q1, q2);
    }
    const PointF& inside = in1 ? q1 : q2;
    const Line projected(q1, q2);
    // The overlap runs from the inner end to whichever end of the longer chord the projection
    // covers. For a chord from 0 to 10 and a projection from 7 to 12, that is 7 to 10.
    return Line(inside, projected.containsPoint(a.p1) ? a.p1 : a.p2);
}

// Each input model goes into exactly one result, and results are ordered by the lowest model
// number they contain. Links are set in three steps, self-closing, loops, then chains, and are
// then followed to assemble the models.
std::vector<ShapePartsInfo> joinStrokes(const StrokeJoinParams& params, const std::vector<ShapePartsInfo>& models,
                                        const RectF&)
{
    std::vector<ShapePartsInfo> joined;
    if (models.empty()) {
        return joined;
    }
    const int n = static_cast<int>(models.size());
    const GapTable gaps = buildGapTable(params, models);
    std::vector<int> link(static_cast<std::size_t>(2 * n), -1);

    // A stroke whose ends nearly meet closes on itself before anything else may use its ends.
    for (int k = 0; k < n; ++k) {
        if (gapBetween(gaps, 2 * k, 2 * k + 1) < params.minJoinDistance / 2.5f) {
            linkEnds(link, 2 * k, 2 * k + 1);
        }
    }
    // Loops come before chaining, because linking the closest pairs first could use up an end that
    // a loop needs.
    closeLoops(gaps, link);
    chainRemainingEnds(gaps, link);

    std::vector<char> used(static_cast<std::size_t>(n), 0);
    for (int k = 0; k < n; ++k) {
        if (used[static_cast<std::size_t>(k)]) {
            continue;
        }
        // Walk back along the links to where the chain starts; a loop comes back to this model.
        int start = 2 * k;
        bool loop = false;
        for (int steps = 0; steps <= n; ++steps) {
            if (isFree(link, start)) {
                break;
            }
            // Crosses the link and then the model behind it. With the single link 0-3, the walk
            // from model 0 goes to end 3 and on to its partner 2, so the chain starts with model
            // 1.
            start = partnerOf(link[static_cast<std::size_t>(start)]);
            if (start == 2 * k) {
                loop = true;
                break;
            }
        }
        ShapePartsInfo model;
        for (int e = start;;) {
            const int m = e / 2;
            if (used[static_cast<std::size_t>(m)]) {
                break;
            }
            // An odd entry end means the model is walked from its finish to its start; the flag
            // tells join the direction.
            model.join(models[static_cast<std::size_t>(m)], e % 2 == 0);
            used[static_cast<std::size_t>(m)] = 1;
            if (isFree(link, partnerOf(e))) {
                break;
            }
            e = link[static_cast<std::size_t>(partnerOf(e))];
        }
        bool closed = loop;
        const ShapePartVector& parts = model.getParts();
        if (loop && parts.size() == 1) {
            // One or two nearly flat parts enclose no area even if their ends are linked, as with
            // a line drawn there and back, so such a loop stays open. Loops of three or more parts
            // keep the closed state.
            closed = !parts[0].isFlatterThan(0.14f);
        } else if (loop && parts.size() == 2) {
            closed = !bothFlatterThan(parts[0], parts[1], 0.14f);
        }
        model.setClosed(closed);
        joined.push_back(model);
    }
    return joined;
}

namespace {

// Whether the arc's middle lies farther from the line than both its ends: the arc swells away from it.
bool bulgesAwayFrom(const EllipticArc& arc, const Line& line)
{
    // Squared distances are enough, as they are only compared with each other.
    const float middle = line.squaredDistanceTo(arc.getMiddlePoint());
    return middle > line.squaredDistanceTo(arc.getStartPoint()) && middle > line.squaredDistanceTo(arc.getEndPoint());
}

// Two straight-ish end parts that overshoot or fall short of their crossing point close the model when
// they reach near enough to it.
bool closesAtCrossing(const ClosureParams& params, const ShapePartsInfo& model, float threshold)
{
    const ShapePartVector& parts = model.getParts();
    if (parts.size() <= 2 || !bothFlatterThan(parts.front(), parts.back(), 0.11f)) {
        return false;
    }
    const ShapePart& first = parts.front();
    const ShapePart& last = parts.back();
    const PointF crossing = Line::intersection(first.chord, last.chord);
    if (!crossing.isValid()) {
        return false;
    }
    const PointF& start = first.chord.p1;
    const PointF& end = last.chord.p2;
    const float d11 = squaredDistance(crossing, start);
    const float d12 = squaredDistance(crossing, first.chord.p2);
    const float d21 = squaredDistance(crossing, last.chord.p1);
    const float d22 = squaredDistance(crossing, end);
    if (!(d11 < d12 && d22 < d21)) {
        // Each free end must be nearer to the crossing than the other end of its own chord.
        return false;  // the crossing lies between the ends, not beyond the free ones
    }
    const float g = params.gapDistance * params.gapDistance;
    if (first.chord.containsPoint(crossing) && last.chord.containsPoint(crossing)) {
        // Both lines overshoot the crossing. One short tail is enough, and it may be about 1.41
        // times gapDistance long, since the squares are compared.
        return std::min(d11, d22) <= 2.0f * g;
    }
    if (d11 < g && d22 < g) {
        return true;
    }
    const float gap = squaredDistance(start, end);
    if (d11 < gap && d22 < gap) {
        // Ends farther from the crossing are accepted up to the size-based threshold, provided the
        // crossing is nearer to both than they are to each other. Lines that meet at a right angle
        // and stop 30 short have squares of 900 against a gap of 1800, so they need a threshold of
        // at least 900.
        return d11 <= threshold && d22 <= threshold;
    }
    return false;
}

// Looks for reasons why ends that lie close together do not enclose a shape. When one applies,
// closesAtCrossing gets the final say, so a failed test here does not by itself mean an open
// contour.
bool isClosedContour(const ClosureParams& params, const ShapePartsInfo& model)
{
    const ShapePartVector& parts = model.getParts();
    const std::size_t n = parts.size();
    const float size = largerSide(model.getBounds()) * params.relativeGap;
    // Squared to match the distances it is compared with: a larger side of 100 and a relative gap
    // of 0.23 give 529.
    const float threshold = size * size;
    if (n <= 1) {
        // closesAtCrossing rejects models of up to two parts, so a single part is open here, and
        // so is a pair that fails a test below.
        return closesAtCrossing(params, model, threshold);
    }
    const ShapePart& first = parts.front();
    const ShapePart& last = parts.back();
    if (n == 2) {
        // Two parts enclose an area only if at least one is curved and each arc swells away from
        // the other part's chord.
        if (bothFlatterThan(first, last, 0.11f) || (first.isArc() && !bulgesAwayFrom(first.arc, last.chord)) ||
            (last.isArc() && !bulgesAwayFrom(last.arc, first.chord))) {
            return closesAtCrossing(params, model, threshold);
        }
    }
    const PointF& start = first.chord.p1;
    const PointF& end = last.chord.p2;
    // End parts running side by side have close ends without enclosing anything, so their nearness
    // is not taken as closure.
    if (bothFlatterThan(first, last, 0.11f) && first.chord.isParallelTo(last.chord, SevenAndAHalfDegrees)) {
        const Line overlap = chordOverlap(first.chord, last.chord);
        if (overlap.isValid() && overlap.length() > 0.5f * std::max(first.chord.length(), last.chord.length())) {
            return closesAtCrossing(params, model, threshold);
        }
    }
    const float gap = squaredDistance(start, end);
    if (gap >= squaredDistance(start, last.chord.p1) || gap > threshold) {
        return closesAtCrossing(params, model, threshold);  // the last part does not come back near the start
    }
    if (n > 2 && bothFlatterThan(first, last, 0.11f)) {
        const PointF crossing = Line::intersection(first.chord, last.chord);
        // Nearly parallel end parts can stop close together yet meet far away. The nearer end may
        // be at most about 1.41 times the allowed gap from the crossing.
        if (std::min(squaredDistance(crossing, start), squaredDistance(crossing, end)) > 2.0f * threshold) {
            return closesAtCrossing(params, model, threshold);
        }
    }
    return true;
}

}  // namespace

// Returns whether the flag changed, not whether the model is closed; a closed model that stays
// closed gives false.
bool updateClosedState(const ClosureParams& params, ShapePartsInfo& model)
{
    const bool closed = isClosedContour(params, model);
    if (closed == model.isClosed()) {
        return false;
    }
    model.setClosed(closed);
    return true;
}

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR
