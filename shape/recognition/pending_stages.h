// The merging and clean-up stages of the processor tree, in their place and with their parameters, but
// not yet doing their work: the single processors change no part, the merger hands the analysis on,
// and the results stage only marks every unit changed (so that the analyzers behind it run) before
// handing it on. Each is replaced by the real stage when that lands.
#ifndef SHAPE_RECOGNITION_PENDING_STAGES_H
#define SHAPE_RECOGNITION_PENDING_STAGES_H

#include "recognition/stage_interfaces.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

// A stage with one successor, which it hands the analysis to.
class ForwardingProcessor : public IShapePartsProcessor {
public:
    explicit ForwardingProcessor(const ShapePartsProcessorPtr& next) : next(next) {}
    const ShapePartsProcessorPtr& getNext() const { return next; }

protected:
    void forward(ShapePartsAnalysis& analysis, const RecognitionContext& context) const;

private:
    ShapePartsProcessorPtr next;
};

class ProcessorMerger : public ForwardingProcessor {
public:
    using ForwardingProcessor::ForwardingProcessor;
    void process(ShapePartsAnalysis& analysis, const RecognitionContext& context) override { forward(analysis, context); }
    std::string describe() const override { return "ProcessorMerger ()"; }
};

class ProcessorMergeResults : public ForwardingProcessor {
public:
    using ForwardingProcessor::ForwardingProcessor;
    void process(ShapePartsAnalysis& analysis, const RecognitionContext& context) override;
    std::string describe() const override { return "ProcessorMergeResults ()"; }
};

// A single processor that changes nothing yet.
class PendingSingleProcessor : public IShapePartsSingleProcessor {
public:
    PendingSingleProcessor(const ShapePartsProcessorPtr& next, std::string description)
        : IShapePartsSingleProcessor(next), description(std::move(description))
    {
    }
    bool processPart(StrokeAnalysisUnit&, const RecognitionContext&, int) override { return false; }
    std::string describe() const override { return description; }

private:
    std::string description;
};

class ProcessorParallelLinesMerger : public PendingSingleProcessor {
public:
    ProcessorParallelLinesMerger(const ShapePartsProcessorPtr& next, float angle, float ratio);
};

class ProcessorDuplicatesCleaner : public PendingSingleProcessor {
public:
    ProcessorDuplicatesCleaner(const ShapePartsProcessorPtr& next, float angle);
};

class ProcessorSmallSegmentsRemover : public PendingSingleProcessor {
public:
    ProcessorSmallSegmentsRemover(const ShapePartsProcessorPtr& next, float totalFraction, float meanFraction);
};

class ProcessorSmallestSegmentRemover : public PendingSingleProcessor {
public:
    ProcessorSmallestSegmentRemover(const ShapePartsProcessorPtr& next, float totalFraction);
};

class ProcessorObtuseAngleMerger : public PendingSingleProcessor {
public:
    ProcessorObtuseAngleMerger(const ShapePartsProcessorPtr& next, float angle, bool allowAfterOtherShapes);
    // Merges again after the rest of its branch has run, for as long as a pass changes something.
    bool shouldRepeat() const override { return true; }
    float penalty() const override { return 0.055f; }
};

class ProcessorRoundAnglesRemover : public PendingSingleProcessor {
public:
    ProcessorRoundAnglesRemover(const ShapePartsProcessorPtr& next, float lengthRatio, float maxSweep);
};

class ProcessorArcSplitter : public PendingSingleProcessor {
public:
    explicit ProcessorArcSplitter(const ShapePartsProcessorPtr& next);
};

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_PENDING_STAGES_H
