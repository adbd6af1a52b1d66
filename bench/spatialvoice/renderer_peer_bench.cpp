// The voice renderer against the convolution a user would otherwise pick: a uniformly partitioned
// overlap-save convolution in float on FFTW3 (512-point real transforms planned with FFTW_MEASURE,
// blocks of 256, 15 partitions of 256 taps per ear, a frequency-domain delay line of input spectra), with
// the same 3,840-tap responses per ear: the head-related response of the direction followed by the
// 3,584-tap room response, taken from the renderer's own tables. Both turn 10 s of 48000 Hz 16-bit
// stereo into binaural 16-bit stereo in 256-frame calls, for 1 and for 16 sources (each source its own
// input and direction, the outputs summed into one stereo bus).
//
// The peer renders a fixed direction and needs no cross-fade; the renderer renders the same fixed
// direction (the angle is sent before every block, as its positioning layer does). The peer's
// multiply-accumulate loop is compiled at -O3 so that it vectorises (bench/spatialvoice/CMakeLists.txt).
//
// Run the two interleaved: --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "auvira_2dvoicerc.h"
#include "sv_dispatch.h"
#include "vr2d_responses.h"

namespace {

const int kRate = 48000;
const int kFrames = 10 * kRate;
const int kBlock = 256;
const int kFft = 512;
const int kBins = 257;
const int kParts = 15;   // 3,840 taps
const int kTaps = kParts * kBlock;

std::vector<int16_t> stereoSignal(uint32_t seed) {
  std::vector<int16_t> v(2 * kFrames);
  for (auto& s : v) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<int16_t>(static_cast<int32_t>(seed) >> 20);
  }
  return v;
}

int angleOfSource(int s) { return -150 + 20 * s; }

// ---- Ours ----

void runRenderer(benchmark::State& state, bool reference) {
  const int sources = static_cast<int>(state.range(0));
  const sv::KernelLevel level = reference ? sv::KernelLevel::kScalar : sv::bestKernelLevel();
  sv::useKernels(level);
  std::vector<std::vector<int16_t>> in;
  std::vector<Auvira_2DVoiceRC_Interface*> r;
  for (int s = 0; s < sources; ++s) {
    in.push_back(stereoSignal(12345 + s));
    r.push_back(Auvira_2DVoiceRC_Factory::Create());
    r.back()->Init(kRate);
    r.back()->SetPar(2, 0x7FFFFFFF, 14);
  }
  std::vector<int16_t> block(2 * kBlock), out(2 * kFrames);
  std::vector<int32_t> bus(2 * kBlock);
  for (auto _ : state) {
    for (int at = 0; at < kFrames; at += kBlock) {
      std::fill(bus.begin(), bus.end(), 0);
      for (int s = 0; s < sources; ++s) {
        const int16_t* x = &in[s][2 * at];
        r[s]->SetListenerLookAt(angleOfSource(s));
        r[s]->Exe(block.data(), x, x, x, kBlock);
        for (int i = 0; i < 2 * kBlock; ++i) bus[i] += block[i];
      }
      for (int i = 0; i < 2 * kBlock; ++i) out[2 * at + i] = static_cast<int16_t>(std::clamp(bus[i], -32768, 32767));
    }
    benchmark::DoNotOptimize(out.data());
  }
  for (auto* x : r) Auvira_2DVoiceRC_Factory::Destroy(x);
  sv::useKernels(sv::bestKernelLevel());
  state.counters["x_realtime"] = benchmark::Counter(10.0 * state.iterations(), benchmark::Counter::kIsRate);
  state.SetLabel(sv::kernels().name);
}

void BM_Renderer(benchmark::State& state) { runRenderer(state, false); }
void BM_RendererScalarReference(benchmark::State& state) { runRenderer(state, true); }

// ---- The peer ----

struct FloatArray {
  explicit FloatArray(size_t n) : p(static_cast<float*>(fftwf_malloc(sizeof(float) * n))) { std::fill(p, p + n, 0.0f); }
  ~FloatArray() { fftwf_free(p); }
  FloatArray(const FloatArray&) = delete;
  FloatArray& operator=(const FloatArray&) = delete;
  float* p;
};

// Transform plans shared by every source (FFTW's new-array execute functions).
struct Plans {
  Plans() : time(kFft), spec(2 * kBins) {
    forward = fftwf_plan_dft_r2c_1d(kFft, time.p, reinterpret_cast<fftwf_complex*>(spec.p), FFTW_MEASURE);
    inverse = fftwf_plan_dft_c2r_1d(kFft, reinterpret_cast<fftwf_complex*>(spec.p), time.p, FFTW_MEASURE);
  }
  ~Plans() {
    fftwf_destroy_plan(forward);
    fftwf_destroy_plan(inverse);
  }
  FloatArray time, spec;
  fftwf_plan forward, inverse;
};

// The 512-sample frame of a Q13 table spectrum (inverse real transform, unnormalised FFTW / 512).
std::vector<float> tableFrame(const Plans& plans, const int16_t* spectrum) {
  FloatArray spec(2 * kBins), time(kFft);
  for (int i = 0; i < 2 * kBins; ++i) spec.p[i] = spectrum[i] / 8192.0f;
  fftwf_execute_dft_c2r(plans.inverse, reinterpret_cast<fftwf_complex*>(spec.p), time.p);
  std::vector<float> f(time.p, time.p + kFft);
  for (float& v : f) v /= kFft;
  return f;
}

// One ear's 3,840 taps for direction dir: the head-related response (upper half of its frame), then the
// room segments r0 ... r13 (upper halves of the room partitions 0 ... 13).
std::vector<float> earResponse(const Plans& plans, int ear, int dir) {
  std::vector<float> h(kTaps);
  const std::vector<float> head = tableFrame(plans, (ear ? hrirRGHT : hrirLEFT) + dir * kBins * 2);
  std::copy(head.begin() + kBlock, head.end(), h.begin());
  for (int j = 0; j < kParts - 1; ++j) {
    const std::vector<float> room = tableFrame(plans, (ear ? brirRGHT_48k : brirLEFT_48k) + j * kBins * 2);
    std::copy(room.begin() + kBlock, room.end(), h.begin() + kBlock * (j + 1));
  }
  return h;
}

class FftwConvolver {
 public:
  FftwConvolver(const Plans& plans, int dir) : plans_(plans), frame_(kFft), out_(kFft), acc_(2 * kBins) {
    for (int e = 0; e < 2; ++e) {
      const std::vector<float> h = earResponse(plans, e, dir);
      for (int j = 0; j < kParts; ++j) {
        filter_[e].push_back(std::make_unique<FloatArray>(2 * kBins));
        FloatArray t(kFft);
        std::copy(h.begin() + kBlock * j, h.begin() + kBlock * (j + 1), t.p);
        fftwf_execute_dft_r2c(plans.forward, t.p, reinterpret_cast<fftwf_complex*>(filter_[e][j]->p));
        // The 1 / 512 of the unnormalised inverse goes into the filters.
        for (int i = 0; i < 2 * kBins; ++i) filter_[e][j]->p[i] /= kFft;
      }
    }
    for (int j = 0; j < kParts; ++j) history_.push_back(std::make_unique<FloatArray>(2 * kBins));
  }

  // Renders 256 stereo frames (mono mix in) into two float channels of 256 samples.
  void block(const int16_t* in, float* left, float* right) {
    std::copy(frame_.p + kBlock, frame_.p + kFft, frame_.p);
    for (int i = 0; i < kBlock; ++i) frame_.p[kBlock + i] = 0.5f * (in[2 * i] + in[2 * i + 1]);
    newest_ = (newest_ + kParts - 1) % kParts;
    fftwf_execute_dft_r2c(plans_.forward, frame_.p, reinterpret_cast<fftwf_complex*>(history_[newest_]->p));
    for (int e = 0; e < 2; ++e) {
      std::fill(acc_.p, acc_.p + 2 * kBins, 0.0f);
      for (int j = 0; j < kParts; ++j) mac(filter_[e][j]->p, history_[(newest_ + j) % kParts]->p, acc_.p);
      fftwf_execute_dft_c2r(plans_.inverse, reinterpret_cast<fftwf_complex*>(acc_.p), out_.p);
      std::copy(out_.p + kBlock, out_.p + kFft, e ? right : left);
    }
  }

 private:
  static void mac(const float* __restrict h, const float* __restrict x, float* __restrict acc) {
    for (int k = 0; k < kBins; ++k) {
      const float xr = x[2 * k], xi = x[2 * k + 1], hr = h[2 * k], hi = h[2 * k + 1];
      acc[2 * k] += xr * hr - xi * hi;
      acc[2 * k + 1] += xr * hi + xi * hr;
    }
  }

  const Plans& plans_;
  FloatArray frame_, out_, acc_;
  std::vector<std::unique_ptr<FloatArray>> filter_[2], history_;
  int newest_ = 0;
};

void BM_FftwPartitioned(benchmark::State& state) {
  const int sources = static_cast<int>(state.range(0));
  Plans plans;
  std::vector<std::vector<int16_t>> in;
  std::vector<std::unique_ptr<FftwConvolver>> conv;
  for (int s = 0; s < sources; ++s) {
    in.push_back(stereoSignal(12345 + s));
    conv.push_back(std::make_unique<FftwConvolver>(plans, vr2d_direction_for_angle(angleOfSource(s))));
  }
  const float gain = 1.27f;
  std::vector<float> left(kBlock), right(kBlock), busL(kBlock), busR(kBlock);
  std::vector<int16_t> out(2 * kFrames);
  for (auto _ : state) {
    for (int at = 0; at < kFrames; at += kBlock) {
      std::fill(busL.begin(), busL.end(), 0.0f);
      std::fill(busR.begin(), busR.end(), 0.0f);
      for (int s = 0; s < sources; ++s) {
        conv[s]->block(&in[s][2 * at], left.data(), right.data());
        for (int i = 0; i < kBlock; ++i) {
          busL[i] += left[i];
          busR[i] += right[i];
        }
      }
      for (int i = 0; i < kBlock; ++i) {
        out[2 * (at + i)] = static_cast<int16_t>(std::clamp(gain * busL[i], -32768.0f, 32767.0f));
        out[2 * (at + i) + 1] = static_cast<int16_t>(std::clamp(gain * busR[i], -32768.0f, 32767.0f));
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(10.0 * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Renderer)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FftwPartitioned)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererScalarReference)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
