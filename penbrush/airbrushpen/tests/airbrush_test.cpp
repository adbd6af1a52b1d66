// The airbrush: its settings table, the resting spray cycle, pen and finger sampling and the stamp
// rotation on the vertices it writes; on Mesa, paint building up tap after tap, eraser mode inside the
// pen rectangle only and its frame buffers' life, and strokes on a tile away from the origin landing
// where they do at the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "airbrush_pattern.h"
#include "penbrush/airbrushpen/airbrush_pen.h"
#include "platform/penengine/gl_engine.h"

namespace Quill {
namespace {

constexpr int kW = 96;
constexpr int kH = 64;
constexpr uint32_t kPaint = 0x30609090u;  // premultiplied RGBA: alpha 0x90

PenEvent make(int action, float x, float y, int tool = 2) {
  PenEvent e;
  e.Construct(action, tool, 0, 0, x, y, x, y, 1, 0, 0);
  return e;
}

// A GL bitmap with its own airbrush pen on the engine's GL thread.
struct Canvas {
  Canvas(GLPenEngine& engine, int width, int height, int tileWidth) : engine(engine), width(width), height(height) {
    bitmapGL = engine.CreateBitmap(width, height, tileWidth, height);
    bitmap.Construct(width, height, 1, bitmapGL);
    pen->Construct();
    pen->SetMsgQueue(engine.GetQueue());
    pen->SetBitmap(&bitmap);
  }
  ~Canvas() {
    delete pen;
    engine.WaitIdle();
    engine.DestroyBitmap(bitmapGL);
  }
  bool event(int action, float x, float y, RectF* out = nullptr) {
    const PenEvent e = make(action, x, y);
    RectF rect = {0, 0, 0, 0};
    const bool result = pen->Draw(&e, &rect);
    if (out != nullptr) *out = rect;
    return result;
  }
  void stroke(float x0, float x1, float y, std::vector<RectF>* rects = nullptr) {
    RectF r;
    event(PenEvent::ACTION_DOWN, x0, y, &r);
    if (rects != nullptr) rects->push_back(r);
    for (float x = x0 + 6; x < x1; x += 6) {
      event(PenEvent::ACTION_MOVE, x, y, &r);
      if (rects != nullptr) rects->push_back(r);
    }
    event(PenEvent::ACTION_UP, x1, y, &r);
    if (rects != nullptr) rects->push_back(r);
  }
  // Pixels 0xRRGGBBAA of the whole bitmap, row by row.
  std::vector<uint32_t> read() {
    std::vector<uint32_t> all(static_cast<size_t>(width) * height);
    for (int t = 0; t < bitmapGL->GetFBOCount(); ++t) {
      const std::vector<uint32_t> pixels = engine.ReadTile(bitmapGL, t);
      const RectF r = bitmapGL->GetFBORect(t);
      const int w = bitmapGL->GetFBOWidth(t);
      for (size_t k = 0; k < pixels.size(); ++k)
        all[(static_cast<size_t>(r.top) + k / w) * width + static_cast<size_t>(r.left) + k % w] = pixels[k];
    }
    return all;
  }

  GLPenEngine& engine;
  int width, height;
  BitmapGL* bitmapGL = nullptr;
  Bitmap bitmap;
  AirBrushPenGL* pen = new AirBrushPenGL();
};

struct Capture {
  explicit Capture(AirBrushPenGL* pen) : gl(pen->gl()) { gl->setBuffer(&floats); }
  ~Capture() { gl->setBuffer(nullptr); }
  size_t stamps() const { return floats.size() / GLAirBrush::kStampFloats; }
  float x(size_t i) const { return floats[i * 48 + 4]; }
  float y(size_t i) const { return floats[i * 48 + 5]; }
  GLAirBrush* gl;
  std::vector<float> floats;
};

class AirBrushTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.ok()) << engine.error(); }
  float glAlpha(AirBrushPenGL* pen) {
    engine.WaitIdle();
    float a = -1;
    engine.RunSync([&] { a = pen->gl()->m_color.w; });
    return a;
  }
  GLPenEngine engine;
};

TEST_F(AirBrushTest, SettingsTable) {
  Canvas c(engine, kW, kH, kW);
  AirBrushPenGL* pen = c.pen;
  EXPECT_EQ(static_cast<unsigned>(pen->GetColor()), 0x4B000000u);
  EXPECT_EQ(pen->GetSize(), 150.0f);
  EXPECT_EQ(pen->GetState()->minimumStep, 7.5f);
  EXPECT_FLOAT_EQ(glAlpha(pen), 14 / 255.0f);
  pen->SetColor(static_cast<int>(0xFF102030u));
  EXPECT_FLOAT_EQ(glAlpha(pen), 50 / 255.0f);
  pen->SetColor(0x0A102030);
  EXPECT_FLOAT_EQ(glAlpha(pen), 3 / 255.0f);
  EXPECT_EQ(static_cast<unsigned>(pen->GetColor()), 0x0A102030u) << "stored unchanged";
  pen->SetSize(20);
  EXPECT_EQ(pen->GetState()->minimumStep, 1.0f);
  EXPECT_EQ(pen->GetMinSettingValue(), 10.0f);
  EXPECT_EQ(pen->GetMaxSettingValue(), 50.0f);
  struct Case {
    float length, size;
    int stamps;
  } cases[] = {{10, 20, 5}, {1, 20, 1}, {3.9f, 20, 1}, {0, 20, 1}, {10, 0, 1}, {100, 0, 1}};
  for (const Case& k : cases) EXPECT_EQ(AirBrushPenGL::GetRepeat(k.length, k.size), k.stamps) << k.length << " " << k.size;
  // Draw answers true for every event it handles, ignored ones included.
  EXPECT_TRUE(c.event(PenEvent::ACTION_MOVE, 5, 5));
  EXPECT_TRUE(c.event(PenEvent::ACTION_DOWN, 5, 5));
  EXPECT_TRUE(c.event(PenEvent::ACTION_MOVE, 5.1f, 5));
  EXPECT_TRUE(c.event(PenEvent::ACTION_UP, 5.1f, 5));
  const bool attributes[8] = {true, true, true, false, false, false, true, false};
  for (int a = 0; a < 8; ++a) EXPECT_EQ(pen->GetPenAttribute(static_cast<Pen::PenAttribute>(a)), attributes[a]) << a;
}

TEST_F(AirBrushTest, ARestingPenSpraysEveryThirdSampleAroundItsPoint) {
  Canvas c(engine, kW, kH, kW);
  Capture cap(c.pen);
  RectF rect;
  const PenEvent down = make(PenEvent::ACTION_DOWN, 50, 30);
  c.pen->StartPen(&down, &rect);
  // Samples within the minimum step (7.5) of the down point.
  EXPECT_FALSE(c.pen->DrawLine(50.5f, 30));
  EXPECT_FALSE(c.pen->DrawLine(51, 30));
  EXPECT_EQ(cap.stamps(), 0u);
  EXPECT_TRUE(c.pen->DrawLine(51.5f, 30));
  ASSERT_EQ(cap.stamps(), 1u);
  // The stamp lies on the down point, closer than the minimum step: stamp 0 goes up by 7.5.
  EXPECT_EQ(cap.x(0), 50.0f);
  EXPECT_EQ(cap.y(0), 30 - 7.5f);
  EXPECT_TRUE(c.pen->GetState()->resting);
  // Three more resting samples: the fourth stamp... the second of the cycle goes down.
  EXPECT_FALSE(c.pen->DrawLine(51.5f, 30.2f));
  EXPECT_FALSE(c.pen->DrawLine(51.5f, 30.4f));
  EXPECT_TRUE(c.pen->DrawLine(51.5f, 30.6f));
  ASSERT_EQ(cap.stamps(), 2u);
  EXPECT_NEAR(cap.y(1), 30 + 7.5f, 0.5f);
  EXPECT_NEAR(cap.x(1), 50.75f, 0.5f);
}

TEST_F(AirBrushTest, PenInputDrawsEverySecondSampleAndFingerInputEveryTakenOne) {
  Canvas c(engine, kW, kH, kW);
  Capture cap(c.pen);
  RectF rect;
  c.pen->SetSize(20);  // minimum step 1
  const PenEvent down = make(PenEvent::ACTION_DOWN, 10, 10);
  c.pen->StartPen(&down, &rect);
  bool drew[6];
  for (int i = 0; i < 6; ++i) drew[i] = c.pen->DrawLine(10.0f + 10 * (i + 1), 10);
  EXPECT_TRUE(drew[0] && !drew[1] && drew[2] && !drew[3] && drew[4] && !drew[5]);
  // A finger: samples closer than 50 are taken every second time, and every taken one draws.
  const PenEvent finger = make(PenEvent::ACTION_DOWN, 10, 40, 1);
  c.pen->StartPen(&finger, &rect);
  for (int i = 0; i < 6; ++i) drew[i] = c.pen->DrawLine(10.0f + 10 * (i + 1), 40);
  EXPECT_TRUE(drew[0] && !drew[1] && drew[2] && !drew[3] && drew[4] && !drew[5]);
  c.pen->StartPen(&finger, &rect);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(c.pen->DrawLine(10.0f + 60 * (i + 1), 40)) << "60 apart: " << i;
}

TEST_F(AirBrushTest, StampKIsTurnedBy137KDegreesUnreduced) {
  Canvas c(engine, kW, kH, kW);
  Capture cap(c.pen);
  RectF rect;
  c.pen->SetSize(20);
  const PenEvent down = make(PenEvent::ACTION_DOWN, 10, 10);
  c.pen->StartPen(&down, &rect);
  c.pen->DrawLine(40, 10);  // segment of 15: 7 stamps
  ASSERT_GE(cap.stamps(), 5u);
  for (size_t k = 0; k < cap.stamps(); ++k) {
    const double radians = static_cast<float>(k * 137.0 * 3.141592653589793 / 180);
    for (int v = 0; v < 6; ++v) {
      EXPECT_EQ(cap.floats[k * 48 + v * 8 + 6], static_cast<float>(std::sin(radians))) << k;
      EXPECT_EQ(cap.floats[k * 48 + v * 8 + 7], static_cast<float>(std::cos(radians))) << k;
    }
    EXPECT_EQ(cap.floats[k * 48 + 2 * 8 + 0], 10.0f) << "corner offset: half the size";
  }
}

TEST_F(AirBrushTest, TapsBuildUpPaintTowardsTheColour) {
  Canvas c(engine, kW, kH, kW);
  c.pen->SetSize(40);
  c.pen->SetColor(static_cast<int>(0xFF0000FFu));  // GL alpha 50/255
  const float a = 50 / 255.0f * g_AirBrushPtn[(48 * 96 + 48) * 4 + 3] / 255.0f;
  for (int k = 1; k <= 12; ++k) {
    c.event(PenEvent::ACTION_DOWN, 48, 32);
    c.event(PenEvent::ACTION_UP, 48, 32);
    const uint32_t p = c.read()[32 * kW + 48];
    EXPECT_NEAR(float(p & 0xFF), (1 - std::pow(1 - a, k)) * 255, 2.0f) << k;
    EXPECT_EQ(p & 0xFF, p >> 8 & 0xFF) << "blue at full strength, premultiplied";
  }
  EXPECT_EQ(c.read()[2 * kW + 2], 0u) << "beyond the stamp";
}

TEST_F(AirBrushTest, EraserModeStaysInsideThePenRectangle) {
  Canvas c(engine, kW, kH, kW);
  engine.FillBitmap(c.bitmapGL, kPaint);
  c.pen->SetSize(12);
  c.pen->SetColor(static_cast<int>(0xFF000000u));
  ASSERT_TRUE(c.pen->SetEraserEnabled(true));
  std::vector<RectF> rects;
  c.stroke(10, 40, 20, &rects);
  const std::vector<uint32_t> pixels = c.read();
  int faded = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      bool inside = false;
      for (const RectF& r : rects) inside |= x + 0.5f >= r.left && x + 0.5f <= r.right && y + 0.5f >= r.top && y + 0.5f <= r.bottom;
      const uint32_t p = pixels[static_cast<size_t>(y) * kW + x];
      if (!inside) {
        EXPECT_EQ(p, kPaint) << x << "," << y;
      }
      faded += (p & 0xFF) < 0x90;
    }
  EXPECT_GT(faded, 100);
  EXPECT_EQ(pixels[60 * kW + 90], kPaint);
}

TEST_F(AirBrushTest, EraserFrameBuffersLiveWhileTheModeIsOn) {
  auto* gl = new GLAirBrush();
  engine.RunSync([&] {
    gl->init();
    gl->setEraserEnabled(true, 0, 0);  // before any bitmap: nothing to make, nothing fails
    EXPECT_FALSE(gl->HasEraserFrameBuffers());
    gl->setEraserEnabled(false, 0, 0);
    gl->setEraserEnabled(true, 64, 48);
    ASSERT_TRUE(gl->HasEraserFrameBuffers());
    const void* shader = gl->GetEraserShader();
    gl->setEraserEnabled(true, 100, 80);  // on twice: made once
    EXPECT_EQ(gl->GetEraserShader(), shader);
    gl->setEraserEnabled(false, 100, 80);
    EXPECT_FALSE(gl->HasEraserFrameBuffers());
    EXPECT_EQ(gl->GetEraserShader(), nullptr);
    gl->setEraserEnabled(true, 100, 80);
    EXPECT_TRUE(gl->HasEraserFrameBuffers());
    gl->release();
    delete gl;
  });
}

TEST_F(AirBrushTest, ATileAwayFromTheOriginDrawsWhereTheOriginDoes) {
  // One bitmap of one tile and one of two tiles side by side: the same strokes across the tile
  // boundary give the same pixels, painting exactly. Erasing agrees within a few steps: the eraser's
  // frame buffers have the bitmap's size, so for a tile half as wide its mask is drawn twice as wide and
  // read a quarter pixel off on the soft rims, and each event of the stroke erases again.
  Canvas one(engine, 2 * kW, kH, 2 * kW), two(engine, 2 * kW, kH, kW);
  for (Canvas* c : {&one, &two}) {
    engine.FillBitmap(c->bitmapGL, kPaint);
    c->pen->SetSize(20);
    c->pen->SetColor(static_cast<int>(0xFFFF0000u));
    c->stroke(70, 140, 20);
  }
  std::vector<uint32_t> a = one.read(), b = two.read();
  int painted = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i], b[i]) << i % (2 * kW) << "," << i / (2 * kW);
    painted += a[i] != kPaint;
  }
  EXPECT_GT(painted, 500);
  for (Canvas* c : {&one, &two}) {
    c->pen->SetColor(static_cast<int>(0xFF000000u));
    c->pen->SetEraserEnabled(true);
    c->stroke(60, 150, 45);
  }
  a = one.read();
  b = two.read();
  int erased = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int shift = 0; shift < 32; shift += 8)
      EXPECT_NEAR(float(a[i] >> shift & 0xFF), float(b[i] >> shift & 0xFF), 12.0f) << i % (2 * kW) << "," << i / (2 * kW);
    erased += (a[i] & 0xFF) < 0x80;
  }
  EXPECT_GT(erased, 500);
}

}  // namespace
}  // namespace Quill
