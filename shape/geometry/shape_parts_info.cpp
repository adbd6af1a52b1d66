// The stroke model: copy-on-write, cached measures and the editing operations of the processors.
#include "shape/geometry/shape_parts_info.h"

#include <algorithm>
#include <boost/make_shared.hpp>

namespace NRR {
namespace RecognitionAlgorithms {

// Holds a stroke as parts that index into a point list, in a record that several handles may
// share. Editing methods call detach first, so a change never reaches the other handles. Lengths,
// bounds and the cell mapping are computed on first request and kept in the shared record, where
// one handle's result serves the others. A total length of 0 and an empty rectangle mean "not
// computed yet", and edits reset the values they affect.
ShapePartsInfoPrivate::ShapePartsInfoPrivate()
    : totalLength(0.0f), straightLengthRatio(-1.0f), closed(false),
      pointsMapping(boost::make_shared<ShapePointsMapping>())
{
}

// The mapping is copied deeply: with a shared one, resetting it after an edit of this record would
// also clear the mask of the record it was copied from.
ShapePartsInfoPrivate::ShapePartsInfoPrivate(const ShapePartsInfoPrivate& o)
    : parts(o.parts), points(o.points), strokeIndexes(o.strokeIndexes), bounds(o.bounds), totalLength(o.totalLength),
      straightLengthRatio(o.straightLengthRatio), closed(o.closed),
      pointsMapping(boost::make_shared<ShapePointsMapping>(*o.pointsMapping))
{
}

ShapePartsInfo::ShapePartsInfo() : d(boost::make_shared<ShapePartsInfoPrivate>()) {}

ShapePartsInfo::ShapePartsInfo(const ShapePartVector& parts, const PointFVector& points, unsigned strokeIndex,
                               bool closed)
    : d(boost::make_shared<ShapePartsInfoPrivate>())
{
    d->parts = parts;
    d->points = points;
    d->strokeIndexes.push_back(strokeIndex);
    d->closed = closed;
}

// A sole owner is edited in place; a shared record is copied first. Write through the returned
// reference, because references taken from d earlier may belong to the record the other handles
// still use.
ShapePartsInfoPrivate& ShapePartsInfo::detach()
{
    if (!d || d.use_count() == 0) {
        d = boost::make_shared<ShapePartsInfoPrivate>();
    } else if (d.use_count() != 1) {
        d = boost::make_shared<ShapePartsInfoPrivate>(*d);
    }
    return *d;
}

unsigned ShapePartsInfo::countArcParts() const
{
    return static_cast<unsigned>(
        std::count_if(d->parts.begin(), d->parts.end(), [](const ShapePart& p) { return p.isArc(); }));
}

unsigned ShapePartsInfo::countStraightParts() const
{
    return static_cast<unsigned>(
        std::count_if(d->parts.begin(), d->parts.end(), [](const ShapePart& p) { return p.isStraight(); }));
}

// A ratio by number of parts, whatever their size: three straight parts out of four give 0.75.
// getStraightLengthRatio weighs by length instead.
float ShapePartsInfo::getStraightPartsRatio() const
{
    if (d->parts.empty()) {
        return 0.0f;
    }
    return static_cast<float>(countStraightParts()) / static_cast<float>(d->parts.size());
}

PointF ShapePartsInfo::centroid() const { return NRR::centroid(d->points); }

unsigned ShapePartsInfo::countArcsAwayFromCentroid() const
{
    const PointF c = centroid();
    unsigned count = 0;
    for (const ShapePart& p : d->parts) {
        if (p.isArc() && !p.arc.isPointOnOuterSide(c)) {
            ++count;
        }
    }
    return count;
}

const RectF& ShapePartsInfo::getBounds() const
{
    // Only a rectangle with positive width and height counts as cached, so a perfectly flat stroke
    // is measured again on each call.
    if (!(d->bounds.right() > d->bounds.left()) || !(d->bounds.bottom() > d->bounds.top())) {
        d->bounds = RectF::boundingRect(d->points);
    }
    return d->bounds;
}

float ShapePartsInfo::polylineLength(int first, int last) const
{
    const PointFVector& points = d->points;
    const long n = static_cast<long>(points.size());
    if (n == 0 || first < 0 || last < 0 || first >= n || last >= n) {
        return 0.0f;
    }
    // A last index before the first runs through the end of the list: with 10 points, 8 to 1 makes
    // end 11 and adds the steps 8-9, 9-0 and 0-1. Equal indexes give 0.
    const long end = last >= first ? last : last + n;
    float length = 0.0f;
    for (long k = first + 1; k <= end; ++k) {
        length += PointF::distance(points[static_cast<std::size_t>((k - 1) % n)], points[static_cast<std::size_t>(k % n)]);
    }
    return length;
}

// A part with a fitted segment is measured straight between the segment's ends, others along the
// stroke points. An index past the parts throws.
float ShapePartsInfo::getPartLength(unsigned i) const
{
    const ShapePart& part = d->parts.at(i);
    if (part.segment.isValid()) {
        return PointF::distance(part.segment.p1, part.segment.p2);
    }
    return polylineLength(part.firstIndex, part.lastIndex);
}

void ShapePartsInfo::computeLengths() const
{
    float total = 0.0f;
    float straight = 0.0f;
    for (unsigned i = 0; i < d->parts.size(); ++i) {
        const float l = getPartLength(i);
        total += l;
        if (d->parts[i].isStraight()) {
            straight += l;
        }
    }
    d->totalLength = total;
    // The ratio is -1 when there is no length to divide by, so callers must expect a value outside
    // 0..1.
    d->straightLengthRatio = total != 0.0f ? straight / total : -1.0f;
}

float ShapePartsInfo::getTotalLength() const
{
    if (d->totalLength == 0.0f) {
        computeLengths();
    }
    return d->totalLength;
}

float ShapePartsInfo::getStraightLengthRatio() const
{
    if (d->totalLength == 0.0f) {
        computeLengths();
    }
    return d->straightLengthRatio;
}

const ShapePointsMapping& ShapePartsInfo::getPointsMapping() const
{
    // The mask is built once and reused until resetBounds clears it, so an edit that changes the
    // points has to go through invalidateGeometry.
    if (!d->pointsMapping->hasBounds()) {
        d->pointsMapping->build(d->points, getBounds());
    }
    return *d->pointsMapping;
}

void ShapePartsInfo::setClosed(bool closed)
{
    // Setting the same value must not detach, or it would copy a shared record for nothing. The
    // cached lengths stay valid because they do not depend on this flag.
    if (closed != d->closed) {
        detach().closed = closed;
    }
}

// The points stay, including those only this part covered, so bounds and mapping remain valid and
// just the length is reset. An index out of range is ignored.
void ShapePartsInfo::removePart(unsigned i)
{
    if (i >= d->parts.size()) {
        return;
    }
    ShapePartsInfoPrivate& s = detach();
    s.parts.erase(s.parts.begin() + i);
    s.totalLength = 0.0f;
}

// The last part merges with the first: with three parts and i = 2, j is 0, and erasing it moves
// the merged part to index 1. The result counts as straight, its chord serving as segment and its
// arc cleared.
void ShapePartsInfo::mergeWithNext(unsigned i)
{
    if (d->parts.size() < 2 || i >= d->parts.size()) {
        return;
    }
    ShapePartsInfoPrivate& s = detach();
    const std::size_t n = s.parts.size();
    const std::size_t j = (i + 1) % n;
    ShapePart& part = s.parts[i];
    part.lastIndex = s.parts[j].lastIndex;
    part.chord = Line(part.chord.p1, s.parts[j].chord.p2);
    part.segment = part.chord;
    part.arc = EllipticArc();
    // The erase comes last because it shifts the elements and so would spoil the reference part.
    s.parts.erase(s.parts.begin() + static_cast<std::ptrdiff_t>(j));
    s.totalLength = 0.0f;
}

void ShapePartsInfo::splitArcPart(unsigned i)
{
    if (i >= d->parts.size()) {
        return;
    }
    ShapePartsInfoPrivate& s = detach();
    const PointFVector& points = s.points;
    const long n = static_cast<long>(points.size());
    const ShapePart part = s.parts.at(i);
    const long f = part.firstIndex;
    const long l = part.lastIndex;
    if (n == 0 || f < 0 || l < 0 || f >= n || l >= n) {
        return;
    }
    const PointF centre = part.arc.getEllipse().center();
    long k = f;
    float best = 0.0f;
    // The first candidate is the point farthest from the ellipse centre. A part that wraps past
    // the end of the list skips this loop, leaving k at f, and so takes the chord search below.
    for (long j = f; j <= l; ++j) {
        const PointF v = points[static_cast<std::size_t>(j)] - centre;
        const float dd = v.x * v.x + v.y * v.y;
        if (dd > best) {
            best = dd;
            k = j;
        }
    }
    const float chordLength = part.chord.length();
    const float e = std::sqrt(std::fabs(part.chord.squaredDistanceTo(points[static_cast<std::size_t>(k)])));
    // The candidate must be inside the part and leave the chord by at least 0.08 of its length, 8
    // for a chord of 100. The negated test also sends a NaN ratio to the chord search.
    if (k == f || k == l || !(e / chordLength >= 0.08f)) {
        // The arc's outermost point says nothing here; split where the part leaves its chord most.
        const long end = l < f ? l + n : l;
        k = f;
        best = 0.0f;
        for (long j = f; j <= end; ++j) {
            const float dd = part.chord.squaredDistanceTo(points[static_cast<std::size_t>(j % n)]);
            if (dd > best) {
                best = dd;
                k = j % n;
            }
        }
    }
    // No point leaves the chord, so there is nowhere to split and the part stays whole.
    if (k == f) {
        return;
    }
    // Both halves keep the split point: a part 10..30 split at 18 becomes 10..18 and 18..30, each
    // now straight.
    const PointF& split = points[static_cast<std::size_t>(k)];
    ShapePart tail;
    tail.firstIndex = static_cast<int>(k);
    tail.lastIndex = static_cast<int>(l);
    tail.chord = Line(split, part.chord.p2);
    tail.segment = tail.chord;
    ShapePart& head = s.parts[i];
    head.lastIndex = static_cast<int>(k);
    head.chord = Line(part.chord.p1, split);
    head.segment = head.chord;
    head.arc = EllipticArc();
    s.parts.insert(s.parts.begin() + i + 1, tail);
}

// Makes part i the first and turns the point list so that this part starts at index 0. With i = 0
// the parts keep their order but the points are still realigned.
void ShapePartsInfo::rotateParts(unsigned i)
{
    ShapePartsInfoPrivate& s = detach();
    const std::size_t m = s.parts.size();
    const unsigned n = static_cast<unsigned>(s.points.size());
    if (i > 0 && i < m) {
        std::rotate(s.parts.begin(), s.parts.begin() + i, s.parts.end());
    }
    if (m == 0 || n == 0) {
        return;
    }
    const unsigned dIndex = static_cast<unsigned>(s.parts.front().firstIndex);
    if (dIndex > 0 && dIndex < n) {
        std::rotate(s.points.begin(), s.points.begin() + dIndex, s.points.end());
    }
    for (ShapePart& p : s.parts) {
        // Adding n before subtracting keeps the unsigned value from wrapping below zero: with 10
        // points and dIndex 7, index 9 becomes 2 and index 3 becomes 6.
        p.firstIndex = static_cast<int>((static_cast<unsigned>(p.firstIndex) + n - dIndex) % n);
        p.lastIndex = static_cast<int>((static_cast<unsigned>(p.lastIndex) + n - dIndex) % n);
    }
}

// Expects a record obtained from detach. The straight ratio needs no reset, since its getter
// recomputes whenever the total length is 0.
void ShapePartsInfo::invalidateGeometry(ShapePartsInfoPrivate& s)
{
    s.totalLength = 0.0f;
    s.bounds = RectF();
    s.pointsMapping->resetBounds();
}

// Copies just the point runs that the parts cover, so neighbours sharing an end point get it
// twice; join takes over the whole point list instead.
void ShapePartsInfo::appendParts(const ShapePartsInfo& other, bool forward)
{
    if (!other.hasParts()) {
        return;
    }
    // Read through a handle of our own: other may be this very model.
    const boost::shared_ptr<ShapePartsInfoPrivate> source = other.d;
    // While source holds the record, detaching from that same record makes a copy, so op stays
    // unchanged as s.points grows, even when a model is appended to itself.
    ShapePartsInfoPrivate& s = detach();
    const PointFVector& op = source->points;
    const std::size_t on = op.size();
    const auto appendRun = [&](const ShapePart& p) {
        const std::size_t f = static_cast<std::size_t>(p.firstIndex);
        const std::size_t l = static_cast<std::size_t>(p.lastIndex);
        // Equal indexes count as a full turn. With 10 points, 7 to 2 gives 7, 8, 9, 0, 1, 2; the
        // reversed run gives the same points backwards.
        if (f < l) {
            s.points.insert(s.points.end(), op.begin() + f, op.begin() + l + 1);
        } else {
            s.points.insert(s.points.end(), op.begin() + f, op.end());
            s.points.insert(s.points.end(), op.begin(), op.begin() + l + 1);
        }
    };
    const auto appendRunReversed = [&](const ShapePart& p) {
        const long f = p.firstIndex;
        const long l = p.lastIndex;
        if (f < l) {
            for (long k = l; k >= f; --k) {
                s.points.push_back(op[static_cast<std::size_t>(k)]);
            }
        } else {
            for (long k = l; k >= 0; --k) {
                s.points.push_back(op[static_cast<std::size_t>(k)]);
            }
            for (long k = static_cast<long>(on) - 1; k >= f; --k) {
                s.points.push_back(op[static_cast<std::size_t>(k)]);
            }
        }
    };
    const ShapePartVector otherParts = source->parts;
    const std::vector<unsigned> otherStrokes = source->strokeIndexes;
    const auto valid = [&](const ShapePart& p) {
        return p.firstIndex >= 0 && p.lastIndex >= 0 && static_cast<std::size_t>(p.firstIndex) < on &&
               static_cast<std::size_t>(p.lastIndex) < on;
    };
    if (forward) {
        for (const ShapePart& p : otherParts) {
            if (!valid(p)) {
                continue;
            }
            const int start = static_cast<int>(s.points.size());
            appendRun(p);
            s.parts.push_back(p);
            s.parts.back().firstIndex = start;
            s.parts.back().lastIndex = static_cast<int>(s.points.size()) - 1;
        }
    } else {
        for (auto it = otherParts.rbegin(); it != otherParts.rend(); ++it) {
            if (!valid(*it)) {
                continue;
            }
            const int start = static_cast<int>(s.points.size());
            s.parts.push_back(it->reversed());
            appendRunReversed(*it);
            s.parts.back().firstIndex = start;
            s.parts.back().lastIndex = static_cast<int>(s.points.size()) - 1;
        }
    }
    s.strokeIndexes.insert(s.strokeIndexes.end(), otherStrokes.begin(), otherStrokes.end());
    invalidateGeometry(s);
}

// Appends all points of the other model and shifts its part indexes. An empty model joined forward
// just shares the other record, taking over its closed flag and cached measures too; backward, the
// points must be reversed, so a copy is built.
void ShapePartsInfo::join(const ShapePartsInfo& other, bool forward)
{
    if (!other.hasParts()) {
        return;
    }
    if (d->parts.empty() && forward) {
        d = other.d;
        return;
    }
    const boost::shared_ptr<ShapePartsInfoPrivate> source = other.d;
    const ShapePartVector otherParts = source->parts;
    const PointFVector otherPoints = source->points;
    const std::vector<unsigned> otherStrokes = source->strokeIndexes;
    ShapePartsInfoPrivate& s = detach();
    const int start = static_cast<int>(s.points.size());
    const int n = static_cast<int>(otherPoints.size());
    if (forward) {
        for (ShapePart p : otherParts) {
            p.firstIndex += start;
            p.lastIndex += start;
            s.parts.push_back(p);
        }
        s.points.insert(s.points.end(), otherPoints.begin(), otherPoints.end());
        s.strokeIndexes.insert(s.strokeIndexes.end(), otherStrokes.begin(), otherStrokes.end());
    } else {
        s.points.insert(s.points.end(), otherPoints.rbegin(), otherPoints.rend());
        s.strokeIndexes.insert(s.strokeIndexes.end(), otherStrokes.rbegin(), otherStrokes.rend());
        for (auto it = otherParts.rbegin(); it != otherParts.rend(); ++it) {
            ShapePart p = it->reversed();
            // Reversal mirrors the indexes and swaps the ends: with start 20 and 10 points, a part
            // 2..6 becomes 23..27.
            p.firstIndex = start + n - 1 - it->lastIndex;
            p.lastIndex = start + n - 1 - it->firstIndex;
            s.parts.push_back(p);
        }
    }
    invalidateGeometry(s);
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
