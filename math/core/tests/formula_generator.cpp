// Formula trees, their LaTeX, their layout and their strokes.
#include "math/core/testing/formula_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>

#include "tools/ink/formula_grammar.h"
#include "tools/ink/glyph_library.h"
#include "tools/ink/real_chars.h"
#include "tools/ink/rng.h"
#include "math/core/hmc_vocabulary.h"

namespace hmc_test {

namespace {

// An item by its first members (the others keep their defaults).
Item makeItem(HMC_SYMBOL_CODE code, Row upper = {}, Row lower = {}, std::vector<std::vector<Row>> cells = {},
              bool fenceOnly = false) {
  Item i;
  i.code = code;
  i.upper = std::move(upper);
  i.lower = std::move(lower);
  i.cells = std::move(cells);
  i.fenceOnly = fenceOnly;
  return i;
}

}  // namespace
namespace {

// Glyph templates in em units: x to the right from the glyph's left edge, y down from the top of a
// tall letter (0) to the baseline (1); descenders reach below 1.
using Polyline = std::vector<std::pair<double, double>>;
using Glyph = std::vector<Polyline>;

Polyline ellipse(double cx, double cy, double rx, double ry, double startDegrees) {
  Polyline p;
  for (int i = 0; i <= 16; ++i) {
    const double a = (startDegrees - i * 22.5) * M_PI / 180;
    p.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
  }
  return p;
}

const std::map<HMC_SYMBOL_CODE, Glyph>& glyphs() {
  static const std::map<HMC_SYMBOL_CODE, Glyph> table = {
      {'0', {ellipse(0.25, 0.5, 0.22, 0.48, 100)}},
      {'1', {{{0.1, 0.15}, {0.25, 0}, {0.25, 1}}}},
      {'2', {{{0.05, 0.2}, {0.2, 0.0}, {0.4, 0.05}, {0.45, 0.25}, {0.05, 1.0}, {0.5, 1.0}}}},
      {'3', {{{0.05, 0.1}, {0.25, 0}, {0.45, 0.15}, {0.25, 0.45}, {0.45, 0.7}, {0.25, 1.0}, {0.05, 0.9}}}},
      {'4', {{{0.35, 0}, {0.0, 0.7}, {0.5, 0.7}}, {{0.4, 0.35}, {0.4, 1.0}}}},
      {'5', {{{0.45, 0}, {0.1, 0}, {0.05, 0.45}, {0.3, 0.4}, {0.45, 0.65}, {0.3, 1.0}, {0.05, 0.9}}}},
      {'6', {{{0.4, 0.05}, {0.1, 0.4}, {0.05, 0.8}, {0.25, 1.0}, {0.45, 0.8}, {0.3, 0.55}, {0.07, 0.65}}}},
      {'7', {{{0.05, 0}, {0.5, 0}, {0.2, 1.0}}}},
      {'8', {{{0.25, 0.45}, {0.05, 0.2}, {0.25, 0}, {0.45, 0.2}, {0.25, 0.45}, {0.05, 0.75}, {0.25, 1.0},
              {0.45, 0.75}, {0.25, 0.45}}}},
      {'9', {{{0.45, 0.25}, {0.25, 0}, {0.05, 0.2}, {0.25, 0.45}, {0.45, 0.25}, {0.45, 1.0}}}},
      {'a', {{{0.42, 0.55}, {0.25, 0.45}, {0.05, 0.7}, {0.2, 1.0}, {0.4, 0.8}, {0.42, 0.45}, {0.42, 0.95},
              {0.5, 1.0}}}},
      {'b', {{{0.05, 0}, {0.05, 1.0}, {0.3, 0.95}, {0.42, 0.7}, {0.3, 0.45}, {0.05, 0.55}}}},
      {'c', {{{0.4, 0.5}, {0.2, 0.45}, {0.05, 0.72}, {0.2, 1.0}, {0.42, 0.92}}}},
      {'d', {{{0.4, 0.55}, {0.2, 0.45}, {0.05, 0.72}, {0.2, 1.0}, {0.4, 0.85}, {0.4, 0.0}, {0.42, 1.0}}}},
      {'e', {{{0.05, 0.72}, {0.42, 0.72}, {0.35, 0.5}, {0.2, 0.45}, {0.05, 0.65}, {0.15, 0.95}, {0.42, 0.92}}}},
      {'f', {{{0.45, 0.05}, {0.3, 0}, {0.2, 0.1}, {0.2, 1.0}}, {{0.05, 0.45}, {0.4, 0.45}}}},
      {'g', {{{0.4, 0.5}, {0.2, 0.45}, {0.05, 0.65}, {0.2, 0.85}, {0.4, 0.7}, {0.4, 0.45}, {0.4, 1.25},
              {0.2, 1.35}, {0.05, 1.25}}}},
      {'i', {{{0.1, 0.45}, {0.1, 1.0}, {0.18, 0.97}}, {{0.12, 0.22}, {0.13, 0.24}}}},
      {'j', {{{0.25, 0.45}, {0.25, 1.25}, {0.12, 1.35}, {0.0, 1.25}}, {{0.25, 0.22}, {0.26, 0.24}}}},
      {'k', {{{0.05, 0}, {0.05, 1.0}}, {{0.4, 0.45}, {0.07, 0.72}, {0.42, 1.0}}}},
      {'l', {{{0.1, 0}, {0.1, 1.0}, {0.18, 0.97}}}},
      {'m', {{{0.03, 0.45}, {0.03, 1.0}, {0.03, 0.6}, {0.17, 0.45}, {0.28, 0.55}, {0.28, 1.0}, {0.28, 0.6},
              {0.42, 0.45}, {0.55, 0.55}, {0.55, 1.0}}}},
      {'n', {{{0.05, 0.45}, {0.05, 1.0}, {0.05, 0.6}, {0.2, 0.45}, {0.38, 0.55}, {0.38, 1.0}}}},
      {'o', {ellipse(0.22, 0.72, 0.2, 0.27, 100)}},
      {'s', {{{0.4, 0.5}, {0.2, 0.45}, {0.06, 0.55}, {0.2, 0.7}, {0.38, 0.82}, {0.25, 1.0}, {0.04, 0.95}}}},
      {'t', {{{0.2, 0.1}, {0.2, 0.95}, {0.3, 1.0}, {0.38, 0.95}}, {{0.05, 0.4}, {0.38, 0.4}}}},
      {'x', {{{0.05, 0.45}, {0.42, 1.0}}, {{0.42, 0.45}, {0.05, 1.0}}}},
      {'y', {{{0.05, 0.45}, {0.22, 0.9}}, {{0.42, 0.45}, {0.15, 1.35}}}},
      {'z', {{{0.05, 0.45}, {0.42, 0.45}, {0.05, 1.0}, {0.45, 1.0}}}},
      {0x3B1, {{{0.5, 0.5}, {0.35, 0.85}, {0.2, 1.0}, {0.05, 0.8}, {0.2, 0.45}, {0.35, 0.6}, {0.55, 1.0}}}},
      {0x3B2, {{{0.08, 1.3}, {0.08, 0.15}, {0.25, 0}, {0.4, 0.15}, {0.25, 0.45}, {0.45, 0.7}, {0.3, 1.0},
                {0.08, 0.9}}}},
      {0x3B8, {ellipse(0.22, 0.5, 0.2, 0.48, 100), {{0.05, 0.5}, {0.4, 0.5}}}},
      {0x3C0, {{{0.0, 0.5}, {0.55, 0.45}}, {{0.15, 0.47}, {0.12, 1.0}}, {{0.42, 0.46}, {0.45, 0.95}, {0.52, 1.0}}}},
      {'+', {{{0.05, 0.6}, {0.5, 0.6}}, {{0.27, 0.37}, {0.27, 0.83}}}},
      {'-', {{{0.05, 0.6}, {0.5, 0.6}}}},
      {'=', {{{0.05, 0.5}, {0.5, 0.5}}, {{0.05, 0.7}, {0.5, 0.7}}}},
      {0xD7, {{{0.1, 0.4}, {0.45, 0.8}}, {{0.45, 0.4}, {0.1, 0.8}}}},
      {'/', {{{0.4, 0.0}, {0.05, 1.1}}}},
      {'(', {{{0.3, -0.05}, {0.1, 0.3}, {0.07, 0.7}, {0.3, 1.15}}}},
      {')', {{{0.05, -0.05}, {0.25, 0.3}, {0.28, 0.7}, {0.05, 1.15}}}},
      {'[', {{{0.3, -0.05}, {0.1, -0.05}, {0.1, 1.15}, {0.3, 1.15}}}},
      {']', {{{0.05, -0.05}, {0.25, -0.05}, {0.25, 1.15}, {0.05, 1.15}}}},
      {'|', {{{0.12, -0.05}, {0.1, 1.15}}}},
      {'w', {{{0.05, 0.4}, {0.15, 1.0}, {0.27, 0.55}, {0.39, 1.0}, {0.5, 0.4}}}},
      {'{', {{{0.35, -0.05}, {0.2, 0.05}, {0.2, 0.4}, {0.05, 0.55}, {0.2, 0.7}, {0.2, 1.05}, {0.35, 1.15}}}},
      {'}', {{{0.05, -0.05}, {0.2, 0.05}, {0.2, 0.4}, {0.35, 0.55}, {0.2, 0.7}, {0.2, 1.05}, {0.05, 1.15}}}},
      {',', {{{0.1, 0.92}, {0.12, 1.0}, {0.05, 1.15}}}},
      {'.', {{{0.1, 0.97}, {0.11, 0.99}}}},
      {0x2211, {{{0.6, -0.1}, {0.0, -0.1}, {0.35, 0.45}, {0.0, 1.0}, {0.6, 1.0}}}},
      {0x222B, {{{0.4, -0.1}, {0.3, -0.15}, {0.2, 0.0}, {0.15, 1.0}, {0.05, 1.15}, {0.0, 1.1}}}},
  };
  return table;
}

// The letters of the function words drawn here.
const std::map<HMC_SYMBOL_CODE, const char*>& functionWords() {
  static const std::map<HMC_SYMBOL_CODE, const char*> words = {
      {0x4E01, "sin"}, {0x4E02, "cos"}, {0x4E03, "tan"}, {0x4E19, "lim"}, {0x4E23, "log"}};
  return words;
}

double glyphWidth(const Glyph& g) {
  double right = 0;
  for (const Polyline& p : g)
    for (auto [x, y] : p) right = std::max(right, x);
  return right + 0.05;
}

// A function word as one glyph: its letters side by side.
Glyph wordGlyph(const char* letters) {
  Glyph out;
  double x = 0;
  for (const char* c = letters; *c != '\0'; ++c) {
    const Glyph& g = glyphs().at(static_cast<HMC_SYMBOL_CODE>(*c));
    for (Polyline p : g) {
      for (auto& pt : p) pt.first += x;
      out.push_back(p);
    }
    x += glyphWidth(g) + 0.05;
  }
  return out;
}

// The ink tools' glyph library, built from the installed stroke fonts the first time a formula has a
// symbol that no template here draws.
const ink::GlyphLibrary& library() {
  static const ink::GlyphLibrary lib = [] {
    std::string error;
    auto loaded = ink::GlyphLibrary::load(ink::defaultFontPaths(), &error);
    if (!loaded) throw std::runtime_error("the glyph library cannot be built: " + error);
    return std::move(*loaded);
  }();
  return lib;
}

constexpr HMC_SYMBOL_CODE kRingOperator = 0x2218;

// The middle of a glyph's height, in glyph units.
double middleOf(const ink::Glyph& g) {
  double top = 1e9, bottom = -1e9;
  for (const ink::Stroke& stroke : g.strokes)
    for (const ink::Point& p : stroke) {
      top = std::min(top, static_cast<double>(p.y));
      bottom = std::max(bottom, static_cast<double>(p.y));
    }
  return (top + bottom) / 2;
}

// The height of the middle of the library's equals signs (those of the range styles, which the
// library sources draw), in glyph units.
double equalsMiddle() {
  static const double middle = [] {
    const ink::GlyphClass* c = library().find('=');
    double sum = 0;
    int count = 0;
    if (c != nullptr)
      for (const ink::Allograph& a : c->allographs)
        if (a.forRanges()) sum += middleOf(a.glyph), ++count;
    if (count == 0) throw std::out_of_range("no glyph for the equals sign");
    return sum / count;
  }();
  return middle;
}

// A symbol's glyph: its template, its function word's letters, or else one of its library
// allographs a person writes (never a held-out one), its left edge where the templates have theirs.
// With library glyphs every symbol is a library allograph of the source's style.
Glyph glyphOf(HMC_SYMBOL_CODE code, GlyphSource source, std::mt19937& rng, const ink::Writer* writer = nullptr) {
  if (source == GlyphSource::kTemplates) {
    auto word = functionWords().find(code);
    if (word != functionWords().end()) return wordGlyph(word->second);
    auto drawn = glyphs().find(code);
    if (drawn != glyphs().end()) return drawn->second;
  }
  const ink::GlyphClass* c = library().find(code);
  if (c == nullptr) throw std::out_of_range("no glyph for a symbol");
  const ink::Style style = source == GlyphSource::kLibraryHeldOut ? ink::Style::HeldOut : ink::Style::Train;
  // A writer's own form of the class (a word in the writer's letters).
  const ink::Glyph written = writer != nullptr ? library().writerGlyph(*c, *writer, rng()) : ink::Glyph{};
  const ink::Glyph& g = writer != nullptr ? written : c->allographs[ink::GlyphLibrary::pick(*c, style, rng())].glyph;
  double left = 1e9;
  for (const ink::Stroke& stroke : g.strokes)
    for (const ink::Point& p : stroke) left = std::min(left, static_cast<double>(p.x));
  // A ring or asterisk written as an operator stands between its operands on the line's middle,
  // where the equals sign is; raised, some of the fonts' forms would be a degree sign or a footnote mark.
  // (Template formulas keep the fonts' placement.)
  const bool centred = source != GlyphSource::kTemplates && (code == kRingOperator || code == '*');
  const double dy = centred ? equalsMiddle() - middleOf(g) : 0;
  Glyph out;
  for (const ink::Stroke& stroke : g.strokes) {
    Polyline line;
    for (const ink::Point& p : stroke) line.push_back({p.x - left + 0.05, p.y + dy});
    out.push_back(line);
  }
  return out;
}

// --- Real writers' characters ------------------------------------------------------------------------

// The collection's characters of the training or the validation sites, read once.
using RealSource = ink::RealHands;
const RealSource& realSource(bool validation) {
  static std::mutex lock;
  static std::unique_ptr<RealSource> sources[2];
  std::lock_guard<std::mutex> hold(lock);
  std::unique_ptr<RealSource>& source = sources[validation ? 1 : 0];
  if (!source) {
    std::string error;
    source = ink::loadRealHands(ink::realCharsDir(INK_UNIPEN_DIR),
                                validation ? ink::RealSplit::Validation : ink::RealSplit::Train, library(), &error);
    if (!source) throw std::runtime_error("the real writers' characters cannot be read: " + error);
  }
  return *source;
}

// Every class a tree writes, a function word's or unit's letters too.
void collectClasses(const Row& row, std::vector<uint16_t>* out) {
  for (const Item& a : row) {
    out->push_back(a.drawnAs != 0 ? a.drawnAs : a.code);
    if (a.closingFence != 0) out->push_back(a.closingFence);
    if (const ink::GlyphClass* c = library().find(a.code))
      for (const ink::Allograph& g : c->allographs)
        if (g.spec->source == ink::Source::Word)
          for (const char* l = g.spec->ref; *l != '\0'; ++l) out->push_back(static_cast<unsigned char>(*l));
    for (const Row* r : {&a.upper, &a.lower, &a.degree}) collectClasses(*r, out);
    for (const auto& cells : a.cells)
      for (const Row& r : cells) collectClasses(r, out);
  }
}
std::vector<uint16_t> classesOf(const Row& tree) {
  std::vector<uint16_t> out;
  collectClasses(tree, &out);
  return out;
}

bool isReal(GlyphSource source) { return source == GlyphSource::kRealTrain || source == GlyphSource::kRealValidation; }

// A glyph of ink-tool points as polylines, its left edge where the templates have theirs.
Glyph asPolylines(const ink::Glyph& g, double dx = 0) {
  Glyph out;
  for (const ink::Stroke& stroke : g.strokes) {
    Polyline line;
    for (const ink::Point& p : stroke) line.push_back({p.x + dx, p.y});
    out.push_back(line);
  }
  return out;
}

// One real hand's glyph of a class where the hand wrote it: one of the writer's characters of the
// class, or a function word or unit of Latin letters in the hand's letters side by side.
std::optional<Glyph> realGlyphOf(HMC_SYMBOL_CODE code, const RealSource& real, const ink::RealHand& hand,
                                 std::mt19937& rng) {
  auto letter = [&](HMC_SYMBOL_CODE c) { return ink::handGlyph(real, hand, c, rng()); };
  std::vector<ink::Glyph> parts;
  if (auto g = letter(code)) {
    // An asterisk as an operator stands on the line's middle, as the library's do in formulas.
    if (code == '*') {
      float top = 1e9f, bottom = -1e9f;
      for (const ink::Stroke& stroke : g->strokes)
        for (const ink::Point& p : stroke) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
      const float dy = static_cast<float>(equalsMiddle()) - (top + bottom) / 2;
      for (ink::Stroke& stroke : g->strokes)
        for (ink::Point& p : stroke) p.y += dy;
    }
    parts.push_back(std::move(*g));
  } else {
    const ink::GlyphClass* c = library().find(code);
    const ink::Allograph* word = nullptr;
    if (c != nullptr)
      for (const ink::Allograph& a : c->allographs)
        if (a.spec->source == ink::Source::Word) word = &a;
    if (word == nullptr) return std::nullopt;
    for (const char* l = word->spec->ref; *l != '\0'; ++l) {
      auto g = letter(static_cast<unsigned char>(*l));
      if (!g) return std::nullopt;  // a letter the hand never wrote (or not a Latin one)
      parts.push_back(std::move(*g));
    }
  }
  // Side by side, as the library sets a word's letters: each from its own left edge, a small gap apart.
  Glyph out;
  double x = 0.05;
  for (const ink::Glyph& g : parts) {
    double left = 1e9, right = -1e9;
    for (const ink::Stroke& stroke : g.strokes)
      for (const ink::Point& p : stroke) left = std::min(left, static_cast<double>(p.x)), right = std::max(right, static_cast<double>(p.x));
    for (Polyline& line : asPolylines(g, x - left)) out.push_back(std::move(line));
    x += right - left + 0.12;
  }
  return out;
}

bool inWriterTable(HMC_SYMBOL_CODE code) {
  for (const HMC_CODE_LATEX& record : codeLatexTable)
    if (record.code == code && record.length > 0) return true;
  return false;
}

using hmc_vocab::isBigOperator;
// Words whose subscript stands below them (min, max, arg, argmin, argmax, inf, sup, lim, liminf,
// limsup); a superscript of theirs stays a superscript.
bool isWordWithSubscriptBelow(HMC_SYMBOL_CODE c) { return c >= 0x4E12 && c <= 0x4E21; }
bool isAccent(const Item& a) {
  const HMC_SYMBOL_CODE m = a.code;
  return (m == '-' || m == '.' || m == 0x2190 || m == 0x2192 || m == 0x2312) && !a.lower.empty() && a.upper.empty() &&
         a.cells.empty();
}

void writeRow(const Row& row, std::string* out);

HMC_SYMBOL_CODE closingOf(HMC_SYMBOL_CODE fence) { return fence == '(' ? ')' : fence == '[' ? ']' : fence == '{' ? '}' : fence; }
HMC_SYMBOL_CODE closingOf(const Item& matrix) { return matrix.closingFence != 0 ? matrix.closingFence : closingOf(matrix.code); }
// A matrix fence after \left or \right: the double bar is "\|".
std::string fenceText(HMC_SYMBOL_CODE fence) { return fence == 0x2016 ? "\\|" : std::string(1, static_cast<char>(fence)); }

void writeMatrix(const Item& a, std::string* out) {
  if (a.fenceOnly) {
    Row r = {makeItem(a.code, {}, {})};
    for (const Item& c : a.cells[0][0]) r.push_back(c);
    r.push_back(makeItem(closingOf(a.code), {}, {}));
    writeRow(r, out);
    return;
  }
  const bool system = a.code == '{';
  int last = 0;  // the largest column holding an element
  for (const auto& row : a.cells)
    for (size_t c = 0; c < row.size(); ++c)
      if (!row[c].empty()) last = std::max(last, static_cast<int>(c));
  auto repeat = [&](const char* text, int times) {
    for (int k = 0; k < times; ++k) *out += text;
  };
  *out += system ? "\\begin{equation}\\left\\{" : "\\left" + fenceText(a.code);
  if (!system) *out += "\\begin{matrix}";
  int previousRow = -1, previousColumn = -1;
  for (size_t r = 0; r < a.cells.size(); ++r)
    for (size_t c = 0; c < a.cells[r].size(); ++c) {
      if (a.cells[r][c].empty()) continue;
      const int row = static_cast<int>(r), column = static_cast<int>(c);
      if (system) {
        if (previousRow >= 0) *out += row == previousRow ? "\\ \\ \\ " : "\\\\";
      } else if (previousRow < 0) {
        repeat(" &", column);
      } else if (row == previousRow) {
        *out += "&";
        repeat(" &", column - previousColumn - 1);
      } else {
        repeat("& ", last - previousColumn);
        *out += "\\\\";
        repeat(" &", column);
      }
      *out += " ";
      writeRow(a.cells[r][c], out);
      *out += " ";
      previousRow = row;
      previousColumn = column;
    }
  if (system) {
    *out += "\\\\ \\right.\\end{equation}";
    return;
  }
  if (previousRow >= 0) repeat("& ", last - previousColumn);
  *out += "\\end{matrix}\\right" + fenceText(closingOf(a));
  // The matrix's scripts stand on its closing fence.
  if (!a.upper.empty()) *out += "^{" + writeLatex(a.upper) + "}";
  if (!a.lower.empty()) *out += "_{" + writeLatex(a.lower) + "}";
}

void writeItem(const Item& a, bool hasNext, std::string* out) {
  auto child = [&](const Row& r) {
    std::string s;
    writeRow(r, &s);
    return s;
  };
  const bool up = !a.upper.empty(), low = !a.lower.empty();
  const HMC_SYMBOL_CODE m = a.code;
  if (!a.cells.empty()) {
    writeMatrix(a, out);
    return;
  }
  if (m == '-' && up && low) {
    *out += "\\frac{" + child(a.upper) + "}{" + child(a.lower) + "}";
    return;
  }
  if (m == '-' && low && !up) {
    *out += "\\overline{" + child(a.lower) + "}";
    return;
  }
  if (m == '.' && low && !up) {
    *out += "\\dot{" + child(a.lower) + "}";
    return;
  }
  if ((m == 0x2190 || m == 0x2192) && low && !up) {
    *out += std::string(m == 0x2190 ? "\\overleftarrow{" : "\\overrightarrow{") + child(a.lower) + "}";
    return;
  }
  if (m == 0x2312 && low && !up) {
    *out += "\\wideparen{" + child(a.lower) + "}";
    return;
  }
  if (m == 0x221A && low) {
    *out += "\\sqrt";
    if (!a.degree.empty()) *out += "[" + child(a.degree) + "]";
    *out += "{" + child(a.lower) + "}";
    if (up) *out += "^{" + child(a.upper) + "}";
    return;
  }
  if (isBigOperator(m) && (up || low)) {
    char text[32];
    *out += std::string(text, static_cast<size_t>(hmcWriteSymbol(m, text)));
    if (low) *out += "_{" + child(a.lower) + "}";
    if (up) *out += "^{" + child(a.upper) + "}";
    return;
  }
  if (m == '(' || m == '[' || m == '{') {
    *out += m == '(' ? "\\left(" : (m == '[' ? "\\left[" : "\\left\\{");
  } else if (m == ')' || m == ']' || m == '}') {
    *out += m == ')' ? "\\right)" : (m == ']' ? "\\right]" : "\\right\\}");
  } else {
    char text[32];
    *out += std::string(text, static_cast<size_t>(hmcWriteSymbol(m, text)));
    if (m > 0x22 && inWriterTable(m) && !up && !low && hasNext && m != 0x4E28) *out += " ";
  }
  if (low) *out += "_{" + child(a.lower) + "}";
  if (up) *out += "^{" + child(a.upper) + "}";
}

void writeRow(const Row& row, std::string* out) {
  for (size_t i = 0; i < row.size(); ++i) writeItem(row[i], i + 1 < row.size(), out);
}

// --- Layout ---------------------------------------------------------------------------------------------

// One symbol placed on the page, its strokes in absolute input coordinates (before sampling).
struct Placed {
  HMC_SYMBOL_CODE code;
  std::vector<Polyline> strokes;
  HMC_SYMBOL_CODE drawn = 0;  // the glyph's class when it is not code's
  int denominatorEnd = -1;  // for a fraction bar: the index of the last symbol of its denominator
  int numeratorBegin = -1;  // and of the first of its numerator
  bool stretched = false;   // a bar, radical or fence drawn over others: kept level by writers
  bool real = false;        // a real hand's character: drawn again by the writer's pen alone
  bool inMatrix = false;
  int matrixRow = -1, matrixColumn = -1;
};

struct Box {
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
  void add(double x, double y) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  void add(const Box& b) {
    if (b.left <= b.right) {
      add(b.left, b.top);
      add(b.right, b.bottom);
    }
  }
};

Box boxOf(const std::vector<Placed>& placed, size_t from) {
  Box b;
  for (size_t i = from; i < placed.size(); ++i)
    for (const Polyline& p : placed[i].strokes)
      for (auto [x, y] : p) b.add(x, y);
  return b;
}

void shift(std::vector<Placed>* placed, size_t from, double dx, double dy, size_t to = SIZE_MAX) {
  for (size_t i = from; i < placed->size() && i < to; ++i)
    for (Polyline& p : (*placed)[i].strokes)
      for (auto& pt : p) {
        pt.first += dx;
        pt.second += dy;
      }
}

// The structure of a laid-out formula in symbol numbers.
struct Structure {
  struct Relation {
    int from, to, code;
  };
  std::vector<Relation> relations;  // as derived from the structure, one direction
  std::vector<std::vector<int>> rows;
  // Parts of bars and big operators: (owner, member, slot of the member naming the owner).
  struct Part {
    int owner, member, slot;
  };
  std::vector<Part> parts;
  std::vector<Part> bases;  // (base, script symbol, sup-base or sub-base slot); containers likewise
};

class Layout {
 public:
  Layout(std::mt19937* rng, const DrawOptions& o, Structure* s, const ink::Writer* writer,
         const RealSource* real = nullptr, const ink::RealHand* hand = nullptr)
      : rng_(*rng), o_(o), s_(*s), w_(writer), real_(real), hand_(hand) {}

  // Where each item of the formula's own row begins among the placed symbols (a writer's gaps move
  // an item with all it holds).
  const std::vector<size_t>& topItems() const { return topItems_; }

  // Places a row from x on the baseline at the given em size; returns the x after it.
  double row(const Row& r, double x, double baseline, double size, std::vector<Placed>* out) {
    std::vector<int> heads;
    const bool top = depth_++ == 0;
    for (const Item& a : r) {
      if (top) topItems_.push_back(out->size());
      x = item(a, x, baseline, size, out);
      if (head_ >= 0)
        heads.push_back(head_);
      else
        heads.insert(heads.end(), rowHeads_.begin(), rowHeads_.end());
    }
    s_.rows.push_back(heads);
    lastRow_ = heads;
    --depth_;
    return x;
  }

 private:
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  bool chance(double p) { return uniform(0, 1) < p; }
  // The real hand's glyph where it wrote the class (the next placed symbol is marked real), else the
  // source's.
  Glyph glyphFor(HMC_SYMBOL_CODE code) {
    realNext_ = false;
    if (real_ != nullptr) {
      if (std::optional<Glyph> g = realGlyphOf(code, *real_, *hand_, rng_)) {
        realNext_ = true;
        return *g;
      }
    }
    return glyphOf(code, o_.glyphs, rng_, w_);
  }

  double glyph(HMC_SYMBOL_CODE code, const Glyph& g, double x, double baseline, double size, double tall,
               std::vector<Placed>* out) {
    const double s = size * (1 + uniform(-o_.scale, o_.scale));
    // A writer's slant is in the writer's ink.
    const double slant = w_ != nullptr ? 0.0 : uniform(-o_.slant, o_.slant);
    Placed p{code, {}};
    p.real = realNext_;
    realNext_ = false;
    for (const Polyline& line : g) {
      Polyline placed;
      for (auto [u, v] : line) {
        const double y = baseline - (1 - v) * s * tall;
        placed.push_back({x + u * s + slant * (baseline - y), y});
      }
      p.strokes.push_back(placed);
    }
    out->push_back(p);
    return x + (glyphWidth(g) + 0.15) * s;
  }

  double item(const Item& a, double x, double baseline, double size, std::vector<Placed>* out) {
    const bool up = !a.upper.empty(), low = !a.lower.empty();
    if (!a.cells.empty()) return matrix(a, x, baseline, size, out);
    if (a.code == '-' && up && low) return fraction(a, x, baseline, size, out);
    if (a.code == 0x221A && low) return radical(a, x, baseline, size, out);
    if (isAccent(a)) return accent(a, x, baseline, size, out);
    if ((isBigOperator(a.code) || isWordWithSubscriptBelow(a.code)) && (up || low)) {
      const size_t first = out->size();
      const bool word = isWordWithSubscriptBelow(a.code);
      const double after = glyph(a.code, glyphFor(a.code), x, baseline, size, word ? 1 : 1.1, out);
      const Box op = boxOf(*out, first);
      const double centre = (op.left + op.right) / 2;
      double right = after;
      // A writer sets the limits beside the operator now and then, as scripts are set.
      const bool beside = w_ != nullptr && chance(w_->layout.limitsBeside);
      for (const Row* limit : {&a.upper, &a.lower}) {
        if (limit->empty()) continue;
        if (word && limit == &a.upper) {  // a word's superscript stays a superscript
          right = std::max(right, row(*limit, after - 0.1 * size, baseline - 0.55 * size, size * 0.6, out));
          level(static_cast<int>(first), 4, 5);
          continue;
        }
        const size_t begin = out->size();
        row(*limit, 0, 0, size * 0.55, out);
        const Box b = boxOf(*out, begin);
        const bool upper = limit == &a.upper;
        if (beside) {
          const double cy = upper ? op.top + 0.1 * (op.bottom - op.top) : op.bottom - 0.05 * (op.bottom - op.top);
          shift(out, begin, op.right + 0.08 * size - b.left, cy - (b.top + b.bottom) / 2);
          right = std::max(right, op.right + 0.08 * size + (b.right - b.left) + 0.15 * size);
        } else {
          const double dy = upper ? op.top - 0.12 * size - b.bottom : op.bottom + 0.12 * size - b.top;
          shift(out, begin, centre - (b.left + b.right) / 2, dy);
          right = std::max(right, centre + (b.right - b.left) / 2 + 0.15 * size);
        }
        if (word && !isBigOperator(a.code)) {
          // Words such as inf, sup and liminf: read with their limit below, built with it as a
          // subscript.
          for (size_t k = begin; k < out->size(); ++k) s_.relations.push_back({static_cast<int>(first), static_cast<int>(k), 2});
          for (int k : lastRow_) s_.bases.push_back({static_cast<int>(first), k, 7});
        } else {
          relateParts(static_cast<int>(first), begin, out->size(), upper ? 7 : 2, upper ? 6 : 1);
        }
      }
      head_ = static_cast<int>(first);
      return right;
    }
    const HMC_SYMBOL_CODE drawn = a.drawnAs != 0 ? a.drawnAs : a.code;
    const double next = glyph(a.code, glyphFor(drawn), x, baseline, size, 1, out);
    const int base = static_cast<int>(out->size()) - 1;
    out->back().drawn = drawn;
    double scripts = next;
    // The templates' scripts: a fixed raise, drop and size. A writer's: raised or dropped by a share
    // of the base as drawn, at a share of its size.
    double subBaseline = baseline + 0.3 * size, supBaseline = baseline - 0.55 * size;
    double subSize = size * 0.6, supSize = size * 0.6;
    if (w_ != nullptr) {
      const ink::LayoutHabits& h = w_->layout;
      const double drawn = size * ink::drawnHeight(a.code);
      subBaseline = baseline + h.scriptDrop * uniform(0.9, 1.1) * drawn;
      supBaseline = baseline - h.scriptRaise * uniform(0.9, 1.1) * drawn;
      subSize = h.scriptSize * uniform(0.94, 1.06) * drawn;
      supSize = h.scriptSize * uniform(0.94, 1.06) * drawn;
    }
    if (low) {
      scripts = std::max(scripts, row(a.lower, next - 0.1 * size, subBaseline, subSize, out));
      level(base, 3, 7);
    }
    if (up) {
      scripts = std::max(scripts, row(a.upper, next - 0.1 * size, supBaseline, supSize, out));
      level(base, 4, 5);
    }
    head_ = base;
    return scripts;
  }

  // The opening fence, the cells row by row, the closing fence, in that writing order; the fences
  // span the cells, which are centred in their columns and rows around the formula's axis.
  double matrix(const Item& a, double x, double baseline, double size, std::vector<Placed>* out) {
    const bool system = a.code == '{';
    const size_t open = out->size();
    out->push_back(Placed{a.code, {}});
    struct Cell {
      size_t begin, end;
      Box box;
    };
    std::vector<std::vector<Cell>> cells;
    size_t columns = 0;
    for (const auto& row : a.cells) {
      cells.emplace_back();
      columns = std::max(columns, row.size());
      for (const Row& content : row) {
        const size_t begin = out->size();
        if (!content.empty()) this->row(content, 0, 0, size, out);
        cells.back().push_back({begin, out->size(), boxOf(*out, begin)});
      }
    }
    std::vector<double> width(columns, 0.5 * size), height(cells.size(), 1.0 * size);
    for (size_t r = 0; r < cells.size(); ++r)
      for (size_t c = 0; c < cells[r].size(); ++c) {
        const Cell& cell = cells[r][c];
        if (cell.begin == cell.end) continue;
        width[c] = std::max(width[c], cell.box.right - cell.box.left);
        height[r] = std::max(height[r], cell.box.bottom - cell.box.top);
      }
    const double columnGap = (system ? 0.5 : 0.9) * size, rowGap = 0.5 * size;
    double total = 0;
    for (double h : height) total += h;
    total += rowGap * static_cast<double>(cells.size() - 1);
    const double top = baseline - 0.35 * size - total / 2;
    double bandTop = top, right = x + 0.6 * size;
    for (size_t r = 0; r < cells.size(); ++r) {
      double left = x + 0.6 * size;
      for (size_t c = 0; c < cells[r].size(); ++c) {
        const Cell& cell = cells[r][c];
        if (cell.begin != cell.end) {
          const double w = cell.box.right - cell.box.left, h = cell.box.bottom - cell.box.top;
          const double dx = (system ? left : left + (width[c] - w) / 2) - cell.box.left;
          shift(out, cell.begin, dx, bandTop + (height[r] - h) / 2 - cell.box.top, cell.end);
          for (size_t k = cell.begin; k < cell.end; ++k) {
            Placed& p = (*out)[k];
            p.inMatrix = !a.fenceOnly;
            p.matrixRow = a.fenceOnly ? -1 : static_cast<int>(r);
            p.matrixColumn = a.fenceOnly ? -1 : static_cast<int>(c);
          }
          right = std::max(right, left + width[c]);
        }
        left += width[c] + columnGap;
      }
      bandTop += height[r] + rowGap;
    }
    const double bottom = top + total;
    // A fence glyph spans 1.2 of its height from 0.05 over its top to 0.15 below its baseline.
    auto fence = [&](HMC_SYMBOL_CODE code, double at, size_t slot) {
      const double tall = (bottom - top + 0.4 * size) / (1.2 * size);
      std::vector<Placed> glyphOut;
      glyph(code, glyphFor(code), at, bottom + 0.2 * size - 0.15 * size * tall, size, tall, &glyphOut);
      (*out)[slot].strokes = glyphOut[0].strokes;
      (*out)[slot].real = glyphOut[0].real;
      (*out)[slot].inMatrix = !a.fenceOnly;
      (*out)[slot].stretched = true;
    };
    fence(a.code, x, open);
    double after = right + 0.3 * size;
    if (!system) {
      const size_t close = out->size();
      out->push_back(Placed{closingOf(a), {}});
      fence(closingOf(a), right + 0.25 * size, close);
      after = right + 0.75 * size;
      // The matrix's scripts on its closing fence, the upper one first as the writer writes them.
      const Box fenceBox = boxOf(*out, close);
      const int base = static_cast<int>(close);
      if (!a.upper.empty()) {
        after = std::max(after, row(a.upper, fenceBox.right + 0.05 * size, fenceBox.top + 0.3 * size, size * 0.6, out));
        level(base, 4, 5);
      }
      if (!a.lower.empty()) {
        after = std::max(after, row(a.lower, fenceBox.right + 0.05 * size, fenceBox.bottom + 0.1 * size, size * 0.6, out));
        level(base, 3, 7);
      }
    }
    head_ = static_cast<int>(open);
    return after;
  }

  // Numerator, bar, denominator, in that writing order; the bar spans both.
  double fraction(const Item& a, double x, double baseline, double size, std::vector<Placed>* out) {
    const double part = size * 0.85;
    const size_t numBegin = out->size();
    row(a.upper, 0, 0, part, out);
    const Box num = boxOf(*out, numBegin);
    const size_t barIndex = out->size();
    out->push_back(Placed{'-', {}});
    const size_t denBegin = out->size();
    row(a.lower, 0, 0, part, out);
    const Box den = boxOf(*out, denBegin);
    const double parts = std::max(num.right - num.left, den.right - den.left);
    const double width = parts + 0.3 * size;
    const double barY = baseline - 0.35 * size + uniform(-0.03, 0.03) * size;
    const double centre = x + width / 2;
    // The numerator goes above and the denominator below the bar, each centred.
    shift(out, numBegin, centre - (num.left + num.right) / 2, barY - 0.18 * size - num.bottom, barIndex);
    shift(out, denBegin, centre - (den.left + den.right) / 2, barY + 0.18 * size - den.top);
    // A writer's bar is shorter or longer than the parts it divides.
    const double barLength = w_ != nullptr ? parts * w_->layout.barReach * uniform(0.92, 1.08) : width - 0.1 * size;
    (*out)[barIndex].strokes = {{{centre - barLength / 2, barY}, {centre + barLength / 2, barY + uniform(-0.02, 0.02) * size}}};
    (*out)[barIndex].denominatorEnd = static_cast<int>(out->size()) - 1;
    (*out)[barIndex].numeratorBegin = static_cast<int>(numBegin);
    (*out)[barIndex].stretched = true;
    const int bar = static_cast<int>(barIndex);
    relateParts(bar, numBegin, barIndex, 7, 6);
    relateParts(bar, denBegin, out->size(), 2, 1);
    head_ = bar;
    return x + width + 0.15 * size;
  }

  // The radical in one stroke (tick, down, up, along the top), then its contents.
  double radical(const Item& a, double x, double baseline, double size, std::vector<Placed>* out) {
    const size_t sign = out->size();
    out->push_back(Placed{0x221A, {}});
    if (!a.degree.empty()) {
      // The degree sits small over the sign's tick, which moves right of it; it names the radical.
      const size_t first = out->size();
      // Written, the degree stands in the sign's upper crook, clear above where the tick begins; the
      // templates keep it lower.
      const double raise = o_.glyphs == GlyphSource::kTemplates ? 0.45 : 0.6;
      row(a.degree, x, baseline - raise * size, size * 0.5, out);
      for (int k : lastRow_) s_.bases.push_back({static_cast<int>(sign), k, 0});
      x = std::max(x, boxOf(*out, first).right - 0.1 * size);
    }
    const size_t begin = out->size();
    const double end = row(a.lower, x + 0.55 * size, baseline, size, out);
    // The contents' row is inside the radical; every symbol drawn within names it as its container.
    for (int k : lastRow_) s_.relations.push_back({static_cast<int>(sign), k, 5});
    for (size_t k = begin; k < out->size(); ++k) s_.parts.push_back({static_cast<int>(sign), static_cast<int>(k), 2});
    head_ = static_cast<int>(sign);
    const Box c = boxOf(*out, begin);
    const double top = c.top - 0.12 * size, bottom = std::max(c.bottom, baseline) + 0.05 * size;
    const double mid = bottom - 0.45 * (bottom - top);
    (*out)[sign].stretched = true;
    if (w_ != nullptr) {
      (*out)[sign].strokes = writerRadical(x, top, bottom, end, size);
    } else {
      (*out)[sign].strokes = {{{x, mid + 0.05 * size},
                               {x + 0.12 * size, mid - 0.03 * size},
                               {x + 0.25 * size, bottom},
                               {x + 0.45 * size, top},
                               {end, top}}};
    }
    if (a.upper.empty()) return end + 0.1 * size;
    const double after = row(a.upper, end, top + 0.1 * size, size * 0.6, out);
    level(static_cast<int>(sign), 4, 5);
    head_ = static_cast<int>(sign);
    return after;
  }

  // A writer's own radical sign (with or without its tick) over [x, x + 0.45 size] and from top to
  // bottom, its bar run on to the writer's reach over the radicand (which ends at `end`).
  std::vector<Polyline> writerRadical(double x, double top, double bottom, double end, double size) {
    const ink::GlyphClass* c = library().find(0x221A);
    if (c == nullptr) throw std::out_of_range("no glyph for the radical");
    const ink::Glyph g = library().writerGlyph(*c, *w_, rng_());
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const ink::Stroke& st : g.strokes)
      for (const ink::Point& p : st) minX = std::min<double>(minX, p.x), maxX = std::max<double>(maxX, p.x),
                                     minY = std::min<double>(minY, p.y), maxY = std::max<double>(maxY, p.y);
    // The sign's v (about 0.6 of the glyph's height wide) takes at most the sign's room; its own bar,
    // where it has one, runs on over the radicand and then to the writer's reach.
    const double sign = 0.45 * size, reach = x + sign + (end - x - sign) * w_->layout.radicalReach * uniform(0.95, 1.05);
    const double h = std::max(maxY - minY, 1e-3);
    const double sy = (bottom - top) / h, sx = std::min(sy, sign / 0.6);
    std::vector<Polyline> out;
    for (const ink::Stroke& st : g.strokes) {
      Polyline line;
      for (const ink::Point& p : st) line.push_back({x + (p.x - minX) * sx, top + (p.y - minY) * sy});
      out.push_back(line);
    }
    // The bar runs on from where the sign ends high, or is a stroke of its own from the sign's top.
    Polyline& last = out.back();
    if (last.back().second < top + 0.35 * (bottom - top) && last.back().first < reach)
      last.push_back({reach, top + uniform(-0.03, 0.03) * size});
    else
      out.push_back({{x + sign, top}, {reach, top + uniform(-0.03, 0.03) * size}});
    return out;
  }

  // An overline or accent, then the row under it, which stands on the outer row in its place: the
  // mark is off the row, above every symbol of its row.
  double accent(const Item& a, double x, double baseline, double size, std::vector<Placed>* out) {
    const size_t mark = out->size();
    out->push_back(Placed{a.code, {}});
    const size_t begin = out->size();
    const double end = row(a.lower, x, baseline, size, out);
    const std::vector<int> under = lastRow_;
    const Box c = boxOf(*out, begin);
    const double y = c.top - 0.15 * size, head = 0.1 * size;
    std::vector<Polyline>& strokes = (*out)[mark].strokes;
    if (a.code == '.') {
      const double cx = (c.left + c.right) / 2;
      strokes = {{{cx, y}, {cx + 0.01 * size, y + 0.01 * size}}};
    } else if (a.code == 0x2312) {
      Polyline arc;
      for (int k = 0; k <= 8; ++k) {
        const double t = M_PI * k / 8;
        arc.push_back({(c.left + c.right) / 2 - std::cos(t) * (c.right - c.left) / 2, y - std::sin(t) * 0.15 * size});
      }
      strokes = {arc};
    } else {
      strokes = {{{c.left, y}, {c.right, y + uniform(-0.02, 0.02) * size}}};
      if (a.code == 0x2192) strokes.push_back({{c.right - head, y - head}, {c.right, y}, {c.right - head, y + head}});
      if (a.code == 0x2190) strokes.push_back({{c.left + head, y - head}, {c.left, y}, {c.left + head, y + head}});
    }
    for (int k : under) s_.relations.push_back({static_cast<int>(mark), k, 2});
    for (size_t k = begin; k < out->size(); ++k) s_.parts.push_back({static_cast<int>(mark), static_cast<int>(k), 1});
    rowHeads_ = under;
    head_ = -1;
    return end;
  }

  // Every symbol placed from `begin` on gets the relation from owner and names it in slot.
  void relateParts(int owner, size_t begin, size_t end, int code, int slot) {
    for (size_t k = begin; k < end; ++k) {
      s_.relations.push_back({owner, static_cast<int>(k), code});
      s_.parts.push_back({owner, static_cast<int>(k), slot});
    }
  }
  // The symbols of the row just placed get the relation from base and name it in slot.
  void level(int base, int code, int slot) {
    for (int k : lastRow_) {
      s_.relations.push_back({base, k, code});
      s_.bases.push_back({base, k, slot});
    }
  }

  std::mt19937& rng_;
  const DrawOptions& o_;
  Structure& s_;
  const ink::Writer* w_;
  const RealSource* real_;
  const ink::RealHand* hand_;
  bool realNext_ = false;
  int depth_ = 0;
  std::vector<size_t> topItems_;
  int head_ = -1;
  std::vector<int> rowHeads_;  // what stands on the row for an accent: the row under it
  std::vector<int> lastRow_;
};

// The pen is sampled at a fixed rate, so the spacing of the points is its speed. A mark shorter than
// this (in ems) is a tap: the pen comes down and lifts again, leaving one to four points.
constexpr double kTapLength = 0.05;

// Where along a polyline (arc length from its start) each vertex lies, and how sharply the path
// turns there (0 straight on, pi back on itself).
struct Path {
  std::vector<double> at;
  std::vector<double> turn;
  double length = 0;
};

Path pathOf(const Polyline& line) {
  Path p;
  p.at.push_back(0);
  p.turn.push_back(0);
  for (size_t i = 1; i < line.size(); ++i) {
    p.length += std::hypot(line[i].first - line[i - 1].first, line[i].second - line[i - 1].second);
    p.at.push_back(p.length);
    double turn = 0;
    if (i + 1 < line.size()) {
      const double ax = line[i].first - line[i - 1].first, ay = line[i].second - line[i - 1].second;
      const double bx = line[i + 1].first - line[i].first, by = line[i + 1].second - line[i].second;
      if ((ax != 0 || ay != 0) && (bx != 0 || by != 0)) turn = std::abs(std::atan2(ax * by - ay * bx, ax * bx + ay * by));
    }
    p.turn.push_back(turn);
  }
  return p;
}

// The point at arc length d along a polyline.
std::pair<double, double> pointAt(const Polyline& line, const Path& p, double d) {
  for (size_t i = 1; i < line.size(); ++i) {
    if (d > p.at[i] && i + 1 < line.size()) continue;
    const double span = p.at[i] - p.at[i - 1];
    const double u = span > 0 ? std::clamp((d - p.at[i - 1]) / span, 0.0, 1.0) : 0.0;
    return {line[i - 1].first + u * (line[i].first - line[i - 1].first),
            line[i - 1].second + u * (line[i].second - line[i - 1].second)};
  }
  return line.front();
}

// The pen's speed at arc length d as a share of its top speed on the stroke: it sets off and lands
// slowly, and slows into a corner by as much as the path turns there. Lengths in ems.
double speedShare(const Path& p, double d, double em) {
  constexpr double kSlowest = 0.25;
  const double ramp = std::min(0.12 * em, p.length / 3);
  const double fromEnd = std::min(d, p.length - d);
  double share = fromEnd < ramp ? kSlowest + (1 - kSlowest) * std::max(0.0, fromEnd) / ramp : 1.0;
  const double reach = 0.1 * em;
  for (size_t i = 1; i + 1 < p.at.size(); ++i) {
    const double away = std::abs(d - p.at[i]);
    if (away >= reach || p.turn[i] == 0) continue;
    const double slowing = 0.75 * p.turn[i] / M_PI * (1 - away / reach);
    share = std::min(share, 1 - slowing);
  }
  return std::max(share, kSlowest);
}

constexpr double kTremorKeep = 0.9;

// Samples a polyline as a pen read at a fixed rate (its ends always kept), with jitter. The top
// speed grows with the square root of the stroke's length up to four ems (short marks are written
// slowly, long bars fast), varies per stroke and from sample to sample, and the pen rests for a sample or two where it
// comes down. A mark shorter than a tap is one to four points.
Stroke sample(const Polyline& line, const DrawOptions& o, std::mt19937& rng) {
  std::normal_distribution<double> noise(0.0, o.jitter);
  std::uniform_real_distribution<double> uniform(0, 1);
  // With library glyphs the deviation wanders along the stroke as a hand's does (each point keeps
  // most of the last one's), the ink the character models learnt; the templates' tests were written
  // against independent jitter, which zigzags a short bar.
  const double keep = o.glyphs == GlyphSource::kTemplates ? 0.0 : kTremorKeep;
  const double fresh = std::sqrt(1 - keep * keep);
  double dx = 0, dy = 0;
  bool first = true;
  Stroke out;
  auto put = [&](std::pair<double, double> at) {
    dx = first ? noise(rng) : keep * dx + fresh * noise(rng);
    dy = first ? noise(rng) : keep * dy + fresh * noise(rng);
    first = false;
    const int px = static_cast<int>(std::lround(at.first + dx));
    const int py = static_cast<int>(std::lround(at.second + dy));
    out.push_back({std::max(0, px), std::max(0, py)});
  };
  const double em = o.size;
  const Path p = pathOf(line);
  if (p.length < kTapLength * em) {
    // One point a time in ten, four a time in ten, else two or three, spread over the mark.
    const double r = uniform(rng);
    const int n = r < 0.1 ? 1 : (r < 0.45 ? 2 : (r < 0.9 ? 3 : 4));
    for (int k = 0; k < n; ++k) put(pointAt(line, p, n == 1 ? 0 : p.length * k / (n - 1)));
    return out;
  }
  const int hold = std::uniform_int_distribution<int>(0, 2)(rng);
  for (int k = 0; k < hold; ++k) put(line.front());
  put(line.front());
  const double top = o.step * em * std::min(2.0, std::sqrt(p.length / em)) * (0.8 + 0.45 * uniform(rng));
  for (double d = 0;;) {
    d += top * speedShare(p, d, em) * (0.8 + 0.4 * uniform(rng));
    if (d >= p.length) break;
    put(pointAt(line, p, d));
  }
  put(line.back());
  return out;
}

int inverse(int code) { return code >= 1 && code <= 5 ? code + 5 : (code >= 6 ? code - 5 : 0); }

// The true relations and link slots of a laid-out formula.
void truth(const Structure& s, Formula* f) {
  const size_t n = f->symbols.size();
  f->relation.assign(n, std::vector<int8_t>(n, 0));
  f->links.assign(n, {-1, -1, -1, -1, -1, -1, -1, -1});
  auto relate = [&](int i, int j, int code) {
    f->relation[static_cast<size_t>(i)][static_cast<size_t>(j)] = static_cast<int8_t>(code);
    f->relation[static_cast<size_t>(j)][static_cast<size_t>(i)] = static_cast<int8_t>(inverse(code));
  };
  for (const auto& r : s.relations) relate(r.from, r.to, r.code);
  for (const auto& row : s.rows)
    for (size_t a = 0; a < row.size(); ++a) {
      for (size_t b = a + 1; b < row.size(); ++b) relate(row[a], row[b], 1);
      if (a + 1 < row.size()) {
        f->links[static_cast<size_t>(row[a])][4] = static_cast<int16_t>(row[a + 1]);
        f->links[static_cast<size_t>(row[a + 1])][3] = static_cast<int16_t>(row[a]);
      }
    }
  for (const auto& b : s.bases) f->links[static_cast<size_t>(b.member)][static_cast<size_t>(b.slot)] = static_cast<int16_t>(b.owner);
  // Parts were recorded innermost first (inner parts are laid out within outer ones): the first owner
  // a symbol gets in a slot is the nearest.
  for (const auto& p : s.parts) {
    int16_t& slot = f->links[static_cast<size_t>(p.member)][static_cast<size_t>(p.slot)];
    if (slot < 0) slot = static_cast<int16_t>(p.owner);
  }
  auto centreY = [&](size_t k) { return (f->symbols[k].box.top + f->symbols[k].box.bottom) / 2; };
  for (size_t owner = 0; owner < n; ++owner)
    for (int slot : {6, 1}) {  // the part over the owner names it as below, the part under as above
      int best = -1;
      for (size_t k = 0; k < n; ++k) {
        if (f->links[k][static_cast<size_t>(slot)] != static_cast<int>(owner)) continue;
        const int d = std::abs(centreY(k) - centreY(owner));
        if (best < 0 || d < std::abs(centreY(static_cast<size_t>(best)) - centreY(owner))) best = static_cast<int>(k);
      }
      if (best >= 0) f->links[owner][slot == 6 ? 1 : 6] = static_cast<int16_t>(best);
    }
}

}  // namespace

const char* habitName(Habit habit) {
  switch (habit) {
    case Habit::kNone: return "none";
    case Habit::kLateDot: return "late dot";
    case Habit::kLateCrossbar: return "late crossbar";
    case Habit::kSplitBar: return "bar in two pieces";
  }
  return "?";
}

std::vector<uint16_t> Formula::ink() const {
  std::vector<uint16_t> out;
  for (const Stroke& s : strokes) {
    for (auto [x, y] : s) {
      out.push_back(static_cast<uint16_t>(x));
      out.push_back(static_cast<uint16_t>(y));
    }
    out.push_back(0xFFFF);
    out.push_back(0);
  }
  out.push_back(0xFFFF);
  out.push_back(0xFFFF);
  return out;
}

std::string writeLatex(const Row& tree) {
  std::string out;
  writeRow(tree, &out);
  return out;
}

namespace {

bool byWriters(GlyphSource source) {
  return source == GlyphSource::kWritersTrain || source == GlyphSource::kWritersHeldOut || source == GlyphSource::kFontsTrain ||
         source == GlyphSource::kFontsValidation || isReal(source);
}

// The writer a source's formulas are drawn by. The real sources' writer (its layout, and the symbols no
// hand wrote) draws in a handwriting font of the same side (the library's forms where the font lacks a
// class, or where the fonts are not installed: the tools refuse the font and real styles then).
ink::Style writerStyle(GlyphSource source) {
  switch (source) {
    case GlyphSource::kWritersHeldOut: return ink::Style::WriterHeldOut;
    case GlyphSource::kFontsTrain:
    case GlyphSource::kRealTrain: return ink::Style::FontTrain;
    case GlyphSource::kFontsValidation:
    case GlyphSource::kRealValidation: return ink::Style::FontValidation;
    default: return ink::Style::WriterTrain;
  }
}

// A writer's gaps and drifting, waving baseline over a laid-out formula: each item of the formula's
// own row moves with all it holds (a fraction's parts stay over each other).
void writerSpacing(std::vector<Placed>* placed, const std::vector<size_t>& items, const ink::LayoutHabits& h,
                   double size, std::mt19937& rng) {
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  // Writers space looser far more than they crowd symbols.
  const double gap = size * uniform(-0.4 * h.gap, h.gap), slope = uniform(-h.drift, h.drift);
  const double phase = uniform(0, 2 * M_PI), period = size * uniform(4, 10);
  double walk = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    walk += gap + size * uniform(-h.unevenGaps, h.unevenGaps);
    const size_t to = i + 1 < items.size() ? items[i + 1] : placed->size();
    shift(placed, items[i], walk, 0, to);
  }
  for (Placed& p : *placed)
    for (Polyline& line : p.strokes)
      for (auto& pt : line) pt.second += slope * pt.first + h.wave * size * std::sin(phase + pt.first / period * 2 * M_PI);
}

// A placed symbol's ink drawn by the writer, the symbol's size as the writer's glyph height; bars,
// radicals and fences keep level.
std::vector<Stroke> writerInk(const Placed& p, const ink::Writer& writer, double size, uint64_t seed) {
  Box b;
  for (const Polyline& line : p.strokes)
    for (auto [x, y] : line) b.add(x, y);
  const double em = std::clamp(std::max(b.bottom - b.top, 0.5 * (b.right - b.left)), 0.25 * size, 1.3 * size);
  ink::Glyph g;
  for (const Polyline& line : p.strokes) {
    ink::Stroke st;
    for (auto [x, y] : line) st.push_back({static_cast<float>(x / em), static_cast<float>(y / em)});
    g.strokes.push_back(std::move(st));
  }
  ink::Writer w = writer;
  if (p.stretched) {
    w.rotation *= 0.15f;
    w.slant *= 0.3f;
    w.warp *= 0.3f;
  }
  // A real hand's character keeps its shape: only the pen draws it again.
  const ink::Ink drawn = p.real ? ink::retime(g, w, {0.0f, 0.0f, static_cast<float>(em)}, seed)
                                : ink::synthesize(g, w, {0.0f, 0.0f, static_cast<float>(em)}, seed, p.drawn != 0 ? p.drawn : p.code);
  std::vector<Stroke> out;
  for (const auto& st : drawn.strokes) {
    Stroke s;
    for (const ink::InkPoint& q : st) s.push_back({q.x, q.y});
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace

Formula drawFormula(const Row& tree, const DrawOptions& options) {
  std::mt19937 rng(options.seed);
  std::vector<Placed> placed;
  Structure structure;
  const bool writers = byWriters(options.glyphs);
  const ink::Writer writer = writers ? ink::drawWriter(writerStyle(options.glyphs), options.seed * 0x9E3779B97F4A7C15ull + 0x7A1)
                                     : ink::Writer{};
  const RealSource* real = isReal(options.glyphs) ? &realSource(options.glyphs == GlyphSource::kRealValidation) : nullptr;
  const ink::RealHand hand = real != nullptr ? ink::drawRealHand(*real->index, real->sites, ink::mix64(options.seed ^ 0x5EA1ull),
                                                                 classesOf(tree))
                                             : ink::RealHand{};
  Layout layout(&rng, options, &structure, writers ? &writer : nullptr, real, real != nullptr ? &hand : nullptr);
  layout.row(tree, 2 * options.size, 3 * options.size, options.size, &placed);
  if (writers) writerSpacing(&placed, layout.topItems(), writer.layout, options.size, rng);

  Formula f;
  f.tree = tree;
  f.latex = writeLatex(tree);
  // Strokes in symbol order first, as (symbol, polyline) to be sampled, or (symbol, ink) a writer
  // drew; habits then move some of them later.
  struct Ref {
    int symbol;
    Polyline line;
    Stroke ink;
  };
  std::vector<Ref> order;
  std::vector<Habit> habits(placed.size(), Habit::kNone);
  for (size_t i = 0; i < placed.size(); ++i) {
    if (writers) {
      for (Stroke& st : writerInk(placed[i], writer, options.size, ink::sampleSeed(options.seed * 0x2545F491ull + 17, i)))
        order.push_back({static_cast<int>(i), {}, std::move(st)});
    } else {
      for (const Polyline& p : placed[i].strokes) order.push_back({static_cast<int>(i), p, {}});
    }
  }
  std::uniform_real_distribution<double> chance(0, 1);
  auto lastStrokeOf = [&](int symbol) {
    int last = -1;
    for (size_t k = 0; k < order.size(); ++k)
      if (order[k].symbol == symbol) last = static_cast<int>(k);
    return last;
  };
  // Moves the n-th stroke of a symbol behind the last stroke of another symbol.
  auto moveBehind = [&](int symbol, int nth, int after) {
    int seen = 0;
    for (size_t k = 0; k < order.size(); ++k) {
      if (order[k].symbol != symbol || seen++ != nth) continue;
      Ref moved = order[k];
      order.erase(order.begin() + static_cast<long>(k));
      order.insert(order.begin() + lastStrokeOf(after) + 1, moved);
      return;
    }
  };
  // A writer's dot is the stroke of fewest points; a template's is its second.
  auto dotOf = [&](int symbol) {
    if (!writers) return 1;
    int nth = 0, best = -1, k = 0;
    size_t fewest = SIZE_MAX;
    for (const Ref& r : order) {
      if (r.symbol != symbol) continue;
      if (r.ink.size() < fewest) fewest = r.ink.size(), best = k;
      ++k;
    }
    nth = best;
    return nth;
  };
  const ink::OrderHabits writerHabits = writers ? ink::orderHabits(writer) : ink::OrderHabits{};
  const int n = static_cast<int>(placed.size());
  for (int i = 0; i < n; ++i) {
    const HMC_SYMBOL_CODE c = placed[i].code;
    const double lateDot = writers ? std::max<double>(options.lateDot, writerHabits.lateDot) : options.lateDot;
    if ((c == 'i' || c == 'j') && i + 1 < n && chance(rng) < lateDot) {
      int strokes = 0;
      for (const Ref& r : order) strokes += r.symbol == i;
      if (!writers || strokes >= 2) {  // a writer who drew the letter in one stroke has no dot to add late
        moveBehind(i, dotOf(i), i + 1);
        habits[i] = Habit::kLateDot;
      }
    } else if ((c == 't' || c == 'f') && i + 1 < n && chance(rng) < options.lateCrossbar) {
      moveBehind(i, 1, i + 1);
      habits[i] = Habit::kLateCrossbar;
    } else if (c == '-' && placed[i].denominatorEnd > i && chance(rng) < options.splitBar) {
      // The bar stops at 60 % and goes on, after the denominator, from a little past that point.
      for (size_t k = 0; k < order.size(); ++k) {
        if (order[k].symbol != i) continue;
        if (writers) {
          Stroke& ink = order[k].ink;
          const size_t m = std::max<size_t>(1, ink.size() * 6 / 10);
          if (m + 1 >= ink.size()) break;
          Stroke rest(ink.begin() + static_cast<long>(m) + 1, ink.end());
          ink.resize(m);
          order.insert(order.begin() + lastStrokeOf(placed[i].denominatorEnd) + 1, Ref{i, {}, std::move(rest)});
          break;
        }
        const auto a = order[k].line.front(), b = order[k].line.back();
        const double mx = a.first + 0.6 * (b.first - a.first), my = a.second + 0.6 * (b.second - a.second);
        order[k].line = {a, {mx, my}};
        order.insert(order.begin() + lastStrokeOf(placed[i].denominatorEnd) + 1,
                     Ref{i, {{mx + 0.02 * options.size, my}, b}, {}});
        break;
      }
      habits[i] = Habit::kSplitBar;
    }
    // A writer's own place for a fraction's bar: before its numerator or after its denominator.
    if (writers && c == '-' && placed[i].numeratorBegin >= 0 && habits[i] == Habit::kNone) {
      const double u = chance(rng);
      std::vector<Ref> bar;
      for (size_t k = 0; k < order.size();) {
        if (order[k].symbol == i) {
          bar.push_back(order[k]);
          order.erase(order.begin() + static_cast<long>(k));
        } else {
          ++k;
        }
      }
      long at = lastStrokeOf(placed[i].numeratorBegin > 0 ? placed[i].numeratorBegin - 1 : -1) + 1;
      if (u < writerHabits.barFirst) {
        for (size_t k = 0; k < order.size(); ++k)
          if (order[k].symbol >= placed[i].numeratorBegin && order[k].symbol < i) {
            at = static_cast<long>(k);
            break;
          }
      } else if (u < writerHabits.barFirst + writerHabits.barLast) {
        at = lastStrokeOf(placed[i].denominatorEnd) + 1;
      } else {
        at = lastStrokeOf(i - 1) + 1;  // between: right after the numerator
      }
      order.insert(order.begin() + at, bar.begin(), bar.end());
    }
  }

  f.symbols.resize(placed.size());
  for (size_t i = 0; i < placed.size(); ++i) {
    f.symbols[i].code = placed[i].code;
    f.symbols[i].habit = habits[i];
    f.symbols[i].inMatrix = placed[i].inMatrix;
    f.symbols[i].real = placed[i].real;
    f.symbols[i].matrixRow = placed[i].matrixRow;
    f.symbols[i].matrixColumn = placed[i].matrixColumn;
    f.symbols[i].box = {0x7FFF, static_cast<int16_t>(0x8000), 0x7FFF, static_cast<int16_t>(0x8000)};
  }
  for (Ref& r : order) {
    Stroke s = writers ? std::move(r.ink) : sample(r.line, options, rng);
    FormulaSymbol& sym = f.symbols[static_cast<size_t>(r.symbol)];
    for (auto [x, y] : s)
      hmcUnion(&sym.box, {static_cast<int16_t>(x), static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(y)});
    sym.strokes.push_back(static_cast<int>(f.strokes.size()));
    f.strokes.push_back(std::move(s));
    f.strokeSymbol.push_back(r.symbol);
  }
  truth(structure, &f);
  return f;
}

namespace {

Row fromGrammar(const ink::FormulaRow& row) {
  Row out;
  for (const ink::FormulaNode& n : row) {
    Item a = makeItem(n.code, fromGrammar(n.upper), fromGrammar(n.lower));
    a.degree = fromGrammar(n.degree);
    for (const auto& cells : n.cells) {
      a.cells.emplace_back();
      for (const ink::FormulaRow& cell : cells) a.cells.back().push_back(fromGrammar(cell));
    }
    if (n.closingFence != closingOf(n.code)) a.closingFence = n.closingFence;
    if (n.drawnAs != 0x23AF) a.drawnAs = n.drawnAs;  // the generator draws long bars its own way
    out.push_back(std::move(a));
  }
  return out;
}

}  // namespace

Row grammarFormula(uint64_t seed, bool heldOut) {
  return grammarFormula(seed, heldOut ? ink::FormulaFamily::HeldOut : ink::FormulaFamily::Train);
}

Row grammarFormula(uint64_t seed, ink::FormulaFamily family) { return fromGrammar(ink::generateFormula(family, seed).tree); }

Item symbol(HMC_SYMBOL_CODE code) { return makeItem(code, {}, {}); }

Row text(const char* ascii) {
  Row r;
  for (const char* c = ascii; *c != '\0'; ++c) r.push_back(symbol(static_cast<HMC_SYMBOL_CODE>(*c)));
  return r;
}

Item fraction(Row numerator, Row denominator) { return makeItem('-', std::move(numerator), std::move(denominator)); }
Item radical(Row contents) { return makeItem(0x221A, {}, std::move(contents)); }
Item scripted(HMC_SYMBOL_CODE code, Row upper, Row lower) {
  Item i;
  i.code = code;
  i.upper = std::move(upper);
  i.lower = std::move(lower);
  return i;
}
Item matrix(HMC_SYMBOL_CODE fence, std::vector<std::vector<Row>> cells) {
  return makeItem(fence, {}, {}, std::move(cells), false);
}
Item tallBrackets(HMC_SYMBOL_CODE fence, Row contents) { return makeItem(fence, {}, {}, {{std::move(contents)}}, true); }

const char* matrixKindName(MatrixKind kind) {
  switch (kind) {
    case MatrixKind::kSquareBrackets: return "square brackets";
    case MatrixKind::kParentheses: return "parentheses";
    case MatrixKind::kBars: return "bars";
    case MatrixKind::kUpperTriangle: return "upper triangle";
    case MatrixKind::kDiagonal: return "diagonal";
    case MatrixKind::kSystem: return "equation system";
    case MatrixKind::kTallBrackets: return "tall brackets, no matrix";
  }
  return "?";
}

Formula randomMatrix(uint32_t seed, MatrixKind kind, const DrawOptions& options) {
  std::mt19937 rng(seed * 40503u + 7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char* letters = "abcdxyzmnk";
  auto element = [&]() -> Row {
    switch (pick(0, 5)) {
      case 0: return {symbol('-'), symbol(static_cast<HMC_SYMBOL_CODE>('1' + pick(0, 8)))};
      case 1: return {symbol(static_cast<HMC_SYMBOL_CODE>(letters[pick(0, 9)]))};
      case 2: return {symbol(static_cast<HMC_SYMBOL_CODE>('1' + pick(0, 8))), symbol(static_cast<HMC_SYMBOL_CODE>('0' + pick(0, 9)))};
      default: return {symbol(static_cast<HMC_SYMBOL_CODE>('0' + pick(0, 9)))};
    }
  };
  Row tree;
  const int n = pick(2, 3);
  std::vector<std::vector<Row>> cells(static_cast<size_t>(n), std::vector<Row>(static_cast<size_t>(n)));
  switch (kind) {
    case MatrixKind::kSquareBrackets:
    case MatrixKind::kParentheses:
    case MatrixKind::kBars: {
      const int columns = kind == MatrixKind::kBars ? n : pick(2, 3);
      for (auto& row : cells) {
        row.resize(static_cast<size_t>(columns));
        for (Row& c : row) c = element();
      }
      const HMC_SYMBOL_CODE fence = kind == MatrixKind::kSquareBrackets ? '[' : kind == MatrixKind::kParentheses ? '(' : '|';
      tree.push_back(matrix(fence, cells));
      break;
    }
    case MatrixKind::kUpperTriangle:
    case MatrixKind::kDiagonal:
      for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
          if (c == r || (kind == MatrixKind::kUpperTriangle && c > r)) cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = element();
      tree.push_back(matrix(pick(0, 1) == 0 ? '(' : '[', cells));
      break;
    case MatrixKind::kSystem: {
      std::vector<std::vector<Row>> rows;
      for (int r = 0; r < n; ++r) {
        Row eq = {symbol(static_cast<HMC_SYMBOL_CODE>('1' + pick(0, 8))), symbol('x'), symbol(pick(0, 1) == 0 ? '+' : '-'),
                  symbol('y'), symbol('='), symbol(static_cast<HMC_SYMBOL_CODE>('0' + pick(0, 9)))};
        rows.push_back({eq});
      }
      tree.push_back(matrix('{', rows));
      break;
    }
    case MatrixKind::kTallBrackets: {
      const Row top = {symbol(static_cast<HMC_SYMBOL_CODE>(letters[pick(0, 9)])), symbol('+'), symbol('1')};
      const Row bottom = {symbol(static_cast<HMC_SYMBOL_CODE>(letters[pick(0, 9)]))};
      tree.push_back(tallBrackets(pick(0, 1) == 0 ? '(' : '[', {fraction(top, bottom)}));
      tree.push_back(symbol('+'));
      tree.push_back(symbol(static_cast<HMC_SYMBOL_CODE>('1' + pick(0, 8))));
      break;
    }
  }
  DrawOptions o = options;
  o.seed = seed * 2654435761u + 3;
  return drawFormula(tree, o);
}

Formula randomFormula(uint32_t seed, const DrawOptions& options) {
  DrawOptions o = options;
  o.seed = seed * 2654435761u + 1;
  return drawFormula(grammarFormula(seed, false), o);
}

}  // namespace hmc_test
