// One window classified by the eight-class symbol classifier with a model of the shipped size (128
// prototypes of 80 values, an 80 x 784 matrix, eight 784-weight rows) filled with random values,
// against the character's normalisation and features alone in the same run: the ratio is what the
// reduction, the prototype search and the verification add. And a whole page through KWSF_Recog's work,
// a composed 300-stroke page and whole notes pages through the detection with the compiled-in tables.
//   build/dev-symbol-release/bench/symbol_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "symbol/hwr/scr_engine.h"
#include "symbol/hwr/scr_interface.h"
#include "symbol/hwr/scr_recog.h"
#include "symbol/jni/sfinder_handle.h"
#include "symbol/hwr/sfinder.h"
#include "symbol/tests/support/symbol_pages.h"
#include "tools/ink/rng.h"
#include "symbol/model/symbol_model_data.h"
#include "symbol/model/symbol_training.h"
#include "tools/ink/symbol_variety.h"

namespace {

symbol_model::SymbolModelData randomModel() {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> small(-60, 60), entry(-300, 300), weight(-5000, 5000);
  symbol_model::SymbolModelData m = symbol_model::placeholder();
  for (auto& v : m.prototypes) v = static_cast<std::int8_t>(small(rng));
  for (auto& v : m.matrix) v = static_cast<std::int16_t>(entry(rng));
  for (auto& v : m.weights) v = weight(rng);
  return m;
}

// A star-like window of five strokes in character points.
std::vector<unsigned char> window() {
  return {120, 10,  100, 80, 30,  80,  255, 0, 30,  80,  90,  130, 60, 220, 255, 0, 60, 220, 125, 160,
          190, 220, 255, 0,  190, 220, 160, 130, 220, 80,  255, 0,  220, 80,  150, 80, 120, 10,  255, 0,
          255, 255};
}

struct Area {
  alignas(8) unsigned char bytes[9548];
  HWR::MHW_GLOBAL_PARAMETER_SET* work() { return reinterpret_cast<HWR::MHW_GLOBAL_PARAMETER_SET*>(bytes); }
};

void BM_ClassifyWindow(benchmark::State& state) {
  const symbol_model::SymbolModelData model = randomModel();
  Area area;
  static const int token = 0;
  if (HWR::SCRInterface::RecognizeInitEx(area.work(), sizeof area.bytes, &token, 0, 0, 4096, 4096) != 0) std::abort();
  const std::vector<unsigned char> points = window();
  std::vector<unsigned char> copy;
  HWR::MHW_PDS_RECOG_RST result;
  for (auto _ : state) {
    copy = points;  // normalisation thins the points in place
    if (HWR::SCRRecog::RecognizeWithModel(model.view(), area.work(), copy.data(), short(copy.size() / 2), 0, &result,
                                          0) != 100)
      std::abort();
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_ClassifyWindow)->Unit(benchmark::kMicrosecond);

void BM_FeaturesOnly(benchmark::State& state) {
  alignas(8) unsigned char scratch[6000];
  unsigned char x[1024], y[1024], features[784];
  MHW_ONLINE_CHAR_DATA character;
  character.x = x;
  character.y = y;
  const std::vector<unsigned char> points = window();
  std::vector<unsigned char> copy;
  for (auto _ : state) {
    copy = points;
    if (HWR::SCRPreproc::NormalizeOnlineCharacter(copy.data(), short(copy.size() / 2), 0, &character, scratch,
                                                  sizeof scratch) < 1 ||
        HWR::SCRFeature::ExtractCharacterFeatures(&character, features, scratch, sizeof scratch) != 784)
      std::abort();
    benchmark::DoNotOptimize(features);
  }
}
BENCHMARK(BM_FeaturesOnly)->Unit(benchmark::kMicrosecond);

// A generated page of about 800 strokes (CJK-like characters with a few symbols among them), added one
// stroke per call as Java does, then KWSF_Recog's work: the whole detection with a model built from
// the generator's symbols. Budget: 100 ms on one core.
void BM_RecogPage(benchmark::State& state) {
  static const symbol_model::SymbolModelData model = symbol_pages::trainedModel();
  static const HWR::SymbolModel view = model.view();
  HWR::SFinderInterface::SetModelForTesting(&view);
  symbol_pages::Page page = symbol_pages::makePage(11, 150, true);
  page.strokes.resize(800);
  HWR::SFinderHandle* handle = HWR::sfinder_handle::Init();
  for (const auto& stroke : page.strokes) {
    const std::vector<std::int16_t> values = symbol_pages::javaStroke(stroke);
    const int n = static_cast<int>(values.size());
    if (HWR::sfinder_handle::AddStroke(handle, values.data(), n, n) != 0) std::abort();
  }
  std::u16string codes;
  for (auto _ : state) {
    if (!HWR::sfinder_handle::Recog(handle, codes)) std::abort();
    benchmark::DoNotOptimize(codes);
  }
  state.counters["symbols"] = static_cast<double>(codes.size());
  state.counters["pairs"] = handle->valueCount / 2;
  HWR::sfinder_handle::Close(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(handle)));
  HWR::SFinderInterface::SetModelForTesting(nullptr);
}
BENCHMARK(BM_RecogPage)->Unit(benchmark::kMillisecond);

// A page of the ink tools' composer cut to 300 strokes (train-style CJK, Hangul, Latin and digit text
// with a finder symbol or look-alike for one character in ten), through the whole detection with the
// compiled-in tables. Counters: the window extensions the detection looks at, the windows that reach
// the classifier, and their share.
void BM_DetectComposedPage(benchmark::State& state) {
  static symbol_training::Sources sources;
  std::string error;
  if (!sources.library && !symbol_training::loadSources(INK_HANZI_DIR, &sources, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  ink::Page page;
  for (std::uint64_t seed = 0; page.strokes.size() < 300; ++seed)
    page = symbol_training::makePage(sources, ink::Style::Train, 0.1f, ink::sampleSeed(300, seed));
  page.strokes.resize(300);
  const std::vector<std::uint16_t> pairs = symbol_training::pagePairs(page);
  long extensions = 0, classified = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    extensions = classified = 0;
    found = symbol_training::detect(pairs, nullptr, [&](const unsigned char*, int, int, int) { ++classified; },
                                    &extensions)
                .size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["pairs"] = static_cast<double>(pairs.size() / 2);
  state.counters["extensions"] = static_cast<double>(extensions);
  state.counters["classified"] = static_cast<double>(classified);
  state.counters["share"] = extensions ? static_cast<double>(classified) / static_cast<double>(extensions) : 0.0;
  state.counters["symbols"] = static_cast<double>(found);
}
BENCHMARK(BM_DetectComposedPage)->Unit(benchmark::kMillisecond);

// Whole notes pages as a user fills them (held-out writers, 150-400 strokes, 15-40 % drawings, a
// finder symbol or look-alike for one character in ten, drawn with the variety people give them),
// each through the whole detection with the compiled-in tables, as KWSF_Recog runs it on a page (in
// runs of whole strokes when one detection cannot read it all). Argument: the page (seed 4004);
// counters: its pairs, runs, strokes, windows classified, symbols found.
void BM_DetectNotesPage(benchmark::State& state) {
  static symbol_training::Sources sources;
  std::string error;
  if (!sources.library && !symbol_training::loadSources(INK_HANZI_DIR, &sources, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const ink::SymbolVariety variety = ink::peopleSymbolVariety();
  const ink::Page page = symbol_training::makePage(sources, ink::Style::WriterHeldOut, 0.1f,
                                                   ink::sampleSeed(4004, static_cast<std::uint64_t>(state.range(0))), &variety);
  const std::vector<std::uint16_t> pairs = symbol_training::pagePairs(page);
  long classified = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    classified = 0;
    found = symbol_training::detect(pairs, nullptr, [&](const unsigned char*, int, int, int) { ++classified; }).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["pairs"] = static_cast<double>(pairs.size() / 2);
  state.counters["runs"] = static_cast<double>(HWR::PageRuns(pairs.data(), pairs.size() / 2).size());
  state.counters["strokes"] = static_cast<double>(page.strokes.size());
  state.counters["classified"] = static_cast<double>(classified);
  state.counters["symbols"] = static_cast<double>(found);
}
BENCHMARK(BM_DetectNotesPage)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
