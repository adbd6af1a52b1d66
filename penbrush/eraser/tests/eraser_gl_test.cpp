// The GL eraser on a one-tile GL bitmap on Mesa, pixels read back: full strength gives transparent
// black under the mask, half strength half the alpha with the colour kept, a stroke crossing itself
// still leaves half (the layer as at pen-down, a saturating mask), nothing outside changes; the tables
// of its pen; and drawing after a context loss.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "eraser_gl_pen.h"
#include "platform/penengine/gl_engine.h"
#include "testsupport/log_recorder.h"

namespace Quill {
namespace {

constexpr uint32_t kPaint = 0x30609090u;  // premultiplied RGBA: alpha 0x90

class EraserGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.ok()) << engine.error();
    bitmapGL = engine.CreateBitmap(96, 64, 96, 64);
    bitmap.Construct(96, 64, 1, bitmapGL);
    ASSERT_TRUE(pen->Construct());
    pen->SetMsgQueue(engine.GetQueue());
    ASSERT_TRUE(pen->SetBitmap(&bitmap));
    pen->SetSize(12);
    engine.FillBitmap(bitmapGL, kPaint);
  }
  void TearDown() override {
    delete pen;
    engine.WaitIdle();
    engine.DestroyBitmap(bitmapGL);
  }
  bool event(int action, float x, float y) {
    PenEvent e;
    e.Construct(action, 2, 0, 0, x, y, x, y, 1, 0, 0);
    RectF rect = {0, 0, 0, 0};
    return pen->Draw(&e, &rect);
  }
  // A horizontal stroke at y from x0 to x1 in steps of 4.
  void stroke(float x0, float x1, float y) {
    event(PenEvent::ACTION_DOWN, x0, y);
    for (float x = x0 + 4; x < x1; x += 4) event(PenEvent::ACTION_MOVE, x, y);
    event(PenEvent::ACTION_UP, x1, y);
  }
  uint32_t pixel(int x, int y) { return engine.ReadTile(bitmapGL, 0)[static_cast<size_t>(y) * 96 + x]; }

  GLPenEngine engine;
  BitmapGL* bitmapGL = nullptr;
  Bitmap bitmap;
  EraserGL* pen = new EraserGL();
};

TEST_F(EraserGLTest, FullStrengthErasesToTransparentBlackUnderTheMaskOnly) {
  pen->SetColor(static_cast<int>(0xFF000000u));
  stroke(20, 70, 32);
  const std::vector<uint32_t> tile = engine.ReadTile(bitmapGL, 0);
  EXPECT_EQ(tile[32 * 96 + 45], 0u) << "the middle of the stroke";
  EXPECT_EQ(tile[30 * 96 + 40], 0u);
  for (int y : {5, 20, 44, 60})
    for (int x : {2, 45, 90}) EXPECT_EQ(tile[static_cast<size_t>(y) * 96 + x], kPaint) << x << "," << y;
  int changed = 0;
  for (uint32_t p : tile) changed += p != kPaint;
  EXPECT_GT(changed, 500);
  EXPECT_LT(changed, 60 * 16) << "a band about 12 pixels wide along 50 pixels";
}

TEST_F(EraserGLTest, HalfStrengthKeepsHalfEvenWhereTheStrokeCrossesItself) {
  pen->SetColor(static_cast<int>(0x80000000u));
  // Out and back over the same line in one stroke: the mask saturates, the layer is the one at pen-down.
  event(PenEvent::ACTION_DOWN, 20, 32);
  for (float x = 24; x <= 70; x += 4) event(PenEvent::ACTION_MOVE, x, 32);
  for (float x = 66; x >= 30; x -= 4) event(PenEvent::ACTION_MOVE, x, 32.5f);
  event(PenEvent::ACTION_UP, 28, 32);
  const uint32_t p = pixel(45, 32);
  const float alpha = float(p & 0xFF);
  EXPECT_NEAR(alpha, 0x90 * (1 - 128 / 255.0f), 2.0f) << std::hex << p;
  // Colour unchanged once unpremultiplied.
  EXPECT_NEAR(float(p >> 24) / alpha, float(kPaint >> 24) / 0x90, 0.03f);
  EXPECT_NEAR(float((p >> 16) & 0xFF) / alpha, float((kPaint >> 16) & 0xFF) / 0x90, 0.03f);
  // A second stroke erases from the layer as it now is, through the engine's texture bindings again.
  stroke(20, 70, 32);
  EXPECT_NEAR(float(pixel(45, 32) & 0xFF), alpha * (1 - 128 / 255.0f), 2.0f);
}

TEST_F(EraserGLTest, TablesOfThePen) {
  pen->SetColor(0x00FF0000);
  EXPECT_EQ(static_cast<unsigned>(pen->GetColor()), 0x01FF0000u);
  engine.WaitIdle();
  float alpha = -1;
  engine.RunSync([&] { alpha = pen->gl()->m_alpha; });
  EXPECT_FLOAT_EQ(alpha, 1 / 255.0f);
  pen->SetColor(static_cast<int>(0x80000000u));
  engine.WaitIdle();
  engine.RunSync([&] { alpha = pen->gl()->m_alpha; });
  EXPECT_FLOAT_EQ(alpha, 128 / 255.0f);
  EXPECT_EQ(EraserGL::getRepeat(10, 8), 4);
  EXPECT_EQ(EraserGL::getRepeat(0, 8), 3) << "never below 3";
  EXPECT_EQ(EraserGL::getRepeat(100, 25), 17);
  EXPECT_EQ(EraserGL::getRepeat(100, 60), 11);
  const bool attributes[8] = {true, true, true, false, false, false, false, false};
  for (int a = 0; a < 8; ++a) EXPECT_EQ(pen->GetPenAttribute(static_cast<Pen::PenAttribute>(a)), attributes[a]) << a;
  EXPECT_EQ(pen->GetMinSettingValue(), 1.0f);
  EXPECT_EQ(pen->GetMaxSettingValue(), 30.0f);
}

TEST_F(EraserGLTest, CloseSamplesAndTouchInput) {
  event(PenEvent::ACTION_DOWN, 20, 20);
  event(PenEvent::ACTION_MOVE, 21, 21);  // 1.41 away: ignored, the last point stays
  EXPECT_EQ(pen->GetState()->lastPoint.x, 20.0f);
  event(PenEvent::ACTION_MOVE, 21.5f, 20);  // 1.5 away: taken
  EXPECT_EQ(pen->GetState()->lastPoint.x, 21.5f);
  // A finger: samples closer than 50 are taken every other time.
  PenEvent down;
  down.Construct(PenEvent::ACTION_DOWN, 1, 0, 0, 10, 40, 10, 40, 1, 0, 0);
  RectF rect;
  pen->Draw(&down, &rect);
  EXPECT_EQ(pen->GetState()->minStep, 50.0f);
  bool toggles[4];
  for (int i = 0; i < 4; ++i) {
    PenEvent move;
    move.Construct(PenEvent::ACTION_MOVE, 1, 0, 0, 20.0f + 10 * i, 40, 0, 0, 1, 0, 0);
    pen->Draw(&move, &rect);
    toggles[i] = pen->GetState()->acceptToggle;
  }
  EXPECT_TRUE(toggles[0] && !toggles[1] && toggles[2] && !toggles[3]);
}

TEST_F(EraserGLTest, AnEmptyDrawOnlyLogs) {
  testsupport::LogRecorder log;
  pen->SetColor(static_cast<int>(0xFF000000u));
  event(PenEvent::ACTION_DOWN, 10, 10);
  // A move too short to be taken: its rectangle meets the tile, its buffer is empty.
  EXPECT_TRUE(event(PenEvent::ACTION_MOVE, 11, 10));
  engine.WaitIdle();
  EXPECT_TRUE(log.contains(ANDROID_LOG_DEBUG, "qen_log", "orborb m_GPUBuffer is empty!"));
  EXPECT_EQ(pixel(10, 10), kPaint);
}

TEST_F(EraserGLTest, AReplayErasesAndReportsItsWholeArea) {
  pen->SetColor(static_cast<int>(0xFF000000u));
  PenEvent replay;
  replay.Construct(PenEvent::ACTION_UP, 2, 0, 0, 80, 32, 80, 32, 1, 0, 0);
  for (float x = 20; x <= 60; x += 5) replay.AddHistory(x, 32, 1);
  RectF rect = {0, 0, 0, 0};
  EXPECT_TRUE(pen->RedrawPen(&replay, &rect));
  // The samples and the closing piece to the up point at (80, 32), grown by 4 + size / 2.
  EXPECT_EQ(rect.left, 20.0f - 10);
  EXPECT_EQ(rect.right, 80.0f + 10 + 10) << "the closing piece's rectangle, itself grown, grown again";
  EXPECT_EQ(pixel(40, 32), 0u);
  EXPECT_EQ(pixel(75, 32), 0u) << "the closing piece lies inside the redrawn area";
  EXPECT_EQ(pixel(40, 5), kPaint);
}

TEST_F(EraserGLTest, ErasesAgainAfterAContextLoss) {
  pen->SetColor(static_cast<int>(0xFF000000u));
  engine.LoseContext();  // it never registered: the engine rebuilt its GL objects empty
  engine.FillBitmap(bitmapGL, kPaint);
  stroke(20, 70, 32);
  EXPECT_EQ(pixel(45, 32), 0u);
  EXPECT_EQ(pixel(45, 5), kPaint);
}

}  // namespace
}  // namespace Quill

