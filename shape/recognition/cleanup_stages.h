// The single processors that simplify stroke models between the linearizer and the analyzers. Each
// repairs or simplifies one unit's model with the part clean-up operations; the branching around them
// runs the analyzers both before and after such a change, so every simplification adds a further
// interpretation of the drawing instead of replacing the first one.
#ifndef SHAPE_RECOGNITION_CLEANUP_STAGES_H
#define SHAPE_RECOGNITION_CLEANUP_STAGES_H

#include "shape/analyzers/part_cleanup.h"
#include "shape/recognition/stage_interfaces.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

// Removes a part drawn twice and the hooks that fold back at the ends.
class ProcessorDuplicatesCleaner : public IShapePartsSingleProcessor {
public:
    ProcessorDuplicatesCleaner(const ShapePartsProcessorPtr& next, float angle);
    bool processPart(StrokeAnalysisUnit& unit, const RecognitionContext& context, int pass) override;
    std::string describe() const override;

private:
    PartsMergeParams params;
    float angle;
};

// Removes parts of no length and tiny parts between two long ones.
class ProcessorSmallSegmentsRemover : public IShapePartsSingleProcessor {
public:
    ProcessorSmallSegmentsRemover(const ShapePartsProcessorPtr& next, float totalFraction, float meanFraction);
    bool processPart(StrokeAnalysisUnit& unit, const RecognitionContext& context, int pass) override;
    std::string describe() const override;

private:
    float totalFraction;
    float meanFraction;
};

// Removes the smallest part when it is small against the whole model.
class ProcessorSmallestSegmentRemover : public IShapePartsSingleProcessor {
public:
    ProcessorSmallestSegmentRemover(const ShapePartsProcessorPtr& next, float totalFraction);
    bool processPart(StrokeAnalysisUnit& unit, const RecognitionContext& context, int pass) override;
    std::string describe() const override;

private:
    float totalFraction;
};

// Merges the flattest corner of a closed model, one per pass, each at a cost to the unit's weight.
class ProcessorObtuseAngleMerger : public IShapePartsSingleProcessor {
public:
    ProcessorObtuseAngleMerger(const ShapePartsProcessorPtr& next, float angle, bool allowAfterOtherShapes);
    bool processPart(StrokeAnalysisUnit& unit, const RecognitionContext& context, int pass) override;
    std::string describe() const override;
    // Merges again after the rest of its branch has run, for as long as a pass changes something.
    bool shouldRepeat() const override { return true; }
    float penalty() const override { return 0.055f; }

private:
    float angle;
    bool allowAfterOtherShapes;
};

// Removes the arcs by which the pen rounded corners between straight parts.
class ProcessorRoundAnglesRemover : public IShapePartsSingleProcessor {
public:
    ProcessorRoundAnglesRemover(const ShapePartsProcessorPtr& next, float lengthRatio, float maxSweep);
    bool processPart(StrokeAnalysisUnit& unit, const RecognitionContext& context, int pass) override;
    std::string describe() const override;

private:
    float lengthRatio;
    float maxSweep;
};

// Splits the longest clear arc of a model that so far is only a polygon into two straight parts, so
// that the polygon analyzers see a corner the extraction smoothed away; deactivates other units.
class ProcessorArcSplitter : public IShapePartsSingleProcessor {
public:
    explicit ProcessorArcSplitter(const ShapePartsProcessorPtr& next);
    bool processPart(StrokeAnalysisUnit& unit, const RecognitionContext& context, int pass) override;
    std::string describe() const override { return "ProcessorArcSplitter ()"; }
};

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_CLEANUP_STAGES_H
