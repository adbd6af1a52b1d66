// Closed strokes recognised as polygons: VertexAnalyzer finds the polygon's corners, looks up the
// analyzer for its vertex count, and that analyzer runs one single-vertex analyzer per shape family.
// A family that matches idealises the vertexes and is scored by how well its area overlaps the stroke's.
#ifndef SHAPE_ANALYZERS_VERTEX_ANALYZER_H
#define SHAPE_ANALYZERS_VERTEX_ANALYZER_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "shape/analyzers/analyzer_interfaces.h"
#include "shape/analyzers/sshape_context.h"
#include "shape/geometry/shape_info.h"

namespace NRR {
namespace Recognition {
namespace SShape {

// One shape family.
class SingleVertexAnalyzer {
public:
    virtual ~SingleVertexAnalyzer() {}
    virtual float getWeight() const { return 1.0f; }
    virtual float getThreshold() const { return 0.66f; }
    // Tests (and may reorder and idealise) the analyzer's own copy of the polygon; sets its type on true.
    virtual bool match(SShapeContext& context) = 0;

    // The scored candidate, or the empty ShapeInfo when the family does not match or scores too low.
    ShapeInfo analyze(SShapeContext& context);
    // Overlap with the stroke times the weight, against the threshold.
    ShapeInfo areaScore(const SShapeContext& context) const;
};

using SingleVertexAnalyzerPtr = boost::shared_ptr<SingleVertexAnalyzer>;

// The analyzers for one vertex count.
class Analyzer {
public:
    virtual ~Analyzer() {}
    void setAnalyzers(const std::vector<SingleVertexAnalyzerPtr>& list) { analyzers = list; }
    // One candidate per family that matches, reaches its threshold and may be recognised, in the
    // families' order; never null, possibly empty.
    RecognitionItemPtr analyze(const boost::shared_ptr<SShapeContext>& context, const RecognitionContext& recognition);

private:
    std::vector<SingleVertexAnalyzerPtr> analyzers;
};

using AnalyzerPtr = boost::shared_ptr<Analyzer>;

// A new analyzer for polygons of that many vertexes; null for counts without one.
AnalyzerPtr createVertexCountAnalyzer(int vertexCount);

class VertexAnalyzer : public IAnalyzer {
public:
    // Null unless the stroke is closed and some family recognises its polygon.
    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
};

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_VERTEX_ANALYZER_H
