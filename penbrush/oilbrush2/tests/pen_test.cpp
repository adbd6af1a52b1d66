// The oil brush's pen on the pen thread: settings, the ignored events, densifying of the first points,
// the empty rectangle of early moves, a missing state record, and a size of 0. Draw messages go to a real
// GL thread's queue; the pen gets no queue of its own, so no stroke messages are made.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/penengine/gl_engine.h"
#include "testsupport/log_recorder.h"
#include "penbrush/oilbrush2/oilbrush2_pen.h"

namespace Quill {
namespace {

class PenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.ok()) << engine.error();
    bitmapGL = engine.CreateBitmap(200, 100, 200, 100);
    bitmap.Construct(200, 100, 1, bitmapGL);
    ASSERT_TRUE(pen->Construct());
    ASSERT_TRUE(pen->SetBitmap(&bitmap));
  }
  void TearDown() override {
    delete pen;
    engine.WaitIdle();
    engine.DestroyBitmap(bitmapGL);
  }
  bool event(int action, float x, float y, RectF* rect) {
    PenEvent e;
    e.Construct(action, x, y, 1, 0, 0);
    *rect = {0, 0, 0, 0};
    return pen->Draw(&e, rect);
  }
  GLPenEngine engine;
  BitmapGL* bitmapGL = nullptr;
  Bitmap bitmap;
  OilBrush2GL* pen = new OilBrush2GL();
};

TEST_F(PenTest, SettingsAreStoredAsGiven) {
  EXPECT_FALSE(pen->Construct()) << "a second Construct";
  EXPECT_EQ(pen->GetSize(), 10.0f);
  EXPECT_EQ(pen->GetColor(), static_cast<int>(0xFF000000u));
  EXPECT_TRUE(pen->SetSize(-3));
  EXPECT_EQ(pen->GetSize(), 0.0f);
  EXPECT_EQ(pen->GetState()->step, 0.0f);
  EXPECT_TRUE(pen->SetSize(100));
  EXPECT_EQ(pen->GetSize(), 100.0f) << "no clamping to the setting range";
  EXPECT_EQ(pen->GetState()->step, 100.0f * 0.07f);
  EXPECT_TRUE(pen->SetColor(0x00123456));
  EXPECT_EQ(static_cast<unsigned>(pen->GetColor()), 0xFF123456u);
  EXPECT_EQ(pen->GetMinSettingValue(), 5.0f);
  EXPECT_EQ(pen->GetMaxSettingValue(), 45.0f);
  const bool attributes[] = {true, false, true, false, false, false, true, false};
  for (int a = 0; a < 8; ++a) {
    SCOPED_TRACE(a);
    EXPECT_EQ(pen->GetPenAttribute(static_cast<Pen::PenAttribute>(a)), attributes[a]);
  }
  EXPECT_FALSE(pen->GetPenAttribute(static_cast<Pen::PenAttribute>(-1)));
  EXPECT_EQ(pen->GetState()->bounds.right, 200.0f);
  EXPECT_EQ(pen->GetState()->bounds.bottom, 100.0f);
}

TEST_F(PenTest, MoveOrUpWithoutAStrokeIsIgnored) {
  RectF rect;
  EXPECT_FALSE(event(PenEvent::ACTION_MOVE, 10, 10, &rect));
  EXPECT_FALSE(event(PenEvent::ACTION_UP, 10, 10, &rect));
  EXPECT_TRUE(event(PenEvent::ACTION_DOWN, 10, 10, &rect));
  EXPECT_EQ(rect.left, 10.0f);
  EXPECT_EQ(rect.right, 10.0f) << "a down event's rectangle is its point";
  EXPECT_TRUE(event(PenEvent::ACTION_UP, 12, 10, &rect));
  EXPECT_FALSE(event(PenEvent::ACTION_UP, 14, 10, &rect)) << "the second up";
  EXPECT_EQ(pen->GetState()->pointCount, 2);
}

TEST_F(PenTest, FirstPointsAreDensifiedOneStepApart) {
  RectF rect;
  event(PenEvent::ACTION_DOWN, 10, 10, &rect);
  // A jump of 3.5 steps (step 0.7) adds three points exactly one step apart along the jump.
  const float step = pen->GetState()->step;
  EXPECT_TRUE(event(PenEvent::ACTION_MOVE, 10 + 3.5f * step, 10, &rect));
  const SOilBrush2GL* m = pen->GetState();
  EXPECT_EQ(m->pointCount, 4);
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(m->ring[k].x, 10 + step * k);
    EXPECT_EQ(m->ring[k].y, 10.0f);
  }
  EXPECT_EQ(rect.left, 0.0f);
  EXPECT_EQ(rect.right, 0.0f) << "no rectangle until the stroke holds more than 7 points";
  // A point closer than one step is dropped.
  event(PenEvent::ACTION_MOVE, m->ring[3].x + step * 0.5f, 10, &rect);
  EXPECT_EQ(m->pointCount, 4);
  // Past the tenth point each point at least a step away is added unchanged.
  event(PenEvent::ACTION_MOVE, 30, 10, &rect);
  EXPECT_EQ(m->pointCount, 11);
  event(PenEvent::ACTION_MOVE, 33, 12, &rect);
  EXPECT_EQ(m->pointCount, 12);
  EXPECT_EQ(m->ring[m->ringIndex].x, 33.0f);
  EXPECT_EQ(m->ring[m->ringIndex].y, 12.0f);
}

TEST_F(PenTest, SizeZeroStillEndsEveryEvent) {
  pen->SetSize(0);
  RectF rect;
  event(PenEvent::ACTION_DOWN, 10, 10, &rect);
  for (int i = 1; i <= 12; ++i) EXPECT_TRUE(event(PenEvent::ACTION_MOVE, 10.0f + 5 * i, 10, &rect));
  event(PenEvent::ACTION_MOVE, 70, 10, &rect);  // the same point again: dropped
  EXPECT_EQ(pen->GetState()->pointCount, 13) << "each distinct point taken once";
  EXPECT_TRUE(event(PenEvent::ACTION_UP, 80, 10, &rect));
  EXPECT_TRUE(std::isfinite(rect.left) && std::isfinite(rect.right));
}

TEST_F(PenTest, RectanglesAreClampedToTheBitmap) {
  RectF rect;
  event(PenEvent::ACTION_DOWN, 3, 3, &rect);
  event(PenEvent::ACTION_UP, 4, 4, &rect);
  // A single point grown by size + 4 = 14 on every side, then clamped to (0, 0, 200, 100).
  EXPECT_EQ(rect.left, 0.0f);
  EXPECT_EQ(rect.top, 0.0f);
  EXPECT_EQ(rect.right, 18.0f);
  EXPECT_EQ(rect.bottom, 18.0f);
}

TEST(OilBrush2PenWithoutState, ReportsTheMissingRecord) {
  testsupport::LogRecorder log;
  OilBrush2GL pen;
  Error::SetError(0);
  EXPECT_EQ(pen.GetSize(), -1.0f);
  EXPECT_EQ(Error::GetError(), 6);
  EXPECT_FALSE(pen.SetColor(1));
  EXPECT_EQ(pen.GetAdvancedSetting(), nullptr);
  EXPECT_TRUE(log.contains(ANDROID_LOG_DEBUG, "Quill_Library", "virtual float Quill::OilBrush2GL::GetSize() m is NULL"));
}

}  // namespace
}  // namespace Quill
