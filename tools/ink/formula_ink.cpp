// Layout noise, glyph placement, writing order and the stroke truth of a handwritten formula.
#include "tools/ink/formula_ink.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/ink/rng.h"

namespace ink {
namespace {

struct Noise {
  float unitMin, unitMax;  // device units per layout unit (a text line is 2 units)
  float drift;             // baseline slope either way
  float wave;              // amplitude of a slow baseline wave, layout units
  float scriptScale;       // scripts' size change either way
  float scriptShift;       // scripts' vertical offset either way, layout units
  float spacing;           // per-symbol change of the gap, layout units
  float barLength;         // relative change of a bar's length either way
  float touch;             // chance that a symbol is moved against the one before it
  float lateDot;           // chance that the dot of i or j comes after the next symbol
  float barFirst, barLast; // fraction bar before the numerator / after the denominator
  float degreeFirst;       // a root's degree before the sign
  float fencesFirst;       // a matrix's closing fence right after the opening one
};

const Noise& noiseOf(Style style) {
  static const Noise train{18, 26, 0.03f, 0.08f, 0.12f, 0.12f, 0.12f, 0.15f, 0.05f, 0.15f, 0.35f, 0.1f, 0.4f, 0.25f};
  static const Noise heldOut{15, 30, 0.06f, 0.15f, 0.22f, 0.22f, 0.22f, 0.25f, 0.10f, 0.30f, 0.30f, 0.2f, 0.5f, 0.4f};
  return style == Style::Train ? train : heldOut;
}

enum class Fit { Char, Both, Height, Root };

struct Extent {
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  void add(const Point& p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
};

Extent extentOf(const Glyph& g) {
  Extent e;
  for (const Stroke& s : g.strokes)
    for (const Point& p : s) e.add(p);
  return e;
}

bool isFence(uint16_t c) {
  return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}' || c == '|' || c == 0x2016;
}
bool isBigOperator(uint16_t c) { return c == 0x2211 || c == 0x220F || c == 0x222B || c == 0x222E; }

// The glyph moved into device space so that Placement{0, 0, unit} puts it in `box`. A root's bar runs
// on to `reach` times its radicand's end (drawn here about 1 when not given).
Glyph fitted(const Glyph& g, Fit fit, const LayoutBox& box, float unit, Rng& rng, float reach = 0.0f) {
  const Extent e = extentOf(g);
  const float w = std::max(e.maxX - e.minX, 1e-3f), h = std::max(e.maxY - e.minY, 1e-3f);
  float sx, sy, ox, oy;  // device = o + s * (glyph - min), in layout units
  switch (fit) {
    case Fit::Both:
      sx = box.w * 0.92f / w;
      sy = e.maxY - e.minY < 1e-3f ? 0 : box.h * 0.8f / h;
      ox = box.x + box.w * 0.04f;
      oy = e.maxY - e.minY < 1e-3f ? box.y + box.h / 2 : box.y + box.h * 0.1f;
      break;
    case Fit::Height:
    case Fit::Root:
      sy = sx = box.h * 0.85f / h;
      ox = fit == Fit::Root ? box.x : box.x + (box.w - w * sx) / 2;
      oy = box.y + box.h * 0.075f;
      break;
    case Fit::Char:
    default:
      // Glyph space: a capital from 0 to 1, the baseline at 1; a line of text 2 units of layout.
      sx = sy = box.h * 0.55f / 1.0f;
      ox = box.x + box.w / 2 - (e.maxX - e.minX) * sx / 2;
      oy = box.y + box.h * 0.2f + e.minY * sy;
      break;
  }
  Glyph out;
  for (const Stroke& s : g.strokes) {
    Stroke t;
    for (const Point& p : s) t.push_back({(ox + (p.x - e.minX) * sx) / 1.0f, (oy + (p.y - e.minY) * sy) / 1.0f});
    out.strokes.push_back(t);
  }
  if (fit == Fit::Root && !out.strokes.empty()) {
    // The sign's top runs on over the radicand: the last stroke goes on to the box's right end, or a
    // bar of its own is added when the sign ends low.
    const float right = box.x + box.w * (reach > 0.0f ? reach : 1.0f + rng.symmetric(0.06f));
    Stroke& last = out.strokes.back();
    const Point end = last.back();
    if (end.y < box.y + box.h * 0.35f && end.x < right)
      last.push_back({right, end.y + rng.symmetric(0.05f)});
    else {
      Extent o;
      for (const Stroke& s : out.strokes)
        for (const Point& p : s) o.add(p);
      out.strokes.push_back({{o.maxX, o.minY}, {right, o.minY + rng.symmetric(0.05f)}});
    }
  }
  // Layout units to device units.
  for (Stroke& s : out.strokes)
    for (Point& p : s) p = {p.x * unit, p.y * unit};
  return out;
}

// Layout noise on the boxes, in layout units.
std::vector<LayoutBox> noisy(const FormulaTruth& t, std::vector<LayoutBox> b, const Noise& n, Rng& rng) {
  const size_t count = b.size();
  std::vector<int> scriptLevel(count, 0);
  for (size_t k = 0; k < count; ++k) {
    const TruthSymbol& s = t.symbols[k];
    const int up = s.parent < 0 ? 0 : scriptLevel[static_cast<size_t>(s.parent)];
    const bool script = s.role == FormulaRole::Superscript || s.role == FormulaRole::Subscript ||
                        s.role == FormulaRole::Degree || s.role == FormulaRole::Above || s.role == FormulaRole::Below;
    scriptLevel[k] = up + (script ? 1 : 0);
  }
  const float scriptScale = 1 + rng.symmetric(n.scriptScale), scriptShift = rng.symmetric(n.scriptShift);
  const float slope = rng.symmetric(n.drift), phase = rng.uniform(0, 6.283f), period = rng.uniform(8, 20);
  // Symbols in left-to-right order get a random walk of gaps.
  std::vector<size_t> byX(count);
  for (size_t k = 0; k < count; ++k) byX[k] = k;
  std::stable_sort(byX.begin(), byX.end(), [&](size_t a, size_t c) { return b[a].x < b[c].x; });
  float walk = 0;
  std::vector<float> dx(count, 0);
  for (size_t k : byX) {
    walk += rng.symmetric(n.spacing);
    dx[k] = walk;
  }
  for (size_t k = 0; k < count; ++k) {
    LayoutBox& box = b[k];
    const TruthSymbol& s = t.symbols[k];
    if (scriptLevel[k] > 0) {
      const float f = std::pow(scriptScale, static_cast<float>(scriptLevel[k]));
      const float cx = box.x + box.w / 2, cy = box.y + box.h / 2;
      box.w *= f;
      box.h *= f;
      box.x = cx - box.w / 2;
      box.y = cy - box.h / 2 + (s.role == FormulaRole::Subscript ? -scriptShift : scriptShift);
    }
    const bool bar = s.code == '-' && k + 1 < count &&
                     (t.symbols[k + 1].role == FormulaRole::Numerator || t.symbols[k + 1].role == FormulaRole::Accented);
    if (bar) {
      const float grow = box.w * rng.symmetric(n.barLength);
      box.x -= grow / 2 + rng.symmetric(0.1f);
      box.w += grow;
    }
    box.x += dx[k];
    box.y += slope * box.x + n.wave * std::sin(phase + box.x / period * 6.283f);
  }
  // Now and then a symbol is set against the one before it on its row.
  for (size_t k = 0; k < count; ++k) {
    const int prev = t.symbols[k].previous;
    if (prev < 0 || !rng.chance(n.touch)) continue;
    const LayoutBox& p = b[static_cast<size_t>(prev)];
    const float gap = b[k].x - (p.x + p.w);
    if (gap > 0) b[k].x -= gap * rng.uniform(0.9f, 1.3f);
  }
  return b;
}

// The end (exclusive) of the subtree of each symbol: its descendants follow it in the reader's order.
std::vector<size_t> subtreeEnds(const FormulaTruth& t) {
  const size_t count = t.symbols.size();
  std::vector<size_t> end(count);
  for (size_t k = count; k-- > 0;) {
    end[k] = k + 1;
    for (size_t c = k + 1; c < count && t.symbols[c].parent >= static_cast<int>(k); c = end[c]) {
      if (t.symbols[c].parent != static_cast<int>(k)) break;
      end[k] = end[c];
    }
  }
  return end;
}

class Order {
 public:
  Order(const FormulaTruth& t, const Noise& n, Rng& rng) : t_(t), n_(n), rng_(rng), end_(subtreeEnds(t)) {}

  std::vector<int> all() {
    std::vector<int> out;
    for (size_t k = 0; k < t_.symbols.size(); k = end_[k]) subtree(k, &out);
    return out;
  }

 private:
  // The children of k grouped by role, each group a list of subtree roots, in reader order.
  std::vector<std::pair<FormulaRole, std::vector<size_t>>> groups(size_t k) {
    std::vector<std::pair<FormulaRole, std::vector<size_t>>> g;
    for (size_t c = k + 1; c < end_[k]; c = end_[c]) {
      const FormulaRole r = t_.symbols[c].role;
      if (g.empty() || g.back().first != r || r == FormulaRole::Cell) g.push_back({r, {}});
      g.back().second.push_back(c);
    }
    return g;
  }
  void group(const std::vector<size_t>& roots, std::vector<int>* out) {
    for (size_t r : roots) subtree(r, out);
  }

  void subtree(size_t k, std::vector<int>* out) {
    const auto g = groups(k);
    auto find = [&](FormulaRole role) -> const std::vector<size_t>* {
      for (const auto& [r, roots] : g)
        if (r == role) return &roots;
      return nullptr;
    };
    const auto* numerator = find(FormulaRole::Numerator);
    const auto* denominator = find(FormulaRole::Denominator);
    if (numerator != nullptr && denominator != nullptr) {
      const float r = rng_.unit();
      if (r < n_.barFirst) {
        out->push_back(static_cast<int>(k));
        group(*numerator, out);
        group(*denominator, out);
      } else if (r < n_.barFirst + n_.barLast) {
        group(*numerator, out);
        group(*denominator, out);
        out->push_back(static_cast<int>(k));
      } else {
        group(*numerator, out);
        out->push_back(static_cast<int>(k));
        group(*denominator, out);
      }
      return;
    }
    const auto* degree = find(FormulaRole::Degree);
    if (degree != nullptr && rng_.chance(n_.degreeFirst)) {
      group(*degree, out);
      out->push_back(static_cast<int>(k));
      for (const auto& [r, roots] : g)
        if (r != FormulaRole::Degree) group(roots, out);
      return;
    }
    const auto* closing = find(FormulaRole::ClosingFence);
    const bool fencesFirst = closing != nullptr && rng_.chance(n_.fencesFirst);
    out->push_back(static_cast<int>(k));
    if (fencesFirst) group(*closing, out);
    for (const auto& [r, roots] : g)
      if (!(fencesFirst && r == FormulaRole::ClosingFence)) group(roots, out);
  }

  const FormulaTruth& t_;
  const Noise& n_;
  Rng& rng_;
  std::vector<size_t> end_;
};


// Which symbols stretch over others: fraction bars and accents over their parts, roots over their
// radicands, fences over their cells.
std::vector<bool> stretchedSymbols(const FormulaTruth& truth) {
  std::vector<bool> stretched(truth.symbols.size(), false);
  for (const TruthSymbol& s : truth.symbols)
    if (s.parent >= 0 && (s.role == FormulaRole::Numerator || s.role == FormulaRole::Accented ||
                          s.role == FormulaRole::Radicand || s.role == FormulaRole::Cell ||
                          s.role == FormulaRole::ClosingFence))
      stretched[static_cast<size_t>(s.parent)] = true;
  return stretched;
}

Fit fitOf(const TruthSymbol& s, bool stretched) {
  if (s.code == 0x221A && stretched) return Fit::Root;
  if (stretched && !isFence(s.code)) return Fit::Both;
  if (isFence(s.code) || isBigOperator(s.code) || s.role == FormulaRole::ClosingFence) return Fit::Height;
  return Fit::Char;
}

// The formula's top-left a little in from the page's corner.
void toCorner(std::vector<LayoutBox>& b) {
  float left = 1e30f, top = 1e30f;
  for (const LayoutBox& box : b) {
    left = std::min(left, box.x);
    top = std::min(top, box.y);
  }
  for (LayoutBox& box : b) {
    box.x += 2 - left;
    box.y += 2 - top;
  }
}

// A glyph fitted in device units, in glyph heights of `size` device units (the synthesizer's
// variations are in glyph heights).
Glyph inGlyphHeights(const Glyph& placed, float size) {
  Glyph scaled;
  for (const Stroke& st : placed.strokes) {
    Stroke u;
    for (const Point& p : st) u.push_back({p.x / size, p.y / size});
    scaled.strokes.push_back(u);
  }
  return scaled;
}

// Writing order by symbols, late dots of i and j, and the strokes with their truth.
void assemble(const FormulaTruth& truth, const std::vector<std::vector<std::vector<InkPoint>>>& inks, const Noise& n,
              Rng& rng, FormulaInk* out) {
  const size_t count = truth.symbols.size();
  struct Ref {
    int symbol;
    int stroke;
  };
  std::vector<Ref> order;
  Order orderer(truth, n, rng);
  for (int k : orderer.all())
    for (size_t j = 0; j < inks[static_cast<size_t>(k)].size(); ++j) order.push_back({k, static_cast<int>(j)});
  for (size_t k = 0; k < count; ++k) {
    const uint16_t c = truth.symbols[k].code;
    if ((c != 'i' && c != 'j') || inks[k].size() < 2 || !rng.chance(n.lateDot)) continue;
    // The dot is the stroke of fewest points; it moves behind the last stroke of the next symbol.
    size_t dot = 0;
    for (size_t j = 1; j < inks[k].size(); ++j)
      if (inks[k][j].size() < inks[k][dot].size()) dot = j;
    auto at = std::find_if(order.begin(), order.end(),
                           [&](const Ref& r) { return r.symbol == static_cast<int>(k) && r.stroke == static_cast<int>(dot); });
    const Ref moved = *at;
    const size_t from = static_cast<size_t>(at - order.begin());
    order.erase(at);
    size_t to = from;
    while (to < order.size() && order[to].symbol == static_cast<int>(k)) ++to;
    if (to < order.size()) {
      const int next = order[to].symbol;
      while (to < order.size() && order[to].symbol == next) ++to;
    }
    order.insert(order.begin() + static_cast<long>(to), moved);
  }

  out->strokes.clear();
  out->strokeSymbol.clear();
  out->symbolStrokes.assign(count, {});
  out->symbolBoxes.assign(count, InkBox{0xFFFF, 0xFFFF, 0, 0});
  for (const Ref& r : order) {
    const auto& stroke = inks[static_cast<size_t>(r.symbol)][static_cast<size_t>(r.stroke)];
    InkBox& box = out->symbolBoxes[static_cast<size_t>(r.symbol)];
    for (const InkPoint& p : stroke) {
      box.left = std::min(box.left, p.x);
      box.right = std::max(box.right, p.x);
      box.top = std::min(box.top, p.y);
      box.bottom = std::max(box.bottom, p.y);
    }
    out->symbolStrokes[static_cast<size_t>(r.symbol)].push_back(static_cast<int>(out->strokes.size()));
    out->strokeSymbol.push_back(r.symbol);
    out->strokes.push_back(stroke);
  }
}

// --- A writer's layout ------------------------------------------------------------------------------

// The end (exclusive) of the run of k's children with the role, and its first member; first == end
// when k has none.
std::pair<size_t, size_t> childRun(const FormulaTruth& t, const std::vector<size_t>& end, size_t k, FormulaRole role) {
  size_t first = SIZE_MAX, last = 0;
  for (size_t c = k + 1; c < end[k]; c = end[c])
    if (t.symbols[c].role == role && t.symbols[c].parent == static_cast<int>(k)) {
      first = std::min(first, c);
      last = end[c];
    }
  return first == SIZE_MAX ? std::make_pair(size_t{0}, size_t{0}) : std::make_pair(first, last);
}

LayoutBox unionOf(const std::vector<LayoutBox>& b, size_t from, size_t to) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (size_t k = from; k < to; ++k) {
    x0 = std::min(x0, b[k].x), y0 = std::min(y0, b[k].y);
    x1 = std::max(x1, b[k].x + b[k].w), y1 = std::max(y1, b[k].y + b[k].h);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void moveRun(std::vector<LayoutBox>& b, size_t from, size_t to, float dx, float dy) {
  for (size_t k = from; k < to; ++k) b[k].x += dx, b[k].y += dy;
}

void scaleRun(std::vector<LayoutBox>& b, size_t from, size_t to, float f, float ax, float ay) {
  for (size_t k = from; k < to; ++k) b[k] = {ax + (b[k].x - ax) * f, ay + (b[k].y - ay) * f, b[k].w * f, b[k].h * f};
}

// Symbols right of `x` outside [from, to) and other than `keep` move right by dx (what follows on the
// row makes room for a run that grew).
void makeRoom(std::vector<LayoutBox>& b, size_t from, size_t to, size_t keep, float x, float dx) {
  for (size_t k = 0; k < b.size(); ++k)
    if ((k < from || k >= to) && k != keep && b[k].x >= x) b[k].x += dx;
}

// A character box of the layout: its capital from 0.2 to 0.75 of its height, the baseline at 0.75.
float baselineOf(const LayoutBox& b) { return b.y + 0.75f * b.h; }

bool takesLimits(uint16_t c) { return c == 0x2211 || c == 0x220F || c == 0x4E19 || c == 0x4E20 || c == 0x4E21; }


// The writer's habits on hfmath's boxes: limits beside their operator, scripts raised and sized as
// the writer sets them, fraction bars shorter or longer than their parts, a drifting, waving
// baseline and uneven gaps (layout units: a line of text is 2 high).
std::vector<LayoutBox> writerLayout(const FormulaTruth& t, std::vector<LayoutBox> b, const LayoutHabits& h, Rng& rng) {
  const std::vector<size_t> end = subtreeEnds(t);
  const size_t count = b.size();
  for (size_t k = 0; k < count; ++k) {
    const uint16_t code = t.symbols[k].code;
    // Limits beside a sum, product or limit, as scripts are set.
    if (takesLimits(code) && rng.chance(h.limitsBeside)) {
      const auto below = childRun(t, end, k, FormulaRole::Below), above = childRun(t, end, k, FormulaRole::Above);
      if (below.first == below.second && above.first == above.second) continue;
      const LayoutBox op = b[k];
      const float oldRight = unionOf(b, k, end[k]).x + unionOf(b, k, end[k]).w;
      float right = op.x + op.w;
      for (const auto& run : {below, above}) {
        if (run.first == run.second) continue;
        const LayoutBox r = unionOf(b, run.first, run.second);
        const float cy = run == below ? op.y + op.h * 0.85f : op.y + op.h * 0.1f;
        moveRun(b, run.first, run.second, op.x + op.w + 0.08f * op.h - r.x, cy - (r.y + r.h / 2));
        right = std::max(right, op.x + op.w + 0.08f * op.h + r.w);
      }
      makeRoom(b, k, end[k], k, oldRight - 0.01f, right - oldRight);
    }
  }
  for (size_t k = 0; k < count; ++k) {
    // Scripts: raised or dropped by the writer's share of the base's height, at the writer's size.
    for (FormulaRole role : {FormulaRole::Subscript, FormulaRole::Superscript}) {
      const auto run = childRun(t, end, k, role);
      if (run.first == run.second) continue;
      const LayoutBox base = b[k];
      const LayoutBox& lead = b[run.first];
      // Raise and size are shares of the base as drawn (an x is x-height tall), the script's size
      // that of its capitals.
      const float cap = 0.55f * base.h * drawnHeight(t.symbols[k].code);
      const float f = std::clamp(h.scriptSize * (1.0f + rng.symmetric(0.06f)) * cap / std::max(0.55f * lead.h, 0.05f), 0.3f, 2.5f);
      const LayoutBox before = unionOf(b, run.first, run.second);
      scaleRun(b, run.first, run.second, f, before.x, baselineOf(lead));
      const float target = role == FormulaRole::Superscript
                               ? baselineOf(base) - h.scriptRaise * (1.0f + rng.symmetric(0.1f)) * cap
                               : baselineOf(base) + h.scriptDrop * (1.0f + rng.symmetric(0.1f)) * cap;
      moveRun(b, run.first, run.second, 0.0f, target - baselineOf(b[run.first]));
      makeRoom(b, run.first, run.second, k, before.x + before.w - 0.01f, before.w * (f - 1.0f));
    }
  }
  // Uneven gaps between the main row's symbols, each moving with all it holds (a fraction's parts
  // stay over each other), the writer's own spacing for the whole formula; a baseline that drifts
  // and waves. A capital is 1.1 layout units tall; writers space looser far more than they crowd.
  const float gap = 1.1f * rng.uniform(-0.4f * h.gap, h.gap), slope = rng.symmetric(h.drift);
  const float phase = rng.uniform(0, 6.283f), period = rng.uniform(8, 20);
  float walk = 0;
  std::vector<float> dx(count, 0);
  for (size_t k = 0; k < count; k = end[k]) {
    walk += gap + 1.1f * rng.symmetric(h.unevenGaps);
    for (size_t j = k; j < end[k]; ++j) dx[j] = walk;
  }
  for (size_t k = 0; k < count; ++k) {
    b[k].x += dx[k];
    b[k].y += slope * b[k].x + 2.0f * h.wave * std::sin(phase + b[k].x / period * 6.283f);
  }
  // Bars cover what now stands under them: a fraction bar its parts, shorter or longer as the
  // writer draws them; a root its radicand (its reach is the fitting's).
  for (size_t k = 0; k < count; ++k) {
    const uint16_t code = t.symbols[k].code;
    const auto numerator = childRun(t, end, k, FormulaRole::Numerator);
    const auto radicand = childRun(t, end, k, FormulaRole::Radicand);
    if (code == '-' && numerator.first != numerator.second) {
      const LayoutBox parts = unionOf(b, numerator.first, end[k]);
      const float w = parts.w * h.barReach * (1.0f + rng.symmetric(0.08f));
      b[k].x = parts.x + parts.w / 2 - w / 2;
      b[k].w = w;
    } else if (code == 0x221A && radicand.first != radicand.second) {
      const LayoutBox inner = unionOf(b, radicand.first, radicand.second);
      b[k].w = std::max(b[k].w, inner.x + inner.w - b[k].x);
    }
  }
  return b;
}

// A writer's ordering habits as the orderer's chances, and how often the writer sets a symbol
// against the one before it.
Noise writerOrdering(const Writer& w) {
  const OrderHabits o = orderHabits(w);
  Noise n{};
  n.barFirst = o.barFirst;
  n.barLast = o.barLast;
  n.degreeFirst = o.degreeFirst;
  n.fencesFirst = o.fencesFirst;
  n.lateDot = o.lateDot;
  return n;
}

}  // namespace

namespace {

// Each symbol's ink in its own stroke order: its glyph (`glyphOf`) fitted to its box, in glyph
// heights of its size, through `inkOf`; a root's bar runs on to `reachOf()` (0: the fitting's own).
template <typename GlyphOf, typename ReachOf, typename InkOf>
bool symbolInks(const GlyphLibrary& library, const FormulaTruth& truth, const std::vector<LayoutBox>& b, float unit,
                Rng& rng, uint64_t seed, FormulaInk* out, GlyphOf glyphOf, ReachOf reachOf, InkOf inkOf,
                std::vector<std::vector<std::vector<InkPoint>>>* inks) {
  const size_t count = truth.symbols.size();
  const std::vector<bool> stretched = stretchedSymbols(truth);
  inks->assign(count, {});
  out->symbolAllographs.assign(count, {});
  for (size_t k = 0; k < count; ++k) {
    const TruthSymbol& s = truth.symbols[k];
    const GlyphClass* c = library.find(s.glyph);
    if (c == nullptr) return false;
    const uint64_t symbolSeed = sampleSeed(seed, k);
    const Glyph g = glyphOf(*c, symbolSeed, &out->symbolAllographs[k]);
    const Fit fit = fitOf(s, stretched[k]);
    const Glyph placed = fitted(g, fit, b[k], unit, rng, reachOf());
    // The synthesizer's variations are in glyph heights: give it the symbol's size in device units.
    const float size = std::max(b[k].h, 1.0f) * unit * 0.55f;
    // A long bar or radical turned by a glyph's angle would run off its row: stretched symbols and
    // tall fences keep level.
    const bool level = fit == Fit::Both || fit == Fit::Root ||
                       (fit == Fit::Height && (stretched[k] || s.role == FormulaRole::ClosingFence));
    (*inks)[k] = inkOf(inGlyphHeights(placed, size), size, level, mix64(symbolSeed ^ 0x5EEDull), s.glyph);
  }
  return true;
}

}  // namespace

bool drawFormula(const GlyphLibrary& library, const FormulaTruth& truth, const std::vector<LayoutBox>& boxes,
                 Style style, uint64_t seed, FormulaInk* out) {
  if (byWriters(style)) return drawFormula(library, truth, boxes, drawWriter(style, mix64(seed ^ 0x3E17E5ull)), seed, out);
  if (boxes.size() != truth.symbols.size()) return false;
  const Noise& n = noiseOf(style);
  Rng rng(mix64(seed ^ 0xF0A11Aull));
  const float unit = rng.uniform(n.unitMin, n.unitMax);
  std::vector<LayoutBox> b = noisy(truth, boxes, n, rng);
  toCorner(b);
  std::vector<std::vector<std::vector<InkPoint>>> inks;
  const bool drawn = symbolInks(
      library, truth, b, unit, rng, seed, out,
      [&](const GlyphClass& c, uint64_t symbolSeed, std::vector<AllographUse>* uses) {
        const size_t pick = GlyphLibrary::pick(c, style, symbolSeed);
        *uses = {{c.code, static_cast<uint16_t>(pick)}};
        return c.allographs[pick].glyph;
      },
      [] { return 0.0f; },
      [&](const Glyph& g, float size, bool level, uint64_t inkSeed, uint16_t) {
        StyleRanges ranges = styleRanges(style);
        if (level) {
          ranges.rotation *= 0.15f;
          ranges.slant *= 0.3f;
          ranges.warp *= 0.3f;
          ranges.strokeShift *= 0.3f;
        }
        return synthesize(g, ranges, {0.0f, 0.0f, size}, inkSeed).strokes;
      },
      &inks);
  if (!drawn) return false;
  assemble(truth, inks, n, rng, out);
  return true;
}

bool drawFormula(const GlyphLibrary& library, const FormulaTruth& truth, const std::vector<LayoutBox>& boxes,
                 const Writer& writer, uint64_t seed, FormulaInk* out) {
  if (boxes.size() != truth.symbols.size()) return false;
  Rng rng(mix64(seed ^ 0x3F17E4ull));
  out->writer = writer;
  const float unit = rng.uniform(15.0f, 30.0f);
  std::vector<LayoutBox> b = writerLayout(truth, boxes, writer.layout, rng);
  toCorner(b);
  std::vector<std::vector<std::vector<InkPoint>>> inks;
  const bool drawn = symbolInks(
      library, truth, b, unit, rng, seed, out,
      [&](const GlyphClass& c, uint64_t symbolSeed, std::vector<AllographUse>* uses) {
        return library.writerGlyph(c, writer, symbolSeed, uses);
      },
      [&] { return writer.layout.radicalReach * (1.0f + rng.symmetric(0.05f)); },
      [&](const Glyph& g, float size, bool level, uint64_t inkSeed, uint16_t code) {
        Writer w = writer;
        if (level) {
          w.rotation *= 0.15f;
          w.slant *= 0.3f;
          w.warp *= 0.3f;
        }
        return synthesize(g, w, {0.0f, 0.0f, size}, inkSeed, code).strokes;
      },
      &inks);
  if (!drawn) return false;
  assemble(truth, inks, writerOrdering(writer), rng, out);
  return true;
}

}  // namespace ink
