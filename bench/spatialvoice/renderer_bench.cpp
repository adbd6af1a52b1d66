// Benchmark of the voice renderer over 10 s of 48000 Hz stereo, against a direct time-domain
// convolution of the same signal with the same 3,840-tap responses (256-tap head response followed by
// the 3,584-tap room response, per ear), measured in the same run. Real time for 10 s is 10 s.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "auvira_2dvoicerc.h"
#include "vr2d_responses.h"

namespace {

const int kRate = 48000;
const int kFrames = 10 * kRate;
const int kTaps = 3840;

std::vector<int16_t> stereoSignal() {
  std::vector<int16_t> v(2 * kFrames);
  uint32_t seed = 12345;
  for (auto& s : v) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<int16_t>(static_cast<int32_t>(seed) >> 20);
  }
  return v;
}

void BM_RendererTenSeconds(benchmark::State& state) {
  const std::vector<int16_t> in = stereoSignal();
  std::vector<int16_t> out(in.size());
  Auvira_2DVoiceRC_Interface* r = Auvira_2DVoiceRC_Factory::Create();
  r->Init(kRate);
  r->SetPar(2, 0x7FFFFFFF, 14);
  for (auto _ : state) {
    for (int at = 0; at < kFrames; at += 256) {
      r->SetListenerLookAt(30);
      r->Exe(&out[2 * at], &in[2 * at], &in[2 * at], &in[2 * at], 256);
    }
    benchmark::DoNotOptimize(out.data());
  }
  Auvira_2DVoiceRC_Factory::Destroy(r);
  state.counters["x_realtime"] = benchmark::Counter(10.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RendererTenSeconds)->Unit(benchmark::kMillisecond);

// The same filtering done sample by sample: each ear's 3,840 taps (taken as 16-bit integers) applied to
// the mono mix with a 64-bit accumulator.
void BM_DirectConvolutionTenSeconds(benchmark::State& state) {
  const std::vector<int16_t> in = stereoSignal();
  std::vector<int32_t> mono(kFrames + kTaps, 0);
  for (int i = 0; i < kFrames; ++i) mono[kTaps + i] = (in[2 * i] + in[2 * i + 1]) / 2;
  std::vector<int16_t> taps[2] = {std::vector<int16_t>(kTaps), std::vector<int16_t>(kTaps)};
  // Any 3,840 values cost the same; take them from the response tables' bytes.
  for (int e = 0; e < 2; ++e)
    for (int t = 0; t < kTaps; ++t) taps[e][t] = (e ? hrirRGHT : hrirLEFT)[t];
  std::vector<int16_t> out(2 * kFrames);
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) {
      const int32_t* x = &mono[kTaps + i];
      for (int e = 0; e < 2; ++e) {
        int64_t acc = 0;
        for (int t = 0; t < kTaps; ++t) acc += static_cast<int64_t>(x[-t]) * taps[e][t];
        out[2 * i + e] = static_cast<int16_t>(acc >> 13);
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(10.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DirectConvolutionTenSeconds)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
