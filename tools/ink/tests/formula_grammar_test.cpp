// The formula grammar: the writer's LaTeX and the reader-order truth of hand-picked formulas, and the
// families' determinism, disjointness and coverage of the math classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tools/ink/formula_grammar.h"
#include "tools/ink/formula_ink.h"
#include "tools/ink/formula_layout.h"
#include "test_library.h"
#include "math/analysis/hmc_latex_reader.h"

namespace ink {
namespace {

FormulaNode s(uint16_t code, FormulaRow upper = {}, FormulaRow lower = {}) {
  FormulaNode n;
  n.code = code;
  n.upper = std::move(upper);
  n.lower = std::move(lower);
  return n;
}

FormulaRow text(const char* ascii) {
  FormulaRow r;
  for (const char* c = ascii; *c != '\0'; ++c) r.push_back(s(static_cast<uint16_t>(*c)));
  return r;
}

// One symbol a line: its code (the character when printable ASCII), its role and the number of its
// parent.
std::string describe(const FormulaTruth& t) {
  std::string out;
  char buffer[48];
  for (const TruthSymbol& sym : t.symbols) {
    if (sym.code > 0x20 && sym.code < 0x7F)
      std::snprintf(buffer, sizeof buffer, "%c", static_cast<char>(sym.code));
    else
      std::snprintf(buffer, sizeof buffer, "%04X", sym.code);
    out += buffer;
    out += std::string(" ") + formulaRoleName(sym.role);
    if (sym.parent >= 0) out += " of " + std::to_string(sym.parent);
    if (sym.cellRow >= 0) out += " [" + std::to_string(sym.cellRow) + "," + std::to_string(sym.cellColumn) + "]";
    out += "; ";
  }
  return out;
}

// The writing-order numbers of each symbol's strokes, one symbol after another in the reader's order.
std::string describeStrokes(const FormulaInk& ink) {
  std::string out;
  for (const std::vector<int>& strokes : ink.symbolStrokes) {
    for (size_t k = 0; k < strokes.size(); ++k) out += (k > 0 ? " " : "") + std::to_string(strokes[k]);
    out += "; ";
  }
  return out;
}

struct Case {
  const char* what;
  FormulaRow tree;
  const char* latex;
  const char* truth;
  // hfmath's leaves for the tree and the strokes of each symbol drawn on them in the held-out style
  // with seed 1 (reviewed on a sheet: which strokes make each symbol and in what order).
  const char* layout = nullptr;
  const char* strokes = nullptr;
};

TEST(FormulaGrammar, HandPickedFormulasWithTheirLatexAndTruth) {
  FormulaNode root = s(0x221A, {}, text("x"));
  root.degree = text("3");
  FormulaNode bar = s('-', text("x"), text("2"));
  FormulaNode matrix = s('(');
  matrix.cells = {{text("w"), text("x")}, {text("y"), text("z")}};
  matrix.closingFence = ')';
  FormulaNode system = s('{');
  system.cells = {{text("x=1")}, {text("y=2")}};
  const Case cases[] = {
      // The sign, the bar it runs on with over the radicand, and the degree written after them.
      {"a root with a degree", {root, s('+'), s('1')}, "\\sqrt[3]{x}+1",
       "221A main; 3 degree of 0; x radicand of 0; + main; 1 main; ",
       "s 0.125 0.25 1 2.25 \\sqrt\ns 1.125 0 1.25 0.5 \\bar\nc 1.125 0.5 1.25 2 x\nc 0 0.5 0.625 1 3\n"
       "c 2.375 0.5 1.625 2 +\nc 4 0.5 1.25 2 1\n",
       "0 1 2; 3; 4 5; 6 7; 8; "},
      {"a sum with limits", {s(0x2211, text("n"), text("i=1")), s('a', {}, text("i"))}, "\\sum_{i=1}^{n}a_{i}",
       "2211 main; i below of 0; = below of 0; 1 below of 0; n above of 0; a main; i subscript of 5; ",
       "s 0 1.5 3 3 \\sum\nc 0.1171875 4.5 0.609375 1.5 i\nc 0.7265625 4.5 1.21875 1.5 =\n"
       "c 1.9453125 4.5 0.9375 1.5 1\nc 0.9609375 0 1.078125 1.5 n\nc 3 2 1.3125 2 a\n"
       "c 4.3125 3.25 0.609375 1.5 i\n",
       "0 1 2; 3 4; 5 6; 7; 8 9; 10; 11 12; "},
      // The bar after its numerator.
      {"a fraction in a script", {s('e', {bar})}, "e^{\\frac{x}{2}}",
       "e main; - superscript of 0; x numerator of 1; 2 denominator of 1; ",
       "c 0 1.425 1.125 2 e\ns 1.125 1.275 0.796875 0.3 \\bar\nc 1.125 0 0.796875 1.275 x\n"
       "c 1.125 1.575 0.796875 1.275 2\n",
       "0; 3; 1 2; 4; "},
      // sin: s, the stem and dot of i, n; cos: c, o, s.
      {"a function word and its blank", {s(0x4E01), s('x'), s('+'), s(0x4E02, text("2")), s(0x03B8)},
       "\\sin x+\\cos^{2}\\theta", "4E01 main; x main; + main; 4E02 main; 2 superscript of 3; 03B8 main; ",
       "s 0 0.75 3.125 2 \\sin\nc 3.125 0.75 1.25 2 x\nc 4.375 0.75 1.625 2 +\ns 6 0.75 3.5 2 \\cos\n"
       "c 9.5 0 0.9375 1.5 2\ns 10.4375 0.75 1.1875 2 \\theta\n",
       "0 1 2 3; 4 5; 6 7; 8 9 10; 11; 12 13; "},
      {"both scripts, subscript first", {s('x', text("2"), text("1"))}, "x_{1}^{2}",
       "x main; 1 subscript of 0; 2 superscript of 0; "},
      {"a limit", {s(0x4E19, {}, {s('x'), s(0x2192), s('0')}), s('f')}, "\\lim_{x\\to 0}f",
       "4E19 main; x below of 0; 2192 below of 0; 0 below of 0; f main; "},
      {"a matrix", {matrix}, "\\left(\\begin{matrix} w & x \\\\ y & z \\end{matrix}\\right)",
       "( main; w cell of 0 [0,0]; x cell of 0 [0,1]; y cell of 0 [1,0]; z cell of 0 [1,1]; ) closing fence of 0; "},
      {"an equation system", {system},
       "\\begin{equation}\\left\\{ x=1 \\\\ y=2 \\\\ \\right.\\end{equation}",
       "{ main; x cell of 0 [0,0]; = cell of 0 [0,0]; 1 cell of 0 [0,0]; y cell of 0 [1,0]; = cell of 0 [1,0]; "
       "2 cell of 0 [1,0]; "},
      {"fences, an overline, a unit and arc without its blank",
       {s('('), s('-', {}, text("AB")), s(')'), s('5'), s(0x4F01), s(0x4E28), s('x')},
       "\\left(\\overline{AB}\\right)5km arcx",
       "( main; - main; A accented of 1; B accented of 1; ) main; 5 main; 4F01 main; 4E28 main; x main; "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FormulaTruth t = formulaTruth(c.tree);
    EXPECT_EQ(t.latex, c.latex);
    EXPECT_EQ(describe(t), c.truth);
    if (c.layout == nullptr) continue;
    std::istringstream answer(std::string("formula t\n") + c.layout + "end\n");
    const auto leaves = readLayouts(answer);
    std::vector<LayoutBox> boxes;
    std::string error;
    ASSERT_TRUE(placeSymbols(c.tree, leaves.at("t"), &boxes, &error)) << error;
    FormulaInk ink;
    ASSERT_TRUE(drawFormula(testLibrary(), t, boxes, Style::HeldOut, 1, &ink));
    EXPECT_EQ(describeStrokes(ink), c.strokes);
  }
}

TEST(FormulaGrammar, ThePreviousSymbolChainsEachRow) {
  // \frac{ab}{c}d: the bar and d share the main row; a and b the numerator, c alone below.
  const FormulaTruth t = formulaTruth({s('-', text("ab"), text("c")), s('d')});
  ASSERT_EQ(t.symbols.size(), 5u);
  const int previous[] = {-1, -1, 1, -1, 0};
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(t.symbols[k].previous, previous[k]) << k;
}

// A row from ASCII in which a comma between two digits is a drawn decimal comma (the point drawn as
// ',') and every other comma a plain one.
FormulaRow withDecimalCommas(const char* ascii) {
  FormulaRow r = text(ascii);
  auto digit = [](const FormulaNode& n) { return n.code >= '0' && n.code <= '9'; };
  for (size_t k = 1; k + 1 < r.size(); ++k)
    if (r[k].code == ',' && digit(r[k - 1]) && digit(r[k + 1])) {
      r[k].code = '.';
      r[k].drawnAs = ',';
    }
  return r;
}

TEST(FormulaGrammar, DecimalCommasAreTruthAsTheRecognizerWritesThem) {
  // The recognizer writes a comma inside a number as the point and keeps one that may separate a
  // list's items; the truth follows it, and the ink and hfmath's layout keep the comma as drawn.
  const struct {
    const char* drawn;
    const char* truth;
  } cases[] = {
      {"2,5", "2.5"},           {"x=12,5+1", "x=12.5+1"}, {"(x-2,5)", "(x-2.5)"}, {"a,2,5", "a,2,5"},
      {"(2,5)", "(2,5)"},       {"f(12,56)", "f(12,56)"}, {"[-2,5]", "[-2,5]"},   {"(123,4)", "(123.4)"},
      {"2,5,7", "2,5,7"},       {"1,2,5", "1,2,5"},       {"1.2,5", "1.2,5"},     {"2,5.3", "2,5.3"},
      {"x+2,5,y", "x+2,5,y"},
  };
  for (const auto& c : cases) {
    FormulaRow row = withDecimalCommas(c.drawn);
    keepListCommas(&row);
    const FormulaTruth t = formulaTruth(row);
    std::string codes, glyphs;
    for (const TruthSymbol& sym : t.symbols) {
      codes += static_cast<char>(sym.code);
      glyphs += static_cast<char>(sym.glyph);
    }
    EXPECT_EQ(codes, c.truth) << c.drawn;
    EXPECT_EQ(glyphs, c.drawn) << "drawn as written";
    EXPECT_EQ(hfmathLatex(row), c.drawn) << "laid out as drawn";
  }
  FormulaRow number = withDecimalCommas("x=12,5");
  keepListCommas(&number);
  EXPECT_EQ(formulaTruth(number).latex, "x=12.5");
  // Scripts and fraction parts are rows of their own: a comma there is judged by its own row.
  FormulaRow frac{s('-', withDecimalCommas("1,5"), withDecimalCommas("3,5")), s(','), s('2')};
  keepListCommas(&frac);
  EXPECT_EQ(formulaTruth(frac).latex, "\\frac{1.5}{3.5},2");

  // Generated formulas draw decimal commas, and their truth writes the point (or a list's comma).
  int drawnCommas = 0, asPoints = 0;
  for (uint64_t seed = 0; seed < 4000; ++seed) {
    const GeneratedFormula f = generateFormula(FormulaFamily::Train, seed);
    for (const TruthSymbol& sym : f.truth.symbols)
      if (sym.glyph == ',' && sym.code == '.') ++asPoints;
      else if (sym.glyph == ',') ++drawnCommas;
  }
  EXPECT_GT(asPoints, 100);
  EXPECT_GT(drawnCommas, 0);
}

TEST(FormulaGrammar, FamiliesAreDisjointDeterministicAndCoverTheirClasses) {
  const FormulaFamily families[] = {FormulaFamily::Train, FormulaFamily::HeldOut, FormulaFamily::School};
  std::set<std::string> allNames;
  size_t templates = 0;
  for (FormulaFamily family : families) {
    const std::vector<const char*> names = formulaTemplates(family);
    ASSERT_FALSE(names.empty());
    templates += names.size();
    allNames.insert(names.begin(), names.end());
  }
  EXPECT_EQ(allNames.size(), templates) << "a template name in two families";

  for (FormulaFamily family : families) {
    SCOPED_TRACE(familyName(family));
    const std::vector<const char*> list = formulaTemplates(family);
    const std::set<std::string> names(list.begin(), list.end());
    // The train and held-out families write every class; the school family exactly its own.
    const std::vector<uint16_t>& classes = family == FormulaFamily::School ? schoolClassCodes() : mathClassCodes();
    std::map<uint16_t, int> seen;
    std::set<std::string> templatesSeen;
    for (uint64_t seed = 0; seed < 20000; ++seed) {
      const GeneratedFormula f = generateFormula(family, seed);
      ASSERT_TRUE(names.count(f.templateName)) << f.templateName;
      templatesSeen.insert(f.templateName);
      ASSERT_FALSE(f.truth.symbols.empty());
      ASSERT_LT(f.truth.latex.size(), 512u) << f.truth.latex;  // the writer's buffer
      ASSERT_LE(f.truth.symbols.size(), 128u);
      for (const TruthSymbol& sym : f.truth.symbols) ++seen[sym.glyph];
      if (seed < 50) {
        const GeneratedFormula again = generateFormula(family, seed);
        EXPECT_EQ(again.truth.latex, f.truth.latex);
        EXPECT_EQ(describe(again.truth), describe(f.truth));
      }
    }
    EXPECT_EQ(templatesSeen.size(), names.size());
    for (uint16_t code : classes) EXPECT_GT(seen[code], 0) << std::hex << code;
    for (const auto& [code, count] : seen)
      EXPECT_TRUE(std::binary_search(classes.begin(), classes.end(), code)) << "outside the family's classes: " << std::hex << code;
  }
  // The school family's classes are math classes.
  for (uint16_t code : schoolClassCodes())
    EXPECT_TRUE(std::binary_search(mathClassCodes().begin(), mathClassCodes().end(), code)) << std::hex << code;
}

}  // namespace
}  // namespace ink

namespace ink {
namespace {

// The codes the reader gives for a symbol the writer spells out: units, differentials and "arc" as
// their letters (a micro unit as mu and its letter), argmin and argmax as two commands.
std::vector<uint16_t> readBackCodes(uint16_t code) {
  static const char* const kUnits[] = {"km", "hm", "dam", "dm", "cm", "mm", "\x01m", "ha", "hl", "dal", "dl", "cl", "ml", "\x01l",
                                       "kg", "hg", "dag", "dg", "cg", "mg", "\x01g", "ms", "\x01s", "GHz", "MHz", "kHz", "Hz"};
  const char* letters = nullptr;
  if (code >= 0x4F01 && code <= 0x4F27) letters = kUnits[(code >> 4 & 0xF) * 10 + (code & 0xF) - 1];
  if (code >= 0x4E24 && code <= 0x4E27) letters = code == 0x4E24 ? "dx" : code == 0x4E25 ? "dy" : code == 0x4E26 ? "dz" : "dt";
  if (code == 0x4E28) letters = "arc";
  if (code == 0x4E15 || code == 0x4E16) return {0x4E14, static_cast<uint16_t>(code == 0x4E15 ? 0x4E12 : 0x4E13)};  // \arg\min
  // The writer's "\|" for a double bar: the reader drops a backslash before a sign and reads "|".
  if (code == 0x2016) return {'|'};
  if (letters == nullptr) return {code};
  std::vector<uint16_t> out;
  for (const char* c = letters; *c != '\0'; ++c) out.push_back(*c == '\x01' ? 0x03BC : static_cast<uint16_t>(*c));
  return out;
}

// What the reader refuses: "\not\in", the double-struck sets and matrices (and equation systems).
bool readable(const FormulaTruth& t) {
  for (const TruthSymbol& s : t.symbols)
    if (s.code == 0x2209 || (s.code >= 0x2102 && s.code <= 0x2124 && s.code != 0x2190) || s.role == FormulaRole::Cell)
      return false;
  return true;
}

TEST(FormulaGrammar, TheReaderReadsTheTruthCodesBack) {
  int read = 0, failures = 0;
  std::map<uint16_t, int> mismatches;
  for (FormulaFamily family : {FormulaFamily::Train, FormulaFamily::HeldOut, FormulaFamily::School})
    for (uint64_t seed = 0, start = read; read - start < 5000; ++seed) {
      const GeneratedFormula f = generateFormula(family, seed);
      if (!readable(f.truth)) continue;
      ++read;
      std::vector<uint16_t> expected;
      for (const TruthSymbol& s : f.truth.symbols)
        for (uint16_t c : readBackCodes(s.code)) expected.push_back(c);
      static int32_t relation[128][128];
      HMC_SYMBOL_CODE codes[128];
      const int n = hmcGetLatexRelation(f.truth.latex.c_str(), relation, codes);
      if (n != static_cast<int>(expected.size())) {
        ADD_FAILURE() << f.truth.latex << " read as " << n << " symbols, not " << expected.size();
        if (++failures > 10) return;
        continue;
      }
      for (int k = 0; k < n; ++k)
        if (codes[k] != expected[static_cast<size_t>(k)]) ++mismatches[expected[static_cast<size_t>(k)]];
      if (n != static_cast<int>(f.truth.symbols.size())) continue;  // spelled-out symbols shift the numbers
      // The structure: each symbol as seen from its row's owner, and from the symbol before it.
      for (size_t k = 0; k < f.truth.symbols.size(); ++k) {
        const TruthSymbol& s = f.truth.symbols[k];
        // The reader keeps an accent off the row (its argument stands on the row in its place).
        auto isAccent = [&](int a) {
          const size_t n1 = static_cast<size_t>(a) + 1;
          return a >= 0 && n1 < f.truth.symbols.size() && f.truth.symbols[n1].role == FormulaRole::Accented &&
                 f.truth.symbols[n1].parent == a;
        };
        if (s.previous >= 0 && !isAccent(static_cast<int>(k)) && !isAccent(s.previous)) { EXPECT_EQ(relation[s.previous][k], 1) << f.truth.latex << " symbol " << k; }
        if (s.parent < 0) continue;
        const uint16_t owner = f.truth.symbols[static_cast<size_t>(s.parent)].code;
        if (s.role == FormulaRole::Accented && (owner == 0x2312 || owner == 0x2190)) continue;  // read as plain words
        int want = 0;
        switch (s.role) {
          case FormulaRole::Numerator: case FormulaRole::Above: want = 7; break;
          case FormulaRole::Denominator: case FormulaRole::Below: case FormulaRole::Accented: want = 2; break;
          case FormulaRole::Radicand: want = 5; break;
          case FormulaRole::Degree: want = 100; break;
          case FormulaRole::Superscript: want = 4; break;
          case FormulaRole::Subscript: want = 3; break;
          default: break;
        }
        EXPECT_EQ(relation[s.parent][k], want) << f.truth.latex << " symbol " << k << " " << formulaRoleName(s.role);
        if (HasFailure() && ++failures > 10) return;
      }
      for (auto& row : relation) std::fill(std::begin(row), std::end(row), 0);
    }
  for (const auto& [code, count] : mismatches) ADD_FAILURE() << std::hex << code << " read back otherwise " << std::dec << count << " times";
}

}  // namespace
}  // namespace ink
