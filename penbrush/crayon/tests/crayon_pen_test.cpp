// The crayon on the pen thread with a real GL thread: its tables, pressure opacity and paper jitter, the
// tilt and orientation windows, the stamps an event hands over (read from the GL object while the draw
// messages are refused), replays, and a size of 0.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "crayon_artwork.h"
#include "penbrush/crayon/crayon_pen.h"
#include "platform/penengine/gl_engine.h"
#include "testsupport/log_recorder.h"

namespace Quill {
namespace {

// Each test gets a fresh engine, bitmap and pen. Events go in through event(), and gpuData()
// fetches the stamps they left in the GL object.
class CrayonPenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.ok()) << engine.error();
    bitmapGL = engine.CreateBitmap(300, 200, 300, 200);
    bitmap.Construct(300, 200, 1, bitmapGL);
    ASSERT_TRUE(pen->Construct());
    pen->SetMsgQueue(engine.GetQueue());
    ASSERT_TRUE(pen->SetBitmap(&bitmap));
    engine.SetRefuseFilter([](const IRenderMsg& msg) { return msg.m_type == 18; });
  }
  void TearDown() override {
    // The filter goes first, so that messages sent while the pen is deleted are no longer refused.
    // The bitmap goes last, once the GL thread has finished its queued work.
    engine.SetRefuseFilter(nullptr);
    delete pen;
    engine.WaitIdle();
    engine.DestroyBitmap(bitmapGL);
  }
  bool event(int action, float x, float y, RectF* rect = nullptr, float pressure = 0.5f, float tilt = 0,
             float orientation = 0) {
    PenEvent e;
    e.Construct(action, 2, 0, 0, x, y, x, y, pressure, tilt, orientation);
    RectF local = {0, 0, 0, 0};
    return pen->Draw(&e, rect != nullptr ? rect : &local);
  }
  // Waits for the queue to drain, then copies on the GL thread, so the vector stays valid after
  // later events. It is empty if the GL object has no data.
  std::vector<float> gpuData() {
    std::vector<float> data;
    engine.WaitIdle();
    engine.RunSync([&] {
      if (pen->gl()->GetGPUData() != nullptr) data = *pen->gl()->GetGPUData();
    });
    return data;
  }

  GLPenEngine engine;
  BitmapGL* bitmapGL = nullptr;
  Bitmap bitmap;
  CrayonGL* pen = new CrayonGL();
};

TEST_F(CrayonPenTest, SettingsAndTables) {
  // SetUp has already constructed the pen, and a second Construct is refused.
  EXPECT_FALSE(pen->Construct());
  EXPECT_EQ(pen->GetSize(), 36.0f);
  EXPECT_EQ(static_cast<unsigned>(pen->GetColor()), 0xFF03A9F4u);
  EXPECT_EQ(pen->GetMinSettingValue(), 2.0f);
  EXPECT_EQ(pen->GetMaxSettingValue(), 15.0f);
  EXPECT_TRUE(pen->SetSize(10));
  EXPECT_EQ(pen->GetState()->minDistance, 2.0f);
  EXPECT_NEAR(CrayonGL::AdjustTilt(0.79f), 0.5f, 1e-5);
  EXPECT_EQ(CrayonGL::AdjustTilt(0.7f), 0.0f);
  EXPECT_FLOAT_EQ(CrayonGL::GetPointSize(10, 0.5f, 0.5f), 15.0f);
  EXPECT_FLOAT_EQ(CrayonGL::GetPointSize(10, 0, 0.7f), 9.0f);
  const struct {
    float length, size;
    int repeat;
  } repeats[] = {{0.5f, 10, 0}, {1.5f, 10, 4}, {10, 10, 6}, {1.5f, 100, 1}, {10, 0, 42}, {10, 0.001f, 42}};
  // The rows with size 0 and 0.001 both give 42, so a vanishing size cannot make the count grow
  // without limit. A length of 0.5 gives no stamps.
  for (const auto& row : repeats)
    EXPECT_EQ(CrayonGL::getRepeat(row.length, 0, row.size), row.repeat) << row.length << " " << row.size;
  EXPECT_EQ(CrayonGL::getDp(10, 4, 3), -2.0f);
  EXPECT_EQ(CrayonGL::getDp(4, 4, 3), 0.0f);
  EXPECT_EQ(CrayonGL::getDp(4, 10, 3), 2.0f);
  RectF r = {10, 10, 20, 20};
  // The margin is 2 * 3 + 4 = 10 on every side, so 10 becomes 0 and 20 becomes 30.
  ExtendRectByStrokeWidthGL(&r, 3);
  EXPECT_EQ(r.left, 0.0f);
  EXPECT_EQ(r.bottom, 30.0f);
}

TEST_F(CrayonPenTest, PressureOpacityAndThePaperJitter) {
  // The down event puts the paper offset at its own point, (100, 100), where the sums below start.
  event(PenEvent::ACTION_DOWN, 100, 100);
  EXPECT_FLOAT_EQ(pen->GetPressureAlpha(0.3f), 0.2f);
  EXPECT_FLOAT_EQ(pen->GetPressureAlpha(0.8f), 0.64f);
  EXPECT_EQ(pen->GetState()->pressureCounter, 0);
  // The first firm lookup moves the paper by the first jitter entries, 150 off where a sum passes 150.
  EXPECT_FLOAT_EQ(pen->GetPressureAlpha(0.9f), 0.75f);
  EXPECT_EQ(pen->GetState()->pressureCounter, 1);
  // 100 + 99 = 199 passes 150 and becomes 49; in y, 184 becomes 34. Taking off 150 leaves the
  // grain unchanged because the paper repeats at that distance.
  EXPECT_EQ(pen->GetState()->paperOffset.x, 100.0f + 99 - 150);
  EXPECT_EQ(pen->GetState()->paperOffset.y, 100.0f + 84 - 150);
  pen->GetPressureAlpha(0.9f);
  pen->GetPressureAlpha(0.9f);
  EXPECT_EQ(pen->GetState()->paperOffset.x, 49.0f) << "only every third firm lookup jitters";
  // The fourth firm lookup is the next to jitter: 49 + 131 = 180 becomes 30, and 34 + 138 = 172
  // becomes 22.
  pen->GetPressureAlpha(0.95f);
  EXPECT_EQ(pen->GetState()->paperOffset.x, 49.0f + 131 - 150);
  EXPECT_EQ(pen->GetState()->paperOffset.y, 34.0f + 138 - 150);
}

TEST_F(CrayonPenTest, OrientationIsUnwrappedAcrossPi) {
  event(PenEvent::ACTION_DOWN, 50, 50, nullptr, 0.5f, 0, 3.0f);
  // The last slot already holds 3.0, which shows that the down event fills the whole window and
  // not just its first entry.
  EXPECT_EQ(pen->GetState()->orientationWindow[49], 3.0f);
  event(PenEvent::ACTION_MOVE, 80, 50, nullptr, 0.5f, 0, -3.0f);
  // -3.0 is stored as about 3.283, the same direction but close to its neighbours. The mean is
  // then about 3.006; with the raw -3.0 it would drop to 2.88, away from both orientations.
  EXPECT_FLOAT_EQ(pen->GetState()->orientationWindow[0], static_cast<float>(-3.0 + 6.28318530718));
  EXPECT_NEAR(pen->GetState()->lastOrientation, (49 * 3.0 + (-3.0 + 6.28318530718)) / 50, 1e-5);
}

TEST_F(CrayonPenTest, StampsOfAStrokeAndATap) {
  RectF rect;
  event(PenEvent::ACTION_DOWN, 50, 60, &rect);
  EXPECT_EQ(rect.left, 50.0f);
  EXPECT_TRUE(event(PenEvent::ACTION_MOVE, 90, 60, &rect));
  // Segment (50, 60) to the midpoint (70, 60): getRepeat(20, ., 36) = 6 stamps at 0.25 opacity, from the
  // size setting towards the target size, the stamp image cycling 0, 1, 2.
  std::vector<float> v = gpuData();
  ASSERT_EQ(v.size(), 6u * 12);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const float* s = &v[static_cast<size_t>(k) * 12];
    // The stamps start at 50 and step by 20 / 6, so the last lies near 66.7 and the segment's end
    // at 70 gets none.
    EXPECT_NEAR(s[0], 50 + 20.0f * k / 6, 0.01f);
    EXPECT_EQ(s[4], 36.0f) << "size 36 everywhere: no tilt, soft pressure";
    EXPECT_FLOAT_EQ(s[5], 0.25f);
    EXPECT_EQ(s[7], float(k % 3));
    EXPECT_EQ(s[9], 1.0f) << "direction (-sin 0, cos 0)";
    EXPECT_EQ(s[10], 50.0f) << "paper at the down point";
  }
  // Rectangle: segment start (50, 60) to (90, 60) grown by 2 * 36 + 4, clamped.
  EXPECT_EQ(rect.left, 0.0f);
  // The margin is 76, so the right edge is 90 + 76 = 166, while the left edge, 50 - 76 = -26,
  // stops at 0.
  EXPECT_EQ(rect.right, 166.0f);
  event(PenEvent::ACTION_UP, 95, 60, &rect);
  // A tap: one stamp at the down point, the up event's opacity.
  event(PenEvent::ACTION_DOWN, 200, 150);
  // The down event had pressure 0.5 and this one has 0.8, so the size and opacity checked below
  // can only come from the up event.
  EXPECT_TRUE(event(PenEvent::ACTION_UP, 200, 150, nullptr, 0.8f));
  v = gpuData();
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[0], 200.0f);
  EXPECT_EQ(v[1], 150.0f);
  EXPECT_FLOAT_EQ(v[4], 36 * (0.8f + 0.2f));
  EXPECT_FLOAT_EQ(v[5], 0.64f);
}

TEST_F(CrayonPenTest, AReplayLaysThePaperAsTheLiveStrokeDid) {
  // Live stroke with firm pressure: the paper jitters as it goes. Each event's stamps are read back.
  std::vector<float> live;
  auto collect = [&] {
    const std::vector<float> v = gpuData();
    live.insert(live.end(), v.begin(), v.end());
  };
  event(PenEvent::ACTION_DOWN, 20, 20, nullptr, 0.95f);
  for (int i = 1; i <= 8; ++i) {
    event(PenEvent::ACTION_MOVE, 20.0f + 15 * i, 20 + 5.0f * i, nullptr, 0.95f);
    collect();
  }
  event(PenEvent::ACTION_UP, 150, 62, nullptr, 0.95f);
  collect();
  // Without jitter during the live stroke the paper offsets would be constant, and the comparison
  // below would prove little.
  EXPECT_GE(pen->GetState()->jitterIndex, 3);
  // The same stroke replayed as the history of one event, drawn 5 pixels to the right.
  PenEvent replay;
  replay.Construct(PenEvent::ACTION_UP, 2, 0, 0, 150, 62, 150, 62, 0.95f, 0, 0);
  // The history holds the down point and the eight moves in order, and the event itself is the up
  // point. The pressures must match the live ones, since firm lookups drive the jitter.
  replay.AddHistory(20, 20, 0.95f);
  for (int i = 1; i <= 8; ++i) replay.AddHistory(20.0f + 15 * i, 20 + 5.0f * i, 0.95f);
  replay.setDeltaPosition(5, 0);
  RectF rect = {0, 0, 0, 0};
  EXPECT_TRUE(pen->RedrawPen(&replay, &rect));
  const std::vector<float> replayed = gpuData();
  // Equal sizes are required first, because the loop indexes both vectors by the live one's
  // length.
  ASSERT_EQ(replayed.size(), live.size());
  for (size_t k = 0; k < live.size(); k += 12) {
    SCOPED_TRACE(k / 12);
    EXPECT_EQ(replayed[k], live[k]);
    EXPECT_EQ(replayed[k + 2], 5.0f) << "the replay delta";
    // The shader subtracts both the replay delta and the paper offset. With a live offset p, 5 +
    // (p - 5) = p, so the grain lands as it did live.
    EXPECT_EQ(replayed[k + 10], live[k + 10] - 5) << "paper relative to the moved stroke";
    EXPECT_EQ(replayed[k + 11], live[k + 11]);
  }
  EXPECT_GT(rect.right, 150.0f);
  PenEvent empty;
  empty.Construct(PenEvent::ACTION_UP, 2, 0, 0, 1, 1, 1, 1, 1, 0, 0);
  // The error is cleared first, so the 7 below must come from replaying an event without history.
  Error::SetError(0);
  EXPECT_FALSE(pen->RedrawPen(&empty, &rect));
  EXPECT_EQ(Error::GetError(), 7);
}

TEST_F(CrayonPenTest, SizeZeroStampsAreBounded) {
  // A size of 0 also makes the distances derived from it 0. The events must still succeed, with a
  // bounded number of stamps.
  pen->SetSize(0);
  event(PenEvent::ACTION_DOWN, 10, 10);
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(event(PenEvent::ACTION_MOVE, 10.0f + 30 * i, 10));
  EXPECT_TRUE(event(PenEvent::ACTION_UP, 200, 10));
}

TEST(CrayonWithoutRecord, AttributesNeedNoRecord) {
  testsupport::LogRecorder log;
  // Construct is not called, so the pen has no state record. GetPenAttribute still answers, while
  // GetSize gives -1, sets error 6 and logs the null record.
  CrayonGL pen;
  const bool expected[8] = {true, false, true, true, false, false, true, false};
  for (int a = 0; a < 8; ++a) EXPECT_EQ(pen.GetPenAttribute(static_cast<Pen::PenAttribute>(a)), expected[a]) << a;
  Error::SetError(0);
  EXPECT_EQ(pen.GetSize(), -1.0f);
  EXPECT_EQ(Error::GetError(), 6);
  EXPECT_TRUE(log.contains(ANDROID_LOG_DEBUG, "Quill_Library", "virtual float Quill::CrayonGL::GetSize() m is NULL"));
}

}  // namespace
}  // namespace Quill
