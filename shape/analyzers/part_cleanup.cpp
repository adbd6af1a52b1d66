// The part clean-up operations and their predicates.
#include "shape/analyzers/part_cleanup.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "shape/analyzers/part_measures.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

using RecognitionAlgorithms::ShapePartVector;

namespace {

// The arc length of an arc, else the length of the fitted segment.
float primitiveLength(const ShapePart& part) { return part.isArc() ? part.arc.length() : part.segment.length(); }

// The merge and removal walks below compare their limits with this length, which the model
// supplies, while removeRetracedPart measures the fitted arc or segment through primitiveLength.
float partLength(const ShapePartsInfo& model, std::size_t i) { return model.getPartLength(static_cast<unsigned>(i)); }

// Read again after each change to the model, since merging and removing alter the part list while
// the loops below are walking it.
std::size_t partCount(const ShapePartsInfo& model) { return model.getParts().size(); }

}  // namespace

// Both angles are in radians, since they go straight into std::cos. The backtrack angle serves the
// short form of removeEndBacktracks and the two collinear values serve mergeCollinearParts; the
// other operations take their limits as arguments and leave this object unread.
PartsMergeParams::PartsMergeParams(float backtrack, float collinear, float ratio)
    : backtrackAngle(backtrack), collinearAngle(collinear), collinearRatio(ratio)
{
}

// The limit is inclusive: a part exactly maxLength long counts as short wherever this is used.
PartLengthLimit::PartLengthLimit(float length) : maxLength(length) {}

// Tells whether b is a small stroke lying along a. For a chord of 100, b's chord must be under 30
// and both its ends must lie within 5.5 of a's chord. A zero-length a has no retraces, because the
// strict length test then fails.
bool isRetraceOf(const ShapePart& a, const ShapePart& b)
{
    const float length = a.chord.length();
    if (!(b.chord.length() < 0.3f * length)) {
        return false;
    }
    const float limit = 0.055f * length;
    return std::sqrt(a.chord.squaredDistanceTo(b.chord.p1)) < limit &&
           std::sqrt(a.chord.squaredDistanceTo(b.chord.p2)) < limit;
}

// Handles strokes of two or three parts with one dominant, fairly flat part, and drops the small
// ones that are either short on both limits or retrace it. Returns true if at least one part was
// removed.
bool removeRetracedPart(const PartsMergeParams&, ShapePartsInfo& model, float maxShortLength, float shortRatio)
{
    const std::size_t n = partCount(model);
    if (n != 2 && n != 3) {
        return false;
    }
    // This is a copy on purpose: longPart and the later tests keep referring to the original parts
    // after removePart has changed the model.
    const ShapePartVector parts = model.getParts();
    const float l0 = primitiveLength(parts[0]);
    const float l1 = primitiveLength(parts[1]);
    // With two parts the longer one is the main part, and a tie picks part 1. With three it is
    // taken to be the middle one, whatever the lengths, so the short index is then 0.
    const std::size_t longIndex = (n == 2 && l0 > l1) ? 0 : 1;
    const std::size_t shortIndex = 1 - longIndex;
    const ShapePart& longPart = parts[longIndex];
    const float longLength = longIndex == 0 ? l0 : l1;
    const float shortLength = shortIndex == 0 ? l0 : l1;
    if (!(longPart.arcBulge() < 0.18f)) {
        return false;
    }
    const float third = n == 3 ? primitiveLength(parts[2]) : 0.0f;
    // The small parts together must leave the main one clearly dominant. With a main length of 100
    // and a ratio of 0.2 they may add up to 60 at most.
    if (shortLength + third > longLength * (1.0f - 2.0f * shortRatio)) {
        return false;
    }
    bool removedThird = false;
    // The third part goes first because removing the highest index leaves shortIndex valid for the
    // second removal.
    if (n == 3 && ((third < maxShortLength && third < longLength * shortRatio) || isRetraceOf(longPart, parts[2]))) {
        model.removePart(2);
        removedThird = true;
    }
    if ((shortLength < maxShortLength && shortLength < longLength * shortRatio) ||
        isRetraceOf(longPart, parts[shortIndex])) {
        model.removePart(static_cast<unsigned>(shortIndex));
        return true;
    }
    return removedThird;
}

// Tests whether an end part doubles back over its neighbour. Both must be nearly flat together,
// the end must not be the longer one, and their directions must be opposite to within the angle:
// at 30 degrees the cosine has to be -0.866 or lower. The reference point matters only when
// checkEnds is set.
bool isEndBacktrack(const ShapePart& end, const ShapePart& neighbour, bool checkEnds, const PointF& reference,
                    float angle, bool atStart)
{
    const float bulgeEnd = end.arcBulge();
    const float bulgeNeighbour = neighbour.arcBulge();
    if (bulgeEnd + bulgeNeighbour > 0.12f) {
        return false;
    }
    const float endLength = end.chord.length();
    const float neighbourLength = neighbour.chord.length();
    if (endLength > neighbourLength) {
        return false;
    }
    if (PointF::cosAngle(direction(end), direction(neighbour)) > -std::cos(angle)) {
        return false;  // not pointing back
    }
    // The callers pass the far end of the stroke as reference. The free tip must be no nearer to
    // it than the neighbour's end at the joint, and that joint must lie within the shorter chord's
    // length of it, so the test holds only for strokes that come back close to their other end.
    if (checkEnds) {
        const PointF& pe = atStart ? end.chord.p1 : end.chord.p2;
        const PointF& pn = atStart ? neighbour.chord.p1 : neighbour.chord.p2;
        const float toNeighbour = squaredDistance(pn, reference);
        if (squaredDistance(pe, reference) < toNeighbour ||
            toNeighbour > std::min(endLength * endLength, neighbourLength * neighbourLength)) {
            return false;
        }
    }
    // Beside an almost straight neighbour, an end that is visibly curved and more than 0.8 of its
    // length is kept as a stroke of its own.
    if (bulgeNeighbour >= 0.01f) {
        return true;
    }
    return !(endLength / neighbourLength > 0.8f && bulgeEnd > 0.06f);
}

bool removeEndBacktracks(const PartsMergeParams& params, ShapePartsInfo& model)
{
    return removeEndBacktracks(params, model, params.backtrackAngle, false);
}

// Tries the start and then the finish, so one call can remove up to two parts.
bool removeEndBacktracks(const PartsMergeParams&, ShapePartsInfo& model, float angle, bool checkEnds)
{
    bool removed = false;
    if (partCount(model) > 1) {
        const ShapePartVector& parts = model.getParts();
        if (isEndBacktrack(parts[0], parts[1], checkEnds, parts.back().chord.p2, angle, true)) {
            model.removePart(0);
            removed = true;
        }
    }
    // The count and the part list are taken afresh, because removing the first part may leave a
    // single one, which has no neighbour to double back on.
    const std::size_t n = partCount(model);
    if (n > 1) {
        const ShapePartVector& parts = model.getParts();
        if (isEndBacktrack(parts[n - 1], parts[n - 2], checkEnds, parts[0].chord.p1, angle, false)) {
            model.removePart(static_cast<unsigned>(n - 1));
            removed = true;
        }
    }
    return removed;
}

// The directions must agree, not merely be parallel, so a part running back along the same line
// fails. Parts that share the joint point pass on the angle alone.
bool areCollinear(const ShapePart& a, const ShapePart& b, float angle, float ratio)
{
    const PointF da = direction(a);
    const PointF db = direction(b);
    if (PointF::cosAngle(da, db) < std::cos(angle)) {
        return false;
    }
    if (PointF::compare(a.chord.p2, b.chord.p1)) {
        return true;
    }
    // Across a gap, each facing end is measured against the other part's line and the worse
    // distance counts. With lengths 100 and 40 and a ratio of 0.1, the offset may be at most 4.
    const float offset = std::max(PointF::distanceToLine(a.chord.p1, a.chord.p2, b.chord.p1),
                                  PointF::distanceToLine(b.chord.p1, b.chord.p2, a.chord.p2));
    return offset <= std::min(da.length(), db.length()) * ratio;
}

namespace {

bool flatPair(const ShapePart& a, const ShapePart& b) { return a.arcBulge() + b.arcBulge() <= 0.12f; }

}  // namespace

// Merges neighbouring flat parts on one line, then looks at the joint between the last and the
// first part. Returns true if anything was merged.
bool mergeCollinearParts(const PartsMergeParams& params, ShapePartsInfo& model)
{
    const float angle = params.collinearAngle;
    const float ratio = params.collinearRatio;
    if (partCount(model) < 2) {
        return false;
    }
    bool merged = false;
    for (std::size_t i = 1; i < partCount(model);) {
        const ShapePart& previous = model.getParts()[i - 1];
        const ShapePart& current = model.getParts()[i];
        if (flatPair(previous, current) && areCollinear(previous, current, angle, ratio)) {
            // The index stays put after a merge, so the joined part is tested against the part
            // that now follows it.
            model.mergeWithNext(static_cast<unsigned>(i - 1));
            merged = true;
        } else {
            ++i;
        }
    }
    const std::size_t n = partCount(model);
    // The joint between the two ends is considered only while at least four parts are left after
    // the walk.
    if (n >= 4) {
        const ShapePart& first = model.getParts().front();
        const ShapePart& last = model.getParts().back();
        if (model.isClosed()) {
            if (flatPair(last, first) && areCollinear(last, first, angle, ratio)) {
                model.mergeWithNext(static_cast<unsigned>(n - 1));
                merged = true;
            }
        } else {
            // An end that runs on past the start along the same line closes the stroke.
            const PointF gap = first.chord.p1 - last.chord.p2;
            // The gap runs from the stroke's finish back to its start, so an overlap makes it
            // point against both parts. If both run along +x, the last ending at 10 and the first
            // starting at 4, the gap is (-6, 0) and both cosines are -1. Neither chord may be
            // shorter than that 6.
            const float c = std::cos(angle);
            const float gapLength = gap.length();
            if (flatPair(first, last) && first.chord.length() >= gapLength && last.chord.length() >= gapLength &&
                PointF::cosAngle(direction(first), direction(last)) >= c &&
                PointF::cosAngle(direction(last), gap) <= -c && PointF::cosAngle(gap, direction(first)) <= -c) {
                model.mergeWithNext(static_cast<unsigned>(n - 1));
                model.setClosed(true);
                merged = true;
            }
        }
    }
    return merged;
}

// Scores a joint by the cosine of its turn, so a straighter joint scores higher, and returns 0 for
// one that must not be merged.
float jointFlatness(float cosLimit, const ShapePart& a, const ShapePart& b)
{
    const bool arcs = a.isArc() && b.isArc();
    // For two arcs the sum limit bites by itself: bulges of 0.2 and 0.15 pass singly but add up to
    // 0.35. For other pairs it is twice the single limit, so the single limits decide.
    const float eachLimit = arcs ? 0.21f : 0.18f;
    const float sumLimit = arcs ? 0.3f : 0.36f;
    const float ba = a.arcBulge();
    const float bb = b.arcBulge();
    if (ba > eachLimit || bb > eachLimit || ba + bb > sumLimit) {
        return 0.0f;
    }
    const float c = PointF::cosAngle(direction(a), direction(b));
    return c < cosLimit ? 0.0f : c;
}

// Merges at most one joint per call, the straightest that passes jointFlatness, with the earliest
// winning a tie.
bool mergeMostObtuseCorner(const PartsMergeParams&, ShapePartsInfo& model, float angle)
{
    const std::size_t n = partCount(model);
    if (n < 2) {
        return false;
    }
    const ShapePartVector& parts = model.getParts();
    const float c = std::cos(angle);
    long best = -1;
    // Starting at zero with a strict comparison keeps refused joints out, and also those turning
    // by 90 degrees or more when the given angle is that wide.
    float bestValue = 0.0f;
    for (std::size_t i = 1; i < n; ++i) {
        const float v = jointFlatness(c, parts[i - 1], parts[i]);
        if (v > bestValue) {
            best = static_cast<long>(i - 1);
            bestValue = v;
        }
    }
    if (model.isClosed() && n > 3 && jointFlatness(c, parts[n - 1], parts[0]) > bestValue) {
        best = static_cast<long>(n - 1);
    }
    if (best == -1) {
        return false;
    }
    model.mergeWithNext(static_cast<unsigned>(best));
    return true;
}

// Joins each short part to its shorter neighbour, the next one on a tie. With lengths 30, 4, 12
// and a limit of 5, the 4 joins the 12.
bool mergeShortParts(const PartsMergeParams&, ShapePartsInfo& model, float maxLength)
{
    if (partCount(model) < 2) {
        return false;
    }
    bool merged = false;
    for (std::size_t i = 0; i < partCount(model) && partCount(model) >= 2;) {
        const std::size_t n = partCount(model);
        const float current = partLength(model, i);
        if (current <= maxLength) {
            // FLT_MAX stands for a neighbour that does not exist, so part 0 never yields index i -
            // 1 and the last part is joined backwards. The ends are not treated as neighbours,
            // even in a closed model.
            const float previous = i == 0 ? FLT_MAX : partLength(model, i - 1);
            const float next = i + 1 == n ? FLT_MAX : partLength(model, i + 1);
            model.mergeWithNext(static_cast<unsigned>(previous < next ? i - 1 : i));
            merged = true;
        } else {
            ++i;
        }
    }
    return merged;
}

bool removeShortParts(const PartLengthLimit& limit, ShapePartsInfo& model)
{
    if (partCount(model) < 2) {
        return false;
    }
    bool removed = false;
    for (std::size_t i = 0; i < partCount(model);) {
        // The index moves on only when the part is kept, since a removal slides the next part into
        // the same place.
        if (partLength(model, i) <= limit.maxLength) {
            model.removePart(static_cast<unsigned>(i));
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

// Removes parts that are short in themselves and against both neighbours. With a limit of 10 and a
// ratio of 0.2, an 8 between 60 and 50 passes, as the bounds are 12 and 10.
bool removeSmallMiddleParts(const PartLengthLimit& limit, ShapePartsInfo& model, float ratio)
{
    if (partCount(model) < 2) {
        return false;
    }
    bool removed = false;
    // The walk stops at fewer than two parts: a lone part has no neighbours to keep, and removing it
    // would leave nothing to take the part indexes modulo.
    for (std::size_t i = 1; partCount(model) >= 2 && i < partCount(model) + (model.isClosed() ? 1 : 0);) {
        const std::size_t n = partCount(model);
        // In a closed model i also reaches the part count, which makes part 0 the candidate
        // between the last part and part 1. In an open model part 0 is never a candidate.
        const std::size_t p = (i - 1) % n;
        const std::size_t c = i % n;
        const std::size_t x = (i + 1) % n;
        const float lp = partLength(model, p);
        const float lc = partLength(model, c);
        const float ln = partLength(model, x);
        const ShapePartVector& parts = model.getParts();
        // The last condition asks that the next part start no farther from the previous part's end
        // than the candidate's own end does, so dropping the candidate does not widen the break.
        if (lc <= limit.maxLength && lc <= lp * ratio && lc <= ln * ratio &&
            squaredDistance(parts[p].chord.p2, parts[x].chord.p1) <= squaredDistance(parts[p].chord.p2, parts[c].chord.p2)) {
            model.removePart(static_cast<unsigned>(c));
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

// Removes one part at most and returns the index it had before the removal, or -1 if nothing
// qualified. The first of equally short parts is taken.
int removeSmallestPart(const PartLengthLimit& limit, ShapePartsInfo& model)
{
    const std::size_t n = partCount(model);
    if (n < 2) {
        return -1;
    }
    int smallest = -1;
    float smallestLength = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float length = partLength(model, i);
        if (length <= limit.maxLength && (smallest == -1 || length < smallestLength)) {
            smallest = static_cast<int>(i);
            smallestLength = length;
        }
    }
    if (smallest != -1) {
        model.removePart(static_cast<unsigned>(smallest));
    }
    return smallest;
}

namespace {

bool isRoundedCorner(const ShapePart& a, const ShapePart& arc, const ShapePart& b, float lengthRatio, float maxSweep)
{
    if (!a.isStraight() || !b.isStraight() || !arc.isArc() || arc.arc.getSweepAngle() > maxSweep) {
        return false;
    }
    // The corner is where the two straight parts would meet if extended. If it already lies on one
    // of them, they cross or touch there and the arc is not rounding off a corner.
    const PointF corner = Line::intersection(a.segment, b.segment);
    if (a.segment.containsPoint(corner) || b.segment.containsPoint(corner)) {
        return false;
    }
    if (arc.chord.sideOf(corner) != arc.chord.sideOf(arc.arc.getMiddlePoint())) {
        return false;  // the arc does not bulge towards the corner
    }
    // Sizes are judged against the mean of the two sides. Sides of 80 and 40 give 60, so with a
    // ratio of 0.5 the arc's chord may be 30 long and the corner up to 60 from either facing end.
    const float average = (a.segment.length() + b.segment.length()) / 2.0f;
    return arc.chord.length() <= average * lengthRatio && PointF::distance(corner, a.segment.p2) <= average &&
           PointF::distance(corner, b.segment.p1) <= average;
}

}  // namespace

bool removeRoundCorners(ShapePartsInfo& model, float lengthRatio, float maxSweep)
{
    if (partCount(model) < 4) {
        return false;
    }
    // A closed model has a triple starting at every part, while an open one has two fewer, since
    // its last triple starts two parts before the end. The number is worked out again after each
    // removal.
    const auto cornersToCheck = [&model]() {
        const std::size_t n = partCount(model);
        return model.isClosed() ? n : n - 2;
    };
    bool removed = false;
    for (std::size_t i = 0, m = cornersToCheck(); i < m; ++i) {
        const std::size_t n = partCount(model);
        const ShapePartVector& parts = model.getParts();
        const std::size_t c = (i + 1) % n;
        if (isRoundedCorner(parts[i % n], parts[c], parts[(i + 2) % n], lengthRatio, maxSweep)) {
            // Advancing past i is right here too: the second straight part has moved to i + 1, so
            // the next triple starts with it and can find the following corner.
            model.removePart(static_cast<unsigned>(c));
            m = cornersToCheck();
            removed = true;
        }
    }
    return removed;
}

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR
