// The page composer: text lines and drawings in time order, with per-stroke truth.
#include "page_composer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "font_readers.h"
#include "formula_ink.h"
#include "rng.h"

namespace ink {
namespace {

constexpr float kPi = 3.14159265f;

struct Extent {
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  void add(const Point& p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  float w() const { return std::max(maxX - minX, 1e-3f); }
  float h() const { return std::max(maxY - minY, 1e-3f); }
};

Extent extentOf(const Glyph& g) {
  Extent e;
  for (const Stroke& s : g.strokes)
    for (const Point& p : s) e.add(p);
  return e;
}

// The glyph fitted into the box [x, x+w] x [y, y+h]: `keep` keeps its aspect (centred), otherwise it
// is stretched.
Glyph fitInto(const Glyph& g, float x, float y, float w, float h, bool keep) {
  const Extent e = extentOf(g);
  float sx = w / e.w(), sy = h / e.h();
  float ox = x, oy = y;
  if (keep) {
    sx = sy = std::min(sx, sy);
    ox = x + (w - e.w() * sx) / 2;
    oy = y + (h - e.h() * sy) / 2;
  }
  if (e.maxX - e.minX < 1e-3f) ox = x + w / 2;
  if (e.maxY - e.minY < 1e-3f) oy = y + h / 2;
  Glyph out;
  for (const Stroke& s : g.strokes) {
    Stroke t;
    for (const Point& p : s) t.push_back({ox + (p.x - e.minX) * sx, oy + (p.y - e.minY) * sy});
    out.strokes.push_back(t);
  }
  return out;
}

// Hangul: the jamo of the library composed by the standard block layouts.
constexpr uint16_t kInitials[19] = {0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141, 0x3142, 0x3143, 0x3145,
                                    0x3146, 0x3147, 0x3148, 0x3149, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};
struct Final {
  uint16_t jamo;
  int index;
};
constexpr Final kFinals[] = {{0x3131, 1},  {0x3132, 2},  {0x3134, 4},  {0x3137, 7},  {0x3139, 8},  {0x3141, 16},
                             {0x3142, 17}, {0x3145, 19}, {0x3146, 20}, {0x3147, 21}, {0x3148, 22}, {0x314A, 23},
                             {0x314B, 24}, {0x314C, 25}, {0x314D, 26}, {0x314E, 27}};

enum class VowelShape { Vertical, Horizontal, Combined };
VowelShape vowelShape(int v) {
  if (v == 8 || v == 12 || v == 13 || v == 17 || v == 18) return VowelShape::Horizontal;
  if (v == 9 || v == 10 || v == 11 || v == 14 || v == 15 || v == 16 || v == 19) return VowelShape::Combined;
  return VowelShape::Vertical;
}

// A syllable in a unit box (y down), its strokes initial, vowel, final.
Glyph hangulSyllable(const GlyphLibrary& lib, Style style, Rng& rng, uint32_t* code) {
  const int l = static_cast<int>(rng.below(19)), v = static_cast<int>(rng.below(21));
  const bool hasFinal = rng.chance(0.45f);
  const Final fin = kFinals[rng.below(sizeof kFinals / sizeof kFinals[0])];
  *code = 0xAC00u + static_cast<uint32_t>((l * 21 + v) * 28 + (hasFinal ? fin.index : 0));
  auto jamo = [&](uint16_t c) -> const Glyph& {
    const GlyphClass* gc = lib.find(c);
    return gc->allographs[GlyphLibrary::pick(*gc, style, rng.next())].glyph;
  };
  const float bottom = hasFinal ? 0.62f : 1.0f;
  Glyph out;
  auto add = [&](const Glyph& g) { out.strokes.insert(out.strokes.end(), g.strokes.begin(), g.strokes.end()); };
  const Glyph& initial = jamo(kInitials[l]);
  const Glyph& vowel = jamo(static_cast<uint16_t>(0x314F + v));
  switch (vowelShape(v)) {
    case VowelShape::Vertical:
      add(fitInto(initial, 0.02f, 0.1f * bottom, 0.5f, 0.8f * bottom, false));
      add(fitInto(vowel, 0.58f, 0, 0.38f, bottom, false));
      break;
    case VowelShape::Horizontal:
      add(fitInto(initial, 0.18f, 0, 0.64f, 0.5f * bottom, false));
      add(fitInto(vowel, 0.02f, 0.55f * bottom, 0.96f, 0.42f * bottom, false));
      break;
    case VowelShape::Combined:
      add(fitInto(initial, 0.04f, 0, 0.46f, 0.45f * bottom, false));
      add(fitInto(vowel, 0.02f, 0.05f * bottom, 0.96f, 0.95f * bottom, false));
      break;
  }
  if (hasFinal) add(fitInto(jamo(fin.jamo), 0.18f, 0.68f, 0.64f, 0.3f, false));
  return out;
}

// Drawing shapes, device units.
Stroke polyline(std::initializer_list<Point> points) { return Stroke(points); }
Stroke ellipse(float cx, float cy, float rx, float ry, float start, float sweep, int steps = 28) {
  Stroke s;
  for (int i = 0; i <= steps; ++i) {
    const float a = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
    s.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return s;
}

class Composer {
 public:
  Composer(const PageSources& src, const PageOptions& o, uint64_t seed) : src_(src), o_(o), rng_(seed) {
    page_.width = o.width;
    page_.height = o.height;
    target_ = o.minStrokes + static_cast<int>(rng_.below(static_cast<uint32_t>(o.maxStrokes - o.minStrokes + 1)));
    size_ = rng_.uniform(45, 75);
  }

  Page run() {
    y_ = margin() + rng_.uniform(0, 60);
    while (strokes() < target_ && y_ < page_.height - margin() - 3 * size_) {
      // Drawings take room for few strokes: once the page is half full and short of strokes, only text.
      const bool urgent = strokes() < o_.minStrokes && y_ > page_.height * 0.5f;
      const uint32_t kind = urgent ? 0 : rng_.below(100);
      if (kind < 55)
        textLine();
      else if (kind < 70)
        boxWithLabel();
      else if (kind < 78)
        table();
      else if (kind < 86)
        plot();
      else if (kind < 93)
        shapes();
      else
        freeCurve();
      y_ += (urgent ? 0.3f : rng_.uniform(0.5f, 4.0f)) * size_;
    }
    return std::move(page_);
  }

 private:
  float margin() const { return 60; }
  int strokes() const { return static_cast<int>(page_.strokes.size()); }
  bool full() const { return strokes() >= o_.maxStrokes; }

  // Writes a glyph given in device units as one symbol.
  void write(const Glyph& device, uint32_t code, PageItem item, int line, bool steady = false) {
    if (device.strokes.empty() || full()) return;
    const Extent e = extentOf(device);
    const float size = std::max({e.h(), e.w() * 0.5f, 8.0f});
    Glyph g;
    for (const Stroke& s : device.strokes) {
      Stroke t;
      for (const Point& p : s) t.push_back({p.x / size, p.y / size});
      g.strokes.push_back(t);
    }
    StyleRanges ranges = styleRanges(o_.style);
    if (steady) {  // long lines keep their direction
      ranges.rotation *= 0.15f;
      ranges.slant *= 0.3f;
      ranges.warp *= 0.3f;
      ranges.aspect *= 0.2f;
      ranges.strokeScale *= 0.3f;
      ranges.overshoot *= 0.5f;
    }
    Placement where;
    where.x0 = 0;
    where.y0 = 0;
    where.height = size;
    const Ink ink = synthesize(g, ranges, where, rng_.next());
    addInk(ink.strokes, code, item, line, ranges);
  }

  void addInk(const std::vector<std::vector<InkPoint>>& strokes, uint32_t code, PageItem item, int line,
              const StyleRanges& ranges) {
    // A symbol that no longer fits the page's stroke budget is left out whole.
    if (strokes.empty() || strokes.size() + page_.strokes.size() > static_cast<size_t>(o_.maxStrokes)) return;
    const int symbol = static_cast<int>(page_.symbols.size());
    page_.symbols.push_back({code, item, line, static_cast<int>(page_.strokes.size()), 0});
    const float sampleMs = 1000.0f / ranges.sampleRate;
    for (const auto& s : strokes) {
      PageStroke ps;
      for (InkPoint p : s)
        ps.points.push_back({std::min<uint16_t>(p.x, static_cast<uint16_t>(page_.width - 1)),
                             std::min<uint16_t>(p.y, static_cast<uint16_t>(page_.height - 1))});
      time_ += static_cast<uint32_t>(rng_.uniform(80, 300));
      ps.startMs = time_;
      ps.sampleMs = sampleMs;
      time_ += static_cast<uint32_t>(sampleMs * static_cast<float>(s.size()));
      ps.text = isTextItem(item);
      ps.line = isTextItem(item) ? line : -1;
      ps.symbol = symbol;
      page_.strokes.push_back(std::move(ps));
      ++page_.symbols.back().strokeCount;
    }
  }

  void pause() { time_ += static_cast<uint32_t>(rng_.uniform(400, 2500)); }

  // One character of text at x on the line's baseline; returns its right edge.
  float character(PageItem script, float x, float top, float h, int line) {
    Glyph g;
    uint32_t code = 0;
    PageItem item = script;
    if (rng_.chance(o_.finderSymbols)) {
      static const uint16_t finder[] = {'?', 0x2606, 0x2661, 0x263A, 0x233E, '*', '@', 'o'};
      code = finder[rng_.below(8)];
      item = PageItem::FinderSymbol;
    }
    const GlyphLibrary& lib = *src_.library;
    if (item == PageItem::FinderSymbol || item == PageItem::Latin || item == PageItem::Digit) {
      if (code == 0) {
        static const char letters[] = "etaoinshrdlucmfwypvbgkqjxzETAONSRDLCMB";
        code = item == PageItem::Digit ? static_cast<uint32_t>('0' + rng_.below(10))
                                       : static_cast<uint32_t>(letters[rng_.below(sizeof letters - 1)]);
      }
      const GlyphClass* gc = lib.find(static_cast<uint16_t>(code));
      const Glyph& a = gc->allographs[GlyphLibrary::pick(*gc, o_.style, rng_.next())].glyph;
      // Glyph space: capitals 0..1 on the baseline at 1.
      const float cap = h * 0.7f;
      const Extent e = extentOf(a);
      for (const Stroke& s : a.strokes) {
        Stroke t;
        for (const Point& p : s) t.push_back({x + (p.x - e.minX) * cap, top + h * 0.15f + p.y * cap});
        g.strokes.push_back(t);
      }
      write(g, code, item, line);
      return x + e.w() * cap + h * 0.12f;
    }
    const float w = h * rng_.uniform(0.85f, 1.0f);
    if (script == PageItem::Hangul) {
      g = fitInto(hangulSyllable(lib, o_.style, rng_, &code), x, top, w, h, false);
    } else {
      const auto& pool = script == PageItem::Han || src_.lffCjk.empty() ? src_.han : src_.lffCjk;
      if (pool.empty()) return x;
      const auto& [c, glyph] = pool[rng_.below(static_cast<uint32_t>(pool.size()))];
      code = c;
      item = c >= 0x3040 && c < 0x3100 ? PageItem::Kana : PageItem::Han;
      g = fitInto(glyph, x, top, w, h, true);
    }
    write(g, code, item, line);
    return x + w + h * rng_.uniform(0.05f, 0.25f);
  }

  void formula(float& x, float top, float h, int line) {
    const auto& [truth, boxes] = src_.formulas[rng_.below(static_cast<uint32_t>(src_.formulas.size()))];
    FormulaInk ink;
    if (!drawFormula(*src_.library, truth, boxes, o_.style, rng_.next(), &ink)) return;
    uint16_t left = 0xFFFF, topY = 0xFFFF, right = 0, bottom = 0;
    for (const auto& s : ink.strokes)
      for (InkPoint p : s) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        topY = std::min(topY, p.y);
        bottom = std::max(bottom, p.y);
      }
    const float scale = std::min(1.0f, 2.2f * h / std::max(1, bottom - topY));
    if (x + (right - left) * scale > page_.width - margin()) return;
    const StyleRanges& ranges = styleRanges(o_.style);
    // Symbol by symbol in the formula's writing order (a symbol whose strokes are apart is split).
    size_t s = 0;
    while (s < ink.strokes.size()) {
      const int symbol = ink.strokeSymbol[s];
      std::vector<std::vector<InkPoint>> run;
      for (; s < ink.strokes.size() && ink.strokeSymbol[s] == symbol; ++s) {
        std::vector<InkPoint> moved;
        for (InkPoint p : ink.strokes[s])
          moved.push_back({static_cast<uint16_t>(x + (p.x - left) * scale),
                           static_cast<uint16_t>(top + h / 2 - (bottom - topY) * scale / 2 + (p.y - topY) * scale)});
        run.push_back(moved);
      }
      addInk(run, truth.symbols[static_cast<size_t>(symbol)].code, PageItem::FormulaSymbol, line, ranges);
    }
    x += (right - left) * scale + h * 0.5f;
  }

  // A line of text; returns the words' extents for underlines and circles.
  std::vector<std::pair<float, float>> textLineAt(float x0, float top, float right, float h, PageItem script,
                                                  int line, bool allowFormula = true) {
    std::vector<std::pair<float, float>> words;
    float x = x0;
    const bool withFormula = allowFormula && !src_.formulas.empty() && rng_.chance(o_.formulas);
    const int formulaAt = static_cast<int>(rng_.below(4));
    int word = 0;
    while (x < right - h && !full()) {
      if (withFormula && word == formulaAt) {
        formula(x, top, h, line);
        ++word;
        continue;
      }
      const float start = x;
      PageItem item = script;
      if (script == PageItem::Latin && rng_.chance(0.12f)) item = PageItem::Digit;
      const int letters = script == PageItem::Latin ? 2 + static_cast<int>(rng_.below(7)) : 1 + static_cast<int>(rng_.below(5));
      for (int k = 0; k < letters && x + h < right; ++k) x = character(item, x, top, h, line);
      words.push_back({start, x});
      x += script == PageItem::Latin ? h * rng_.uniform(0.4f, 0.8f) : h * rng_.uniform(0.0f, 0.5f);
      ++word;
    }
    return words;
  }

  PageItem script() {
    const uint32_t k = rng_.below(4);
    return k == 0 ? PageItem::Han : (k == 1 ? PageItem::Kana : (k == 2 ? PageItem::Hangul : PageItem::Latin));
  }

  void textLine() {
    const float h = size_ * rng_.uniform(0.85f, 1.15f);
    const int line = lines_++;
    const float right = page_.width - margin() - rng_.uniform(0, 400);
    const auto words = textLineAt(margin() + rng_.uniform(0, 80), y_, right, h, script(), line);
    // Marks on a word: underlined or circled, right after the line or later.
    if (!words.empty() && rng_.chance(0.3f)) {
      pause();
      const auto [a, b] = words[rng_.below(static_cast<uint32_t>(words.size()))];
      Glyph g;
      if (rng_.chance(0.5f)) {
        g.strokes.push_back(polyline({{a, y_ + h * 1.08f}, {b, y_ + h * 1.1f}}));
        write(g, 0, PageItem::Underline, -1, true);
      } else {
        g.strokes.push_back(ellipse((a + b) / 2, y_ + h / 2, (b - a) / 2 + h * 0.3f, h * 0.75f, -2.2f, 2 * kPi + 0.3f));
        write(g, 0, PageItem::Circle, -1, true);
      }
    }
    y_ += h * rng_.uniform(1.35f, 1.8f);
    pause();
  }

  // A box (or ellipse), then its label inside; sometimes a second one and a connector or arrow.
  void boxWithLabel() {
    const float h = size_ * 0.8f;
    float x = margin() + rng_.uniform(0, 200);
    int boxes = 1 + static_cast<int>(rng_.below(3));
    float previousRight = -1, boxTop = y_, boxH = 2.0f * h;
    for (int k = 0; k < boxes; ++k) {
      const int letters = 2 + static_cast<int>(rng_.below(4));
      const PageItem s = script();
      const float w = letters * h * (s == PageItem::Latin ? 0.75f : 1.15f) + h;
      if (x + w > page_.width - margin()) break;
      Glyph g;
      if (rng_.chance(0.7f)) {
        g.strokes.push_back(polyline({{x, boxTop}, {x + w, boxTop}, {x + w, boxTop + boxH}, {x, boxTop + boxH}, {x, boxTop}}));
      } else {
        g.strokes.push_back(ellipse(x + w / 2, boxTop + boxH / 2, w / 2 + h * 0.3f, boxH / 2 + h * 0.2f, -2.0f, 2 * kPi + 0.2f));
      }
      write(g, 0, PageItem::Shape, -1, true);
      const int line = lines_++;
      textLineAt(x + h * 0.4f, boxTop + (boxH - h) / 2, x + w - h * 0.2f, h, s, line, false);
      if (previousRight >= 0) {
        Glyph c;
        const float cy = boxTop + boxH / 2;
        c.strokes.push_back(polyline({{previousRight + 4, cy}, {x - 6, cy + rng_.symmetric(6)}}));
        const bool arrow = rng_.chance(0.6f);
        if (arrow) {
          c.strokes.push_back(polyline({{x - 6 - h * 0.35f, cy - h * 0.25f}, {x - 6, cy}, {x - 6 - h * 0.35f, cy + h * 0.25f}}));
        }
        write(c, 0, arrow ? PageItem::Arrow : PageItem::Connector, -1, true);
      }
      pause();
      previousRight = x + w;
      x += w + rng_.uniform(1.5f, 3.0f) * h;
    }
    y_ = boxTop + boxH + h * 0.8f;
  }

  void table() {
    const int rows = 2 + static_cast<int>(rng_.below(3)), cols = 2 + static_cast<int>(rng_.below(3));
    const float h = size_ * 0.7f, cellW = h * rng_.uniform(2.5f, 4.0f), cellH = h * 1.6f;
    const float x0 = margin() + rng_.uniform(0, 150), top = y_;
    if (x0 + cols * cellW > page_.width - margin()) return;
    // The grid first, outline then inner lines, as people draw it.
    Glyph g;
    g.strokes.push_back(polyline({{x0, top}, {x0 + cols * cellW, top}, {x0 + cols * cellW, top + rows * cellH},
                                  {x0, top + rows * cellH}, {x0, top}}));
    write(g, 0, PageItem::Table, -1, true);
    for (int r = 1; r < rows; ++r) {
      Glyph l;
      l.strokes.push_back(polyline({{x0, top + r * cellH}, {x0 + cols * cellW, top + r * cellH}}));
      write(l, 0, PageItem::Table, -1, true);
    }
    for (int c = 1; c < cols; ++c) {
      Glyph l;
      l.strokes.push_back(polyline({{x0 + c * cellW, top}, {x0 + c * cellW, top + rows * cellH}}));
      write(l, 0, PageItem::Table, -1, true);
    }
    pause();
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        if (rng_.chance(0.3f)) continue;
        const int line = lines_++;
        textLineAt(x0 + c * cellW + h * 0.3f, top + r * cellH + (cellH - h) / 2, x0 + (c + 1) * cellW - h * 0.2f, h,
                   rng_.chance(0.5f) ? PageItem::Latin : script(), line, false);
      }
    y_ = top + rows * cellH + h;
  }

  void plot() {
    const float w = rng_.uniform(400, 800), h = rng_.uniform(250, 450);
    const float x0 = margin() + rng_.uniform(40, 200), base = y_ + h;
    if (x0 + w > page_.width - margin()) return;
    Glyph axes;
    axes.strokes.push_back(polyline({{x0, y_}, {x0, base}}));
    axes.strokes.push_back(polyline({{x0, base}, {x0 + w, base}}));
    write(axes, 0, PageItem::Plot, -1, true);
    Glyph heads;
    heads.strokes.push_back(polyline({{x0 - 15, y_ + 22}, {x0, y_}, {x0 + 15, y_ + 22}}));
    heads.strokes.push_back(polyline({{x0 + w - 22, base - 15}, {x0 + w, base}, {x0 + w - 22, base + 15}}));
    if (rng_.chance(0.6f)) write(heads, 0, PageItem::Arrow, -1, true);
    Glyph curve;
    Stroke c;
    const float a = rng_.uniform(0.5f, 2.5f), phase = rng_.uniform(0, 6);
    for (int i = 0; i <= 40; ++i) {
      const float t = static_cast<float>(i) / 40;
      c.push_back({x0 + 20 + t * (w - 60), base - h * (0.5f + 0.4f * std::sin(phase + a * kPi * t)) * 0.9f});
    }
    curve.strokes.push_back(c);
    write(curve, 0, PageItem::Plot, -1, true);
    pause();
    // Axis labels.
    const float lh = size_ * 0.6f;
    textLineAt(x0 + w + 10, base - lh / 2, x0 + w + 10 + 4 * lh, lh, PageItem::Latin, lines_++, false);
    textLineAt(x0 - 2.5f * lh, y_ - lh * 1.3f, x0 + 2 * lh, lh, PageItem::Latin, lines_++, false);
    y_ = base + size_;
  }

  void shapes() {
    float x = margin() + rng_.uniform(0, 100);
    const int count = 1 + static_cast<int>(rng_.below(3));
    for (int k = 0; k < count; ++k) {
      const float s = rng_.uniform(120, 260);
      if (x + s > page_.width - margin()) break;
      Glyph g;
      switch (rng_.below(4)) {
        case 0: g.strokes.push_back(ellipse(x + s / 2, y_ + s / 2, s / 2, s * 0.4f, -1.8f, 2 * kPi + 0.15f)); break;
        case 1: g.strokes.push_back(polyline({{x + s / 2, y_}, {x + s, y_ + s}, {x, y_ + s}, {x + s / 2, y_}})); break;
        case 2: g.strokes.push_back(polyline({{x, y_ + s / 2}, {x + s, y_ + s / 2}}));
                g.strokes.push_back(polyline({{x + s * 0.75f, y_ + s * 0.3f}, {x + s, y_ + s / 2}, {x + s * 0.75f, y_ + s * 0.7f}}));
                break;
        default:
          g.strokes.push_back(polyline({{x, y_}, {x + s, y_}, {x + s, y_ + s * 0.7f}}));
          g.strokes.push_back(polyline({{x, y_}, {x, y_ + s * 0.7f}, {x + s, y_ + s * 0.7f}}));
          break;
      }
      write(g, 0, g.strokes.size() == 2 && g.strokes[0].size() == 2 ? PageItem::Arrow : PageItem::Shape, -1, true);
      pause();
      x += s + rng_.uniform(60, 200);
    }
    y_ += 280;
  }

  void freeCurve() {
    Glyph g;
    Stroke c;
    float x = margin() + rng_.uniform(0, 300), yy = y_ + 100, dir = rng_.uniform(-0.5f, 0.5f);
    for (int i = 0; i < 60; ++i) {
      c.push_back({x, yy});
      dir += rng_.symmetric(0.35f);
      x += 14 * std::cos(dir);
      yy += 14 * std::sin(dir);
      x = std::clamp(x, margin(), page_.width - margin());
      yy = std::clamp(yy, y_, y_ + 250);
    }
    g.strokes.push_back(c);
    write(g, 0, PageItem::Curve, -1, true);
    pause();
    y_ += 280;
  }

  const PageSources& src_;
  const PageOptions& o_;
  Rng rng_;
  Page page_;
  int target_;
  float size_;
  float y_ = 0;
  int lines_ = 0;
  uint32_t time_ = 0;
};

}  // namespace

const char* pageItemName(PageItem item) {
  static const char* const names[] = {"han", "kana", "hangul", "latin", "digit", "finder symbol", "formula symbol",
                                      "shape", "arrow", "connector", "underline", "circle", "table", "plot", "curve"};
  return names[static_cast<size_t>(item)];
}

bool loadPageSources(const GlyphLibrary& library, const std::string& hanziDir, const std::string& lffPath,
                     size_t maxHan, PageSources* out, std::string* error) {
  out->library = &library;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(hanziDir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    if (out->han.size() >= maxHan) break;
    auto g = readHanziMedians(f.string());
    const std::string stem = f.stem().string();
    // The file is named by its character, UTF-8.
    uint32_t cp = 0;
    const auto* u = reinterpret_cast<const unsigned char*>(stem.c_str());
    if (stem.size() == 3 && (u[0] & 0xF0) == 0xE0) cp = (u[0] & 0x0Fu) << 12 | (u[1] & 0x3Fu) << 6 | (u[2] & 0x3Fu);
    if (g && cp != 0) out->han.push_back({cp, hanziToGlyphSpace(*g)});
  }
  if (auto lff = readLff(lffPath)) {
    for (const auto& [cp, g] : *lff) {
      const bool kana = cp >= 0x3041 && cp <= 0x30FA && cp != 0x30A0;
      const bool kanji = cp >= 0x4E00 && cp <= 0x9FFF;
      if ((!kana && !kanji) || g.strokes.empty()) continue;
      Glyph t;
      for (const Stroke& s : g.strokes) {
        Stroke u;
        for (const Point& p : s) u.push_back({p.x / 9.0f, (9.0f - p.y) / 9.0f});
        t.strokes.push_back(u);
      }
      out->lffCjk.push_back({cp, t});
    }
  }
  if (out->han.empty() && out->lffCjk.empty()) {
    if (error != nullptr) *error = "no CJK characters in " + hanziDir + " or " + lffPath;
    return false;
  }
  return true;
}

Page composePage(const PageSources& sources, const PageOptions& options, uint64_t seed) {
  return Composer(sources, options, seed).run();
}

}  // namespace ink
