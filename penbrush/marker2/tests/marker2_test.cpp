// The highlighter on a one-tile GL bitmap on Mesa, pixels read back: overlapping stamps give the
// maximum of their masks, the colour's alpha is the opacity where the mask is full, a radius-1 stamp
// is all soft rim, eraser mode keeps the tile where the layer copy is transparent; the stroke rectangle
// every Draw reports; the pen's spacing, thinning and colour rules; drawing after a context loss.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/penengine/gl_engine.h"
#include "testsupport/log_recorder.h"
#include "penbrush/marker2/marker2_pen.h"

namespace Quill {
namespace {

constexpr int kW = 96;
constexpr int kH = 64;
constexpr uint32_t kPaint = 0x30609090u;  // premultiplied RGBA: alpha 0x90

class Marker2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.ok()) << engine.error();
    bitmapGL = engine.CreateBitmap(kW, kH, kW, kH);
    bitmap.Construct(kW, kH, 1, bitmapGL);
    ASSERT_TRUE(pen->Construct());
    pen->SetMsgQueue(engine.GetQueue());
    ASSERT_TRUE(pen->SetBitmap(&bitmap));
  }
  void TearDown() override {
    delete pen;
    engine.WaitIdle();
    engine.DestroyBitmap(bitmapGL);
  }
  static PenEvent make(int action, float x, float y, int tool = 2) {
    PenEvent e;
    e.Construct(action, tool, 0, 0, x, y, x, y, 1, 0, 0);
    return e;
  }
  bool event(int action, float x, float y, RectF* out = nullptr) {
    const PenEvent e = make(action, x, y);
    RectF rect = {0, 0, 0, 0};
    const bool result = pen->Draw(&e, &rect);
    if (out != nullptr) *out = rect;
    return result;
  }
  // A horizontal stroke at y from x0 to x1 in steps of 4.
  void stroke(float x0, float x1, float y) {
    event(PenEvent::ACTION_DOWN, x0, y);
    for (float x = x0 + 4; x < x1; x += 4) event(PenEvent::ACTION_MOVE, x, y);
    event(PenEvent::ACTION_UP, x1, y);
  }
  std::vector<uint32_t> tile() { return engine.ReadTile(bitmapGL, 0); }
  static uint32_t at(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[static_cast<size_t>(y) * kW + x]; }

  GLPenEngine engine;
  BitmapGL* bitmapGL = nullptr;
  Bitmap bitmap;
  Marker2GL* pen = new Marker2GL();
};

// The stamps a pen operation writes: (x, y, point size) each.
struct Capture {
  explicit Capture(Marker2GL* pen) : gl(pen->gl()) { gl->setBuffer(&floats); }
  ~Capture() { gl->setBuffer(nullptr); }
  size_t stamps() const { return floats.size() / 3; }
  GLMarker2* gl;
  std::vector<float> floats;
};

TEST_F(Marker2Test, ATapIsOneStampAndItsRectangleIsClamped) {
  pen->SetSize(10);
  {
    Capture c(pen);
    const PenEvent down = make(PenEvent::ACTION_DOWN, 30, 20), up = make(PenEvent::ACTION_UP, 30, 20);
    RectF rect;
    pen->StartPen(&down, &rect);
    pen->EndPen(&up, &rect);
    ASSERT_EQ(c.stamps(), 1u);
    EXPECT_EQ(c.floats[0], 30.0f);
    EXPECT_EQ(c.floats[1], 20.0f);
    EXPECT_EQ(c.floats[2], 2 * 5.0f + 1) << "point size 2r + 1";
    EXPECT_EQ(c.gl->getPointOffset(), 9.0f) << "int(r) + 4";
  }
  RectF rect;
  event(PenEvent::ACTION_DOWN, 4, 20);
  event(PenEvent::ACTION_UP, 4, 20, &rect);
  EXPECT_EQ(rect.left, 0.0f) << "4 - 9, clamped";
  EXPECT_EQ(rect.top, 20 - 9.0f);
  EXPECT_EQ(rect.right, 4 + 9.0f);
  // Size 0: radius raised to 1.
  pen->SetSize(0);
  Capture c(pen);
  const PenEvent down = make(PenEvent::ACTION_DOWN, 30, 20), up = make(PenEvent::ACTION_UP, 30, 20);
  pen->StartPen(&down, &rect);
  pen->EndPen(&up, &rect);
  ASSERT_EQ(c.stamps(), 1u);
  EXPECT_EQ(c.floats[2], 3.0f);
}

TEST_F(Marker2Test, TheFirstMoveOnlySteersAndSpacingFollowsTheSize) {
  pen->SetSize(4);
  Capture c(pen);
  RectF rect;
  const PenEvent down = make(PenEvent::ACTION_DOWN, 10, 10);
  pen->StartPen(&down, &rect);
  const PenEvent first = make(PenEvent::ACTION_MOVE, 20, 10), second = make(PenEvent::ACTION_MOVE, 30, 10);
  pen->MovePen(&first, &rect);
  EXPECT_EQ(c.stamps(), 0u);
  EXPECT_EQ(rect.left, 10.0f);
  EXPECT_EQ(rect.right, 10.0f) << "nothing drawn: the segment start";
  pen->MovePen(&second, &rect);
  // The segment from the down point (10) to the midpoint (25): length 15, trunc(13.5 / 2) + 1 = 7 stamps.
  ASSERT_EQ(c.stamps(), 7u);
  EXPECT_EQ(c.floats[0], 10.0f);
  EXPECT_EQ(c.floats[3 * 6], 10 + 15 * 6 / 7.0f);
  struct Case {
    float length, size;
    int stamps;
  } cases[] = {{10, 4, 5}, {10, 25, 3}, {10, 3, 23}, {0, 10, 3}, {100, 60, 10}, {100, 45, 12}};
  for (const Case& k : cases) EXPECT_EQ(Marker2GL::getRepeat(k.length, k.size), k.stamps) << k.length << " " << k.size;
}

TEST_F(Marker2Test, ColourThinningAndTables) {
  pen->SetColor(0x00FF0000);
  EXPECT_EQ(static_cast<unsigned>(pen->GetColor()), 0x01FF0000u);
  engine.WaitIdle();
  float alpha = -1, colourAlpha = -1;
  engine.RunSync([&] {
    alpha = pen->gl()->m_alpha;
    colourAlpha = pen->gl()->m_color.w;
  });
  EXPECT_FLOAT_EQ(alpha, 1 / 255.0f);
  EXPECT_FLOAT_EQ(colourAlpha, 1 / 255.0f);
  EXPECT_TRUE(pen->SetScreenResolution(1080, 1920));
  RectF rect;
  const PenEvent finger = make(PenEvent::ACTION_DOWN, 10, 10, 1);
  pen->StartPen(&finger, &rect);
  EXPECT_FLOAT_EQ(pen->GetState()->thinningDistance, 37.5f);
  const PenEvent stylus = make(PenEvent::ACTION_DOWN, 10, 10, 2);
  pen->StartPen(&stylus, &rect);
  EXPECT_FLOAT_EQ(pen->GetState()->thinningDistance, 3.75f);
  const bool attributes[8] = {true, true, true, false, false, false, true, false};
  for (int a = 0; a < 8; ++a) EXPECT_EQ(pen->GetPenAttribute(static_cast<Pen::PenAttribute>(a)), attributes[a]) << a;
  EXPECT_FALSE(pen->SetCurveEnabled(true));
  List list;
  EXPECT_TRUE(pen->RedrawPen(&list, &rect)) << "a list replay does nothing";
  Marker2GL bare;
  EXPECT_EQ(bare.GetSize(), -1.0f);
  EXPECT_EQ(Error::GetError(), 6);
}

TEST_F(Marker2Test, OverlapsTakeTheMaximumAndTheColourAlphaIsTheOpacity) {
  pen->SetSize(16);
  pen->SetColor(static_cast<int>(0x80FF0000u));
  stroke(20, 70, 32);  // stamps every 1.5 pixels or so, each overlapping many others
  const std::vector<uint32_t> pixels = tile();
  for (int x = 22; x <= 68; x += 2) {
    const uint32_t p = at(pixels, x, 32);
    EXPECT_NEAR(float(p & 0xFF), 128, 1.0f) << x;
    EXPECT_NEAR(float(p >> 24), 128, 1.0f) << x << ": red 1 premultiplied";
  }
  // The soft rim is as soft as one stamp's: a pixel 7 below the line (rim from 6.5 to 8.5 from a centre)
  // stays well below the full opacity however many stamps pass over it.
  const uint32_t rim = at(pixels, 45, 32 + 7);
  EXPECT_GT(rim & 0xFF, 0u);
  EXPECT_LT(rim & 0xFF, 110u);
  EXPECT_EQ(at(pixels, 45, 32 + 10), 0u);
}

TEST_F(Marker2Test, ARadiusOneStampIsAllRim) {
  pen->SetSize(1);
  pen->SetColor(static_cast<int>(0xFF0000FFu));
  event(PenEvent::ACTION_DOWN, 10.5f, 10.5f);
  event(PenEvent::ACTION_UP, 10.5f, 10.5f);
  const std::vector<uint32_t> pixels = tile();
  // Point size 3, inner radius 0: the mask falls from 1 at the centre to 0 at distance 0.5.
  EXPECT_NEAR(float(at(pixels, 10, 10) & 0xFF), 255, 1.0f);
  EXPECT_NEAR(float(at(pixels, 11, 10) & 0xFF), 255 * (1 - 1 / 1.5f), 1.5f);
  EXPECT_NEAR(float(at(pixels, 11, 11) & 0xFF), 255 * (1 - std::sqrt(2.0f) / 1.5f), 1.5f);
  EXPECT_EQ(at(pixels, 12, 10), 0u);
}

TEST_F(Marker2Test, EveryDrawReportsTheWholeStroke) {
  pen->SetSize(10);
  RectF rect;
  event(PenEvent::ACTION_DOWN, 10, 10, &rect);
  EXPECT_EQ(rect.left, 10.0f);
  EXPECT_EQ(rect.right, 10.0f);
  for (float x = 20; x <= 60; x += 10) event(PenEvent::ACTION_MOVE, x, 10, &rect);
  EXPECT_EQ(rect.left, 10 - 9.0f) << "from the first drawn segment on";
  EXPECT_EQ(rect.right, 60 + 9.0f);
  event(PenEvent::ACTION_UP, 80, 30, &rect);
  EXPECT_EQ(rect.left, 1.0f);
  EXPECT_EQ(rect.bottom, 30 + 9.0f);
  // An ignored move after the up keeps reporting that stroke; the next down starts a new one.
  EXPECT_FALSE(event(PenEvent::ACTION_MOVE, 90, 50, &rect));
  EXPECT_EQ(rect.left, 1.0f);
  event(PenEvent::ACTION_DOWN, 50, 50, &rect);
  EXPECT_EQ(rect.left, 50.0f);
  EXPECT_EQ(rect.bottom, 50.0f);
}

TEST_F(Marker2Test, EraserModeKeepsTheTileWhereTheLayerCopyIsTransparent) {
  pen->SetSize(10);
  pen->SetColor(static_cast<int>(0xFF00FF00u));
  stroke(10, 80, 20);  // the marker's own paint along y = 20
  const uint32_t marked = at(tile(), 45, 20);
  ASSERT_EQ(marked & 0xFF, 255u);
  pen->SetColor(static_cast<int>(0xFF000000u));
  ASSERT_TRUE(pen->SetEraserEnabled(true));
  // Down straight across the paint; the first draw with stamps takes the layer copy.
  event(PenEvent::ACTION_DOWN, 45, 5);
  event(PenEvent::ACTION_MOVE, 45, 10);
  event(PenEvent::ACTION_MOVE, 45, 15);
  engine.WaitIdle();
  // Something else paints the tile meanwhile; the rest of the stroke rewrites only where the copy has
  // paint.
  engine.FillBitmap(bitmapGL, kPaint);
  for (float y = 20; y <= 40; y += 5) event(PenEvent::ACTION_MOVE, 45, y);
  event(PenEvent::ACTION_UP, 45, 45);
  const std::vector<uint32_t> pixels = tile();
  EXPECT_EQ(at(pixels, 45, 20), 0u) << "erased at full strength";
  EXPECT_EQ(at(pixels, 20, 20), marked) << "the copy's paint off the eraser";
  EXPECT_EQ(at(pixels, 20, 50), kPaint) << "the copy is transparent here: the tile is kept";
  EXPECT_EQ(at(pixels, 45, 35), kPaint);
}

TEST_F(Marker2Test, AnEmptyDrawOnlyLogsAndAReplayDrawsItsStroke) {
  testsupport::LogRecorder log;
  pen->SetSize(8);
  pen->SetColor(static_cast<int>(0xFFFF0000u));
  event(PenEvent::ACTION_DOWN, 10, 10);
  engine.WaitIdle();
  EXPECT_TRUE(log.contains(ANDROID_LOG_DEBUG, "qen_log", "orborb m_GPUBuffer is empty!"));
  PenEvent replay = make(PenEvent::ACTION_UP, 60, 40);
  for (float x = 20; x <= 50; x += 5) replay.AddHistory(x, 40, 1);
  RectF rect = {0, 0, 0, 0};
  ASSERT_TRUE(pen->RedrawPen(&replay, &rect));
  EXPECT_EQ(rect.left, 20 - 8.0f);
  EXPECT_EQ(rect.right, 60 + 8.0f + 8.0f) << "the closing piece's rectangle, itself grown, grown again";
  const std::vector<uint32_t> pixels = tile();
  EXPECT_EQ(at(pixels, 35, 40) & 0xFF, 255u);
  EXPECT_EQ(at(pixels, 57, 40) & 0xFF, 255u) << "the closing piece";
  EXPECT_EQ(at(pixels, 35, 10), 0u);
}

TEST_F(Marker2Test, NeverRegisteredYetDrawsAfterAContextLoss) {
  pen->SetSize(10);
  pen->SetColor(static_cast<int>(0xFF0000FFu));
  engine.WaitIdle();
  EXPECT_EQ(engine.GetSubscriberCount(), 0);
  engine.LoseContext();
  // The engine rebuilt its mask and shaders empty; the next pen-down clears the mask.
  stroke(20, 70, 32);
  EXPECT_EQ(at(tile(), 45, 32) & 0xFF, 255u);
  EXPECT_EQ(engine.GetSubscriberCount(), 0);
}

}  // namespace
}  // namespace Quill
