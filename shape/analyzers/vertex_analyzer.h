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
#include "vertex_adjustment.h"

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

// A family whose match always ends the same way: once the family's test has passed (and, where
// the family weighs itself, rated the drawing), the polygon is named and idealised by adjust(). The
// test may reorder the vertexes so that the family's defining corners have fixed indexes, which
// adjust() relies on.
class IdealisingVertexAnalyzer : public SingleVertexAnalyzer, public SmartLines::IVertexesAdjuster {
public:
    bool match(SShapeContext& context) final
    {
        if (!test(context)) {
            return false;
        }
        context.setShapeType(type);
        SmartLines::adjustVertexes(context, *this, alignToDrawing);
        return true;
    }

protected:
    // alignToDrawing: the ideal outline is turned and moved onto the drawn vertexes; families whose
    // outline has a fixed orientation or position keep it.
    explicit IdealisingVertexAnalyzer(ShapeType type, bool alignToDrawing = true)
        : type(type), alignToDrawing(alignToDrawing)
    {
    }

    // Whether the polygon belongs to the family.
    virtual bool test(SShapeContext& context) = 0;

private:
    ShapeType type;
    bool alignToDrawing;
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
