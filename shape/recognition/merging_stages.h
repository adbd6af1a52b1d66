// The stages between the duplicates cleaner and the first branching: the merger that joins the
// strokes of a cluster into contours (and explains the strokes the contours leave over), the merger of
// collinear neighbouring parts, and the stage that condenses every branch's candidates per unit into
// one result with one candidate per shape type.
#ifndef SHAPE_RECOGNITION_MERGING_STAGES_H
#define SHAPE_RECOGNITION_MERGING_STAGES_H

#include "shape/analyzers/part_cleanup.h"
#include "shape/recognition/stage_interfaces.h"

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

// Joins the cluster's stroke models end to end and runs the rest of the tree on the joined models.
// Afterwards the analysis holds one unit per joined model that produced candidates, then one unit per
// stroke that was joined into a model but not explained by its candidates, analysed on its own.
// Strokes that nothing explains get a polygon or polyline result from the polygon fallback when one is
// registered (see polygon_fallback.h), otherwise Unknown; strokes under 0.2 inch get nothing.
class ProcessorMerger : public ForwardingProcessor {
public:
    using ForwardingProcessor::ForwardingProcessor;
    void process(ShapePartsAnalysis& analysis, const RecognitionContext& context) override;
    std::string describe() const override { return "ProcessorMerger ()"; }

    // Decides closure for every open model, then hands the analysis on.
    void closeAndForward(ShapePartsAnalysis& analysis, const RecognitionContext& context) const;
    // The result for a unit that nothing explained.
    static void addFallbackResult(StrokeAnalysisUnit& unit, const RecognitionContext& context);
};

// Merges collinear neighbouring parts and removes end parts that fold back.
class ProcessorParallelLinesMerger : public IShapePartsSingleProcessor {
public:
    ProcessorParallelLinesMerger(const ShapePartsProcessorPtr& next, float angle, float ratio);
    bool processPart(StrokeAnalysisUnit& unit, const RecognitionContext& context, int pass) override;
    std::string describe() const override;

private:
    PartsMergeParams params;
    float angle;
    float ratio;
};

// Runs everything behind it, then condenses what all branches found: per unit (and per composite
// result) one result holding the most relevant candidate of each type, the most relevant first.
class ProcessorMergeResults : public ForwardingProcessor {
public:
    using ForwardingProcessor::ForwardingProcessor;
    void process(ShapePartsAnalysis& analysis, const RecognitionContext& context) override;
    std::string describe() const override { return "ProcessorMergeResults ()"; }
};

// Replaces the list by one result with the given stroke indexes: the most relevant candidate of each
// shape type, in order of relevance. An empty list stays empty.
void mergeResults(RecognitionResults& results, const SizeTVector& strokeIndexes);

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_MERGING_STAGES_H
