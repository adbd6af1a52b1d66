// Bar repair in the segment pass: the class string's pairing and bar patterns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hmc_refine.h"
#include "tree_scene.h"

namespace {

using hmc_test::TreeScene;

// One baseline written as characters: 1 a bar candidate (6 x 40), I the same with "(" as candidate 1,
// a b x y letters (20 x 30), 2 a short digit (20 x 30), 4 a tall digit (20 x 40), + and * (times) signs
// of two strokes, s the sine, ( ) brackets (10 x 40), < > | 6 x 40, v and V a "<" and a ">" 6 x 25. Bottoms align at 39. Returns the top codes after
// refinement, times as *, the sine as s.
std::string refined(const char* row) {
  // Each row gets a fresh scene. A symbol and its tree node share the index k, and add() gets an
  // empty code list because the codes are filled in by hand below.
  TreeScene s;
  int x = 0;
  for (const char* c = row; *c != 0; ++c) {
    int w = 20, h = 30, strokes = 1;
    std::vector<HMC_SYMBOL_CODE> codes = {static_cast<HMC_SYMBOL_CODE>(*c)};
    switch (*c) {
      // Neither kind of bar candidate lists "|", so a "|" that replaces a 1 in the result comes
      // from the repair itself and not from picking a lower candidate.
      case '1': w = 6; h = 40; codes = {'1', 'l'}; break;
      case 'I': w = 6; h = 40; codes = {'1', '('}; break;
      case '4': h = 40; break;
      case '+': strokes = 2; h = 20; break;
      case '*': strokes = 2; h = 20; codes = {0xD7, 'x'}; break;
      case 's': w = 40; codes = {0x4E01}; break;
      case '(': case ')': w = 10; h = 40; break;
      case '<': case '>': case '|': w = 6; h = 40; break;
      // This has the same code as '<' and differs only in being 25 high instead of 40, so paired
      // rows such as "x<a)" and "xva)" test the height alone.
      case 'v': w = 6; h = 25; codes = {'<'}; break;
      case 'V': w = 6; h = 25; codes = {'>'}; break;
      default: break;
    }
    // Box edges are inclusive and y grows downwards: a '1' at x = 0 gets left 0, right 5, top 0
    // and bottom 39, while an 'a' has its top at 10.
    const int k = s.add({}, {static_cast<int16_t>(x), static_cast<int16_t>(x + w - 1), static_cast<int16_t>(40 - h), 39},
                        strokes);
    for (size_t j = 0; j < codes.size(); ++j) s.symbol(k).codes[j] = codes[j];
    s.symbol(k).candidateCount = static_cast<int16_t>(codes.size());
    s.node(k).code = static_cast<int16_t>(codes[0]);
    // Each stroke runs from the symbol's top to its bottom, so both strokes of a + carry the full
    // height of the sign.
    for (int t = s.symbol(k).firstStroke; t <= s.symbol(k).lastStroke; ++t) {
      s.strokes[static_cast<size_t>(t)].firstY = static_cast<int16_t>(40 - h);
      s.strokes[static_cast<size_t>(t)].lastY = 39;
    }
    // Linking in writing order makes one baseline headed by node 0, which is where refinement
    // starts.
    if (k > 0) s.node(k - 1).next = static_cast<int16_t>(k);
    // Four empty units separate neighbours: a '1' at 0 ends at 5 and the next symbol starts at 10.
    x += w + 4;
  }
  hmcRefineTree(s.tree->nodes, 0, s.hyp.get(), s.tree->boxes, &s.ink);
  std::string out;
  // Symbols are read by index and not by following next, so the string keeps the order of the
  // input row.
  for (int k = 0; k < s.tree->symbolCount; ++k) {
    const HMC_SYMBOL_CODE c = s.symbol(k).codes[0];
    out += c == 0xD7 ? '*' : c == 0x4E01 ? 's' : static_cast<char>(c);
    // The top code is stored in both the symbol and its node, so a repair has to change both. A
    // fatal ASSERT would not compile here, as the function returns a value.
    EXPECT_EQ(s.node(k).code, static_cast<int16_t>(c));
  }
  return out;
}

// Near misses pin down the conditions. In "x+1a1+y" the 1s become bars, but in "x+1a1y" the letter
// straight after the second 1 prevents it. Height counts too: 1s of height 40 become bars around
// the 30 high 2, but not around the 40 high 4.
TEST(BarRepair, PairingAndPatterns) {
  const struct {
    const char* name;
    const char* row;
    const char* expected;
  } cases[] = {
      {"the only two bars at the ends", "1a1", "|a|"},
      {"a sign next to an end bar: no pairing", "1+a1", "1+a1"},
      {"1 2 1 of equal heights stays", "141", "141"},
      {"a times sign between bars is x", "1*1", "|x|"},
      {"a times sign with something after it", "1*1a", "1*1a"},
      {"bars around one operand", "x+1a1+y", "x+|a|+y"},
      {"an operand right after the closing bar", "x+1a1y", "x+1a1y"},
      {"bars around a sum of a number and a letter", "x+12+a1+y", "x+|2+a|+y"},
      {"the same before a letter", "x+12+a1y", "x+12+a1y"},
      {"bars around a product", "x+12a1+y", "x+|2a|+y"},
      {"the same before a letter", "x+12a1y", "x+12a1y"},
      {"tall bars around a short digit", "x+121+y", "x+|2|+y"},
      {"bars as tall as the digit", "x+141+y", "x+141+y"},
      {"a bar group inside another", "x+11a11+y", "x+||a||+y"},
      {"the same before a letter", "x+11a11y", "x+11a11y"},
      {"a bar with ( as candidate opens the group a ) closes", "x+Ia)+y", "x+(a)+y"},
      {"bars around a function of a bracketed number", "x+1s(2)1+y", "x+|s(2)|+y"},
      {"a sign inside the brackets", "x+1s(a+2)1+y", "x+1s(a+2)1+y"},
  };
  for (const auto& c : cases) {
    // Several cases share a name, so the expected string printed on a failure tells them apart.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refined(c.row), c.expected);
  }
}

// A "<" or ">" replaces the missing bracket only if it is tall enough. In "x<a)" the 40 high mark
// turns into "("; in "xva)" the 25 high one stays and prints as "<". Equal height is enough here,
// unlike for bars: "(4>+x", with mark and digit both 40 high, gives "(4)+x".
TEST(BarRepair, BracketGroupsAndInsertion) {
  const struct {
    const char* name;
    const char* row;
    const char* expected;
  } cases[] = {
      {"( Y ) opened", "x<a)", "x(a)"},
      {"( Y ) with a short opening", "xva)", "x<a)"},
      {"( 2 A ) opened", "x<2a)", "x(2a)"},
      {"( 2 A ) with a short opening", "xv2a)", "x<2a)"},
      {"( Y + Y' ) opened", "x<a+2)", "x(a+2)"},
      {"( Y + Y' ) with a short opening", "xva+2)", "x<a+2)"},
      {"( Y A + Y'' ) opened, measured on the last operand", "x<4a+4)", "x(4a+4)"},
      {"the same with a short opening", "xv4a+4)", "x<4a+4)"},
      {"a bar opens a group when it is the only one", "x|a)", "x(a)"},
      {"( Y ) closed", "(4>+x", "(4)+x"},
      {"( Y ) with a short closing", "(4V+x", "(4>+x"},
      {"( 2 A ) closed", "(4a>+x", "(4a)+x"},
      {"( 2 A ) with a short closing", "(4aV+x", "(4a>+x"},
      {"( Y + Y' ) closed", "(4+a>+x", "(4+a)+x"},
      {"( Y + Y' ) with a short closing", "(4+aV+x", "(4+a>+x"},
      {"( 2 A + 2 ) closed", "(4a+4>+x", "(4a+4)+x"},
      {"( 2 A + 2 ) with a short closing", "(4a+4V+x", "(4a+4>+x"},
      {"a group closed by a candidate at the end", "x+(4>", "x+(4)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refined(c.row), c.expected);
  }
}

}  // namespace
