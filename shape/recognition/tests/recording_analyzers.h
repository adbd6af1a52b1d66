// Test doubles for the analyzer interfaces: analyzers that answer with fixed candidate types and
// record what they were asked, and helpers to build small stroke models.
#ifndef SHAPE_RECOGNITION_TESTS_RECORDING_ANALYZERS_H
#define SHAPE_RECOGNITION_TESTS_RECORDING_ANALYZERS_H

#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include <memory>

#include "shape/analyzers/analyzer_interfaces.h"
#include "root_analyzer.h"
#include "shape/recognition/stage_interfaces.h"

namespace testhelpers {

using NRR::Recognition::ShapeType;

inline NRR::Recognition::RecognitionItemPtr itemOf(const std::vector<std::pair<ShapeType, float>>& candidates)
{
    auto item = boost::make_shared<NRR::Recognition::RecognitionItem>();
    for (const auto& c : candidates) {
        item->getShapeInfos().push_back(
            NRR::Recognition::ShapeInfo(c.first, NRR::PointFVector{NRR::PointF(0, 0), NRR::PointF(10, 10)}, c.second));
    }
    return item;
}

// Answers every model with the same candidates (or null when there are none) and counts its calls in
// a counter that outlives it: a test must not keep the analyzer itself alive, since a registry
// switches an analyzer off by releasing its last owner.
class RecordingAnalyzer : public NRR::Recognition::IAnalyzer {
public:
    explicit RecordingAnalyzer(std::vector<std::pair<ShapeType, float>> answer)
        : answer(std::move(answer)), calls(std::make_shared<int>(0))
    {
    }

    NRR::Recognition::RecognitionItemPtr analyze(const NRR::RecognitionAlgorithms::ShapePartsInfo&,
                                                 const NRR::Recognition::RecognitionContext&) override
    {
        ++*calls;
        return answer.empty() ? NRR::Recognition::RecognitionItemPtr() : itemOf(answer);
    }

    std::vector<std::pair<ShapeType, float>> answer;
    std::shared_ptr<int> calls;
};

// Registers a new recording analyzer and returns its call counter only.
inline std::shared_ptr<int> registerRecording(NRR::Recognition::RootAnalyzer& root,
                                              std::vector<std::pair<ShapeType, float>> answer, ShapeType type,
                                              bool closedList, bool openList, std::vector<ShapeType> alsoFor = {})
{
    auto analyzer = boost::make_shared<RecordingAnalyzer>(std::move(answer));
    const std::shared_ptr<int> calls = analyzer->calls;
    NRR::Recognition::AnalyzerRegistration registration = root.registerAnalyzer(analyzer, type, closedList, openList);
    for (ShapeType t : alsoFor) {
        registration.alsoFor(t);
    }
    return calls;
}

// Answers windows of exactly `size` models starting with the model whose first stroke index is
// `firstStroke`; records every window it was shown as (first stroke index, size).
class RecordingCompositeAnalyzer : public NRR::Recognition::ICompositeAnalyzer {
public:
    RecordingCompositeAnalyzer(std::vector<std::pair<ShapeType, float>> answer, unsigned firstStroke, std::size_t size)
        : answer(std::move(answer)), firstStroke(firstStroke), size(size)
    {
    }

    NRR::Recognition::RecognitionItemPtr analyze(const std::vector<NRR::RecognitionAlgorithms::ShapePartsInfo>& window,
                                                 const NRR::Recognition::RecognitionContext&) override
    {
        seen.emplace_back(window.front().getStrokeIndexes().front(), window.size());
        if (window.size() == size && window.front().getStrokeIndexes().front() == firstStroke) {
            return itemOf(answer);
        }
        return NRR::Recognition::RecognitionItemPtr();
    }

    std::vector<std::pair<ShapeType, float>> answer;
    unsigned firstStroke;
    std::size_t size;
    std::vector<std::pair<unsigned, std::size_t>> seen;
};

// A one-part straight model of stroke `index`, offset so that models differ.
inline NRR::RecognitionAlgorithms::ShapePartsInfo straightModel(unsigned index, bool closed = false)
{
    const float y = static_cast<float>(index) * 20.0f;
    const NRR::PointFVector points{NRR::PointF(0, y), NRR::PointF(50, y), NRR::PointF(100, y)};
    NRR::RecognitionAlgorithms::ShapePart part(points, 0, 2);
    part.segment = part.chord;
    return NRR::RecognitionAlgorithms::ShapePartsInfo({part}, points, index, closed);
}

}  // namespace testhelpers

#endif  // SHAPE_RECOGNITION_TESTS_RECORDING_ANALYZERS_H
