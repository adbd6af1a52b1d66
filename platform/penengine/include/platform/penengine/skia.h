// The engine's Skia library as far as the CPU eraser uses it, written for this stand-in: bitmaps over
// caller-owned premultiplied 8888 pixels (bytes R, G, B, A in memory), paths of quadratic curves and
// circles, a canvas that fills paths with anti-aliasing (non-zero winding), the src and src-over
// transfer modes applied with coverage, a normal Gaussian blur of the coverage mask, the lighting
// colour filter, path measuring (the flattening of ZqPath) and reference counts.
#ifndef PLATFORM_PENENGINE_SKIA_H
#define PLATFORM_PENENGINE_SKIA_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/penengine/zq_path.h"

using SkScalar = float;
using SkColor = uint32_t;  // 0xAARRGGBB, not premultiplied

struct SkPoint {
  SkScalar fX;
  SkScalar fY;
};
using SkVector = SkPoint;

struct SkRect {
  SkScalar fLeft, fTop, fRight, fBottom;
  void setEmpty() { fLeft = fTop = fRight = fBottom = 0; }
  // The bounds of the points; false (and empty) when there are none or one is not finite.
  bool setBoundsCheck(const SkPoint pts[], int count);
};

// Objects shared by reference: made with a count of 1; unref() deletes at 0.
class SkRefCnt {
 public:
  SkRefCnt() = default;
  virtual ~SkRefCnt() = default;
  SkRefCnt(const SkRefCnt&) = delete;
  SkRefCnt& operator=(const SkRefCnt&) = delete;
  void ref() const { ++fRefCnt; }
  void unref() const;
  int getRefCnt() const { return fRefCnt; }

 private:
  mutable int fRefCnt = 1;
};

// How a source colour with coverage c combines with a premultiplied destination pixel.
class SkXfermode : public SkRefCnt {
 public:
  enum Mode { kClear_Mode = 0, kSrc_Mode = 1, kDst_Mode = 2, kSrcOver_Mode = 3 };
  // Modes 1 (src: the destination moves towards the source by the coverage) and 3 (src-over); any
  // other mode gives null.
  static SkXfermode* Create(Mode mode);
  Mode getMode() const { return fMode; }
  // Components 0..1, premultiplied.
  void xfer(const float src[4], float coverage, float dst[4]) const;

 private:
  explicit SkXfermode(Mode mode) : fMode(mode) {}
  Mode fMode;
};

class SkMaskFilter : public SkRefCnt {
 public:
  // Filters a coverage mask of width x height (values 0..1), growing it by margin() on every side.
  virtual void filter(std::vector<float>* mask, int width, int height) const = 0;
  virtual int margin() const = 0;
};

enum SkBlurStyle { kNormal_SkBlurStyle = 0 };

class SkBlurMaskFilter {
 public:
  enum BlurFlags { kHighQuality_BlurFlag = 2 };
  // A Gaussian of the given sigma over the coverage (normal style only; null otherwise).
  static SkMaskFilter* Create(SkBlurStyle style, SkScalar sigma, uint32_t flags);
};

class SkColorFilter : public SkRefCnt {
 public:
  // Colour components times mul's (over 255) plus add's, clamped; alpha kept.
  static SkColorFilter* CreateLightingFilter(SkColor mul, SkColor add);
  SkColor filterColor(SkColor color) const;

 private:
  SkColorFilter(SkColor mul, SkColor add) : fMul(mul), fAdd(add) {}
  SkColor fMul, fAdd;
};

class SkPath {
 public:
  enum Direction { kCW_Direction = 1, kCCW_Direction = 2 };
  void moveTo(SkScalar x, SkScalar y);
  void quadTo(SkScalar x1, SkScalar y1, SkScalar x2, SkScalar y2);
  void addCircle(SkScalar x, SkScalar y, SkScalar radius, Direction dir = kCW_Direction);
  void rewind();
  void incReserve(unsigned extraPoints);
  bool isEmpty() const { return fVerbs.empty(); }
  // Closed polygons approximating every contour (circles with chords within 0.01 pixel).
  std::vector<std::vector<SkPoint>> toPolygons() const;
  // The first contour as a ZqPath (moves and curves; circles are not measured).
  void toZqPath(Quill::ZqPath* out) const;

 private:
  enum Verb { kMove, kQuad, kCircle };
  void ensureStarted();
  std::vector<Verb> fVerbs;
  std::vector<SkPoint> fPoints;  // a circle keeps (centre), (radius, direction)
};

class SkPaint {
 public:
  enum Style { kFill_Style = 0, kStroke_Style = 1 };
  enum Cap { kButt_Cap = 0, kRound_Cap = 1 };
  enum Join { kMiter_Join = 0, kRound_Join = 1 };
  SkPaint() = default;
  ~SkPaint();
  SkPaint(const SkPaint&) = delete;
  SkPaint& operator=(const SkPaint&) = delete;

  void setDither(bool dither) { fDither = dither; }
  void setAntiAlias(bool aa) { fAntiAlias = aa; }
  void setStrokeJoin(Join join) { fJoin = join; }
  void setStrokeCap(Cap cap) { fCap = cap; }
  void setStrokeWidth(SkScalar width) { fStrokeWidth = width; }
  void setColor(SkColor color) { fColor = color; }
  void setStyle(Style style) { fStyle = style; }
  // The paint takes a reference of its own and gives back the one it held; returns the argument.
  SkXfermode* setXfermode(SkXfermode* mode);
  SkMaskFilter* setMaskFilter(SkMaskFilter* filter);
  SkColorFilter* setColorFilter(SkColorFilter* filter);

  bool isDither() const { return fDither; }
  bool isAntiAlias() const { return fAntiAlias; }
  SkScalar getStrokeWidth() const { return fStrokeWidth; }
  SkColor getColor() const { return fColor; }
  Style getStyle() const { return fStyle; }
  SkXfermode* getXfermode() const { return fXfermode; }
  SkMaskFilter* getMaskFilter() const { return fMaskFilter; }
  SkColorFilter* getColorFilter() const { return fColorFilter; }
  // The area the paint covers for `src`: for the fill style the path itself. Strokes are not part of
  // this subset (false).
  bool getFillPath(const SkPath& src, SkPath* dst) const;

 private:
  bool fDither = false, fAntiAlias = false;
  Join fJoin = kMiter_Join;
  Cap fCap = kButt_Cap;
  SkScalar fStrokeWidth = 0;
  SkColor fColor = 0xFF000000u;
  Style fStyle = kFill_Style;
  SkXfermode* fXfermode = nullptr;
  SkMaskFilter* fMaskFilter = nullptr;
  SkColorFilter* fColorFilter = nullptr;
};

enum SkAlphaType { kUnknown_SkAlphaType = 0, kOpaque_SkAlphaType = 1, kPremul_SkAlphaType = 2 };

class SkColorTable;

class SkBitmap {
 public:
  enum Config { kNo_Config = 0, kARGB_8888_Config = 5 };
  // Only 8888 with premultiplied alpha; rowBytes 0 means width * 4.
  bool setConfig(Config config, int width, int height, size_t rowBytes = 0, SkAlphaType alphaType = kPremul_SkAlphaType);
  // Uses the caller's pixels, which must outlive their use; nothing is copied.
  void setPixels(void* pixels, SkColorTable* colorTable = nullptr);
  void getBounds(SkRect* bounds) const;
  int width() const { return fWidth; }
  int height() const { return fHeight; }
  size_t rowBytes() const { return fRowBytes; }
  void* getPixels() const { return fPixels; }

 private:
  int fWidth = 0, fHeight = 0;
  size_t fRowBytes = 0;
  void* fPixels = nullptr;
};

class SkCanvas {
 public:
  explicit SkCanvas(const SkBitmap& bitmap) : fBitmap(bitmap) {}
  virtual ~SkCanvas() = default;
  SkCanvas(const SkCanvas&) = delete;
  SkCanvas& operator=(const SkCanvas&) = delete;
  // Fills the path with the paint's colour (through its colour filter) and transfer mode; coverage is
  // the anti-aliased area (16 sub-rows a pixel, exact along each sub-row), blurred by the mask filter.
  virtual void drawPath(const SkPath& path, const SkPaint& paint);

 private:
  SkBitmap fBitmap;
};

class SkPathMeasure {
 public:
  void setPath(const SkPath* path, bool forceClosed);
  SkScalar getLength() const { return fPath.getLength(); }
  // Position and tangent at the distance, which is pinned to 0..getLength(); false with no length.
  bool getPosTan(SkScalar distance, SkPoint* position, SkVector* tangent) const;

 private:
  Quill::ZqPath fPath;
};

#endif  // PLATFORM_PENENGINE_SKIA_H
