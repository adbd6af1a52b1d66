// The expression grammar check: tokens, rewrites, the parse with its rejections and extra shapes,
// equation systems and matrices, and the look-alike pairs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "math/analysis/hmc_grammar.h"

namespace {

std::string tokens(const char* text) {
  char t[HMC_GRAMMAR_MAX_TOKENS + 1];
  hmcTokenizeLatex(text, t);
  return t;
}

TEST(Grammar, TokenClasses) {
  const struct {
    const char* text;
    const char* tokens;
  } cases[] = {
      {"x+1", "spd"},
      {"\\frac{1}{2}", "f{d}{d}"},
      {"0.\\dot{3}", "d.w{d}"},
      {"-5", "-d"},
      {"a-5", "spd"},                      // after an operand the minus is binary
      {"(-x)", "(-s)"},                    // after an opening bracket it is a sign
      {"\\cosh x\\cos", "csc"},            // the longer function word first
      {"\\infty+\\infty", "is"},           // "+\infty" is one operand
      {"\\inf \\int \\in", "-cp"},         // prefix word, big operator, set relation
      {"\\left(\\right]\\left\\{\\}", "(]lr"},
      {"\\sqrt[3]{x}", "t{s}"},            // the degree is skipped
      {"\\sqrt[abcdefghijk]{x}", "ts]{s}"},  // no "]" within 9: "[abcdefghij" skipped
      {"\\sqrt[ab", "t"},                  // the skip stops at the end of the text
      {"5^{\\circ}\\%\\|", "d%%v"},
      {"\\alpha\\beta", "ss"},
      {"x \\neq y", "sos"},
      // Symbols the writer puts out beyond the listed ones take the class of the symbol they stand for.
      {"x\\in \\mathbb{R}", "sps"},
      {"a\\to b\\rightarrow c\\ge 0", "sososod"},
      {"5\\euro \\notin A", "dsps"},
      {"\\sup x\\prime", "cs'"},
      {"\\left|x\\le y", "\\s|sos"},  // a command ends with its letters: "\left" is no "\le"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(tokens(c.text), c.tokens);
  }
}

TEST(Grammar, AtMost86Tokens) {
  std::string text;
  for (int k = 0; k < 50; ++k) text += "x+";
  EXPECT_EQ(tokens(text.c_str()).size(), 86u);
  // Cut after 86 tokens, the text ends in "+": 43 pairs "x+" read as an operand and an operator.
  EXPECT_EQ(hmcIsCorrectNonMatrix(text.c_str()), 0);
  EXPECT_EQ(hmcIsCorrectNonMatrix((text + "x").c_str()), 0);
  std::string even;
  for (int k = 0; k < 43; ++k) even += "x+";
  even += "y";  // 87 tokens: the cut drops the final y
  EXPECT_EQ(hmcIsCorrectNonMatrix(even.c_str()), 0);
}

TEST(Grammar, Expressions) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"x+1", 1},
      {"x+", 0},
      {"2x", 1},           // juxtaposition
      {"x2", 0},           // a letter run followed by a number
      {"x_{2}", 1},
      {"x_{a2}", 1},       // a letter run followed by a number inside a subscript after s_{
      {"\\frac{1}{2}", 1},
      {"(1,2)", 1},        // "," acts as an operator
      {"[a,b)", 1},        // fails the grammar, passes as an interval
      {"[a,b,c)", 0},
      {"+5", 1},           // the two-token shape
      {" +x", 1},
      {"+(5)", 0},
      {"-5", 1},           // a prefix minus
      {"0.\\dot{3}", 1},   // d . w { d } -> d . w -> a
      {"1.5", 1},
      {"\\sqrt x", 0},     // t not followed by {
      {"\\sqrt{x}", 1},
      {"\\sqrt[3]{x}", 1},
      {"x=1,", 1},         // a trailing comma
      {"x=1,,", 0},
      {"3!", 1},
      {"3!!", 0},
      {"5\\%\\%", 0},
      {"x\\infty", 0},     // a letter run followed by infinity
      {"\\overline{2}", 0},
      {"\\overline{x}", 1},
      {"x=5_{2}", 0},      // an operator, a number and a subscript
      {"5_{2}", 0},        // a leading number with a subscript
      {"|x|", 1},
      {"\\|x\\|", 1},
      {"\\sin x", 1},
      {"\\sin^{2}x", 1},
      {"\\lim_{x\\to0}x", 1},
      {"\\left\\{x\\right\\}", 1},
      {"x^{2}+y^{2}=1", 1},
      {"", 0},
      {"=", 0},
      {"f:\\mathbb{R}\\to \\mathbb{R}", 1},  // the writer's own symbols read as what they stand for
      {"a\\uparrow b\\nearrow 3\\$", 1},
      {"x^{2}\\circ x^{3}", 1},
      {"C=2\\overline{l}\\backslash r", 0},  // the backslash stays out: a stroke of a pi read alone
      {"\\sup_{n}x_{n}", 1},
      {"x\\in \\mathbb{R}+", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(hmcIsCorrectExpression(c.text), c.expected);
  }
}

// Checks 64 short texts whose tokens occur in no formula, so that the next check answers from a
// parse that shares nothing with earlier ones.
void checkUnrelatedTexts() {
  const char marks[] = "!?@#";
  for (int k = 0; k < 64; ++k) {
    std::string text(1, marks[k % 4]);
    if (k >= 4) text += marks[(k / 4) % 4];
    if (k >= 16) text += marks[k / 16];
    ASSERT_EQ(hmcIsCorrectNonMatrix(text.c_str()), 0);
  }
}

TEST(Grammar, CheckedOneAfterAnotherAsOnItsOwn) {
  // Candidates that share their beginning (or all their tokens) with ones checked before, against
  // the same texts checked after texts that share nothing with them. Formulas alternate operands
  // and operators; a change puts any piece anywhere, which the grammar may or may not accept.
  const char* const operands[] = {"x", "2", "y^{2}", "\\frac{1}{x}", "\\sqrt{x}", "a_{n}", "(x+1)", "\\sin x"};
  const char* const operators[] = {"+", "-", "=", "(", ")", ","};
  std::srand(96);
  auto piece = [&](bool operand) {
    return operand ? operands[std::rand() % 8] : operators[std::rand() % (std::rand() % 4 == 0 ? 6 : 3)];
  };
  int accepted = 0, checked = 0;
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<std::string> formula;
    const int length = 1 + 2 * (std::rand() % 20);
    for (int k = 0; k < length; ++k) formula.push_back(piece(k % 2 == 0));
    for (int variant = 0; variant < 12; ++variant) {
      // One piece replaced, or the end cut or grown.
      const int change = std::rand() % 3;
      const size_t at = static_cast<size_t>(std::rand()) % formula.size();
      if (change == 0) formula[at] = piece(at % 2 == 0);
      else if (change == 1 && formula.size() > 2) formula.pop_back();
      else formula.push_back(piece(formula.size() % 2 == 0));
      std::string text;
      for (const std::string& p : formula) text += p;
      const int inSequence = hmcIsCorrectNonMatrix(text.c_str());
      checkUnrelatedTexts();
      EXPECT_EQ(inSequence, hmcIsCorrectNonMatrix(text.c_str())) << text;
      accepted += inSequence;
      ++checked;
    }
  }
  // Both answers occur often enough for a stale cell to show.
  EXPECT_GT(accepted, checked / 5);
  EXPECT_LT(accepted, checked * 4 / 5);
}

TEST(Grammar, TextsOfTheSameTokensKeepTheirOwnExtraShape) {
  // "+x" and "/x" are both an operator and an operand; only the one that starts with "+" passes.
  for (int order = 0; order < 2; ++order) {
    EXPECT_EQ(hmcIsCorrectNonMatrix(order == 0 ? "+x" : "/x"), order == 0 ? 1 : 0);
    EXPECT_EQ(hmcIsCorrectNonMatrix(order == 0 ? "/x" : "+x"), order == 0 ? 0 : 1);
  }
}

TEST(Grammar, MatricesAndEquationSystems) {
  const struct {
    const char* text;
    int matrix, expression;
  } cases[] = {
      {"\\left(\\begin{matrix} 1 & 2 \\\\ 3 & 4 \\end{matrix}\\right)", 1, 1},
      {"\\left(\\begin{matrix} 1 & + \\\\ 3 & 4 \\end{matrix}\\right)", 0, 0},  // a cell holding only "+"
      {"\\left[\\begin{matrix} 1 &\\\\ 3 & 4 \\end{matrix}\\right]", 0, 0},     // an empty cell
      {"\\left[\\begin{matrix} 1 & \\\\ 3 & 4 \\end{matrix}\\right]", 1, 1},    // a single blank
      {"\\left|\\begin{matrix} & 1 \\end{matrix}\\right|", 1, 1},                // a single blank passes
      {"\\begin{equation}\\left\\{ x+1 \\\\ y=2 \\\\ \\right.\\end{equation}", 1, 1},
      {"\\begin{equation}\\left\\{ x+ \\\\ y=2 \\\\ \\right.\\end{equation}", 0, 0},
      {"\\begin{equation}\\left\\{ x=1 \\ \\ \\ y=2 \\\\ \\right.\\end{equation}", 1, 1},
      {"", 1, 0},
      {"x+1", 1, 1},  // not a block
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(hmcIsCorrectMatrix(c.text), c.matrix);
    EXPECT_EQ(hmcIsCorrectExpression(c.text), c.expression);
  }
  // The block stands for the letter a in the rest of the expression.
  EXPECT_EQ(hmcIsCorrectExpression("x=\\left(\\begin{matrix} 1 & 2 \\\\ 3 & 4 \\end{matrix}\\right)"), 1);
  EXPECT_EQ(hmcIsCorrectExpression("\\left(\\begin{matrix} 1 & 2 \\\\ 3 & 4 \\end{matrix}\\right)2"), 0);
  EXPECT_EQ(hmcIsCorrectExpression("x=\\left(\\begin{matrix} 1 & 2 \\\\ 3 & + \\end{matrix}\\right)"), 0);
}

TEST(Grammar, MatchPrefix) {
  int at = 1;
  EXPECT_EQ(hmcMatchPrefix("a\\sin", &at, "\\sin"), 1);
  EXPECT_EQ(at, 5);
  EXPECT_EQ(hmcMatchPrefix("a\\sin", &at, ""), 1);  // an empty pattern matches at the end too
  EXPECT_EQ(at, 5);
  at = 1;
  EXPECT_EQ(hmcMatchPrefix("a\\si", &at, "\\sin"), 0);  // the text ends inside the pattern
  EXPECT_EQ(at, 1);
}

// Every look-alike pair, written out from the pair table; x/X rows stand for both cases.
std::vector<std::pair<HMC_SYMBOL_CODE, HMC_SYMBOL_CODE>> exchangePairs() {
  const struct {
    std::vector<HMC_SYMBOL_CODE> a, b;
  } rows[] = {
      {{'x', 'X', 0x3B1}, {0xD7}},
      {{'1', 0x3C4, 'c', 'C', 'r', 'i'}, {'/', '(', ')', '[', '\\', ']', '{', '}', '>', 0x2207, 0x2282, 0x2283}},
      {{'2', 'z', 'Z'}, {0x2265}},
      {{'1', 's', '(', ')'}, {0x222B}},
      {{0x3C4, 't'}, {'+', 0x2208}},
      {{'I'}, {0x2260}},
      {{'(', '{'}, {0x2282, 0x2283, '<'}},
      {{')', '}'}, {'>', ','}},
      {{'n'}, {0x2229}},
      {{0x3C0}, {0x220F, 0x21D1}},
      {{'r'}, {0x221A}},
      {{'.'}, {',', '0', 0x2219}},
      {{'l'}, {'1'}},
      {{'z', 'Z'}, {'2'}},
      {{'S', 'f', 's', 0x222B}, {'8', '5'}},
      {{0x3C3, 'b'}, {'6'}},
      {{0x3C3}, {'0'}},
      {{'o', 0x3B1, 0x2202}, {'0'}},
      {{'q', 'y', 'g', 's'}, {'9'}},
      {{'F', 't', 0x3B7}, {'7'}},
      {{'G', 'h', 'u'}, {'4'}},
      {{'3'}, {'}', ']'}},
      {{','}, {'1'}},
      {{'1'}, {0x2227, 'e', '^', '|', '+'}},
      {{'k'}, {0x226A}},
      {{'('}, {'['}},
      {{'+'}, {'f'}},
      {{'2'}, {'~'}},
      {{0x2220}, {'1', 'L', 'l'}},
      {{'*'}, {'x'}},
      {{')'}, {']'}},
      {{'t'}, {0x2190}},
  };
  std::vector<std::pair<HMC_SYMBOL_CODE, HMC_SYMBOL_CODE>> out;
  for (const auto& r : rows)
    for (HMC_SYMBOL_CODE a : r.a)
      for (HMC_SYMBOL_CODE b : r.b) out.emplace_back(a, b);
  return out;
}

TEST(Grammar, ExchangeInBothOrders) {
  const auto pairs = exchangePairs();
  const std::set<std::pair<HMC_SYMBOL_CODE, HMC_SYMBOL_CODE>> table(pairs.begin(), pairs.end());
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
    EXPECT_EQ(hmcCanExchange(a, b), 1);
    // The reverse holds only where the table lists it as well (for example "(" and ")" with the integral).
    EXPECT_EQ(hmcCanExchange(b, a), table.count({b, a}) != 0 ? 1 : 0);
  }
  EXPECT_EQ(hmcCanExchange('.', ','), 1);
  EXPECT_EQ(hmcCanExchange(',', '.'), 0);
  EXPECT_EQ(hmcCanExchange('x', 'y'), 0);
  EXPECT_EQ(hmcCanExchange('a', 'a'), 0);
  EXPECT_EQ(hmcCanExchange('L', 0x2220), 0);
}

}  // namespace
