// Whole-recognizer checks on generated ink.
#include "math/checks/recognition_checks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tools/ink/path_points.h"

namespace hmc_checks {

namespace {

// Turns generated formulas into ink, runs the recognition engine on it and keeps the answer in a
// form that checks can compare. The drawing functions build or grow a formula tree, draw it from a
// given seed and return x,y pairs, in which 0xFFFF in the x place marks the end of a stroke or of
// the ink. Recognizer loads a model once and feeds such ink to the engine; during a call, a
// thread-local pointer and a test hook catch the hypotheses behind the candidates. The describing
// and fence-checking functions then work on the answer's text.
constexpr uint16_t kMark = 0xFFFF;

// The hypotheses behind the candidates, as the engine's result hook reports them.
thread_local HMC_LATEX_RESULT* g_result = nullptr;
// The pointer is set only while recognize runs, so a result reported at another time is dropped.
// Being thread-local, it catches a result only when the hook runs on the thread that called
// recognize.
void keepResult(HMC_LATEX_RESULT* result, void*) {
  if (g_result != nullptr) *g_result = *result;
}

using hmc_test::Item;
using hmc_test::Row;
using hmc_test::text;

Row join(std::initializer_list<Row> parts) {
  Row out;
  for (const Row& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Row one(const Item& item) { return {item}; }
Row power(HMC_SYMBOL_CODE base, const char* exponent) { return one(hmc_test::scripted(base, text(exponent), {})); }

}  // namespace

Recognizer::Recognizer(const std::string& containerPath) : engine_(new HMC_ENGINE()) {
  std::ifstream in(containerPath, std::ios::binary);
  if (!in) return;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The image is held in whole 4-byte units, so up to three trailing bytes are dropped: a file of
  // 10 bytes gives 2 units and 8 bytes are copied. As a member, the buffer handed to HmcInitSized
  // outlives the constructor.
  image_.resize(bytes.size() / 4);
  std::memcpy(image_.data(), bytes.data(), image_.size() * 4);
  // The rectangle is set only after a successful init, and both calls must return 0 for the
  // recognizer to be ready.
  ready_ = HmcInitSized(image_.data(), image_.size() * 4, engine_.get()) == 0 &&
           HmcSetRect(2000, 1200, 126, engine_.get()) == 0;
}

// Ink holds two units a point, so half its size is the point count. The hook and g_result point at
// locals of this call; both are cleared before the first return, and a new early return must not
// slip in between.
Recognizer::Answer Recognizer::recognize(const std::vector<uint16_t>& ink) {
  Answer a;
  std::vector<uint16_t> output(HMC_OUTPUT_UNITS + 16, 0);
  std::vector<HMC_CHAR_INFO> report(HMC_REPORT_SYMBOLS);
  int16_t reported = 0;
  HMC_LATEX_RESULT result{};
  g_result = &result;
  const HMC_TEST_HOOKS hooks{keepResult, nullptr, nullptr};
  hmcSetTestHooks(&hooks);
  a.code = HmcRecog(ink.data(), static_cast<int32_t>(ink.size() / 2), engine_.get(), output.data(), report.data(),
                    &reported);
  hmcSetTestHooks(nullptr);
  g_result = nullptr;
  // On failure only the code is filled in; the candidates, report and hypotheses stay empty.
  if (a.code != 0) return a;
  std::u16string candidate;
  // A mark closes a candidate and a zero ends the list: x, mark, X, mark, 0 gives the two
  // candidates "x" and "X". Text with no mark after it is not added.
  for (size_t u = 0; u < output.size() && output[u] != 0; ++u) {
    if (output[u] == kMark) {
      a.candidates.push_back(candidate);
      candidate.clear();
    } else {
      candidate += static_cast<char16_t>(output[u]);
    }
  }
  // The count is clamped at both ends, so that a negative or too large one cannot move the end
  // iterator outside the report buffer.
  a.report.assign(report.begin(), report.begin() + std::max<int16_t>(0, std::min<int16_t>(reported, HMC_REPORT_SYMBOLS)));
  for (int c = 0; c < std::min<int>(result.count, 8); ++c) {
    const int h = result.hypothesisIndex[c];
    a.hypotheses.push_back(static_cast<int16_t>(h));
    std::vector<uint16_t> values;
    // An index out of range still adds an empty list below, which keeps symbols and hypotheses the
    // same length; describe walks both with one index.
    if (h >= 0 && h < HMC_MAX_HYPOTHESES) {
      const HMC_SEG_HYPOTHESIS& y = engine_->hypotheses[h];
      for (int s = 0; s < y.symbolCount && s < HMC_MAX_SYMBOLS; ++s) {
        const HMC_SEG_SYMBOL& sym = y.symbols[s];
        // A symbol takes 4 + 2n values: first stroke, last stroke, output index, n, then n codes
        // and n scores. With 3 candidates that is 10 values, and n tells a reader where the next
        // symbol starts.
        values.push_back(static_cast<uint16_t>(sym.firstStroke));
        values.push_back(static_cast<uint16_t>(sym.lastStroke));
        values.push_back(static_cast<uint16_t>(sym.outputIndex));
        const int n = std::max(0, std::min<int>(sym.candidateCount, HMC_SEG_CANDIDATES));
        values.push_back(static_cast<uint16_t>(n));
        values.insert(values.end(), sym.codes, sym.codes + n);
        values.insert(values.end(), sym.scores, sym.scores + n);
      }
    }
    a.symbols.push_back(values);
  }
  return a;
}

// Gives the best candidate one byte a unit, with '?' for units from 0x100 up, so pi (0x3C0) reads
// as '?'. No candidates gives an empty string.
std::string Recognizer::Answer::first() const {
  std::string out;
  if (candidates.empty()) return out;
  for (char16_t u : candidates[0]) out += u < 0x100 ? static_cast<char>(u) : '?';
  return out;
}

// Puts the whole answer on one line, so that two answers can be compared as strings. Units outside
// printable ASCII are written as hex, pi as \x03C0, and so stay distinct here, unlike in first().
std::string describe(const Recognizer::Answer& a) {
  std::string out = "code " + std::to_string(a.code);
  char buffer[32];
  for (const std::u16string& c : a.candidates) {
    out += " |";
    for (char16_t u : c) {
      if (u >= 0x20 && u < 0x7F) {
        out += static_cast<char>(u);
      } else {
        std::snprintf(buffer, sizeof buffer, "\\x%04X", static_cast<unsigned>(u));
        out += buffer;
      }
    }
  }
  out += " | report";
  for (const HMC_CHAR_INFO& r : a.report) {
    out += " [";
    for (int k = 0; k < r.strokeCount && k < HMC_REPORT_STROKES; ++k) out += std::to_string(r.strokes[k]) + ",";
    std::snprintf(buffer, sizeof buffer, " %d %d %d %d]", r.left, r.top, r.right, r.bottom);
    out += buffer;
  }
  for (size_t c = 0; c < a.symbols.size(); ++c) {
    out += " | h" + std::to_string(a.hypotheses[c]) + ":";
    for (uint16_t v : a.symbols[c]) out += " " + std::to_string(v);
  }
  return out;
}

// Adds grammar items to one row until the drawn formula has exactly the target count. The drawing
// seed stays fixed while the grammar seed moves on, through at most 400 seeds; if the count is not
// met by then, the result is an empty formula.
hmc_test::Formula grownFormula(uint32_t seed, Grow by, int target) {
  hmc_test::DrawOptions o;
  o.seed = seed;
  o.glyphs = hmc_test::GlyphSource::kLibraryHeldOut;
  const auto count = [by](const hmc_test::Formula& f) {
    return static_cast<int>(by == Grow::kSymbols ? f.symbols.size() : f.strokes.size());
  };
  Row tree;
  hmc_test::Formula drawn;
  for (uint32_t s = seed; s < seed + 400; ++s) {
    for (const Item& item : hmc_test::grammarFormula(s, true)) {
      Row longer = tree;
      longer.push_back(item);
      hmc_test::Formula f = hmc_test::drawFormula(longer, o);
      // An item that overshoots is skipped and the next one tried: with 4 symbols and a target of
      // 5, an item adding 2 is passed over and one adding 1 completes the row. The whole row is
      // redrawn for each try, because the count is taken from the drawing.
      if (count(f) > target || f.strokes.size() >= HMC_MAX_STROKES) continue;
      tree = std::move(longer);
      drawn = std::move(f);
      if (count(drawn) == target) return drawn;
    }
  }
  return hmc_test::Formula{};
}

// At most 300 + 90 + 50 + 60 = 500 samples, in a fixed order with distinct labels.
std::vector<Sample> answerSamples() {
  std::vector<Sample> out;
  const auto add = [&](const std::string& label, const hmc_test::Formula& f) {
    // Also leaves out the empty formula that grownFormula returns when it misses its target.
    if (!f.strokes.empty() && f.strokes.size() < HMC_MAX_STROKES) out.push_back({label, f.ink()});
  };
  hmc_test::DrawOptions o;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    o.seed = seed;
    o.glyphs = hmc_test::GlyphSource::kLibraryHeldOut;
    add("held-out " + std::to_string(seed), hmc_test::drawFormula(hmc_test::grammarFormula(seed, true), o));
  }
  for (uint32_t seed = 1000001; seed <= 1000090; ++seed) {
    o.seed = seed;
    o.glyphs = hmc_test::GlyphSource::kLibraryTrain;
    add("validation " + std::to_string(seed), hmc_test::drawFormula(hmc_test::grammarFormula(seed, false), o));
  }
  for (int target : {5, 10, 20, 30, 40})
    for (uint32_t k = 0; k < 10; ++k)
      add("symbols " + std::to_string(target) + " " + std::to_string(k), grownFormula(100 + 37 * k, Grow::kSymbols, target));
  for (int target : {8, 16, 32, 64, 96, 126})
    for (uint32_t k = 0; k < 10; ++k)
      add("strokes " + std::to_string(target) + " " + std::to_string(k), grownFormula(5000 + 41 * k, Grow::kStrokes, target));
  return out;
}

// Built once, on the first call, and shared by reference. The tests pick formulas by position
// (index 2 is x+1) and run over exactly 20, so inserting or reordering entries changes what they
// check.
const std::vector<CleanFormula>& cleanFormulas() {
  using hmc_test::fraction;
  using hmc_test::radical;
  using hmc_test::symbol;
  static const std::vector<CleanFormula> formulas = [] {
    const std::vector<std::pair<Row, uint32_t>> trees = {
        {join({power('x', "2"), text("+1")}), 1},
        {one(radical(text("x+1"))), 2},
        {text("x+1"), 3},
        {text("2x+3=7"), 4},
        {join({power('x', "2"), text("+3x-4=0")}), 5},
        {text("y=2x+1"), 6},
        {join({one(fraction(text("1"), text("2"))), text("+"), one(fraction(text("1"), text("3")))}), 7},
        {join({power('a', "2"), text("+"), power('b', "2"), text("="), power('c', "2")}), 8},
        {join({one(fraction(text("x"), text("2"))), text("=4")}), 9},
        {join({one(radical(text("16"))), text("=4")}), 10},
        {text("3(x+2)=12"), 11},
        {join({one(symbol(0x4E01)), text("x")}), 12},
        {join({text("f(x)="), power('x', "2")}), 13},
        {text("n+1"), 14},
        {join({power('2', "3"), text("=8")}), 15},
        {text("x-5=2"), 16},
        {join({one(symbol(0x3C0)), power('r', "2")}), 17},
        {join({one(symbol(0x3B1)), text("+"), one(symbol(0x3B2))}), 18},
        {one(fraction(text("a"), text("b"))), 19},
        {text("4x=12"), 20},
    };
    std::vector<CleanFormula> out;
    // The expected text is written from the same tree that is later drawn, so the two cannot drift
    // apart.
    for (const auto& [tree, seed] : trees) out.push_back({hmc_test::writeLatex(tree), tree, seed});
    return out;
  }();
  return formulas;
}

// Gives 40 speeds times 8 scales, 320 drawings. The step grows by a constant factor from speed to
// speed, so the default 0.06 falls midway between 0.03 and 0.12.
std::vector<Drawing> stabilityDrawings() {
  static const double scales[8] = {0.5, 0.6, 0.8, 1.0, 1.5, 2.0, 2.5, 4.0};
  std::vector<Drawing> out;
  for (int speed = 0; speed < 40; ++speed)
    for (int s = 0; s < 8; ++s) {
      // Pen travel from 0.03 to 0.12 em a sample (the generator's default is 0.06): a fast and a slow
      // pen, or sampling from 240 down to 60 points a second.
      const double step = 0.03 * std::pow(4.0, speed / 39.0);
      // Offsets spread over the unit square by the golden ratio's fractions.
      const int k = speed * 8 + s;
      // Drawing 0 is moved by (0.5, 0.25); drawing 1 by about (0.118, 0.005), since 1.118 and
      // 1.005 lose their whole part. Offsets below one unit change how coordinates round without
      // really moving the ink.
      const double dx = std::fmod(0.5 + k * 0.6180339887, 1.0), dy = std::fmod(0.25 + k * 0.7548776662, 1.0);
      out.push_back({step, scales[s], dx, dy});
    }
  return out;
}

std::vector<uint16_t> scaledInk(const std::vector<uint16_t>& ink, double scale, double dx, double dy) {
  std::vector<uint16_t> out = ink;
  for (size_t i = 0; i + 1 < out.size(); i += 2) {
    // Pairs that begin with the mark are copied as they are; scaling them would destroy the stroke
    // and ink ends.
    if (out[i] == kMark) continue;
    // With scale 0.5 and offset 0.5, 100 becomes 50.5 and rounds to 51. Scaled values must stay
    // below 0xFFFF, or an x could read as a mark.
    out[i] = static_cast<uint16_t>(std::lround(ink[i] * scale + dx));
    out[i + 1] = static_cast<uint16_t>(std::lround(ink[i + 1] * scale + dy));
  }
  return out;
}

// Draws x^{2}+1 with the default seed, pen step and jitter; only the glyph source is chosen.
std::vector<uint16_t> javaFormulaInk() {
  Row tree = {hmc_test::scripted('x', text("2"), {})};
  for (const Item& i : text("+1")) tree.push_back(i);
  hmc_test::DrawOptions o;
  o.glyphs = hmc_test::GlyphSource::kLibraryTrain;
  return hmc_test::drawFormula(tree, o).ink();
}

std::vector<uint16_t> drawClean(const CleanFormula& formula, const Drawing& drawing) {
  // Drawn 16 times as large without jitter, so that scaling down to the wanted size rounds once.
  constexpr int kFine = 16;
  hmc_test::DrawOptions o;
  o.seed = formula.seed;
  o.glyphs = hmc_test::GlyphSource::kLibraryTrain;
  o.size = 100 * kFine;
  o.jitter = 0;
  o.step = drawing.step;
  // At scale 2 the size of 1600 is multiplied by 2/16 and comes to 200.
  return scaledInk(hmc_test::drawFormula(formula.tree, o).ink(), drawing.scale / kFine, drawing.dx, drawing.dy);
}

std::vector<int> resamplingCounts() {
  std::vector<int> out;
  // Evenly spaced from 60 to 240, both included: k = 1 adds 4.6, rounded to 5, and gives 65.
  for (int k = 0; k < 40; ++k) out.push_back(60 + static_cast<int>(std::lround(180.0 * k / 39.0)));
  return out;
}

std::vector<uint16_t> resampledClean(const CleanFormula& formula, int pointsPerStroke, double scale) {
  // The path: drawn 16 times as large, without jitter, by a pen that reads a point every 0.005 em,
  // so that it follows the shape closely before it is read again.
  constexpr int kFine = 16;
  hmc_test::DrawOptions o;
  o.seed = formula.seed;
  o.glyphs = hmc_test::GlyphSource::kLibraryTrain;
  o.size = 100 * kFine;
  o.jitter = 0;
  o.step = 0.005;
  const hmc_test::Formula f = hmc_test::drawFormula(formula.tree, o);
  const double toInput = scale / kFine;
  std::vector<uint16_t> out;
  const auto put = [&](double x, double y) {
    out.push_back(static_cast<uint16_t>(std::lround(x * toInput)));
    out.push_back(static_cast<uint16_t>(std::lround(y * toInput)));
  };
  for (const hmc_test::Stroke& s : f.strokes) {
    // When evenlyAlong returns false, the stroke's first point is written instead, so the stroke
    // must not be empty.
    if (!ink::evenlyAlong(s, pointsPerStroke, put)) put(s.front().first, s.front().second);
    out.push_back(kMark);
    out.push_back(0);
  }
  // The pair of two marks ends the ink, while a mark with 0 ends a stroke.
  out.push_back(kMark);
  out.push_back(kMark);
  return out;
}

// Keeps a stack with one counter for each open brace group, because a \left must be closed in its
// own group. In \left(\frac{x}{2\right)} the \right meets the counter 0 of the group holding the
// 2, which drops to -1, and the check fails.
bool fencesBalanced(const std::string& latex) {
  // Open \left counts per brace group, innermost last.
  std::vector<int> open = {0};
  for (size_t i = 0; i < latex.size(); ++i) {
    const char c = latex[i];
    if (c == '\\') {
      // The letter test keeps \leftarrow from counting as a fence. Skipping 4 here and 1 in the
      // loop header moves past the 5 characters of \left, so a delimiter such as \{ is then read
      // as an escaped character and not as a group.
      if (latex.compare(i, 5, "\\left") == 0 && (i + 5 >= latex.size() || !std::isalpha(static_cast<unsigned char>(latex[i + 5])))) {
        ++open.back();
        i += 4;
      } else if (latex.compare(i, 6, "\\right") == 0 &&
                 (i + 6 >= latex.size() || !std::isalpha(static_cast<unsigned char>(latex[i + 6])))) {
        // Fails at once, because a later \left cannot pair with an earlier \right even if the
        // totals agree.
        if (--open.back() < 0) return false;
        i += 5;
      } else {
        ++i;  // an escaped character, such as \{ or \\, or the first letter of a command
      }
      continue;
    }
    if (c == '{') open.push_back(0);
    if (c == '}') {
      if (open.size() < 2 || open.back() != 0) return false;
      open.pop_back();
    }
  }
  return open.size() == 1 && open.back() == 0;
}

// The family changes with each k and the style after every third, so 12 consecutive values cover
// all 12 combinations: k = 7 gives HeldOut with kWritersTrain.
hmc_test::Formula mixedFormula(uint32_t k) {
  static const ink::FormulaFamily families[3] = {ink::FormulaFamily::Train, ink::FormulaFamily::HeldOut,
                                                 ink::FormulaFamily::School};
  static const hmc_test::GlyphSource styles[4] = {
      hmc_test::GlyphSource::kLibraryTrain, hmc_test::GlyphSource::kLibraryHeldOut,
      hmc_test::GlyphSource::kWritersTrain, hmc_test::GlyphSource::kWritersHeldOut};
  hmc_test::DrawOptions o;
  o.seed = 70001 + k;
  o.glyphs = styles[(k / 3) % 4];
  return hmc_test::drawFormula(hmc_test::grammarFormula(o.seed, families[k % 3]), o);
}

}  // namespace hmc_checks
