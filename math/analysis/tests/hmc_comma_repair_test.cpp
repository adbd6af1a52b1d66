// Comma and decimal-point repair in the segment pass: the comma class string and its patterns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hmc_refine.h"
#include "tree_scene.h"

namespace {

using hmc_test::TreeScene;

// One baseline written as characters (H = 40, bottoms at 39 unless said): M max, ( ) brackets 10 x 40,
// 2 a digit 20 x 40, a b x letters 20 x 30, c a low ")" with "," as candidate 1 (4 x 12, top 28),
// h the same high (top 0), k a tiny low one (3 x 4, top 35), C and K as c and k with "," as candidate
// 4 (out of reach of the node rules), o a tiny low "~" (3 x 4, top 35),
// - a minus (20 x 3 at mid height), + a plus, d an ellipsis, i infinity. Returns the top codes after
// refinement (, for commas; M, d, i for the wide codes).
struct Row {
  TreeScene s;
  std::string refined(const char* row) {
    int x = 0;
    for (const char* c = row; *c != 0; ++c) {
      int w = 20, h = 30, top = -1, strokes = 1;
      std::vector<HMC_SYMBOL_CODE> codes = {static_cast<HMC_SYMBOL_CODE>(*c)};
      switch (*c) {
        case 'M': w = 60; codes = {0x4E13}; break;
        case '(': case ')': w = 10; h = 40; break;
        case '2': h = 40; break;
        case 'c': w = 4; h = 12; top = 28; codes = {')', ','}; break;
        case 'h': w = 4; h = 12; top = 0; codes = {')', ','}; break;
        case 'k': w = 3; h = 4; top = 35; codes = {')', ','}; break;
        case 'K': w = 3; h = 4; top = 35; codes = {')', 'x', 'y', 'z', ','}; break;
        case 'C': w = 4; h = 12; top = 28; codes = {')', 'x', 'y', 'z', ','}; break;
        case 'o': w = 3; h = 4; top = 35; codes = {'~', ','}; break;
        case '-': h = 3; top = 18; break;
        case '+': strokes = 2; h = 20; break;
        case 'd': w = 30; h = 4; top = 35; codes = {0x2026}; break;
        case 'i': w = 30; h = 20; codes = {0x221E}; break;
        default: break;
      }
      if (top < 0) top = 40 - h;
      const int k = s.add({}, {static_cast<int16_t>(x), static_cast<int16_t>(x + w - 1), static_cast<int16_t>(top),
                               static_cast<int16_t>(top + h - 1)},
                          strokes);
      for (size_t j = 0; j < codes.size(); ++j) s.symbol(k).codes[j] = codes[j];
      s.symbol(k).candidateCount = static_cast<int16_t>(codes.size());
      s.node(k).code = static_cast<int16_t>(codes[0]);
      s.strokes[static_cast<size_t>(s.symbol(k).firstStroke)].pointCount = 8;  // no tiny dots
      if (k > 0) s.node(k - 1).next = static_cast<int16_t>(k);
      x += w + 3;
    }
    hmcRefineTree(s.tree->nodes, 0, s.hyp.get(), s.tree->boxes, &s.ink);
    std::string out;
    for (int k = 0; k < s.tree->symbolCount; ++k) {
      const HMC_SYMBOL_CODE c = s.symbol(k).codes[0];
      out += c == 0x4E13 ? 'M' : c == 0x2026 ? 'd' : c == 0x221E ? 'i' : static_cast<char>(c);
      EXPECT_EQ(s.node(k).code, static_cast<int16_t>(c));
    }
    return out;
  }
};

TEST(CommaRepair, UnderMaxTheCommaScoresHigher) {
  Row r;
  EXPECT_EQ(r.refined("M(2c2)"), "M(2,2)");
  EXPECT_EQ(r.s.symbol(3).scores[1], 1100 + 1000);
  Row high;
  EXPECT_EQ(high.refined("M(2h2)"), "M(2)2)");  // a high mark is no comma
  EXPECT_EQ(high.s.symbol(3).scores[1], 1100);
}

TEST(CommaRepair, Patterns) {
  const struct {
    const char* name;
    const char* row;
    const char* expected;
  } cases[] = {
      {"max ( 2 o 2 ): any tiny low mark", "M(2o2)", "M(2,2)"},
      {"( A c A )", "(acb)", "(a,b)"},
      {"( A c A ) with a high mark", "(ahb)", "(a)b)"},
      {"( - A c A )", "(-acb)", "(-a,b)"},
      {"( - 2 c 2 )", "(-2c2)", "(-2,2)"},
      {"( 2 c - 2 ) after a letter", "x(2c-2)", "x(2,-2)"},
      {"( 2 c 2 c 2 )", "(2c2c2)", "(2,2,2)"},
      {"( A c A c A )", "(acbca)", "(a,b,a)"},
      {"( 2 c A c A ) mixed", "(2cacb)", "(2,a,b)"},
      {"( 2 c A )", "(2ca)", "(2,a)"},
      {"A k A without brackets", "2+aKa", "2+a,a"},
      {"A c A without brackets: not low enough", "2+aCa", "2+a)a"},
      {"ellipsis then a comma candidate", "adka", "ad,a"},
      {"a comma candidate before an ellipsis", "2+akda", "2+a,da"},
      {"a comma candidate before a sign and infinity", "2+ak-i", "2+a,-i"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Row r;
    EXPECT_EQ(r.refined(c.row), c.expected);
  }
}

}  // namespace
