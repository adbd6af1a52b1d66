// The LaTeX writer on hand-built trees, and the script clean-up, as tables of trees and texts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "math/analysis/hmc_latex_writer.h"

namespace {

// A tree of nodes built by hand; every node starts unlinked and built.
struct Tree {
  // The engine owns the tree that t points into, so it is declared first and must live as long as
  // t is used.
  std::unique_ptr<HMC_ENGINE> engine{new HMC_ENGINE()};
  HMC_EXPR_TREE* t = hmcEngineTree(engine.get());
  // Runs parallel to the tree's nodes: symbols[k] belongs to node k. It is sized for
  // HMC_MAX_SYMBOLS up front, so add() never has to grow it.
  std::vector<HMC_SEG_SYMBOL> symbols = std::vector<HMC_SEG_SYMBOL>(HMC_MAX_SYMBOLS);

  // Takes the next free index from symbolCount and sets up both the node and its symbol. Indices
  // therefore follow the order of the calls, which the cases that address a node by a fixed number
  // rely on.
  int add(HMC_SYMBOL_CODE code) {
    const int k = t->symbolCount++;
    // The initializer is positional, so it must follow the member order of HMC_TREE_NODE. Links
    // start at -1, meaning none.
    t->nodes[k] = HMC_TREE_NODE{-1, -1, -1, 0, static_cast<int16_t>(code), -1, -1, -1, -1, -1, -1};
    // 1 marks the node as built. Cases that hide a node overwrite this with -1 after building.
    t->nodeStates[k] = 1;
    // -1 keeps the symbol out of any matrix; matrix() and the equation system case set the id to 0
    // where they need one.
    symbols[static_cast<size_t>(k)].matrixId = symbols[static_cast<size_t>(k)].matrixRow =
        symbols[static_cast<size_t>(k)].matrixColumn = -1;
    // The writer numbers from 0 upwards, so a symbol that still holds -7 afterwards was not
    // reached.
    symbols[static_cast<size_t>(k)].outputIndex = -7;
    return k;
  }
  // A baseline of codes, linked by next; returns its first node.
  int row(std::initializer_list<HMC_SYMBOL_CODE> codes) {
    int first = -1, previous = -1;
    for (HMC_SYMBOL_CODE c : codes) {
      const int k = add(c);
      if (previous >= 0) t->nodes[previous].next = static_cast<int16_t>(k);
      else first = k;
      previous = k;
    }
    return first;
  }
  HMC_TREE_NODE& node(int k) { return t->nodes[k]; }
  std::string write(int root) {
    char text[HMC_LATEX_BYTES];
    // Filling the buffer with a visible character shows a missing terminator; a zeroed buffer
    // would hide it.
    std::memset(text, 'Q', sizeof text);
    // The counter is a global that would carry over from an earlier write, so it is reset here to
    // make numbering start at 0 for each tree.
    hmcOutputCounter = 0;
    const int n = hmcWriteLatex(t, symbols.data(), root, text);
    EXPECT_EQ(static_cast<size_t>(n), std::strlen(text));
    // Checked for short texts too: since the buffer was filled with 'Q', the writer itself must
    // have put a zero in the last byte.
    EXPECT_EQ(text[HMC_LATEX_BYTES - 1], '\0');
    return text;
  }
};

// A 2 x 2 matrix in the given fence, elements w x / y z.
int matrix(Tree& t, HMC_SYMBOL_CODE fence) {
  // The two fences take the first two indices and the cells the next four, in reading order. The
  // cells hang from the opening fence through firstCell and nextCell, not through next.
  const int open = t.add(fence);
  const int close = t.add(fence == '(' ? ')' : ']');
  int previous = -1;
  const HMC_SYMBOL_CODE codes[] = {'w', 'x', 'y', 'z'};
  for (int k = 0; k < 4; ++k) {
    const int e = t.add(codes[k]);
    // Row and column come from k: the third cell, k = 2, gets row 1 and column 0. They are stored
    // on the node here and repeated on the symbol below.
    t.node(e).row = static_cast<int16_t>(k / 2);
    t.node(e).column = static_cast<int16_t>(k % 2);
    t.symbols[static_cast<size_t>(e)].matrixId = 0;
    t.symbols[static_cast<size_t>(e)].matrixRow = static_cast<int16_t>(k / 2);
    t.symbols[static_cast<size_t>(e)].matrixColumn = static_cast<int16_t>(k % 2);
    if (previous >= 0) t.node(previous).nextCell = static_cast<int16_t>(e);
    else t.node(open).firstCell = static_cast<int16_t>(e);
    previous = e;
  }
  // This link is what makes the fence a matrix to the writer. The case that resets it to -1 gets
  // only "\left(" and none of the cells.
  t.node(open).closingFence = static_cast<int16_t>(close);
  t.symbols[static_cast<size_t>(open)].matrixId = 0;
  return open;
}

TEST(LatexWriter, TreesAndTexts) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; everything they need
    // comes in through the tree. The result is the root to write from.
    int (*build)(Tree&);
    const char* text;
  } cases[] = {
      {"a fraction", [](Tree& t) { const int bar = t.add('-'); t.node(bar).upper = t.add('a'); t.node(bar).lower = t.add('b'); return bar; },
       "\\frac{a}{b}"},
      {"a bar with a child below", [](Tree& t) { const int bar = t.add('-'); t.node(bar).lower = t.row({'a', 'b'}); return bar; },
       "\\overline{ab}"},
      {"a bar with a child above", [](Tree& t) { const int bar = t.add('-'); t.node(bar).upper = t.add('2'); return bar; },
       "-^{2}"},
      {"a 2 x 2 matrix", [](Tree& t) { return matrix(t, '('); },
       "\\left(\\begin{matrix} w & x \\\\ y & z \\end{matrix}\\right)"},
      {"a matrix writes its superscript first",
       [](Tree& t) {
         const int m = matrix(t, '[');
         t.node(m).lower = t.add('1');
         t.node(m).upper = t.add('T');
         return m;
       },
       "\\left[\\begin{matrix} w & x \\\\ y & z \\end{matrix}\\right]^{T}_{1}"},
      {"a fence without its closing fence is no matrix",
       [](Tree& t) {
         const int m = matrix(t, '(');
         // Undoes one link of a complete matrix, so that the missing closing fence is the only
         // difference from the matrix cases.
         t.node(m).closingFence = -1;
         return m;
       },
       "\\left("},
      {"both scripts, lower first",
       [](Tree& t) { const int x = t.add('x'); t.node(x).lower = t.add('1'); t.node(x).upper = t.add('2'); return x; },
       "x_{1}^{2}"},
      {"a table text before a symbol takes a blank", [](Tree& t) { return t.row({0x3B1, 'x'}); }, "\\alpha x"},
      {"and none at the end", [](Tree& t) { return t.row({0x3B1}); }, "\\alpha"},
      {"arc takes none", [](Tree& t) { return t.row({0x4E28, 0x4E01}); }, nullptr},
      {"a sum with a lower limit", [](Tree& t) { const int s = t.add(0x2211); t.node(s).lower = t.add('i'); return s; },
       "\\sum_{i}"},
      {"a sum with both",
       [](Tree& t) { const int s = t.add(0x2211); t.node(s).lower = t.add('i'); t.node(s).upper = t.add('n'); return s; },
       "\\sum_{i}^{n}"},
      {"a limit with both",
       [](Tree& t) { const int s = t.add(0x4E19); t.node(s).lower = t.add('x'); t.node(s).upper = t.add('y'); return s; },
       "\\lim_{x}^{y}"},
      {"a root with its degree",
       [](Tree& t) { const int r = t.add(0x221A); t.node(r).degree = static_cast<int16_t>(t.add('3')); t.node(r).lower = t.add('x'); return r; },
       "\\sqrt[3]{x}"},
      {"fences", [](Tree& t) { return t.row({'(', 'x', ')'}); }, "\\left(x\\right)"},
      {"an equation system",
       [](Tree& t) {
         const int f = t.add('{');
         // The first cell is a whole baseline of three symbols and is known by its first node.
         // Cells are linked head to head, so nextCell is set on the x, not on the 1.
         const int a = t.row({'x', '=', '1'}), b = t.add('y'), c = t.add('z');
         t.node(f).firstCell = static_cast<int16_t>(a);
         t.node(a).nextCell = static_cast<int16_t>(b);
         t.node(b).nextCell = static_cast<int16_t>(c);
         // The row decides the separator: x=1 and y share row 0 and are parted by spaces, while z
         // in row 1 comes after a line break.
         t.node(a).row = 0, t.node(b).row = 0, t.node(c).row = 1;
         t.symbols[static_cast<size_t>(f)].matrixId = 0;
         return f;
       },
       "\\begin{equation}\\left\\{ x=1 \\ \\ \\  y \\\\ z \\\\ \\right.\\end{equation}"},
      {"accents", [](Tree& t) {
         const int dot = t.add(0x2E), arrow = t.add(0x2192), back = t.add(0x2190), arc = t.add(0x2312);
         t.node(dot).lower = t.add('a');
         t.node(arrow).lower = t.add('v');
         t.node(back).lower = t.add('w');
         t.node(arc).lower = t.add('c');
         // The accents are linked to one another through next, while each accented letter hangs
         // from its accent as the lower child. One write thus covers all four commands.
         t.node(dot).next = static_cast<int16_t>(arrow);
         t.node(arrow).next = static_cast<int16_t>(back);
         t.node(back).next = static_cast<int16_t>(arc);
         return dot;
       },
       "\\dot{a}\\overrightarrow{v}\\overleftarrow{w}\\wideparen{c}"},
      {"a hidden node drops the rest of its baseline",
       [](Tree& t) {
         const int r = t.row({'a', '+', 'b', 'c'});
         // Index 2 is the b, because row() numbered a, +, b, c from 0. The c is still linked
         // behind it, yet is not written either.
         t.t->nodeStates[2] = -1;
         return r;
       },
       "a+"},
      {"a hidden child leaves empty braces",
       [](Tree& t) {
         const int bar = t.add('-');
         t.node(bar).upper = t.add('a');
         t.node(bar).lower = t.add('b');
         // The bar is 0, the a is 1 and the b is 2, so this hides the denominator. \frac still
         // needs its second argument, hence the empty braces in the expected text.
         t.t->nodeStates[2] = -1;
         return bar;
       },
       "\\frac{a}{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tree for each case restarts the indices at 0, which the fixed indices in the builders
    // depend on.
    Tree t;
    const int root = c.build(t);
    const std::string text = t.write(root);
    if (c.text != nullptr) {
      EXPECT_EQ(text, c.text);
    } else {
      // "arc" is written from the table like any function word, but never followed by a blank.
      char arc[32];
      // Asks the symbol writer for the text instead of repeating it here. The tree's text must
      // start with those n characters followed at once by the backslash of the next command; a
      // blank between them would fail the comparison.
      const int n = hmcWriteSymbol(0x4E28, arc);
      EXPECT_EQ(text.substr(0, static_cast<size_t>(n) + 1), std::string(arc, static_cast<size_t>(n)) + "\\");
    }
  }
}

TEST(LatexWriter, NumbersSymbolsInOutputOrder) {
  Tree t;
  const int bar = t.add('-');  // 0
  const int a = t.add('a');    // 1
  const int b = t.add('b');    // 2
  const int plus = t.add('+');  // 3
  t.node(bar).upper = static_cast<int16_t>(a);
  t.node(bar).lower = static_cast<int16_t>(b);
  t.node(bar).next = static_cast<int16_t>(plus);
  // Added to the tree but linked from nowhere, so the writer must leave its outputIndex at -7.
  const int hidden = t.add('c');  // 4: never reached
  EXPECT_EQ(t.write(bar), "\\frac{a}{b}+");
  EXPECT_EQ(t.symbols[0].outputIndex, 0);
  EXPECT_EQ(t.symbols[1].outputIndex, 1);
  EXPECT_EQ(t.symbols[2].outputIndex, 2);
  EXPECT_EQ(t.symbols[3].outputIndex, 3);
  EXPECT_EQ(t.symbols[static_cast<size_t>(hidden)].outputIndex, -7);
  // The counter ends at the number of symbols written, which is also the next free number: 0 to 3
  // were given out.
  EXPECT_EQ(hmcOutputCounter, 4);
}

TEST(LatexWriter, LongTextIsCutAt511Characters) {
  // 128 table texts with blanks: about 900 characters, and as a fraction's children too.
  for (bool asChildren : {false, true}) {
    SCOPED_TRACE(asChildren);
    Tree t;
    // The bar takes index 0 and the loop then starts at 1, so both variants hold 128 nodes.
    const int bar = asChildren ? t.add('-') : -1;
    int first = -1, previous = -1;
    for (int k = asChildren ? 1 : 0; k < 128; ++k) {
      // "\alpha " is 7 characters, so the plain row would need 128 * 7 - 1 = 895 without the last
      // blank. The cut at 511 falls after exactly 73 of them.
      const int n = t.add(0x3B1);
      if (previous >= 0) t.node(previous).next = static_cast<int16_t>(n);
      else first = n;
      previous = n;
    }
    if (asChildren) {
      t.node(bar).upper = static_cast<int16_t>(first);
      // Both parts share one chain. The numerator alone already passes the limit, so the cut
      // happens inside a child and not on the main baseline.
      t.node(bar).lower = static_cast<int16_t>(first);
    }
    const std::string text = t.write(asChildren ? bar : first);
    EXPECT_EQ(text.size(), 511u);
    EXPECT_EQ(text.substr(0, 7), asChildren ? "\\frac{\\" : "\\alpha ");
  }
}

TEST(LatexWriter, ScriptFixes) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"2_{3}", "23"},          {"a_{+}", "a+"},           {"a^{,}", "a'"},
      {"x_{2+}", "x_{2}+"},     {"a+^{2}b", "a+2b"},       {"x_{,}y", "x,y"},
      {"x_{\\ln}", "x_{1n}"},   {"x_{nl}", "x_{n1}"},      {"x_{|n}", "x_{1n}"},
      {"*_{2}", "x_{2}"},       {"a^{-\\wedge}", "a^{-1}"}, {"a^{\\leq}b", "a\\leqb"},
      {"\\div_{2}x", "\\div2x"}, {"x^{=1}", "x=1"},         {"a_{b}", "a_{b}"},
      {"x^{2}", "x^{2}"},       {"\\int_{\\%}x", "\\int_{\\%}x"},  // an escaped character is one symbol
      {"a_{+", "a_{+"},  // 4 characters: left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    char text[HMC_LATEX_BYTES] = {};
    std::strcpy(text, c.in);
    int16_t length = static_cast<int16_t>(std::strlen(text));
    // The length goes in and out through the pointer. The fix must update it together with the
    // text, since some cases shrink: "2_{3}" goes from 5 characters to 2.
    hmcFixLatexScripts(text, &length);
    EXPECT_STREQ(text, c.out);
    EXPECT_EQ(length, static_cast<int16_t>(std::strlen(c.out)));
  }
}

}  // namespace

namespace {

TEST(LatexWriter, MergesFunctionWords) {
  struct Case {
    const char* in;
    const char* out;
    // One entry per symbol, not per character: a command such as \sin counts once, and braces and
    // script signs do not count. In "sinx" the s, i and n all become 0, and x moves from 3 down to
    // 1 to close the gap.
    std::vector<int> indices;  // outputIndex of symbols 0.. after the merge (before: 0, 1, 2, ...)
  } cases[] = {
      {"sinx", "\\sin x", {0, 0, 0, 1}},
      {"a...", "a\\ldots ", {0, 1, 1, 1}},
      {"\\sin hx", "\\sinh x", {0, 0, 1}},
      {"arc\\sin x", "\\arcsin x", {0, 0, 0, 0, 1}},
      {"\\arc\\cos", "\\arccos", {0, 0}},
      {"ArCsin", "ArC\\sin ", {0, 1, 2, 3, 3, 3}},  // the third letter may be C, but the first must be a
      {"arcC0s", "\\arccos ", {0, 0, 0, 0, 0, 0}},
      {"limsupx", "\\limsup x", {0, 0, 0, 0, 0, 0, 1}},
      {"cOsh", "\\cosh ", {0, 0, 0, 0}},
      {"Sin", "\\sin ", {0, 0, 0}},
      {"lOg2", "\\log 2", {0, 0, 0, 1}},
      {"1im", "\\lim ", {0, 0, 0}},
      {"maX", "\\max ", {0, 0, 0}},
      {"+an", "\\tan ", {0, 0, 0}},
      {"x+an", "x+an", {0, 1, 2, 3}},
      {"1n2", "\\ln 2", {0, 0, 1}},
      {"x_{ln}", "x_{ln}", {0, 1, 2}},
      {"ma\\times b", "\\max b", {0, 0, 0, 1}},
      {"x^{2}ln", "x^{2}\\ln ", {0, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::unique_ptr<HMC_SEG_HYPOTHESIS> h(new HMC_SEG_HYPOTHESIS());
    h->symbolCount = static_cast<int16_t>(c.indices.size());
    // Numbers the symbols as a fresh write would, so the check below sees both the merged letters
    // sharing one number and the later ones moving down.
    for (size_t k = 0; k < c.indices.size(); ++k) h->symbols[k].outputIndex = static_cast<int16_t>(k);
    char text[HMC_LATEX_BYTES] = {};
    std::strcpy(text, c.in);
    int16_t length = static_cast<int16_t>(std::strlen(text));
    hmcMergeFunctionWords(text, &length, h.get());
    EXPECT_STREQ(text, c.out);
    EXPECT_EQ(length, static_cast<int16_t>(std::strlen(c.out)));
    for (size_t k = 0; k < c.indices.size(); ++k) EXPECT_EQ(h->symbols[k].outputIndex, c.indices[k]) << k;
  }
}

TEST(LatexWriter, MergingNeverGrowsTextBeyond511) {
  // "ln" grows by two: at 509 characters it still fits, at 510 it is left as it is.
  for (int before : {507, 508}) {
    SCOPED_TRACE(before);
    std::unique_ptr<HMC_SEG_HYPOTHESIS> h(new HMC_SEG_HYPOTHESIS());
    char text[HMC_LATEX_BYTES] = {};
    // The filler digits form no function word, so only the "ln" at the end can be merged.
    std::string in = std::string(static_cast<size_t>(before), '2') + "ln";
    std::strcpy(text, in.c_str());
    int16_t length = static_cast<int16_t>(in.size());
    hmcMergeFunctionWords(text, &length, h.get());
    // With 507 digits the result is 507 + 4 = 511 characters and fits. With 508 it would be 512,
    // so the input must come back unchanged.
    EXPECT_EQ(std::string(text), before == 507 ? std::string(507, '2') + "\\ln " : in);
    EXPECT_LE(length, 511);
  }
}

TEST(LatexWriter, BalancesLoneFences) {
  // Leaves too little room for partners: the input is 490 + 15 = 505 characters, and adding
  // "\left." and "\right." would make 518. Both fences then lose their commands and keep only
  // their delimiters.
  const std::string longText(490, 'a');
  const struct {
    std::string text, balanced;
  } cases[] = {
      {"\\frac{W\\angle \\eta +1\\right)}{2}", "\\frac{\\left.W\\angle \\eta +1\\right)}{2}"},
      {"\\left(x+1", "\\left(x+1\\right."},
      {"x\\right]+\\left\\{y", "\\left.x\\right]+\\left\\{y\\right."},
      {"\\left(\\left(x\\right)", "\\left(\\left(x\\right)\\right."},
      {"a^{\\left[2}\\right)", "\\left.a^{\\left[2\\right.}\\right)"},
      {"\\{\\left(x\\}", "\\{\\left(x\\}\\right."},  // escaped braces open no group
      {"\\sqrt{x}\\right|", "\\left.\\sqrt{x}\\right|"},
      // Paired and untouched: fences, a matrix, a system, look-alike commands.
      {"\\left(x\\right)^{2}", "\\left(x\\right)^{2}"},
      {"\\left[\\begin{matrix} a & b \\end{matrix}\\right]", "\\left[\\begin{matrix} a & b \\end{matrix}\\right]"},
      {"\\begin{equation}\\left\\{ x \\\\ \\right.\\end{equation}",
       "\\begin{equation}\\left\\{ x \\\\ \\right.\\end{equation}"},
      {"\\leftarrow \\rightarrow", "\\leftarrow \\rightarrow"},
      // A fence cut off before its delimiter is dropped.
      {"x+\\left", "x+"},
      // No room for "\left.": the lone fence is written plain.
      {longText + "\\right)+\\left(b", longText + ")+(b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    char text[HMC_LATEX_BYTES] = {};
    // A fatal check, because the copy below has no bound of its own. The strict comparison also
    // leaves room for the terminator.
    ASSERT_LT(c.text.size(), sizeof text);
    // std::string::copy writes no terminator; the zeroed buffer provides it.
    c.text.copy(text, c.text.size());
    int16_t length = static_cast<int16_t>(c.text.size());
    hmcBalanceFences(text, &length);
    EXPECT_EQ(std::string(text), c.balanced);
    EXPECT_EQ(length, static_cast<int16_t>(c.balanced.size()));
  }
}

}  // namespace

