// The watercolour brush on a one-tile GL bitmap on Mesa, pixels read back: a tap is one resting stamp,
// taps at one point add their pigment up to the opacity limit and then brighten the colour, eraser
// mode restores everything off the stroke exactly, replays composite inside their rectangle only; and
// the pen's rules (spacing, thinning, speed, resolution) on the vertices it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/penengine/gl_engine.h"
#include "watercolor_pattern.h"
#include "penbrush/watercolorbrush/watercolor_pen.h"

namespace Quill {
namespace {

constexpr int kW = 96;
constexpr int kH = 64;
constexpr uint32_t kPaint = 0x30609090u;  // premultiplied RGBA: alpha 0x90
constexpr double kPi = 3.141592653589793;

class WaterColorTest : public ::testing::Test {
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
  static PenEvent make(int action, float x, float y, float pressure, int64_t time, int tool = 2) {
    PenEvent e;
    e.Construct(action, tool, 0, time, x, y, x, y, pressure, 0, 0);
    return e;
  }
  bool event(int action, float x, float y, float pressure = 1, int64_t time = 0, RectF* out = nullptr) {
    const PenEvent e = make(action, x, y, pressure, time);
    RectF rect = {0, 0, 0, 0};
    const bool result = pen->Draw(&e, &rect);
    if (out != nullptr) *out = rect;
    return result;
  }
  void tap(float x, float y) {
    event(PenEvent::ACTION_DOWN, x, y);
    event(PenEvent::ACTION_UP, x, y);
  }
  // A slow horizontal stroke at y from x0 to x1 in steps of 3.
  void stroke(float x0, float x1, float y) {
    int64_t t = 0;
    event(PenEvent::ACTION_DOWN, x0, y, 1, t);
    for (float x = x0 + 3; x < x1; x += 3) event(PenEvent::ACTION_MOVE, x, y, 1, t += 100000);
    event(PenEvent::ACTION_UP, x1, y, 1, t + 100000);
  }
  std::vector<uint32_t> tile() { return engine.ReadTile(bitmapGL, 0); }
  static uint32_t at(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[static_cast<size_t>(y) * kW + x]; }

  GLPenEngine engine;
  BitmapGL* bitmapGL = nullptr;
  Bitmap bitmap;
  WaterColorBrushGL* pen = new WaterColorBrushGL();
};

// The stamps a pen operation writes: the GL object's buffer is ours while it runs.
struct Capture {
  explicit Capture(WaterColorBrushGL* pen) : gl(pen->gl()) { gl->setBuffer(&floats); }
  ~Capture() { gl->setBuffer(nullptr); }
  size_t stamps() const { return floats.size() / GLWaterColorBrush::kStampFloats; }
  // Stamp i: its radius, centre and alpha.
  float radius(size_t i) const { return floats[i * 54 + 18]; }
  float x(size_t i) const { return floats[i * 54 + 4]; }
  float y(size_t i) const { return floats[i * 54 + 5]; }
  float alpha(size_t i) const { return floats[i * 54 + 8]; }
  GLWaterColorBrush* gl;
  std::vector<float> floats;
};

TEST_F(WaterColorTest, ATapIsOneRestingStampAtTheDownPoint) {
  pen->SetSize(10);
  pen->SetColor(static_cast<int>(0xFF204080u));
  {
    Capture c(pen);
    const PenEvent down = make(PenEvent::ACTION_DOWN, 40, 30, 0.6f, 0), up = make(PenEvent::ACTION_UP, 40, 30, 0.9f, 0);
    RectF rect;
    ASSERT_TRUE(pen->StartPen(&down, &rect));
    ASSERT_TRUE(pen->EndPen(&up, &rect));
    ASSERT_EQ(c.stamps(), 1u);
    EXPECT_FLOAT_EQ(c.radius(0), (0.6f + 2) * 10 / 2) << "the down event's pressure";
    EXPECT_EQ(c.x(0), 40.0f);
    EXPECT_EQ(c.y(0), 30.0f);
    EXPECT_FLOAT_EQ(c.alpha(0), 0.04f);
    EXPECT_EQ(rect.left, 40 - 15.0f);
    EXPECT_EQ(rect.bottom, 30 + 15.0f);
  }
  // Through Draw: a stamp of radius 15 at pressure 1, green 1 in the middle gives 10 / 255 of opacity.
  tap(40, 30);
  const std::vector<uint32_t> pixels = tile();
  const uint32_t centre = at(pixels, 40, 30);
  EXPECT_EQ(centre & 0xFF, 10u);
  EXPECT_NEAR(float(centre >> 24), 0x20 * 10 / 255.0f, 1.0f);
  EXPECT_NE(at(pixels, 40 + 12, 30) & 0xFF, 0u);
  EXPECT_EQ(at(pixels, 40 + 17, 30), 0u);
  EXPECT_EQ(at(pixels, 40, 30 - 17), 0u);
}

TEST_F(WaterColorTest, TapsAtOnePointAddUpToTheOpacityLimitThenBrightenTheColour) {
  pen->SetSize(10);
  pen->SetColor(static_cast<int>(0xFF204080u));
  for (int n = 1; n <= 20; ++n) {
    tap(48, 32);
    const uint32_t p = at(tile(), 48, 32);
    const float pigment = 10.0f * n / 255;  // 8-bit frame buffer: 10 a stamp
    const float alpha = std::min(pigment, 0.6f);
    EXPECT_NEAR(float(p & 0xFF), alpha * 255, 1.0f) << n;
    const float brighten = pigment > 0.6f ? (pigment - 0.6f) * 0.5f : 0;
    EXPECT_NEAR(float(p >> 24), (0x20 / 255.0f + brighten) * alpha * 255, 1.5f) << n;
    EXPECT_NEAR(float((p >> 8) & 0xFF), (0x80 / 255.0f + brighten) * alpha * 255, 1.5f) << n;
  }
}

TEST_F(WaterColorTest, StampsTurnBy137DegreesAndCarryThePatternAngle) {
  Capture c(pen);
  GLWaterColorBrush* gl = pen->gl();
  gl->resetPatternAngle();
  for (int i = 0; i < 3; ++i) gl->addPoint(Vector2<float>(10, 10), 5, 0);
  EXPECT_NEAR(gl->getPatternAngle(), 51 * kPi / 180, 1e-6);
  // The second stamp's sine and cosine are of 137 degrees, on all six vertices.
  for (int v = 0; v < 6; ++v) {
    EXPECT_FLOAT_EQ(c.floats[54 + v * 9 + 6], float(std::sin(137 * kPi / 180)));
    EXPECT_FLOAT_EQ(c.floats[54 + v * 9 + 7], float(std::cos(137 * kPi / 180)));
  }
  // Opacity by speed: resting, in between, moving, and a time step of 0 (infinite or NaN speed).
  EXPECT_FLOAT_EQ(GLWaterColorBrush::StampAlpha(0), 0.04f);
  EXPECT_FLOAT_EQ(GLWaterColorBrush::StampAlpha(0.004f), ((0.007f - 0.004f) / 0.006f * 0.85f + 0.15f) * 0.04f);
  EXPECT_FLOAT_EQ(GLWaterColorBrush::StampAlpha(0.5f), 0.006f);
  EXPECT_FLOAT_EQ(GLWaterColorBrush::StampAlpha(INFINITY), 0.006f);
  EXPECT_FLOAT_EQ(GLWaterColorBrush::StampAlpha(NAN), 0.006f);
}

TEST_F(WaterColorTest, RepeatRoundsToTheNearestSpacingAndSizeZeroGivesNoStamps) {
  struct Case {
    float length, d0, d1;
    int stamps;
  } cases[] = {
      {10, 30, 30, 4},      // spacing 2.502: 3.997 spacings
      {11.3f, 30, 30, 5},   // 4.516
      {1.2f, 30, 30, 0},    // under half a spacing
      {1.3f, 30, 30, 1},
      {10, 0, 0, 0},        // size 0: spacing 0
      {0, 0, 0, 0},
      {1e30f, 1, 1, 0},     // a count beyond int
  };
  for (const Case& c : cases) EXPECT_EQ(WaterColorBrushGL::GetRepeat(c.length, c.d0, c.d1), c.stamps) << c.length << " " << c.d0;
  // A stroke at size 0 writes nothing and fails nowhere.
  pen->SetSize(0);
  Capture c(pen);
  const PenEvent down = make(PenEvent::ACTION_DOWN, 10, 10, 1, 0), move = make(PenEvent::ACTION_MOVE, 60, 10, 1, 1000),
                 up = make(PenEvent::ACTION_UP, 80, 10, 1, 2000);
  RectF rect;
  pen->StartPen(&down, &rect);
  pen->MovePen(&move, &rect);
  pen->EndPen(&up, &rect);
  EXPECT_EQ(c.stamps(), 0u);
}

TEST_F(WaterColorTest, ShortSegmentsThinningSpeedAndResolution) {
  pen->SetSize(10);
  Capture c(pen);
  RectF rect;
  // Down at pressure 1 (diameter 30), then a point 1.7 away at pressure 0 (minimum step 1.666). Being
  // within the thinning distance (the down's minimum step, 2.5) it is taken the second time; its half
  // segment of 0.85 is under half a spacing (1.04): no stamp, but the state moves on.
  const PenEvent down = make(PenEvent::ACTION_DOWN, 10, 10, 1, 5000);
  pen->StartPen(&down, &rect);
  const PenEvent close = make(PenEvent::ACTION_MOVE, 11.7f, 10, 0, 7000);
  EXPECT_TRUE(pen->MovePen(&close, &rect));
  EXPECT_EQ(pen->GetState()->lastPoint.x, 10.0f);
  EXPECT_TRUE(pen->MovePen(&close, &rect));
  EXPECT_EQ(c.stamps(), 0u);
  EXPECT_EQ(pen->GetState()->lastPoint.x, 11.7f);
  EXPECT_EQ(pen->GetState()->stampDiameter, 20.0f);
  EXPECT_EQ(pen->GetState()->lastTime, 7000);
  EXPECT_FALSE(pen->GetState()->singlePoint);
  // A move of less than the minimum step draws nothing; rect is the segment start.
  const PenEvent tiny = make(PenEvent::ACTION_MOVE, 11.8f, 10, 1, 8000);
  EXPECT_TRUE(pen->MovePen(&tiny, &rect));
  EXPECT_EQ(rect.left, pen->GetState()->segmentStart.x);
  EXPECT_EQ(rect.right, rect.left);
  // A time step of 0: every stamp of the segment has the lowest opacity.
  const PenEvent same = make(PenEvent::ACTION_MOVE, 40, 10, 1, 7000);
  pen->MovePen(&same, &rect);
  ASSERT_GT(c.stamps(), 0u);
  for (size_t i = 0; i < c.stamps(); ++i) EXPECT_FLOAT_EQ(c.alpha(i), 0.006f) << i;
  // A finger: points closer than 50 are taken every second time.
  const PenEvent finger = make(PenEvent::ACTION_DOWN, 10, 40, 1, 0, 1);
  pen->StartPen(&finger, &rect);
  EXPECT_EQ(pen->GetState()->thinningDistance, 50.0f);
  bool taken[4];
  for (int i = 0; i < 4; ++i) {
    pen->DrawLine(20.0f + 10 * i, 40, 0.5f, 1000 * (i + 1));
    taken[i] = pen->GetState()->lastPoint.x == 20.0f + 10 * i;
  }
  EXPECT_TRUE(!taken[0] && taken[1] && !taken[2] && taken[3]);
  EXPECT_TRUE(pen->SetScreenResolution(1080, 1920));
  EXPECT_FLOAT_EQ(pen->GetState()->resolutionFactor, 1440.0f / 1080);
  EXPECT_TRUE(pen->SetSize(-3));
  EXPECT_EQ(pen->GetSize(), 0.0f);
  EXPECT_TRUE(pen->SetSize(100));
  EXPECT_EQ(pen->GetSize(), 100.0f);
}

TEST_F(WaterColorTest, TheStrokeBufferKeepsTheFirstBitmapsSize) {
  auto* gl = new GLWaterColorBrush();
  engine.RunSync([&] {
    gl->init();
    gl->createFrameBuffer(800, 600);
    gl->createFrameBuffer(1024, 768);
    EXPECT_EQ(gl->m_strokeBuffer->getWidth(), 800);
    EXPECT_EQ(gl->m_strokeBuffer->getHeight(), 600);
    gl->release();
    delete gl;
  });
}

TEST_F(WaterColorTest, EraserModeRestoresEverythingOffTheStrokeExactly) {
  engine.FillBitmap(bitmapGL, kPaint);
  pen->SetSize(8);
  ASSERT_TRUE(pen->SetEraserEnabled(true));
  stroke(20, 70, 32);
  const std::vector<uint32_t> pixels = tile();
  int faded = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint32_t p = at(pixels, x, y);
      const bool near = x >= 20 - 13 && x <= 70 + 13 && y >= 32 - 13 && y <= 32 + 13;
      if (!near) {
        EXPECT_EQ(p, kPaint) << x << "," << y;
      }
      faded += (p & 0xFF) < 0x90;
    }
  EXPECT_GT(faded, 400);
  // Where the stroke lies the layer keeps (1 - its opacity) of its alpha, its colour unchanged.
  const uint32_t p = at(pixels, 45, 32);
  EXPECT_LT(p & 0xFF, 0x90u);
  EXPECT_GE(float(p & 0xFF), 0x90 * 0.4f - 1);
  EXPECT_NEAR(float(p >> 24) / float(p & 0xFF), float(kPaint >> 24) / 0x90, 0.05f);
}

TEST_F(WaterColorTest, ReplaysCompositeInsideTheirRectangleWithoutClearing) {
  pen->SetSize(8);
  pen->SetColor(static_cast<int>(0xFF0000FFu));
  engine.FillBitmap(bitmapGL, kPaint);
  PenEvent replay = make(PenEvent::ACTION_UP, 40, 20, 1, 90000);
  for (int i = 0; i < 6; ++i) replay.AddHistory(10.0f + 5 * i, 20, 1, 0, 0, 1000 * i);
  RectF rect = {0, 0, 0, 0};
  ASSERT_TRUE(pen->RedrawPen(&replay, &rect));
  EXPECT_EQ(rect.left, 0.0f) << "grown by (1 + 2) * 8 / 2, kept inside the bitmap";
  EXPECT_EQ(rect.top, 20 - 12.0f);
  EXPECT_EQ(rect.right, 40 + 12.0f);
  std::vector<uint32_t> pixels = tile();
  int inside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint32_t p = at(pixels, x, y);
      if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom)
        EXPECT_EQ(p, kPaint) << x << "," << y;
      else
        inside += p != kPaint;
    }
  EXPECT_GT(inside, 300);
  EXPECT_GT(at(pixels, 25, 20) & 0xFF, 0x90u) << "composited over the layer";
  // Two strokes replayed in one pass; the rectangle covers both.
  PenEvent second = make(PenEvent::ACTION_UP, 70, 50, 1, 90000);
  for (int i = 0; i < 6; ++i) second.AddHistory(60.0f, 30.0f + 3 * i, 1, 0, 0, 1000 * i);
  List list;
  list.Add(&replay);
  list.Add(&second);
  ASSERT_TRUE(pen->RedrawPen(&list, &rect));
  EXPECT_EQ(rect.top, 20 - 12.0f);
  EXPECT_EQ(rect.right, 70 + 12.0f);
  EXPECT_EQ(rect.bottom, 50 + 12.0f);
  pixels = tile();
  EXPECT_NE(at(pixels, 60, 38), kPaint);
  EXPECT_EQ(at(pixels, 90, 5), kPaint);
  // An empty list is refused; so is one whose stroke has no samples.
  List empty;
  EXPECT_FALSE(pen->RedrawPen(&empty, &rect));
  PenEvent bare = make(PenEvent::ACTION_UP, 5, 5, 1, 0);
  List withBare;
  withBare.Add(&bare);
  EXPECT_FALSE(pen->RedrawPen(&withBare, &rect));
  EXPECT_EQ(at(tile(), 5, 5), kPaint);
}

TEST_F(WaterColorTest, APatternUploadedAgainAfterAContextLoss) {
  pen->SetSize(10);
  engine.WaitIdle();
  const int subscribers = engine.GetSubscriberCount();
  EXPECT_GE(subscribers, 1);
  engine.LoseContext();
  // The stroke buffer came back empty; a new bitmap clears it, and the pattern is there again.
  ASSERT_TRUE(pen->SetBitmap(&bitmap));
  tap(48, 32);
  EXPECT_EQ(at(tile(), 48, 32) & 0xFF, 10u);
  EXPECT_EQ(engine.GetSubscriberCount(), subscribers);
}

TEST_F(WaterColorTest, MovesAfterAnUpAreIgnoredAndAnythingElseNeedsTheRecord) {
  EXPECT_FALSE(event(PenEvent::ACTION_MOVE, 10, 10));
  const bool attributes[8] = {true, false, true, false, false, true, true, false};
  for (int a = 0; a < 8; ++a) EXPECT_EQ(pen->GetPenAttribute(static_cast<Pen::PenAttribute>(a)), attributes[a]) << a;
  pen->SetColor(0x00123456);
  EXPECT_EQ(static_cast<unsigned>(pen->GetColor()), 0xFF123456u);
  WaterColorBrushGL bare;
  RectF rect;
  const PenEvent down = make(PenEvent::ACTION_DOWN, 1, 1, 1, 0);
  EXPECT_FALSE(bare.Draw(&down, &rect));
  EXPECT_EQ(bare.GetSize(), -1.0f);
  EXPECT_EQ(bare.GetAdvancedSetting(), nullptr);
  EXPECT_EQ(Error::GetError(), 6);
}

}  // namespace
}  // namespace Quill
