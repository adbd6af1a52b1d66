// NRR::Recognition::SmartLines::CompositeArrowsAnalyzer recognises arrows drawn with several strokes:
// a shaft and a head of one or two strokes, a double-headed arrow, or a block arrow whose outline is
// split over strokes. It reads the window as straight lines only: every part becomes one or two
// lines, lines that belong together are merged, the lines are split into shafts and heads, and the
// first arrow analyzer that accepts them builds the shape. The whole chain runs twice, with two ways
// of cutting curved parts into lines.
#ifndef SHAPE_ANALYZERS_COMPOSITE_ARROWS_ANALYZER_H
#define SHAPE_ANALYZERS_COMPOSITE_ARROWS_ANALYZER_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "shape/analyzers/analyzer_interfaces.h"
#include "shape/analyzers/arrow_analyzer.h"
#include "shape/analyzers/arrows_analysis_params.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

class CompositeArrowsAnalyzer : public ICompositeAnalyzer {
public:
    using ArrowAnalyzerList = std::vector<boost::shared_ptr<ArrowAnalyzers::IArrowAnalyzer>>;

    ~CompositeArrowsAnalyzer() override = default;

    // Up to two candidates (one per pass), most relevant first; null when no arrow type is enabled, the
    // window has more than maxParts parts, or neither pass finds an arrow.
    RecognitionItemPtr analyze(const std::vector<RecognitionAlgorithms::ShapePartsInfo>& window,
                               const RecognitionContext& context) override;

    // The arrow analyzers the context enables, in the order they are asked.
    static ArrowAnalyzerList enabledArrowAnalyzers(const RecognitionContext& context);

    // Straight parts give their chords; curved parts are cut in two at the arc's middle point
    // (mode 1) or at the stroke point farthest from the chord (mode 0), and those lines go to the front
    // of lines and of splitLines. False when no line was made or a long loop shows this is no arrow.
    static bool extractLines(const std::vector<RecognitionAlgorithms::ShapePartsInfo>& window, std::vector<Line>& lines,
                             std::vector<Line>& splitLines, const ArrowsAnalysisParams& params, int mode);

    // The first analyzer that accepts and matches the shafts and heads builds result.
    static bool matchArrow(const ArrowAnalyzerList& analyzers, const std::vector<Line>& shafts,
                           const std::vector<ArrowHead>& heads, ShapeInfo& result);
};

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_COMPOSITE_ARROWS_ANALYZER_H
