// The formula generator: the LaTeX it states as truth follows the writer's rules, its ink matches
// its symbols, and its writing habits end up undone by ink preprocessing where the reordering passes
// apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "math/core/testing/formula_generator.h"
#include "tools/ink/formula_grammar.h"
#include "tools/ink/real_chars.h"
#include "math/core/hmc_preproc.h"

namespace {

using hmc_test::Item;
using hmc_test::Row;
using hmc_test::symbol;
using hmc_test::text;

TEST(FormulaGenerator, LatexFollowsTheWriter) {
  Item root3 = hmc_test::radical(text("x"));
  root3.degree = text("3");
  Item norm = hmc_test::matrix(0x2016, {{text("a")}});
  norm.upper = text("2");
  struct Case {
    const char* name;
    Row tree;
    const char* latex;
  } cases[] = {
      {"fraction", {hmc_test::fraction(text("a"), text("b"))}, "\\frac{a}{b}"},
      {"both scripts, lower first", {hmc_test::scripted('x', text("2"), text("1"))}, "x_{1}^{2}"},
      {"a table text before a symbol takes a blank", {symbol(0x3B1), symbol('x')}, "\\alpha x"},
      {"and none at the end", {symbol('x'), symbol(0x3B1)}, "x\\alpha"},
      {"a sum with both limits", {hmc_test::scripted(0x2211, text("n"), text("i")), symbol('a')}, "\\sum_{i}^{n}a"},
      {"a sum with a lower limit", {hmc_test::scripted(0x2211, {}, text("i"))}, "\\sum_{i}"},
      {"fences", text("(x)"), "\\left(x\\right)"},
      {"a function word", {symbol(0x4E01), symbol('x')}, "\\sin x"},
      {"a radical", {hmc_test::radical(text("2"))}, "\\sqrt{2}"},
      {"points and commas are their bytes", text("1.5,x"), "1.5,x"},
      {"times", {symbol('a'), symbol(0xD7), symbol('b')}, "a\\times b"},
      {"a scripted table text takes no blank", {hmc_test::scripted(0x3C0, text("2"), {}), symbol('r')}, "\\pi^{2}r"},
      {"a radical's degree", {root3}, "\\sqrt[3]{x}"},
      {"accents", {hmc_test::scripted('.', {}, text("x")), hmc_test::scripted(0x2192, {}, text("AB")),
        hmc_test::scripted(0x2312, {}, text("AB"))},
       "\\dot{x}\\overrightarrow{AB}\\wideparen{AB}"},
      {"a double-bar matrix with a script on its closing fence", {norm}, "\\left\\|\\begin{matrix} a \\end{matrix}\\right\\|^{2}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hmc_test::writeLatex(c.tree), c.latex);
  }
}

// The formulas come from the ink tools' grammar, whose writer is the engine's: both write the same text.
TEST(FormulaGenerator, GrammarFormulasAreWrittenAsTheGrammarWritesThem) {
  for (bool heldOut : {false, true})
    for (uint64_t seed = 0; seed < 5000; ++seed) {
      const ink::GeneratedFormula g = ink::generateFormula(heldOut ? ink::FormulaFamily::HeldOut : ink::FormulaFamily::Train, seed);
      ASSERT_EQ(hmc_test::writeLatex(hmc_test::grammarFormula(seed, heldOut)), g.truth.latex) << g.templateName;
    }
}

// Every formula of the grammar is drawn: each of its symbols, by the fonts' allographs where no
// template here draws it, with ink of its own.
TEST(FormulaGenerator, GrammarFormulasAreDrawnSymbolBySymbol) {
  std::map<HMC_SYMBOL_CODE, int> drawn;
  for (bool heldOut : {false, true})
    for (uint64_t seed = 0; seed < 1500; ++seed) {
      const ink::GeneratedFormula g = ink::generateFormula(heldOut ? ink::FormulaFamily::HeldOut : ink::FormulaFamily::Train, seed);
      hmc_test::DrawOptions o;
      o.seed = static_cast<uint32_t>(seed);
      const hmc_test::Formula f = hmc_test::drawFormula(hmc_test::grammarFormula(seed, heldOut), o);
      SCOPED_TRACE(f.latex);
      ASSERT_EQ(f.symbols.size(), g.truth.symbols.size());
      std::multiset<HMC_SYMBOL_CODE> want, got;
      for (const ink::TruthSymbol& t : g.truth.symbols) want.insert(t.code);
      for (const hmc_test::FormulaSymbol& sym : f.symbols) {
        got.insert(sym.code);
        ASSERT_FALSE(sym.strokes.empty());
        ASSERT_LE(sym.box.left, sym.box.right);
        ++drawn[sym.code];
      }
      ASSERT_EQ(got, want);
    }
  // U+23AF is how a long bar is drawn in the ink tools; the tree holds it as a bar.
  for (HMC_SYMBOL_CODE code : ink::mathClassCodes()) {
    if (code == 0x23AF) continue;
    EXPECT_GT(drawn[code], 0) << std::hex << code;
  }
}

// The real sources: the symbols people wrote on tablets come from real hands of the source's sites,
// the same for the same seed; classes the collection lacks (Greek, roots, fraction bars) are drawn by
// the writer. Read from the shared collection; skipped where it is absent.
TEST(FormulaGenerator, RealHandsWriteTheSymbolsTheyWrote) {
  if (!std::filesystem::exists(ink::realCharsDir(INK_UNIPEN_DIR) + "/unipen_1a.jsonl.gz"))
    GTEST_SKIP() << "the real writers' characters are not at " << ink::realCharsDir(INK_UNIPEN_DIR);
  for (hmc_test::GlyphSource source : {hmc_test::GlyphSource::kRealValidation, hmc_test::GlyphSource::kRealTrain}) {
    long real = 0, couldBe = 0, all = 0, words = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      hmc_test::DrawOptions o;
      o.seed = seed;
      o.glyphs = source;
      const hmc_test::Row tree = hmc_test::grammarFormula(seed, ink::FormulaFamily::School);
      const hmc_test::Formula f = hmc_test::drawFormula(tree, o);
      SCOPED_TRACE(f.latex);
      ASSERT_EQ(f.latex, hmc_test::writeLatex(tree));
      for (size_t i = 0; i < f.symbols.size(); ++i) {
        const hmc_test::FormulaSymbol& sym = f.symbols[i];
        ink::RealCategory category;
        const bool inCollection = ink::realCategoryOf(sym.code, &category);
        // A fraction bar (a dash with symbols below and above it) is drawn over its parts, never a
        // written dash.
        const auto& seen = f.relation[i];
        const bool bar = sym.code == '-' && std::find(seen.begin(), seen.end(), 2) != seen.end() &&
                         std::find(seen.begin(), seen.end(), 7) != seen.end();
        if (sym.real && sym.code < 0x80) { EXPECT_TRUE(inCollection) << sym.code; }
        if (bar) { EXPECT_FALSE(sym.real); }
        ASSERT_FALSE(sym.strokes.empty());
        real += sym.real && inCollection, couldBe += inCollection && !bar, ++all;
        words += sym.real && !inCollection;
      }
      if (seed <= 3) { ASSERT_EQ(hmc_test::drawFormula(tree, o).strokes, f.strokes); }
    }
    // Most symbols of the collection's classes are a hand's own (a writer wrote a few of each class);
    // every validation site has writers of all four categories, some training sites of one or two.
    const double share = static_cast<double>(real) / static_cast<double>(couldBe);
    EXPECT_GT(share, source == hmc_test::GlyphSource::kRealValidation ? 0.8 : 0.4) << real << " of " << couldBe;
    EXPECT_GT(words, 0) << "function words in a hand's letters";
  }
}

// Writers draw every family's formulas: each symbol with ink of its own (never a marker value), the
// same ink for the same seed, and the writers' habits differ: superscripts raised by different
// shares, bars before, between and after their parts.
TEST(FormulaGenerator, WritersDrawEveryFamilysFormulas) {
  std::vector<double> raise;
  int barFirst = 0, barBetween = 0, barLast = 0;
  for (hmc_test::GlyphSource source : {hmc_test::GlyphSource::kWritersTrain, hmc_test::GlyphSource::kWritersHeldOut})
    for (ink::FormulaFamily family : {ink::FormulaFamily::Train, ink::FormulaFamily::HeldOut, ink::FormulaFamily::School})
      for (uint32_t seed = 1; seed <= 150; ++seed) {
        hmc_test::DrawOptions o;
        o.seed = seed * 7919u;
        o.glyphs = source;
        const hmc_test::Row tree = hmc_test::grammarFormula(seed, family);
        const hmc_test::Formula f = hmc_test::drawFormula(tree, o);
        SCOPED_TRACE(f.latex);
        ASSERT_EQ(f.latex, hmc_test::writeLatex(tree));
        ASSERT_EQ(f.strokeSymbol.size(), f.strokes.size());
        for (size_t i = 0; i < f.symbols.size(); ++i) {
          ASSERT_FALSE(f.symbols[i].strokes.empty()) << i;
          for (int k : f.symbols[i].strokes) ASSERT_EQ(f.strokeSymbol[static_cast<size_t>(k)], static_cast<int>(i));
        }
        for (const hmc_test::Stroke& st : f.strokes) {
          ASSERT_FALSE(st.empty());
          for (auto [x, y] : st) ASSERT_TRUE(x >= 0 && x < 0xFFFF && y >= 0 && y < 0xFFFF);
        }
        if (seed <= 5) {
          const hmc_test::Formula again = hmc_test::drawFormula(tree, o);
          ASSERT_EQ(again.strokes, f.strokes);
        }
        // x^2: how far the 2 is raised, in heights of the x.
        for (size_t i = 0; i + 1 < f.symbols.size(); ++i) {
          const HMC_RECT& b = f.symbols[i].box;
          if (f.symbols[i].code == 'x' && f.symbols[i + 1].code == '2' && f.relation[i][i + 1] == 4)
            raise.push_back(double(b.bottom - f.symbols[i + 1].box.bottom) / std::max(1, b.bottom - b.top));
          if (f.symbols[i].code == '-' && i > 0 && f.relation[i][i - 1] == 6 + 1) {  // a bar and its numerator
            const int bar = f.symbols[i].strokes.front(), top = f.symbols[i - 1].strokes.front();
            int below = bar;
            for (size_t j = i + 1; j < f.symbols.size(); ++j)
              if (f.relation[i][j] == 2) below = std::min(below, f.symbols[j].strokes.front());
            (bar < top ? barFirst : bar > below ? barLast : barBetween) += 1;
          }
        }
      }
  ASSERT_GE(raise.size(), 30u);
  std::sort(raise.begin(), raise.end());
  EXPECT_GT(raise[raise.size() * 9 / 10] - raise[raise.size() / 10], 0.15);
  EXPECT_GT(barFirst, 0);
  EXPECT_GT(barBetween, 0);
  EXPECT_GT(barLast, 0);
}

TEST(FormulaGenerator, InkMatchesItsSymbolsAndSeed) {
  hmc_test::DrawOptions o;
  o.lateDot = o.lateCrossbar = o.splitBar = 0.5;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    const hmc_test::Formula f = hmc_test::randomFormula(seed, o);
    ASSERT_FALSE(f.symbols.empty());
    EXPECT_EQ(f.latex, hmc_test::writeLatex(f.tree));
    ASSERT_EQ(f.strokeSymbol.size(), f.strokes.size());
    size_t listed = 0;
    for (size_t i = 0; i < f.symbols.size(); ++i) {
      const hmc_test::FormulaSymbol& s = f.symbols[i];
      ASSERT_FALSE(s.strokes.empty()) << "symbol " << i;
      listed += s.strokes.size();
      int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
      for (int k : s.strokes) {
        EXPECT_EQ(f.strokeSymbol[static_cast<size_t>(k)], static_cast<int>(i));
        for (auto [x, y] : f.strokes[static_cast<size_t>(k)]) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
      EXPECT_EQ(s.box.left, left);
      EXPECT_EQ(s.box.right, right);
      EXPECT_EQ(s.box.top, top);
      EXPECT_EQ(s.box.bottom, bottom);
    }
    EXPECT_EQ(listed, f.strokes.size());
    const std::vector<uint16_t> ink = f.ink();
    EXPECT_EQ(ink[ink.size() - 2], 0xFFFF);
    EXPECT_EQ(ink.back(), 0xFFFF);
    // The same seed draws the same ink.
    EXPECT_EQ(hmc_test::randomFormula(seed, o).ink(), ink);
  }
  EXPECT_NE(hmc_test::randomFormula(1, o).ink(), hmc_test::randomFormula(2, o).ink());
}

// Small marks are written slowly by a pen read at a fixed rate, so they keep several points; only a
// dot (a tap, here also the dot of an i) has as few as a tiny-mark reading expects.
TEST(FormulaGenerator, SmallMarksKeepPointsAndDotsAreTaps) {
  struct Mark {
    HMC_SYMBOL_CODE code;
    int stroke;  // of the symbol
    size_t least, most;
  } const marks[] = {{',', 0, 8, 100}, {'.', 0, 1, 4}, {'i', 1, 1, 4}, {'-', 0, 4, 100}, {'1', 0, 4, 200}};
  std::map<HMC_SYMBOL_CODE, std::map<size_t, int>> seen;  // code: points -> strokes
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    hmc_test::DrawOptions o;
    o.seed = seed;
    const hmc_test::Formula f = hmc_test::drawFormula(text("1.5,i-2"), o);
    for (const Mark& m : marks)
      for (const hmc_test::FormulaSymbol& s : f.symbols) {
        if (s.code != m.code) continue;
        const size_t points = f.strokes[static_cast<size_t>(s.strokes[static_cast<size_t>(m.stroke)])].size();
        EXPECT_GE(points, m.least) << static_cast<char>(m.code);
        EXPECT_LE(points, m.most) << static_cast<char>(m.code);
        ++seen[m.code][points];
      }
  }
  // Taps vary in length, and every mark was found.
  EXPECT_GE(seen['.'].size(), 3u);
  for (const Mark& m : marks) EXPECT_EQ(seen.count(m.code), 1u) << static_cast<char>(m.code);
}

// Over a "1" drawn without jitter, slant or change of size: the pen moves less per sample near the
// corner at its top and near where it lifts than in the middle of its downstroke.
TEST(FormulaGenerator, PenSlowsIntoCornersAndAtPenUp) {
  hmc_test::DrawOptions o;
  o.jitter = o.slant = o.scale = 0;
  // The "1" starts the row at x 200 on the baseline 300 and is one em of 100 high: its corner is at
  // (225, 200) and its downstroke ends at (225, 300).
  double corner = 0, end = 0, middle = 0;
  int cornerGaps = 0, endGaps = 0, middleGaps = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    o.seed = seed;
    const hmc_test::Stroke s = hmc_test::drawFormula(text("1"), o).strokes.at(0);
    ASSERT_EQ(s.front(), std::make_pair(210, 215));
    ASSERT_EQ(s.back(), std::make_pair(225, 300));
    for (size_t k = 0; k + 1 < s.size(); ++k) {
      const double gap = std::hypot(s[k + 1].first - s[k].first, s[k + 1].second - s[k].second);
      if (gap == 0) continue;  // the pen resting where it came down
      const int x = s[k].first, y = s[k].second;
      if (std::hypot(x - 225, y - 200) < 8) {
        corner += gap;
        ++cornerGaps;
      } else if (x == 225 && y > 292) {
        end += gap;
        ++endGaps;
      } else if (x == 225 && y > 235 && y < 265) {
        middle += gap;
        ++middleGaps;
      }
    }
  }
  ASSERT_GT(cornerGaps, 0);
  ASSERT_GT(endGaps, 0);
  ASSERT_GT(middleGaps, 0);
  EXPECT_LT(corner / cornerGaps, 0.75 * middle / middleGaps);
  EXPECT_LT(end / endGaps, 0.75 * middle / middleGaps);
}

// Whether the strokes of each symbol written with a habit follow each other after preprocessing; the
// habit must have put them apart in writing order.
void expectHabitUndone(const Row& tree, hmc_test::DrawOptions o, hmc_test::Habit habit) {
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    o.seed = seed;
    const hmc_test::Formula f = hmc_test::drawFormula(tree, o);
    int withHabit = -1;
    for (size_t i = 0; i < f.symbols.size(); ++i)
      if (f.symbols[i].habit == habit) withHabit = static_cast<int>(i);
    ASSERT_GE(withHabit, 0);
    const std::vector<int>& own = f.symbols[static_cast<size_t>(withHabit)].strokes;
    ASSERT_GT(own.back() - own.front() + 1, static_cast<int>(own.size())) << "the habit left them together";

    std::vector<uint16_t> points = f.ink();
    std::vector<HMC_STROKE> strokes(HMC_MAX_STROKES);
    std::unique_ptr<HMC_SEG_HYPOTHESIS[]> hypotheses(new HMC_SEG_HYPOTHESIS[HMC_MAX_HYPOTHESES]());
    HMC_INK_CONTEXT c{};
    c.points = points.data();
    c.strokes = strokes.data();
    c.hypotheses = hypotheses.get();
    c.pointCount = static_cast<uint16_t>(points.size() / 2);
    ASSERT_EQ(hmcPreproc(&c, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(c.strokeCount, static_cast<int>(f.strokes.size()));
    std::vector<int> position(f.strokes.size());
    for (int k = 0; k < c.strokeCount; ++k) position[static_cast<size_t>(strokes[k].strokeNumber)] = k;
    std::vector<int> at;
    for (int k : own) at.push_back(position[static_cast<size_t>(k)]);
    std::sort(at.begin(), at.end());
    EXPECT_EQ(at.back() - at.front() + 1, static_cast<int>(at.size())) << f.latex;
  }
}

hmc_test::DrawOptions steadyHand() {
  hmc_test::DrawOptions o;
  o.jitter = 0.8;
  o.slant = 0.03;
  o.scale = 0.05;
  return o;
}

TEST(FormulaGenerator, LateDotFollowsItsStem) {
  hmc_test::DrawOptions o = steadyHand();
  o.lateDot = 1;
  expectHabitUndone({symbol('2'), symbol('i'), symbol('x'), symbol('+'), symbol('1')}, o, hmc_test::Habit::kLateDot);
}

TEST(FormulaGenerator, LateCrossbarFollowsItsStem) {
  hmc_test::DrawOptions o = steadyHand();
  o.lateCrossbar = 1;
  expectHabitUndone({symbol('2'), symbol('t'), symbol('x'), symbol('+'), symbol('1')}, o,
                    hmc_test::Habit::kLateCrossbar);
}

TEST(FormulaGenerator, BarInTwoPiecesIsJoined) {
  hmc_test::DrawOptions o = steadyHand();
  o.splitBar = 1;
  expectHabitUndone({hmc_test::fraction(text("a+b+c"), text("x+y+2")), symbol('='), symbol('1')}, o,
                    hmc_test::Habit::kSplitBar);
}

}  // namespace

namespace {

// The truth written with each formula: relations as a reader of the LaTeX derives them, mirrored,
// and the link slots. Symbols are numbered in the order they are begun (a fraction's numerator
// before its bar, a radical before its contents, a base before its scripts).
TEST(FormulaGenerator, TrueRelationsAndLinks) {
  struct Case {
    const char* name;
    Row tree;
    std::vector<std::vector<int>> relation;  // upper triangle rows i < j
    std::vector<std::array<int, 8>> links;
  } cases[] = {
      {"a row", text("a+b"), {{1, 1}, {1}}, {{-1, -1, -1, -1, 1, -1, -1, -1}, {-1, -1, -1, 0, 2, -1, -1, -1},
                                               {-1, -1, -1, 1, -1, -1, -1, -1}}},
      {"a fraction: numerator, bar, denominator", {hmc_test::fraction(text("a"), text("b"))}, {{2, 0}, {2}},
       {{-1, -1, -1, -1, -1, -1, 1, -1}, {-1, 0, -1, -1, -1, -1, 2, -1}, {-1, 1, -1, -1, -1, -1, -1, -1}}},
      {"both scripts", {hmc_test::scripted('x', text("2"), text("1"))}, {{3, 4}, {0}},
       {{-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, 0}, {-1, -1, -1, -1, -1, 0, -1, -1}}},
      {"a radical's row, and what follows it", {hmc_test::radical(text("2x")), symbol('y')}, {{5, 5, 1}, {1, 0}, {0}},
       {{-1, -1, -1, -1, 3, -1, -1, -1},
        {-1, -1, 0, -1, 2, -1, -1, -1},
        {-1, -1, 0, 1, -1, -1, -1, -1},
        {-1, -1, -1, 0, -1, -1, -1, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const hmc_test::Formula f = hmc_test::drawFormula(c.tree, hmc_test::DrawOptions{});
    const size_t n = f.symbols.size();
    ASSERT_EQ(n, c.links.size());
    for (size_t i = 0; i < n; ++i) {
      EXPECT_EQ(f.relation[i][i], 0);
      for (size_t j = i + 1; j < n; ++j) {
        const int want = c.relation[i][j - i - 1];
        EXPECT_EQ(f.relation[i][j], want) << i << " " << j;
        EXPECT_EQ(f.relation[j][i], want == 0 ? 0 : (want <= 5 ? want + 5 : want - 5));
      }
      for (size_t s = 0; s < 8; ++s) EXPECT_EQ(f.links[i][s], c.links[i][s]) << "symbol " << i << " slot " << s;
    }
  }
}

// Drawn with library glyphs, a ring or asterisk operator stands on the middle of its line, level
// with the equals sign, and a root's degree sits in the sign's upper crook, wholly above the middle
// of the sign, as people write them.
TEST(FormulaGenerator, LibraryOperatorsSitOnTheLineAndDegreesInTheCrook) {
  const auto middle = [](const HMC_RECT& b) { return (b.top + b.bottom) / 2.0; };
  for (hmc_test::GlyphSource source : {hmc_test::GlyphSource::kLibraryTrain, hmc_test::GlyphSource::kLibraryHeldOut})
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      hmc_test::DrawOptions o;
      o.seed = seed;
      o.glyphs = source;
      Row tree = text("a");
      tree.push_back(symbol(0x2218));
      for (const Item& a : text("b*c=")) tree.push_back(a);
      Item root = hmc_test::radical(text("y"));
      root.degree = text("n");
      tree.push_back(root);
      const hmc_test::Formula f = hmc_test::drawFormula(tree, o);
      ASSERT_EQ(f.symbols.size(), 9u);
      const double line = middle(f.symbols[5].box);  // the equals sign
      EXPECT_LT(std::abs(middle(f.symbols[1].box) - line), 0.12 * o.size) << "ring, seed " << seed;
      EXPECT_LT(std::abs(middle(f.symbols[3].box) - line), 0.12 * o.size) << "asterisk, seed " << seed;
      const HMC_RECT& sign = f.symbols[6].box;
      const HMC_RECT& degree = f.symbols[7].box;
      ASSERT_EQ(f.symbols[6].code, 0x221A);
      ASSERT_EQ(f.symbols[7].code, 'n');
      EXPECT_LT(degree.bottom, middle(sign)) << "degree, seed " << seed;
    }
}

}  // namespace
