// The angle and tick analyzers of open strokes.
#include "shape/analyzers/angle_tick_analyzers.h"

#include <algorithm>
#include <cmath>

#include "shape/geometry/corner_model.h"
#include "shape/geometry/stroke_segmentation.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

namespace {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartsInfo;
using RecognitionAlgorithms::SegmentationPieces;

// Two independent analyzers look at one unit of ink and give up with an empty pointer at the first
// test that fails. The angle path takes two parts found earlier, prolongs them to their crossing
// and judges the arms from there. The tick path trusts the parts less: it uses them only to trim
// hooks at the ends, picks the vertex as the point farthest from the chord, and segments both arms
// again. Both build the item from exactly three points: start, vertex and end.
const float TickHookAngle = static_cast<float>(15.0 * M_PI / 180.0);       // 0.261799395
const float SmallTickHookAngle = static_cast<float>(25.0 * M_PI / 180.0);  // 0.436332315
const float WidestTickCorner = -0.342020124f;  // cos 110 degrees
const float NarrowestTickCorner = 0.98480773f;  // cos 10 degrees
const float TickMergeAngle = 0.5759587f;  // 33 degrees

bool isFinite(const PointF& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// An end part no longer than 1.5 times its neighbour that turns back along it by at least 180
// degrees minus angle.
bool isTickEndHook(const ShapePart& end, const ShapePart& neighbour, float angle)
{
    // Lengths are compared before directions, so a long end part counts as an arm of the tick even
    // if it turns straight back.
    if (end.chord.length() > 1.5f * neighbour.chord.length()) {
        return false;
    }
    // With 15 degrees the limit is -0.966, a turn of 165 degrees or more; with the 25 degrees of
    // small ticks it is -0.906, a turn of 155 degrees.
    return PointF::cosAngle(end.chord.p2 - end.chord.p1, neighbour.chord.p2 - neighbour.chord.p1) <= -std::cos(angle);
}

// Whether one arm of a tick is a plain stroke: 1 to 4 pieces without sharp turns that stay on one
// side of the arm's chord, bulging at most deviationLimit. Gives the arm's path length and its
// deviation signed by the side.
bool checkTickArm(const PointFVector& arm, const SegmentationPieces& pieces, const Line& armChord,
                  float deviationLimit, float& pathLength, float& signedDeviation)
{
    // The two outputs hold usable values only when the result is true; a refusal further down can
    // leave pathLength partly summed.
    if (pieces.empty() || pieces.size() > 4) {
        return false;
    }
    const auto pieceLength = [](const RecognitionAlgorithms::SegmentationPiece& piece) {
        return piece.fitLine.isValid() ? piece.fitLine.length() : piece.fitArc.length();
    };
    // One straight piece needs no bulge test. A single arc does not stop here: it skips the loop
    // and is still measured against deviationLimit.
    if (pieces.size() == 1 && pieces.front().fitLine.isValid()) {
        pathLength = pieces.front().fitLine.length();
        signedDeviation = 0.0f;
        return true;
    }
    pathLength = pieceLength(pieces.front());
    int previousSide = 0;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        pathLength += pieceLength(pieces[i]);
        const Line& before = pieces[i - 1].chord;
        const Line& chord = pieces[i].chord;
        if (PointF::cosAngle(before.p2 - before.p1, chord.p2 - chord.p1) < 0.4f) {
            return false;  // a turn of more than 66 degrees
        }
        const PointF& first = chord.p1;
        // A joint within one unit of the chord counts as lying on it (side 0), so small wobble
        // around the chord does not look like a change of side.
        const int side = armChord.squaredDistanceTo(first) <= 1.0f ? 0 : armChord.sideOf(first);
        if (std::abs(side - previousSide) > 1) {
            return false;  // from one side of the chord to the other
        }
        previousSide = side;
    }
    const PointFVector::const_iterator farthest = RecognitionAlgorithms::findFarthestFromLine(armChord, arm.begin(), arm.end());
    // The first point is an end of the chord, so getting it back means that no point stands off
    // the chord.
    if (farthest == arm.begin()) {
        return false;
    }
    // fabs keeps a tiny negative rounding result from turning the root into NaN.
    const float d = std::sqrt(std::fabs(armChord.squaredDistanceTo(*farthest)));
    if (d > deviationLimit) {
        return false;
    }
    signedDeviation = d * static_cast<float>(armChord.sideOf(*farthest));
    return true;
}

// How much longer than its chord an arm's path may be: short arms (under 0.4 inch) are drawn less
// carefully.
float pathLimit(float chordLength, float ppi)
{
    // Without a known resolution the length in inches cannot be computed, so the strict limit of
    // long arms applies.
    if (ppi == 0.0f) {
        return 1.6f;
    }
    const float r = chordLength / ppi;
    if (r < 0.16f) {
        return 4.8f;
    }
    // Falls linearly and meets 1.6 at 0.4 inch. An arm of 30 pixels at 100 ppi is 0.3 inch, so its
    // path may be 0.1 * 12.5 + 1.6 = 2.85 times its chord.
    return r < 0.4f ? (0.4f - r) * 12.5f + 1.6f : 1.6f;
}

}  // namespace

RecognitionItemPtr AngleAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext& context)
{
    const std::vector<ShapePart>& parts = unit.getParts();
    // The count is tested before the flatness of parts[0] and parts[1], so the indexing is reached
    // only with exactly two parts.
    if (isRefusedJoinedUnit(unit, context) || parts.size() != 2 || unit.getStraightPartsRatio() < 0.5f ||
        !parts[0].isFlatterThan(0.15f) || !parts[1].isFlatterThan(0.15f)) {
        return RecognitionItemPtr();
    }
    // The fitted segment is preferred because it averages the ink; the chord depends on just two
    // points and serves when there is no fit.
    const Line a = parts[0].segment.isValid() ? parts[0].segment : parts[0].chord;
    const Line b = parts[1].segment.isValid() ? parts[1].segment : parts[1].chord;
    const PointF x = Line::intersection(a, b);
    // Nearly parallel parts may have no usable crossing, and every later measure starts from x.
    if (!isFinite(x) || PointF::compare(x, PointF::infinitePoint())) {
        return RecognitionItemPtr();
    }
    const float ratio = PointF::distance(a.p1, x) / PointF::distance(b.p2, x);
    // The limits are reciprocal, so the order of the arms does not matter: 100 to 25 gives 4 and
    // passes, 100 to 20 gives 5 and fails against 4.55. The negated form also refuses NaN, which 0
    // / 0 would give.
    if (!(ratio >= 0.22f && ratio <= 1.0f / 0.22f)) {
        return RecognitionItemPtr();
    }
    const float cosine = PointF::cosAngle(a.p1 - x, b.p2 - x);
    if (!(cosine >= -0.94f && cosine <= 0.99863f)) {
        return RecognitionItemPtr();  // opening outside 3 to 160.05 degrees
    }
    const PointFVector& points = unit.getPoints();
    // Checked before the casts below, where a negative index would become a huge unsigned one.
    if (parts[0].firstIndex < 0 || parts[1].lastIndex < 0) {
        return RecognitionItemPtr();
    }
    const PointFVector range = RecognitionAlgorithms::extractRange(points, static_cast<unsigned>(parts[0].firstIndex),
                                                                   static_cast<unsigned>(parts[1].lastIndex));
    // The empty test must come first, since size() - 1 would wrap around. Only the existence of a
    // corner matters here; its position is not used.
    if (range.empty() ||
        !RecognitionAlgorithms::splitAtBestCorner(range, 0, static_cast<unsigned>(range.size() - 1)).isValid()) {
        return RecognitionItemPtr();
    }
    // The vertex is the crossing of the two lines, which need not be a point of the ink.
    return createRecognitionItem(unit, ShapeType::Angle, {a.p1, x, b.p2});
}

RecognitionItemPtr TickAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext& context)
{
    const std::vector<ShapePart>& parts = unit.getParts();
    const std::size_t n = parts.size();
    if (!unit.isSingleStroke() || n < 2 || n > 6) {
        return RecognitionItemPtr();
    }
    const PointFVector& points = unit.getPoints();
    const float ppi = context.getPPI();
    const RectF box = RectF::boundingRect(points);
    // Both sides of the box must be under 0.4 inch: 30 by 36 pixels at 96 ppi gives 0.375 and is
    // small. With ppi 0 no stroke is small and the division is skipped.
    const bool small = ppi != 0.0f && std::max(box.getWidth(), box.getHeight()) / ppi < 0.4f;
    const float hookAngle = small ? SmallTickHookAngle : TickHookAngle;

    // The working range [s, e).
    int s = parts[0].firstIndex;
    // The end is exclusive, hence the + 1. A last index equal to s gives an empty range instead,
    // which is replaced by the whole stroke below.
    int e = parts[n - 1].lastIndex == s ? s : parts[n - 1].lastIndex + 1;
    // With two parts the ends are the arms themselves, so nothing may be trimmed.
    if (n > 2) {
        // Outside small ticks, a hook is judged only against a neighbour with a fitted straight
        // segment.
        if ((small || parts[1].segment.isValid()) && isTickEndHook(parts[0], parts[1], hookAngle)) {
            s = parts[1].firstIndex;
        }
        if ((small || parts[n - 2].segment.isValid()) && isTickEndHook(parts[n - 1], parts[n - 2], hookAngle)) {
            e = parts[n - 2].lastIndex + 1;
        }
    }
    if (s == e) {
        s = 0;
        e = static_cast<int>(points.size());
    } else if (s > e) {
        std::swap(s, e);
    }
    // Parts that point outside the stroke's points describe no range of it.
    if (s < 0 || e > static_cast<int>(points.size()) || s >= e) {
        return RecognitionItemPtr();
    }

    const Line chord(points[s], points[e - 1]);
    const int k = static_cast<int>(
        RecognitionAlgorithms::findFarthestFromChord(points, chord, static_cast<unsigned>(s), static_cast<unsigned>(e - 1)));
    // If the farthest point is the start itself, nothing stands off the chord and there is no
    // vertex to split at.
    if (k == s || k < s || k >= e) {
        return RecognitionItemPtr();
    }
    // Both arms include points[k], so their chords meet at the vertex.
    const PointFVector first(points.begin() + s, points.begin() + k + 1);
    const PointFVector second(points.begin() + k, points.begin() + e);
    const Line firstChord(first.front(), first.back());
    const Line secondChord(second.front(), second.back());
    const float d = std::sqrt(std::fabs(chord.squaredDistanceTo(points[k])));

    const RecognitionAlgorithms::SegmentationSettings settings{TickMergeAngle, 10.0f, false};
    float firstPath = 0.0f;
    float secondPath = 0.0f;
    float firstDeviation = 0.0f;
    float secondDeviation = 0.0f;
    bool closed = false;
    // closed is set to false again before the second call, so both arms are segmented from the
    // same starting value.
    const SegmentationPieces firstPieces = RecognitionAlgorithms::segmentStroke(settings, first, closed, 0.25f, false);
    closed = false;
    const SegmentationPieces secondPieces = RecognitionAlgorithms::segmentStroke(settings, second, closed, 0.25f, false);
    // The allowed bulge grows with the height of the vertex over the chord: a vertex 40 units away
    // allows 28.
    if (!checkTickArm(first, firstPieces, firstChord, 0.7f * d, firstPath, firstDeviation) ||
        !checkTickArm(second, secondPieces, secondChord, 0.7f * d, secondPath, secondDeviation)) {
        return RecognitionItemPtr();
    }
    const float firstLength = firstChord.length();
    const float secondLength = secondChord.length();
    // Written as negated comparisons so that an arm with a chord of zero length, whose ratio is
    // infinite or NaN, is refused.
    if (!(firstPath / firstLength <= pathLimit(firstLength, ppi)) ||
        !(secondPath / secondLength <= pathLimit(secondLength, ppi))) {
        return RecognitionItemPtr();
    }

    const float chordRatio = firstLength / secondLength;
    const float pathRatio = std::min(firstPath, secondPath) / std::max(firstPath, secondPath);
    const float balance = small ? 0.4f : 0.5f;
    // One good ratio is enough. Chords of 20 and 50 give 0.4 and miss the 0.5 of larger ticks, but
    // paths of 30 and 50 give 0.6 and pass.
    if (!(chordRatio >= balance || pathRatio >= balance)) {
        return RecognitionItemPtr();
    }
    // Small ticks take their corner straight from the three chosen points; larger ones search the
    // range for the best corner.
    const RecognitionAlgorithms::CornerModel corner =
        small ? RecognitionAlgorithms::CornerModel(points[s], points[k], points[e - 1])
              : RecognitionAlgorithms::splitAtBestCorner(points, static_cast<unsigned>(s), static_cast<unsigned>(e - 1));
    // An invalid corner only skips the opening test; the stroke can still become a tick.
    if (corner.isValid()) {
        const float cosine = PointF::cosAngle(corner.start - corner.vertex, corner.end - corner.vertex);
        if (!(cosine >= WidestTickCorner && cosine <= NarrowestTickCorner)) {
            return RecognitionItemPtr();
        }
    }
    return createRecognitionItem(unit, ShapeType::Tick, {points[s], points[k], points[e - 1]});
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
