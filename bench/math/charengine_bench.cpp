// One character recognised by the prototype classifier with a library of realistic size (250
// classes, 16 prototypes each, E = 128, one cluster per class), against an exhaustive search of every
// prototype in the same run. Goal: under 0.5 ms per character on one core.
//   build/release/bench/math_charengine_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "mhw_engine.h"
#include "mhw_features.h"
#include "mhw_model_writer.h"
#include "mhw_recog_lib.h"
#include "synthetic_glyphs.h"

namespace {

constexpr int kClasses = 250, kPerClass = 16, kE = 128;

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
  for (int c = 0; c < kClasses; ++c) {
    s.classCodes.push_back(static_cast<uint16_t>(0x100 + c));
    s.classMasks.push_back(1);
    std::vector<int> middle(kE);
    for (int& m : middle) m = centre(rng);
    s.clusterStarts.push_back(c * kPerClass);
    for (int p = 0; p < kPerClass; ++p) {
      s.members.push_back(static_cast<uint16_t>(c * kPerClass + p));
      s.protoClass.push_back(static_cast<uint16_t>(c));
      for (int k = 0; k < kE; ++k) s.plainProtos.push_back(static_cast<int8_t>(middle[k] + spread(rng)));
    }
    for (int k = 0; k < kE; ++k) s.plainCentres.push_back(static_cast<int8_t>(middle[k]));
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
      mhw_test::toCharPoints(mhw_test::drawSample(mhw_test::glyphClasses()[3], 42));
  Fixture() {
    if (WTRecognizeInitEx(area, static_cast<int32_t>(memory.size() * 8), library.data(), 0, 0, 2400, 2400) != 0)
      std::abort();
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

}  // namespace

BENCHMARK_MAIN();
