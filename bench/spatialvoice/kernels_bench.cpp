// Benchmarks of the voice effect's kernels: the 512-point transform pair of one block (forward of two
// real blocks, inverse of two spectra) and the limiter on one 256-frame block. The real-time budget of
// one block is 256 / 48000 s = 5.33 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "spatialvoice/vexa_state.h"
#include "spatialvoice/vr2d_limiter.h"

namespace {

std::vector<int32_t> signal(int n, uint32_t seed) {
  std::vector<int32_t> v(n);
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    v[i] = static_cast<int32_t>(seed) >> 2;   // up to 2^29: twice full scale of Q3.28
  }
  return v;
}

void BM_TransformPair512(benchmark::State& state) {
  const std::vector<int32_t> a = signal(256, 1), b = signal(256, 2);  // about full scale after the mono mix
  std::vector<int32_t> A(1024), B(1024), work(1024), outA(256), outB(256);
  for (auto _ : state) {
    block_fft_ols(a.data(), b.data(), A.data(), B.data(), &vr2d_depTab, work.data());
    block_ifft_ols(outA.data(), outB.data(), A.data(), B.data(), &vr2d_depTab, work.data());
    benchmark::DoNotOptimize(outA.data());
  }
  state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_TransformPair512);

void BM_LimiterBlock256(benchmark::State& state) {
  std::unique_ptr<Vexa2DVoiceRC_t, void (*)(Vexa2DVoiceRC_t*)> st(Auvira_2DVoiceRCSound_Init(),
                                                                  Auvira_2DVoiceRCSound_DeInit);
  st->rate = 48000;
  st->chan->count = 256;
  vr2d_Table_init(st.get());
  vr2d_limiter_init(st.get());
  // Twice full scale, so that every frame computes and applies a gain.
  const std::vector<int32_t> x = signal(256, 3);
  for (auto _ : state) {
    for (int i = 0; i < 256; ++i) {
      st->chan->left[i] = x[i];
      st->chan->right[i] = -x[i];
    }
    vr2d_limiter_proc(st.get());
    benchmark::DoNotOptimize(st->chan->left);
  }
  state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_LimiterBlock256);

}  // namespace


