// Ink preprocessing: from the request's raw point list to scaled, ordered stroke records.
//
// Everything works in place on the caller's point list and the engine's stroke records; the only
// working data are the 128 x 128 crossing flags and a copy of the point list for the final rebuild,
// both of fixed size.
#include "math/core/hmc_preproc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "math/core/hmc_vocabulary.h"

namespace {

constexpr uint16_t kMark = 0xFFFF;
constexpr int kMaxStrokes = HMC_MAX_STROKES;
constexpr HMC_SYMBOL_CODE kRadical = 0x221A;
constexpr HMC_SYMBOL_CODE kMinus = 0x2D;

int16_t saturate16(int64_t v) { return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v)); }

using hmc_vocab::spanX;
using hmc_vocab::spanY;

bool isHorizontalLine(const HMC_STROKE& s) {
  return std::abs(s.lastX - s.firstX) > 0.8 * spanX(s) && spanX(s) > 2 * spanY(s);
}

int xOverlap(const HMC_STROKE& a, const HMC_STROKE& b) {
  return std::min(a.right, b.right) - std::max(a.left, b.left);
}
int yOverlap(const HMC_STROKE& a, const HMC_STROKE& b) {
  return std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
}

// Boxes touch when they overlap or lie at most one unit apart on both axes.
bool touching(const HMC_STROKE& a, const HMC_STROKE& b) { return xOverlap(a, b) >= -1 && yOverlap(a, b) >= -1; }

// The point a stroke starts at on the left or ends at on the right.
struct Point {
  int x, y;
};
Point rightEnd(const HMC_STROKE& s) { return s.lastX > s.firstX ? Point{s.lastX, s.lastY} : Point{s.firstX, s.firstY}; }
Point leftEnd(const HMC_STROKE& s) { return s.lastX > s.firstX ? Point{s.firstX, s.firstY} : Point{s.lastX, s.lastY}; }

int64_t cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return ax * by - ay * bx; }
int sign(int64_t v) { return (v > 0) - (v < 0); }

// The working state of one call.
class Preprocessor {
 public:
  Preprocessor(HMC_INK_CONTEXT* c, HMC_RECT* items, HMC_SYMBOL_CODE* codes, int32_t* relations, uint16_t* itemCount)
      : c_(*c),
        items_(items),
        codes_(codes),
        relations_(relations),
        itemCount_(itemCount),
        items0_(itemCount != nullptr && items != nullptr ? *itemCount : 0) {}

  int run();

 private:
  uint16_t& x(int i) { return c_.points[2 * i]; }
  uint16_t& y(int i) { return c_.points[2 * i + 1]; }
  HMC_STROKE& stroke(int i) { return c_.strokes[i]; }

  void boxAndRepeats();
  void shift();
  bool buildStrokes();
  void pathLengths();
  bool eraseGesture();
  void typicalSizes();
  void scaleAll();
  void extendItems();
  void crossings();
  bool reorder();
  void rebuild();
  void moveStroke(int from, int to);

  int itemCount() const { return items0_; }

  HMC_INK_CONTEXT& c_;
  HMC_RECT* items_;
  HMC_SYMBOL_CODE* codes_;
  int32_t* relations_;
  uint16_t* itemCount_;
  int items0_;
  int strokes_ = 0;
  int32_t minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
  unsigned char crossed_[kMaxStrokes][kMaxStrokes];
};

void Preprocessor::boxAndRepeats() {
  minX_ = maxX_ = x(0);
  minY_ = maxY_ = y(0);
  for (int i = 0; i < itemCount(); ++i) {
    minX_ = std::min<int32_t>(minX_, items_[i].left);
    maxX_ = std::max<int32_t>(maxX_, items_[i].right);
    minY_ = std::min<int32_t>(minY_, items_[i].top);
    maxY_ = std::max<int32_t>(maxY_, items_[i].bottom);
  }
  int i = 1;
  while (i < c_.pointCount) {
    if (x(i) == kMark) {
      ++i;
      continue;
    }
    minX_ = std::min<int32_t>(minX_, x(i));
    maxX_ = std::max<int32_t>(maxX_, x(i));
    minY_ = std::min<int32_t>(minY_, y(i));
    maxY_ = std::max<int32_t>(maxY_, y(i));
    if (x(i) == x(i - 1) && y(i) == y(i - 1)) {
      std::memmove(&x(i), &x(i + 1), static_cast<size_t>(c_.pointCount - i - 1) * 2 * sizeof(uint16_t));
      --c_.pointCount;
      continue;  // the pair now at i is looked at next
    }
    ++i;
  }
}

void Preprocessor::shift() {
  for (int i = 0; i < c_.pointCount; ++i) {
    if (x(i) == kMark) continue;
    x(i) = static_cast<uint16_t>(x(i) - minX_);
    y(i) = static_cast<uint16_t>(y(i) - minY_);
  }
  for (int i = 0; i < itemCount(); ++i) {
    items_[i].left = static_cast<int16_t>(items_[i].left - minX_);
    items_[i].right = static_cast<int16_t>(items_[i].right - minX_);
    items_[i].top = static_cast<int16_t>(items_[i].top - minY_);
    items_[i].bottom = static_cast<int16_t>(items_[i].bottom - minY_);
  }
  c_.offsetX = static_cast<uint16_t>(minX_);
  c_.offsetY = static_cast<int16_t>(minY_);
}

// False at the 128th stroke.
bool Preprocessor::buildStrokes() {
  int count = 0;
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  uint32_t sumX = 0, sumY = 0;
  auto start = [&](int first) {
    HMC_STROKE& s = stroke(strokes_);
    s.firstPoint = static_cast<int16_t>(first);
    s.firstX = static_cast<int16_t>(x(first));
    s.firstY = static_cast<int16_t>(y(first));
    count = 0;
    sumX = sumY = 0;
  };
  start(0);
  for (int i = 0; i + 1 < c_.pointCount; ++i) {
    if (x(i) != kMark) {
      if (count == 0) {
        left = right = x(i);
        top = bottom = y(i);
      } else {
        left = std::min<int32_t>(left, x(i));
        right = std::max<int32_t>(right, x(i));
        top = std::min<int32_t>(top, y(i));
        bottom = std::max<int32_t>(bottom, y(i));
      }
      ++count;
      sumX += x(i);
      sumY += y(i);
      continue;
    }
    if (count > 0) {
      HMC_STROKE& s = stroke(strokes_);
      s.left = static_cast<int16_t>(left);
      s.right = static_cast<int16_t>(right);
      s.top = static_cast<int16_t>(top);
      s.bottom = static_cast<int16_t>(bottom);
      s.pointCount = static_cast<int16_t>(count);
      s.lastX = static_cast<int16_t>(x(i - 1));
      s.lastY = static_cast<int16_t>(y(i - 1));
      s.meanX = static_cast<int16_t>(sumX / static_cast<uint32_t>(count));
      s.meanY = static_cast<int16_t>(sumY / static_cast<uint32_t>(count));
      if (++strokes_ == kMaxStrokes) return false;
    }
    start(i + 1);
  }
  return true;
}

// Long scribbles would wrap 16-bit sums and slip past the scratch test, so the sums stop at 32,767.
void Preprocessor::pathLengths() {
  for (int k = 0; k < strokes_; ++k) {
    HMC_STROKE& s = stroke(k);
    int64_t px = 0, py = 0;
    for (int i = s.firstPoint + 1; i < s.firstPoint + s.pointCount; ++i) {
      px += std::abs(static_cast<int>(x(i)) - static_cast<int>(x(i - 1)));
      py += std::abs(static_cast<int>(y(i)) - static_cast<int>(y(i - 1)));
    }
    s.pathX = saturate16(px);
    s.pathY = saturate16(py);
    s.strokeNumber = static_cast<int16_t>(k);
  }
}

// True when the single stroke erased items; the request then ends with the remaining items.
bool Preprocessor::eraseGesture() {
  const HMC_STROKE& s = stroke(0);
  const int w = spanX(s), h = spanY(s);
  const bool scratch = (isHorizontalLine(s) && s.lastX < s.firstX) || s.pathX + s.pathY > 3 * (w + h) ||
                       s.pathX > 4 * w || s.pathY > 4 * h;
  if (!scratch) return false;
  bool erase[HMC_RELATION_SIDE] = {};
  bool any = false;
  for (int i = 0; i < itemCount(); ++i) {
    const HMC_RECT& it = items_[i];
    const int ovX = std::min<int>(s.right, it.right) - std::max<int>(s.left, it.left);
    const int ovY = std::min<int>(s.bottom, it.bottom) - std::max<int>(s.top, it.top) + 1;
    if (codes_[i] == kRadical) {
      if (ovX < 0 || !(ovY > 0.5 * (std::min(h, spanY(it)) + 1))) continue;
      erase[i] = s.right < it.left + 0.3 * (spanY(it) + 1) ||
                 (ovX + 1 > 0.8 * (spanX(it) + 1) && ovY > 0.8 * (spanY(it) + 1));
    } else {
      erase[i] = ovX + 1 > 0.5 * (std::min(w, spanX(it)) + 1) && ovY > 0.5 * (std::min(h, spanY(it)) + 1);
    }
    any = any || erase[i];
  }
  if (!any) return false;

  // Drop the erased items from the boxes, the codes and both axes of the relation matrix.
  int kept = 0;
  int keptIndex[HMC_RELATION_SIDE];
  for (int i = 0; i < itemCount(); ++i)
    if (!erase[i]) keptIndex[kept++] = i;
  for (int k = 0; k < kept; ++k) {
    items_[k] = items_[keptIndex[k]];
    if (codes_ != nullptr) codes_[k] = codes_[keptIndex[k]];
  }
  if (relations_ != nullptr) {
    // keptIndex[k] >= k, so moving up row by row and column by column reads nothing already written.
    for (int r = 0; r < HMC_RELATION_SIDE; ++r)
      for (int col = 0; col < HMC_RELATION_SIDE; ++col)
        relations_[r * HMC_RELATION_SIDE + col] =
            r < kept && col < kept ? relations_[keptIndex[r] * HMC_RELATION_SIDE + keptIndex[col]] : 0;
  }
  *itemCount_ = static_cast<uint16_t>(kept);
  items0_ = kept;

  c_.hypothesisCount = 1;
  c_.strokeCount = 0;
  c_.scale = 1.0f;
  c_.hypotheses[0].score = 0.0f;
  c_.hypotheses[0].symbolCount = 0;
  int sumW = 0, sumH = 0;
  for (int k = 0; k < kept; ++k) {
    sumW += spanX(items_[k]);
    sumH += spanY(items_[k]);
  }
  c_.charWidth = static_cast<int16_t>(kept > 0 ? sumW / kept : 0);
  c_.charHeight = static_cast<int16_t>(kept > 0 ? sumH / kept : 0);
  return true;
}

void Preprocessor::typicalSizes() {
  int values[kMaxStrokes];
  int n = 0, widest = 0;
  for (int k = 0; k < strokes_; ++k) {
    const HMC_STROKE& s = stroke(k);
    const int w = s.right + 1 - s.left, h = s.bottom + 1 - s.top;
    widest = std::max(widest, w);
    if (s.pointCount > 2 && h < 6 * w) values[n++] = w;
  }
  int charWidth = widest;
  if (n > 0) {
    std::nth_element(values, values + n / 2, values + n);  // the upper median
    charWidth = values[n / 2];
  }
  c_.charWidth = static_cast<int16_t>(charWidth < 1 ? 1 : charWidth);

  n = 0;
  int tallest = 0;
  for (int k = 0; k < strokes_; ++k) {
    const HMC_STROKE& s = stroke(k);
    const int w = s.right + 1 - s.left, h = s.bottom + 1 - s.top;
    tallest = std::max(tallest, h);
    if (w < 4 * h) values[n++] = h;
  }
  int charHeight = tallest;
  if (n > 3) {
    // The second largest of every four consecutive heights, averaged: robust against one tall
    // bracket or one flat stroke among the symbols.
    int64_t sum = 0;
    for (int i = 0; i + 3 < n; ++i) {
      int window[4] = {values[i], values[i + 1], values[i + 2], values[i + 3]};
      std::sort(window, window + 4);
      sum += window[2];
    }
    charHeight = static_cast<int>(sum / (n - 3));
  } else if (n > 0) {
    charHeight = *std::max_element(values, values + n);
  }
  c_.charHeight = static_cast<int16_t>(charHeight < 1 ? 1 : charHeight);
}

void Preprocessor::scaleAll() {
  c_.scale = 1.0f;
  const int h = c_.charHeight;
  if (h >= 256 && h <= 511) return;
  int factor;
  bool divide;
  if (h >= 512) {
    factor = h / 256;
    divide = true;
  } else {
    factor = 256 / h;
    const int64_t w = maxX_ - minX_, hh = maxY_ - minY_;
    if (factor * w > 30000) factor = static_cast<int>(30000 / w);
    if (factor * hh > 30000) factor = static_cast<int>(30000 / hh);
    if (factor > 16) factor = 16;
    if (factor <= 1) return;
    divide = false;
  }
  auto apply = [&](auto& v) {
    using T = std::remove_reference_t<decltype(v)>;
    const int64_t scaled = divide ? int64_t{v} / factor : int64_t{v} * factor;
    v = std::is_same<T, int16_t>::value ? static_cast<T>(saturate16(scaled)) : static_cast<T>(scaled);
  };
  for (int i = 0; i < c_.pointCount; ++i) {
    if (x(i) == kMark) continue;
    apply(x(i));
    apply(y(i));
  }
  apply(c_.charWidth);
  apply(c_.charHeight);
  for (int k = 0; k < strokes_; ++k) {
    HMC_STROKE& s = stroke(k);
    for (int16_t* f : {&s.left, &s.right, &s.top, &s.bottom, &s.lastX, &s.lastY, &s.firstX, &s.firstY, &s.meanX,
                       &s.meanY, &s.pathX, &s.pathY})
      apply(*f);
  }
  for (int i = 0; i < itemCount(); ++i)
    for (int16_t* f : {&items_[i].left, &items_[i].right, &items_[i].top, &items_[i].bottom}) apply(*f);
  c_.scale = divide ? 1.0f / static_cast<float>(factor) : static_cast<float>(factor);
}

void Preprocessor::extendItems() {
  bool absorbed[kMaxStrokes] = {};
  int absorbedCount = 0;
  for (int i = 0; i < itemCount(); ++i) {
    HMC_RECT& it = items_[i];
    const bool bar = codes_[i] == kMinus;
    if (!bar && codes_[i] != kRadical) continue;
    for (int k = 0; k < strokes_; ++k) {
      if (absorbed[k]) continue;
      const HMC_STROKE& s = stroke(k);
      const int t = static_cast<int>(std::max(0.2 * c_.charHeight, 0.15 * std::min(spanX(s), spanY(it))));
      if (!isHorizontalLine(s) || s.lastX == s.firstX) continue;
      if ((k > 0 && touching(s, stroke(k - 1))) || (k + 1 < strokes_ && touching(s, stroke(k + 1)))) continue;
      const int maxX = std::max(s.firstX, s.lastX), minX = std::min(s.firstX, s.lastX);
      const Point l = leftEnd(s), r = rightEnd(s);
      if (maxX > it.right && std::abs(l.x - it.right) < t && std::abs(l.y - it.top) < t) {
        it.right = static_cast<int16_t>(maxX);
      } else if (bar && minX < it.left && std::abs(r.x - it.left) < t && std::abs(r.y - it.top) < t) {
        it.left = static_cast<int16_t>(minX);
      } else {
        continue;
      }
      absorbed[k] = true;
      ++absorbedCount;
    }
  }
  if (absorbedCount == 0) return;

  // Compact: kept strokes move down with their points and markers, in order.
  int out = 0, next = 0;
  for (int k = 0; k < strokes_; ++k) {
    HMC_STROKE s = stroke(k);
    if (absorbed[k]) {
      c_.pointCount = static_cast<uint16_t>(c_.pointCount - (s.pointCount + 1));
      continue;
    }
    const int pairs = s.pointCount + 1;
    std::memmove(&x(out), &x(s.firstPoint), static_cast<size_t>(pairs) * 2 * sizeof(uint16_t));
    s.firstPoint = static_cast<int16_t>(out);
    out += pairs;
    stroke(next++) = s;
  }
  x(out) = kMark;
  y(out) = kMark;
  strokes_ = next;
}

void Preprocessor::crossings() {
  std::memset(crossed_, 0, sizeof crossed_);
  // The box of the segment from each point to the next, taken once: every stroke pair reads them.
  struct SegmentBox {
    uint16_t left, right, top, bottom;
  };
  static thread_local SegmentBox boxes[HMC_MAX_POINTS];
  auto segmentBox = [&](int p) {
    if (p < HMC_MAX_POINTS) return boxes[p];
    return SegmentBox{std::min(x(p), x(p + 1)), std::max(x(p), x(p + 1)), std::min(y(p), y(p + 1)),
                      std::max(y(p), y(p + 1))};  // beyond the usual request size
  };
  for (int k = 0; k < strokes_; ++k) {
    const HMC_STROKE& s = stroke(k);
    for (int p = s.firstPoint; p + 1 < s.firstPoint + s.pointCount && p < HMC_MAX_POINTS; ++p)
      boxes[p] = {std::min(x(p), x(p + 1)), std::max(x(p), x(p + 1)), std::min(y(p), y(p + 1)),
                  std::max(y(p), y(p + 1))};
  }
  for (int i = 0; i < strokes_; ++i) {
    const HMC_STROKE& a = stroke(i);
    if (a.pointCount < 2) continue;
    for (int j = i + 1; j < strokes_; ++j) {
      const HMC_STROKE& b = stroke(j);
      if (b.pointCount < 2 || xOverlap(a, b) < 0 || yOverlap(a, b) < 0) continue;
      bool found = false;
      for (int p = a.firstPoint; p + 1 < a.firstPoint + a.pointCount && !found; ++p) {
        const SegmentBox sa = segmentBox(p);
        // A segment outside the other stroke's box meets none of its segments.
        if (sa.right < b.left || sa.left > b.right || sa.bottom < b.top || sa.top > b.bottom) continue;
        const int ax0 = x(p), ay0 = y(p), ax1 = x(p + 1), ay1 = y(p + 1);
        for (int q = b.firstPoint; q + 1 < b.firstPoint + b.pointCount; ++q) {
          const SegmentBox sb = segmentBox(q);
          if (sa.right < sb.left || sb.right < sa.left || sa.bottom < sb.top || sb.bottom < sa.top) continue;
          if (Segments_Intersect(ax0, ay0, ax1, ay1, x(q), y(q), x(q + 1), y(q + 1))) {
            found = true;
            break;
          }
        }
      }
      crossed_[i][j] = crossed_[j][i] = found ? 1 : 0;
    }
  }
}

void Preprocessor::moveStroke(int from, int to) {
  if (from == to) return;
  const HMC_STROKE moved = stroke(from);
  std::memmove(&stroke(to + 1), &stroke(to), static_cast<size_t>(from - to) * sizeof(HMC_STROKE));
  stroke(to) = moved;
}

// The four reordering passes; true when any stroke moved. Crossing flags keep the positions they were
// computed for.
bool Preprocessor::reorder() {
  bool moved = false;
  const int n = strokes_;
  const double charH = c_.charHeight, charW = c_.charWidth;
  auto moveTo = [&](int from, int to) {
    if (from != to) {
      moveStroke(from, to);
      moved = true;
    }
  };

  // 1. A late stroke that crosses an earlier, non-adjacent one (a late crossbar) follows it, when it
  // lies left of its own predecessor.
  for (int q = n - 2; q >= 0; --q) {
    for (int r = q + 2; r < n; ++r) {
      const HMC_STROKE &sr = stroke(r), &before = stroke(r - 1);
      if (crossed_[q][r] && !crossed_[r][r - 1] && !crossed_[q][q + 1] && sr.right < before.right &&
          sr.left < before.left)
        moveTo(r, q + 1);
    }
  }

  // 2. Dots written late follow the stroke they stand on.
  const double dotSize = 0.3 * std::min(charH, charW);
  for (int b = 0; b < n; ++b) {
    if (!(spanX(stroke(b)) + 1 < 4 * (spanY(stroke(b)) + 1))) continue;  // a flat base carries no dot
    for (int d = b + 2; d < n; ++d) {
      const HMC_STROKE& base = stroke(b);
      const HMC_STROKE& dot = stroke(d);
      if (!(spanX(dot) + 1 < dotSize && spanY(dot) + 1 < dotSize)) continue;
      if (xOverlap(base, dot) >= 0 && dot.bottom < base.top + 0.1 * (spanY(base) + 1) &&
          base.top - dot.bottom < 0.5 * charH)
        moveTo(d, b + 1);
    }
  }

  // 3. A bar or stem that starts at the right end of a complex stroke rising to the right (the overline
  // of a radical written after the radicand) follows that stroke.
  for (int a = 0; a + 1 < n; ++a) {
    const HMC_STROKE& sa = stroke(a);
    const int aw = spanX(sa), ah = spanY(sa);
    const bool simple = sa.pathX < 1.2 * aw && sa.pathY < 1.2 * ah;
    if ((simple || isHorizontalLine(sa)) && ah + 1 < 1.5 * charH) continue;
    const bool risesRight = (sa.lastX > sa.firstX && sa.lastY < sa.firstY) ||
                            (sa.lastX < sa.firstX && sa.firstY < sa.lastY);
    const Point e = rightEnd(sa);
    for (int j = a + 1; j < n; ++j) {
      const HMC_STROKE& sj = stroke(j);
      const int jw = spanX(sj), jh = spanY(sj);
      const int gx = std::max(0, sj.firstX - e.x), gy = std::abs(sj.firstY - e.y);
      const int t = static_cast<int>(std::max(0.2 * charH, 0.15 * std::min(ah, jw)));
      if (!(gx < t && gy < t)) continue;
      if (!(sj.firstY < sa.firstY + 0.1 * charH && sj.firstY < sa.top + 0.2 * ah)) continue;
      if (!(std::abs(sa.firstY - sa.lastY) > 0.4 * ah || (aw > 1.4 * ah && sj.firstX < sa.lastX))) continue;
      if (!risesRight) continue;
      bool attach = false;
      if (std::abs(sj.lastX - sj.firstX) > 0.8 * jw && jw > 2 * jh && 2 * jh < ah && sj.firstX > sa.firstX &&
          sj.lastX > sa.lastX) {
        auto crossesAbove = [&](int k) {
          return k >= 0 && k < n && xOverlap(stroke(k), sj) >= 0 && yOverlap(stroke(k), sj) < -1;
        };
        attach = crossesAbove(j - 1) || crossesAbove(j + 1);
      }
      if (!attach && sj.lastY - sj.firstY > 0.8 * jh && jh > 2 * jw && sj.lastY < (sa.top + sa.bottom) / 2.0 &&
          std::min(sa.bottom, sj.bottom) - std::max(sa.top, sj.top) + 1 > 0.8 * (jh + 1)) {
        const HMC_STROKE& before = stroke(j - 1);
        attach = before.left < sj.left && before.top > sj.top && before.bottom > sj.bottom;
      }
      if (attach) {
        moveTo(j, a + 1);
        break;
      }
    }
  }

  // 4. A long fraction bar drawn in two pieces: the second piece follows the first.
  for (int u = 0; u + 1 < n; ++u) {
    const HMC_STROKE& su = stroke(u);
    if (!isHorizontalLine(su) || !(spanY(su) + 1 < 0.5 * charH) ||
        !(spanX(su) + 1 > 1.5 * std::max(charH, charW)) || !(yOverlap(su, stroke(u + 1)) < -1))
      continue;
    const Point e = rightEnd(su);
    const int reach = 2 * static_cast<int>(0.1 * charH);
    for (int r = u + 1; r < n; ++r) {
      const HMC_STROKE& sr = stroke(r);
      if (!isHorizontalLine(sr) || std::max(0, sr.firstX - e.x) + std::abs(sr.firstY - e.y) > reach ||
          !(sr.firstX > su.firstX && sr.lastX > su.lastX))
        continue;
      auto stackedBar = [&](int k) {
        if (k < 0 || k >= n) return false;
        const HMC_STROKE& o = stroke(k);
        const int wider = std::max(spanX(o), spanX(sr));
        return isHorizontalLine(o) && xOverlap(o, sr) + 1 > 0.6 * (wider + 1) && yOverlap(o, sr) >= -charH;
      };
      if ((r + 1 < n && stackedBar(r + 1)) || stackedBar(r - 1)) continue;
      if (r + 1 < n && xOverlap(stroke(r + 1), sr) >= 0 && yOverlap(stroke(r + 1), sr) >= 0) continue;
      if (xOverlap(su, sr) + 1 < 0.3 * (spanX(sr) + 1)) {
        moveTo(r, u + 1);
        break;
      }
    }
  }

  // 5. A dot still apart from the stem it stands on follows that stem: a dot written after the next
  // symbol drifts a little right of its stem (pass 2 wants it over the stem), the first bar of an = after
  // a j or an i is brought in between by pass 3, and pass 2 gives the dot of an i under a radical's top
  // to the radical, though it was written right after its stem. A dot written right after a stem it
  // stands on goes back behind that stem; else a dot the stroke before it carries stays, and any other
  // follows the nearest earlier stem it stands on.
  const double drift = 0.1 * charH;
  auto isDot = [&](const HMC_STROKE& s) { return spanX(s) + 1 < dotSize && spanY(s) + 1 < dotSize; };
  // How far the dot is from lying over the stem (0 over it, more the farther right or left), or -1.
  auto stemDistance = [&](int b, int d) {
    const HMC_STROKE &base = stroke(b), &dot = stroke(d);
    if (isDot(base) || !(spanX(base) + 1 < 4 * (spanY(base) + 1))) return -1;
    const int apart = std::max(0, -xOverlap(base, dot));
    if (apart > drift || !(dot.bottom < base.top + 0.1 * (spanY(base) + 1) && base.top - dot.bottom < 0.5 * charH))
      return -1;
    return apart;
  };
  for (int d = 1; d < n; ++d) {
    if (!isDot(stroke(d))) continue;
    int written = -1;  // the stroke written just before the dot
    for (int p = 0; p < n; ++p)
      if (stroke(p).strokeNumber == stroke(d).strokeNumber - 1) written = p;
    if (written >= 0 && written != d - 1 && stemDistance(written, d) >= 0) {
      if (written < d) {
        moveTo(d, written + 1);
      } else {  // the dot moves later; the stroke now at d is looked at next
        const HMC_STROKE dot = stroke(d);
        std::memmove(&stroke(d), &stroke(d + 1), static_cast<size_t>(written - d) * sizeof(HMC_STROKE));
        stroke(written) = dot;
        moved = true;
        --d;
      }
      continue;
    }
    if (d < 2 || stemDistance(d - 1, d) >= 0) continue;
    int best = -1, bestDistance = 0;
    for (int b = 0; b + 1 < d; ++b) {
      const int distance = stemDistance(b, d);
      if (distance >= 0 && (best < 0 || distance < bestDistance)) {
        best = b;
        bestDistance = distance;
      }
    }
    if (best >= 0) moveTo(d, best + 1);
  }
  return moved;
}

// Writes the point list in the new stroke order. Pairs left over (from repeated stroke ends) become
// stroke ends, so the list keeps its length and its final ink end.
void Preprocessor::rebuild() {
  static thread_local uint16_t copy[2 * HMC_MAX_POINTS + 2];
  const int total = c_.pointCount;
  uint16_t* list = total <= HMC_MAX_POINTS + 1 ? copy : new uint16_t[2 * static_cast<size_t>(total)];
  std::memcpy(list, c_.points, static_cast<size_t>(total) * 2 * sizeof(uint16_t));
  int out = 0;
  for (int k = 0; k < strokes_; ++k) {
    HMC_STROKE& s = stroke(k);
    const int pairs = s.pointCount + 1;
    std::memcpy(&x(out), list + 2 * s.firstPoint, static_cast<size_t>(pairs) * 2 * sizeof(uint16_t));
    s.firstPoint = static_cast<int16_t>(out);
    out += pairs;
  }
  for (; out + 1 < total; ++out) {
    x(out) = kMark;
    y(out) = 0;
  }
  if (list != copy) delete[] list;
}

int Preprocessor::run() {
  if (c_.points == nullptr || c_.strokes == nullptr || c_.hypotheses == nullptr || c_.pointCount < 1)
    return HMC_PREPROC_NO_STROKE;
  boxAndRepeats();
  shift();
  if (!buildStrokes()) return HMC_PREPROC_TOO_MANY_STROKES;
  if (strokes_ == 0) return HMC_PREPROC_NO_STROKE;
  pathLengths();
  if (strokes_ == 1 && itemCount() > 0 && codes_ != nullptr && eraseGesture()) return HMC_PREPROC_OK;
  typicalSizes();
  scaleAll();
  if (itemCount() > 0 && codes_ != nullptr) extendItems();
  crossings();
  if (reorder()) rebuild();
  c_.strokeCount = static_cast<int16_t>(strokes_);
  return HMC_PREPROC_OK;
}

}  // namespace

extern "C" {

int hmcPreproc(HMC_INK_CONTEXT* context, const char* /*latex*/, HMC_RECT* items, HMC_SYMBOL_CODE* itemCodes,
               int32_t* relations, uint16_t* itemCount) {
  if (context == nullptr) return HMC_PREPROC_NO_STROKE;
  Preprocessor p(context, items, itemCodes, relations, itemCount);
  return p.run();
}

int Segments_Intersect(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  // Products of long segments pass 32 bits, so the crosses are 64-bit and only their signs compared.
  const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  const int64_t ex = int64_t{x4} - x3, ey = int64_t{y4} - y3;
  const int64_t c3 = cross(dx, dy, int64_t{x3} - x1, int64_t{y3} - y1);
  const int64_t c4 = cross(dx, dy, int64_t{x4} - x1, int64_t{y4} - y1);
  // Both ends of the second segment strictly on one side of the first's line: no common point (an end
  // of the first lying on the second would put them on opposite sides or on the line).
  if (sign(c3) * sign(c4) > 0) return 0;
  const int64_t c1 = cross(ex, ey, int64_t{x1} - x3, int64_t{y1} - y3);
  const int64_t c2 = cross(ex, ey, int64_t{x2} - x3, int64_t{y2} - y3);
  if (sign(c3) * sign(c4) < 0 && sign(c1) * sign(c2) < 0) return 1;
  if (c3 == 0 && PointMutiply(x3, y3, x1, y1, x2, y2) <= 0) return 1;
  if (c4 == 0 && PointMutiply(x4, y4, x1, y1, x2, y2) <= 0) return 1;
  if (c1 == 0 && PointMutiply(x1, y1, x3, y3, x4, y4) <= 0) return 1;
  if (c2 == 0 && PointMutiply(x2, y2, x3, y3, x4, y4) <= 0) return 1;
  return 0;
}

int PointMutiply(int ax, int ay, int bx, int by, int cx, int cy) {
  const int64_t d = (int64_t{bx} - ax) * (int64_t{cx} - ax) + (int64_t{by} - ay) * (int64_t{cy} - ay);
  return static_cast<int>(d > INT32_MAX ? INT32_MAX : (d < INT32_MIN ? INT32_MIN : d));
}

}  // extern "C"
