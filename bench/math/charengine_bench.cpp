// One character recognised by the prototype classifier with a library of realistic size (250
// classes, 16 prototypes each, E = 128, one cluster per class) that holds the character's own class,
// against an exhaustive search of every prototype in the same run (the peer: what the classifier's
// pruning saves). Goal: under 0.5 ms per character on one core.
// The committed models (math/model/data) on characters of every class drawn by the ink synthesizer:
// the prototype classifier through WTRecognizeEx2, the DBN beside it.
//   build/release/bench/math_charengine_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "math/model/char_eval.h"
#include "math/model/char_samples.h"
#include "charengine/mhw_engine.h"
#include "charengine/mhw_features.h"
#include "charengine/mhw_recog_lib.h"
#include "charengine/testing/synthetic_glyphs.h"
#include "charengine/writer/mhw_model_writer.h"

namespace {

constexpr int kClasses = 250, kPerClass = 16, kE = 128;

constexpr uint32_t kBenchSeed = 42;   // the benchmarked sample; the prototypes come from other seeds
constexpr size_t kBenchGlyph = 3;

// 250 classes, 16 prototypes each, E = 128, with a random projection. The first ten classes are the
// synthetic glyph classes, their prototypes the projections of sixteen real samples each (none of them
// the benchmarked one), so the benchmarked character meets its own class among 240 random decoys and
// the search takes the path it takes on real ink (a close cluster, a narrow field of leaders).
mhw::RecogLibraryModel realisticLibrary() {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> coefficient(-40, 40), spread(-25, 25), centre(-60, 60);
  mhw::RecogLibraryModel s;
  s.type = 1;
  s.reducedDim = kE;
  s.centreDim = kE;
  s.subspaceCount = kE;
  s.transform16.resize(static_cast<size_t>(kE) * 784);
  for (auto& v : s.transform16) v = static_cast<int16_t>(coefficient(rng) * 16);
  MHW_RECOG_LIB_INFO projection{};
  projection.type = 1;
  projection.reducedDim = kE;
  projection.transform16 = s.transform16.data();
  projection.transformOffset = s.transformOffset;

  // Glyph codes are below 0x100, so classes stay in ascending code order.
  std::vector<std::pair<uint16_t, size_t>> glyphs;
  const auto& classes = mhw_test::glyphClasses();
  for (size_t g = 0; g < classes.size(); ++g) glyphs.emplace_back(classes[g].code, g);
  std::sort(glyphs.begin(), glyphs.end());
  for (int c = 0; c < kClasses; ++c) {
    const bool isGlyph = c < static_cast<int>(glyphs.size());
    s.classCodes.push_back(isGlyph ? glyphs[c].first : static_cast<uint16_t>(0x100 + c));
    s.classMasks.push_back(1);
    s.clusterStarts.push_back(c * kPerClass);
    std::vector<int> sum(kE, 0);
    std::vector<int> middle(kE);
    for (int& m : middle) m = centre(rng);
    for (int p = 0, seed = 1000; p < kPerClass; ++p) {
      s.members.push_back(static_cast<uint16_t>(c * kPerClass + p));
      s.protoClass.push_back(static_cast<uint16_t>(c));
      int8_t y[kE];
      if (isGlyph) {
        uint8_t features[784];
        while (!mhw_test::sampleFeatures(mhw_test::drawSample(classes[glyphs[c].second], seed++), features)) {
        }
        MhwProjectFeatures(&projection, features, y);
      } else {
        for (int k = 0; k < kE; ++k) y[k] = static_cast<int8_t>(middle[k] + spread(rng));
      }
      s.plainProtos.insert(s.plainProtos.end(), y, y + kE);
      for (int k = 0; k < kE; ++k) sum[k] += y[k];
    }
    for (int k = 0; k < kE; ++k) s.plainCentres.push_back(static_cast<int8_t>(sum[k] / kPerClass));
    s.clusterMasks.push_back(1);
  }
  s.clusterStarts.push_back(kClasses * kPerClass);
  return s;
}

struct Fixture {
  std::vector<uint32_t> library = mhw::writeRecogLibrary(realisticLibrary());
  std::vector<uint64_t> memory = std::vector<uint64_t>((WTGetRamSize() + 7) / 8);
  MHW_GLOBAL_PARAMETER_SET* area = reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(memory.data());
  std::vector<MHW_CHAR_POINT> character =
      mhw_test::toCharPoints(mhw_test::drawSample(mhw_test::glyphClasses()[kBenchGlyph], kBenchSeed));
  Fixture() {
    if (WTRecognizeInitEx(area, static_cast<int32_t>(memory.size() * 8), library.data(), 0, 0, 2400, 2400) != 0)
      std::abort();
    // The figure means something only if the search finds the character's own class.
    std::vector<MHW_CHAR_POINT> points = character;
    std::vector<uint16_t> codes(32);
    if (WTRecognize(points.data(), static_cast<int32_t>(points.size()), codes.data(), area) != MHW_OK ||
        codes[0] != mhw_test::glyphClasses()[kBenchGlyph].code) {
      std::fprintf(stderr, "the benchmarked character is not recognised as its own class (got 0x%x)\n", codes[0]);
      std::abort();
    }
  }
};

void BM_RecognizeCharacter(benchmark::State& state) {
  Fixture f;
  std::vector<uint16_t> codes(32);
  for (auto _ : state) {
    std::vector<MHW_CHAR_POINT> points = f.character;  // recognition may thin its input in place
    benchmark::DoNotOptimize(WTRecognize(points.data(), static_cast<int32_t>(points.size()), codes.data(), f.area));
  }
}
BENCHMARK(BM_RecognizeCharacter)->Unit(benchmark::kMicrosecond);

// Baseline: the same features, projection and every one of the 4,000 prototypes measured in full.
void BM_ExhaustiveSearch(benchmark::State& state) {
  Fixture f;
  MHW_RECOG_LIB_INFO lib;
  std::memcpy(&lib, f.area->libInfo.bytes, sizeof lib);
  std::vector<uint8_t> xs(1024), ys(1024), features(784);
  std::vector<uint16_t> work(4096);
  std::vector<int8_t> y(kE);
  for (auto _ : state) {
    std::vector<MHW_CHAR_POINT> points = f.character;
    MHW_ONLINE_CHAR_DATA data{};
    data.x = xs.data();
    data.y = ys.data();
    NormalizeOnlineCharacter(points.data(), static_cast<int>(points.size()), 0, &data, work.data(), 8192);
    ExtractCharacterFeatures(&data, features.data(), work.data(), 8192);
    MhwProjectFeatures(&lib, features.data(), y.data());
    uint32_t best = UINT32_MAX;
    uint16_t bestClass = 0;
    for (int p = 0; p < kClasses * kPerClass; ++p) {
      const uint32_t d = EuclideanDistance2_CC(y.data(), lib.plainProtos + p * kE, kE, 0);
      if (d < best) {
        best = d;
        bestClass = lib.protoClass[p];
      }
    }
    benchmark::DoNotOptimize(bestClass);
  }
}
BENCHMARK(BM_ExhaustiveSearch)->Unit(benchmark::kMicrosecond);

// One train-style character of each of the 247 classes, recognized in turn.
struct CommittedFixture {
  std::vector<uint32_t> library = mhw_model::readBlock(MHW_MODEL_DIR "/mhw_recog_library.bin");
  std::vector<uint32_t> dbn = mhw_model::readBlock(MHW_MODEL_DIR "/mhw_dbn.bin");
  std::vector<std::vector<MHW_INK_POINT>> characters;
  CommittedFixture() {
    mhw_model::CharSampler sampler;
    std::string error;
    if (library.empty() || dbn.empty() || !sampler.load(&error)) {
      std::fprintf(stderr, "committed models or glyph library missing %s\n", error.c_str());
      std::abort();
    }
    for (size_t c = 0; c < mhw_model::recognizerCodes().size(); ++c)
      characters.push_back(sampler.ink(c, mhw_model::Split::Validation, 0, 4242));
  }
};

void BM_CommittedLibrary(benchmark::State& state) {
  CommittedFixture f;
  mhw_model::Classifiers classifiers(f.library, f.dbn);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(classifiers.prototype(f.characters[i++ % f.characters.size()]));
}
BENCHMARK(BM_CommittedLibrary)->Unit(benchmark::kMicrosecond);

void BM_CommittedDbn(benchmark::State& state) {
  CommittedFixture f;
  mhw_model::Classifiers classifiers(f.library, f.dbn);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(classifiers.dbn(f.characters[i++ % f.characters.size()]));
}
BENCHMARK(BM_CommittedDbn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
