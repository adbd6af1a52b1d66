// NRR::Recognition::RootCompositeAnalyzer, the registry of the analyzers of shapes drawn with several
// strokes (arrows, cubes, cylinders, the predefined-process symbol) and the search that hands them
// windows of consecutive stroke models, larger windows first.
#ifndef SHAPE_RECOGNITION_ROOT_COMPOSITE_ANALYZER_H
#define SHAPE_RECOGNITION_ROOT_COMPOSITE_ANALYZER_H

#include <map>
#include <utility>
#include <vector>

#include "shape/analyzers/analyzer_interfaces.h"
#include "shape/recognition/stage_interfaces.h"

namespace NRR {
namespace Recognition {

class RootCompositeAnalyzer {
public:
    using Window = std::pair<unsigned, unsigned>;  // [first, end) of model positions

    explicit RootCompositeAnalyzer(const RecognitionContext& context);
    RootCompositeAnalyzer(const RootCompositeAnalyzer&) = delete;
    RootCompositeAnalyzer& operator=(const RootCompositeAnalyzer&) = delete;

    void registerAnalyzer(ShapeType type, const boost::shared_ptr<ICompositeAnalyzer>& analyzer);
    void removeType(ShapeType type);
    bool isRegistered(ShapeType type) const { return analyzersByType.count(type) != 0; }

    // The first composite found, trying windows from min(n, 5) models down to 2 (the one model when
    // there is only one), left to right; in recognition mode 0 only the first window. Candidates of
    // unavailable types are dropped; null when nothing is left. window receives the models used.
    RecognitionItemPtr analyze(const std::vector<RecognitionAlgorithms::ShapePartsInfo>& models, Window& window);

private:
    void registerAll();

    const RecognitionContext* context;
    std::map<ShapeType, boost::shared_ptr<ICompositeAnalyzer>> analyzersByType;
};

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_ROOT_COMPOSITE_ANALYZER_H
