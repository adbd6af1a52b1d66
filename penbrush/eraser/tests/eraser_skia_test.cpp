// The CPU eraser's rules that its pixels do not show: the 1.5 x 1.5 box of ignored samples, the checks
// before a canvas exists, and a missing record.
#include <gtest/gtest.h>

#include <vector>

#include "penbrush/eraser/eraser_skia.h"
#include "testsupport/log_recorder.h"

namespace Quill {
namespace {

bool event(EraserSkia* pen, int action, float x, float y) {
  PenEvent e;
  e.Construct(action, 2, 0, 0, x, y, x, y, 1, 0, 0);
  RectF rect = {0, 0, 0, 0};
  return pen->Draw(&e, &rect);
}

TEST(EraserSkiaTest, SamplesInsideTheBoxAroundTheLastPointChangeNothing) {
  std::vector<uint8_t> pixels(32 * 32 * 4, 0xFF);
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Construct(pixels.data(), 32, 32, 32 * 4, 1, false, false));
  EraserSkia pen;
  ASSERT_TRUE(pen.Construct());
  Error::SetError(0);
  EXPECT_FALSE(event(&pen, PenEvent::ACTION_DOWN, 10, 10)) << "no canvas before SetBitmap";
  EXPECT_EQ(Error::GetError(), 6);
  ASSERT_TRUE(pen.SetBitmap(&bitmap));
  EXPECT_EQ(pen.GetBitmap(), pen.GetState()->target);
  EXPECT_TRUE(event(&pen, PenEvent::ACTION_DOWN, 10, 10));
  EXPECT_TRUE(event(&pen, PenEvent::ACTION_MOVE, 11.4f, 11.4f));  // 1.98 away, inside the box
  EXPECT_EQ(pen.GetState()->lastPoint.fX, 10.0f);
  EXPECT_TRUE(event(&pen, PenEvent::ACTION_MOVE, 11.5f, 10));  // on the box's edge: taken
  EXPECT_EQ(pen.GetState()->lastPoint.fX, 11.5f);
  EXPECT_TRUE(pen.SetBitmap(nullptr));
  EXPECT_EQ(pen.GetBitmap(), nullptr);
}

TEST(EraserSkiaTest, ReportsAMissingRecord) {
  testsupport::LogRecorder log;
  EraserSkia pen;
  Error::SetError(0);
  EXPECT_EQ(pen.GetSize(), -1.0f);
  EXPECT_EQ(Error::GetError(), 6);
  const RectF r = pen.GetStrokeRect(nullptr, nullptr, nullptr, 0, 1, false, nullptr);
  EXPECT_EQ(r.right, 0.0f);
  EXPECT_TRUE(log.contains(ANDROID_LOG_DEBUG, "Quill_Library", "virtual float Quill::EraserSkia::GetSize() m is NULL"));
}

}  // namespace
}  // namespace Quill
