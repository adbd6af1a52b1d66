// The brush pen on the pen thread with a real GL thread: its tables, the stamps an event hands over
// (read from the GL object while the draw messages are refused), and hand-overs refused in part.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "penbrush/brushpen/brushpen_pen.h"
#include "platform/penengine/gl_engine.h"
#include "testsupport/log_recorder.h"

namespace Quill {
namespace {

class BrushPenPenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.ok()) << engine.error();
    bitmapGL = engine.CreateBitmap(200, 120, 200, 120);
    bitmap.Construct(200, 120, 1, bitmapGL);
    ASSERT_TRUE(pen->Construct());
    pen->SetMsgQueue(engine.GetQueue());
    ASSERT_TRUE(pen->SetBitmap(&bitmap));
  }
  void TearDown() override {
    engine.SetRefuseFilter(nullptr);
    delete pen;
    engine.WaitIdle();
    engine.DestroyBitmap(bitmapGL);
  }
  bool event(int action, float x, float y, int64_t time, RectF* rect = nullptr, float pressure = 1) {
    PenEvent e;
    e.Construct(action, 2, 0, time, x, y, x, y, pressure, 0, 0);
    RectF local = {0, 0, 0, 0};
    return pen->Draw(&e, rect != nullptr ? rect : &local);
  }
  // The vertices the GL object holds now (the draw messages being refused, nothing consumed them).
  std::vector<float> gpuData() {
    std::vector<float> data;
    engine.WaitIdle();
    engine.RunSync([&] {
      if (pen->gl()->GetGPUData() != nullptr) data = *pen->gl()->GetGPUData();
    });
    return data;
  }
  void refuseDraws() {
    engine.SetRefuseFilter([](const IRenderMsg& msg) { return msg.m_type == 18; });
  }

  GLPenEngine engine;
  BitmapGL* bitmapGL = nullptr;
  Bitmap bitmap;
  BrushPenGL* pen = new BrushPenGL();
};

TEST_F(BrushPenPenTest, SettingsAndTables) {
  EXPECT_FALSE(pen->Construct()) << "a second Construct";
  EXPECT_EQ(pen->GetSize(), 6.0f);
  EXPECT_EQ(static_cast<unsigned>(pen->GetColor()), 0xFF000000u);
  EXPECT_EQ(pen->GetState()->minDistance, 4.0f);
  EXPECT_TRUE(pen->SetScreenResolution(1080, 1920));
  EXPECT_EQ(pen->GetState()->minDistance, 3.0f);
  EXPECT_EQ(pen->GetState()->speedScale, 1.3333334f);
  EXPECT_TRUE(pen->SetSize(-2));
  EXPECT_EQ(pen->GetSize(), 0.0f);
  EXPECT_TRUE(pen->SetColor(0x00123456));
  EXPECT_EQ(static_cast<unsigned>(pen->GetColor()), 0xFF123456u);
  const struct {
    float speed;
    int alpha;
  } alphas[] = {{0, 255}, {25, 255}, {85, 160}, {145, 65}, {1000, 65}, {INFINITY, 65}};
  for (const auto& row : alphas) EXPECT_EQ(BrushPenGL::getAlpha(row.speed), row.alpha) << row.speed;
  EXPECT_NEAR(BrushPenGL::speedFactor(50), 0.673333, 1e-6);
  EXPECT_NEAR(BrushPenGL::speedFactor(-1000), 1.0066667, 1e-6);
  EXPECT_EQ(BrushPenGL::speedFactor(INFINITY), 0.34);
}

TEST_F(BrushPenPenTest, ATapLeavesTwoStampsAtTheDownPoint) {
  refuseDraws();
  EXPECT_TRUE(event(PenEvent::ACTION_DOWN, 50, 60, 1000));
  EXPECT_TRUE(event(PenEvent::ACTION_UP, 51, 60, 5000));
  const std::vector<float> v = gpuData();
  ASSERT_EQ(v.size(), 20u);
  const float radius = 1.0f * 6 * 5 * 0.5f;  // width = pressure * size * 5, stamps of half that
  const float expectedCodes[2] = {0.255f, 1.255f};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const float* s = &v[static_cast<size_t>(k) * 10];
    const ZqPoint tilt = pen->GetState()->tilt;  // never set in this stroke: no event carried tilt
    EXPECT_FLOAT_EQ(s[0], 50 + radius * tilt.x);
    EXPECT_FLOAT_EQ(s[1], 60 + radius * tilt.y);
    EXPECT_EQ(s[2], 2 * radius);
    EXPECT_FLOAT_EQ(s[3], expectedCodes[k]);
    EXPECT_EQ(s[8], 50.0f) << "grain origin at the down point";
  }
}

TEST_F(BrushPenPenTest, FirstAcceptedMoveDrawsNothingAndTipsRestartAtEachDown) {
  refuseDraws();
  RectF rect;
  event(PenEvent::ACTION_DOWN, 20, 20, 1000);
  EXPECT_TRUE(event(PenEvent::ACTION_MOVE, 30, 20, 5000, &rect)) << "the first accepted move: handled, nothing drawn";
  EXPECT_TRUE(gpuData().empty());
  EXPECT_EQ(rect.left, 30.0f);
  EXPECT_EQ(rect.right, 30.0f) << "the rectangle is the last stamp's point";
  EXPECT_TRUE(event(PenEvent::ACTION_MOVE, 40, 22, 9000, &rect));
  std::vector<float> v = gpuData();
  ASSERT_GE(v.size(), 30u);
  for (size_t k = 0; k * 10 < v.size(); ++k) EXPECT_EQ(static_cast<int>(v[k * 10 + 3]), static_cast<int>(k % 7));
  // The second segment continues the tip cycle; a new stroke starts it again.
  event(PenEvent::ACTION_UP, 50, 24, 13000);
  event(PenEvent::ACTION_DOWN, 100, 100, 20000);
  event(PenEvent::ACTION_MOVE, 110, 100, 24000);
  event(PenEvent::ACTION_MOVE, 120, 100, 28000);
  v = gpuData();
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(static_cast<int>(v[3]), 0);
}

TEST_F(BrushPenPenTest, RectanglesAreClampedAndMoveOrUpWithoutDownIsIgnored) {
  RectF rect = {1, 1, 1, 1};
  EXPECT_FALSE(event(PenEvent::ACTION_MOVE, 10, 10, 1000, &rect));
  EXPECT_FALSE(event(PenEvent::ACTION_UP, 10, 10, 1000, &rect));
  event(PenEvent::ACTION_DOWN, 3, 3, 1000, &rect);
  event(PenEvent::ACTION_MOVE, 8, 3, 5000, &rect);
  EXPECT_TRUE(event(PenEvent::ACTION_MOVE, 14, 4, 9000, &rect));
  // Segment start (3, 3) to (14, 4) grown by the size 6, clamped at the bitmap's edge.
  EXPECT_EQ(rect.left, 0.0f);
  EXPECT_EQ(rect.top, 0.0f);
  EXPECT_EQ(rect.right, 20.0f);
  EXPECT_EQ(rect.bottom, 10.0f);
}

TEST_F(BrushPenPenTest, SizeZeroAndEqualTimesEndEveryEvent) {
  refuseDraws();
  pen->SetSize(0);
  event(PenEvent::ACTION_DOWN, 10, 10, 0);
  for (int i = 1; i <= 60; ++i) event(PenEvent::ACTION_MOVE, 10.0f + 5 * i, 10, 0);  // times of 0: guessed steps
  EXPECT_EQ(pen->GetState()->width, 0.0f);
  EXPECT_TRUE(std::isfinite(pen->GetState()->speed));
  EXPECT_TRUE(event(PenEvent::ACTION_UP, 320, 10, 0));
  pen->SetSize(10);
  event(PenEvent::ACTION_DOWN, 10, 50, 1000);
  for (int i = 1; i <= 5; ++i) event(PenEvent::ACTION_MOVE, 10.0f + 5 * i, 50, 1000);  // equal times
  EXPECT_TRUE(std::isfinite(pen->GetState()->speed));
  EXPECT_GT(pen->GetState()->width, 0.0f);
}

// Every pattern of refusals of the three hand-over posts (buffer, draw, delete) over two events, then a
// stroke drawn normally: nothing leaks, nothing is read after it was freed (the sanitizer build checks
// both) and the buffers whose deletion was refused are deleted after a later event.
TEST_F(BrushPenPenTest, PartlyRefusedHandOversAreSafe) {
  for (int first = 0; first < 8; ++first) {
    for (int second = 0; second < 8; ++second) {
      SCOPED_TRACE(first * 8 + second);
      int post = 0;
      const int patterns[2] = {first, second};
      // Refuses the buffer (bit 0), the draw (bit 1) or the delete (bit 2) of the two events.
      engine.SetRefuseFilter([&post, patterns](const IRenderMsg& msg) {
        const int bit = msg.m_type == 10 ? 1 : msg.m_type == 18 ? 2 : msg.m_type == 3 ? 4 : 0;
        if (bit == 0 || post >= 6) return false;
        const bool refuse = (patterns[post / 3] & bit) != 0;
        ++post;
        return refuse;
      });
      event(PenEvent::ACTION_DOWN, 20, 20, 1000);
      event(PenEvent::ACTION_MOVE, 60, 30, 5000);
      engine.SetRefuseFilter(nullptr);
      event(PenEvent::ACTION_MOVE, 100, 40, 9000);
      event(PenEvent::ACTION_MOVE, 140, 50, 13000);
      EXPECT_TRUE(event(PenEvent::ACTION_UP, 160, 50, 17000));
      engine.WaitIdle();
      EXPECT_EQ(pen->gl()->GetUndeletedCount(), 0u);
      EXPECT_EQ(gpuData().size(), 0u) << "every accepted draw consumed its vertices";
    }
  }
  // Buffers kept when the queue goes on refusing are deleted with the GL object.
  engine.SetRefuseFilter([](const IRenderMsg& msg) { return msg.m_type == 3; });
  event(PenEvent::ACTION_DOWN, 20, 20, 1000);
  event(PenEvent::ACTION_MOVE, 60, 30, 5000);
  EXPECT_EQ(pen->gl()->GetUndeletedCount(), 2u);
}

TEST(BrushPenWithoutRecord, ReportsTheMissingRecord) {
  testsupport::LogRecorder log;
  BrushPenGL pen;
  Error::SetError(0);
  EXPECT_EQ(pen.GetSize(), -1.0f);
  EXPECT_EQ(Error::GetError(), 6);
  EXPECT_FALSE(pen.GetPenAttribute(Pen::ATTRIBUTE_PRESSURE));
  EXPECT_TRUE(log.contains(ANDROID_LOG_DEBUG, "Quill_Library", "virtual float Quill::BrushPenGL::GetSize() m is NULL"));
}

}  // namespace
}  // namespace Quill
