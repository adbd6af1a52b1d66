// How hand-drawn stadiums (two straight sides joined by half circles) come back from the recognizer, by
// their width-to-height ratio: the share whose first candidate is a FlowchartTerminator, what the others
// come back as, and the share with a terminator among the candidates at all (the ellipse analysis also
// proposes one for an elongated loop). Each stadium is one stroke recognized on its own with the default
// context, as an application sends it.
//
// For the stadiums that do not come back first as terminators, --why tells which test of the rounded-shape
// analysis turns them down, on the stroke decomposition the analyzer tests use (close to, not the same
// as, the pipeline's): fewer than 4 or more than 8 parts, not exactly two long lines, sides spaced at
// least their mean length apart, sides failing otherwise, the end arcs, or none (the analysis accepts
// the stroke, and a higher-scored candidate came first).
//
//   inkshape_stadium_survey [--count N] [--seed S] [--ratios 2,2.5,3,4] [--why]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "shape/analyzers/flowchart_rounded_shape_analyzer.h"
#include "shape/analyzers/tests/polygon_strokes.h"
#include "shape/geometry/recognition_context.h"
#include "shape/geometry/shape_info.h"
#include "shape/recognition/shape_recognizer.h"
#include "hand_drawn.h"

namespace {

using NRR::PointFVector;
using NRR::Recognition::ShapeInfo;
using NRR::Recognition::ShapeType;
using NRR::Recognition::SmartLines::FlowchartRoundedShapeAnalyzer;

struct Options {
    int count = 200;
    unsigned long long seed = 1;
    std::vector<float> ratios{2.0f, 2.5f, 3.0f, 4.0f};
    bool why = false;
};

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--count") == 0 && hasValue) {
            options.count = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--ratios") == 0 && hasValue) {
            options.ratios.clear();
            for (char* p = std::strtok(argv[++i], ","); p; p = std::strtok(nullptr, ",")) {
                options.ratios.push_back(std::strtof(p, nullptr));
            }
        } else if (std::strcmp(argv[i], "--why") == 0) {
            options.why = true;
        } else {
            return false;
        }
    }
    return options.count > 0 && !options.ratios.empty();
}

// The first test of the rounded-shape analysis that the stroke fails, in the analysis's own order.
std::string whyNotATerminator(const PointFVector& stroke, const NRR::Recognition::RecognitionContext& context)
{
    const NRR::RecognitionAlgorithms::ShapePartsInfo unit = testhelpers::decomposedModel(stroke, context, true);
    const std::size_t parts = unit.getParts().size();
    if (parts < 4 || parts > 8) {
        return "parts outside 4-8";
    }
    FlowchartRoundedShapeAnalyzer analyzer;
    if (analyzer.analyze(unit, context)) {
        return "accepted, ranked below another";
    }
    NRR::Recognition::SmartLines::LineVector lines;
    for (const NRR::RecognitionAlgorithms::ShapePart& part : unit.getParts()) {
        const NRR::Line& s = part.segment;
        if (s.p1.isValid() && s.p2.isValid() && !NRR::PointF::compare(s.p1, s.p2)) {
            lines.push_back(s);
        }
    }
    if (!FlowchartRoundedShapeAnalyzer::keepLongLines(lines)) {
        return "not two long lines";
    }
    if (!FlowchartRoundedShapeAnalyzer::checkSideLines(lines[0], lines[1], 1)) {
        const float mean = (lines[0].length() + lines[1].length()) / 2;
        const float spacing = (FlowchartRoundedShapeAnalyzer::pointLineDistance(lines[0].p1, lines[0].p2, lines[1].p1) +
                               FlowchartRoundedShapeAnalyzer::pointLineDistance(lines[0].p1, lines[0].p2, lines[1].p2)) /
                              2;
        return spacing >= mean ? "sides spaced >= their mean length" : "sides, other test";
    }
    return "ends";
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--count N] [--seed S] [--ratios 2,2.5,3,4] [--why]\n", argv[0]);
        return 2;
    }
    const NRR::Recognition::ShapeRecognizerV2 recognizer;
    const NRR::Recognition::RecognitionContext context(160.0f);
    const inkshape_tools::HandStyle style;
    const std::string terminator = ShapeInfo::nameByType(ShapeType::FlowchartTerminator);
    std::printf("stadiums per ratio %d, seed %llu; first candidate of the one result\n", options.count, options.seed);
    std::printf("%-6s %-11s %-11s %s\n", "ratio", "terminator", "offered", "others first (count)");
    for (float ratio : options.ratios) {
        // One stream per ratio, so adding a ratio does not change the stadiums of the others.
        inkshape_tools::Random random(options.seed * 1000003ull + static_cast<unsigned long long>(ratio * 1000));
        std::map<std::string, int> firsts;
        std::map<std::string, int> reasons;
        int offered = 0;
        for (int i = 0; i < options.count; ++i) {
            const float height = random.uniform(50.0f, 110.0f);
            const NRR::PointF centre(400.0f, 300.0f);
            const PointFVector stroke =
                inkshape_tools::drawClosed(inkshape_tools::stadiumOutline(centre, ratio * height, height), style, random);
            const auto results = recognizer.recognize({stroke}, context);
            std::string first = "(nothing)";
            if (!results.empty() && !results.front().getShapeInfos().empty()) {
                first = ShapeInfo::nameByType(results.front().getShapeInfos().front().getShapeType());
                for (const ShapeInfo& candidate : results.front().getShapeInfos()) {
                    if (candidate.getShapeType() == ShapeType::FlowchartTerminator) {
                        ++offered;
                        break;
                    }
                }
            }
            ++firsts[first];
            if (options.why && first != terminator) {
                ++reasons[whyNotATerminator(stroke, context)];
            }
        }
        std::printf("%-6.1f %5.1f %%    %5.1f %%   ", ratio, 100.0 * firsts[terminator] / options.count,
                    100.0 * offered / options.count);
        for (const auto& entry : firsts) {
            if (entry.second > 0 && entry.first != terminator) {
                std::printf(" %s %d", entry.first.c_str(), entry.second);
            }
        }
        std::printf("\n");
        for (const auto& entry : reasons) {
            std::printf("         not first, %s: %d\n", entry.first.c_str(), entry.second);
        }
    }
    return 0;
}
