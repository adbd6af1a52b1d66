// Matching hfmath's leaves to the tree: runs split, the radical's bar joined to the root, leaves in
// hfmath's order numbered as the reader numbers them, and the committed held-out layouts placed with
// the structure where it belongs.
#include <gtest/gtest.h>

#include <fstream>

#include "tools/ink/formula_layout.h"

namespace ink {
namespace {

// The degree is not a parameter, so a root with an index has it set on the node afterwards.
FormulaNode s(uint16_t code, FormulaRow upper = {}, FormulaRow lower = {}) {
  FormulaNode n;
  n.code = code;
  n.upper = std::move(upper);
  n.lower = std::move(lower);
  return n;
}

TEST(FormulaLayout, RootBarAndRunsAreMatchedInReaderOrder) {
  // \sqrt[3]{xy}+1, as hfmath lays it out: root, bar, "xy", 3, +, 1.
  FormulaNode root = s(0x221A, {}, {s('x'), s('y')});
  // Set before the tree is built, because the braces below copy root.
  root.degree = {s('3')};
  const FormulaRow tree = {root, s('+'), s('1')};
  EXPECT_EQ(hfmathLatex(tree), "\\sqrt[3]{xy}+1");
  // Each leaf holds a flag that is true for drawn signs and false for text runs, then x, y, width
  // and height, then its text. The run "xy" comes before "3" here, yet the boxes come back with
  // the degree ahead of the radicand.
  const std::vector<LayoutLeaf> leaves = {
      {true, {0.125f, 0.25f, 1, 2.25f}, "\\sqrt"}, {true, {1.125f, 0, 2.5f, 0.5f}, "\\bar"},
      {false, {1.125f, 0.5f, 2.5f, 2}, "xy"},      {false, {0, 0.5f, 0.625f, 1}, "3"},
      {false, {3.6875f, 0.5f, 1.625f, 2}, "+"},    {false, {5.3125f, 0.5f, 1.25f, 2}, "1"}};
  std::vector<LayoutBox> boxes;
  std::string error;
  ASSERT_TRUE(placeSymbols(tree, leaves, &boxes, &error)) << error;
  ASSERT_EQ(boxes.size(), 6u);  // root, 3, x, y, +, 1
  // The root's box is the union of sign and bar: the sign covers x 0.125 to 1.125 and the bar
  // 1.125 to 3.625, while the top is the smaller of 0.25 and 0.
  EXPECT_FLOAT_EQ(boxes[0].x, 0.125f);  // the root spans its bar
  EXPECT_FLOAT_EQ(boxes[0].y, 0);
  EXPECT_FLOAT_EQ(boxes[0].x + boxes[0].w, 3.625f);
  EXPECT_FLOAT_EQ(boxes[1].x, 0);  // the degree
  EXPECT_FLOAT_EQ(boxes[2].x, 1.125f);  // x and y share the run
  // The run's width of 2.5 is split evenly over two characters, so y starts at 1.125 + 1.25 =
  // 2.375.
  EXPECT_FLOAT_EQ(boxes[2].w, 1.25f);
  EXPECT_FLOAT_EQ(boxes[3].x, 2.375f);
  EXPECT_FLOAT_EQ(boxes[5].x, 5.3125f);
}

TEST(FormulaLayout, MismatchedLeavesAreRefused) {
  const FormulaRow tree = {s('x'), s('+'), s('1')};
  std::vector<LayoutBox> boxes;
  std::string error;
  // Two leaves for three symbols: nothing is left to place the 1.
  EXPECT_FALSE(placeSymbols(tree, {{false, {0, 0, 1, 2}, "x"}, {false, {1, 0, 1, 2}, "+"}}, &boxes, &error));
  EXPECT_FALSE(error.empty());
  // The run has the right length, but its last character is 2 where the tree has 1.
  EXPECT_FALSE(placeSymbols(tree, {{false, {0, 0, 3, 2}, "x+2"}}, &boxes, &error));
  // A drawn sign stands where the tree has a plain x, though "+1" would fit the rest.
  EXPECT_FALSE(placeSymbols(tree, {{true, {0, 0, 1, 2}, "\\sum"}, {false, {1, 0, 2, 2}, "+1"}}, &boxes, &error));
}

TEST(FormulaLayout, CommittedHeldOutLayoutsPutTheStructureInPlace) {
  std::ifstream in(INK_FORMULA_DIR "/held-out-layouts.txt");
  ASSERT_TRUE(in.good());
  const auto layouts = readLayouts(in);
  ASSERT_GE(layouts.size(), 100u);
  for (const auto& [id, leaves] : layouts) {
    SCOPED_TRACE(id);
    ASSERT_EQ(id[0], 'h');
    // The file holds only leaves, so the tree is generated again from the number after the id's
    // first two characters. A generator that yields another formula for that number makes the
    // placing below fail.
    const GeneratedFormula f = generateFormula(FormulaFamily::HeldOut, std::stoull(id.substr(2)));
    std::vector<LayoutBox> b;
    std::string error;
    ASSERT_TRUE(placeSymbols(f.tree, leaves, &b, &error)) << error;
    ASSERT_EQ(b.size(), f.truth.symbols.size());
    // Slack for edges that may touch; comparisons of centres go without it.
    const float eps = 1e-3f;
    for (size_t k = 0; k < b.size(); ++k) {
      const TruthSymbol& sym = f.truth.symbols[k];
      EXPECT_GT(b[k].w, 0) << k;
      EXPECT_GT(b[k].h, 0) << k;
      if (sym.parent < 0) continue;
      const LayoutBox& p = b[static_cast<size_t>(sym.parent)];
      const float mid = b[k].y + b[k].h / 2, parentMid = p.y + p.h / 2;
      // hfmath sets an integral's limits at its side, as scripts.
      const uint16_t parentCode = f.truth.symbols[static_cast<size_t>(sym.parent)].code;
      FormulaRole role = sym.role;
      if (parentCode == 0x222B || parentCode == 0x222E)
        role = role == FormulaRole::Above ? FormulaRole::Superscript
                                          : (role == FormulaRole::Below ? FormulaRole::Subscript : role);
      switch (role) {
        // Measured against the bar's far edge, so overlap within the bar's own thickness passes.
        case FormulaRole::Numerator: EXPECT_LE(b[k].y + b[k].h, p.y + p.h + eps) << k; break;
        case FormulaRole::Denominator: EXPECT_GE(b[k].y, p.y - eps) << k; break;
        case FormulaRole::Superscript: EXPECT_LT(mid, parentMid) << k; break;
        case FormulaRole::Subscript: EXPECT_GT(mid, parentMid) << k; break;
        case FormulaRole::Above: EXPECT_LE(b[k].y + b[k].h, p.y + eps) << k; break;
        case FormulaRole::Below: EXPECT_GE(b[k].y, p.y + p.h - eps) << k; break;
        case FormulaRole::Radicand: EXPECT_GT(b[k].x, p.x) << k; break;
        // Half of the width that includes the bar: in the first test 0 < 0.125 + 3.5 / 2.
        case FormulaRole::Degree: EXPECT_LT(b[k].x, p.x + p.w / 2) << k; break;
        case FormulaRole::Accented: EXPECT_GE(b[k].y, p.y - eps) << k; break;
        default: break;
      }
    }
  }
}

}  // namespace
}  // namespace ink
