// Bottom-up stroke segmentation: direction merging, pruning, hooks, loop closing, corner splits,
// bridges and fits.
#include "shape/geometry/stroke_segmentation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "shape/geometry/arc_range_fit.h"
#include "shape/geometry/corner_model.h"
#include "shape/geometry/line_range_fit.h"

namespace NRR {
namespace RecognitionAlgorithms {

namespace {

const float SevenAndAHalfDegrees = 0.1308997f;
const float TenDegrees = 0.17453292f;
const float TwelveAndAHalfDegrees = 0.21816616f;

PointF vectorOf(const SegmentationPiece& p) { return p.chord.p2 - p.chord.p1; }
float lengthOf(const SegmentationPiece& p) { return vectorOf(p).length(); }
float cosBetween(const PointF& u, const PointF& v) { return PointF::cosAngle(u, v); }

// Point steps a piece spans, counting across the end of a closed stroke.
int spanOf(const SegmentationPiece& p, int n) { return p.lastIndex - p.firstIndex + (p.lastIndex < p.firstIndex ? n : 0); }

// Extends w to the end of c. The new chord joins the two outer ends directly, so any gap or bend
// between the pieces is no longer visible in it. The fits are left alone, since fitPieces redoes
// them at the end.
void absorb(SegmentationPiece& w, const SegmentationPiece& c)
{
    w.lastIndex = c.lastIndex;
    w.chord = Line(w.chord.p1, c.chord.p2);
}

// Both vectors run in stroke direction, so the test works at either end of the stroke. The end
// piece must be no longer than its neighbour and point back along it to within the given angle.
bool isEndHook(const SegmentationPiece& e, const SegmentationPiece& n, float angle)
{
    if (lengthOf(e) > lengthOf(n)) {
        return false;
    }
    return cosBetween(vectorOf(e), vectorOf(n)) <= -std::cos(angle);
}

// The absolute value keeps the square root defined if rounding brings a squared distance slightly
// below zero.
float distanceToLine(const Line& line, const PointF& p) { return std::sqrt(std::fabs(line.squaredDistanceTo(p))); }

// Shortens a list of pieces by merging neighbours and dropping short pieces, with mergeNeighbours
// running the stages in order. It keeps no state between calls besides the settings and the point
// count, and alters the list in place.
class NeighbourMerger {
public:
    NeighbourMerger(const SegmentationSettings& s, int pointCount) : settings(s), n(pointCount) {}

    // true: C leaves the list (merged into W, or dropped as a spike of a closed stroke).
    bool tryMergeByDirection(SegmentationPiece& w, const SegmentationPiece& c, const SegmentationPiece& next, bool first,
                             bool closed) const
    {
        const float cw = cosBetween(vectorOf(w), vectorOf(c));
        const float lw = lengthOf(w);
        const float lc = lengthOf(c);
        // A larger cosine means a smaller angle, so this holds when c turns away from w by less
        // than mergeAngle.
        if (cw > std::cos(settings.mergeAngle)) {
            const float gap = PointF::distance(w.chord.p2, c.chord.p1);
            // In the first pass, two pieces that are both longer than minLength stay separate if
            // the gap between them exceeds either one. Later passes merge them whatever the gap.
            const bool apart = first && !PointF::compare(w.chord.p2, c.chord.p1) && (gap > lw || gap > lc) &&
                               lw > settings.minLength && lc > settings.minLength;
            if (apart) {
                return false;
            }
            absorb(w, c);
            return true;
        }
        if (!closed) {
            return false;
        }
        const float g = cosBetween(vectorOf(c), vectorOf(next));
        const float ln = lengthOf(next);
        const float m = settings.minLength;
        // From here on, true drops c without changing w. A cosine below -0.994 is a turn of more
        // than about 174 degrees, so c runs back on both neighbours and has to be shorter than
        // both.
        if (g < -0.994f && cw < -0.994f && lc < 1.5f * m && lc < lw && lc < ln) {
            return true;
        }
        // One sharp reversal is enough here, but c must be clearly shorter than its neighbours.
        // With minLength 10, a piece of 12 goes if both neighbours exceed 15.6, and a piece of 25
        // if both exceed 75.
        if ((cw < -0.996f || g < -0.996f) &&
            ((lc < 1.5f * m && lc < lw / 1.3f && lc < ln / 1.3f) || (lc < 3.0f * m && lc < lw / 3.0f && lc < ln / 3.0f))) {
            return true;
        }
        return false;
    }

    bool tryMergeCollinear(SegmentationPiece& w, const SegmentationPiece& c) const
    {
        const float k = std::cos(TwelveAndAHalfDegrees);
        // The second test compares w with the line from its start to the end of c. It turns away
        // pieces that are parallel but set off sideways, which the first test alone would accept.
        if (cosBetween(vectorOf(w), vectorOf(c)) < k || cosBetween(vectorOf(w), c.chord.p2 - w.chord.p1) < k) {
            return false;
        }
        if (!PointF::compare(w.chord.p2, c.chord.p1)) {
            // Where the chords do not touch, each facing end is measured against the other chord's
            // line. The larger offset may reach minLength or a fifth of the shorter piece: for
            // lengths 50 and 30 and a minLength of 5, up to 6 is accepted.
            const float e = std::max(PointF::distanceToLine(w.chord.p1, w.chord.p2, c.chord.p1),
                                     PointF::distanceToLine(c.chord.p1, c.chord.p2, w.chord.p2));
            if (!(e <= settings.minLength || e <= 0.2f * std::min(lengthOf(w), lengthOf(c)))) {
                return false;
            }
        }
        absorb(w, c);
        return true;
    }

    // Recognizes forward, back, forward along nearly one line, with the middle piece no longer
    // than the outer two. On success a runs to the end of c, and the caller must erase b and c.
    static bool tryCollapseZigZag(SegmentationPiece& a, const SegmentationPiece& b, const SegmentationPiece& c)
    {
        const float k = std::cos(SevenAndAHalfDegrees);
        if (!(lengthOf(b) <= lengthOf(a) && lengthOf(b) <= lengthOf(c))) {
            return false;
        }
        if (cosBetween(vectorOf(a), vectorOf(b)) > -k || cosBetween(vectorOf(b), vectorOf(c)) > -k ||
            cosBetween(vectorOf(a), vectorOf(c)) < k) {
            return false;
        }
        absorb(a, c);
        return true;
    }

    // Decides by length, compared in squares. Below lo a piece always goes; from hi up it normally
    // stays; in between it goes unless it is the tip of a spike. The caller must pass hi no
    // smaller than lo.
    bool isDroppable(const SegmentationPiece& p, const SegmentationPiece& c, const SegmentationPiece& next, float hi,
                     float lo) const
    {
        const float a = lengthOf(c) * lengthOf(c);
        if (a < lo * lo) {
            return true;
        }
        if (a >= hi * hi) {
            // A piece made of fewer than 4 point steps must be longer by a factor of about 1.41 to
            // stay. With hi 20, such a piece of length 25 goes, as 625 < 800, and one of length 30
            // stays.
            return spanOf(c, n) < 4 && a < 2.0f * hi * hi;
        }
        if (a < lengthOf(p) * lengthOf(p) && a < lengthOf(next) * lengthOf(next)) {
            return !isRetrace(p, next);  // the tip of a spike survives
        }
        return true;
    }

    // One walk that lets merge(W, C, N) absorb or drop C; the wrap test joins the last piece and the
    // first on a closed stroke.
    template <typename Merge>
    void walk(SegmentationPieces& pieces, bool closed, Merge merge) const
    {
        if (pieces.size() < 2) {
            return;
        }
        // Survivors are packed to the front in place. write is the last kept piece, the one that
        // the next candidate may merge into, and it stays behind cur, so no unread piece is
        // overwritten.
        std::size_t write = 0;
        std::size_t cur = 1;
        // next wraps to 0 after the last piece, and the loop ends when cur takes that value. The
        // last piece is therefore compared with pieces[0] as its successor, which may already have
        // grown by merging.
        std::size_t next = pieces.size() > 2 ? 2 : 0;
        while (cur != 0) {
            if (!merge(pieces[write], pieces[cur], pieces[next])) {
                ++write;
                pieces[write] = pieces[cur];
            }
            cur = next;
            next = (next + 1) % pieces.size();
        }
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(write + 1), pieces.end());
        // Here the last piece plays W and the first plays C. After a merge the survivor can have a
        // lastIndex below its firstIndex, which is why spans are computed with spanOf.
        if (closed && pieces.size() >= 2 && merge(pieces.back(), pieces[0], pieces[1 % pieces.size()])) {
            pieces.erase(pieces.begin());
        }
    }

    // Runs the length passes, then the optional zigzag stage, then hook removal, and last the
    // joining of overlapping ends. closed is read and written: an open stroke whose ends overlap
    // comes back as closed, and that changes how the caller bridges gaps.
    void mergeNeighbours(SegmentationPieces& pieces, bool& closed, float factor, bool zigZagPhase) const
    {
        if (pieces.size() < 2) {
            return;
        }
        int passes = 2;
        for (int t = 0; t < passes; ++t) {
            const bool first = t == 0;
            walk(pieces, closed, [&](SegmentationPiece& w, const SegmentationPiece& c, const SegmentationPiece& nx) {
                return tryMergeByDirection(w, c, nx, first, closed);
            });

            float meanLen = 0.0f;
            double meanSquare = 0.0;
            for (const SegmentationPiece& p : pieces) {
                meanLen += lengthOf(p);
                meanSquare += static_cast<double>(lengthOf(p)) * lengthOf(p);
            }
            if (!pieces.empty()) {
                meanLen /= static_cast<float>(pieces.size());
                meanSquare /= static_cast<double>(pieces.size());
            }
            // On a closed stroke a few very long pieces would raise the mean so far that real
            // sides get dropped. If the lengths scatter widely, the mean is taken again with each
            // length capped at five times minLength. Lengths 200, 20, 20, 20 with minLength 10
            // have mean 65 and deviation about 78, above 65 / 1.3 = 50, so the mean becomes 110 /
            // 4 = 27.5.
            if (t > 0 && closed && !pieces.empty()) {
                const float sd = static_cast<float>(std::sqrt(std::fabs(meanSquare - double(meanLen) * meanLen)));
                const std::size_t m = pieces.size() - 1;
                static const float divisors[5] = {1.0f, 1.0f, 1.1f, 1.3f, 1.2f};
                // m is one less than the piece count, so the table covers one to five pieces;
                // longer lists use 1.1.
                const float d = m <= 4 ? divisors[m] : 1.1f;
                if (sd > meanLen / d) {
                    float capped = 0.0f;
                    for (const SegmentationPiece& p : pieces) {
                        capped += std::min(lengthOf(p), 5.0f * settings.minLength);
                    }
                    meanLen = capped / static_cast<float>(pieces.size());
                }
            }
            const float thr = meanLen * factor;
            // The first pass removes short pieces by length alone, without looking at their
            // neighbours. The next walk can then merge pieces that these had kept apart.
            if (t == 0) {
                pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                            [&](const SegmentationPiece& p) { return lengthOf(p) < thr; }),
                             pieces.end());
                continue;
            }
            const float hi = std::max(thr, settings.minLength);
            const float lo = settings.minLength;
            const std::size_t count = pieces.size();
            // Survivors go to a separate list so that each piece is judged against its original
            // neighbours, including those that are themselves being dropped.
            SegmentationPieces kept;
            for (std::size_t i = 0; i < count; ++i) {
                const bool ring = closed && count >= 3;
                bool keep;
                if (i == 0) {
                    // An end piece of an open stroke has just one neighbour, so it must simply
                    // reach hi; the exception for spike tips needs two. A closed list of two
                    // pieces is treated the same way.
                    keep = ring ? !isDroppable(pieces[count - 1], pieces[0], pieces[1], hi, lo) : lengthOf(pieces[0]) >= hi;
                } else if (i + 1 == count) {
                    keep = ring ? !isDroppable(pieces[count - 2], pieces[i], pieces[0], hi, lo) : lengthOf(pieces[i]) >= hi;
                } else {
                    keep = !isDroppable(pieces[i - 1], pieces[i], pieces[i + 1], hi, lo);
                }
                if (keep) {
                    kept.push_back(pieces[i]);
                }
            }
            pieces = kept;
            // A closed stroke that still has 13 or more pieces gets one extra pass with a higher
            // threshold; a factor of 0.2 becomes 0.35. The test on t keeps this from happening
            // again.
            if (t == 1 && closed && pieces.size() >= 13) {
                passes = 3;
                factor *= 1.75f;
            }
        }

        if (zigZagPhase && pieces.size() >= 4) {
            walk(pieces, closed, [&](SegmentationPiece& w, const SegmentationPiece& c, const SegmentationPiece&) {
                return tryMergeCollinear(w, c);
            });
            collapseZigZags(pieces, closed);
        }

        // The size is checked again before the second hook, so at least three pieces remain. With
        // four pieces and a hook at both ends, the one at the start goes.
        if (!closed && pieces.size() >= 4) {
            if (isEndHook(pieces[0], pieces[1], SevenAndAHalfDegrees)) {
                pieces.erase(pieces.begin());
            }
            if (pieces.size() > 3 && isEndHook(pieces.back(), pieces[pieces.size() - 2], SevenAndAHalfDegrees)) {
                pieces.pop_back();
            }
        }

        if (pieces.size() >= 4) {
            SegmentationPiece& f = pieces.front();
            const SegmentationPiece& l = pieces.back();
            const PointF dF = vectorOf(f);
            const PointF dL = vectorOf(l);
            const PointF dG = f.chord.p1 - l.chord.p2;
            const float gap = dG.length();
            const float k = std::cos(SevenAndAHalfDegrees);
            // Detects a stroke that ran past its own start: the first and last pieces point the
            // same way, and the step from the end back to the start points against both. If the
            // last piece runs from x = 0 to 60 and the first from 50 to 100, the gap is 10 and the
            // joined piece runs from 0 to 100.
            if (gap <= lengthOf(f) && gap <= lengthOf(l) && cosBetween(dF, dL) >= k && cosBetween(dL, dG) <= -k &&
                cosBetween(dG, dF) <= -k) {
                // l refers to the last element, so its values are copied before pop_back destroys
                // it. The joined piece crosses the end of the point list, with firstIndex above
                // lastIndex.
                f.firstIndex = l.firstIndex;
                f.chord = Line(l.chord.p1, f.chord.p2);
                pieces.pop_back();
                closed = true;
            }
        }
    }

    // Applies tryCollapseZigZag to each run of three neighbours, then, on a closed stroke, to runs
    // that cross from the last piece to the first.
    void collapseZigZags(SegmentationPieces& pieces, bool closed) const
    {
        if (pieces.size() < 4) {
            return;
        }
        std::size_t i = pieces.size() - 2;
        std::size_t v = 0;
        while (v < i) {
            if (tryCollapseZigZag(pieces[v], pieces[v + 1], pieces[v + 2])) {
                // v stays where it is after a collapse, so the grown piece is tried again with the
                // two pieces that now follow it.
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(v + 1),
                             pieces.begin() + static_cast<std::ptrdiff_t>(v + 3));
                i -= 2;
            } else {
                ++v;
            }
        }
        if (closed && v < i + 1 && i + 2 >= 3 && v + 1 < pieces.size() && pieces.size() >= 3) {
            // Of the two wrapping runs, this one starts at the next-to-last piece and the one
            // below starts at the last. In both, the first piece of the run takes over the range
            // and the other two are erased.
            if (tryCollapseZigZag(pieces[v], pieces[v + 1], pieces[0])) {
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(v + 1), pieces.end());
                pieces.erase(pieces.begin());
            } else if (v + 1 != 0 && tryCollapseZigZag(pieces[v + 1], pieces[0], pieces[1])) {
                pieces.erase(pieces.begin(), pieces.begin() + 2);
            }
        }
    }

    // A reference, so the settings must outlive the merger.
    const SegmentationSettings& settings;
    int n;
};

// at() makes an index outside the stroke throw; a negative index becomes a huge one in the cast
// and is caught too.
SegmentationPiece pieceBetween(const PointFVector& points, int first, int last)
{
    return SegmentationPiece(first, last,
                             Line(points.at(static_cast<std::size_t>(first)), points.at(static_cast<std::size_t>(last))));
}

// Replaces a piece by four when it holds a pointed bump between two straight stretches, by two
// when findSplit finds one corner, and otherwise keeps it. The new pieces share their corner
// indexes, so they stay connected.
void splitPieces(const PointFVector& points, const RectF& box, SegmentationPieces& pieces, float minLength)
{
    if (pieces.empty() || !box.isValid()) {
        return;
    }
    const SegmentSplitter splitter(points, box, SegmentSplitParams::forSplitPieces(minLength));
    const int n = static_cast<int>(points.size());
    SegmentationPieces result;
    for (const SegmentationPiece& piece : pieces) {
        const unsigned first = static_cast<unsigned>(piece.firstIndex);
        const unsigned last = static_cast<unsigned>(piece.lastIndex);
        if (spanOf(piece, n) >= 4) {
            const unsigned k = findFarthestFromChord(points, piece.chord, first, last);
            const float chordLength = lengthOf(piece);
            if (k != first && k != last) {
                const float d = distanceToLine(piece.chord, points[k]);
                // The peak must stand out both against the size of the whole stroke, through
                // minHeight, and against the piece itself, by 7 percent of its chord.
                if (d >= splitter.minHeight && d >= 0.07f * chordLength) {
                    const Line l1(points[first], points[k]);
                    const Line l2(points[k], points[last]);
                    // Each half is searched again for its own farthest point, giving k1 and k2 as
                    // the feet of the bump around the tip k. Both must lie strictly inside their
                    // halves and stand off by at least 8 percent of the half's length.
                    const unsigned k1 = findFarthestFromChord(points, l1, first, k);
                    const unsigned k2 = findFarthestFromChord(points, l2, k, last);
                    if (k1 != first && k1 != k && k2 != k && k2 != last &&
                        distanceToLine(l1, points[k1]) >= 0.08f * l1.length() &&
                        distanceToLine(l2, points[k2]) >= 0.08f * l2.length()) {
                        const Line a = fitLineOrArc(splitter.defaultLine, points, first, k1);
                        const Line dLine = fitLineOrArc(splitter.defaultLine, points, k2, last);
                        // The sides of the bump are short, so they are held to the looser preset,
                        // and below an arc is accepted in place of a line.
                        const Line b = fitLineOrArc(splitter.looseLine, points, k1, k);
                        const Line c = fitLineOrArc(splitter.looseLine, points, k, k2);
                        const auto arcFits = [&](unsigned from, unsigned to, const Line& against) {
                            const CircularArc arc = fitEllipticArc(splitter.looseArc, points, from, to);
                            // An infinite start point marks a failed arc fit. An arc that does fit
                            // must be no longer than the straight stretch next to it.
                            return !PointF::compare(arc.start, PointF::infinitePoint()) && arc.length() <= against.length();
                        };
                        // The cosine 0.19 is about 79 degrees and -0.94 about 160, so the tip has
                        // to be fairly sharp while the feet need to bend by only some 20 degrees.
                        if (a.isValid() && dLine.isValid() && (b.isValid() || arcFits(k1, k, a)) &&
                            (c.isValid() || arcFits(k, k2, dLine)) &&
                            PointF::cosAngleAt(points[k1], points[k], points[k2]) >= 0.19f &&
                            PointF::cosAngleAt(points[first], points[k1], points[k]) >= -0.94f &&
                            PointF::cosAngleAt(points[k], points[k2], points[last]) >= -0.94f) {
                            const int f = piece.firstIndex;
                            result.push_back(pieceBetween(points, f, static_cast<int>(k1)));
                            result.push_back(pieceBetween(points, static_cast<int>(k1), static_cast<int>(k)));
                            result.push_back(pieceBetween(points, static_cast<int>(k), static_cast<int>(k2)));
                            result.push_back(pieceBetween(points, static_cast<int>(k2), piece.lastIndex));
                            continue;
                        }
                    }
                }
            }
        }
        const int k = splitter.findSplit(piece);
        if (k >= 0) {
            // The halves meet at point k and keep the outer ends of the old chord.
            result.emplace_back(piece.firstIndex, k, Line(piece.chord.p1, points[static_cast<std::size_t>(k)]));
            result.emplace_back(k, piece.lastIndex, Line(points[static_cast<std::size_t>(k)], piece.chord.p2));
        } else {
            result.push_back(piece);
        }
    }
    pieces = result;
}

// Works on lists of three or four pieces and splits at most one of them. segmentStroke repeats it
// after a success: three pieces can become four and then five, while four become five and the
// second call does nothing.
bool splitLongest(const PointFVector& points, const RectF& box, SegmentationPieces& pieces, float minLength)
{
    if ((pieces.size() != 3 && pieces.size() != 4) || !box.isValid()) {
        return false;
    }
    std::size_t longest = 0;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (lengthOf(pieces[i]) > lengthOf(pieces[longest])) {
            longest = i;
        }
    }
    // A copy, because the element is overwritten below before its lastIndex and chord end are used
    // for the second half.
    const SegmentationPiece piece = pieces[longest];
    if (!piece.fitLine.isValid()) {
        return false;
    }
    const SegmentSplitter splitter(points, box, SegmentSplitParams::forSplitLongest(minLength));
    const int k = splitter.findSplit(piece);
    if (k < 0) {
        return false;
    }
    pieces[longest] = SegmentationPiece(piece.firstIndex, k, Line(piece.chord.p1, points[static_cast<std::size_t>(k)]));
    pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(longest + 1),
                  SegmentationPiece(k, piece.lastIndex, Line(points[static_cast<std::size_t>(k)], piece.chord.p2)));
    return true;
}

bool makeBridge(const SegmentationPiece& p, const SegmentationPiece& q, int n, SegmentationPiece& bridge)
{
    // The gap is counted in point steps, across the end of the list if needed. With n = 100, a
    // piece ending at 98 and the next starting at 5 give 5 - 98 + 100 = 7. Three steps or fewer
    // need no bridge.
    const int gap = q.firstIndex - p.lastIndex + (q.firstIndex < p.lastIndex ? n : 0);
    if (std::abs(gap) <= 3) {
        return false;
    }
    const PointF x = Line::intersection(p.chord, q.chord);
    // Parallel chords may have no finite crossing. A crossing within 90 percent of each piece's
    // length from the facing ends counts as a corner that the two pieces reach when extended.
    if (std::isfinite(x.x) && std::isfinite(x.y) && !PointF::compare(x, PointF::infinitePoint()) &&
        PointF::distance(x, p.chord.p2) <= 0.9f * lengthOf(p) && PointF::distance(x, q.chord.p1) <= 0.9f * lengthOf(q)) {
        return false;  // the pieces meet at a corner
    }
    if (PointF::compare(p.chord.p2, q.chord.p1) || isRetrace(p, q)) {
        return false;
    }
    bridge = SegmentationPiece(p.lastIndex, q.firstIndex, Line(p.chord.p2, q.chord.p1));
    return true;
}

// Fills the stretches of stroke left uncovered by dropped pieces. It reads the old list and writes
// a new one, so a piece extended here does not affect the next comparison.
void bridgeGaps(bool closed, int n, SegmentationPieces& pieces, float minLength)
{
    if (pieces.empty()) {
        return;
    }
    SegmentationPieces result;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        const SegmentationPiece& p = pieces[i];
        const SegmentationPiece& q = pieces[i + 1];
        SegmentationPiece bridge;
        if (makeBridge(p, q, n, bridge)) {
            // A bridge becomes a piece of its own when it is longer than minLength or than 7
            // percent of the mean length of its neighbours, 5.6 for lengths 100 and 60. A shorter
            // one is absorbed by moving the end of p to the start of q.
            if (lengthOf(bridge) > minLength || lengthOf(bridge) > 0.07f * (lengthOf(p) + lengthOf(q)) / 2.0f) {
                result.push_back(p);
                result.push_back(bridge);
            } else {
                result.emplace_back(p.firstIndex, q.firstIndex, Line(p.chord.p1, q.chord.p1));
            }
        } else {
            result.push_back(p);
        }
    }
    result.push_back(pieces.back());
    if (closed && pieces.size() >= 2) {
        SegmentationPiece bridge;
        // For the gap between the last piece and the first, minLength alone decides, and a shorter
        // gap is left open.
        if (makeBridge(pieces.back(), pieces.front(), n, bridge) && lengthOf(bridge) > minLength) {
            result.push_back(bridge);
        }
    }
    pieces = result;
}

// Records how well a line and an arc describe each piece. The strict line fit runs only after the
// loose one has succeeded, so checkLine otherwise keeps its earlier value; the arc is fitted
// whether or not a line was found.
void fitPieces(const PointFVector& points, SegmentationPieces& pieces)
{
    LineArcFitParams loose;
    loose.initLoose();
    LineArcFitParams strict;
    strict.initStrict();
    ArcFitParams looseArc(false);
    looseArc.initLoose();
    for (SegmentationPiece& p : pieces) {
        const unsigned first = static_cast<unsigned>(p.firstIndex);
        const unsigned last = static_cast<unsigned>(p.lastIndex);
        p.fitLine = fitLineOrArc(loose, points, first, last, p.lineFitStats);
        if (p.fitLine.isValid()) {
            p.checkLine = fitLineOrArc(strict, points, first, last);
        }
        p.fitArc = fitEllipticArc(looseArc, points, first, last, p.arcFitStats);
    }
}

}  // namespace

SegmentationPiece::SegmentationPiece() : firstIndex(0), lastIndex(0), lineFitStats{0, 0, 0}, arcFitStats{0, 0} {}

// fitLine starts out as the chord, which gives splitLongest something to test before fitPieces has
// run.
SegmentationPiece::SegmentationPiece(int first, int last, const Line& line)
    : firstIndex(first), lastIndex(last), chord(line), fitLine(line), lineFitStats{0, 0, 0}, arcFitStats{0, 0}
{
}

SegmentSplitParams SegmentSplitParams::forSplitPieces(float minLength)
{
    return SegmentSplitParams{0.13f, 0.05f, 0.12f, 2.7052603f /* 155 degrees */, 0.0045f, minLength, true, true, false};
}

// Accepts a flatter corner than forSplitPieces does, up to 163 degrees instead of 155.
SegmentSplitParams SegmentSplitParams::forSplitLongest(float minLength)
{
    return SegmentSplitParams{0.115f, 0.05f, 0.087f, 2.8448865f /* 163 degrees */, 0.0075f, minLength, true, true, true};
}

// Keeps a reference to the stroke points, which must outlive the splitter. For a box without
// extent both heights stay at FLT_MAX, so findSplit turns down any ordinary piece.
SegmentSplitter::SegmentSplitter(const PointFVector& strokePoints, const RectF& box, const SegmentSplitParams& p)
    : points(strokePoints), params(p), defaultArc(false), looseArc(false), maxHeight(FLT_MAX), minHeight(FLT_MAX)
{
    looseLine.initLoose();
    looseArc.initLoose();
    const float extent = std::max(box.getWidth(), box.getHeight());
    if (extent > 0.0f) {
        maxHeight = extent * params.maxHeightFactor;
        minHeight = extent * params.minHeightFactor;
    }
}

// Returns the index to split at, or -1. The candidate is the point farthest from the chord. Below
// minHeight it is refused, from maxHeight up it is accepted on height alone, and in between it
// must also pass the shape tests; the minimum length of both halves applies in either case.
int SegmentSplitter::findSplit(const SegmentationPiece& piece) const
{
    const int n = static_cast<int>(points.size());
    const int span = spanOf(piece, n);
    if (span <= 3 || piece.firstIndex < 0 || piece.lastIndex < 0 || piece.firstIndex >= n || piece.lastIndex >= n) {
        return -1;
    }
    const unsigned first = static_cast<unsigned>(piece.firstIndex);
    const unsigned last = static_cast<unsigned>(piece.lastIndex);
    const unsigned k = findFarthestFromChord(points, piece.chord, first, last);
    if (k == first || k == last) {
        return -1;
    }
    const float d = distanceToLine(piece.chord, points[k]);
    if (d < minHeight) {
        return -1;
    }
    if (d < maxHeight) {
        const float chordLength = lengthOf(piece);
        if (d < chordLength * params.relativeHeight) {
            return -1;
        }
        if (params.requireLineFits) {
            const LineArcFitParams& preset = params.useSecondLinePreset ? looseLine : defaultLine;
            if (!fitLineOrArc(preset, points, first, k).isValid() || !fitLineOrArc(preset, points, k, last).isValid()) {
                return -1;
            }
        }
        // If one arc describes the whole piece, the bulge is a curve and not a corner.
        if (params.rejectWhenArcFits &&
            !PointF::compare(fitEllipticArc(defaultArc, points, first, last).start, PointF::infinitePoint())) {
            return -1;
        }
        const CornerModel corner = splitAtBestCorner(points, first, last);
        // The cosine falls as the angle grows, so a value below the cosine of maxCornerAngle means
        // that the corner is too flat.
        if (!corner.isValid() ||
            PointF::cosAngle(corner.start - corner.vertex, corner.end - corner.vertex) < std::cos(params.maxCornerAngle)) {
            return -1;
        }
        const Line ab(corner.start, corner.vertex);
        const Line cb(corner.end, corner.vertex);
        float error = 0.0f;
        // Sums the distance of every inner point to the nearer arm of the corner. The index runs
        // on past n and is reduced by the modulo, so a piece that crosses the end of a closed
        // stroke works too.
        for (int i = piece.firstIndex + 1; i < piece.firstIndex + span; ++i) {
            const PointF& p = points[static_cast<std::size_t>(i % n)];
            error += std::sqrt(std::fabs(std::min(ab.squaredDistanceTo(p), cb.squaredDistanceTo(p))));
        }
        // The limit grows with the span, so in effect the average distance per step is tested. For
        // a chord of 200, a span of 20 and a tolerance of 0.005 the sum may reach 20.
        if (error > chordLength * params.fitTolerance * static_cast<float>(span)) {
            return -1;
        }
    }
    if (PointF::distance(points[first], points[k]) < params.minHalfLength ||
        PointF::distance(points[k], points[last]) < params.minHalfLength) {
        return -1;
    }
    return static_cast<int>(k);
}

// Tells whether two pieces run over the same ground in opposite directions. The shorter one is
// projected onto the longer, and the overlap must exceed 80 percent of the shorter. Pieces from 0
// to 100 and from 90 back to 20 overlap by 70, more than 56, so they count.
bool isRetrace(const SegmentationPiece& a, const SegmentationPiece& b)
{
    if (!a.chord.isValid() || !b.chord.isValid() || !a.chord.isParallelTo(b.chord, TenDegrees)) {
        return false;
    }
    const bool aLonger = lengthOf(a) >= lengthOf(b);
    const Line& l = aLonger ? a.chord : b.chord;
    const Line& s = aLonger ? b.chord : a.chord;
    const PointF pa = l.projectPoint(s.p1);
    const PointF pb = l.projectPoint(s.p2);
    const bool onA = l.containsPoint(pa);
    const bool onB = l.containsPoint(pb);
    Line overlap;
    if (onA && onB) {
        overlap = Line(pa, pb);
    } else if (onA || onB) {
        const PointF& inside = onA ? pa : pb;
        const Line between(pa, pb);
        // With one projected end inside, the overlap runs from there to whichever end of the
        // longer chord lies between the projections. With none inside, overlap keeps its default
        // and must fail the validity test below.
        overlap = Line(inside, between.containsPoint(l.p1) ? l.p1 : l.p2);
    }
    return overlap.isValid() && overlap.length() > 0.8f * std::min(lengthOf(a), lengthOf(b)) &&
           cosBetween(vectorOf(a), vectorOf(b)) <= 0.0f;
}

// Starts with one piece per point step and lets the stages reduce them. closed may change from
// false to true on the way. Fewer than two points give an empty list, which the later stages pass
// through unchanged.
SegmentationPieces segmentStroke(const SegmentationSettings& settings, const PointFVector& points, bool& closed,
                                 float shortFactor, bool zigZagPhase)
{
    SegmentationPieces pieces;
    const RectF box = RectF::boundingRect(points);
    for (std::size_t i = 1; i < points.size(); ++i) {
        pieces.push_back(pieceBetween(points, static_cast<int>(i - 1), static_cast<int>(i)));
    }
    const int n = static_cast<int>(points.size());
    // Must run before bridgeGaps, which relies on the value of closed that this call may set.
    NeighbourMerger(settings, n).mergeNeighbours(pieces, closed, shortFactor, zigZagPhase);
    if (!settings.skipSplitting) {
        splitPieces(points, box, pieces, settings.minLength);
        if (splitLongest(points, box, pieces, settings.minLength)) {
            splitLongest(points, box, pieces, settings.minLength);
        }
    }
    bridgeGaps(closed, n, pieces, settings.minLength);
    // Fitting comes last because the stages before it change the index ranges on which the fits
    // are based.
    fitPieces(points, pieces);
    return pieces;
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
