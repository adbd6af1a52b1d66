// The part clean-up stages: their parameters, descriptions and what each does to one unit.
#include "cleanup_stages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <sstream>

#include "shape/analyzers/part_measures.h"
#include "shape/geometry/pixel_density.h"
#include "shape/recognition/analysis_units.h"
#include "shape/recognition/stroke_joining.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

namespace {

// 310 degrees: an arc sweeping further is nearly a whole ellipse, with no corner to restore.
const float MaxSplitSweep = 5.4105210f;

std::string described(const char* name, float value)
{
    std::ostringstream text;
    text << name << " (" << value << ")";
    return text.str();
}

// Gives true when no candidate has been found at all, since the loops then meet nothing to reject.
// The result list is shared by the copies of a unit, so one ellipse found in another branch of the
// tree is enough to make this false here too.
bool onlyPolygonsFound(const StrokeAnalysisUnit& unit)
{
    for (const RecognitionResult& result : *unit.results) {
        for (const ShapeInfo& info : result.getShapeInfos()) {
            if (info.getShapeType() != ShapeType::Polygon) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// FLT_MIN is the smallest normalised positive float, so the second and third merge parameters are
// practically zero while still being positive; the angle is the one that matters. It is also kept
// by itself for describe().
ProcessorDuplicatesCleaner::ProcessorDuplicatesCleaner(const ShapePartsProcessorPtr& next, float backtrackAngle)
    : IShapePartsSingleProcessor(next), params(backtrackAngle, FLT_MIN, FLT_MIN), angle(backtrackAngle)
{
}

bool ProcessorDuplicatesCleaner::processPart(StrokeAnalysisUnit& unit, const RecognitionContext& context, int)
{
    // The length limit is 0.16 inch turned into pixels, for example 16 pixels at an effective
    // density of 100. Both results are stored before they are combined, because writing the two
    // calls directly into the || would skip the backtrack removal whenever a retraced part was
    // found.
    const bool retraced = removeRetracedPart(params, unit.parts, 0.16f * effectivePPI(context.getPPI()), 0.08f);
    const bool backtracks = removeEndBacktracks(params, unit.parts);
    return retraced || backtracks;
}

std::string ProcessorDuplicatesCleaner::describe() const { return described("ProcessorDuplicatesCleaner", angle); }

ProcessorSmallSegmentsRemover::ProcessorSmallSegmentsRemover(const ShapePartsProcessorPtr& next, float total,
                                                             float mean)
    : IShapePartsSingleProcessor(next), totalFraction(total), meanFraction(mean)
{
}

bool ProcessorSmallSegmentsRemover::processPart(StrokeAnalysisUnit& unit, const RecognitionContext& context, int)
{
    RecognitionAlgorithms::ShapePartsInfo& model = unit.parts;
    const std::size_t n = model.getParts().size();
    // An empty model has no mean part length; leaving here keeps the division by n below valid.
    if (n == 0) {
        return false;
    }
    const float total = model.getTotalLength();
    // The stricter of two limits applies: a share of the mean part length and a share of the
    // total. With a total of 400, 4 parts, a mean fraction of 0.2 and a total fraction of 0.03,
    // these are 20 and 12, so the limit is 12. Both are worked out before any removal, so parts
    // that disappear do not shift the limit.
    const float limit = std::min(total / static_cast<float>(n) * meanFraction, total * totalFraction);
    const bool shortRemoved = removeShortParts(PartLengthLimit(limit), model);
    const bool middleRemoved =
        removeSmallMiddleParts(PartLengthLimit(0.16f * effectivePPI(context.getPPI())), model, 0.18f);
    // Taking parts away can change how the ends of an open model lie to each other, so closure is
    // tested again, with parameters taken from the model as it now is. A model that is already
    // closed keeps that state without a new test.
    if ((shortRemoved || middleRemoved) && !model.isClosed()) {
        updateClosedState(ClosureParams::fromContext(context, model), model);
    }
    return shortRemoved || middleRemoved;
}

std::string ProcessorSmallSegmentsRemover::describe() const
{
    return described("ProcessorSmallSegmentsRemover", totalFraction);
}

ProcessorSmallestSegmentRemover::ProcessorSmallestSegmentRemover(const ShapePartsProcessorPtr& next, float total)
    : IShapePartsSingleProcessor(next), totalFraction(total)
{
}

bool ProcessorSmallestSegmentRemover::processPart(StrokeAnalysisUnit& unit, const RecognitionContext& context, int)
{
    RecognitionAlgorithms::ShapePartsInfo& model = unit.parts;
    // The share of the total length is capped at 0.6 inch so that a big drawing does not lose a
    // long part. At a density of 100, a total of 1000 with a fraction of 0.1 would allow 100
    // pixels, but the cap brings it down to 60.
    const float limit = std::min(model.getTotalLength() * totalFraction, 0.6f * effectivePPI(context.getPPI()));
    // The return value is the index the removed part had, or -1 when nothing was removed; the
    // rotation below depends on it.
    const int removed = removeSmallestPart(PartLengthLimit(limit), model);
    if (removed == -1) {
        return false;
    }
    const std::size_t n = model.getParts().size();
    // Only a closed model may start at another part, since rotating an open one would move its
    // ends. After the removal, the old index points at the follower; the modulo handles a removed
    // last part: index 4 of 5 leaves n = 4, and 4 % 4 starts at part 0. Testing n > 0 keeps the
    // modulo from dividing by zero.
    if (model.isClosed() && n > 0) {
        // The part that followed the removed one becomes the first.
        model.rotateParts(static_cast<unsigned>(static_cast<std::size_t>(removed) % n));
    }
    // With the small part gone, its two neighbours may run on in nearly the same direction, so
    // they are joined before closure is judged.
    mergeCollinearParts(PartsMergeParams(SevenAndAHalfDegrees, SevenAndAHalfDegrees, 0.2f), model);
    // Read after the removal and the merge, so the return value reacts only to a closure lost in
    // the test that follows.
    const bool wasClosed = model.isClosed();
    updateClosedState(ClosureParams::fromContext(context, model), model);
    // A model that was open before the test counts as changed, as does one that is closed
    // afterwards. Going from closed to open gives false, although the edits stay in unit.parts.
    return !(wasClosed && !model.isClosed());
}

std::string ProcessorSmallestSegmentRemover::describe() const
{
    return described("ProcessorSmallestSegmentRemover", totalFraction);
}

ProcessorObtuseAngleMerger::ProcessorObtuseAngleMerger(const ShapePartsProcessorPtr& next, float mergeAngle,
                                                       bool afterOtherShapes)
    : IShapePartsSingleProcessor(next), angle(mergeAngle), allowAfterOtherShapes(afterOtherShapes)
{
}

// Handles at most one corner per call. Because shouldRepeat() is true, further corners are left to
// later passes, and a false return is what ends the repetition.
bool ProcessorObtuseAngleMerger::processPart(StrokeAnalysisUnit& unit, const RecognitionContext&, int pass)
{
    if (!unit.parts.isClosed()) {
        return false;
    }
    // A unit already seen as a curved or other shape is left alone, except in later passes when allowed.
    if (!onlyPolygonsFound(unit) && !(allowAfterOtherShapes && pass > 0)) {
        return false;
    }
    return mergeMostObtuseCorner(PartsMergeParams(SevenAndAHalfDegrees, SevenAndAHalfDegrees, 0.2f), unit.parts,
                                 angle);
}

std::string ProcessorObtuseAngleMerger::describe() const { return described("ProcessorObtuseAngleMerger", angle); }

ProcessorRoundAnglesRemover::ProcessorRoundAnglesRemover(const ShapePartsProcessorPtr& next, float ratio, float sweep)
    : IShapePartsSingleProcessor(next), lengthRatio(ratio), maxSweep(sweep)
{
}

bool ProcessorRoundAnglesRemover::processPart(StrokeAnalysisUnit& unit, const RecognitionContext&, int)
{
    // The answer of the removal is passed on as the change flag; closure is not tested again here.
    return removeRoundCorners(unit.parts, lengthRatio, maxSweep);
}

std::string ProcessorRoundAnglesRemover::describe() const
{
    return described("ProcessorRoundAnglesRemover", lengthRatio);
}

ProcessorArcSplitter::ProcessorArcSplitter(const ShapePartsProcessorPtr& next) : IShapePartsSingleProcessor(next) {}

bool ProcessorArcSplitter::processPart(StrokeAnalysisUnit& unit, const RecognitionContext&, int)
{
    if (onlyPolygonsFound(unit)) {
        const RecognitionAlgorithms::ShapePartVector& parts = unit.parts.getParts();
        int longest = -1;
        float longestLength = 0.0f;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const ShapePart& part = parts[i];
            // The sweep is signed by drawing direction, hence the absolute value. Writing the test
            // as a negated "less than" also skips an arc whose sweep is NaN, which a plain >=
            // would let through.
            if (!part.isArc() || !(std::fabs(part.arc.getSweepAngle()) < MaxSplitSweep) || part.isFlatterThan(0.15f)) {
                continue;
            }
            const float length = part.arc.length();
            // The strict comparison keeps the first of several equally long arcs, and the start
            // value of 0 means an arc without length is not chosen.
            if (length > longestLength) {
                longest = static_cast<int>(i);
                longestLength = length;
            }
        }
        if (longest != -1) {
            unit.parts.splitArcPart(static_cast<unsigned>(longest));
            return true;
        }
    }
    // Reached when another shape than a polygon was found or when no arc qualified. Copies of a
    // unit have their own flags, so switching this one off does not touch the unit in other
    // branches.
    unit.active = false;
    return false;
}

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR
