// The brush pen's GL object on Mesa, pixels read back: point sprites of the given size with their sprite
// coordinates, and every pixel of a stamp against the stamp formula evaluated here from our artwork (tip
// texels of 0 discard, grain of 0 leaves alpha squared, tilt shading), stamps across a tile boundary,
// and the eraser passes.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "brushpen_artwork.h"
#include "penbrush/brushpen/brushpen_pen.h"
#include "platform/penengine/gl_engine.h"

namespace Quill {
namespace {

struct Stamp {
  float x, y, radius;
  int tip, alpha;
  Vector2<float> tilt, direction, grain;
};

// A pixel as RGBA floats 0..1 (premultiplied as the blending leaves it).
struct Pixel {
  float r = 0, g = 0, b = 0, a = 0;
};

// The stamp program evaluated on the CPU for the pixel (i, j) of a tile at (tileX, tileY); negative
// when the stamp does not cover the pixel or discards it.
float stampAlpha(const Stamp& s, int tileX, int tileY, int i, int j) {
  const BrushPenArtwork& art = GetBrushPenArtwork();
  const float size = 2 * s.radius;
  const float cx = s.x + s.radius * s.tilt.x - tileX, cy = s.y + s.radius * s.tilt.y - tileY;  // window
  const float xf = i + 0.5f, yf = j + 0.5f;
  if (xf < cx - size / 2 || xf >= cx + size / 2 || yf < cy - size / 2 || yf >= cy + size / 2) return -1;
  const float sc = (xf - (cx - size / 2)) / size;  // gl_PointCoord
  const float tc = 0.5f - (yf - cy) / size;
  const int c = std::min(47, static_cast<int>(sc * 48)), r = std::min(47, static_cast<int>((1 - tc) * 48));
  const float a = art.g_brushPenPtn[s.tip * 2304 + r * 48 + c] / 255.0f;
  if (a == 0) return -1;
  auto wrap = [](float v, float m) { return v - m * std::floor(v / m); };
  const int gx = static_cast<int>(wrap(xf - s.grain.x, 321)), gy = static_cast<int>(wrap(yf - s.grain.y, 228));
  const float g = art.g_brushPenGrainPtn[gy * 321 + gx] / 255.0f;
  const float code = static_cast<float>(s.tip + s.alpha * 0.001);
  const float opacity = (code - std::floor(code)) * 1000.0f / 255.0f;
  const float mag = ((sc - 0.5f) * s.tilt.x + (0.5f - tc) * s.tilt.y) / 0.5f;
  const float m = std::min(std::fabs(s.direction.x * s.tilt.x + s.direction.y * s.tilt.y) + 0.5f, 1.0f);
  const float shade = (m - 1) / 2 * mag + (1 + m) / 2;
  float alpha = a * opacity * shade;
  alpha = alpha * alpha + alpha * g * (1 - alpha);
  return std::min(1.0f, std::max(0.0f, alpha));
}

float grainAt(int windowX, int windowY, const Vector2<float>& origin) {
  auto wrap = [](float v, float m) { return v - m * std::floor(v / m); };
  const int gx = static_cast<int>(wrap(windowX + 0.5f - origin.x, 321));
  const int gy = static_cast<int>(wrap(windowY + 0.5f - origin.y, 228));
  return GetBrushPenArtwork().g_brushPenGrainPtn[gy * 321 + gx] / 255.0f;
}

class BrushPenGLTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.ok()) << engine.error(); }
  void TearDown() override {
    if (gl != nullptr) {
      engine.WaitIdle();
      engine.RunSync([&] {
        gl->release();
        delete gl;
      });
    }
    if (bitmap != nullptr) engine.DestroyBitmap(bitmap);
  }
  void make(int width, int height, int tileWidth, int tileHeight, unsigned colour) {
    bitmap = engine.CreateBitmap(width, height, tileWidth, tileHeight);
    gl = new GLBrushPen();
    engine.RunSync([&] {
      gl->init();
      gl->setColor(colour);
    });
  }
  // One event's stamps, handed over and drawn as the pen's scope object does.
  void draw(const std::vector<Stamp>& stamps, RectF dirty) {
    BrushPenReturnCallback scope(gl, bitmap);
    for (const Stamp& s : stamps)
      gl->addPoint(Vector4<float>(s.x + s.radius * s.tilt.x, s.y + s.radius * s.tilt.y, s.radius, float(s.tip)),
                   float(s.alpha), s.tilt, s.direction, s.grain);
    scope.SetRect(dirty);
  }
  // The expected tile: the stamps blended in order over `background` as the paint blending does.
  std::vector<Pixel> expect(const std::vector<Stamp>& stamps, int tile, Pixel background, float r, float g, float b) {
    const RectF rect = bitmap->GetFBORect(tile);
    const int w = bitmap->GetFBOWidth(tile), h = bitmap->GetFBOHeight(tile);
    std::vector<Pixel> out(static_cast<size_t>(w) * h, background);
    for (const Stamp& s : stamps)
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
          const float a = stampAlpha(s, int(rect.left), int(rect.top), i, j);
          if (a < 0) continue;
          Pixel& p = out[static_cast<size_t>(j) * w + i];
          // The frame buffer keeps bytes: each stamp blends onto the rounded result of the one before.
          auto q = [](float v) { return std::round(v * 255) / 255; };
          p = {q(r * a + p.r * (1 - a)), q(g * a + p.g * (1 - a)), q(b * a + p.b * (1 - a)), q(a + p.a * (1 - a))};
        }
    return out;
  }
  // Every channel within 2 of the expected byte; returns the number of pixels that differ.
  int compare(const std::vector<uint32_t>& actual, const std::vector<Pixel>& expected) {
    int bad = 0;
    for (size_t k = 0; k < actual.size(); ++k) {
      const uint32_t p = actual[k];
      const float got[4] = {float(p >> 24), float((p >> 16) & 0xFF), float((p >> 8) & 0xFF), float(p & 0xFF)};
      const float want[4] = {expected[k].r * 255, expected[k].g * 255, expected[k].b * 255, expected[k].a * 255};
      bool ok = true;
      for (int c = 0; c < 4; ++c) ok = ok && std::fabs(got[c] - want[c]) <= 2.0f;
      if (!ok && bad++ < 5)
        ADD_FAILURE() << "pixel " << k << " is " << std::hex << p << std::dec << ", expected alpha " << want[3];
    }
    return bad;
  }

  GLPenEngine engine;
  BitmapGL* bitmap = nullptr;
  GLBrushPen* gl = nullptr;
};

TEST_F(BrushPenGLTest, PointSpritesHaveTheirSizeAndSpriteCoordinates) {
  make(96, 96, 96, 96, 0xFF2060A0u);
  float range[2] = {0, 0};
  engine.RunSync([&] { glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range); });
  EXPECT_LE(range[0], 1.0f);
  EXPECT_GE(range[1], 64.0f) << "the stamps of these tests are up to 64 pixels wide";
  // Tip 2 of radius 24 (a 48-pixel sprite) at (40, 50): one texel of the tip per pixel.
  const std::vector<Stamp> stamps = {{40, 50, 24, 2, 255, {0, 0}, {0, 0}, {3, 5}}};
  draw(stamps, {0, 0, 96, 96});
  const std::vector<uint32_t> tile = engine.ReadTile(bitmap, 0);
  EXPECT_EQ(compare(tile, expect(stamps, 0, {}, 0x20 / 255.0f, 0x60 / 255.0f, 0xA0 / 255.0f)), 0);
  // Nothing outside the sprite's square; inside, the tip's corners (texel 0) were discarded.
  int painted = 0, discardedCorners = 0, grainless = 0;
  for (int j = 0; j < 96; ++j)
    for (int i = 0; i < 96; ++i) {
      const uint32_t p = tile[static_cast<size_t>(j) * 96 + i];
      const bool inside = i >= 16 && i < 64 && j >= 26 && j < 74;
      if (!inside) {
        EXPECT_EQ(p, 0u) << i << "," << j;
      }
      if (inside && (p & 0xFF) != 0) ++painted;
      if (inside && stampAlpha(stamps[0], 0, 0, i, j) < 0) {
        ++discardedCorners;
        EXPECT_EQ(p, 0u);
      }
      // Where the grain is 0 the paint keeps alpha squared: still painted, and fainter than a*opacity.
      if (inside && stampAlpha(stamps[0], 0, 0, i, j) > 0 && grainAt(i, j, stamps[0].grain) == 0) ++grainless;
    }
  EXPECT_GT(painted, 1200);
  EXPECT_GT(discardedCorners, 300);
  EXPECT_GT(grainless, 50) << "the test needs pores in the grain under the stamp";
}

TEST_F(BrushPenGLTest, TiltShadesOneSideOfTheTip) {
  make(96, 96, 96, 96, 0xFF000000u);
  // Tilt along +x, stroke across it: the side towards the tilt (right) gets less paint.
  const std::vector<Stamp> stamps = {{36, 48, 24, 4, 200, {0.5f, 0}, {0, 1}, {0, 0}}};
  draw(stamps, {0, 0, 96, 96});
  const std::vector<uint32_t> tile = engine.ReadTile(bitmap, 0);
  EXPECT_EQ(compare(tile, expect(stamps, 0, {}, 0, 0, 0)), 0);
}

TEST_F(BrushPenGLTest, StampsAcrossATileBoundaryPaintBothTiles) {
  // Two tiles side by side; stamps straddle x = 64. Grain follows each tile's window coordinates.
  make(128, 64, 64, 64, 0xFF804020u);
  const std::vector<Stamp> stamps = {{56, 30, 16, 0, 255, {0, 0}, {0, 0}, {10, 10}},
                                     {72, 34, 16, 1, 180, {0, 0}, {0, 0}, {10, 10}}};
  draw(stamps, {30, 0, 100, 64});
  for (int tile = 0; tile < 2; ++tile) {
    SCOPED_TRACE(tile);
    const std::vector<uint32_t> pixels = engine.ReadTile(bitmap, tile);
    EXPECT_EQ(compare(pixels, expect(stamps, tile, {}, 0x80 / 255.0f, 0x40 / 255.0f, 0x20 / 255.0f)), 0);
  }
}

TEST_F(BrushPenGLTest, EraserModeErasesUnderTheMaskOnly) {
  make(64, 64, 64, 64, 0xFF000000u);
  engine.FillBitmap(bitmap, 0x3070B0FFu);
  engine.RunSync([&] {
    gl->setEraserEnabled(true, 64, 64);
    gl->setRedrawRect({8, 8, 56, 56});
  });
  // Eight stamps on one spot saturate the middle of the mask; the stamps reach below the redraw
  // rectangle, where nothing is erased.
  std::vector<Stamp> stamps(8, Stamp{32, 32, 16, 3, 255, {0, 1}, {0, 1}, {0, 0}});
  draw(stamps, {0, 0, 64, 64});
  const std::vector<uint32_t> tile = engine.ReadTile(bitmap, 0);
  const std::vector<Pixel> mask = expect(stamps, 0, {}, 0, 0, 0);
  int cleared = 0, kept = 0;
  for (int k = 0; k < 64 * 64; ++k) {
    // The erase pass covers the redraw rectangle only.
    const bool inQuad = k % 64 >= 8 && k % 64 < 56 && k / 64 >= 8 && k / 64 < 56;
    const float m = inQuad ? mask[static_cast<size_t>(k)].a : 0.0f;
    const uint32_t p = tile[static_cast<size_t>(k)];
    if (m >= 1.0f) {
      ++cleared;
      EXPECT_EQ(p, 0u) << k;
    } else if (m == 0.0f) {
      ++kept;
      EXPECT_EQ(p, 0x3070B0FFu) << k;
    } else {
      // Partly masked: the alpha falls to (1 - m), the colour stays once unpremultiplied. The mask
      // took eight rounded blends, so it may be a few steps off the one computed here.
      const float a = float(p & 0xFF);
      EXPECT_NEAR(a, 255 * (1 - m), 6.0f) << k;
      if (a > 64) {
        EXPECT_NEAR(float(p >> 24) / a, 0x30 / 255.0f, 0.02f) << k;
      }
    }
  }
  EXPECT_GT(cleared, 100);
  EXPECT_GT(kept, 2000);
}

TEST_F(BrushPenGLTest, EraserFrameBuffersLiveWhileTheModeIsOn) {
  make(64, 64, 64, 64, 0xFF000000u);
  engine.RunSync([&] {
    gl->setEraserEnabled(true, 64, 64);
    ASSERT_TRUE(gl->HasEraserFrameBuffers());
    BrushPenEraserShader* shader = gl->GetEraserShader();
    gl->setEraserEnabled(true, 32, 32);  // on again: nothing new
    EXPECT_EQ(gl->GetEraserShader(), shader);
    gl->setEraserEnabled(false, 64, 64);
    EXPECT_FALSE(gl->HasEraserFrameBuffers());
    EXPECT_EQ(gl->GetEraserShader(), nullptr);
    EXPECT_FALSE(gl->IsEraserOn());
  });
}

}  // namespace
}  // namespace Quill
