// The complex-figure pass over 200 results, once with nothing to fuse and once with twenty donuts (two
// nested circles each) among them, with the driver built per call as the recognizer does. Each
// iteration hands the pass a fresh copy of the list (it sorts in place); the copy alone is measured as
// the baseline. The budget is a small share of one 16 ms frame.
#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include "shape/recognition/complex_shape_analyzer.h"

namespace {

using NRR::PointF;
using NRR::PointFVector;
using namespace NRR::Recognition;

ShapeInfo boxShape(ShapeType type, PointF c, float r)
{
    return ShapeInfo(type, PointFVector{c + PointF(-r, -r), c + PointF(r, -r), c + PointF(r, r), c + PointF(-r, r)}, 0.8f);
}

// 200 results in stroke order, types cycling so that no run of up to seven forms an accepted
// combination; with donuts, every tenth pair is two nested circles instead.
RecognitionResults makeResults(bool donuts)
{
    const ShapeType cycle[] = {ShapeType::Line, ShapeType::Tick, ShapeType::Pentagon, ShapeType::Moon, ShapeType::Square};
    RecognitionResults results;
    for (std::size_t k = 0; k < 200; ++k) {
        const PointF c(static_cast<float>(k % 20) * 60.0f, static_cast<float>(k / 20) * 60.0f);
        ShapeInfo shape = boxShape(cycle[k % 5], c, 20.0f);
        if (donuts && k % 10 < 2) {
            shape = boxShape(ShapeType::Circle, PointF(static_cast<float>(k / 10) * 60.0f, 0.0f), k % 10 == 0 ? 25.0f : 12.0f);
        }
        results.push_back(RecognitionResult({shape}, {k}));
    }
    return results;
}

void run(benchmark::State& state, bool donuts, bool pass)
{
    const RecognitionResults input = makeResults(donuts);
    const RecognitionContext context(160.0f);
    std::size_t outputSize = 0;
    for (auto _ : state) {
        auto copy = boost::make_shared<RecognitionResults>(input);
        if (pass) {
            const ShapeAnalysis::RootComplexShapeInfoAnalyzer driver(context);
            outputSize = driver.analyze(copy)->size();
        } else {
            outputSize = copy->size();
        }
        benchmark::DoNotOptimize(outputSize);
    }
    if (outputSize != (pass && donuts ? 180u : 200u)) {
        state.SkipWithError("unexpected number of results");
    }
}

void BM_CopyOf200Results(benchmark::State& state) { run(state, false, false); }
void BM_ComplexPass200NoFusion(benchmark::State& state) { run(state, false, true); }
void BM_ComplexPass200TwentyDonuts(benchmark::State& state) { run(state, true, true); }

BENCHMARK(BM_CopyOf200Results)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComplexPass200NoFusion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComplexPass200TwentyDonuts)->Unit(benchmark::kMicrosecond);

}  // namespace
