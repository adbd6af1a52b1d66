// The stroke merger with its fallback results and re-analysis of leftover strokes, the parallel-lines
// merger, and the condensing of results per shape type.
#include "merging_stages.h"

#include <algorithm>
#include <cfloat>
#include <map>
#include <sstream>

#include <boost/make_shared.hpp>

#include "shape/geometry/pixel_density.h"
#include "shape/recognition/analysis_units.h"
#include "polygon_fallback.h"
#include "shape/recognition/stroke_joining.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

using RecognitionAlgorithms::ShapePartsInfo;

namespace {

// 12.5 degrees: the angle within which an end part counts as folding back along its neighbour.
const float BacktrackAngle = 0.21816616f;

SizeTVector strokeIndexesOf(const ShapePartsInfo& model)
{
    return SizeTVector(model.getStrokeIndexes().begin(), model.getStrokeIndexes().end());
}

// Where a stroke of the incoming analysis came from and what became of it in the joined one.
struct StrokeOrigin {
    unsigned unitPosition;
    bool recognized;  // a result of the joined analysis covers the stroke
    bool joined;      // the stroke belongs to a joined model of two or more strokes
};

void dropUnitsWithoutResults(ShapePartsAnalysis& analysis)
{
    analysis.units.erase(std::remove_if(analysis.units.begin(), analysis.units.end(),
                                        [](const StrokeAnalysisUnit& unit) { return unit.results->empty(); }),
                         analysis.units.end());
}

}  // namespace

void ForwardingProcessor::forward(ShapePartsAnalysis& analysis, const RecognitionContext& context) const
{
    if (next) {
        forwardToNext(*next, analysis, context);
    }
}

void ProcessorMerger::closeAndForward(ShapePartsAnalysis& analysis, const RecognitionContext& context) const
{
    for (StrokeAnalysisUnit& unit : analysis.units) {
        if (!unit.parts.isClosed()) {
            updateClosedState(ClosureParams::fromContext(context, unit.parts), unit.parts);
        }
    }
    forward(analysis, context);
}

void ProcessorMerger::addFallbackResult(StrokeAnalysisUnit& unit, const RecognitionContext& context)
{
    const ShapePartsInfo& model = unit.parts;
    if (model.getTotalLength() < 0.2f * effectivePPI(context.getPPI())) {
        return;  // too small to report at all
    }
    const bool closed = model.isClosed();
    if ((closed && context.isShapeAvailable(ShapeType::Polygon)) ||
        (!closed && context.isShapeAvailable(ShapeType::Polyline))) {
        const RecognitionItemPtr item = runPolygonAnalyzer(*unit.analyzer, unit);
        if (item) {
            unit.results->push_back(RecognitionResult(item->getShapeInfos(), strokeIndexesOf(model)));
            return;
        }
    }
    unit.results->push_back(
        RecognitionResult({ShapeInfo(ShapeType::Unknown, model.getPoints(), 1.0f)}, strokeIndexesOf(model)));
}

void ProcessorMerger::process(ShapePartsAnalysis& analysis, const RecognitionContext& context)
{
    const std::vector<ShapePartsInfo> incoming = analysis.partsOfUnits();
    std::map<unsigned, StrokeOrigin> origins;
    RectF bounds;
    for (unsigned u = 0; u < incoming.size(); ++u) {
        bounds = uniteBounds(bounds, incoming[u].getBounds());
        for (unsigned s : incoming[u].getStrokeIndexes()) {
            origins[s] = StrokeOrigin{u, false, false};
        }
    }
    const std::vector<ShapePartsInfo> joined =
        joinStrokes(StrokeJoinParams::fromContext(context, bounds), incoming, bounds);

    ShapePartsAnalysis merged(joined, analysis.clusterNumber, context, true);
    closeAndForward(merged, context);

    for (StrokeAnalysisUnit& unit : merged.units) {
        for (const RecognitionResult& result : *unit.results) {
            for (std::size_t s : result.getIndexesOfGestures()) {
                const auto origin = origins.find(static_cast<unsigned>(s));
                if (origin != origins.end()) {
                    origin->second.recognized = true;
                }
            }
        }
        const bool multi = unit.parts.getStrokeIndexes().size() >= 2;
        if (unit.results->empty() && !multi) {
            addFallbackResult(unit, context);
        }
        for (unsigned s : unit.parts.getStrokeIndexes()) {
            const auto origin = origins.find(s);
            if (origin != origins.end()) {
                origin->second.joined = multi;
            }
        }
    }
    // Strokes joined into a contour that explained nothing about them, as they were before the join.
    std::vector<ShapePartsInfo> leftovers;
    for (const std::pair<const unsigned, StrokeOrigin>& entry : origins) {
        if (!entry.second.recognized && entry.second.joined) {
            leftovers.push_back(incoming[entry.second.unitPosition]);
        }
    }

    // Taking merged over also adopts its composite results, when it found any.
    dropUnitsWithoutResults(merged);
    analysis = merged;

    if (!leftovers.empty()) {
        ShapePartsAnalysis second(leftovers, analysis.clusterNumber, context, false);
        closeAndForward(second, context);
        analysis.results->insert(analysis.results->end(), second.results->begin(), second.results->end());
        for (StrokeAnalysisUnit& unit : second.units) {
            if (unit.results->empty()) {
                addFallbackResult(unit, context);
            }
        }
        dropUnitsWithoutResults(second);
        analysis.units.insert(analysis.units.end(), second.units.begin(), second.units.end());
    }
}

ProcessorParallelLinesMerger::ProcessorParallelLinesMerger(const ShapePartsProcessorPtr& next, float mergeAngle,
                                                           float mergeRatio)
    : IShapePartsSingleProcessor(next), params(FLT_MIN, mergeAngle, mergeRatio), angle(mergeAngle), ratio(mergeRatio)
{
}

bool ProcessorParallelLinesMerger::processPart(StrokeAnalysisUnit& unit, const RecognitionContext& context, int)
{
    const bool merged = mergeCollinearParts(params, unit.parts);
    const bool backtracks = removeEndBacktracks(params, unit.parts, BacktrackAngle, true);
    if (merged || backtracks) {
        updateClosedState(ClosureParams::fromContext(context, unit.parts), unit.parts);
    }
    return merged || backtracks;
}

std::string ProcessorParallelLinesMerger::describe() const
{
    std::ostringstream text;
    text << "ProcessorParallelLinesMerger (" << angle << " , " << ratio << ")";
    return text.str();
}

void mergeResults(RecognitionResults& results, const SizeTVector& strokeIndexes)
{
    if (results.empty()) {
        return;
    }
    ShapeInfoVector all;
    for (const RecognitionResult& result : results) {
        all.insert(all.end(), result.getShapeInfos().begin(), result.getShapeInfos().end());
    }
    std::stable_sort(all.begin(), all.end(), [](const ShapeInfo& a, const ShapeInfo& b) {
        if (a.getShapeType() != b.getShapeType()) {
            return a.getShapeType() < b.getShapeType();
        }
        return a.getRelevance() > b.getRelevance();
    });
    all.erase(std::unique(all.begin(), all.end(),
                          [](const ShapeInfo& a, const ShapeInfo& b) { return a.getShapeType() == b.getShapeType(); }),
              all.end());
    std::stable_sort(all.begin(), all.end(),
                     [](const ShapeInfo& a, const ShapeInfo& b) { return a.getRelevance() > b.getRelevance(); });
    results.assign(1, RecognitionResult(all, strokeIndexes));
}

void ProcessorMergeResults::process(ShapePartsAnalysis& analysis, const RecognitionContext& context)
{
    // Everything behind this stage analyses the units afresh, whatever the stages before changed.
    analysis.activateAll();
    forward(analysis, context);
    if (!analysis.results->empty()) {
        // Composite results stay apart: each is condensed on its own. A new list, since copies made
        // before this stage may still share the old one.
        auto condensed = boost::make_shared<RecognitionResults>();
        for (const RecognitionResult& result : *analysis.results) {
            RecognitionResults single(1, result);
            mergeResults(single, result.getIndexesOfGestures());
            condensed->push_back(single.front());
        }
        analysis.results = condensed;
    }
    for (StrokeAnalysisUnit& unit : analysis.units) {
        mergeResults(*unit.results, strokeIndexesOf(unit.parts));
    }
}

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR
