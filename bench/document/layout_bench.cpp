// Time to analyse a page of 500 handwriting-like strokes with two networks of realistic size, the
// whole analysis as a caller sees it (simplification, features, both networks, grouping), against
// the goal of 20 ms per page on one core. Baseline in the same run: the features alone. The trained
// networks run over the same page.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <random>
#include <vector>

#include "document/core/features.h"
#include "document/core/geometry.h"
#include "document/dla/dla_classifier.h"
#include "document/tests/layout_models.h"

namespace {

constexpr unsigned kStrokes = 500;

// Wavy strokes of 12 to 40 points along lines of a page, like written words.
std::vector<DLA::Stroke> page() {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> points(12, 40);
  std::uniform_real_distribution<float> jitter(-3.0f, 3.0f);
  std::vector<DLA::Stroke> strokes;
  for (unsigned s = 0; s < kStrokes; ++s) {
    const float x0 = float(s % 25) * 40, y0 = float(s / 25) * 60;
    const int n = points(rng);
    std::vector<float> x, y;
    for (int i = 0; i < n; ++i) {
      x.push_back(x0 + float(i) + jitter(rng));
      y.push_back(y0 + 10 * std::sin(float(i) * 0.7f) + jitter(rng));
    }
    DLA::Stroke stroke;
    stroke.addXY(x.data(), y.data(), unsigned(n));
    strokes.push_back(stroke);
  }
  return strokes;
}

// Analyses the page again and again with the classifier a model stream makes.
void analysePage(benchmark::State& state, const std::string& model) {
  std::unique_ptr<DLA::DLAClassifier> classifier(
      DLA::DLAClassifier::init(reinterpret_cast<const signed char*>(model.data()), unsigned(model.size())));
  if (!classifier) std::abort();
  for (const DLA::Stroke& s : page()) classifier->addStroke(s);
  for (auto _ : state) {
    classifier->reset(false);
    if (classifier->analyze(false) != DLA::DLAClassifier::EC_SUCCESS) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * kStrokes);
}

void BM_AnalysePage(benchmark::State& state) { analysePage(state, layout_models::realisticModel()); }
BENCHMARK(BM_AnalysePage)->Unit(benchmark::kMillisecond);

// The same page with the trained networks the library ships with (document/model).
void BM_AnalysePageTrained(benchmark::State& state) {
  std::ifstream in(INKDOC_LAYOUT_MODEL, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  analysePage(state, bytes.str());
}
BENCHMARK(BM_AnalysePageTrained)->Unit(benchmark::kMillisecond);

void BM_PageFeaturesOnly(benchmark::State& state) {
  const std::vector<DLA::Stroke> strokes = page();
  std::vector<double> features;
  for (auto _ : state) {
    const DLA::Stroke* previous = nullptr;
    for (const DLA::Stroke& s : strokes) {
      const DLA::Stroke simplified = Common::reduceRDP(s, 0.5);
      Features::strokePairFeatures(previous ? *previous : simplified, simplified, features);
      benchmark::DoNotOptimize(features.data());
      previous = &s;
    }
  }
  state.SetItemsProcessed(state.iterations() * kStrokes);
}
BENCHMARK(BM_PageFeaturesOnly)->Unit(benchmark::kMillisecond);

// One long zigzag stroke (x steps by 1, y alternates between 0 and 10): the simplification keeps
// every point, and each split of it peels off only a point or two, so its cost grows with the
// square of the point count. The ratio between the sizes shows the growth.
void BM_ZigzagStroke(benchmark::State& state) {
  const std::string model = layout_models::realisticModel();
  std::unique_ptr<DLA::DLAClassifier> classifier(
      DLA::DLAClassifier::init(reinterpret_cast<const signed char*>(model.data()), unsigned(model.size())));
  if (!classifier) std::abort();
  const unsigned n = unsigned(state.range(0));
  std::vector<float> x(n), y(n);
  for (unsigned i = 0; i < n; ++i) {
    x[i] = float(i);
    y[i] = i % 2 ? 10.0f : 0.0f;
  }
  DLA::Stroke stroke;
  stroke.addXY(x.data(), y.data(), n);
  classifier->addStroke(stroke);
  for (auto _ : state) {
    classifier->reset(false);
    if (classifier->analyze(false) != DLA::DLAClassifier::EC_SUCCESS) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ZigzagStroke)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
