// The voice renderer against the convolution a user would otherwise pick: a uniformly partitioned
// overlap-save convolution in float on FFTW3 (512-point real transforms planned with FFTW_MEASURE,
// blocks of 256, 15 partitions of 256 taps per ear, a frequency-domain delay line of input spectra),
// with the same 3,840-tap responses per ear: the head-related response of the direction followed by the
// 3,584-tap room response, taken from the renderer's own tables (its output matches the renderer's,
// delayed by the renderer's 512 frames, to about 58 dB). Both turn 10 s of 48000 Hz 16-bit stereo into
// binaural 16-bit stereo in 256-frame calls, for 1 and for 16 sources (each source its own input and
// direction, the outputs summed into one stereo bus).
//
// The peer renders a fixed direction and needs no cross-fade; the renderer renders the same fixed
// direction (the angle is sent before every block, as its positioning layer does), and, for reference,
// a moving one whose direction changes on every block (so that every block cross-fades two renderings).
// The peer's multiply-accumulate loop is compiled at -O3 so that it vectorises, for the x86-64 baseline
// (SSE2) in spatialvoice_peer_bench and for AVX2 in spatialvoice_peer_bench_avx2; FFTW chooses its own
// instruction set at run time, the renderer too (bench/spatialvoice/CMakeLists.txt).
//
// BM_RendererAgainstFftw/<sources>/<moving> alternates the two on the same core round by round and
// reports both medians and the median ratio; the other rows measure each alone.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "spatialvoice/auvira_2dvoicerc.h"
#include "spatialvoice/sv_dispatch.h"
#include "spatialvoice/vr2d_responses.h"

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

// Renders 10 s of every source and mixes them, as the renderer's users do: the angle sent before every
// block, 256-frame calls.
class OursRunner {
 public:
  // moving: the direction of every source moves 15 degrees on every other block.
  OursRunner(int sources, bool moving) : moving_(moving), block_(2 * kBlock), bus_(2 * kBlock), out_(2 * kFrames) {
    for (int s = 0; s < sources; ++s) {
      in_.push_back(stereoSignal(12345 + s));
      r_.push_back(Auvira_2DVoiceRC_Factory::Create());
      r_.back()->Init(kRate);
      r_.back()->SetPar(2, 0x7FFFFFFF, 14);
    }
  }
  ~OursRunner() {
    for (auto* x : r_) Auvira_2DVoiceRC_Factory::Destroy(x);
  }
  OursRunner(const OursRunner&) = delete;
  OursRunner& operator=(const OursRunner&) = delete;

  void run() {
    for (int at = 0; at < kFrames; at += kBlock) {
      std::fill(bus_.begin(), bus_.end(), 0);
      for (size_t s = 0; s < r_.size(); ++s) {
        const int16_t* x = &in_[s][2 * at];
        const int turn = moving_ && (at / kBlock) % 2 ? 15 : 0;
        r_[s]->SetListenerLookAt(angleOfSource(static_cast<int>(s)) + turn);
        r_[s]->Exe(block_.data(), x, x, x, kBlock);
        for (int i = 0; i < 2 * kBlock; ++i) bus_[i] += block_[i];
      }
      for (int i = 0; i < 2 * kBlock; ++i) out_[2 * at + i] = static_cast<int16_t>(std::clamp(bus_[i], -32768, 32767));
    }
    benchmark::DoNotOptimize(out_.data());
  }

 private:
  bool moving_;
  std::vector<std::vector<int16_t>> in_;
  std::vector<Auvira_2DVoiceRC_Interface*> r_;
  std::vector<int16_t> block_;
  std::vector<int32_t> bus_;
  std::vector<int16_t> out_;
};

void runRenderer(benchmark::State& state, sv::KernelLevel level) {
  sv::useKernels(level);
  state.SetLabel(sv::kernels().name);
  OursRunner ours(static_cast<int>(state.range(0)), false);
  for (auto _ : state) ours.run();
  sv::useKernels(sv::bestKernelLevel());
  state.counters["x_realtime"] = benchmark::Counter(10.0 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Renderer(benchmark::State& state) { runRenderer(state, sv::bestKernelLevel()); }
void BM_RendererScalarReference(benchmark::State& state) { runRenderer(state, sv::KernelLevel::kScalar); }
// The 128-bit form that every x86-64 CPU runs (where it is built).
void BM_RendererSse2(benchmark::State& state) {
  if (!sv::useKernels(sv::KernelLevel::kSse2)) {
    state.SkipWithError("no SSE2 form in this build");
    return;
  }
  runRenderer(state, sv::KernelLevel::kSse2);
}

// ---- The peer ----

struct FloatArray {
  explicit FloatArray(size_t n) : p(static_cast<float*>(fftwf_malloc(sizeof(float) * n))) { std::fill(p, p + n, 0.0f); }
  ~FloatArray() { fftwf_free(p); }
  FloatArray(const FloatArray&) = delete;
  FloatArray& operator=(const FloatArray&) = delete;
  float* p;
};

// The multiply-accumulate works on split spectra: the 257 real parts, then (from float kSpan on) the
// 257 imaginary parts, which lets it vectorise without shuffles (1.4 times as fast as the same loop on
// interleaved complex values with SSE2). The transforms stay on FFTW's interleaved arrays, where they run
// twice as fast as through its split-array interface; the spectra are split and joined around them.
const int kSpan = 264;

// Transform plans shared by every source (FFTW's new-array execute functions), with their interleaved
// work array.
struct Plans {
  Plans() : time(kFft), spec(2 * kBins) {
    forward = fftwf_plan_dft_r2c_1d(kFft, time.p, reinterpret_cast<fftwf_complex*>(spec.p), FFTW_MEASURE);
    inverse = fftwf_plan_dft_c2r_1d(kFft, reinterpret_cast<fftwf_complex*>(spec.p), time.p, FFTW_MEASURE);
  }
  ~Plans() {
    fftwf_destroy_plan(forward);
    fftwf_destroy_plan(inverse);
  }
  // The split spectrum of 512 samples.
  void toSpectrum(float* in, float* split) const {
    fftwf_execute_dft_r2c(forward, in, reinterpret_cast<fftwf_complex*>(spec.p));
    for (int k = 0; k < kBins; ++k) {
      split[k] = spec.p[2 * k];
      split[kSpan + k] = spec.p[2 * k + 1];
    }
  }
  // The 512 samples of a split spectrum (unnormalised).
  void toTime(const float* split, float* out) const {
    for (int k = 0; k < kBins; ++k) {
      spec.p[2 * k] = split[k];
      spec.p[2 * k + 1] = split[kSpan + k];
    }
    fftwf_execute_dft_c2r(inverse, reinterpret_cast<fftwf_complex*>(spec.p), out);
  }

  FloatArray time, spec;
  fftwf_plan forward, inverse;
};

// The 512-sample frame of a Q13 table spectrum (inverse real transform, unnormalised FFTW / 512).
std::vector<float> tableFrame(const Plans& plans, const int16_t* spectrum) {
  FloatArray spec(2 * kSpan), time(kFft);
  for (int k = 0; k < kBins; ++k) {
    spec.p[k] = spectrum[2 * k] / 8192.0f;
    spec.p[kSpan + k] = spectrum[2 * k + 1] / 8192.0f;
  }
  plans.toTime(spec.p, time.p);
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
  FftwConvolver(const Plans& plans, int dir) : plans_(plans), frame_(kFft), out_(kFft), acc_(2 * kSpan) {
    for (int e = 0; e < 2; ++e) {
      const std::vector<float> h = earResponse(plans, e, dir);
      for (int j = 0; j < kParts; ++j) {
        filter_[e].push_back(std::make_unique<FloatArray>(2 * kSpan));
        FloatArray t(kFft);
        std::copy(h.begin() + kBlock * j, h.begin() + kBlock * (j + 1), t.p);
        plans.toSpectrum(t.p, filter_[e][j]->p);
        // The 1 / 512 of the unnormalised inverse goes into the filters.
        for (int i = 0; i < 2 * kSpan; ++i) filter_[e][j]->p[i] /= kFft;
      }
    }
    for (int j = 0; j < kParts; ++j) history_.push_back(std::make_unique<FloatArray>(2 * kSpan));
  }

  // Renders 256 stereo frames (mono mix in) into two float channels of 256 samples.
  void block(const int16_t* in, float* left, float* right) {
    std::copy(frame_.p + kBlock, frame_.p + kFft, frame_.p);
    for (int i = 0; i < kBlock; ++i) frame_.p[kBlock + i] = 0.5f * (in[2 * i] + in[2 * i + 1]);
    newest_ = (newest_ + kParts - 1) % kParts;
    plans_.toSpectrum(frame_.p, history_[newest_]->p);
    for (int e = 0; e < 2; ++e) {
      std::fill(acc_.p, acc_.p + 2 * kSpan, 0.0f);
      for (int j = 0; j < kParts; ++j) {
        const float* h = filter_[e][j]->p;
        const float* x = history_[(newest_ + j) % kParts]->p;
        mac(h, h + kSpan, x, x + kSpan, acc_.p, acc_.p + kSpan);
      }
      plans_.toTime(acc_.p, out_.p);
      std::copy(out_.p + kBlock, out_.p + kFft, e ? right : left);
    }
  }

 private:
  static void mac(const float* __restrict hr, const float* __restrict hi, const float* __restrict xr,
                  const float* __restrict xi, float* __restrict ar, float* __restrict ai) {
    for (int k = 0; k < kBins; ++k) {
      ar[k] += xr[k] * hr[k] - xi[k] * hi[k];
      ai[k] += xr[k] * hi[k] + xi[k] * hr[k];
    }
  }

  const Plans& plans_;
  FloatArray frame_, out_, acc_;
  std::vector<std::unique_ptr<FloatArray>> filter_[2], history_;
  int newest_ = 0;
};

class PeerRunner {
 public:
  explicit PeerRunner(int sources) : left_(kBlock), right_(kBlock), busL_(kBlock), busR_(kBlock), out_(2 * kFrames) {
    for (int s = 0; s < sources; ++s) {
      in_.push_back(stereoSignal(12345 + s));
      conv_.push_back(std::make_unique<FftwConvolver>(plans_, vr2d_direction_for_angle(angleOfSource(s))));
    }
  }

  void run() {
    const float gain = 1.27f;
    for (int at = 0; at < kFrames; at += kBlock) {
      std::fill(busL_.begin(), busL_.end(), 0.0f);
      std::fill(busR_.begin(), busR_.end(), 0.0f);
      for (size_t s = 0; s < conv_.size(); ++s) {
        conv_[s]->block(&in_[s][2 * at], left_.data(), right_.data());
        for (int i = 0; i < kBlock; ++i) {
          busL_[i] += left_[i];
          busR_[i] += right_[i];
        }
      }
      for (int i = 0; i < kBlock; ++i) {
        out_[2 * (at + i)] = static_cast<int16_t>(std::clamp(gain * busL_[i], -32768.0f, 32767.0f));
        out_[2 * (at + i) + 1] = static_cast<int16_t>(std::clamp(gain * busR_[i], -32768.0f, 32767.0f));
      }
    }
    benchmark::DoNotOptimize(out_.data());
  }

 private:
  Plans plans_;
  std::vector<std::vector<int16_t>> in_;
  std::vector<std::unique_ptr<FftwConvolver>> conv_;
  std::vector<float> left_, right_, busL_, busR_;
  std::vector<int16_t> out_;
};

void BM_FftwPartitioned(benchmark::State& state) {
  PeerRunner peer(static_cast<int>(state.range(0)));
  for (auto _ : state) peer.run();
  state.counters["x_realtime"] = benchmark::Counter(10.0 * state.iterations(), benchmark::Counter::kIsRate);
}

// ---- Both, paired ----

double threadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Ours and the peer alternate on the same core, a 10 s render each per round (the one that goes first
// alternates too), so that both meet the same load on a shared machine. Reports the medians of each
// side's thread CPU time, the median of the per-round ratios (peer's time / ours) with its smallest and
// largest value, and each side's coefficient of variation.
void BM_RendererAgainstFftw(benchmark::State& state) {
  const int sources = static_cast<int>(state.range(0));
  const int rounds = 9;
  OursRunner ours(sources, state.range(1) != 0);
  PeerRunner peer(sources);
  ours.run();   // warm both once
  peer.run();
  std::vector<double> tOurs, tPeer, ratio;
  for (auto _ : state) {
    for (int r = 0; r < rounds; ++r) {
      double a = 0, b = 0;
      for (int side = 0; side < 2; ++side) {
        const bool oursNow = (side == 0) == (r % 2 == 0);
        const double t0 = threadSeconds();
        if (oursNow) {
          ours.run();
        } else {
          peer.run();
        }
        (oursNow ? a : b) = threadSeconds() - t0;
      }
      tOurs.push_back(a);
      tPeer.push_back(b);
      ratio.push_back(b / a);
    }
  }
  auto cv = [](const std::vector<double>& v) {
    double mean = 0, sq = 0;
    for (double x : v) mean += x / v.size();
    for (double x : v) sq += (x - mean) * (x - mean) / v.size();
    return 100.0 * std::sqrt(sq) / mean;
  };
  state.counters["ours_ms"] = 1e3 * median(tOurs);
  state.counters["peer_ms"] = 1e3 * median(tPeer);
  state.counters["ratio"] = median(ratio);
  state.counters["ratio_min"] = *std::min_element(ratio.begin(), ratio.end());
  state.counters["ratio_max"] = *std::max_element(ratio.begin(), ratio.end());
  state.counters["ours_cv_pct"] = cv(tOurs);
  state.counters["peer_cv_pct"] = cv(tPeer);
  state.SetLabel(sv::kernels().name);
}

BENCHMARK(BM_RendererAgainstFftw)
    ->Args({1, 0})
    ->Args({16, 0})
    ->Args({1, 1})
    ->Args({16, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renderer)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FftwPartitioned)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererSse2)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererScalarReference)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
