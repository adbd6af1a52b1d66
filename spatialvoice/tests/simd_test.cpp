// The vector kernel sets against the portable code they must match bit for bit: each kernel on seeded
// inputs that reach the ends of its value range, the renderer at every processing rate in the channel
// configurations with their own paths (its output and the state it keeps), and the whole effect in every
// preset, stream rate, sample format and a mix of call sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "spatialvoice/auvira_3dposition.h"
#include "spatialvoice/sv_dispatch.h"
#include "sv_test_util.h"
#include "spatialvoice/vr2d_renderer.h"
#include "spatialvoice/vr2d_responses.h"

namespace {

using sv::KernelLevel;

const char* nameOf(KernelLevel level) {
  switch (level) {
    case KernelLevel::kScalar:
      return "scalar";
    case KernelLevel::kSse2:
      return "sse2";
    case KernelLevel::kAvx2:
      return "avx2";
    case KernelLevel::kAvx512:
      return "avx512";
    case KernelLevel::kNeon:
      return "neon";
  }
  return "?";
}

// Every vector level this machine runs; the scalar level is the reference.
std::vector<KernelLevel> vectorLevels() {
  std::vector<KernelLevel> levels;
  for (KernelLevel level : sv::availableKernelLevels()) {
    if (level != KernelLevel::kScalar) levels.push_back(level);
  }
  return levels;
}

// Restores the best level when a test ends, whatever it selected.
class KernelLevels : public ::testing::Test {
 protected:
  void TearDown() override { sv::useKernels(sv::bestKernelLevel()); }
};

// Seeded values over the whole int32 range, with the extremes planted every few values: INT32_MIN and
// INT32_MAX, the edges of the 16-bit halves (0x7FFF8000, 0x00008000, -1), small values and the multiples
// of 64 where the 2^-6 packing scale is exact.
std::vector<int32_t> wideValues(int n, uint32_t seed) {
  static const int32_t kEdges[] = {INT32_MIN, INT32_MAX, 0x7FFF8000, 0x00008000, -1, 0, 1, -0x8000, 0x7FFF,
                                   INT32_MIN + 1, 64, -64, 128, 1 << 28};
  std::vector<int32_t> v(n);
  uint64_t s = seed * 0x9E3779B97F4A7C15ull + 1;
  for (int i = 0; i < n; ++i) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    const uint32_t r = static_cast<uint32_t>(s >> 32);
    if (r % 7 == 0) {
      v[i] = kEdges[(r >> 8) % (sizeof(kEdges) / sizeof(kEdges[0]))];
    } else {
      // Mostly full range; a third of the values at a spectrum's or a sample's usual size.
      v[i] = (r % 3 == 0) ? static_cast<int32_t>(r) >> 4 : static_cast<int32_t>(r);
    }
  }
  return v;
}

std::vector<int16_t> wideWords(int n, uint32_t seed) {
  const std::vector<int32_t> w = wideValues(n, seed);
  std::vector<int16_t> v(n);
  for (int i = 0; i < n; ++i) v[i] = static_cast<int16_t>(w[i] % 3 == 0 ? w[i] >> 16 : w[i]);
  v[0] = -32768;
  v[1] = 32767;
  return v;
}

// A kernel run on fixed seeded inputs, returning everything it wrote.
struct KernelCase {
  const char* name;
  std::function<std::vector<int32_t>(const sv::KernelSet&, uint32_t seed)> run;
};

std::vector<int32_t> concat(std::vector<int32_t> a, const std::vector<int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<int32_t> widen(const std::vector<int16_t>& v) { return std::vector<int32_t>(v.begin(), v.end()); }

const int kBins = 257;

std::vector<KernelCase> kernelCases() {
  std::vector<KernelCase> cases;
  cases.push_back({"fft512", [](const sv::KernelSet& k, uint32_t seed) {
                     std::vector<int32_t> buf = wideValues(1024, seed);
                     k.fft512(buf.data());
                     return buf;
                   }});
  cases.push_back({"ifft512", [](const sv::KernelSet& k, uint32_t seed) {
                     std::vector<int32_t> buf = wideValues(1024, seed);
                     k.ifft512(buf.data());
                     return buf;
                   }});
  cases.push_back({"bitReverse", [](const sv::KernelSet& k, uint32_t seed) {
                     std::vector<int32_t> buf = wideValues(1024, seed);
                     k.bitReverse(buf.data());
                     return buf;
                   }});
  cases.push_back({"forwardOrdered and inverseOrdered", [](const sv::KernelSet& k, uint32_t seed) {
                     const std::vector<int32_t> a = wideValues(256, seed), b = wideValues(256, seed + 1);
                     std::vector<int32_t> work = wideValues(1024, seed + 2), inverse = wideValues(1024, seed + 3);
                     k.forwardOrdered(a.data(), b.data(), work.data());
                     k.inverseOrdered(inverse.data());
                     return concat(work, inverse);
                   }});
  cases.push_back({"forwardBlock", [](const sv::KernelSet& k, uint32_t seed) {
                     const std::vector<int32_t> a = wideValues(256, seed), b = wideValues(256, seed + 1);
                     std::vector<int32_t> work = wideValues(1024, seed + 2);
                     k.forwardBlock(a.data(), b.data(), work.data());
                     return work;
                   }});
  cases.push_back({"fill (unity gain and another)", [](const sv::KernelSet& k, uint32_t seed) {
                     const std::vector<int32_t> a = wideValues(256, seed), b = wideValues(256, seed + 1);
                     std::vector<int32_t> w1(512), w2(512);
                     k.fill(a.data(), b.data(), w1.data(), 0x7FFFFFFF);
                     k.fill(a.data(), b.data(), w2.data(), -0x5A7EF9DA);
                     return concat(w1, w2);
                   }});
  cases.push_back({"split", [](const sv::KernelSet& k, uint32_t seed) {
                     const std::vector<int32_t> z = wideValues(1024, seed);
                     std::vector<int32_t> A(2 * kBins), B(2 * kBins);
                     k.split(A.data(), B.data(), z.data());
                     return concat(A, B);
                   }});
  cases.push_back({"pack", [](const sv::KernelSet& k, uint32_t seed) {
                     std::vector<int32_t> A = wideValues(1024, seed);
                     const std::vector<int32_t> B = wideValues(1024, seed + 1);
                     k.pack(A.data(), B.data());
                     return A;
                   }});
  cases.push_back({"splitCurrent", [](const sv::KernelSet& k, uint32_t seed) {
                     const std::vector<int32_t> z = wideValues(1024, seed);
                     std::vector<int32_t> A(2 * kBins), copy(2 * kBins);
                     k.splitCurrent(A.data(), copy.data(), z.data());
                     return concat(A, copy);
                   }});
  cases.push_back({"packScaled (B only read)", [](const sv::KernelSet& k, uint32_t seed) {
                     std::vector<int32_t> A = wideValues(1024, seed);
                     const std::vector<int32_t> B = wideValues(1024, seed + 1);
                     std::vector<int32_t> Bafter = B;
                     k.packScaled(A.data(), Bafter.data());
                     EXPECT_EQ(Bafter, B);
                     return A;
                   }});
  cases.push_back({"scaleConjugate", [](const sv::KernelSet& k, uint32_t seed) {
                     std::vector<int32_t> X = wideValues(1024, seed);
                     k.scaleConjugate(X.data());
                     return X;
                   }});
  cases.push_back({"unpackUpper", [](const sv::KernelSet& k, uint32_t seed) {
                     const std::vector<int32_t> buf = wideValues(1024, seed);
                     std::vector<int32_t> a(256), b(256);
                     k.unpackUpper(a.data(), b.data(), buf.data());
                     return concat(a, b);
                   }});
  cases.push_back({"complexMac (257 bins and short runs)", [](const sv::KernelSet& k, uint32_t seed) {
                     std::vector<int32_t> out;
                     for (int bins : {257, 1, 2, 3, 5, 8, 9}) {
                       const std::vector<int16_t> h = wideWords(2 * bins, seed + bins);
                       const std::vector<int32_t> x = wideValues(2 * bins, seed + 100 + bins);
                       std::vector<int32_t> acc = wideValues(2 * bins, seed + 200 + bins);
                       k.complexMac(h.data(), x.data(), acc.data(), bins);
                       out = concat(out, acc);
                     }
                     return out;
                   }});
  cases.push_back({"accumulate (one and two ears, g 16 and 8, a room and the library's own)",
                   [](const sv::KernelSet& k, uint32_t seed) {
                     std::vector<int32_t> out;
                     const std::vector<int32_t> history = wideValues(16 * 2 * kBins, seed);
                     const std::vector<int32_t> xCur = wideValues(2 * kBins, seed + 1), xPrev = wideValues(2 * kBins, seed + 2);
                     const std::vector<int16_t> anyRoom[2] = {wideWords(15 * 2 * kBins, seed + 3), wideWords(15 * 2 * kBins, seed + 4)};
                     std::vector<std::vector<int16_t>> spectra;
                     for (int i = 0; i < 8; ++i) spectra.push_back(wideWords(2 * kBins, seed + 10 + i));
                     // A vector form may hold the library's own room tables in a form of its own.
                     for (bool ownRoom : {false, true}) {
                       const int16_t* brir[2] = {anyRoom[0].data(), anyRoom[1].data()};
                       if (ownRoom) {
                         brir[0] = brirLEFT_48k;
                         brir[1] = brirRGHT_48k;
                       }
                       for (int g : {16, 8}) {
                         for (int p : {0, 5, g - 1}) {
                           for (int earCount : {1, 2}) {
                             // Also with the previous direction's spectra those of the current one, said so:
                             // then the previous-direction sums are not asked for.
                             for (bool prevIsCur : {false, true}) {
                               std::vector<int32_t> acc[4];
                               for (auto& a : acc) a = wideValues(2 * kBins, seed + 20);
                               sv::EarSpectra ears[2];
                               for (int e = 0; e < 2; ++e) {
                                 const int prev = prevIsCur ? 4 * e : 4 * e + 2;
                                 ears[e] = {spectra[4 * e].data(), spectra[4 * e + 1].data(), spectra[prev].data(),
                                            spectra[prev + 1].data(), brir[e], acc[e].data(), acc[2 + e].data()};
                               }
                               k.accumulate(ears, earCount,
                                            sv::ConvInputs{history.data(), xCur.data(), xPrev.data(), p, g, kBins, prevIsCur});
                               for (int a = 0; a < (prevIsCur ? 2 : 4); ++a) out = concat(out, acc[a]);
                             }
                           }
                         }
                       }
                     }
                     return out;
                   }});
  cases.push_back({"crossFadeGain", [](const sv::KernelSet& k, uint32_t seed) {
                     std::vector<int32_t> L = wideValues(256, seed), R = wideValues(256, seed + 1);
                     const std::vector<int32_t> sL = wideValues(256, seed + 2), sR = wideValues(256, seed + 3);
                     std::vector<int32_t> L2 = L, R2 = R;
                     k.crossFadeGain(L.data(), R.data(), sL.data(), sR.data(), 0x5147AE13);
                     k.crossFadeGain(L2.data(), R2.data(), sL.data(), sR.data(), 0x72CED915);
                     return concat(concat(L, R), concat(L2, R2));
                   }});
  cases.push_back({"sample conversions and mono mix", [](const sv::KernelSet& k, uint32_t seed) {
                     const std::vector<int16_t> frames = wideWords(512, seed);
                     std::vector<int32_t> left(256), right(256);
                     k.toQ28(frames.data(), left.data(), right.data());
                     const std::vector<int32_t> l = wideValues(256, seed + 1), r = wideValues(256, seed + 2);
                     std::vector<int16_t> back(512);
                     k.fromQ28(l.data(), r.data(), back.data());
                     std::vector<int32_t> L = l, R = r;
                     k.monoMix(L.data(), R.data());
                     return concat(concat(concat(left, right), widen(back)), concat(L, R));
                   }});
  cases.push_back({"combine", [](const sv::KernelSet& k, uint32_t seed) {
                     const std::vector<int16_t> h = wideWords(2 * kBins, seed), b = wideWords(2 * kBins, seed + 1);
                     std::vector<int16_t> out(2 * kBins);
                     k.combine(out.data(), h.data(), b.data());
                     return widen(out);
                   }});
  cases.push_back({"limiter windows and gain (whole, half and odd lengths)", [](const sv::KernelSet& k, uint32_t seed) {
                     std::vector<int32_t> out;
                     const std::vector<int16_t> w = wideWords(256, seed);
                     for (int n : {256, 128, 7}) {
                       const std::vector<int32_t> x = wideValues(n, seed + n);
                       std::vector<int32_t> acc = wideValues(n, seed + 1 + n), written(n), gained = x;
                       k.windowAdd(acc.data(), x.data(), w.data(), n);
                       k.windowWrite(written.data(), x.data(), w.data(), n);
                       k.applyGain(gained.data(), n, 0x0FFFFFFF);
                       out = concat(concat(out, acc), concat(written, gained));
                       std::vector<int32_t> gained2 = x;
                       k.applyGain(gained2.data(), n, 0x7FFFFFFF);
                       out = concat(out, gained2);
                     }
                     return out;
                   }});
  cases.push_back({"limiter channel in one pass (no gain, either frame's, both)", [](const sv::KernelSet& k, uint32_t seed) {
                     // A set without the one-pass form takes the limiter step by step (the renderer test
                     // holds that road): here it is held to the portable steps themselves.
                     const auto limit = k.limitChannel ? k.limitChannel : sv::scalar::limitChannel;
                     const std::vector<int16_t> w = wideWords(256, seed);
                     std::vector<int32_t> out;
                     const int32_t gains[][2] = {{0, 0}, {0x0FFFFFFF, 0}, {0, 0x7FFFFFFF}, {0x40000000, 1}};
                     for (const auto& g : gains) {
                       std::vector<int32_t> io = wideValues(256, seed + 1), acc = wideValues(256, seed + 2);
                       std::vector<int32_t> prevHalf = wideValues(128, seed + 3);
                       limit(io.data(), acc.data(), prevHalf.data(), w.data(), g[0], g[1]);
                       out = concat(concat(out, io), concat(acc, prevHalf));
                     }
                     return out;
                   }});
  cases.push_back({"peak", [](const sv::KernelSet& k, uint32_t seed) {
                     std::vector<int32_t> out;
                     for (int n : {256, 13}) {
                       std::vector<int32_t> l = wideValues(n, seed), r = wideValues(n, seed + 1);
                       out.push_back(k.peak(l.data(), r.data(), n));
                       // Without the extremes, and with INT32_MIN as the only loud sample.
                       for (auto* v : {&l, &r}) {
                         for (int32_t& x : *v) x >>= 8;
                       }
                       out.push_back(k.peak(l.data(), r.data(), n));
                       r[n / 2] = INT32_MIN;
                       out.push_back(k.peak(l.data(), r.data(), n));
                     }
                     return out;
                   }});
  return cases;
}

TEST_F(KernelLevels, VectorLevelsAreThereWhereTheBuildHasThem) {
  const std::vector<KernelLevel> levels = sv::availableKernelLevels();
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels.front(), KernelLevel::kScalar);
#if defined(__x86_64__)
  // SSE2 is part of x86-64: the vectorised road is always there.
  EXPECT_NE(std::find(levels.begin(), levels.end(), KernelLevel::kSse2), levels.end());
#endif
  EXPECT_EQ(sv::kernels().level, sv::bestKernelLevel());
  EXPECT_TRUE(sv::useKernels(KernelLevel::kScalar));
  EXPECT_EQ(sv::kernels().level, KernelLevel::kScalar);
}

TEST_F(KernelLevels, EachKernelMatchesThePortableCodeBitForBit) {
  ASSERT_TRUE(sv::useKernels(KernelLevel::kScalar));
  const sv::KernelSet& reference = sv::kernels();   // the sets live as long as the process
  for (KernelLevel level : vectorLevels()) {
    ASSERT_TRUE(sv::useKernels(level));
    const sv::KernelSet& k = sv::kernels();
    for (const KernelCase& c : kernelCases()) {
      for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(std::string(nameOf(level)) + " " + c.name + " seed " + std::to_string(seed));
        const std::vector<int32_t> want = c.run(reference, seed), got = c.run(k, seed);
        ASSERT_EQ(want.size(), got.size());
        for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "value " << i;
      }
    }
  }
}

// ---- The renderer through its plain functions ----

// Everything a renderer record carries from block to block, as bytes, the centre and surround buffers
// among it (outside configuration 10 the mixer reads what the block before left there). Left out are
// its work areas (the mono block, the transform buffer and accumulators, the limiter's frame copies, the
// left and right buffers), which every block writes before it reads them and which the vector road
// fills only where it needs them.
std::vector<uint8_t> stateBytes(const Vexa2DVoiceRC_t* st) {
  std::vector<uint8_t> b;
  auto add = [&b](const void* p, size_t n) {
    const uint8_t* q = static_cast<const uint8_t*>(p);
    b.insert(b.end(), q, q + n);
  };
  add(st->ringA, sizeof st->ringA);
  add(&st->partitionIndex, sizeof st->partitionIndex);
  add(st->history, sizeof st->history);
  add(st->slot, sizeof st->slot);
  add(st->prevDir, sizeof st->prevDir);
  add(st->combined, sizeof st->combined);
  add(st->bandState, sizeof st->bandState);
  add(st->lowBand, sizeof st->lowBand);
  add(st->highBand, sizeof st->highBand);
  add(st->bandIn, sizeof st->bandIn);
  add(st->bandOut, sizeof st->bandOut);
  add(st->delayLine, sizeof st->delayLine);
  add(st->peakRing, sizeof st->peakRing);
  add(st->limOut, sizeof st->limOut);
  add(st->limPrevHalf, sizeof st->limPrevHalf);
  for (int c = 2; c < 5; ++c) add(st->chanBuf[c], sizeof(int32_t) * 256);
  return b;
}

struct RenderRun {
  std::vector<int16_t> out;
  std::vector<uint8_t> state;
};

// 40 blocks of loud noise (so that the limiter engages) in calls of 256 and of odd sizes, the angle
// moving on two calls of every five, so that some blocks cross-fade between two directions and others
// keep theirs; on kernel level `first`, then from the middle on `then`.
RenderRun render(int rateCode, SatChanConfig config, KernelLevel first, KernelLevel then) {
  sv::useKernels(first);
  svtest::StatePtr st(Auvira_2DVoiceRCSound_Init());
  Auvira_2DVoiceRCSound_SamplingRateConfig(st.get(), rateCode);
  Auvira_2DVoiceRCSound_ChannelConfig(st.get(), config);
  Auvira_2DVoiceRCSound_ModeConfig(st.get(), 2);
  Auvira_2DVoiceRCSound_CenterGainConfig(st.get(), 0x7FFFFFFF);
  const int frames = 256 * 40;
  std::vector<int16_t> in[3];
  for (int c = 0; c < 3; ++c) {
    const std::vector<int32_t> n = svtest::noise(2 * frames, 32767, 50 + 7 * c + rateCode);
    in[c].assign(n.begin(), n.end());
  }
  RenderRun run;
  run.out.resize(2 * frames);
  const int calls[] = {256, 256, 100, 3, 409, 256, 1, 255};
  int at = 0, angle = -180;
  for (int i = 0; at < frames; ++i) {
    const int n = std::min(calls[i % 8], frames - at);
    if (at >= frames / 2) sv::useKernels(then);
    Auvira_2DVoiceRCSound_SetListenerLookAt(st.get(), angle);
    if (i % 5 < 2) angle = (angle + 23 + 180) % 360 - 180;
    Auvira_2DVoiceRCSound_Exe(st.get(), &in[0][2 * at], &in[1][2 * at], &in[2][2 * at], &run.out[2 * at], n);
    at += n;
  }
  run.state = stateBytes(st.get());
  return run;
}

TEST_F(KernelLevels, RendererMatchesThePortableCodeAtEveryRateAndPath) {
  // Codes 0 ... 8: 48000, 44100, 32000, 24000, 22050, 16000 (g = 8 at the three lowest), then the
  // band-split path at 64000, 88200 and 96000. Configuration 14 as the positioning layer uses it, 13
  // (the right channel enters the transform), 10 (three inputs, mixed above 48000 Hz) and 5 (surround
  // pair mixed in, most negative sample avoided).
  for (int rateCode = 0; rateCode <= 8; ++rateCode) {
    for (SatChanConfig config : {14, 13, 10, 5}) {
      const RenderRun want = render(rateCode, config, KernelLevel::kScalar, KernelLevel::kScalar);
      for (KernelLevel level : vectorLevels()) {
        SCOPED_TRACE(std::string(nameOf(level)) + " rate code " + std::to_string(rateCode) + " configuration " +
                     std::to_string(config));
        const RenderRun got = render(rateCode, config, level, level);
        EXPECT_EQ(got.out, want.out);
        EXPECT_TRUE(got.state == want.state) << "the records differ after the run";
      }
    }
  }
}

// What the vector road leaves in a record is what the literal road continues from, and the other way
// round: a record rendered half on one level and half on the other gives the output of the literal road
// alone (the direction-keyed shortcuts and skipped work areas leave nothing stale behind).
TEST_F(KernelLevels, RecordsCarryOverBetweenKernelLevels) {
  for (int rateCode : {0, 5, 8}) {
    for (SatChanConfig config : {14, 13, 5}) {
      const RenderRun want = render(rateCode, config, KernelLevel::kScalar, KernelLevel::kScalar);
      for (KernelLevel level : vectorLevels()) {
        SCOPED_TRACE(std::string(nameOf(level)) + " rate code " + std::to_string(rateCode) + " configuration " +
                     std::to_string(config));
        EXPECT_EQ(render(rateCode, config, level, KernelLevel::kScalar).out, want.out);
        EXPECT_EQ(render(rateCode, config, KernelLevel::kScalar, level).out, want.out);
      }
    }
  }
}

// ---- The whole effect ----

std::vector<int32_t> effectRun(int rate, Auvira_BitDepth_T depth, AV_3DPos_preset preset, const std::vector<int>& calls,
                               const std::vector<int32_t>& in) {
  Auvira_3DPosisiton effect;
  effect.Init(rate, depth);
  effect.SetPar(preset);
  const int frames = static_cast<int>(in.size() / 2);
  std::vector<int32_t> out(in.size());
  std::vector<int16_t> in16(in.begin(), in.end()), out16(in.size());
  for (int at = 0, i = 0; at < frames; ++i) {
    const int n = std::min(calls[i % calls.size()], frames - at);
    if (depth == 0) {
      effect.Exe(&out16[2 * at], &in16[2 * at], n);
    } else {
      effect.Exe(&out[2 * at], &in[2 * at], n);
    }
    at += n;
  }
  if (depth == 0) out.assign(out16.begin(), out16.end());
  return out;
}

TEST_F(KernelLevels, EffectMatchesThePortableCodeInEveryPresetRateFormatAndCallSize) {
  const int rates[] = {8000, 16000, 22050, 44100, 48000, 88200, 96000, 192000};
  const std::vector<int> callSizes[] = {{256}, {1, 255, 77, 3, 130, 256, 5, 512}};
  for (int depth : {0, 1}) {
    for (int rate : rates) {
      // Past the hold of the transitions, so that the rendered voice is in the output.
      const int frames = 4096 + rate / 16;
      const std::vector<int32_t> n = svtest::noise(2 * frames, depth ? (1 << 23) - 1 : 32767, rate + depth);
      for (AV_3DPos_preset preset : {0, 1, 2, 3, 4}) {
        for (const std::vector<int>& calls : callSizes) {
          sv::useKernels(KernelLevel::kScalar);
          const std::vector<int32_t> want = effectRun(rate, depth, preset, calls, n);
          if (preset >= 1 && preset <= 3) {
            ASSERT_NE(want, n) << "the voice is rendered";
          }
          for (KernelLevel level : vectorLevels()) {
            SCOPED_TRACE(std::string(nameOf(level)) + " depth " + std::to_string(depth) + " rate " +
                         std::to_string(rate) + " preset " + std::to_string(preset) + " calls of " +
                         std::to_string(calls.size()) + " sizes");
            ASSERT_TRUE(sv::useKernels(level));
            EXPECT_EQ(effectRun(rate, depth, preset, calls, n), want);
          }
        }
      }
    }
  }
}

}  // namespace
