// Tests of the positioning layer: level 0 copies, the switch-on wait and cross-fade, the switch-off
// cross-fade before the renderer's bypass mode, and the Q11 cross-fade.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "spatialvoice/auvira_3dpos.h"
#include "sv_test_util.h"

namespace {

struct LayerDeleter {
  void operator()(Auvira_3DPos_Interface* p) const { Auvira_3DPos_Factory::Destroy(p); }
};
using LayerPtr = std::unique_ptr<Auvira_3DPos_Interface, LayerDeleter>;

Auvira_3DPos* impl(const LayerPtr& p) { return static_cast<Auvira_3DPos*>(p.get()); }
int rendererMode(const LayerPtr& p) {
  return static_cast<Auvira_2DVoiceRC*>(impl(p)->Renderer())->State()->mode;
}

std::vector<int16_t> stereoNoise(int frames, int amplitude, uint32_t seed) {
  const std::vector<int32_t> n = svtest::noise(2 * frames, amplitude, seed);
  return std::vector<int16_t>(n.begin(), n.end());
}

// Runs `calls` 256-frame calls (angle 30 before each) and returns the output.
std::vector<int16_t> run(Auvira_3DPos_Interface* p, const std::vector<int16_t>& in, int firstCall, int calls) {
  std::vector<int16_t> out(2 * 256 * calls);
  for (int c = 0; c < calls; ++c) {
    p->SetPosition(30);
    p->Exe(reinterpret_cast<short(*)[2]>(&out[512 * c]), &in[512 * (firstCall + c)], 256);
  }
  return out;
}

TEST(CrossFadeQ11, WeightPicksTheEndsAndDropsByOnePerFrame) {
  // Weight 2048 gives y, 0 gives x; the weight drops by one per frame (2048, 2047, 2046 here).
  const int16_t x[6] = {0, 1000, 0, 1000, 32767, -32768};
  const int16_t y[6] = {2048, -1000, 2048, -1000, -32768, 32767};
  int16_t out[6];
  cross_fade_q11(out, x, y, 3, 2048);
  EXPECT_EQ(out[0], 2048);
  EXPECT_EQ(out[1], -1000);
  EXPECT_EQ(out[2], 2047);                          // 0 + (2047 * 2048) >> 11
  EXPECT_EQ(out[3], 1000 + ((2047 * -2000) >> 11));
  EXPECT_EQ(out[4], 32767 + ((2046 * -65535) >> 11));
  cross_fade_q11(out, x, y, 1, 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 1000);
}

TEST(PositioningLayer, LevelZeroCopies) {
  LayerPtr p(Auvira_3DPos_Factory::Create());
  const std::vector<int16_t> in = stereoNoise(256 * 3 + 17, 32767, 1);
  std::vector<int16_t> out(in.size());
  p->Exe(reinterpret_cast<short(*)[2]>(out.data()), in.data(), static_cast<int>(in.size() / 2));
  EXPECT_EQ(out, in);
  EXPECT_EQ(impl(p)->TransitionState(), 0);
}

// After SetPar(1), with 256-frame calls, the first 768 output frames equal the input exactly (the wait
// of 530 frames rounds up to three calls); the next 2048 frames fade to the renderer's output, starting
// exactly at the input; then the renderer's output is used as it is.
TEST(PositioningLayer, SwitchOnWaitsThenCrossFades) {
  LayerPtr p(Auvira_3DPos_Factory::Create());
  p->SetPar(1);
  EXPECT_EQ(impl(p)->TransitionState(), 1);
  EXPECT_EQ(rendererMode(p), 2);
  const std::vector<int16_t> in = stereoNoise(256 * 16, 8000, 2);
  const std::vector<int16_t> out = run(p.get(), in, 0, 11);
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 2 * 768, in.begin()));
  EXPECT_EQ(out[2 * 768], in[2 * 768]);   // weight 2048: still the dry frame
  EXPECT_NE(out[2 * 900], in[2 * 900]);
  EXPECT_EQ(impl(p)->TransitionState(), 0);
}

// SetPar(0) in the middle of a switch-on starts a switch-off cross-fade from full weight; the renderer
// is put into mode 0 only when that ends (eight 256-frame calls later), after which the input is copied.
TEST(PositioningLayer, SwitchOffCrossFadesBeforeBypass) {
  LayerPtr p(Auvira_3DPos_Factory::Create());
  const std::vector<int16_t> in = stereoNoise(256 * 24, 8000, 3);
  p->SetPar(1);
  run(p.get(), in, 0, 5);
  p->SetPar(0);
  EXPECT_EQ(impl(p)->TransitionState(), 2);
  run(p.get(), in, 5, 7);
  EXPECT_EQ(rendererMode(p), 2);
  EXPECT_EQ(impl(p)->TransitionState(), 2);
  run(p.get(), in, 12, 1);
  EXPECT_EQ(rendererMode(p), 0);
  EXPECT_EQ(impl(p)->TransitionState(), 0);
  const std::vector<int16_t> after = run(p.get(), in, 13, 2);
  EXPECT_TRUE(std::equal(after.begin(), after.end(), in.begin() + 2 * 256 * 13));

  // Setting the same non-zero level twice cancels a running switch-on: the renderer's output at once.
  LayerPtr q(Auvira_3DPos_Factory::Create());
  q->SetPar(1);
  q->SetPar(1);
  EXPECT_EQ(impl(q)->TransitionState(), 0);
  // A level other than 1 switches on, but the renderer gets mode 0 (its delayed, unprocessed input).
  LayerPtr r(Auvira_3DPos_Factory::Create());
  r->SetPar(7);
  EXPECT_EQ(impl(r)->TransitionState(), 1);
  EXPECT_EQ(rendererMode(r), 0);
}

}  // namespace
