// The crayon's GL object on Mesa, pixels read back against the stamp formula evaluated here from our
// artwork: the stamp image's rows (image 2 is rows 200 to 299, its hole discards), the paper's opacity
// fixed to the paper offset and each tile's window coordinates, and the band that a tilt factor of 0.5
// cuts along the orientation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "crayon_artwork.h"
#include "penbrush/crayon/crayon_pen.h"
#include "platform/penengine/gl_engine.h"

namespace Quill {
namespace {

struct Stamp {
  float x, y, size, alpha, tilt;
  int image;
  float angle;  // pen orientation
  float paperX, paperY;
};

constexpr float kNotDrawn = -1;
constexpr float kUnsure = -2;  // on the edge of the band: float rounding may go either way

float drawFactor(float tilt) { return 1.0f / (5.0f * tilt + 1.0f); }

// The stamp program for window pixel (i, j) of a tile at (tileX, tileY).
float stampAlpha(const Stamp& s, int tileX, int tileY, int i, int j) {
  const CrayonArtwork& art = GetCrayonArtwork();
  const float cx = s.x - tileX, cy = s.y - tileY, xf = i + 0.5f, yf = j + 0.5f;
  if (xf < cx - s.size / 2 || xf >= cx + s.size / 2 || yf < cy - s.size / 2 || yf >= cy + s.size / 2) return kNotDrawn;
  const float sc = (xf - (cx - s.size / 2)) / s.size, tc = 0.5f - (yf - cy) / s.size;
  const int column = std::min(99, static_cast<int>(sc * 100)), row = std::min(99, static_cast<int>((1 - tc) * 100));
  if (art.g_crayonPointPtn[(s.image * 100 + row) * 100 + column] == 0) return kNotDrawn;
  auto wrap = [](float v) { return v - std::floor(v / 150) * 150; };
  const int px = static_cast<int>(wrap(xf - s.paperX)), py = static_cast<int>(wrap(yf - s.paperY));
  const float alpha = art.g_crayonBgPtn[py * 150 + px] / 255.0f * 0.7f * s.alpha;
  const float dx = sc - 0.5f, dy = (1 - tc) - 0.5f;
  const float along = dx * -std::sin(s.angle) + dy * std::cos(s.angle);
  const float across = std::sqrt(std::max(dx * dx + dy * dy - along * along, 0.0f));
  if (std::fabs(across - drawFactor(s.tilt)) < 2e-3f) return kUnsure;
  if (across > drawFactor(s.tilt)) return kNotDrawn;
  return std::min(alpha, 1.0f);
}

class CrayonGLTest : public ::testing::Test {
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
  void make(int width, int height, int tileWidth, unsigned colour) {
    bitmap = engine.CreateBitmap(width, height, tileWidth, height);
    gl = new GLCrayon();
    engine.RunSync([&] {
      gl->init();
      gl->setColor(colour);
    });
  }
  void draw(const std::vector<Stamp>& stamps) {
    CrayonPenReturnCallback scope(gl, bitmap);
    for (const Stamp& s : stamps) {
      const Vector2<float> v[4] = {{s.x, s.y}, {0, 0}, {-std::sin(s.angle), std::cos(s.angle)}, {s.paperX, s.paperY}};
      gl->addPoint(v, s.size, s.alpha, s.tilt, s.image);
    }
    scope.SetRect({0, 0, float(bitmap->GetWidth()), float(bitmap->GetHeight())});
  }
  // Compares a tile holding one stamp with the formula; returns the number of pixels drawn.
  int check(const Stamp& s, int tile) {
    const std::vector<uint32_t> pixels = engine.ReadTile(bitmap, tile);
    const RectF r = bitmap->GetFBORect(tile);
    const int w = bitmap->GetFBOWidth(tile);
    int drawn = 0, bad = 0;
    for (size_t k = 0; k < pixels.size(); ++k) {
      const int i = static_cast<int>(k) % w, j = static_cast<int>(k) / w;
      const float a = stampAlpha(s, int(r.left), int(r.top), i, j);
      if (a == kUnsure) continue;
      const float want = a == kNotDrawn ? 0 : std::round(a * 255);
      if (std::fabs(float(pixels[k] & 0xFF) - want) > 1.0f && bad++ < 5)
        ADD_FAILURE() << "pixel " << i << "," << j << " alpha " << (pixels[k] & 0xFF) << ", expected " << want;
      if ((pixels[k] & 0xFF) != 0) ++drawn;
    }
    EXPECT_EQ(bad, 0);
    return drawn;
  }

  GLPenEngine engine;
  BitmapGL* bitmap = nullptr;
  GLCrayon* gl = nullptr;
};

TEST_F(CrayonGLTest, StampImagesAndPaperMakeThePixels) {
  for (int image = 0; image < 3; ++image) {
    SCOPED_TRACE(image);
    make(128, 128, 128, 0xFF30A050u);
    const Stamp s = {60, 64, 100, 1.0f, 0, image, 0, 7, 11};
    draw({s});
    EXPECT_GT(check(s, 0), 3000);
    if (image == 2) {
      // The hole in the middle of image 2 (rows 200 to 299 of the stamp texture) is discarded.
      const std::vector<uint32_t> pixels = engine.ReadTile(bitmap, 0);
      EXPECT_EQ(pixels[64 * 128 + 60], 0u);
    }
    engine.WaitIdle();
    engine.RunSync([&] {
      gl->release();
      delete gl;
    });
    gl = nullptr;
    engine.DestroyBitmap(bitmap);
    bitmap = nullptr;
  }
}

TEST_F(CrayonGLTest, ATiltedCrayonDrawsABandAlongItsOrientation) {
  make(128, 128, 128, 0xFF000000u);
  const Stamp s = {64, 64, 100, 1.0f, 0.5f, 0, 0.6f, 0, 0};
  draw({s});
  const int drawn = check(s, 0);
  // Only pixels within 0.2857 of the line through the centre along the orientation.
  const std::vector<uint32_t> pixels = engine.ReadTile(bitmap, 0);
  for (int j = 0; j < 128; ++j)
    for (int i = 0; i < 128; ++i) {
      if ((pixels[static_cast<size_t>(j) * 128 + i] & 0xFF) == 0) continue;
      const float dx = (i + 0.5f - 64) / 100, dy = (j + 0.5f - 64) / 100;
      const float across = std::fabs(dx * std::cos(0.6f) + dy * std::sin(0.6f));
      EXPECT_LE(across, 0.2858f) << i << "," << j;
    }
  EXPECT_GT(drawn, 2000);
}

TEST_F(CrayonGLTest, PaperFollowsEachTilesWindowAcrossTheBoundary) {
  make(160, 100, 80, 0xFF4080C0u);
  const Stamp s = {80, 50, 80, 0.8f, 0, 1, 0, 160, 20};  // paper offsets differing by 150 give the same grain
  draw({s});
  EXPECT_GT(check(s, 0), 1000);
  EXPECT_GT(check(s, 1), 1000);
}

TEST_F(CrayonGLTest, ColourKeepsFullAlphaAndEraserModeSwitches) {
  make(64, 64, 64, 0x80FF0000u);
  engine.RunSync([&] {
    EXPECT_EQ(gl->m_color.w, 1.0f);
    EXPECT_EQ(gl->m_color.x, 1.0f);
    gl->setEraserEnabled(true, 64, 64);
    EXPECT_TRUE(gl->HasEraserFrameBuffers());
    gl->setEraserEnabled(false, 64, 64);
    EXPECT_FALSE(gl->HasEraserFrameBuffers());
    EXPECT_EQ(gl->GetEraserShader(), nullptr);
  });
}

}  // namespace
}  // namespace Quill
