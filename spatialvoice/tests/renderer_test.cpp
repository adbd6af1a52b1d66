// Tests of the voice renderer's class and plain functions: latency and mode facts, chunking, rate
// codes, configuration results, the high-rate path's timing, and records used outside the calling order.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "spatialvoice/auvira_2dvoicerc.h"
#include "sv_test_util.h"
#include "spatialvoice/vr2d_renderer.h"

namespace {

struct RendererDeleter {
  void operator()(Auvira_2DVoiceRC_Interface* r) const { Auvira_2DVoiceRC_Factory::Destroy(r); }
};
using RendererPtr = std::unique_ptr<Auvira_2DVoiceRC_Interface, RendererDeleter>;

Auvira_2DVoiceRC* impl(const RendererPtr& r) { return static_cast<Auvira_2DVoiceRC*>(r.get()); }

std::vector<int16_t> stereoNoise(int frames, int amplitude, uint32_t seed) {
  const std::vector<int32_t> n = svtest::noise(2 * frames, amplitude, seed);
  return std::vector<int16_t>(n.begin(), n.end());
}

// Calls Exe in chunks of `chunk` frames (the angle re-sent before each call, as the layers above do).
std::vector<int16_t> run(Auvira_2DVoiceRC_Interface* r, const std::vector<int16_t>& in, int chunk, int angle) {
  std::vector<int16_t> out(in.size());
  const int frames = static_cast<int>(in.size() / 2);
  for (int at = 0; at < frames; at += chunk) {
    const int n = std::min(chunk, frames - at);
    r->SetListenerLookAt(angle);
    EXPECT_EQ(r->Exe(&out[2 * at], &in[2 * at], &in[2 * at], &in[2 * at], n), n);
  }
  return out;
}

TEST(VoiceRenderer, FactoryDefaultsAndVersion) {
  RendererPtr r(Auvira_2DVoiceRC_Factory::Create());
  const Vexa2DVoiceRC_t* st = impl(r)->State();
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->rate, 44100);
  EXPECT_EQ(st->mode, 2);
  EXPECT_EQ(st->centreGain, 0x7FFFFFFF);
  EXPECT_EQ(st->chan->config, 3);
  EXPECT_EQ(check_version_VR(), 103);
  Auvira_2DVoiceRC_Factory::Destroy(nullptr);
}

// In mode 0, 1000 frames in give 256 frames of silence followed by the first 744 input frames.
TEST(VoiceRenderer, DryPathDelaysBy256FramesBitForBit) {
  RendererPtr r(Auvira_2DVoiceRC_Factory::Create());
  ASSERT_EQ(r->Init(48000), 0);
  ASSERT_EQ(r->SetPar(0, 0x7FFFFFFF, 14), 0);
  const std::vector<int16_t> in = stereoNoise(1000, 32767, 3);
  for (int chunk : {1000, 100, 7}) {
    SCOPED_TRACE(chunk);
    r->Init(48000);
    r->SetPar(0, 0x7FFFFFFF, 14);
    const std::vector<int16_t> out = run(r.get(), in, chunk, 0);
    for (int i = 0; i < 2 * 256; ++i) ASSERT_EQ(out[i], 0);
    EXPECT_TRUE(std::equal(out.begin() + 2 * 256, out.end(), in.begin()));
  }
  EXPECT_EQ(r->Exe(nullptr, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(r->Exe(nullptr, nullptr, nullptr, nullptr, -5), 0);
}

// Chunks of 100 frames are processed at the same block boundaries as chunks of 256, at every rate class.
TEST(VoiceRenderer, ChunkSizeDoesNotChangeTheOutput) {
  const std::vector<int16_t> in = stereoNoise(256 * 12, 3000, 9);
  for (int rate : {16000, 48000, 96000}) {
    SCOPED_TRACE(rate);
    RendererPtr a(Auvira_2DVoiceRC_Factory::Create()), b(Auvira_2DVoiceRC_Factory::Create());
    for (auto* r : {a.get(), b.get()}) {
      r->Init(rate);
      r->SetPar(2, 0x7FFFFFFF, 14);
    }
    // The angle is set per call; with 100-frame calls it changes inside blocks, so keep it constant.
    EXPECT_EQ(run(a.get(), in, 256, 30), run(b.get(), in, 100, 30));
  }
}

TEST(VoiceRenderer, RatesMapToProcessingRates) {
  struct Row {
    int rate, processing;
  };
  const Row rows[] = {{8000, 16000},  {11025, 16000}, {12000, 16000}, {16000, 16000}, {16001, 22050},
                      {22050, 22050}, {24000, 24000}, {32000, 32000}, {44100, 44100}, {48000, 48000},
                      {64000, 64000}, {88200, 88200}, {96000, 96000}, {192000, 48000}, {1, 16000}};
  RendererPtr r(Auvira_2DVoiceRC_Factory::Create());
  for (const Row& row : rows) {
    EXPECT_EQ(r->Init(row.rate), 0);
    EXPECT_EQ(impl(r)->State()->rate, row.processing) << row.rate;
  }
}

TEST(VoiceRenderer, ConfigurationResults) {
  RendererPtr r(Auvira_2DVoiceRC_Factory::Create());
  EXPECT_EQ(r->SetPar(3, 0x7FFFFFFF, 14), -1);
  EXPECT_EQ(impl(r)->State()->mode, 3);   // stored all the same
  EXPECT_EQ(r->SetPar(2, -1, 14), -1);
  EXPECT_EQ(impl(r)->State()->centreGain, -1);
  EXPECT_EQ(r->SetPar(-1, 5, 9), -1);     // -1 as unsigned is above 2
  EXPECT_EQ(r->SetListenerLookAt(500), 0);
  EXPECT_EQ(impl(r)->State()->angle, 140);

  // Mode 3 processes like mode 2.
  const std::vector<int16_t> in = stereoNoise(256 * 8, 3000, 4);
  RendererPtr two(Auvira_2DVoiceRC_Factory::Create()), three(Auvira_2DVoiceRC_Factory::Create());
  two->Init(48000);
  three->Init(48000);
  EXPECT_EQ(two->SetPar(2, 0x7FFFFFFF, 14), 0);
  EXPECT_EQ(three->SetPar(3, 0x7FFFFFFF, 14), -1);
  EXPECT_EQ(run(two.get(), in, 256, -20), run(three.get(), in, 256, -20));
}

// Angles outside -180 ... 179 are wrapped: they render exactly like their counterpart in range.
TEST(VoiceRenderer, OutOfRangeAngleIsWrapped) {
  const std::vector<int16_t> in = stereoNoise(256 * 6, 3000, 6);
  struct Row {
    int given, same;
  };
  for (const Row& row : {Row{200, -160}, Row{-181, 179}, Row{720 + 45, 45}, Row{INT32_MIN, INT32_MIN % 360 + 360}}) {
    SCOPED_TRACE(row.given);
    RendererPtr a(Auvira_2DVoiceRC_Factory::Create()), b(Auvira_2DVoiceRC_Factory::Create());
    for (auto* r : {a.get(), b.get()}) {
      r->Init(48000);
      r->SetPar(2, 0x7FFFFFFF, 14);
    }
    EXPECT_EQ(run(a.get(), in, 256, row.given), run(b.get(), in, 256, row.same));
  }
}

// A record whose rate was never configured has no tables: driven directly, it passes its input through
// unprocessed rather than reading null tables.
TEST(VoiceRenderer, UnconfiguredRecordPassesInputThrough) {
  std::unique_ptr<Vexa2DVoiceRC_t, void (*)(Vexa2DVoiceRC_t*)> st(Auvira_2DVoiceRCSound_Init(),
                                                                  Auvira_2DVoiceRCSound_DeInit);
  ASSERT_EQ(Auvira_2DVoiceRCSound_ChannelConfig(st.get(), 14), 0);
  ASSERT_EQ(Auvira_2DVoiceRCSound_ModeConfig(st.get(), 2), 0);
  ASSERT_EQ(Auvira_2DVoiceRCSound_SetListenerLookAt(st.get(), 30), 0);
  const std::vector<int16_t> in = stereoNoise(256 * 3, 32767, 8);
  std::vector<int16_t> out(in.size());
  EXPECT_EQ(Auvira_2DVoiceRCSound_Exe(st.get(), in.data(), nullptr, nullptr, out.data(), 256 * 3), 256 * 3);
  EXPECT_EQ(out, in);
}

// A record that is processed without ever being given an angle renders straight ahead: exactly what the
// same calls give with the angle 0 set before the first block, through the factory's object and through
// the plain functions in their calling order, at a base and a high rate.
TEST(VoiceRenderer, RecordWithoutAnAngleRendersStraightAhead) {
  enum Route { kFactory, kPlain };
  struct Row {
    const char* name;
    Route route;
    int rate;  // factory: 0 keeps the factory's 44100 Hz; plain: the rate code
  };
  const Row rows[] = {{"factory as created", kFactory, 0},
                      {"factory at 96000 Hz", kFactory, 96000},
                      {"plain functions at 44100 Hz", kPlain, 1},
                      {"plain functions at 96000 Hz", kPlain, 8}};
  const int frames = 256 * 8;
  const std::vector<int16_t> in = stereoNoise(frames, 3000, 21);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<int16_t> out[2];
    for (int withAngle = 0; withAngle < 2; ++withAngle) {
      out[withAngle].assign(in.size(), 0x5A5A);
      if (row.route == kFactory) {
        RendererPtr r(Auvira_2DVoiceRC_Factory::Create());
        if (row.rate != 0) {
          ASSERT_EQ(r->Init(row.rate), 0);
          ASSERT_EQ(r->SetPar(2, 0x7FFFFFFF, 3), 0);
        }
        if (withAngle) r->SetListenerLookAt(0);
        ASSERT_EQ(r->Exe(out[withAngle].data(), in.data(), in.data(), in.data(), frames), frames);
      } else {
        std::unique_ptr<Vexa2DVoiceRC_t, void (*)(Vexa2DVoiceRC_t*)> st(Auvira_2DVoiceRCSound_Init(),
                                                                        Auvira_2DVoiceRCSound_DeInit);
        ASSERT_EQ(Auvira_2DVoiceRCSound_SamplingRateConfig(st.get(), row.rate), 0);
        ASSERT_EQ(Auvira_2DVoiceRCSound_ChannelConfig(st.get(), 14), 0);
        ASSERT_EQ(Auvira_2DVoiceRCSound_ModeConfig(st.get(), 2), 0);
        ASSERT_EQ(Auvira_2DVoiceRCSound_CenterGainConfig(st.get(), 0x7FFFFFFF), 0);
        if (withAngle) {
          ASSERT_EQ(Auvira_2DVoiceRCSound_SetListenerLookAt(st.get(), 0), 0);
        }
        ASSERT_EQ(Auvira_2DVoiceRCSound_Exe(st.get(), in.data(), nullptr, nullptr, out[withAngle].data(), frames),
                  frames);
      }
    }
    EXPECT_EQ(out[0], out[1]);
    // It was rendered, not passed through: the output is neither silent nor the delayed input.
    double energy = 0;
    for (int i = 2 * 1024; i < 2 * frames; ++i) energy += double(out[0][i]) * out[0][i];
    EXPECT_GT(energy, 0.0);
    EXPECT_FALSE(std::equal(out[0].begin() + 2 * 256, out[0].end(), in.begin()));
  }
}

// In configuration 10 at 96000 Hz the mixer folds the centre (in2, first sample) and the surround pair
// (in3) into the stereo input: silence on in1 still renders sound.
TEST(VoiceRenderer, ConfigurationTenReadsTheExtraInputs) {
  RendererPtr r(Auvira_2DVoiceRC_Factory::Create());
  r->Init(96000);
  r->SetPar(2, 0x7FFFFFFF, 10);
  const std::vector<int16_t> silent(2 * 256 * 8, 0), extra = stereoNoise(256 * 8, 3000, 12);
  std::vector<int16_t> out(silent.size());
  for (int b = 0; b < 8; ++b) {
    r->SetListenerLookAt(0);
    r->Exe(&out[512 * b], &silent[512 * b], &extra[512 * b], &extra[512 * b], 256);
  }
  double energy = 0;
  for (int16_t v : out) energy += double(v) * v;
  EXPECT_GT(energy, 0.0);
}

// Above 48000 Hz every block leaves one block (256 frames) later than at 48000 Hz, and the high band is
// only delayed: a block of silence after a high-frequency burst still carries the burst.
TEST(VoiceRenderer, HighRatePathAddsOneBlockAndDelaysTheHighBand) {
  // First frame clearly above the transforms' rounding noise (a unit or two).
  auto firstSound = [](const std::vector<int16_t>& out) {
    for (size_t i = 0; i < out.size(); ++i) {
      if (std::abs(out[i]) > 16) return static_cast<int>(i / 2);
    }
    return -1;
  };
  std::vector<int16_t> impulse(2 * 256 * 10, 0);
  impulse[2 * 256] = impulse[2 * 256 + 1] = 16384;
  RendererPtr r(Auvira_2DVoiceRC_Factory::Create());
  r->Init(48000);
  r->SetPar(2, 0x7FFFFFFF, 14);
  const int at48 = firstSound(run(r.get(), impulse, 256, 0));
  r->Init(96000);
  r->SetPar(2, 0x7FFFFFFF, 14);
  const int at96 = firstSound(run(r.get(), impulse, 256, 0));
  // The response's onset lies a few dozen samples into it (768 = 256 of input position + 512 latency).
  // At 96000 Hz the low band is rendered at half the rate, so the onset takes twice as many samples,
  // plus the group delay of the two sixth-order low-pass cascades (about 16 samples), after one more
  // block of latency.
  EXPECT_GE(at48, 768);
  EXPECT_LT(at48, 768 + 64);
  EXPECT_GE(at96 - (768 + 256), 2 * (at48 - 768)) << at48 << " " << at96;
  EXPECT_LE(at96 - (768 + 256), 2 * (at48 - 768) + 24) << at48 << " " << at96;

  // A 30 kHz burst of two blocks, then silence: at 96000 Hz the high band is not rendered, only
  // delayed by 512 samples, so the output keeps the burst's frequency blocks after the input fell silent.
  std::vector<int16_t> burst(2 * 256 * 12, 0);
  for (int i = 256 * 2; i < 256 * 4; ++i) burst[2 * i] = burst[2 * i + 1] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 30000.0 * i / 96000));
  r->Init(96000);
  r->SetPar(2, 0x7FFFFFFF, 14);
  const std::vector<int16_t> out = run(r.get(), burst, 256, 0);
  // Input silent from frame 1024; with 768 frames of renderer latency and 512 of high-band delay the
  // burst's last block leaves at frames 2048 ... 2303.
  double late = 0;
  for (int i = 2048; i < 2304; ++i) late += double(out[2 * i]) * out[2 * i];
  EXPECT_GT(std::sqrt(late / 256), 1000.0);
}

}  // namespace
