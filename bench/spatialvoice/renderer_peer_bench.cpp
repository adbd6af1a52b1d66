// The voice renderer against the convolution a user would write instead: a uniformly partitioned
// overlap-save convolution in float on FFTW3, built for the machine it runs on (-O3 -march=native with
// FMA contraction, bench/spatialvoice/CMakeLists.txt), with the same 3,840-tap responses per ear: the
// head-related response of each source's direction followed by the 3,584-tap room response, taken
// from the renderer's own tables. Both turn 10 s of 48000 Hz 16-bit stereo into binaural 16-bit stereo
// in 256-frame steps, for 1 and for 16 sources (each source its own input and direction, all of them
// mixed into one stereo bus).
//
// The peer does what a user mixing several sources does: 512-point real transforms planned with
// FFTW_PATIENT; one frequency-domain delay line of 15 input spectra per source; one copy of the room
// partitions, which every source shares, and one head partition per source and ear; the spectra of all
// sources summed into one accumulator per ear, so a block costs one forward transform per source and
// two inverse transforms in all. Its multiply-accumulate keeps the sums of a tile of bins in registers
// over every (filter, spectrum) pair of both ears, on split spectra (real parts, then imaginary parts),
// so that it compiles to fused multiply-adds on the widest vectors the machine has.
//
// The peer renders fixed directions and needs no cross-fade or limiter; the renderer renders the same
// fixed directions (the angle is sent before every block, as its positioning layer does), and, for
// reference, moving ones whose direction changes on every other block.
//
// BM_RendererAgainstFftw/<sources>/<moving> alternates the two on the same core round by round and
// reports both medians and the median ratio; BM_PeerMatchesRenderer checks that the peer computes what
// the renderer computes; the other rows measure each alone.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "spatialvoice/auvira_2dvoicerc.h"
#include "spatialvoice/sv_dispatch.h"
#include "spatialvoice/vexa_state.h"
#include "spatialvoice/vr2d_limiter.h"
#include "spatialvoice/vr2d_renderer.h"
#include "spatialvoice/vr2d_responses.h"

namespace {

const int kRate = 48000;
const int kFrames = 10 * kRate;
const int kBlock = 256;
const int kFft = 512;
const int kBins = 257;
const int kParts = 15;   // 3,840 taps
const int kTaps = kParts * kBlock;
// Float lanes of the machine's widest vectors, bins per tile of the multiply-accumulate (two vectors),
// and the 257 bins padded to whole tiles (the padding stays 0).
#if defined(SV_PEER_LANES)
const int kLanes = SV_PEER_LANES;
#elif defined(__AVX512F__)
const int kLanes = 16;
#elif defined(__AVX__)
const int kLanes = 8;
#else
const int kLanes = 4;
#endif
const int kTile = 2 * kLanes;
const int kSpan = (kBins + kTile - 1) / kTile * kTile;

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
// block, 256-frame calls, the sources' outputs summed and clamped into one stereo bus.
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

  const std::vector<int16_t>& out() const { return out_; }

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
// The narrower forms that a CPU without AVX-512 runs (where this build and CPU have them): 256-bit AVX2
// and the 128-bit form of every x86-64 CPU.
void runLevel(benchmark::State& state, sv::KernelLevel level) {
  if (!sv::useKernels(level)) {
    state.SkipWithError("that form is not in this build or CPU");
    return;
  }
  runRenderer(state, level);
}
void BM_RendererAvx2(benchmark::State& state) { runLevel(state, sv::KernelLevel::kAvx2); }
void BM_RendererSse2(benchmark::State& state) { runLevel(state, sv::KernelLevel::kSse2); }

// ---- The peer ----

struct FloatArray {
  explicit FloatArray(size_t n) : p(static_cast<float*>(fftwf_malloc(sizeof(float) * n))) { std::fill(p, p + n, 0.0f); }
  ~FloatArray() { fftwf_free(p); }
  FloatArray(const FloatArray&) = delete;
  FloatArray& operator=(const FloatArray&) = delete;
  float* p;
};

// A split spectrum: kSpan real parts, then kSpan imaginary parts.
using Spectrum = FloatArray;
std::unique_ptr<Spectrum> newSpectrum() { return std::make_unique<Spectrum>(2 * kSpan); }

// The transform plans shared by every source (FFTW's new-array execute functions), with their
// interleaved work arrays. The transforms run on FFTW's interleaved arrays, faster than through its
// split-array interface; the spectra are split and joined around them.
struct Plans {
  Plans() : time(kFft), spec(2 * kBins) {
    forward = fftwf_plan_dft_r2c_1d(kFft, time.p, reinterpret_cast<fftwf_complex*>(spec.p), FFTW_PATIENT);
    inverse = fftwf_plan_dft_c2r_1d(kFft, reinterpret_cast<fftwf_complex*>(spec.p), time.p, FFTW_PATIENT);
  }
  ~Plans() {
    fftwf_destroy_plan(forward);
    fftwf_destroy_plan(inverse);
  }
  Plans(const Plans&) = delete;
  Plans& operator=(const Plans&) = delete;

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
  Spectrum spec(2 * kSpan);
  FloatArray time(kFft);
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

// The split spectrum of partition j of taps h (its 256 taps in the lower half of a zero frame), with the
// output gain and the 1 / 512 of the unnormalised inverse folded in.
std::unique_ptr<Spectrum> partitionSpectrum(const Plans& plans, const std::vector<float>& h, int j, float gain) {
  auto s = newSpectrum();
  FloatArray t(kFft);
  std::copy(h.begin() + kBlock * j, h.begin() + kBlock * (j + 1), t.p);
  plans.toSpectrum(t.p, s->p);
  for (int i = 0; i < 2 * kSpan; ++i) s->p[i] *= gain / kFft;
  return s;
}

// One tile of bins of both ears' accumulators gains x h for every pair: four sums of a tile of bins that
// stay in vector registers across the pairs, each product one fused multiply-add.
struct Pair {
  const float* x;
  const float* left;
  const float* right;
};

typedef float Lanes __attribute__((vector_size(4 * kLanes), aligned(4)));
const int kVectors = kTile / kLanes;

Lanes loadLanes(const float* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void macTiles(const Pair* pairs, int count, float* __restrict accL, float* __restrict accR) {
  for (int t = 0; t < kSpan; t += kTile) {
    Lanes lr[kVectors] = {}, li[kVectors] = {}, rr[kVectors] = {}, ri[kVectors] = {};
    for (int p = 0; p < count; ++p) {
      const Pair& q = pairs[p];
#pragma GCC unroll 4
      for (int v = 0; v < kVectors; ++v) {
        const int k = t + v * kLanes;
        const Lanes xr = loadLanes(q.x + k), xi = loadLanes(q.x + kSpan + k);
        const Lanes hlr = loadLanes(q.left + k), hli = loadLanes(q.left + kSpan + k);
        const Lanes hrr = loadLanes(q.right + k), hri = loadLanes(q.right + kSpan + k);
        lr[v] += xr * hlr;
        lr[v] -= xi * hli;
        li[v] += xr * hli;
        li[v] += xi * hlr;
        rr[v] += xr * hrr;
        rr[v] -= xi * hri;
        ri[v] += xr * hri;
        ri[v] += xi * hrr;
      }
    }
    std::memcpy(accL + t, lr, sizeof lr);
    std::memcpy(accL + kSpan + t, li, sizeof li);
    std::memcpy(accR + t, rr, sizeof rr);
    std::memcpy(accR + kSpan + t, ri, sizeof ri);
  }
}

// Any number of sources, each with its own direction, rendered into one stereo bus.
class FftwMixer {
 public:
  explicit FftwMixer(const std::vector<int>& directions)
      : sources_(static_cast<int>(directions.size())), accL_(2 * kSpan), accR_(2 * kSpan), out_(kFft) {
    const float gain = 1.27f;
    for (int s = 0; s < sources_; ++s) {
      std::vector<float> h[2] = {earResponse(plans_, 0, directions[s]), earResponse(plans_, 1, directions[s])};
      for (int e = 0; e < 2; ++e) {
        // The room partitions are the same for every direction: one copy, from the first source.
        if (s == 0) {
          for (int j = 1; j < kParts; ++j) room_[e].push_back(partitionSpectrum(plans_, h[e], j, gain));
        }
        head_[e].push_back(partitionSpectrum(plans_, h[e], 0, gain));
      }
      frame_.push_back(std::make_unique<FloatArray>(kFft));
      history_.emplace_back();
      for (int j = 0; j < kParts; ++j) history_.back().push_back(newSpectrum());
    }
    pairs_.resize(static_cast<size_t>(sources_) * kParts);
  }

  // One block: 256 stereo frames of every source (mono mix in) to 256 stereo frames of the bus.
  void block(const std::vector<const int16_t*>& in, int16_t* out) {
    newest_ = (newest_ + kParts - 1) % kParts;
    Pair* pair = pairs_.data();
    for (int s = 0; s < sources_; ++s) {
      float* f = frame_[s]->p;
      std::copy(f + kBlock, f + kFft, f);
      const int16_t* x = in[s];
      for (int i = 0; i < kBlock; ++i) f[kBlock + i] = 0.5f * (static_cast<float>(x[2 * i]) + x[2 * i + 1]);
      plans_.toSpectrum(f, history_[s][newest_]->p);
      *pair++ = {history_[s][newest_]->p, head_[0][s]->p, head_[1][s]->p};
      for (int j = 1; j < kParts; ++j) {
        *pair++ = {history_[s][(newest_ + j) % kParts]->p, room_[0][j - 1]->p, room_[1][j - 1]->p};
      }
    }
    macTiles(pairs_.data(), static_cast<int>(pairs_.size()), accL_.p, accR_.p);
    for (int e = 0; e < 2; ++e) {
      plans_.toTime(e ? accR_.p : accL_.p, out_.p);
      for (int i = 0; i < kBlock; ++i) {
        out[2 * i + e] = static_cast<int16_t>(std::clamp(std::nearbyint(out_.p[kBlock + i]), -32768.0f, 32767.0f));
      }
    }
  }

 private:
  Plans plans_;
  int sources_;
  std::vector<std::unique_ptr<Spectrum>> room_[2], head_[2];
  std::vector<std::unique_ptr<FloatArray>> frame_;
  std::vector<std::vector<std::unique_ptr<Spectrum>>> history_;
  std::vector<Pair> pairs_;
  Spectrum accL_, accR_;
  FloatArray out_;
  int newest_ = 0;
};

class PeerRunner {
 public:
  explicit PeerRunner(int sources) : in_(sources), at_(sources), out_(2 * kFrames) {
    std::vector<int> directions;
    for (int s = 0; s < sources; ++s) {
      in_[s] = stereoSignal(12345 + s);
      directions.push_back(vr2d_direction_for_angle(angleOfSource(s)));
    }
    mixer_ = std::make_unique<FftwMixer>(directions);
  }

  void run() {
    for (int at = 0; at < kFrames; at += kBlock) {
      for (size_t s = 0; s < in_.size(); ++s) at_[s] = &in_[s][2 * at];
      mixer_->block(at_, &out_[2 * at]);
    }
    benchmark::DoNotOptimize(out_.data());
  }

  const std::vector<int16_t>& out() const { return out_; }

 private:
  std::vector<std::vector<int16_t>> in_;
  std::vector<const int16_t*> at_;
  std::unique_ptr<FftwMixer> mixer_;
  std::vector<int16_t> out_;
};

void BM_FftwPartitioned(benchmark::State& state) {
  PeerRunner peer(static_cast<int>(state.range(0)));
  for (auto _ : state) peer.run();
  state.counters["x_realtime"] = benchmark::Counter(10.0 * state.iterations(), benchmark::Counter::kIsRate);
}

// The peer's output against the renderer's, which leaves 512 frames later (256 in its frame rings, 256
// in its limiter): the signal-to-difference ratio in dB over the last 9 s (the limiter never acts: the
// renderer's output stays below full scale). A peer that computed something else would be far below 40 dB.
void BM_PeerMatchesRenderer(benchmark::State& state) {
  const int sources = static_cast<int>(state.range(0));
  OursRunner ours(sources, false);
  PeerRunner peer(sources);
  double db = 0;
  for (auto _ : state) {
    ours.run();
    peer.run();
    const int delay = 2 * 2 * kBlock;   // 512 frames of two samples
    double signal = 0, diff = 0;
    for (int i = 2 * kRate; i + delay < 2 * kFrames; ++i) {
      const double a = ours.out()[i + delay], b = peer.out()[i];
      signal += a * a;
      diff += (a - b) * (a - b);
    }
    db = 10 * std::log10(signal / std::max(diff, 1e-9));
  }
  state.counters["match_db"] = db;
  if (db < 40) state.SkipWithError("the peer's output differs from the renderer's");
}

// ---- The steps of one block, each side alone ----
//
// What a block costs on each side, step by step (one 256-frame block of one source): the renderer's
// forward transform (the mono block's spectrum into the history), the accumulation of both ears'
// 16 partitions (a fixed direction, as in the paired rows), the inverse transform of both ears, the
// limiter, and the whole block (the angle and a 256-frame call), each as block_conv_proc runs it with
// the kernel set in use; the peer's forward transform, its multiply-accumulate for 1 and for 16 sources
// (15 partitions of both ears each) and one of its two inverse transforms.

// A renderer record at 48000 Hz, configuration 14, that has rendered 40 blocks of noise at 30 degrees.
struct RenderedRecord {
  RenderedRecord() : st(Auvira_2DVoiceRCSound_Init()), in(stereoSignal(777)), out(2 * kBlock) {
    Auvira_2DVoiceRCSound_SamplingRateConfig(st, 0);
    Auvira_2DVoiceRCSound_ChannelConfig(st, 14);
    Auvira_2DVoiceRCSound_ModeConfig(st, 2);
    for (int b = 0; b < 40; ++b) block(b);
  }
  ~RenderedRecord() { Auvira_2DVoiceRCSound_DeInit(st); }
  RenderedRecord(const RenderedRecord&) = delete;
  RenderedRecord& operator=(const RenderedRecord&) = delete;
  void block(int b) {
    Auvira_2DVoiceRCSound_SetListenerLookAt(st, 30);
    Auvira_2DVoiceRCSound_Exe(st, &in[2 * kBlock * b], nullptr, nullptr, out.data(), kBlock);
  }
  Vexa2DVoiceRC_t* st;
  std::vector<int16_t> in, out;
};

void BM_RendererStep(benchmark::State& state) {
  RenderedRecord r;
  Vexa2DVoiceRC_t* st = r.st;
  int32_t* L = st->chan->left;
  int32_t* R = st->chan->right;
  const int p = st->partitionIndex;
  const sv::EarSpectra ears[2] = {
      {st->curLeft, st->combined[0], st->prevDir[0], st->combined[2], st->brirLeft, st->acc[0], st->acc[2]},
      {st->curRight, st->combined[1], st->prevDir[1], st->combined[3], st->brirRight, st->acc[1], st->acc[3]}};
  const sv::ConvInputs inputs{&st->history[0][0], st->slot[p & 1], st->slot[(p & 1) ^ 1], p, st->partitions, st->bins, true};
  const char* names[] = {"forward transform", "accumulation, both ears", "inverse transform, both ears", "limiter",
                         "whole block"};
  const sv::KernelSet& k = sv::kernels();
  const bool literal = k.level == sv::KernelLevel::kScalar;
  int b = 0;
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0:
        if (literal) {
          block_fft_ols(st->mono, R, st->history[p], st->acc[3], &st->tab, st->work);
          std::memcpy(st->slot[p & 1], st->history[p], sizeof(st->slot[0]));
        } else {
          k.forwardOrdered(L, R, st->acc[0]);
          k.splitCurrent(st->history[p], st->slot[p & 1], st->acc[0]);
        }
        break;
      case 1:
        k.accumulate(ears, 2, inputs);
        break;
      case 2:
        if (literal) {
          block_ifft_ols(L, R, st->acc[0], st->acc[1], &st->tab, st->work);
        } else {
          k.packScaled(st->acc[0], st->acc[1]);
          k.inverseOrdered(st->acc[0]);
          k.unpackUpper(L, R, st->acc[0]);
        }
        break;
      case 3:
        vr2d_limiter_proc(st);
        break;
      default:
        r.block(b);
        b = (b + 1) % (kFrames / kBlock);
        break;
    }
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::string(names[state.range(0)]) + ", " + sv::kernels().name);
}

void BM_PeerStep(benchmark::State& state) {
  Plans plans;
  const int sources = state.range(0) == 2 ? 16 : 1;
  std::vector<std::unique_ptr<Spectrum>> spectra, filters;
  for (int i = 0; i < sources * kParts; ++i) spectra.push_back(newSpectrum());
  for (int i = 0; i < 2 * kParts; ++i) filters.push_back(newSpectrum());
  uint32_t seed = 5;
  for (auto* v : {&spectra, &filters}) {
    for (auto& f : *v) {
      for (int k = 0; k < kBins; ++k) {
        seed = seed * 1664525u + 1013904223u;
        f->p[k] = static_cast<float>(static_cast<int32_t>(seed) >> 16);
        f->p[kSpan + k] = static_cast<float>(static_cast<int32_t>(seed) >> 20);
      }
    }
  }
  std::vector<Pair> pairs;
  for (int s = 0; s < sources; ++s) {
    for (int j = 0; j < kParts; ++j) pairs.push_back({spectra[s * kParts + j]->p, filters[j]->p, filters[kParts + j]->p});
  }
  Spectrum accL(2 * kSpan), accR(2 * kSpan);
  FloatArray frame(kFft);
  for (int i = 0; i < kFft; ++i) frame.p[i] = static_cast<float>(i % 97) - 48.0f;
  const char* names[] = {"forward transform", "multiply-accumulate, 1 source", "multiply-accumulate, 16 sources",
                         "inverse transform (one ear)"};
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0:
        plans.toSpectrum(frame.p, spectra[0]->p);
        break;
      case 1:
      case 2:
        macTiles(pairs.data(), static_cast<int>(pairs.size()), accL.p, accR.p);
        break;
      default:
        plans.toTime(accL.p, frame.p);
        break;
    }
    benchmark::ClobberMemory();
  }
  state.SetLabel(names[state.range(0)]);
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
BENCHMARK(BM_PeerMatchesRenderer)->Arg(1)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renderer)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FftwPartitioned)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererAvx2)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererSse2)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererScalarReference)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererStep)->DenseRange(0, 4);
BENCHMARK(BM_PeerStep)->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
