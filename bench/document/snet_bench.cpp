// Time per row of a network of the size the layout classifier uses: two bidirectional GRU layers of
// 64 units over 16 features, a dense layer to two classes and a softmax, over a page of 500 rows.
// The baseline is the recurrent matrix-vector product of Vector::addProduct, against the regrouped
// product that the GRU runs per step.
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>

#include "document/tests/layout_models.h"
#include "document/tests/network_fixtures.h"
#include "document/snet/classifier.h"
#include "document/snet/common/packed_rows.h"
#include "document/snet/format/sbf_reader.h"

namespace {

using namespace snet;

constexpr unsigned kFeatures = 16, kUnits = 64, kRows = 500;

std::shared_ptr<layer::Layer> realisticNetwork() {
  std::istringstream in(layout_models::realisticNetwork(1));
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

void BM_RecurrentProductPacked(benchmark::State& state) {
  std::mt19937 rng(3);
  const common::PackedRows u(testing::randomMatrix(rng, kUnits, kUnits));
  const common::Vector h = testing::randomVector(rng, kUnits);
  common::Vector out(kUnits, 0.0f);
  for (auto _ : state) {
    u.addProducts(out.data(), h.data());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RecurrentProductPacked);

void BM_RecurrentProductPlain(benchmark::State& state) {
  std::mt19937 rng(3);
  const common::Matrix u = testing::randomMatrix(rng, kUnits, kUnits);
  const common::Vector h = testing::randomVector(rng, kUnits);
  common::Vector out(kUnits, 0.0f);
  for (auto _ : state) {
    out.addProduct(h, u);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RecurrentProductPlain);

}  // namespace

