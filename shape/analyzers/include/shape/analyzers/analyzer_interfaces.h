// The interfaces every shape-type analyzer implements: a single-stroke analyzer reads one stroke's
// model, a composite analyzer a window of consecutive stroke models. The recognizer's root analyzers
// hold them through these interfaces only.
#ifndef SHAPE_ANALYZERS_ANALYZER_INTERFACES_H
#define SHAPE_ANALYZERS_ANALYZER_INTERFACES_H

#include <vector>

#include "shape/geometry/recognition_context.h"
#include "shape/geometry/recognition_item.h"
#include "shape/geometry/shape_parts_info.h"

namespace NRR {
namespace Recognition {

class IAnalyzer {
public:
    virtual ~IAnalyzer() = default;
    // Null when nothing was recognised.
    virtual RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& parts,
                                       const RecognitionContext& context) = 0;
};

class ICompositeAnalyzer {
public:
    virtual ~ICompositeAnalyzer() = default;
    // A window of consecutive stroke models; null when nothing was recognised.
    virtual RecognitionItemPtr analyze(const std::vector<RecognitionAlgorithms::ShapePartsInfo>& window,
                                       const RecognitionContext& context) = 0;
};

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_ANALYZER_INTERFACES_H
