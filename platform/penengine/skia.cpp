// The Skia subset: reference counts, transfer modes, blur, lighting filter, paths, paint, bitmap, the
// anti-aliased path filler and path measuring.
#include "platform/penengine/skia.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Each sub-row adds at most 1/16 to a pixel, so a fully covered pixel sums to 1.
constexpr int kSubRows = 16;  // coverage sub-rows per pixel row

// Blurs with a one-dimensional kernel run along the rows and then the columns, which equals a
// two-dimensional Gaussian at far less cost. The kernel holds 2 * radius + 1 weights, centred on
// the middle one.
class GaussianBlur : public SkMaskFilter {
 public:
  explicit GaussianBlur(float sigma) {
    // Three sigmas hold nearly all of the curve's weight: sigma 2 gives radius 6 and 13 weights. A
    // tiny sigma still gets radius 1.
    const int radius = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
      const double w = std::exp(-(i * i) / (2.0 * sigma * sigma));
      fKernel.push_back(static_cast<float>(w));
      sum += w;
    }
    // Scaled to a sum of 1, so an area of full coverage wider than the kernel stays at full
    // coverage in its interior.
    for (float& w : fKernel) w = static_cast<float>(w / sum);
  }
  // The kernel size is odd, so the integer division returns the radius: 13 / 2 = 6.
  int margin() const override { return static_cast<int>(fKernel.size() / 2); }
  // The mask keeps its size; drawPath() has already made room for margin() round the shape. Values
  // beyond the mask count as 0.
  void filter(std::vector<float>* mask, int width, int height) const override {
    const int r = margin();
    // The row pass needs the unblurred neighbours, so its results go to a second buffer; the
    // column pass reads that and can write back to the mask.
    std::vector<float> tmp(mask->size(), 0);
    for (int y = 0; y < height; ++y)  // rows
      for (int x = 0; x < width; ++x) {
        float v = 0;
        for (int k = -r; k <= r; ++k) {
          const int xx = x + k;
          if (xx >= 0 && xx < width) v += fKernel[static_cast<size_t>(k + r)] * (*mask)[static_cast<size_t>(y) * width + xx];
        }
        tmp[static_cast<size_t>(y) * width + x] = v;
      }
    for (int y = 0; y < height; ++y)  // columns
      for (int x = 0; x < width; ++x) {
        float v = 0;
        for (int k = -r; k <= r; ++k) {
          const int yy = y + k;
          if (yy >= 0 && yy < height) v += fKernel[static_cast<size_t>(k + r)] * tmp[static_cast<size_t>(yy) * width + x];
        }
        (*mask)[static_cast<size_t>(y) * width + x] = std::min(1.0f, v);
      }
  }

 private:
  std::vector<float> fKernel;
};

// The new object is referenced before the old one is released. When both are the same object with
// a count of 1, the count goes 1, 2, 1; the other order would delete it. The caller keeps its own
// reference.
template <class T>
T* replaceRef(T*& member, T* value) {
  if (value != nullptr) value->ref();
  if (member != nullptr) member->unref();
  member = value;
  return value;
}

}  // namespace

bool SkRect::setBoundsCheck(const SkPoint pts[], int count) {
  // Emptied first, and the bounds are gathered in a local, so a non-finite point half-way leaves
  // the rectangle empty.
  setEmpty();
  if (pts == nullptr || count <= 0) return false;
  SkRect r = {pts[0].fX, pts[0].fY, pts[0].fX, pts[0].fY};
  // Starts at 0 although point 0 seeded the bounds, because that point needs the finite check too.
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(pts[i].fX) || !std::isfinite(pts[i].fY)) return false;
    r.fLeft = std::min(r.fLeft, pts[i].fX);
    r.fTop = std::min(r.fTop, pts[i].fY);
    r.fRight = std::max(r.fRight, pts[i].fX);
    r.fBottom = std::max(r.fBottom, pts[i].fY);
  }
  *this = r;
  return true;
}

void SkRefCnt::unref() const {
  // The object must come from new. The count is a plain int, so objects shared between threads
  // need outside locking.
  if (--fRefCnt == 0) delete this;
}

SkXfermode* SkXfermode::Create(Mode mode) {
  if (mode != kSrc_Mode && mode != kSrcOver_Mode) return nullptr;
  return new SkXfermode(mode);
}

// Alpha is blended like the colours. With a fully transparent source, coverage 0.25 and a
// destination of 0.8, src gives 0.6 while src-over leaves 0.8, so a transparent colour erases in
// src mode alone.
void SkXfermode::xfer(const float src[4], float coverage, float dst[4]) const {
  for (int c = 0; c < 4; ++c) {
    if (fMode == kSrc_Mode)
      dst[c] = src[c] * coverage + dst[c] * (1 - coverage);
    else
      dst[c] = src[c] * coverage + dst[c] * (1 - src[3] * coverage);
  }
}

// The negated test also rejects a NaN sigma. The flags are ignored, and the caller owns the
// returned reference.
SkMaskFilter* SkBlurMaskFilter::Create(SkBlurStyle style, SkScalar sigma, uint32_t) {
  if (style != kNormal_SkBlurStyle || !(sigma > 0)) return nullptr;
  return new GaussianBlur(sigma);
}

SkColorFilter* SkColorFilter::CreateLightingFilter(SkColor mul, SkColor add) { return new SkColorFilter(mul, add); }

// Works on blue, green and red in turn (shifts 0, 8, 16). A component of 200 with mul 128 and add
// 10 gives 200 * 128 / 255 = 100 in integers, then 110.
SkColor SkColorFilter::filterColor(SkColor color) const {
  SkColor out = color & 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned c = (color >> shift) & 0xFF, m = (fMul >> shift) & 0xFF, a = (fAdd >> shift) & 0xFF;
    out |= std::min(255u, c * m / 255 + a) << shift;
  }
  return out;
}

// ---- SkPath

void SkPath::ensureStarted() {
  // A curve needs a contour to extend. After a circle a new one is started at the origin, because
  // toPolygons() would otherwise append the curve to the circle's polygon.
  if (fVerbs.empty() || fVerbs.back() == kCircle) moveTo(0, 0);
}

void SkPath::moveTo(SkScalar x, SkScalar y) {
  fVerbs.push_back(kMove);
  fPoints.push_back({x, y});
}

void SkPath::quadTo(SkScalar x1, SkScalar y1, SkScalar x2, SkScalar y2) {
  ensureStarted();
  fVerbs.push_back(kQuad);
  fPoints.push_back({x1, y1});
  fPoints.push_back({x2, y2});
}

// A zero, negative or NaN radius adds nothing. The direction is stored as a float in the second
// point; its small whole values survive exactly, so toPolygons() can compare it.
void SkPath::addCircle(SkScalar x, SkScalar y, SkScalar radius, Direction dir) {
  if (!(radius > 0)) return;
  fVerbs.push_back(kCircle);
  fPoints.push_back({x, y});
  fPoints.push_back({radius, static_cast<SkScalar>(dir)});
}

void SkPath::rewind() {
  fVerbs.clear();
  fPoints.clear();
}

void SkPath::incReserve(unsigned extraPoints) {
  fPoints.reserve(fPoints.size() + extraPoints);
  fVerbs.reserve(fVerbs.size() + extraPoints);
}

std::vector<std::vector<SkPoint>> SkPath::toPolygons() const {
  std::vector<std::vector<SkPoint>> polygons;
  // Index of the next unread point. Each verb must advance it by what it stored, one for a move
  // and two for a curve or circle, or all later verbs read wrong points.
  size_t p = 0;
  for (Verb verb : fVerbs) {
    if (verb == kMove) {
      polygons.push_back({fPoints[p++]});
    } else if (verb == kQuad) {
      std::vector<Quill::ZqPoint> chords;
      // ensureStarted() guarantees a move before the curve, so there is a polygon with at least
      // one point to continue from.
      const SkPoint from = polygons.back().back();
      Quill::ZqPath::FlattenQuad({from.fX, from.fY}, {fPoints[p].fX, fPoints[p].fY},
                                 {fPoints[p + 1].fX, fPoints[p + 1].fY}, &chords);
      for (const Quill::ZqPoint& q : chords) polygons.back().push_back({q.x, q.y});
      p += 2;
    } else {
      const SkPoint c = fPoints[p];
      const float r = fPoints[p + 1].fX;
      const double sign = fPoints[p + 1].fY == kCCW_Direction ? -1 : 1;
      // Chords no more than 0.01 pixel inside the circle: n >= pi / acos(1 - 0.01 / r), at most 4096 (the
      // quotient is infinite for a radius so large that 0.01 / r vanishes).
      const double wanted = std::ceil(kTwoPi / 2 / std::acos(1 - std::min(1.0, 0.01 / r)));
      // Radius 10 wants 71 chords; radius 0.1 wants 7 and gets the minimum of 16. The comparison
      // is made on the double, so an infinite value is not converted to int.
      const int n = wanted < 4096 ? std::max(16, static_cast<int>(wanted)) : 4096;
      std::vector<SkPoint> polygon;
      // Stops before the full turn: the last point does not repeat the first, and drawPath() adds
      // the closing edge.
      for (int i = 0; i < n; ++i) {
        const double a = sign * kTwoPi * i / n;
        polygon.push_back({c.fX + static_cast<float>(r * std::cos(a)), c.fY + static_cast<float>(r * std::sin(a))});
      }
      polygons.push_back(std::move(polygon));
      p += 2;
    }
  }
  return polygons;
}

// Fills the path without measuring it; the caller must still call resetPath() on the result.
void SkPath::toZqPath(Quill::ZqPath* out) const {
  out->rewind();
  size_t p = 0;
  for (Verb verb : fVerbs) {
    if (verb == kMove) {
      out->moveTo(fPoints[p].fX, fPoints[p].fY);
      p += 1;
    } else if (verb == kQuad) {
      out->quadTo(fPoints[p].fX, fPoints[p].fY, fPoints[p + 1].fX, fPoints[p + 1].fY);
      p += 2;
    } else {
      // Nothing is added for a circle, but its two points are stepped over to keep p in line with
      // the verbs.
      p += 2;
    }
  }
}

// ---- SkPaint

SkPaint::~SkPaint() {
  // Gives back the references taken by the setters; an object the caller still holds survives the
  // paint.
  if (fXfermode != nullptr) fXfermode->unref();
  if (fMaskFilter != nullptr) fMaskFilter->unref();
  if (fColorFilter != nullptr) fColorFilter->unref();
}

// Null takes the mode off the paint, and drawPath() then uses src-over.
SkXfermode* SkPaint::setXfermode(SkXfermode* mode) { return replaceRef(fXfermode, mode); }
SkMaskFilter* SkPaint::setMaskFilter(SkMaskFilter* filter) { return replaceRef(fMaskFilter, filter); }
SkColorFilter* SkPaint::setColorFilter(SkColorFilter* filter) { return replaceRef(fColorFilter, filter); }

bool SkPaint::getFillPath(const SkPath& src, SkPath* dst) const {
  if (fStyle != kFill_Style || dst == nullptr) return false;
  *dst = src;
  return true;
}

// ---- SkBitmap

bool SkBitmap::setConfig(Config config, int width, int height, size_t rowBytes, SkAlphaType alphaType) {
  // Any unsupported value, or rows shorter than width * 4 bytes, resets the bitmap to an empty one
  // without pixels, which drawPath() skips.
  if (config != kARGB_8888_Config || alphaType != kPremul_SkAlphaType || width < 0 || height < 0 ||
      (rowBytes != 0 && rowBytes < static_cast<size_t>(width) * 4)) {
    *this = SkBitmap();
    return false;
  }
  fWidth = width;
  fHeight = height;
  fRowBytes = rowBytes != 0 ? rowBytes : static_cast<size_t>(width) * 4;
  // Earlier pixels are dropped because their size may not fit the new layout, so setPixels() has
  // to follow setConfig().
  fPixels = nullptr;
  return true;
}

void SkBitmap::setPixels(void* pixels, SkColorTable*) { fPixels = pixels; }

void SkBitmap::getBounds(SkRect* bounds) const { *bounds = {0, 0, float(fWidth), float(fHeight)}; }

// ---- SkCanvas

namespace {

// v as an int held within lo..hi: the polygons of a disc of enormous radius or at a far coordinate have
// edges far beyond int, and only their part over the bitmap matters.
int heldInt(double v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : static_cast<int>(v); }

}  // namespace

// Flattens the path to polygons, turns them into edges, and sums their coverage into a float mask
// over the touched part of the bitmap. The mask is then blurred if asked, and the colour is
// blended into the pixels through it.
void SkCanvas::drawPath(const SkPath& path, const SkPaint& paint) {
  SkPath fill;
  if (fBitmap.getPixels() == nullptr || !paint.getFillPath(path, &fill)) return;
  const std::vector<std::vector<SkPoint>> polygons = fill.toPolygons();
  // Edges, and the pixel area they can touch (grown by the blur), clipped to the bitmap.
  struct Edge {
    float x0, y0, x1, y1;
    int winding;
  };
  std::vector<Edge> edges;
  // Inverted infinities, so the first finite point sets all four bounds.
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (const auto& polygon : polygons) {
    for (size_t i = 0; i < polygon.size(); ++i) {
      // The modulo joins the last point to the first, closing each polygon.
      const SkPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
      if (!std::isfinite(a.fX) || !std::isfinite(a.fY) || !std::isfinite(b.fX) || !std::isfinite(b.fY)) continue;
      left = std::min(left, a.fX);
      right = std::max(right, a.fX);
      top = std::min(top, a.fY);
      bottom = std::max(bottom, a.fY);
      // Horizontal edges are left out: they cross no sample line, and their zero height would be a
      // divisor below. Winding is 1 for an edge going down and -1 for one going up.
      if (a.fY != b.fY) edges.push_back({a.fX, a.fY, b.fX, b.fY, b.fY > a.fY ? 1 : -1});
    }
  }
  if (edges.empty()) return;
  const int margin = paint.getMaskFilter() != nullptr ? paint.getMaskFilter()->margin() : 0;
  // The range is half-open, x0..x1 and y0..y1, and grown by the blur margin before clipping, so a
  // shape just outside the bitmap can still blur into it.
  const int x0 = heldInt(std::floor(left) - margin, 0, fBitmap.width());
  const int y0 = heldInt(std::floor(top) - margin, 0, fBitmap.height());
  const int x1 = heldInt(std::ceil(right) + margin + 1, 0, fBitmap.width());
  const int y1 = heldInt(std::ceil(bottom) + margin + 1, 0, fBitmap.height());
  if (x0 >= x1 || y0 >= y1) return;
  const int w = x1 - x0, h = y1 - y0;
  std::vector<float> mask(static_cast<size_t>(w) * h, 0);
  // The edges that reach into each pixel row.
  std::vector<std::vector<const Edge*>> rows(static_cast<size_t>(h));
  // The rows keep pointers into edges, so that vector must not grow from here on.
  for (const Edge& e : edges) {
    // The limits make edges outside the area drop out by themselves: one wholly above gets rows 0
    // to -1, one wholly below gets h to h - 1, and the loop runs for neither.
    const int from = heldInt(std::floor(std::min(e.y0, e.y1)) - y0, 0, h);
    const int to = heldInt(std::floor(std::max(e.y0, e.y1)) - y0, -1, h - 1);
    for (int row = from; row <= to; ++row) rows[static_cast<size_t>(row)].push_back(&e);
  }
  std::vector<std::pair<float, int>> crossings;
  for (int row = 0; row < h; ++row) {
    float* out = &mask[static_cast<size_t>(row) * w];
    for (int sub = 0; sub < kSubRows; ++sub) {
      // Samples at the middle of each sub-row: in pixel row 5 the first is at 5.03125 and the last
      // at 5.96875.
      const float y = static_cast<float>(y0 + row) + (sub + 0.5f) / kSubRows;
      crossings.clear();
      for (const Edge* edge : rows[static_cast<size_t>(row)]) {
        const Edge& e = *edge;
        const float lo = std::min(e.y0, e.y1), hi = std::max(e.y0, e.y1);
        // Half-open, so a corner shared by two edges that both go down counts once; counting it
        // twice would upset the winding for the rest of the line.
        if (y < lo || y >= hi) continue;
        // In double: the differences of the far edges of an enormous disc overflow a float.
        const double x = e.x0 + (static_cast<double>(y) - e.y0) * (static_cast<double>(e.x1) - e.x0) /
                                    (static_cast<double>(e.y1) - e.y0);
        crossings.push_back({static_cast<float>(x), e.winding});
      }
      // The winding sum below needs the crossings from left to right.
      std::sort(crossings.begin(), crossings.end());
      int winding = 0;
      for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].second;
        // Zero means outside. Overlapping contours of the same direction reach 2 and stay filled;
        // opposite ones cancel and leave a hole.
        if (winding == 0) continue;
        // Inside from crossings[i] to crossings[i + 1]: add its share of each pixel it spans.
        const float a = std::max(crossings[i].first - x0, 0.0f), b = std::min(crossings[i + 1].first - x0, float(w));
        // Adds the exact width covered in each pixel: a span from 2.25 to 4.5 gives pixels 2, 3
        // and 4 shares of 0.75, 1 and 0.5, each over 16. Holding a to w before the cast keeps a
        // far crossing within int.
        for (int x = static_cast<int>(std::min(a, float(w))); x < w && x < b; ++x)
          out[x] += (std::min(b, x + 1.0f) - std::max(a, float(x))) / kSubRows;
      }
    }
  }
  if (paint.getMaskFilter() != nullptr) paint.getMaskFilter()->filter(&mask, w, h);
  SkColor color = paint.getColor();
  // Filtered before the components are multiplied by alpha, as filterColor() works on
  // unpremultiplied colours.
  if (paint.getColorFilter() != nullptr) color = paint.getColorFilter()->filterColor(color);
  const float alpha = float(color >> 24) / 255;
  // Premultiplied to match the pixels: 0x80FF0000 becomes red 0.502 and alpha 0.502.
  const float src[4] = {float((color >> 16) & 0xFF) / 255 * alpha, float((color >> 8) & 0xFF) / 255 * alpha,
                        float(color & 0xFF) / 255 * alpha, alpha};
  SkXfermode* mode = paint.getXfermode();
  for (int row = 0; row < h; ++row) {
    // Rows are stepped by rowBytes(), which may be larger than width * 4.
    auto* bytes = static_cast<uint8_t*>(fBitmap.getPixels()) + static_cast<size_t>(y0 + row) * fBitmap.rowBytes();
    for (int x = 0; x < w; ++x) {
      // Rounding in the sum of sub-row shares can end slightly above 1.
      const float coverage = std::min(1.0f, mask[static_cast<size_t>(row) * w + x]);
      // Uncovered pixels are not rewritten, so they keep their exact bytes.
      if (coverage <= 0) continue;
      uint8_t* p = bytes + static_cast<size_t>(x0 + x) * 4;  // R, G, B, A
      float dst[4] = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
      if (mode != nullptr) {
        mode->xfer(src, coverage, dst);
      } else {
        for (int c = 0; c < 4; ++c) dst[c] = src[c] * coverage + dst[c] * (1 - src[3] * coverage);
      }
      // Clamped before scaling, since a value outside 0..1 would not fit a byte; lround() rounds
      // to nearest, so 0.5 becomes 128.
      for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, dst[c])) * 255));
    }
  }
}

// ---- SkPathMeasure

void SkPathMeasure::setPath(const SkPath* path, bool forceClosed) {
  // Cleared first, so a null path measures as empty, with length 0.
  fPath.rewind();
  if (path != nullptr) path->toZqPath(&fPath);
  // Has to come after the path is filled: ZqPath measures its contents as they are at this call.
  fPath.resetPath(forceClosed);
}

bool SkPathMeasure::getPosTan(SkScalar distance, SkPoint* position, SkVector* tangent) const {
  const float length = fPath.getLength();
  if (!(length > 0)) return false;
  // Checked on its own because min and max do not reliably pin a NaN.
  if (std::isnan(distance)) distance = 0;
  Quill::ZqPoint p, t;
  // Pinned here because ZqPath::getPosTan() returns false for a distance outside the path: on a
  // length of 50, a distance of 60 gives the end point and -5 the start.
  if (!fPath.getPosTan(std::min(length, std::max(0.0f, distance)), &p, &t)) return false;
  if (position != nullptr) *position = {p.x, p.y};
  if (tangent != nullptr) *tangent = {t.x, t.y};
  return true;
}
