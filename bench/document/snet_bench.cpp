// Time per row of a network of the size the layout classifier uses: two bidirectional GRU layers of
// 64 units over 16 features, a dense layer to two classes and a softmax, over a page of 500 rows.
// The baseline is the same recurrent matrix-vector product done one row at a time, to show what the
// four-row blocking of the inner loop buys.
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>

#include "network_fixtures.h"
#include "snet/classifier.h"
#include "snet/format/sbf_reader.h"

namespace {

using namespace snet;

constexpr unsigned kFeatures = 16, kUnits = 64, kRows = 500;

std::shared_ptr<layer::Layer> realisticNetwork() {
  std::mt19937 rng(1);
  format::SbfWriter writer("bench");
  writer.gru(true, testing::randomGru(rng, kUnits, kFeatures))
      .gru(false, testing::randomGru(rng, kUnits, kFeatures))
      .skipList({})
      .gru(true, testing::randomGru(rng, kUnits, kUnits))
      .gru(false, testing::randomGru(rng, kUnits, kUnits))
      .dense(testing::randomMatrix(rng, 2, kUnits), testing::randomVector(rng, 2))
      .softmax();
  std::istringstream in(writer.network());
  std::string name;
  std::shared_ptr<layer::Layer> network;
  format::SbfReader::ErrorCode error;
  if (!format::SbfReader::read(in, name, network, error)) std::abort();
  return network;
}

void BM_NetworkPerRow(benchmark::State& state) {
  Classifier classifier(realisticNetwork(), 1);
  std::mt19937 rng(2);
  const common::Matrix input = testing::randomMatrix(rng, kRows, kFeatures, 2.0f);
  for (auto _ : state) benchmark::DoNotOptimize(classifier.isTargetClass(input));
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_NetworkPerRow)->Unit(benchmark::kMillisecond);

void BM_RecurrentProductBlocked(benchmark::State& state) {
  std::mt19937 rng(3);
  const common::Matrix u = testing::randomMatrix(rng, kUnits, kUnits);
  const common::Vector h = testing::randomVector(rng, kUnits);
  common::Vector out(kUnits, 0.0f);
  for (auto _ : state) {
    out.addProduct(h, u);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RecurrentProductBlocked);

void BM_RecurrentProductRowByRow(benchmark::State& state) {
  std::mt19937 rng(3);
  const common::Matrix u = testing::randomMatrix(rng, kUnits, kUnits);
  const common::Vector h = testing::randomVector(rng, kUnits);
  common::Vector out(kUnits, 0.0f);
  for (auto _ : state) {
    for (unsigned i = 0; i < kUnits; ++i) out[i] += u[i] * h;
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RecurrentProductRowByRow);

}  // namespace

BENCHMARK_MAIN();
