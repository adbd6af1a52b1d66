// Placeholders of the merging and clean-up stages, with their descriptions.
#include "recognition/pending_stages.h"

#include <sstream>

#include "recognition/analysis_units.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

namespace {

// Formats with the stream's default precision of six significant digits, so 0.21816616f reads
// 0.218166 and 0.5f gives "name (0.5)". name must not be null, as it is streamed as a C string.
std::string described(const char* name, float value)
{
    std::ostringstream text;
    text << name << " (" << value << ")";
    return text.str();
}

}  // namespace

void ForwardingProcessor::forward(ShapePartsAnalysis& analysis, const RecognitionContext& context) const
{
    // A stage without a successor ends its branch here; the test has to come first because
    // forwardToNext takes a reference.
    if (next) {
        forwardToNext(*next, analysis, context);
    }
}

void ProcessorMergeResults::process(ShapePartsAnalysis& analysis, const RecognitionContext& context)
{
    // Everything behind this stage analyses the units afresh, whatever the stages before changed.
    analysis.activateAll();
    // Must follow activateAll: single processors behind this stage pass over active units only, so
    // units left inactive would be skipped.
    forward(analysis, context);
}

ProcessorParallelLinesMerger::ProcessorParallelLinesMerger(const ShapePartsProcessorPtr& next, float angle, float ratio)
    : PendingSingleProcessor(next, [&] {
          // The lambda runs at once, before the base is constructed, so it may read only the
          // constructor's parameters, not members. An angle of 0.2 and a ratio of 0.5 give
          // "ProcessorParallelLinesMerger (0.2 , 0.5)".
          std::ostringstream text;
          text << "ProcessorParallelLinesMerger (" << angle << " , " << ratio << ")";
          return text.str();
      }())
{
}

ProcessorDuplicatesCleaner::ProcessorDuplicatesCleaner(const ShapePartsProcessorPtr& next, float angle)
    : PendingSingleProcessor(next, described("ProcessorDuplicatesCleaner", angle))
{
}

// The description carries totalFraction alone, so two stages that differ only in the second
// fraction describe themselves alike.
ProcessorSmallSegmentsRemover::ProcessorSmallSegmentsRemover(const ShapePartsProcessorPtr& next, float totalFraction,
                                                             float)
    : PendingSingleProcessor(next, described("ProcessorSmallSegmentsRemover", totalFraction))
{
}

ProcessorSmallestSegmentRemover::ProcessorSmallestSegmentRemover(const ShapePartsProcessorPtr& next, float totalFraction)
    : PendingSingleProcessor(next, described("ProcessorSmallestSegmentRemover", totalFraction))
{
}

ProcessorObtuseAngleMerger::ProcessorObtuseAngleMerger(const ShapePartsProcessorPtr& next, float angle, bool)
    : PendingSingleProcessor(next, described("ProcessorObtuseAngleMerger", angle))
{
}

ProcessorRoundAnglesRemover::ProcessorRoundAnglesRemover(const ShapePartsProcessorPtr& next, float lengthRatio, float)
    : PendingSingleProcessor(next, described("ProcessorRoundAnglesRemover", lengthRatio))
{
}

// Without parameters the text is a constant, with empty parentheses to keep the form of the other
// descriptions.
ProcessorArcSplitter::ProcessorArcSplitter(const ShapePartsProcessorPtr& next)
    : PendingSingleProcessor(next, "ProcessorArcSplitter ()")
{
}

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR
