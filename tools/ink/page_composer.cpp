// The page composer: text lines and drawings in time order, with per-stroke truth.
#include "tools/ink/page_composer.h"

#include <algorithm>
#include <optional>
#include <cmath>
#include <filesystem>

#include "tools/ink/font_readers.h"
#include "tools/ink/formula_ink.h"
#include "tools/ink/rng.h"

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

// A syllable in a unit box (y down), its strokes initial, vowel, final; the jamo a writer's when one
// is given.
Glyph hangulSyllable(const GlyphLibrary& lib, Style style, const Writer* writer, Rng& rng, uint32_t* code,
                     std::vector<AllographUse>* uses) {
  const int l = static_cast<int>(rng.below(19)), v = static_cast<int>(rng.below(21));
  const bool hasFinal = rng.chance(0.45f);
  const Final fin = kFinals[rng.below(sizeof kFinals / sizeof kFinals[0])];
  *code = 0xAC00u + static_cast<uint32_t>((l * 21 + v) * 28 + (hasFinal ? fin.index : 0));
  auto jamo = [&](uint16_t c) -> Glyph {
    const GlyphClass* gc = lib.find(c);
    if (writer != nullptr) return lib.writerGlyph(*gc, *writer, rng.next(), uses);
    return gc->allographs[GlyphLibrary::pick(*gc, style, rng.next())].glyph;
  };
  const float bottom = hasFinal ? 0.62f : 1.0f;
  Glyph out;
  auto add = [&](const Glyph& g) { out.strokes.insert(out.strokes.end(), g.strokes.begin(), g.strokes.end()); };
  const Glyph initial = jamo(kInitials[l]);
  const Glyph vowel = jamo(static_cast<uint16_t>(0x314F + v));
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
    if (byWriters(o.style)) {
      page_.writer = drawWriter(o.style, mix64(seed ^ 0x9A6E5ull));
      writer_ = &page_.writer;
      if (src.real != nullptr) {
        static const std::vector<uint16_t> kText = [] {
          std::vector<uint16_t> codes;
          for (const char* c = "0123456789etaoinshrdlucmfwypvbgkqjxzETAONSRDLCMB?*@"; *c != '\0'; ++c) codes.push_back(static_cast<uint16_t>(*c));
          return codes;
        }();
        hand_ = drawRealHand(*src.real->index, src.real->sites, mix64(seed ^ 0x4EA1ull), kText);
      }
      if (o.markedUp && o.drawingShareMax > 0.0f) hurryUp();
    }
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

  // Writes a glyph given in device units as one symbol. `steady` keeps long lines level.
  // A real hand's character (`real`) keeps its shape: only the writer's pen draws it again.
  void write(const Glyph& device, uint32_t code, PageItem item, int line, bool steady = false,
             std::vector<AllographUse> uses = {}, bool real = false) {
    if (device.strokes.empty() || full()) return;
    const Extent e = extentOf(device);
    const float size = std::max({e.h(), e.w() * 0.5f, 8.0f});
    Glyph g;
    for (const Stroke& s : device.strokes) {
      Stroke t;
      for (const Point& p : s) t.push_back({p.x / size, p.y / size});
      g.strokes.push_back(t);
    }
    if (writer_ != nullptr) {
      Writer w = *writer_;
      if (steady) {
        w.rotation *= 0.15f;
        w.slant *= 0.3f;
        w.warp *= 0.3f;
        w.loopiness *= 0.3f;
        w.split *= 0.5f;
      }
      const Ink ink = real ? retime(g, w, {0.0f, 0.0f, size}, rng_.next()) : synthesize(g, w, {0.0f, 0.0f, size}, rng_.next(), code);
      addInk(ink.strokes, code, item, line, w.sampleRate, std::move(uses), real);
      return;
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
    addInk(ink.strokes, code, item, line, ranges.sampleRate, std::move(uses));
  }

  void addInk(const std::vector<std::vector<InkPoint>>& strokes, uint32_t code, PageItem item, int line,
              float sampleRate, std::vector<AllographUse> uses = {}, bool real = false) {
    if (capture_ != nullptr) {  // the letters of a word to be joined
      capture_->push_back({strokes, code, item, line, sampleRate, std::move(uses), real});
      return;
    }
    // A symbol that no longer fits the page's stroke budget is left out whole.
    if (strokes.empty() || strokes.size() + page_.strokes.size() > static_cast<size_t>(o_.maxStrokes)) return;
    const int symbol = static_cast<int>(page_.symbols.size());
    page_.symbols.push_back({code, item, line, static_cast<int>(page_.strokes.size()), 0, std::move(uses), real});
    if (!isTextItem(item)) drawingStrokes_ += static_cast<int>(strokes.size());
    const float sampleMs = 1000.0f / sampleRate;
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
      std::vector<AllographUse> uses;
      std::optional<Glyph> real;
      if (src_.real != nullptr && writer_ != nullptr) real = handGlyph(*src_.real, hand_, static_cast<uint16_t>(code), rng_.next());
      Glyph a = real                ? *real
                : writer_ != nullptr ? lib.writerGlyph(*gc, *writer_, rng_.next(), &uses)
                                     : gc->allographs[GlyphLibrary::pick(*gc, o_.style, rng_.next())].glyph;
      if (o_.symbolVariety != nullptr && item == PageItem::FinderSymbol && !real)
        a = varySymbol(a, code, *o_.symbolVariety, rng_.next());
      // Glyph space: capitals 0..1 on the baseline at 1. A hurried hand writes wide (hurry_.wide).
      const float cap = h * 0.7f, capX = cap * hurry_.wide;
      const Extent e = extentOf(a);
      for (const Stroke& s : a.strokes) {
        Stroke t;
        for (const Point& p : s) t.push_back({x + (p.x - e.minX) * capX, top + h * 0.15f + p.y * cap});
        g.strokes.push_back(t);
      }
      write(g, code, item, line, false, std::move(uses), real.has_value());
      return x + e.w() * capX + h * 0.12f * hurry_.spacing;
    }
    const float w = h * rng_.uniform(0.85f, 1.0f);
    std::vector<AllographUse> uses;
    if (script == PageItem::Hangul) {
      g = fitInto(hangulSyllable(lib, o_.style, writer_, rng_, &code, &uses), x, top, w, h, false);
    } else {
      const auto& pool = script == PageItem::Han || src_.lffCjk.empty() ? src_.han : src_.lffCjk;
      if (pool.empty()) return x;
      // Notes pages write kana as kana: the font's kanji are built of many short pieces, a page's
      // budget in a line.
      const bool kanaOnly = notes_ && &pool == &src_.lffCjk && !kana().empty();
      const auto& [c, glyph] = kanaOnly ? pool[kana()[rng_.below(static_cast<uint32_t>(kana().size()))]]
                                        : pool[rng_.below(static_cast<uint32_t>(pool.size()))];
      code = c;
      item = c >= 0x3040 && c < 0x3100 ? PageItem::Kana : PageItem::Han;
      g = fitInto(glyph, x, top, w, h, true);
    }
    write(g, code, item, line, false, std::move(uses));
    return x + w + h * rng_.uniform(0.05f, 0.25f);
  }

  void formula(float& x, float top, float h, int line) {
    const auto& [truth, boxes] = src_.formulas[rng_.below(static_cast<uint32_t>(src_.formulas.size()))];
    FormulaInk ink;
    const bool drawn = writer_ != nullptr ? drawFormula(*src_.library, truth, boxes, *writer_, rng_.next(), &ink)
                                          : drawFormula(*src_.library, truth, boxes, o_.style, rng_.next(), &ink);
    if (!drawn) return;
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
    const float sampleRate = writer_ != nullptr ? writer_->sampleRate : styleRanges(o_.style).sampleRate;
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
      addInk(run, truth.symbols[static_cast<size_t>(symbol)].code, PageItem::FormulaSymbol, line, sampleRate,
             ink.symbolAllographs[static_cast<size_t>(symbol)]);
    }
    x += (right - left) * scale + h * 0.5f;
  }

  struct Span {
    float a, b;  // left and right
    float top;   // the top of the line where the word stands
    Extent ink;  // of the word's strokes as drawn (marked-up pages)
  };

  // The extent of the strokes written since stroke `first`.
  Extent inkSince(size_t first) const {
    Extent e;
    for (size_t i = first; i < page_.strokes.size(); ++i)
      for (const InkPoint& p : page_.strokes[i].points) e.add({static_cast<float>(p.x), static_cast<float>(p.y)});
    return e;
  }

  // A line of text; returns the words' extents for underlines and circles. A free line (one that may
  // hold a formula) of a marked-up page drifts, varies its characters' sizes, joins the letters of
  // Latin words and has words marked right after they are written.
  std::vector<Span> textLineAt(float x0, float top, float right, float h, PageItem script, int line,
                               bool allowFormula = true) {
    std::vector<Span> words;
    float x = x0;
    const bool withFormula = allowFormula && !src_.formulas.empty() && rng_.chance(o_.formulas);
    const int formulaAt = static_cast<int>(rng_.below(4));
    const float slope = hard_ ? rng_.symmetric(hurry_.drift) : 0.0f;
    auto topAt = [&](float at) { return top + slope * (at - x0); };
    int word = 0;
    while (x < right - h && !full()) {
      if (withFormula && word == formulaAt) {
        const float start = x;
        const size_t first = page_.strokes.size();
        formula(x, topAt(x), h, line);
        if (notes_ && x > start) words.push_back({start, x - h * 0.5f, topAt(start), inkSince(first)});  // marks and doodles keep off it too
        ++word;
        continue;
      }
      const float start = x;
      PageItem item = script;
      if (script == PageItem::Latin && rng_.chance(0.12f)) item = PageItem::Digit;
      const int letters = script == PageItem::Latin ? 2 + static_cast<int>(rng_.below(7)) : 1 + static_cast<int>(rng_.below(5));
      const bool join = hard_ && item == PageItem::Latin && rng_.chance(hurry_.joinWords);
      std::vector<Captured> captured;
      if (join) capture_ = &captured;
      const size_t first = page_.strokes.size();
      size_t last = first;
      for (int k = 0; k < letters && x + h < right; ++k) {
        last = page_.strokes.size();
        const float size = hard_ ? h * (1.0f + rng_.symmetric(hurry_.sizeJitter)) : h;
        x = character(item, x, topAt(x) + (h - size) * 0.85f, size, line);  // on the line's baseline
      }
      if (join) {
        capture_ = nullptr;
        joinLetters(captured, line);
      }
      words.push_back({start, x, topAt(start), hard_ ? inkSince(first) : Extent{}});
      if (hard_ && allowFormula && page_.strokes.size() > first && rng_.chance(hurry_.midLineMarks))
        markJustWritten(words.back().ink, inkSince(last), topAt(start), h, item != PageItem::Latin);
      x += script == PageItem::Latin ? h * rng_.uniform(0.4f, 0.8f) : h * rng_.uniform(0.0f, 0.5f);
      ++word;
    }
    return words;
  }

  // The letters of a word joined as a hurried hand joins them: each letter's first stroke runs on
  // into the next letter's first stroke with the pen down; dots, bars and further strokes come after
  // the word. A word with a finder symbol or a digit among its letters stays apart.
  struct Captured {
    std::vector<std::vector<InkPoint>> strokes;
    uint32_t code;
    PageItem item;
    int line;
    float sampleRate;
    std::vector<AllographUse> uses;
    bool real;
  };
  void joinLetters(std::vector<Captured>& letters, int line) {
    bool joinable = letters.size() >= 2;
    for (const Captured& l : letters) joinable = joinable && l.item == PageItem::Latin && !l.strokes.empty();
    if (!joinable) {
      for (Captured& l : letters) addInk(l.strokes, l.code, l.item, l.line, l.sampleRate, std::move(l.uses), l.real);
      return;
    }
    std::vector<InkPoint> chain;
    std::vector<std::vector<InkPoint>> after;
    std::vector<AllographUse> uses;
    bool real = true;
    for (Captured& l : letters) {
      const std::vector<InkPoint>& first = l.strokes[0];
      if (!chain.empty()) {
        // The pen's way to the next letter at the step the writer's ink has, sagging a little.
        float step = 0;
        const size_t from = chain.size() > 12 ? chain.size() - 12 : 0;
        for (size_t i = from + 1; i < chain.size(); ++i)
          step += std::hypot(float(chain[i].x) - chain[i - 1].x, float(chain[i].y) - chain[i - 1].y);
        step = std::max(2.0f, step / static_cast<float>(std::max<size_t>(1, chain.size() - from - 1)));
        const InkPoint p = chain.back(), q = first.front();
        const float dx = float(q.x) - p.x, dy = float(q.y) - p.y, d = std::hypot(dx, dy);
        const float sag = d * rng_.uniform(0.05f, 0.25f);
        const int n = static_cast<int>(d / step);
        for (int i = 1; i < n; ++i) {
          const float t = static_cast<float>(i) / static_cast<float>(n);
          const float x = p.x + dx * t, y = p.y + dy * t + sag * std::sin(kPi * t);
          chain.push_back({static_cast<uint16_t>(std::clamp(x, 0.0f, 65000.0f)), static_cast<uint16_t>(std::clamp(y, 0.0f, 65000.0f))});
        }
      }
      chain.insert(chain.end(), first.begin(), first.end());
      after.insert(after.end(), l.strokes.begin() + 1, l.strokes.end());
      uses.insert(uses.end(), l.uses.begin(), l.uses.end());
      real = real && l.real;
    }
    after.insert(after.begin(), std::move(chain));
    const size_t before = page_.symbols.size();
    addInk(after, letters[0].code, PageItem::Latin, line, letters[0].sampleRate, std::move(uses), real);
    if (page_.symbols.size() > before) page_.symbols.back().joined = true;
  }

  // A mark drawn right after a word, before the line goes on (or later, on an earlier word): the word
  // underlined once or twice, boxed tightly or ringed, or its last character alone boxed or ringed.
  // `word` and `lastCharacter` are their ink's extents; `cjk`: the characters fill the line's height
  // (Latin letters stand on a baseline at 0.85 of it, descenders below).
  void markJustWritten(const Extent& word, const Extent& lastCharacter, float top, float h, bool cjk) {
    const uint32_t k = rng_.below(100);
    const float a = word.minX, b = word.maxX;
    Glyph g;
    if (k < 40) {
      const float y = (cjk ? word.maxY : std::min(word.maxY, top + 0.9f * h)) + h * rng_.uniform(0.02f, 0.2f);
      const float from = a + h * rng_.uniform(-0.2f, 0.1f), to = b + h * rng_.uniform(-0.15f, 0.25f);
      const bool back = rng_.chance(0.15f);  // drawn right to left
      g.strokes = {polyline({{back ? to : from, y}, {back ? from : to, y + rng_.symmetric(h * 0.06f)}})};
      if (rng_.chance(0.4f)) {  // twice
        const float y2 = y + h * rng_.uniform(0.1f, 0.22f);
        g.strokes.push_back(polyline({{from + rng_.symmetric(h * 0.1f), y2}, {to + rng_.symmetric(h * 0.1f), y2 + rng_.symmetric(h * 0.05f)}}));
      }
      drawing(g, PageItem::Underline);
      return;
    }
    // The last character alone, when it is one of several.
    const bool alone = lastCharacter.maxX > lastCharacter.minX && lastCharacter.minX > a + 1 && lastCharacter.maxX <= b + 1;
    const Extent& e = k >= 82 && alone ? lastCharacter : word;
    const float m = h * rng_.uniform(0.03f, 0.25f);
    if (rng_.chance(0.5f)) {
      g = box(e.minX - m, e.minY - m, e.w() + 2 * m, e.h() + 2 * m);
    } else {
      const float rx = e.w() / 2 + m + h * rng_.uniform(0.05f, 0.2f), ry = e.h() / 2 + m + h * rng_.uniform(0.0f, 0.15f);
      g.strokes = {ellipse((e.minX + e.maxX) / 2, (e.minY + e.maxY) / 2, rx, ry, rng_.uniform(-2.6f, -0.8f),
                           (rng_.chance(0.5f) ? 1.0f : -1.0f) * (2 * kPi + rng_.uniform(-0.15f, 0.45f)))};
    }
    drawing(g, PageItem::Circle);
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
      const Span& word = words[rng_.below(static_cast<uint32_t>(words.size()))];
      const float a = word.a, b = word.b;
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

  // --- Notes pages ------------------------------------------------------------------------------------
 public:
  // Blocks from the top down, text or drawings as the page's drawing share asks, some drawings beside
  // the text in the other half of the page, and marks added to earlier words later in time.
  Page runNotes() {
    notes_ = true;
    share_ = rng_.uniform(o_.drawingShareMin, o_.drawingShareMax);
    y_ = margin() + rng_.uniform(0, 60);
    while (strokes() < target_ && y_ < page_.height - margin() - 2 * size_) {
      // A page short of its strokes near its foot packs text and marks.
      const bool short_ = strokes() < o_.minStrokes && y_ > page_.height * 0.7f;
      // Blocks of drawings take room: a page whose room runs ahead of its strokes takes no more.
      const bool roomy = (y_ - margin()) / (page_.height - 2 * margin()) < static_cast<float>(strokes()) / o_.minStrokes + 0.15f;
      // Text comes in lines: it waits until the drawings leave room for a line or more.
      const bool owed = drawingStrokes_ < share_ * static_cast<float>(strokes() + 40);
      const int before = strokes();
      const float at = y_;
      if (owed && !short_ && roomy && rng_.chance(0.5f)) {
        drawingBlock();
      } else if (owed && !short_ && !words_.empty()) {
        markings();
      } else {
        // As much text as keeps the page's share of drawings (a line or more).
        textBlock(short_, short_ ? 1e9f : std::max(40.0f, drawingStrokes_ / share_ - static_cast<float>(strokes())));
      }
      if (strokes() == before && y_ == at) y_ += size_ * 0.5f;  // nothing fitted here: move on
      // Blocks spread down the page with the strokes written, so that the page fills to its foot.
      const float want = margin() + (page_.height - 2 * margin() - 2 * size_) * static_cast<float>(strokes()) / target_;
      if (y_ < want && !short_) y_ = want + rng_.uniform(0, size_);
    }
    // A page that ended on a long line is marked up a little more: people annotate afterwards.
    for (int tries = 0; tries < 60 && !words_.empty() && !full() &&
                        drawingStrokes_ < o_.drawingShareMin * static_cast<float>(strokes());
         ++tries)
      markings(tries >= 20);
    // A page whose drawings took its room is marked up to its least strokes.
    for (int tries = 0; tries < 200 && !words_.empty() && strokes() < o_.minStrokes; ++tries) markings(true);
    return std::move(page_);
  }

 private:
  struct Word {
    float a, b, top, h;
    bool marked = false;  // people mark a word once
    bool cjk = false;     // its characters fill the line's height
    Extent ink{};         // as drawn (marked-up pages)
  };

  float rightEdge() const { return y_ < besideUntil_ ? page_.width * 0.5f - 20 : page_.width - margin(); }
  PageItem latinOrScript() { return rng_.chance(0.4f) ? PageItem::Latin : script(); }

  void drawing(const Glyph& g, PageItem item, uint32_t code = 0) { write(g, code, item, -1, true); }

  // Text: a paragraph, a list with bullets or check boxes, a line with a formula.
  // Text lines, about `room` strokes of them at the most (a character is two or three strokes).
  void textBlock(bool packed, float room) {
    const uint32_t k = rng_.below(100);
    const int lines = 1 + static_cast<int>(rng_.below(2));
    const int start = strokes();
    const PageItem sc = latinOrScript();
    for (int i = 0; i < lines && y_ < page_.height - margin() - 2 * size_; ++i) {
      const float h = size_ * rng_.uniform(0.85f, 1.15f);
      float x = margin() + rng_.uniform(0, 60);
      const PageItem lineScript = k < 32 ? sc : latinOrScript();
      // Strokes a character of the script takes, about, for the room a line may fill.
      const float perCharacter = lineScript == PageItem::Han ? 9.0f : lineScript == PageItem::Hangul ? 6.0f
                                 : lineScript == PageItem::Kana ? 3.0f : 2.5f;
      if (k < 20) {  // a bulleted list
        bullet(x, y_, h);
        x += h * 0.9f;
      } else if (k < 32) {  // a to-do list
        checkBox(x, y_, h);
        x += h * 1.4f;
      }
      const int line = lines_++;
      const float room_ = room - static_cast<float>(strokes() - start);
      if (room_ < 6) break;
      const float right = std::min(rightEdge() - rng_.uniform(0, 250), x + room_ / perCharacter * h);
      if (right - x < 2 * h) break;
      for (const Span& w : textLineAt(x, y_, right, h, lineScript, line))
        words_.push_back({w.a, w.b, w.top, h, false, lineScript != PageItem::Latin, w.ink});
      y_ += h * rng_.uniform(1.35f, 1.8f);
      pause();
    }
    if (!packed) y_ += size_ * rng_.uniform(0.2f, 1.2f);
  }

  // Drawings that take no new room: marks on earlier words, a bracket by earlier lines, a doodle in
  // the margin beside them, an arrow from one earlier word to another.
  void markings(bool again = false) {
    if (hard_ && rng_.chance(0.3f)) {
      crossLines();
      return;
    }
    const uint32_t k = rng_.below(100);
    if (k < 50) {
      for (int n = 1 + static_cast<int>(rng_.below(3)); n > 0; --n) markEarlierWord(again);
    } else if (k < 62) {
      bracketEarlierLines();
    } else if (k < 82 && !words_.empty()) {
      const Word& w = words_[words_.size() - 1 - rng_.below(static_cast<uint32_t>(std::min<size_t>(words_.size(), 6)))];
      const float right = page_.width - margin();
      float x = w.b + size_ * 0.6f;
      for (const Word& other : words_)
        if (std::fabs(other.top - w.top) < w.h) x = std::max(x, other.b + size_ * 0.6f);
      if (x + size_ * 1.5f < right) doodle(x, w.top - size_ * 0.3f, std::min(size_ * 2.5f, right - x));
    } else if (words_.size() >= 2) {
      // An arrow from a word to one on a line close by.
      const Word& a = words_[words_.size() - 1 - rng_.below(static_cast<uint32_t>(std::min<size_t>(words_.size(), 8)))];
      const Word& b = words_[words_.size() - 1 - rng_.below(static_cast<uint32_t>(std::min<size_t>(words_.size(), 8)))];
      const float dy = std::fabs(a.top - b.top);
      if (&a != &b && dy > a.h && dy < 4 * a.h && std::fabs(a.b - b.a) < page_.width * 0.5f)
        arrow({a.b + 6, a.top + a.h / 2}, {b.a - 6, b.top + b.h / 2}, size_ * 0.3f, rng_.chance(0.5f));
    }
  }

  // A drawing block: anything people draw among their notes, now and then beside the text.
  void drawingBlock() {
    const bool beside = y_ >= besideUntil_ && rng_.chance(0.45f);
    if (!beside) y_ = std::max(y_, besideUntil_);  // a block across the page waits below one beside the text
    const float x0 = beside ? page_.width * 0.55f : margin() + rng_.uniform(0, 120);
    const float top = y_;
    if (hard_ && rng_.chance(0.2f)) {
      const float bottom = wordsInShapes(x0, top, beside);
      pause();
      if (beside) besideUntil_ = std::max(besideUntil_, bottom);
      else y_ = std::max(y_, bottom + size_ * rng_.uniform(0.2f, 0.7f));
      return;
    }
    const uint32_t k = rng_.below(100);
    float bottom = top;
    if (k < 16) bottom = flowDiagram(x0, top, beside);
    else if (k < 28) bottom = plotBlock(x0, top, beside);
    else if (k < 38) bottom = doodle(x0, top);
    else if (k < 48) bottom = boxes(x0, top, beside);
    else if (k < 56 && !beside) bottom = tableBlock(x0, top);
    else if (k < 66) bottom = arrows(x0, top, beside);
    else if (k < 74) bottom = bracketEarlierLines();
    else if (k < 82) bottom = shapesRow(x0, top, beside);
    else {
      markEarlierWord();
      bottom = top;
    }
    pause();
    if (beside) {
      besideUntil_ = std::max(besideUntil_, bottom);  // text goes on in the left half beside it
    } else {
      y_ = std::max(y_, bottom + size_ * rng_.uniform(0.2f, 0.7f));
    }
  }

  // A box drawn in one, two, three or four strokes, clockwise or not.
  Glyph box(float x, float y, float w, float h) {
    const Point a{x, y}, b{x + w, y}, c{x + w, y + h}, d{x, y + h};
    Glyph g;
    switch (rng_.below(5)) {
      case 0: g.strokes = {polyline({a, b, c, d, a})}; break;
      case 1: g.strokes = {polyline({a, d, c, b, a})}; break;
      case 2: g.strokes = {polyline({a, b, c}), polyline({a, d, c})}; break;
      case 3: g.strokes = {polyline({a, d}), polyline({a, b, c}), polyline({d, c})}; break;
      default: g.strokes = {polyline({a, b}), polyline({b, c}), polyline({c, d}), polyline({d, a})}; break;
    }
    return g;
  }

  // An arrow from a to b: its head in the shaft's stroke, as a V of its own, as two barbs, or both
  // barbs drawn round in one stroke with the shaft.
  void arrow(Point a, Point b, float head, bool curved = false, PageItem kind = PageItem::Arrow) {
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    if (len < 1) return;
    const Point d{(b.x - a.x) / len, (b.y - a.y) / len}, n{-d.y, d.x};
    const Point l{b.x - d.x * head + n.x * head * 0.6f, b.y - d.y * head + n.y * head * 0.6f};
    const Point r{b.x - d.x * head - n.x * head * 0.6f, b.y - d.y * head - n.y * head * 0.6f};
    Stroke shaft{a};
    if (curved) {
      const float bend = rng_.symmetric(0.25f) * len;
      for (int i = 1; i < 8; ++i) {
        const float t = static_cast<float>(i) / 8;
        shaft.push_back({a.x + (b.x - a.x) * t + n.x * bend * std::sin(kPi * t), a.y + (b.y - a.y) * t + n.y * bend * std::sin(kPi * t)});
      }
    }
    shaft.push_back(b);
    Glyph g;
    switch (rng_.below(4)) {
      case 0: {
        Stroke one = shaft;
        one.push_back(l);
        g.strokes = {one, polyline({b, r})};
        break;
      }
      case 1: g.strokes = {shaft, polyline({l, b, r})}; break;
      case 2: g.strokes = {shaft, polyline({b, l}), polyline({b, r})}; break;
      default: {
        Stroke one = shaft;
        one.insert(one.end(), {l, b, r});
        g.strokes = {one};
        break;
      }
    }
    drawing(g, kind);
  }

  // A short label (one to three characters) centred at (cx, cy), a line of its own.
  // On a marked-up page, as many characters as fit `room` (when given).
  void label(float cx, float cy, float h, float room = 0) {
    int n;
    PageItem sc;
    if (room > 0) {
      sc = latinOrScript();
      const float each = h * (sc == PageItem::Latin ? 0.75f : 1.1f);
      n = 1 + static_cast<int>(rng_.below(static_cast<uint32_t>(std::max(1.0f, room / each))));
    } else {
      n = 1 + static_cast<int>(rng_.below(3));
      sc = latinOrScript();
    }
    const float w = n * h * (sc == PageItem::Latin ? 0.75f : 1.1f);
    textLineAt(cx - w / 2, cy - h / 2, cx + w / 2 + (room > 0 ? 0.3f * h : h), h, sc, lines_++, false);
  }

  float labelled(float x, float y, float w, float h, PageItem shape, bool ellipseToo) {
    Glyph g = box(x, y, w, h);
    if (ellipseToo && rng_.chance(0.4f)) {
      g.strokes = {ellipse(x + w / 2, y + h / 2, w / 2 + 8, h / 2 + 6, rng_.uniform(-2.4f, -1.2f), (rng_.chance(0.5f) ? 1 : -1) * (2 * kPi + 0.25f))};
    }
    drawing(g, shape);
    // A marked-up page's labels fill their shape: as many characters as fit.
    const float lh = std::min(size_ * 0.7f, h * 0.5f);
    if (rng_.chance(0.85f)) label(x + w / 2, y + h / 2, lh, hard_ ? w - lh : 0.0f);
    return y + h;
  }

  // Two to four boxes, ellipses or diamonds with labels, joined by arrows, across or down.
  float flowDiagram(float x0, float top, bool beside) {
    const bool down = beside;
    const int count = 2 + static_cast<int>(rng_.below(3));
    const float h = size_ * rng_.uniform(1.3f, 1.8f);
    const float w = beside ? page_.width * 0.25f : size_ * rng_.uniform(2.5f, 4.0f);
    float x = x0, y = top, bottom = top;
    for (int i = 0; i < count; ++i) {
      if (x + w > page_.width - margin() || y + h > page_.height - margin()) break;
      if (rng_.chance(0.2f)) {  // a decision
        Glyph d;
        d.strokes = {polyline({{x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}, {x, y + h / 2}, {x + w / 2, y}})};
        drawing(d, PageItem::Flow);
        if (rng_.chance(0.7f)) label(x + w / 2, y + h / 2, size_ * 0.55f);
      } else {
        labelled(x, y, w, h, PageItem::Flow, true);
      }
      bottom = std::max(bottom, y + h);
      pause();
      if (i + 1 == count) break;
      if (down) {
        arrow({x + w / 2, y + h + 6}, {x + w / 2, y + h * 2.0f - 6}, size_ * 0.3f);
        y += h * 2.0f;
      } else {
        arrow({x + w + 6, y + h / 2}, {x + w + size_ * 1.6f - 6, y + h / 2 + rng_.symmetric(8)}, size_ * 0.3f, rng_.chance(0.2f));
        x += w + size_ * 1.6f;
      }
    }
    return bottom;
  }

  // Axes with heads, ticks, one to three curves or points, labels.
  float plotBlock(float x0, float top, bool beside) {
    const float w = beside ? page_.width * 0.35f : rng_.uniform(400, 750), h = rng_.uniform(180, 340);
    if (x0 + w > page_.width - margin() || top + h > page_.height - margin()) return top;
    const float base = top + h;
    Glyph axes;
    if (rng_.chance(0.5f))
      axes.strokes = {polyline({{x0, top}, {x0, base}, {x0 + w, base}})};
    else
      axes.strokes = {polyline({{x0, top}, {x0, base}}), polyline({{x0 - 10, base}, {x0 + w, base}})};
    drawing(axes, PageItem::Plot);
    if (rng_.chance(0.7f)) {
      Glyph heads;
      heads.strokes = {polyline({{x0 - 14, top + 22}, {x0, top}, {x0 + 14, top + 22}}),
                       polyline({{x0 + w - 22, base - 14}, {x0 + w, base}, {x0 + w - 22, base + 14}})};
      drawing(heads, PageItem::Arrow);
    }
    const int ticks = static_cast<int>(rng_.below(6));
    for (int i = 1; i <= ticks; ++i) {
      Glyph t;
      const float tx = x0 + w * i / (ticks + 1.5f);
      t.strokes = {polyline({{tx, base - 8}, {tx, base + 8}})};
      drawing(t, PageItem::Plot);
    }
    const int curves = 1 + static_cast<int>(rng_.below(3));
    Stroke lastCurve;
    for (int c = 0; c < curves; ++c) {
      Glyph curve;
      Stroke line;
      const float a = rng_.uniform(0.5f, 2.5f), phase = rng_.uniform(0, 6), kind = rng_.unit();
      for (int i = 0; i <= 30; ++i) {
        const float t = static_cast<float>(i) / 30;
        const float v = kind < 0.4f ? 0.5f + 0.4f * std::sin(phase + a * kPi * t) : kind < 0.7f ? t * t : 0.1f + 0.8f * t;
        line.push_back({x0 + 15 + t * (w - 50), base - h * 0.9f * v});
      }
      curve.strokes = {line};
      lastCurve = line;
      drawing(curve, PageItem::Plot);
    }
    if (rng_.chance(0.3f))
      for (int i = 0; i < 4; ++i) {
        Glyph dot;
        const float px = x0 + rng_.uniform(0.1f, 0.9f) * w, py = base - rng_.uniform(0.1f, 0.9f) * h;
        dot.strokes = rng_.chance(0.5f) ? std::vector<Stroke>{polyline({{px, py}})}
                                        : std::vector<Stroke>{polyline({{px - 7, py - 7}, {px + 7, py + 7}}), polyline({{px + 7, py - 7}, {px - 7, py + 7}})};
        drawing(dot, PageItem::Plot);
      }
    if (hard_ && rng_.chance(0.65f)) plotMarkers(x0, top, base, w, lastCurve);
    pause();
    const float lh = size_ * 0.6f;
    if (rng_.chance(0.7f)) label(x0 + w + lh, base, lh);
    if (rng_.chance(0.7f)) label(x0 - lh, top - lh * 0.3f, lh);
    return base + size_;
  }

  // A doodle: a star or heart drawn large (the library's forms, every way people draw them), a
  // spiral, a cloud, a zigzag or hatching.
  float doodle(float x0, float top, float most = 1e9f) {
    const float s = std::min(size_ * rng_.uniform(1.5f, 3.5f), most);
    if (x0 + s > page_.width - margin()) return top;
    const uint32_t k = rng_.below(100);
    if (k < 55) {
      const uint16_t code = k < 30 ? 0x2606 : 0x2661;
      const GlyphClass* gc = src_.library->find(code);
      std::vector<AllographUse> uses;
      const Glyph a = writer_ != nullptr ? src_.library->writerGlyph(*gc, *writer_, rng_.next(), &uses)
                                         : gc->allographs[GlyphLibrary::pick(*gc, o_.style, rng_.next())].glyph;
      write(fitInto(a, x0, top, s, s, true), code, PageItem::Doodle, -1, false, std::move(uses));
      return top + s;
    }
    Glyph g;
    Stroke c;
    if (k < 70) {  // a spiral, either way round
      const float dir = rng_.chance(0.5f) ? 1.0f : -1.0f;
      for (int i = 0; i <= 40; ++i) {
        const float t = static_cast<float>(i) / 40, a = dir * t * 3.5f * 2 * kPi;
        c.push_back({x0 + s / 2 + std::cos(a) * s * 0.5f * t, top + s / 2 + std::sin(a) * s * 0.5f * t});
      }
      g.strokes = {c};
    } else if (k < 82) {  // a cloud of bumps
      for (int i = 0; i <= 48; ++i) {
        const float a = -2 * kPi * i / 48;
        const float r = s * 0.45f * (1 + 0.12f * std::fabs(std::sin(a * 4)));
        c.push_back({x0 + s / 2 + std::cos(a) * r, top + s * 0.4f + std::sin(a) * r * 0.6f});
      }
      g.strokes = {c};
    } else if (k < 92) {  // a zigzag
      for (int i = 0; i <= 8; ++i) c.push_back({x0 + s * i / 8, top + (i % 2 ? s * 0.3f : 0)});
      g.strokes = {c};
    } else {  // hatching
      for (int i = 0; i < 6; ++i) g.strokes.push_back(polyline({{x0 + s * i / 8, top + s * 0.6f}, {x0 + s * (i + 2) / 8, top}}));
    }
    drawing(g, PageItem::Doodle);
    return top + s;
  }

  // One to three boxes or ellipses with labels, sometimes joined by lines.
  float boxes(float x0, float top, bool beside) {
    const float h = size_ * rng_.uniform(1.4f, 2.0f);
    const int count = beside ? 1 : 1 + static_cast<int>(rng_.below(3));
    float x = x0, previous = -1;
    for (int i = 0; i < count; ++i) {
      const float w = size_ * rng_.uniform(2.5f, 5.0f);
      if (x + w > page_.width - margin()) break;
      labelled(x, top, w, h, PageItem::Shape, true);
      if (previous >= 0) {
        Glyph c;
        c.strokes = {polyline({{previous + 4, top + h / 2}, {x - 6, top + h / 2 + rng_.symmetric(6)}})};
        drawing(c, PageItem::Connector);
      }
      previous = x + w;
      x += w + size_ * rng_.uniform(1.2f, 2.5f);
      pause();
    }
    return top + h;
  }

  float tableBlock(float, float top) {
    const float before = y_;
    table();
    const float after = y_;
    y_ = before;
    return std::max(top, after);
  }

  // Arrows on their own: straight or curved, across, down or slanting, sometimes double-headed.
  float arrows(float x0, float top, bool beside) {
    const int count = 1 + static_cast<int>(rng_.below(3));
    float bottom = top;
    for (int i = 0; i < count; ++i) {
      const float len = size_ * rng_.uniform(2.0f, beside ? 4.0f : 7.0f);
      const float angle = rng_.chance(0.5f) ? 0.0f : rng_.uniform(-0.6f, 0.6f);
      const Point a{x0 + i * size_ * 1.5f, top + size_ * 0.5f};
      Point b{a.x + len * std::cos(angle), a.y + len * std::fabs(std::sin(angle))};
      b.x = std::min(b.x, page_.width - margin());
      arrow(a, b, size_ * rng_.uniform(0.25f, 0.45f), rng_.chance(0.3f));
      if (rng_.chance(0.15f)) arrow(b, a, size_ * 0.3f);
      bottom = std::max(bottom, std::max(a.y, b.y));
    }
    return bottom + size_ * 0.3f;
  }

  // A brace or bracket beside the last few lines, sometimes with a note after it.
  float bracketEarlierLines() {
    if (words_.size() < 3) return y_;
    const Word& last = words_.back();
    // The words of the last few lines, no more than four lines up.
    size_t from = words_.size() - 1;
    while (from > 0 && words_.size() - from < 8 && last.top - words_[from - 1].top < 4 * last.h) --from;
    const Word& first = words_[from];
    if (last.top - first.top < 0.5f * last.h) return y_;
    float right = 0;
    for (size_t i = from; i < words_.size(); ++i) right = std::max(right, words_[i].b);
    if (right + size_ * 2 > page_.width - margin()) return y_;
    const float x = right + size_ * 0.5f, t = first.top, b = last.top + last.h;
    Glyph g;
    if (rng_.chance(0.6f))
      g.strokes = {polyline({{x, t}, {x + size_ * 0.3f, t + 10}, {x + size_ * 0.3f, (t + b) / 2 - 8}, {x + size_ * 0.6f, (t + b) / 2},
                             {x + size_ * 0.3f, (t + b) / 2 + 8}, {x + size_ * 0.3f, b - 10}, {x, b}})};
    else
      g.strokes = {polyline({{x, t}, {x + size_ * 0.35f, t}, {x + size_ * 0.35f, b}, {x, b}})};
    drawing(g, PageItem::Bracket);
    if (rng_.chance(0.5f) && x + size_ * 4 < page_.width - margin()) label(x + size_ * 2, (t + b) / 2, size_ * 0.8f);
    return y_;
  }

  // A row of shapes: ellipses and circles either way round, triangles, boxes, diamonds.
  float shapesRow(float x0, float top, bool beside) {
    const int count = beside ? 1 : 1 + static_cast<int>(rng_.below(3));
    float x = x0, bottom = top;
    for (int i = 0; i < count; ++i) {
      const float s = rng_.uniform(100, 240);
      if (x + s > page_.width - margin()) break;
      Glyph g;
      switch (rng_.below(4)) {
        case 0: g.strokes = {ellipse(x + s / 2, top + s / 2, s / 2, s * rng_.uniform(0.35f, 0.5f), rng_.uniform(-2.2f, -1.0f),
                                     (rng_.chance(0.5f) ? 1 : -1) * (2 * kPi + 0.2f))}; break;
        case 1: g.strokes = {polyline({{x + s / 2, top}, {x + s, top + s}, {x, top + s}, {x + s / 2, top}})}; break;
        case 2: g = box(x, top, s, s * 0.7f); break;
        default: g.strokes = {polyline({{x + s / 2, top}, {x + s, top + s / 2}, {x + s / 2, top + s}, {x, top + s / 2}, {x + s / 2, top}})}; break;
      }
      drawing(g, PageItem::Shape);
      bottom = std::max(bottom, top + s);
      x += s + rng_.uniform(60, 200);
      pause();
    }
    return bottom;
  }

  void bullet(float x, float top, float h) {
    Glyph g;
    const float cx = x + h * 0.25f, cy = top + h * 0.55f;
    switch (rng_.below(4)) {
      case 0: g.strokes = {polyline({{cx, cy}})}; break;
      case 1: g.strokes = {polyline({{cx - h * 0.2f, cy}, {cx + h * 0.2f, cy}})}; break;
      case 2: g.strokes = {ellipse(cx, cy, h * 0.12f, h * 0.12f, -1.6f, -2 * kPi - 0.1f, 12)}; break;
      default: g.strokes = {polyline({{cx - h * 0.2f, cy}, {cx + h * 0.2f, cy}, {cx + h * 0.05f, cy - h * 0.12f}})}; break;
    }
    drawing(g, PageItem::Bullet);
  }

  // A small box, ticked, crossed or left empty.
  void checkBox(float x, float top, float h) {
    const float s = h * 0.7f, y = top + h * 0.15f;
    drawing(box(x, y, s, s), PageItem::CheckBox);
    const uint32_t k = rng_.below(3);
    Glyph mark;
    if (k == 0) mark.strokes = {polyline({{x + s * 0.15f, y + s * 0.5f}, {x + s * 0.4f, y + s * 0.85f}, {x + s * 1.1f, y - s * 0.3f}})};
    if (k == 1) mark.strokes = {polyline({{x + s * 0.15f, y + s * 0.15f}, {x + s * 0.85f, y + s * 0.85f}}),
                                polyline({{x + s * 0.85f, y + s * 0.15f}, {x + s * 0.15f, y + s * 0.85f}})};
    if (k < 2) drawing(mark, PageItem::CheckBox);
  }

  // An earlier word underlined (once or twice), circled, boxed or struck through: written later.
  // `again`: a word already marked may be marked once more (underlined twice, circled and struck).
  void markEarlierWord(bool again = false) {
    std::vector<size_t> open;
    for (size_t i = words_.size(); i-- > 0 && open.size() < 12;)
      if (again || !words_[i].marked) open.push_back(i);
    if (open.empty()) return;
    const size_t index = open[rng_.below(static_cast<uint32_t>(open.size()))];
    Word& w = words_[index];
    w.marked = true;
    pause();
    if (hard_ && rng_.chance(0.4f)) {
      // Tight marks: the word and up to two more of its line in one ellipse, or the word underlined,
      // boxed or ringed close.
      Extent ink = w.ink;
      if (rng_.chance(0.4f))
        for (size_t i = index + 1, more = rng_.below(3); i < words_.size() && more > 0; ++i, --more) {
          if (std::fabs(words_[i].top - w.top) > 0.4f * w.h || words_[i].a < w.b || words_[i].ink.maxX < words_[i].ink.minX) break;
          ink.add({words_[i].ink.minX, words_[i].ink.minY});
          ink.add({words_[i].ink.maxX, words_[i].ink.maxY});
        }
      if (ink.maxX > ink.minX) markJustWritten(ink, ink, w.top, w.h, w.cjk);
      return;
    }
    Glyph g;
    const uint32_t k = rng_.below(100);
    if (k < 30) {
      g.strokes = {polyline({{w.a, w.top + w.h * 1.08f}, {w.b, w.top + w.h * 1.1f}})};
      if (rng_.chance(0.25f)) g.strokes.push_back(polyline({{w.a, w.top + w.h * 1.22f}, {w.b, w.top + w.h * 1.24f}}));
      drawing(g, PageItem::Underline);
    } else if (k < 55) {
      g.strokes = {ellipse((w.a + w.b) / 2, w.top + w.h / 2, (w.b - w.a) / 2 + w.h * 0.3f, w.h * 0.75f, rng_.uniform(-2.4f, -1.4f),
                           (rng_.chance(0.5f) ? 1 : -1) * (2 * kPi + 0.3f))};
      drawing(g, PageItem::Circle);
    } else if (k < 70) {
      drawing(box(w.a - w.h * 0.2f, w.top - w.h * 0.1f, w.b - w.a + w.h * 0.4f, w.h * 1.3f), PageItem::Circle);
    } else {
      if (rng_.chance(0.7f)) {
        g.strokes = {polyline({{w.a, w.top + w.h * 0.55f}, {w.b, w.top + w.h * 0.5f}})};
      } else {  // scribbled out
        Stroke z;
        for (int i = 0; i <= 6; ++i) z.push_back({w.a + (w.b - w.a) * i / 6, w.top + (i % 2 ? w.h * 0.25f : w.h * 0.85f)});
        g.strokes = {z};
      }
      drawing(g, PageItem::StrikeThrough);
    }
  }

  // --- Marked-up pages ----------------------------------------------------------------------------------

  // A hurried hand, drawn once a page: some pages stay neat, others write wide, join their Latin
  // words into one stroke, let their lines drift and their characters vary in size.
  void hurryUp() {
    hard_ = true;
    if (rng_.chance(0.45f)) hurry_.wide = rng_.uniform(1.15f, 1.8f);
    hurry_.spacing = rng_.uniform(0.2f, 1.2f);
    if (rng_.chance(0.45f)) hurry_.joinWords = rng_.uniform(0.4f, 1.0f);
    hurry_.drift = rng_.uniform(0.0f, 0.06f);
    hurry_.sizeJitter = rng_.uniform(0.0f, 0.18f);
    hurry_.midLineMarks = rng_.uniform(0.05f, 0.35f);
    if (rng_.chance(0.4f)) {  // the pen stays down from stroke to stroke more often
      page_.writer.joinTouching = std::min(0.95f, page_.writer.joinTouching + rng_.uniform(0.1f, 0.4f));
      page_.writer.joinApart = std::min(0.8f, page_.writer.joinApart + rng_.uniform(0.1f, 0.5f));
    }
  }

  // A drawing across text lines written before it: an arrow from a word to one a few lines away, a
  // line down through the lines, a paragraph crossed out, a whole line struck through.
  void crossLines() {
    if (words_.size() < 4) return;
    pause();
    const size_t recent = std::min<size_t>(words_.size(), 30);
    const Word& w = words_[words_.size() - 1 - rng_.below(static_cast<uint32_t>(recent))];
    // The words of up to five lines from w's line down (or up, when w's is the last).
    std::vector<const Word*> block;
    for (const Word& o : words_)
      if (o.top > w.top - 0.3f * w.h && o.top < w.top + rng_.uniform(1.5f, 5.0f) * w.h) block.push_back(&o);
    if (block.size() < 2)
      for (const Word& o : words_)
        if (o.top < w.top - 0.3f * w.h && o.top > w.top - 4.0f * w.h) block.push_back(&o);
    float left = 1e9f, right = 0, top = 1e9f, bottom = 0;
    for (const Word* o : block) {
      left = std::min(left, o->a);
      right = std::max(right, o->b);
      top = std::min(top, o->top);
      bottom = std::max(bottom, o->top + o->h);
    }
    const uint32_t k = rng_.below(100);
    Glyph g;
    if (k < 40) {
      // To a word at least two lines away, with a word of a line between under the arrow's way.
      std::vector<const Word*> far;
      for (const Word& o : words_) {
        const float lo = std::min(o.top, w.top) + 0.8f * w.h, hi = std::max(o.top, w.top) - 0.8f * w.h;
        const float l = std::min(o.a, w.a), r = std::max(o.b, w.b);
        if (hi - lo > 0.1f * w.h && hi - lo < 8.0f * w.h &&
            std::any_of(words_.begin(), words_.end(), [&](const Word& m) { return m.top > lo && m.top < hi && m.b > l && m.a < r; }))
          far.push_back(&o);
      }
      if (far.empty()) return;
      const Word& to = *far[rng_.below(static_cast<uint32_t>(far.size()))];
      const float dir = to.top > w.top ? 1.0f : -1.0f;
      arrow({(w.a + w.b) / 2, w.top + (dir > 0 ? w.h * 1.1f : -0.1f * w.h)},
            {(to.a + to.b) / 2 + rng_.symmetric(to.h), to.top + (dir > 0 ? -0.15f * to.h : to.h * 1.15f)}, size_ * 0.3f,
            rng_.chance(0.4f), PageItem::Crossing);
      return;
    }
    if (bottom - top < 1.5f * w.h) return;  // one line: nothing to cross
    if (k < 65) {  // a line down through the lines
      const float x = rng_.uniform(left, std::max(left + 1, right));
      g.strokes = {polyline({{x + rng_.symmetric(w.h * 0.3f), top - w.h * rng_.uniform(0.1f, 0.6f)},
                             {x + rng_.symmetric(w.h * 0.6f), bottom + w.h * rng_.uniform(0.1f, 0.6f)}})};
    } else if (k < 85) {  // crossed out: one diagonal or two
      g.strokes = {polyline({{left, top}, {right, bottom}})};
      if (rng_.chance(0.5f)) g.strokes.push_back(polyline({{right, top}, {left, bottom}}));
    } else {  // w's line struck through whole
      float a = w.a, b = w.b;
      for (const Word& o : words_)
        if (std::fabs(o.top - w.top) < 0.3f * w.h) a = std::min(a, o.a), b = std::max(b, o.b);
      g.strokes = {polyline({{a - w.h * 0.2f, w.top + w.h * 0.55f}, {b + w.h * 0.2f, w.top + w.h * rng_.uniform(0.4f, 0.7f)}})};
      drawing(g, PageItem::StrikeThrough);
      return;
    }
    drawing(g, PageItem::Crossing);
  }

  // Small markers on a plot, at a curve's points or scattered: rings (the commonest), squares,
  // triangles, diamonds, pluses or crosses, one shape a series; now and then a legend, the marker and
  // a word beside it.
  void plotMarkers(float x0, float top, float base, float w, const Stroke& curve) {
    const int series = rng_.chance(0.3f) ? 2 : 1;
    for (int s = 0; s < series; ++s) {
      const uint32_t shape = rng_.below(8);
      const float r = rng_.uniform(4.0f, 13.0f);
      const int count = 4 + static_cast<int>(rng_.below(11));
      const bool onCurve = s == 0 && curve.size() > 4 && rng_.chance(0.6f);
      for (int i = 0; i < count && !full(); ++i) {
        const Point c = onCurve ? curve[std::min(curve.size() - 1, static_cast<size_t>((i + 0.5f) * static_cast<float>(curve.size()) / static_cast<float>(count)))]
                                : Point{x0 + w * rng_.uniform(0.08f, 0.95f), top + (base - top) * rng_.uniform(0.05f, 0.92f)};
        marker(c, r, shape);
      }
      if (rng_.chance(0.35f)) {
        const float lx = x0 + w * rng_.uniform(0.55f, 0.75f), ly = top + size_ * (0.2f + 0.8f * static_cast<float>(s));
        marker({lx, ly}, r, shape);
        const float lh = size_ * 0.55f;
        textLineAt(lx + r + lh * 0.4f, ly - lh / 2, lx + r + lh * 5, lh, PageItem::Latin, lines_++, false);
      }
    }
  }

  void marker(Point c, float r, uint32_t shape) {
    Glyph g;
    const float d = r * rng_.uniform(0.85f, 1.15f);
    switch (shape) {
      case 0: case 1: case 2:  // a ring, closed a little past its start or short of it
        g.strokes = {ellipse(c.x, c.y, r, d, rng_.uniform(-3.1f, 3.1f), (rng_.chance(0.5f) ? 1.0f : -1.0f) * (2 * kPi + rng_.uniform(-0.4f, 0.5f)), 14)};
        break;
      case 3: g = box(c.x - r, c.y - d, 2 * r, 2 * d); break;
      case 4: g.strokes = {polyline({{c.x, c.y - d}, {c.x + r, c.y + d * 0.8f}, {c.x - r, c.y + d * 0.8f}, {c.x, c.y - d}})}; break;
      case 5: g.strokes = {polyline({{c.x, c.y - d}, {c.x + r, c.y}, {c.x, c.y + d}, {c.x - r, c.y}, {c.x, c.y - d}})}; break;
      case 6: g.strokes = {polyline({{c.x, c.y - d}, {c.x, c.y + d}}), polyline({{c.x - r, c.y}, {c.x + r, c.y}})}; break;
      default: g.strokes = {polyline({{c.x - r, c.y - d}, {c.x + r, c.y + d}}), polyline({{c.x + r, c.y - d}, {c.x - r, c.y + d}})}; break;
    }
    drawing(g, PageItem::Marker);
  }

  // Words written first, then a box, an ellipse, a diamond or a ring drawn tight round each (a mind
  // map, steps of a process), across or down and now and then joined by arrows: a word of one to
  // eight letters or one to four CJK characters, sometimes two lines in one shape.
  float wordsInShapes(float x0, float top, bool beside) {
    const int count = beside ? 1 + static_cast<int>(rng_.below(2)) : 1 + static_cast<int>(rng_.below(4));
    const bool down = beside || rng_.chance(0.3f);
    const float lh = size_ * rng_.uniform(0.6f, 0.95f);
    float x = x0, y = top, bottom = top;
    Point previous{-1, -1};
    for (int i = 0; i < count && !full(); ++i) {
      const PageItem sc = latinOrScript();
      const int n = sc == PageItem::Latin ? 1 + static_cast<int>(rng_.below(8)) : 1 + static_cast<int>(rng_.below(4));
      const float width = static_cast<float>(n) * lh * (sc == PageItem::Latin ? 0.8f : 1.15f) + lh;
      if (x + width + lh > page_.width - margin() || y + 3 * lh > page_.height - margin()) break;
      const int lines = rng_.chance(0.2f) ? 2 : 1;
      const size_t first = page_.strokes.size();
      for (int l = 0; l < lines; ++l) textLineAt(x, y + static_cast<float>(l) * lh * 1.3f, x + width, lh, sc, lines_++, false);
      if (page_.strokes.size() == first) break;
      const Extent text = inkSince(first);
      pause();
      const float m = lh * rng_.uniform(0.08f, 0.45f);
      const float l = text.minX - m, t = text.minY - m, sw = text.w() + 2 * m, sh = text.h() + 2 * m;
      Glyph g;
      switch (rng_.below(4)) {
        case 0: g = box(l, t, sw, sh); break;
        case 1:
          g.strokes = {ellipse(l + sw / 2, t + sh / 2, sw * rng_.uniform(0.5f, 0.62f), sh * rng_.uniform(0.55f, 0.75f), rng_.uniform(-2.6f, -0.8f),
                               (rng_.chance(0.5f) ? 1.0f : -1.0f) * (2 * kPi + rng_.uniform(-0.1f, 0.4f)))};
          break;
        case 2:  // a diamond round the words
          g.strokes = {polyline({{l + sw / 2, t - sh * 0.5f}, {l + sw * 1.3f, t + sh / 2}, {l + sw / 2, t + sh * 1.5f}, {l - sw * 0.3f, t + sh / 2}, {l + sw / 2, t - sh * 0.5f}})};
          break;
        default: {  // a ring round a short word
          const float r = std::max(sw, sh) * rng_.uniform(0.5f, 0.6f);
          g.strokes = {ellipse(l + sw / 2, t + sh / 2, r, r * rng_.uniform(0.8f, 1.0f), rng_.uniform(-2.6f, -0.8f), (rng_.chance(0.5f) ? 1.0f : -1.0f) * (2 * kPi + 0.2f))};
          break;
        }
      }
      drawing(g, PageItem::Flow);
      const Extent e = extentOf(g);
      if (previous.x >= 0 && rng_.chance(0.7f)) {
        const Point to = down ? Point{(e.minX + e.maxX) / 2, e.minY - 6} : Point{e.minX - 6, (e.minY + e.maxY) / 2};
        if (rng_.chance(0.6f)) arrow(previous, to, size_ * 0.3f, rng_.chance(0.2f));
        else drawing(Glyph{{polyline({previous, to})}}, PageItem::Connector);
      }
      previous = down ? Point{(e.minX + e.maxX) / 2, e.maxY + 6} : Point{e.maxX + 6, (e.minY + e.maxY) / 2};
      bottom = std::max(bottom, e.maxY);
      pause();
      if (down) y = e.maxY + lh * rng_.uniform(1.0f, 2.0f);
      else x = e.maxX + size_ * rng_.uniform(1.2f, 2.2f);
    }
    return bottom;
  }

  // The indexes of the kana among the font's CJK glyphs.
  const std::vector<uint32_t>& kana() {
    if (!kanaReady_) {
      for (size_t i = 0; i < src_.lffCjk.size(); ++i)
        if (src_.lffCjk[i].first >= 0x3040 && src_.lffCjk[i].first < 0x3100) kana_.push_back(static_cast<uint32_t>(i));
      kanaReady_ = true;
    }
    return kana_;
  }

  bool notes_ = false;
  // Marked-up pages (PageOptions::markedUp): the page's hurry, and the letters of a word being joined.
  struct Hurry {
    float wide = 1.0f;          // extra width of Latin letters and digits
    float spacing = 1.0f;       // the space between letters against a neat hand's
    float joinWords = 0.0f;     // chance that a Latin word is written in one stroke
    float drift = 0.0f;         // largest slope of a line, either way
    float sizeJitter = 0.0f;    // size change of a character, either way
    float midLineMarks = 0.0f;  // chance a word of a free line is marked right after it is written
  };
  bool hard_ = false;
  Hurry hurry_;
  std::vector<Captured>* capture_ = nullptr;
  std::vector<uint32_t> kana_;
  bool kanaReady_ = false;
  float share_ = 0;
  float besideUntil_ = 0;
  std::vector<Word> words_;

  const PageSources& src_;
  const PageOptions& o_;
  Rng rng_;
  Page page_;
  const Writer* writer_ = nullptr;  // writer styles: the page's writer
  RealHand hand_;                   // with real characters: the page's real hand
  int drawingStrokes_ = 0;
  int target_;
  float size_;
  float y_ = 0;
  int lines_ = 0;
  uint32_t time_ = 0;
};

}  // namespace

const char* pageItemName(PageItem item) {
  static const char* const names[] = {"han",   "kana",   "hangul",    "latin",     "digit",  "finder symbol", "formula symbol",
                                      "shape", "arrow",  "connector", "underline", "circle", "table", "plot", "curve",
                                      "strike-through", "check box", "bullet", "flow diagram", "doodle", "bracket",
                                      "plot marker", "crossing line"};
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
  Composer composer(sources, options, seed);
  return options.drawingShareMax > 0.0f ? composer.runNotes() : composer.run();
}

PageOptions notesPageOptions(Style style) {
  PageOptions o;
  o.style = style;
  o.drawingShareMin = 0.15f;
  o.drawingShareMax = 0.40f;
  return o;
}

}  // namespace ink
