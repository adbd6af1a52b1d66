// Corner search, resampling and the decomposition of a polyline into line and arc parts.
#include "shape/geometry/primitives_extractor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "shape/geometry/corner_model.h"
#include "shape/geometry/ellipse_range_fit.h"
#include "shape/geometry/line_range_fit.h"
#include "shape/geometry/loop_removal.h"
#include "shape/geometry/pixel_density.h"
#include "shape/geometry/sequences.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Turns a polyline into an ordered list of straight and arc parts. Corner indexes found by angle
// are thinned out in place by mergeCloseCorners, and resampleBetweenCorners then builds an evenly
// spaced point list with its own corner indexes. The extract methods read the directions of
// successive segments, group them into runs of like turning, fit each kept run between corners,
// and then merge, drop or split the parts. Corner indexes must ascend and belong to the point list
// passed with them. The tuning values are held in one parameter object that the extractor's
// methods only read.
PrimitivesExtractionParams::PrimitivesExtractionParams()
    : cornerAngle(2.7052603f) /* 155 degrees */, cornerMergeDistance(7.0f), thinningDistance(1.0f),
      resampleStep(15.0f), directionJump(0.85f), straightMergeCos(0.87f), mixedMergeCos(0.65f), minPartLength(15.0f),
      lengthSimilarity(0.25f), bumpMinLength(1.0f), bumpMinHeight(0.082f), bumpBalance(0.52f)
{
}

// Derives the tuning from the stroke's bounding box and the ppi of the context. Every field except
// cornerAngle is set here, so the corner angle keeps its constructor default.
PrimitivesExtractionParams PrimitivesExtractionParams::forStroke(const Recognition::RecognitionContext& context,
                                                                 const RectF& box)
{
    using Recognition::divideByPPI;
    using Recognition::scaleByPPI;
    const float ppi = context.getPPI();
    const float w = box.getWidth();
    const float h = box.getHeight();
    // The larger box side picks one of two tunings. Small strokes get a finer step, a shorter
    // minimum part and looser merging: straight pairs may differ by 60 degrees (cosine 0.5)
    // instead of about 26 (cosine 0.9).
    const bool small = divideByPPI(std::max(w, h), ppi) < 0.45f;
    PrimitivesExtractionParams p;
    p.cornerMergeDistance = scaleByPPI(0.0175f, ppi);
    // A box with no width or no height makes this 0, and thinning then drops only points that
    // coincide with the last kept one.
    p.thinningDistance = 0.01f * std::min(w, h);
    p.resampleStep = scaleByPPI(small ? 0.01f : 0.04f, ppi);
    p.directionJump = 0.85f;
    p.straightMergeCos = small ? 0.5f : 0.9f;
    p.mixedMergeCos = small ? 0.5f : 0.65f;
    p.minPartLength = scaleByPPI(small ? 0.04f : 0.06f, ppi);
    p.lengthSimilarity = 0.25f;
    p.bumpMinLength = 1.0f;
    p.bumpMinHeight = small ? 0.095f : 0.082f;
    p.bumpBalance = 0.52f;
    return p;
}

PrimitivesExtractor::PrimitivesExtractor(const PrimitivesExtractionParams& extractionParams)
    : params(extractionParams)
{
    ellipseFitParams.initForPrimitives();
}

// Collects candidate corners as ascending indexes, with the first and last point included whatever
// their angle. An empty or one-point list yields just index 0, so callers must not take that entry
// as proof that a point exists.
void PrimitivesExtractor::findSharpCorners(const PointFVector& points, std::vector<unsigned>& corners) const
{
    corners.clear();
    corners.push_back(0);
    const std::size_t n = points.size();
    if (n <= 1) {
        return;
    }
    // Both neighbours at distance two must exist, so five points give the single candidate 2 and
    // fewer give none. Testing the angle at two spacings keeps one jittery point from passing as a
    // corner.
    for (std::size_t i = 2; i + 3 <= n; ++i) {
        if (vertexAngle(points[i - 2], points[i], points[i + 2]) <= params.cornerAngle &&
            vertexAngle(points[i - 1], points[i], points[i + 1]) <= params.cornerAngle) {
            corners.push_back(static_cast<unsigned>(i));
        }
    }
    corners.push_back(static_cast<unsigned>(n - 1));
}

// Reduces each group of nearby corners to one, keeping the first and last corner of the list. With
// corners on a line at 0, 3, 20, 24 and 50 and a limit of 7, corner 3 is absorbed by 0, one of 20
// and 24 survives, and 50 closes the list.
void PrimitivesExtractor::mergeCloseCorners(const PointFVector& points, std::vector<unsigned>& corners) const
{
    if (corners.empty()) {
        return;
    }
    const float limit = params.cornerMergeDistance * params.cornerMergeDistance;
    const auto at = [&](std::size_t position) -> const PointF& { return points.at(corners.at(position)); };
    const auto close = [&](std::size_t a, std::size_t b) {
        const PointF v = at(a) - at(b);
        return v.x * v.x + v.y * v.y < limit;
    };
    const std::size_t count = corners.size();
    workmem::WorkVector<unsigned> out{corners[0]};
    std::size_t p = 1;
    // Corners near the very first one are dropped without an angle test, because index 0 is
    // already in the result.
    while (p < count && close(p, 0)) {
        ++p;
    }
    std::size_t last = p;
    for (std::size_t q = p; q < count; ++q) {
        // Closeness is measured from the first member p of the cluster, not from the previous
        // corner, so a chain of small steps can't stretch a cluster beyond the limit.
        if (q == p || close(p, q)) {
            last = q;
            continue;
        }
        if (p < last) {
            // The cluster keeps its sharpest member, judged against the corners two places away.
            float best = FLT_MAX;
            std::size_t sharpest = p;
            for (std::size_t j = p; j <= last; ++j) {
                // The neighbours are clamped to the first and last corner when two places away
                // would leave the list.
                const std::size_t before = j < 3 ? 0 : j - 2;
                const std::size_t after = count - j < 4 ? count - 1 : j + 2;
                const float angle = vertexAngle(at(before), at(j), at(after));
                if (angle < best) {
                    best = angle;
                    sharpest = j;
                }
            }
            p = sharpest;
        }
        out.push_back(corners[p]);
        // The new cluster starts at q while last still points into the old one, so p < last stays
        // false until another corner close to the new p moves it.
        p = q;
    }
    // The cluster still open when the loop ends is never written out by it; the final corner
    // stands for it, which keeps the end of the stroke.
    out.push_back(corners.back());
    corners.assign(out.begin(), out.end());
}

// Works in two steps: drop points that are too close together, then place new points at equal path
// distances between neighbouring corners. Corners themselves are copied unchanged, so they stay
// exact. Points after the last corner are not carried over, so the list should end with the last
// point.
void PrimitivesExtractor::resampleBetweenCorners(const PointFVector& points, const std::vector<unsigned>& corners,
                                                 PointFVector& resampled,
                                                 std::vector<unsigned>& resampledCorners) const
{
    resampled.clear();
    resampledCorners.clear();
    if (points.empty()) {
        return;
    }
    workmem::WorkVector<PointF> thinned{points[0]};
    workmem::WorkVector<unsigned> thinnedCorners;
    std::size_t ci = 0;
    if (!corners.empty() && corners[0] == 0) {
        thinnedCorners.push_back(0);
        ci = 1;
    }
    for (std::size_t j = 1; j < points.size(); ++j) {
        // A corner is kept however close it is to the previous point. The cursor ci moves only on
        // a match, so a repeated or descending index would leave the later corners unmatched.
        if (ci < corners.size() && corners[ci] == j) {
            thinned.push_back(points[j]);
            thinnedCorners.push_back(static_cast<unsigned>(thinned.size() - 1));
            ++ci;
        } else if (PointF::distance(points[j], thinned.back()) > params.thinningDistance) {
            thinned.push_back(points[j]);
        }
    }

    resampled.push_back(thinned[0]);
    if (!thinnedCorners.empty() && thinnedCorners[0] == 0) {
        resampledCorners.push_back(0);
    }
    workmem::WorkVector<float> cumulative;
    fillCumulativeLengths(thinned, cumulative);
    // A stroke far longer than any screen gets a coarser step rather than an unbounded point list.
    float step = params.resampleStep;
    const float total = cumulative.back();
    if (std::isfinite(total) && total / static_cast<float>(MaxResampledPoints) > step) {
        step = total / static_cast<float>(MaxResampledPoints);
    }
    // The inner points of all stretches together stay within MaxResampledPoints. With a finite total
    // the coarser step already keeps them there; this bounds the stroke whose stretches are each finite
    // but whose total overflows, where the step stays fine and every stretch would get the maximum.
    unsigned budget = MaxResampledPoints;
    for (std::size_t k = 0; k + 1 < thinnedCorners.size(); ++k) {
        const unsigned c = thinnedCorners[k];
        const unsigned e = thinnedCorners[k + 1];
        const float length = cumulative[e] - cumulative[c];
        const float pieces = length / step;
        // Non-finite lengths (non-finite points) never reach the conversion to an integer count.
        const unsigned count = std::isfinite(pieces) && pieces > 0.0f
                                   ? static_cast<unsigned>(std::min(pieces, static_cast<float>(budget)))
                                   : 0u;
        budget -= count;
        // The count of inner points is rounded down and the stretch is shared out evenly among
        // count + 1 gaps. A length of 50 with step 15 gives 3 points spaced 12.5 apart, at 12.5,
        // 25 and 37.5.
        const float spacing = length / static_cast<float>(count + 1);
        unsigned segment = c;
        for (unsigned i = 1; i <= count; ++i) {
            const float target = cumulative[c] + spacing * static_cast<float>(i);
            // Targets grow with i, so segment only moves forward. Stopping at e - 1 keeps segment
            // + 1 within this stretch even when rounding puts a target slightly past its end.
            while (segment + 1 < e && cumulative[segment + 1] < target) {
                ++segment;
            }
            const float segmentLength = cumulative[segment + 1] - cumulative[segment];
            const float t = segmentLength > 0.0f ? (target - cumulative[segment]) / segmentLength : 0.0f;
            const PointF& a = thinned[segment];
            const PointF& b = thinned[segment + 1];
            resampled.emplace_back(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }
        resampled.push_back(thinned[e]);
        resampledCorners.push_back(static_cast<unsigned>(resampled.size() - 1));
    }
}

// Fills in the primitive for the part's index range and reports whether one was found. The
// straight fit is tried first, so a range that both fits would accept becomes a line. On failure
// the part holds no usable primitive and must be discarded, as both callers do.
bool PrimitivesExtractor::fitPart(const PointFVector& points, ShapePart& part, bool allowArcs) const
{
    const unsigned first = static_cast<unsigned>(part.firstIndex);
    const unsigned last = static_cast<unsigned>(part.lastIndex);
    part.segment = fitLineOrArc(lineArcFitParams, points, first, last);
    if (part.segment.isValid()) {
        return true;
    }
    if (allowArcs) {
        float angles[2] = {0.0f, 0.0f};
        const Ellipse ellipse = fitEllipseToRangeChecked(ellipseFitParams, points, first, last, angles, true);
        if (ellipse.isValid()) {
            part.arc = EllipticArc(ellipse, angles[0], angles[1]);
            return true;
        }
    }
    return false;
}

void PrimitivesExtractor::fitRange(const PointFVector& points, unsigned first, unsigned last, bool allowArcs,
                                   ShapePartVector& parts) const
{
    fitRangeInto(points, first, last, allowArcs, parts);
}

// Appends the parts that explain points first to last, splitting a range that no primitive fits at
// its farthest point. Neighbouring halves share the split point. A range that can be neither
// fitted nor split adds nothing, so the result may have gaps.
template <typename Parts>
void PrimitivesExtractor::fitRangeInto(const PointFVector& points, unsigned first, unsigned last, bool allowArcs,
                                       Parts& parts) const
{
    // Depth first, left half first, with an explicit stack: a long unexplained range may split many
    // times, and the recursion would go as deep.
    workmem::WorkVector<std::pair<unsigned, unsigned>> work{{first, last}};
    while (!work.empty()) {
        const std::pair<unsigned, unsigned> range = work.back();
        work.pop_back();
        const unsigned f = range.first;
        const unsigned l = range.second;
        if (f >= points.size() || l >= points.size()) {
            continue;
        }
        ShapePart part(points, static_cast<int>(f), static_cast<int>(l));
        if (fitPart(points, part, allowArcs)) {
            parts.push_back(part);
            continue;
        }
        // A single segment has no inner point to split at. The l < f test comes first because the
        // unsigned difference would wrap around.
        if (l < f || l - f < 2) {
            continue;
        }
        unsigned b = f;
        // Without a valid chord there is no line to measure from, so the point farthest from the
        // start of the range is used instead.
        if (part.chord.isValid()) {
            b = Line::farthestPointIndex(part.chord, points, f, l);
        } else {
            float best = 0.0f;
            for (unsigned k = f; k <= l; ++k) {
                const PointF v = points[k] - points[f];
                const float d = v.x * v.x + v.y * v.y;
                if (d > best) {
                    best = d;
                    b = k;
                }
            }
        }
        // Splitting strictly inside makes both halves shorter, which is what ends the loop.
        if (b != f && b != l) {
            // The right half is pushed first so that the left one is popped first: splitting 0..10
            // at 4 handles 0..4 before 4..10, and the parts come out in stroke order.
            work.emplace_back(b, l);
            work.emplace_back(f, b);
        }
    }
}

namespace {

// Direction at the end of a part (towards its last point) and at its start.
PointF endDirection(const ShapePart& p)
{
    // An arc's heading changes along its length, so the line from its middle point to the chord's
    // end stands for the direction at its end. startDirection does the same from the chord's start
    // to the middle point.
    return p.isStraight() ? p.segment.p2 - p.segment.p1 : p.chord.p2 - p.arc.getMiddlePoint();
}

PointF startDirection(const ShapePart& p)
{
    return p.isStraight() ? p.segment.p2 - p.segment.p1 : p.arc.getMiddlePoint() - p.chord.p1;
}

bool bulgesLeft(const ShapePart& p)
{
    const PointF c = p.chord.p2 - p.chord.p1;
    const PointF m = p.arc.getMiddlePoint() - p.chord.p1;
    // The sign of the cross product tells on which side of the chord the arc's middle lies. For
    // chord (10, 0) and middle (5, 3) it is 30, so true. Callers only compare two results, so the
    // direction of the y axis doesn't matter.
    return c.x * m.y - c.y * m.x > 0.0f;
}

}  // namespace

ShapePartVector PrimitivesExtractor::extract(const PointFVector& points, const std::vector<unsigned>& corners,
                                             bool allowArcs) const
{
    ShapePartVector parts;
    extractInto(points, corners, allowArcs, parts);
    return parts;
}

workmem::WorkVector<ShapePart> PrimitivesExtractor::extractWork(const PointFVector& points,
                                                              const std::vector<unsigned>& corners,
                                                              bool allowArcs) const
{
    workmem::WorkVector<ShapePart> parts;
    extractInto(points, corners, allowArcs, parts);
    return parts;
}

// Does the work for extract and extractWork, which differ only in the list they return. Entry s in
// the per-segment arrays describes the segment from point s to point s + 1, so a run of w entries
// starting at pos covers points pos to pos + w.
template <typename Parts>
void PrimitivesExtractor::extractInto(const PointFVector& points, const std::vector<unsigned>& corners,
                                      bool allowArcs, Parts& parts) const
{
    const std::size_t n = points.size();
    if (n < 2) {
        return;
    }
    const long m = static_cast<long>(n) - 1;

    // 1. The direction curve, unwrapped.
    workmem::WorkVector<float> a(static_cast<std::size_t>(m));
    workmem::WorkVector<float> d(static_cast<std::size_t>(m));
    float offset = 0.0f;
    for (long s = 0; s < m; ++s) {
        d[s] = PointF::directionAngle(points[s], points[s + 1]);
        if (s > 0) {
            // A step of more than half a turn is taken as a wrap through zero. Going from 6.2 to
            // 0.1 adds a full turn, so the curve rises by about 0.18 instead of falling by 6.1.
            if (d[s - 1] > PiF && d[s - 1] - PiF > d[s]) {
                offset += TwoPiF;
            } else if (d[s - 1] <= PiF && d[s - 1] + PiF < d[s]) {
                offset -= TwoPiF;
            }
        }
        a[s] = d[s] + offset;
    }

    // 2. Breaks where the direction jumps.
    workmem::WorkVector<long> breaks{0};
    long lastBreak = 0;
    for (long s = 1; s < m; ++s) {
        // After the third segment a new break needs at least four segments since the last one, so
        // a cluster of jumps gives one break. Jumps at segments 1 to 3 are accepted regardless of
        // spacing.
        if (std::fabs(a[s] - a[s - 1]) > params.directionJump && (s <= 3 || s - lastBreak > 3)) {
            breaks.push_back(s);
            lastBreak = s;
        }
    }
    // A tail of three segments or fewer isn't closed into a stretch; its segments keep class -2.
    // For a polyline of at most three segments this holds for the tail after its last break, and
    // step 7 still fits the final run.
    if (m - breaks.back() > 3) {
        breaks.push_back(m);
    }

    // 3. Smoothing within each stretch, 4. turning classes against the recent mean.
    workmem::WorkVector<float> smooth(static_cast<std::size_t>(m), 0.0f);
    workmem::WorkVector<int> turning(static_cast<std::size_t>(m), -2);
    for (std::size_t b = 0; b + 1 < breaks.size(); ++b) {
        const long l = breaks[b];
        const long r = breaks[b + 1];
        // The five-value window doesn't fit at the two outermost places on each side, so those
        // keep their raw angle. The minimum guards stretches of one segment.
        const long e = std::min(2L, r - l);
        for (long i = 0; i < e; ++i) {
            smooth[l + i] = a[l + i];
            smooth[r - 1 - i] = a[r - 1 - i];
        }
        if (r > 1) {
            for (long i = l + 2; i < r - 2; ++i) {
                smooth[i] = (a[i - 2] + a[i - 1] + a[i] + a[i + 1] + a[i + 2]) / 5.0f;
            }
        }
    }
    for (std::size_t b = 0; b + 1 < breaks.size(); ++b) {
        const long l = breaks[b];
        const long r = breaks[b + 1];
        // The first segment of a stretch is skipped and keeps class -2, which marks the start of
        // the stretch for the run merging in step 6.
        for (long i = l + 1; i < r; ++i) {
            // The mean covers the four segments before i. Near the start of a stretch the window
            // is pinned to l, so for the first few segments it includes i itself.
            const long lo = std::max(i - 4, l);
            float sum = 0.0f;
            for (long k = lo; k < lo + 4 && k < m; ++k) {
                sum += smooth[k];
            }
            const float mean = sum * 0.25f;
            if (std::fabs(smooth[i] - mean) < 0.15f) {
                // Class 0 means nearly constant direction, within 0.15 radians of the mean; 1 and
                // -1 mean the angle is rising or falling.
                turning[i] = 0;
            } else {
                turning[i] = smooth[i] > mean ? 1 : -1;
            }
        }
    }

    // 5. Runs of equal class, 6. merged so that short wiggles join their neighbours.
    workmem::WorkVector<long> widths;
    workmem::WorkVector<int> values;
    for (long s = 0; s < m; ++s) {
        if (!values.empty() && values.back() == turning[s]) {
            ++widths.back();
        } else {
            widths.push_back(1);
            values.push_back(turning[s]);
        }
    }
    if (values.empty()) {
        return;
    }
    workmem::WorkVector<long> w2{widths[0]};
    workmem::WorkVector<int> v2{values[0]};
    bool open = true;
    // Each branch either adds w to the last kept run or opens a new run with it, so the kept
    // widths still sum to m; step 7 relies on that to turn widths into point positions. Runs -2,
    // 1, 0, 1 of widths 1, 5, 2, 4 end as one run of class 1 and width 12.
    for (std::size_t k = 1; k < values.size(); ++k) {
        const long w = widths[k];
        const int v = values[k];
        if (v == -2) {
            // Only short runs joined this stretch, so it never got a class. Once longer than three
            // segments it is marked straight, since step 7 would pass over a -2 run that isn't the
            // last.
            if (v2.back() == -2 && w2.back() > 3) {
                v2.back() = 0;
            }
            w2.push_back(w);
            v2.push_back(-2);
            // While open is false the kept run is only a stretch marker, and it takes a class from
            // the first run longer than two segments.
            open = false;
        } else if (v == v2.back()) {
            w2.back() += w;
            open = true;
        } else if (open) {
            if (v2.back() == -2 || w > 2) {
                if (w2.back() > 3) {
                    w2.push_back(w);
                    v2.push_back(v);
                } else {
                    // A kept run of at most three segments is too short to stand alone, so it
                    // takes the class of the run that follows it.
                    w2.back() += w;
                    v2.back() = v;
                }
            } else {
                w2.back() += w;
            }
        } else if (w > 2) {
            w2.back() += w;
            v2.back() = v;
            open = true;
        } else {
            w2.back() += w;
        }
    }

    // 7. Parts: each kept run is fitted corner to corner. Every part spans at least one segment and no
    // two share one, here and after the merging and the bump split, so m parts is the most there can be:
    // the list is taken at that size once instead of growing by doubling (a scribble's list runs to
    // megabytes, and the old block and the new one of a growth step would be held at once).
    parts.reserve(static_cast<std::size_t>(m));
    long pos = 0;
    std::size_t ci = 0;
    for (std::size_t k = 0; k < w2.size(); ++k) {
        const long w = w2[k];
        const int v = v2[k];
        const long end = pos + w;
        // Unclassified runs and single segments are passed over, but the last run is fitted
        // whatever its class so that the end of the stroke is considered.
        if (w > 0 && ((v != -2 && w > 1) || k + 1 == w2.size())) {
            // Corners at or before pos would give empty ranges. For a run over points 0 to 20 with
            // corners 0, 8 and 20, the ranges fitted are 0..8 and 8..20, and nothing is left for
            // the final call.
            while (ci < corners.size() && static_cast<long>(corners[ci]) <= pos) {
                ++ci;
            }
            while (ci < corners.size() && static_cast<long>(corners[ci]) <= end) {
                fitRangeInto(points, static_cast<unsigned>(pos), corners[ci], allowArcs, parts);
                pos = corners[ci];
                ++ci;
            }
            if (pos < end) {
                fitRangeInto(points, static_cast<unsigned>(pos), static_cast<unsigned>(end), allowArcs, parts);
            }
        }
        pos = end;
    }

    mergeAndClean(points, parts, allowArcs);
    splitBumps(points, parts);
}

// Joins neighbouring parts whenever one primitive fits both, and removes parts that stay too
// short. Passes repeat until one makes no merge; this ends because each merge shortens the list.
template <typename Parts>
void PrimitivesExtractor::mergeAndClean(const PointFVector& points, Parts& parts, bool allowArcs) const
{
    workmem::WorkVector<float> cumulative;
    fillCumulativeLengths(points, cumulative);
    const auto length = [&](const ShapePart& p) {
        return cumulative[static_cast<std::size_t>(p.lastIndex)] - cumulative[static_cast<std::size_t>(p.firstIndex)];
    };
    // The parts whose start is frozen in this pass, by start index (every part starts at a point); a
    // flag per point rather than a set, which for a scribble's thousands of parts made and freed as
    // many nodes a pass.
    workmem::WorkVector<unsigned char> frozen(points.size());
    bool merged = true;
    while (merged) {
        merged = false;
        std::fill(frozen.begin(), frozen.end(), 0);
        std::size_t r = 0;
        while (r < parts.size()) {
            if (r + 1 == parts.size()) {
                if (length(parts[r]) < params.minPartLength) {
                    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(r));
                }
                break;
            }
            ShapePart& current = parts[r];
            const ShapePart& next = parts[r + 1];
            // Both parts were already settled in this pass, so the pair needn't be fitted again.
            if (frozen[static_cast<std::size_t>(current.firstIndex)] != 0 && frozen[static_cast<std::size_t>(next.firstIndex)] != 0) {
                ++r;
                continue;
            }
            const float cosine = PointF::cosAngle(endDirection(current), startDirection(next));
            bool attempt = false;
            if (current.isStraight() && next.isStraight()) {
                attempt = cosine >= params.straightMergeCos;
            } else if (current.isStraight() || next.isStraight()) {
                // Two parts of similar length must line up as well as two straight ones; a pair of
                // unequal length gets the mixed limit. For small strokes forStroke makes both
                // limits 0.5.
                const float t = areSimilarSizes(length(current), length(next), params.lengthSimilarity)
                                    ? params.straightMergeCos
                                    : params.mixedMergeCos;
                attempt = cosine >= t;
            } else {
                // Two arcs curving to the same side are tried whatever the angle between them,
                // since they may be pieces of one ellipse.
                attempt = bulgesLeft(current) == bulgesLeft(next) || cosine >= params.mixedMergeCos;
            }
            if (attempt) {
                // The candidate runs from the start of one part to the end of the other, so points
                // in a gap left by a removed part count in the fit again.
                ShapePart candidate(points, current.firstIndex, next.lastIndex);
                if (fitPart(points, candidate, allowArcs)) {
                    frozen[static_cast<std::size_t>(next.firstIndex)] = 0;
                    current = candidate;
                    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(r + 1));
                    merged = true;
                    // The index stays put, so the grown part is tried against its new neighbour
                    // next.
                    continue;
                }
            }
            if (length(current) >= params.minPartLength) {
                frozen[static_cast<std::size_t>(current.firstIndex)] = 1;
                ++r;
            } else {
                // The flag is cleared before the erase because next is a reference into the list
                // and would name another element afterwards. Clearing it lets the previous part be
                // tried with this one.
                frozen[static_cast<std::size_t>(next.firstIndex)] = 0;
                parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(r));
                // Stepping back brings the part before the removed one together with its new
                // neighbour.
                r = r > 0 ? r - 1 : 0;
            }
        }
    }
}

// Replaces a long straight part that has a clear, roughly central bend with two straight parts
// meeting at the bend. It runs after the merging, which would otherwise be free to join the halves
// again.
template <typename Parts>
void PrimitivesExtractor::splitBumps(const PointFVector& points, Parts& parts) const
{
    const RectF box = RectF::boundingRect(points);
    // The limit is the mean of the box sides times bumpMinLength: a 100 by 20 box with factor 1
    // asks for a chord of at least 60.
    const float minLength = (box.getWidth() + box.getHeight()) * 0.5f * params.bumpMinLength;
    for (std::size_t r = 0; r < parts.size(); ++r) {
        ShapePart& part = parts[r];
        if (!part.isStraight()) {
            continue;
        }
        const float chordLength = part.chord.length();
        // The negated comparison also skips a chord length that is not a number.
        if (!(chordLength >= minLength)) {
            continue;
        }
        const unsigned first = static_cast<unsigned>(part.firstIndex);
        const unsigned last = static_cast<unsigned>(part.lastIndex);
        const unsigned k = Line::farthestPointIndex(part.chord, points, first, last);
        if (k == first || k == last) {
            continue;
        }
        const float height = std::sqrt(std::fabs(part.chord.squaredDistanceTo(points[k])));
        // With the 0.082 factor a chord of 100 needs a bend at least 8.2 high. The second test
        // rejects a bend too close to one end.
        if (!(height >= chordLength * params.bumpMinHeight) ||
            !areSimilarSizes(PointF::distance(points[first], points[k]), PointF::distance(points[k], points[last]),
                             params.bumpBalance)) {
            continue;
        }
        // Both halves are fitted before the part is touched, so a failed fit leaves it whole.
        const Line head = fitLineOrArc(lineArcFitParams, points, first, k);
        const Line tail = fitLineOrArc(lineArcFitParams, points, k, last);
        if (!head.isValid() || !tail.isValid()) {
            continue;
        }
        ShapePart second(points, static_cast<int>(k), static_cast<int>(last));
        second.segment = tail;
        // The existing part shrinks to the head in place, and its end index, chord and segment
        // must change together to stay consistent.
        part.lastIndex = static_cast<int>(k);
        part.chord = Line(points[first], points[k]);
        part.segment = head;
        parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(r + 1), second);
        ++r;  // the walk continues after the inserted part
    }
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
