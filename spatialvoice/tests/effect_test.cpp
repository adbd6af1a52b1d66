// Tests of the effect through the audio-host stand-in, which loads the shipped library: bypass, the
// preset transitions, presets switched mid-stream, every rate class in both formats with odd call sizes,
// the rate conversion's effect on a sine, and no allocation inside Exe.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "audio_host.h"
#include "sv_test_util.h"

// Counts every allocation of the process (the library's included), so a test can see that Exe makes
// none.
// GCC takes a replaced operator new for the built-in one when it inlines a new/delete pair and then
// warns that the replacement delete frees what that new returned; both ends here are malloc / free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> gAllocations{0};
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The over-aligned forms (the renderer's record and buffers start on cache lines).
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  ++gAllocations;
  const std::size_t a = static_cast<std::size_t>(align);
  return std::aligned_alloc(a, (size + a - 1) / a * a + (size ? 0 : a));
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& t) noexcept {
  return operator new(size, align, t);
}
void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = operator new(size, align, std::nothrow)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

const int kRates[] = {8000, 16000, 44100, 48000, 88200, 96000, 192000};

// Interleaved stereo samples: noise (left) and its negative halved (right), at 16 or 24 bits.
std::vector<int32_t> stereo(int frames, int depth, uint32_t seed) {
  const int32_t amp = depth ? (1 << 22) : 12000;
  const std::vector<int32_t> n = svtest::noise(frames, amp, seed);
  std::vector<int32_t> out(2 * frames);
  for (int i = 0; i < frames; ++i) {
    out[2 * i] = n[i];
    out[2 * i + 1] = -n[i] / 2;
  }
  return out;
}

std::vector<int32_t> sine(int frames, double hz, int rate, double amplitude) {
  std::vector<int32_t> out(2 * frames);
  for (int i = 0; i < frames; ++i) {
    out[2 * i] = out[2 * i + 1] = static_cast<int32_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * i / rate)));
  }
  return out;
}

class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host.error().empty()) << host.error(); }
  svtest::AudioHost host{svtest::libraryPath()};
};

TEST_F(EffectTest, BypassCopiesBitForBitInBothFormatsAtEveryRate) {
  for (int depth : {0, 1}) {
    for (int rate : kRates) {
      SCOPED_TRACE(std::to_string(depth) + " " + std::to_string(rate));
      host.open(rate, depth, 0);
      const std::vector<int32_t> in = stereo(1000, depth, rate);
      EXPECT_EQ(host.run(in, {300, 1, 255, 444}), in);
      EXPECT_EQ(host.run(in, {256}, true), in);
      EXPECT_FALSE(host.guardBroken());
    }
  }
}

// After SetPar(1) at 48000 Hz, 16-bit, 256-frame calls: the first 2816 frames are the dry input faded
// out, and from frame 65536 on the output is silence. Fade weight of call c, frame j: (65536 - 256 c) >> 1
// minus j, applied as (w s) >> 15.
TEST_F(EffectTest, FadeOutPresetFadesTheDryInputThenFallsSilent) {
  host.open(48000, 0, 1);
  const int frames = 65536 + 1024;
  const std::vector<int32_t> in = stereo(frames, 0, 5);
  const std::vector<int32_t> out = host.run(in, {256});
  for (int i = 0; i < 2816; ++i) {
    const int c = i / 256, j = i % 256;
    const int w = ((65536 - 256 * c) >> 1) - j;
    ASSERT_EQ(out[2 * i], (w * in[2 * i]) >> 15) << i;
    ASSERT_EQ(out[2 * i + 1], (w * in[2 * i + 1]) >> 15) << i;
  }
  for (int i = 65536; i < frames; ++i) ASSERT_EQ(out[2 * i], 0) << i;
}

// After SetPar(3) the output starts silent, grows, and from frame 65536 on equals the input exactly;
// with SetPar(2) the same at frame 131072. A SetPar(2) during a running preset-3 transition restarts it.
TEST_F(EffectTest, FadeInPresetsEndInTheDryStream) {
  struct Row {
    int preset, end;
  };
  for (const Row& row : {Row{3, 65536}, Row{2, 131072}}) {
    SCOPED_TRACE(row.preset);
    host.open(48000, 0, row.preset);
    const std::vector<int32_t> in = stereo(row.end + 512, 0, 7);
    const std::vector<int32_t> out = host.run(in, {256});
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    double early = 0, later = 0;
    for (int i = 256; i < 512; ++i) early += std::abs(out[2 * i]);
    for (int i = 20000; i < 20256; ++i) later += std::abs(out[2 * i]);
    EXPECT_GT(later, early);
    EXPECT_NE(out[2 * (row.end - 256)], in[2 * (row.end - 256)]);
    EXPECT_TRUE(std::equal(out.begin() + 2 * row.end, out.end(), in.begin() + 2 * row.end));
  }

  host.open(48000, 0, 3);
  const std::vector<int32_t> in = stereo(40000 + 131072 + 512, 0, 8);
  std::vector<int32_t> first(in.begin(), in.begin() + 2 * 40000), rest(in.begin() + 2 * 40000, in.end());
  host.run(first, {256});
  host.effect()->SetPar(2);
  const std::vector<int32_t> out = host.run(rest, {256});
  // Not yet dry where preset 3 would have ended (frame 65536 overall), dry from 131072 after the switch.
  EXPECT_NE(out[2 * (65536 - 40000 + 100)], rest[2 * (65536 - 40000 + 100)]);
  EXPECT_TRUE(std::equal(out.begin() + 2 * 131072, out.end(), rest.begin() + 2 * 131072));
}

// SetPar(5) after a running preset sends angle 0 and switches the positioning level off: after the
// layer's 2048-frame switch-off cross-fade the output is an exact copy of the input.
TEST_F(EffectTest, OtherPresetReturnsToTheDryStream) {
  host.open(48000, 0, 2);
  const std::vector<int32_t> in = stereo(256 * 40, 0, 9);
  std::vector<int32_t> a(in.begin(), in.begin() + 2 * 256 * 20), b(in.begin() + 2 * 256 * 20, in.end());
  host.run(a, {256});
  host.effect()->SetPar(5);
  const std::vector<int32_t> out = host.run(b, {256});
  EXPECT_NE(out[2 * 100], b[2 * 100]);
  EXPECT_TRUE(std::equal(out.begin() + 2 * 2048, out.end(), b.begin() + 2 * 2048));
}

// A call of 300 frames is processed as a block of 256 and a block of 44.
TEST_F(EffectTest, CallsAreCutIntoBlocksOf256) {
  const std::vector<int32_t> in = stereo(300 * 20, 0, 10);
  host.open(48000, 0, 3);
  const std::vector<int32_t> whole = host.run(in, {300});
  host.open(48000, 0, 3);
  const std::vector<int32_t> cut = host.run(in, {256, 44});
  EXPECT_EQ(whole, cut);
}

// At 96000 Hz with 24-bit samples and preset 1, the first 1024 frames move from the unprocessed 24-bit
// input (all of its bits) to the processed output. With 16-bit samples the same weights apply, saturated
// to 16 bits.
TEST_F(EffectTest, ConvertedPathCrossFadesFromTheWideDryInput) {
  for (int depth : {1, 0}) {
    SCOPED_TRACE(depth);
    host.open(96000, depth, 1);
    const std::vector<int32_t> in = stereo(2048, depth, 11);
    const std::vector<int32_t> out = host.run(in, {256});
    EXPECT_EQ(out[0], in[0]);   // weight 1024: the dry sample, low bits included
    EXPECT_EQ(out[1], in[1]);
    // Frame i of call c has weight 1024 - 256 c - j; the processed part is what remains.
    const double w = (1024 - 256 * 1 - 10) / 1024.0;
    EXPECT_NEAR(out[2 * 266], w * in[2 * 266] + (1 - w) * 0, (1 - w) * (depth ? (1 << 23) : 32768) + 2)
        << "between the dry sample and a processed value of at most full scale";
    const int32_t limit = depth ? 8388607 : 32767;
    for (int32_t v : out) ASSERT_LE(std::abs(v), limit + 1);
  }
}

// Every rate class in both formats with odd call sizes: outputs of the right length and format (the
// host's guard bytes stay untouched), the same samples as with 256-frame calls (nothing lost, repeated
// or moved at call boundaries), and no clicks: no step between neighbouring samples larger than the
// sine's own steepest step allows.
TEST_F(EffectTest, AnyRateAnyFormatOddCallSizes) {
  for (int depth : {0, 1}) {
    for (int rate : kRates) {
      SCOPED_TRACE(std::to_string(depth) + " " + std::to_string(rate));
      const double amplitude = depth ? 3e6 : 12000;
      const std::vector<int32_t> in = sine(256 * 30, 997.0, rate, amplitude);
      host.open(rate, depth, 4);
      const std::vector<int32_t> blocks = host.run(in, {256});
      host.open(rate, depth, 4);
      const std::vector<int32_t> odd = host.run(in, {1, 255, 77, 3, 130, 256, 5}, true);
      EXPECT_FALSE(host.guardBroken());
      ASSERT_EQ(odd.size(), in.size());
      EXPECT_EQ(odd, blocks);
      const double steepest = amplitude * 2 * M_PI * 997.0 / rate;
      for (size_t i = 2 * 4096; i + 2 < odd.size(); i += 2) {
        ASSERT_LE(std::abs(odd[i + 2] - odd[i]), steepest * 1.1 + (depth ? 512 : 2)) << i / 2;
      }

      // With the renderer running (a preset-2 transition), odd calls still fill exactly their frames
      // with samples of the stream's format, and the voice comes through.
      host.open(rate, depth, 2);
      const std::vector<int32_t> voiced = host.run(in, {1, 255, 77, 3, 130, 256, 5});
      EXPECT_FALSE(host.guardBroken());
      const int32_t limit = depth ? 8388607 : 32767;
      double energy = 0;
      for (int32_t v : voiced) {
        ASSERT_LE(std::abs(static_cast<int64_t>(v)), limit + 1);
        energy += static_cast<double>(v) * v;
      }
      EXPECT_GT(energy, 0.0);
    }
  }
}

// Above 48000 Hz the halving and doubling keep a sine's frequency and level (measured on the level-off
// path, which passes the converted signal through).
TEST_F(EffectTest, ConversionKeepsSineFrequencyAndLevel) {
  struct Row {
    int rate;
    double hz;
  };
  for (const Row& row : {Row{88200, 1000}, Row{96000, 5000}, Row{96000, 15000}, Row{192000, 3000}, Row{192000, 12000}}) {
    SCOPED_TRACE(std::to_string(row.rate) + " " + std::to_string(row.hz));
    host.open(row.rate, 0, 4);
    const std::vector<int32_t> out = host.run(sine(256 * 40, row.hz, row.rate, 16000), {256});
    std::vector<double> left;
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    const size_t from = 4096;
    EXPECT_NEAR(20 * std::log10(svtest::rms(left, from, left.size()) / (16000 / std::sqrt(2.0))), 0.0, 0.1);
    EXPECT_NEAR(svtest::measuredCycles(left, from) * row.rate / row.hz, 1.0, 2e-3);
  }
}

TEST_F(EffectTest, ExeAllocatesNothing) {
  for (int rate : {48000, 96000, 192000}) {
    for (int preset : {1, 2, 4}) {
      const long atOpen = gAllocations.load();
      host.open(rate, 1, preset);
      ASSERT_GT(gAllocations.load(), atOpen) << "the counter sees the library's allocations";
      const std::vector<int32_t> in = stereo(256 * 12, 1, 12);
      std::vector<int32_t> out(in.size());
      const long before = gAllocations.load();
      for (int c = 0; c < 12; ++c) host.effect()->Exe(&out[512 * c], &in[512 * c], 256);
      host.effect()->Exe(out.data(), in.data(), 77);
      EXPECT_EQ(gAllocations.load(), before) << rate << " " << preset;
    }
  }
}

}  // namespace
