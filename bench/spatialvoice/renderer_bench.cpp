// Benchmark of the voice renderer over 10 s of 48000 Hz stereo, against a direct time-domain
// convolution of the same signal with the same 3,840-tap responses (256-tap head response followed by
// the 3,584-tap room response, per ear), measured in the same run. Real time for 10 s is 10 s.
//
// The peer is BM_FloatDirectConvolutionTenSeconds: the float convolution a user would write, in a form
// that the compiler vectorises under the project's own flags (no fast-math, no FMA contraction), so
// the ratio is renderer against the strongest plain direct convolution. The integer loop
// (BM_IntegerDirectConvolutionTenSeconds) is the renderer's own arithmetic done directly and is kept
// for that comparison only: it does not vectorise.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "spatialvoice/auvira_2dvoicerc.h"
#include "spatialvoice/vr2d_responses.h"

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

// The same filtering done sample by sample in the renderer's integer arithmetic: each ear's 3,840 taps
// (taken as 16-bit integers) applied to the mono mix with a 64-bit accumulator. Scalar code.
void BM_IntegerDirectConvolutionTenSeconds(benchmark::State& state) {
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
BENCHMARK(BM_IntegerDirectConvolutionTenSeconds)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peer: the same taps and the same mono mix in float. A plain dot product per output does not
// vectorise without reassociating the sum (fast-math), so this computes a block of 128 outputs at once:
// for every four taps, each of the block's accumulators gains four products, added one after another
// in tap order (the sums are exactly those of the plain loop), which the compiler turns into
// elementwise vector multiplies and adds. Measured faster than blocks of 16 to 256 with one tap a pass.
void BM_FloatDirectConvolutionTenSeconds(benchmark::State& state) {
  constexpr int kBlock = 128;
  static_assert(kFrames % kBlock == 0 && kTaps % 4 == 0, "whole blocks");
  const std::vector<int16_t> in = stereoSignal();
  std::vector<float> mono(kFrames + kTaps, 0.0f);
  for (int i = 0; i < kFrames; ++i) mono[kTaps + i] = static_cast<float>((in[2 * i] + in[2 * i + 1]) / 2);
  std::vector<float> taps[2] = {std::vector<float>(kTaps), std::vector<float>(kTaps)};
  for (int e = 0; e < 2; ++e)
    for (int t = 0; t < kTaps; ++t) taps[e][t] = static_cast<float>((e ? hrirRGHT : hrirLEFT)[t]) / 8192.0f;
  std::vector<int16_t> out(2 * kFrames);
  for (auto _ : state) {
    for (int i = 0; i < kFrames; i += kBlock) {
      for (int e = 0; e < 2; ++e) {
        float acc[kBlock] = {};
        const float* h = taps[e].data();
        for (int t = 0; t < kTaps; t += 4) {
          // x[k - j] is the input sample that tap t + j meets at output i + k (the first tap reads
          // mono[1] at the earliest, inside the zero history).
          const float* x = &mono[kTaps + i - t];
          const float h0 = h[t], h1 = h[t + 1], h2 = h[t + 2], h3 = h[t + 3];
          for (int k = 0; k < kBlock; ++k) acc[k] = acc[k] + x[k] * h0 + x[k - 1] * h1 + x[k - 2] * h2 + x[k - 3] * h3;
        }
        for (int k = 0; k < kBlock; ++k) {
          const float v = acc[k] > 32767.0f ? 32767.0f : acc[k] < -32768.0f ? -32768.0f : acc[k];
          out[2 * (i + k) + e] = static_cast<int16_t>(v);
        }
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(10.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FloatDirectConvolutionTenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
