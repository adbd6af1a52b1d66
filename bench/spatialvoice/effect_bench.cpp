// Benchmark of the whole effect, 16-bit stereo at 48000 and 96000 Hz: one preset-2 transition (the
// renderer runs throughout: 131072 frames at the inner rate, 2.73 s of audio), in 256-frame calls.
// Reported as a real-time factor on one core.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "spatialvoice/auvira_3dposition.h"

namespace {

void BM_EffectPresetTransition(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  const int frames = rate > 48000 ? 2 * 131072 : 131072;
  std::vector<int16_t> in(2 * frames), out(2 * frames);
  uint32_t seed = 99;
  for (auto& s : in) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<int16_t>(static_cast<int32_t>(seed) >> 19);
  }
  Auvira_3DPosisiton_Interface* effect = Auvira_3DPosisiton_Factory::Create();
  for (auto _ : state) {
    state.PauseTiming();
    effect->Init(rate, 0);
    effect->SetPar(2);
    state.ResumeTiming();
    for (int at = 0; at < frames; at += 256) effect->Exe(&out[2 * at], &in[2 * at], 256);
    benchmark::DoNotOptimize(out.data());
  }
  Auvira_3DPosisiton_Factory::Destroy(effect);
  const double seconds = static_cast<double>(frames) / rate;
  state.counters["x_realtime"] = benchmark::Counter(seconds * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EffectPresetTransition)->Arg(48000)->Arg(96000)->Unit(benchmark::kMillisecond);

}  // namespace
