// The engine's Skia subset that the CPU eraser draws with: path measuring, the anti-aliased disc fill
// (its area near pi r squared, the blur keeping it), src and src-over at partial coverage, the lighting
// filter and reference counts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/penengine/skia.h"

namespace {

struct Canvas {
  Canvas(int w, int h) : pixels(static_cast<size_t>(w) * h * 4, 0), width(w) {
    bitmap.setConfig(SkBitmap::kARGB_8888_Config, w, h, 0, kPremul_SkAlphaType);
    bitmap.setPixels(pixels.data());
  }
  void fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = r;
      pixels[i + 1] = g;
      pixels[i + 2] = b;
      pixels[i + 3] = a;
    }
  }
  const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  double alphaSum() const {
    double sum = 0;
    for (size_t i = 3; i < pixels.size(); i += 4) sum += pixels[i] / 255.0;
    return sum;
  }
  std::vector<uint8_t> pixels;
  int width;
  SkBitmap bitmap;
};

void setMode(SkPaint* paint, SkXfermode::Mode mode) {
  SkXfermode* x = SkXfermode::Create(mode);
  paint->setXfermode(x);
  x->unref();
}

TEST(SkiaTest, QuadLengthAndPositionsAlongIt) {
  SkPath path;
  path.incReserve(3);
  path.moveTo(0, 0);
  path.quadTo(50, 100, 100, 0);
  SkPathMeasure measure;
  measure.setPath(&path, false);
  EXPECT_NEAR(measure.getLength(), 147.894, 0.02);
  SkPoint p, t;
  ASSERT_TRUE(measure.getPosTan(measure.getLength() / 2, &p, &t));
  EXPECT_NEAR(p.fX, 50, 0.05);
  EXPECT_NEAR(p.fY, 50, 0.05);
  ASSERT_TRUE(measure.getPosTan(1e9f, &p, nullptr)) << "distances are pinned to the path";
  EXPECT_NEAR(p.fX, 100, 1e-3);
  path.rewind();
  measure.setPath(&path, false);
  EXPECT_FALSE(measure.getPosTan(0, &p, &t));
  SkRect r;
  const SkPoint pts[] = {{3, 4}, {-1, 9}};
  EXPECT_TRUE(r.setBoundsCheck(pts, 2));
  EXPECT_EQ(r.fLeft, -1.0f);
  EXPECT_EQ(r.fBottom, 9.0f);
  const SkPoint bad[] = {{NAN, 0}};
  EXPECT_FALSE(r.setBoundsCheck(bad, 1));
  EXPECT_EQ(r.fRight, 0.0f);
}

TEST(SkiaTest, DiscCoverageIsItsArea) {
  for (float radius : {1.0f, 3.5f, 12.25f}) {
    SCOPED_TRACE(radius);
    Canvas c(40, 40);
    SkCanvas canvas(c.bitmap);
    SkPaint paint;
    paint.setAntiAlias(true);
    paint.setColor(0xFFFFFFFFu);
    SkPath discs;
    discs.addCircle(20.3f, 19.6f, radius, SkPath::kCCW_Direction);
    canvas.drawPath(discs, paint);
    const double area = 3.14159265 * radius * radius;
    EXPECT_NEAR(c.alphaSum(), area, 0.01 * area + 0.1);
    // The same disc blurred (sigma 0.3) keeps its area.
    Canvas blurred(40, 40);
    SkCanvas canvas2(blurred.bitmap);
    SkMaskFilter* blur = SkBlurMaskFilter::Create(kNormal_SkBlurStyle, 0.3f, SkBlurMaskFilter::kHighQuality_BlurFlag);
    paint.setMaskFilter(blur);
    blur->unref();
    canvas2.drawPath(discs, paint);
    EXPECT_NEAR(blurred.alphaSum(), area, 0.01 * area + 0.1);
  }
  // Two discs of one direction overlap as their union (non-zero winding), not summed.
  Canvas c(40, 40);
  SkCanvas canvas(c.bitmap);
  SkPaint paint;
  paint.setColor(0xFFFFFFFFu);
  SkPath discs;
  discs.addCircle(20, 20, 8, SkPath::kCCW_Direction);
  discs.addCircle(20, 20, 8, SkPath::kCCW_Direction);
  canvas.drawPath(discs, paint);
  EXPECT_NEAR(c.alphaSum(), 3.14159265 * 64, 1.0);
}

TEST(SkiaTest, DiscsFarWiderThanTheBitmap) {
  // The widest polygon covers the whole bitmap. A radius so large that the chord count's formula is
  // infinite (0.01 / r vanishes) still gets that polygon, whose edges lie beyond what floats resolve
  // near the bitmap: it covers every pixel alike, all or nothing.
  for (float radius : {1e6f, 1e30f, 3e38f}) {
    SCOPED_TRACE(radius);
    Canvas c(16, 16);
    SkPaint paint;
    paint.setColor(0xFFFFFFFFu);
    SkPath disc;
    disc.addCircle(8, 8, radius, SkPath::kCCW_Direction);
    SkCanvas(c.bitmap).drawPath(disc, paint);
    if (radius == 1e6f) { EXPECT_NEAR(c.alphaSum(), 16 * 16, 1e-6); }
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(c.at(x, y)[3], c.at(0, 0)[3]) << x << "," << y;
  }
}

TEST(SkiaTest, SrcAndSrcOverAtPartialCoverage) {
  // Coverage per pixel: an opaque white disc on a transparent bitmap.
  Canvas coverage(32, 32);
  SkPath disc;
  disc.addCircle(16, 16, 9.3f, SkPath::kCCW_Direction);
  SkPaint paint;
  paint.setColor(0xFFFFFFFFu);
  SkCanvas(coverage.bitmap).drawPath(disc, paint);
  // Src with transparent black over opaque red: (1 - c) of the red is left. Src-over with half-alpha
  // blue over opaque red: red * (1 - 0.5 c), blue 0.5 c.
  Canvas src(32, 32), over(32, 32);
  src.fill(255, 0, 0, 255);
  over.fill(255, 0, 0, 255);
  SkPaint erase;
  erase.setColor(0);
  setMode(&erase, SkXfermode::kSrc_Mode);
  SkCanvas(src.bitmap).drawPath(disc, erase);
  SkPaint blue;
  blue.setColor(0x800000FFu);
  setMode(&blue, SkXfermode::kSrcOver_Mode);
  SkCanvas(over.bitmap).drawPath(disc, blue);
  int partial = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float c = coverage.at(x, y)[3] / 255.0f;
      if (c > 0.05f && c < 0.95f) ++partial;
      EXPECT_NEAR(src.at(x, y)[3], 255 * (1 - c), 1.01) << x << "," << y;
      EXPECT_NEAR(src.at(x, y)[0], 255 * (1 - c), 1.01);
      const float a = 128 / 255.0f;
      EXPECT_NEAR(over.at(x, y)[0], 255 * (1 - a * c), 1.01);
      EXPECT_NEAR(over.at(x, y)[2], 255 * a * c, 1.01);
      EXPECT_NEAR(over.at(x, y)[3], 255, 1.01);
    }
  EXPECT_GT(partial, 30);
}

TEST(SkiaTest, LightingFilterAndReferences) {
  SkColorFilter* filter = SkColorFilter::CreateLightingFilter(0, 0x80102030u);
  EXPECT_EQ(filter->filterColor(0x40FFFFFFu), 0x40102030u) << "alpha kept, colour = colour * 0 + add";
  SkColorFilter* half = SkColorFilter::CreateLightingFilter(0x00808080u, 0x00010101u);
  EXPECT_EQ(half->filterColor(0xFF204060u), 0xFF112131u);
  half->unref();
  {
    SkPaint paint;
    EXPECT_EQ(paint.setColorFilter(filter), filter);
    EXPECT_EQ(filter->getRefCnt(), 2);
    SkXfermode* src = SkXfermode::Create(SkXfermode::kSrc_Mode);
    paint.setXfermode(src);
    src->unref();
    EXPECT_EQ(src->getRefCnt(), 1) << "held by the paint only";
    paint.setXfermode(nullptr);  // the paint gives it back: deleted (the sanitizer build checks)
  }
  EXPECT_EQ(filter->getRefCnt(), 1);
  filter->unref();
  EXPECT_EQ(SkXfermode::Create(SkXfermode::kClear_Mode), nullptr);
}

}  // namespace
