// The LaTeX reader: symbol numbers and relation entries of small texts, refusals, and reading back
// the LaTeX of generated formulas.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "math/core/testing/formula_generator.h"
#include "math/analysis/hmc_latex_reader.h"

namespace {

struct Read {
  std::unique_ptr<int32_t[][128]> rel{new int32_t[128][128]()};
  HMC_SYMBOL_CODE codes[128] = {};
  int count;
  explicit Read(const std::string& text) : count(hmcGetLatexRelation(text.c_str(), rel.get(), codes)) {}
  // Every non-zero entry as (a, b, value).
  std::vector<std::tuple<int, int, int>> entries() const {
    std::vector<std::tuple<int, int, int>> out;
    for (int a = 0; a < 128; ++a)
      for (int b = 0; b < 128; ++b)
        if (rel[a][b] != 0) out.emplace_back(a, b, rel[a][b]);
    return out;
  }
};

TEST(LatexReader, SymbolsAndRelations) {
  using E = std::tuple<int, int, int>;
  struct Case {
    const char* text;
    std::vector<HMC_SYMBOL_CODE> codes;
    std::vector<E> entries;
  } cases[] = {
      {"", {}, {}},
      {"x^{2}", {'x', '2'}, {E{0, 1, 4}}},
      {"\\frac{a}{b}", {'-', 'a', 'b'}, {E{0, 1, 7}, E{0, 2, 2}}},
      {"\\sqrt[3]{x}", {0x221A, '3', 'x'}, {E{0, 1, 100}, E{0, 2, 5}}},
      {"\\sum_{i=1}^{n}", {0x2211, 'i', '=', '1', 'n'},
       {E{0, 1, 2}, E{0, 2, 2}, E{0, 3, 2}, E{0, 4, 7}, E{1, 2, 1}, E{1, 3, 1}, E{2, 3, 1}}},
      {"\\sum\\nolimits_{i=1}^{n}", {0x2211, 'i', '=', '1', 'n'},
       {E{0, 1, 3}, E{0, 2, 3}, E{0, 3, 3}, E{0, 4, 4}, E{1, 2, 1}, E{1, 3, 1}, E{2, 3, 1}}},
      {"\\sum^{n}_{i}", {0x2211, 'i', 'n'}, {E{0, 1, 2}, E{0, 2, 7}}},  // the lower limit is created first
      {"a+b", {'a', '+', 'b'}, {E{0, 1, 1}, E{0, 2, 1}, E{1, 2, 1}}},
      {"\\left(x\\right)", {'(', 'x', ')'}, {E{0, 1, 1}, E{0, 2, 1}, E{1, 2, 1}}},
      {"\\overline{ab}", {'-', 'a', 'b'}, {E{0, 1, 2}, E{0, 2, 2}, E{1, 2, 1}}},
      {"\\overline{ab}c", {'-', 'a', 'b', 'c'},
       {E{0, 1, 2}, E{0, 2, 2}, E{1, 2, 1}, E{1, 3, 1}, E{2, 3, 1}}},
      {"\\lim_{x}", {0x4E19, 'x'}, {E{0, 1, 2}}},
      {"\\overset{ab}{c}", {'a', 'b', 'c'}, {E{0, 1, 1}, E{2, 0, 7}}},  // unequal: one pair only
      {"\\not\\exists x", {0x2204, 'x'}, {E{0, 1, 1}}},
      {"\\{x\\}\\,y", {'{', 'x', '}', 'y'},
       {E{0, 1, 1}, E{0, 2, 1}, E{0, 3, 1}, E{1, 2, 1}, E{1, 3, 1}, E{2, 3, 1}}},
      {"a\\", {'a'}, {}},  // a backslash at the end stops the reading before the row relations
      {"\\alpha x", {0x3B1, 'x'}, {E{0, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Read r(c.text);
    ASSERT_EQ(r.count, static_cast<int>(c.codes.size()));
    for (size_t k = 0; k < c.codes.size(); ++k) EXPECT_EQ(r.codes[k], c.codes[k]) << k;
    EXPECT_EQ(r.entries(), c.entries);
  }
}

TEST(LatexReader, RefusesWhatItCannotRead) {
  const std::string longest(511, 'x'), tooLong(512, 'x');
  struct Case {
    const char* name;
    std::string text;
    int result;
  } cases[] = {
      {"\\not\\in is not a listed pair", "\\not\\in", -1},
      {"\\mathbb has no code", "\\mathbb{R}", -1},
      {"\\not without a command", "\\not x", -1},
      {"a script without a base", "^{2}", -1},
      {"an unescaped &", "a&b", -1},
      {"a tilde", "a~b", -1},
      {"a byte above 0x7F", "a\xC3\xA9", -1},
      {"an unclosed group", "x^{2", -1},
      {"a group opening at the end", "x^{", -1},
      {"an unclosed degree", "\\sqrt[3{x}", -1},
      {"an unknown command", "\\foo", -1},
      {"511 characters are read, but 128 symbols at most", longest, -1},
      {"512 characters are refused", tooLong, -1},
      {"128 symbols are read", std::string(128, 'x'), 128},
      {"129 are refused", std::string(129, 'x'), -1},
      {"129 symbols through nested scripts", "x^{" + std::string(127, 'y') + "}z", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.text).count, c.result);
  }
  EXPECT_EQ(IsCommonSymbol('='), 1);
  EXPECT_EQ(IsCommonSymbol('&'), 0);
  EXPECT_EQ(IsCommonSymbol(0), 0);
  int p = 0;
  EXPECT_EQ(GetSubStr("\\frac {a} {b}c", &p), 0);
  EXPECT_EQ(p, 13);
  p = 0;
  EXPECT_EQ(GetSubStr("{a\\}b}c", &p), 0);  // an escaped brace does not close
  EXPECT_EQ(p, 6);
}

bool isFraction(const hmc_test::Item& a) { return a.code == '-' && !a.upper.empty() && !a.lower.empty(); }
// The symbols of a formula tree in the order the reader creates them (a fraction's bar, numerator and
// denominator; a radical, its degree, its contents, its superscript; otherwise a symbol, then its
// lower part, then its upper part) and in the order the generator draws them.
void readerOrderFixed(const hmc_test::Row& row, std::vector<const hmc_test::Item*>* out) {
  for (const hmc_test::Item& a : row) {
    out->push_back(&a);
    readerOrderFixed(a.degree, out);
    if (isFraction(a)) {
      readerOrderFixed(a.upper, out);
      readerOrderFixed(a.lower, out);
    } else {
      readerOrderFixed(a.lower, out);
      readerOrderFixed(a.upper, out);
    }
  }
}
void drawOrder(const hmc_test::Row& row, std::vector<const hmc_test::Item*>* out) {
  for (const hmc_test::Item& a : row) {
    // Big operators and the words with limits below them (min, max, inf, sup, lim, ...).
    const bool big = a.code == 0x2211 || a.code == 0x222B || a.code == 0x220F || a.code == 0x222E ||
                     (a.code >= 0x4E12 && a.code <= 0x4E21);
    if (isFraction(a)) {
      drawOrder(a.upper, out);
      out->push_back(&a);
      drawOrder(a.lower, out);
    } else if (big) {
      out->push_back(&a);
      drawOrder(a.upper, out);
      drawOrder(a.lower, out);
    } else {
      out->push_back(&a);
      drawOrder(a.degree, out);
      drawOrder(a.lower, out);
      drawOrder(a.upper, out);
    }
  }
}

// Whether the reader reads a formula back symbol for symbol: it refuses "\not\in", the double-struck
// sets and matrices, reads \wideparen and \overleftarrow as words, "\|" as "|", and the writer spells
// units, dx to dt, arc, argmin and argmax with several symbols.
bool readsBack(const hmc_test::Row& row) {
  for (const hmc_test::Item& a : row) {
    const HMC_SYMBOL_CODE c = a.code;
    const bool spelled = (c >= 0x4F01 && c <= 0x4F27) || (c >= 0x4E24 && c <= 0x4E28) || c == 0x4E15 || c == 0x4E16;
    const bool wordAccent = (c == 0x2312 || c == 0x2190) && !a.lower.empty();
    if (spelled || wordAccent || c == 0x2209 || c == 0x2016 || (c >= 0x2102 && c <= 0x2124) || !a.cells.empty()) return false;
    if (!readsBack(a.upper) || !readsBack(a.lower) || !readsBack(a.degree)) return false;
  }
  return true;
}

TEST(LatexReader, ReadsBackGeneratedFormulas) {
  hmc_test::DrawOptions o;
  int read = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    const hmc_test::Formula f = hmc_test::randomFormula(seed, o);
    SCOPED_TRACE(f.latex);
    if (f.latex.size() > 511 || f.symbols.size() > 128 || !readsBack(f.tree)) continue;
    ++read;
    std::vector<const hmc_test::Item*> byReader, byDrawing;
    readerOrderFixed(f.tree, &byReader);
    drawOrder(f.tree, &byDrawing);
    ASSERT_EQ(byDrawing.size(), f.symbols.size());
    std::map<const hmc_test::Item*, int> drawn;
    for (size_t k = 0; k < byDrawing.size(); ++k) drawn[byDrawing[k]] = static_cast<int>(k);
    const Read r(f.latex);
    ASSERT_EQ(r.count, static_cast<int>(byReader.size()));
    std::vector<int> g(byReader.size());
    for (size_t k = 0; k < byReader.size(); ++k) {
      EXPECT_EQ(r.codes[k], byReader[k]->code);
      g[k] = drawn.at(byReader[k]);
      ASSERT_EQ(f.symbols[static_cast<size_t>(g[k])].code, r.codes[k]);
    }
    // The reader writes one direction of each relation; with its mirror it is the generator's truth.
    for (int a = 0; a < r.count; ++a)
      for (int b = 0; b < r.count; ++b) {
        if (a == b) continue;
        const int truth = f.relation[static_cast<size_t>(g[static_cast<size_t>(a)])][static_cast<size_t>(g[static_cast<size_t>(b)])];
        const int forward = r.rel[a][b], backward = r.rel[b][a];
        if (forward == HMC_REL_DEGREE) {  // no spatial relation: the degree names its radical
          EXPECT_EQ(truth, 0);
          EXPECT_EQ(f.links[static_cast<size_t>(g[static_cast<size_t>(b)])][0], g[static_cast<size_t>(a)]);
          continue;
        }
        if (backward == HMC_REL_DEGREE) continue;
        const int mirrored = backward >= 1 && backward <= 5 ? backward + 5 : (backward >= 6 ? backward - 5 : 0);
        EXPECT_EQ(forward != 0 ? forward : mirrored, truth) << a << " " << b;
      }
  }
  EXPECT_GT(read, 80);
}

}  // namespace
