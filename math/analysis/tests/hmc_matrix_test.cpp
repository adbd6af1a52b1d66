// Matrices: the candidate helper, the layout check, detection on hand-placed symbols, cell
// refinement, and the matrix variants of the language model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "math/analysis/hmc_language_model.h"
#include "math/analysis/hmc_matrix.h"
#include "math/analysis/hmc_refine_switches.h"
#include "hmc_refine.h"
#include "hmc_tree_builder.h"
#include "tree_scene.h"

namespace {

using hmc_test::TreeScene;
using Code = HMC_SYMBOL_CODE;

HMC_RECT rect(int left, int top, int width, int height) {
  return {static_cast<int16_t>(left), static_cast<int16_t>(left + width - 1), static_cast<int16_t>(top),
          static_cast<int16_t>(top + height - 1)};
}

std::vector<Code> codesOf(const HMC_SEG_SYMBOL& s) { return std::vector<Code>(s.codes, s.codes + HMC_SEG_CANDIDATES); }

TEST(Matrix, MoveToFront) {
  const struct {
    const char* name;
    std::vector<Code> before;
    Code code;
    std::vector<Code> after;
  } cases[] = {
      {"already first", {'(', 'c', 'C'}, '(', {'(', 'c', 'C'}},
      {"third moves up", {'l', '1', '|', 'I'}, '|', {'|', 'l', '1', 'I'}},
      {"absent from ten: the tenth is lost", {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}, '[',
       {'[', '0', '1', '2', '3', '4', '5', '6', '7', '8'}},
      {"absent from two: the second is lost", {'c', 'C'}, '(', {'(', 'c'}},
  };
  for (const auto& c : cases) {
    HMC_SEG_SYMBOL s{};
    for (size_t k = 0; k < c.before.size(); ++k) s.codes[k] = c.before[k], s.scores[k] = static_cast<uint16_t>(100 + k);
    s.candidateCount = static_cast<int16_t>(c.before.size());
    hmcMoveToFront(c.code, &s);
    std::vector<Code> want = c.after;
    want.resize(HMC_SEG_CANDIDATES, 0);
    EXPECT_EQ(codesOf(s), want) << c.name;
    EXPECT_EQ(s.candidateCount, static_cast<int16_t>(c.before.size())) << c.name;
    EXPECT_EQ(s.scores[0], 100) << c.name;
  }
  HMC_SEG_SYMBOL empty{};
  hmcMoveToFront('{', &empty);
  EXPECT_EQ(empty.codes[0], '{');
  EXPECT_EQ(empty.candidateCount, 0);
}

// A layout of members with boxes placed into the given cells.
struct LayoutCase {
  HMC_MATRIX_LAYOUT layout{};
  std::vector<HMC_RECT> boxes;
  std::vector<int16_t> members;
  LayoutCase(int rows, int columns, std::initializer_list<std::pair<std::pair<int, int>, HMC_RECT>> cells) {
    layout.rows = static_cast<int16_t>(rows);
    layout.columns = static_cast<int16_t>(columns);
    for (const auto& c : cells) {
      layout.rowOf[members.size()] = static_cast<int8_t>(c.first.first);
      layout.columnOf[members.size()] = static_cast<int8_t>(c.first.second);
      members.push_back(static_cast<int16_t>(boxes.size()));
      boxes.push_back(c.second);
    }
  }
  int check(int mode) const {
    return hmcCheckMatrixLayout(&layout, boxes.data(), members.data(), static_cast<int>(members.size()), mode);
  }
};

TEST(Matrix, CheckLayout) {
  const struct {
    const char* name;
    LayoutCase layout;
    int mode, want;
  } cases[] = {
      {"21 columns", LayoutCase(1, 21, {{{0, 0}, rect(0, 0, 30, 40)}, {{0, 20}, rect(900, 0, 30, 40)}}), 1, -1},
      {"21 rows", LayoutCase(21, 1, {{{0, 0}, rect(0, 0, 30, 40)}, {{20, 0}, rect(0, 900, 30, 40)}}), 1, -1},
      {"a row below starting above the cell to the upper right",
       LayoutCase(3, 2, {{{0, 1}, rect(60, 0, 30, 40)}, {{1, 0}, rect(0, 10, 30, 40)}, {{2, 0}, rect(0, 100, 30, 40)}}),
       1, -1},
      {"three separated rows", LayoutCase(3, 1, {{{0, 0}, rect(0, 0, 30, 40)}, {{1, 0}, rect(0, 60, 30, 40)},
                                                 {{2, 0}, rect(0, 120, 30, 40)}}),
       1, 0},
      // Two rows whose bands overlap: only a full matrix with a column of overlapping cells.
      {"overlapping bands, full, columns overlap",
       LayoutCase(2, 2, {{{0, 0}, rect(0, 0, 30, 40)}, {{0, 1}, rect(60, 0, 30, 40)}, {{1, 0}, rect(2, 35, 30, 40)},
                         {{1, 1}, rect(62, 35, 30, 40)}}),
       1, 0},
      {"overlapping bands, full, columns apart",
       LayoutCase(2, 2, {{{0, 0}, rect(0, 0, 30, 40)}, {{0, 1}, rect(80, 0, 30, 40)}, {{1, 0}, rect(40, 35, 30, 40)},
                         {{1, 1}, rect(120, 35, 30, 40)}}),
       1, -1},
      {"overlapping bands, one column", LayoutCase(2, 1, {{{0, 0}, rect(0, 0, 30, 40)}, {{1, 0}, rect(0, 35, 30, 40)}}),
       1, -1},
      {"overlapping bands, diagonal",
       LayoutCase(2, 2, {{{0, 0}, rect(0, 0, 30, 40)}, {{1, 1}, rect(60, 35, 30, 40)}}), 4, -1},
      // Column test of two separated rows.
      {"column cells overlapping by more than half",
       LayoutCase(2, 1, {{{0, 0}, rect(0, 0, 30, 40)}, {{1, 0}, rect(10, 60, 30, 40)}}), 1, 0},
      {"a third of the overlap and a gap above a quarter height",
       LayoutCase(2, 1, {{{0, 0}, rect(0, 0, 30, 40)}, {{1, 0}, rect(18, 60, 30, 40)}}), 1, 0},
      {"a third of the overlap and a small gap",
       LayoutCase(2, 1, {{{0, 0}, rect(0, 0, 30, 40)}, {{1, 0}, rect(18, 45, 30, 40)}}), 1, -1},
      {"no overlap", LayoutCase(2, 1, {{{0, 0}, rect(0, 0, 30, 40)}, {{1, 0}, rect(40, 60, 30, 40)}}), 1, -1},
      // Two-member test, diagonal: A = (0, 0), B = (1, 1).
      {"diagonal, lower symbol much smaller and close",
       LayoutCase(2, 2, {{{0, 0}, rect(0, 0, 30, 60)}, {{1, 1}, rect(40, 65, 20, 30)}}), 4, -1},
      {"diagonal, well apart", LayoutCase(2, 2, {{{0, 0}, rect(0, 0, 30, 40)}, {{1, 1}, rect(60, 60, 30, 40)}}), 4, 0},
      {"diagonal, close, upper taller",
       LayoutCase(2, 2, {{{0, 0}, rect(0, 0, 30, 40)}, {{1, 1}, rect(60, 45, 30, 35)}}), 4, -1},
      {"diagonal, close, far to the right",
       LayoutCase(2, 2, {{{0, 0}, rect(0, 0, 30, 40)}, {{1, 1}, rect(60, 45, 30, 40)}}), 4, 0},
      {"diagonal, close, touching sideways",
       LayoutCase(2, 2, {{{0, 0}, rect(0, 0, 30, 40)}, {{1, 1}, rect(35, 45, 30, 40)}}), 4, -1},
      {"diagonal with a third member", LayoutCase(2, 2, {{{0, 0}, rect(0, 0, 30, 60)}, {{1, 1}, rect(40, 65, 20, 30)},
                                                         {{1, 1}, rect(62, 65, 20, 30)}}),
       4, 0},
      // Anti-diagonal: A = (0, 1), B = (1, 0).
      {"anti-diagonal, lower taller and close",
       LayoutCase(2, 2, {{{0, 1}, rect(40, 0, 30, 30)}, {{1, 0}, rect(0, 30, 30, 60)}}), 5, -1},
      {"anti-diagonal, close both ways",
       LayoutCase(2, 2, {{{0, 1}, rect(40, 0, 30, 40)}, {{1, 0}, rect(0, 45, 30, 40)}}), 5, -1},
      {"anti-diagonal, far apart", LayoutCase(2, 2, {{{0, 1}, rect(80, 0, 30, 40)}, {{1, 0}, rect(0, 80, 30, 40)}}),
       5, 0},
      {"anti-diagonal, upper narrow, apart sideways",
       LayoutCase(2, 2, {{{0, 1}, rect(100, 0, 10, 20)}, {{1, 0}, rect(0, 30, 40, 40)}}), 5, 0},
      {"anti-diagonal, upper small and low, close sideways",
       LayoutCase(2, 2, {{{0, 1}, rect(55, 0, 10, 20)}, {{1, 0}, rect(0, 45, 40, 40)}}), 5, -1},
      {"anti-diagonal, upper small and low, apart sideways",
       LayoutCase(2, 2, {{{0, 1}, rect(70, 0, 10, 20)}, {{1, 0}, rect(0, 45, 40, 40)}}), 5, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.layout.check(c.mode), c.want) << c.name;
}

// A scene with the detection mark on symbol 0 and the saved boxes the detector reads.
struct DetectScene {
  TreeScene s;
  std::unique_ptr<HMC_ANALYSIS_WORK> work{new HMC_ANALYSIS_WORK()};
  DetectScene() { std::memset(s.tree->relation, 0, sizeof s.tree->relation); }
  int detect() {
    for (int i = 0; i < s.tree->symbolCount; ++i) work->savedBoxes[i] = s.tree->boxes[i];
    return hmcDetectMatrices(s.tree, s.hyp.get(), work.get(), &s.ink);
  }
  void mark() { s.symbol(0).matrixId = 0; }
};

// Fences from x = 0 to 200 and elements of 40 in rows at 20 and 90; the opening fence's candidates.
void twoByTwo(DetectScene& d, std::initializer_list<Code> open, Code close, std::initializer_list<Code> cells) {
  d.s.add(open, rect(0, 0, 20, 150));
  const int x[2] = {40, 120}, y[2] = {20, 90};
  int k = 0;
  for (Code c : cells) {
    d.s.add({c}, rect(x[k % 2], y[k / 2], 30, 40));
    ++k;
  }
  d.s.add({close}, rect(180, 0, 20, 150));
  d.mark();
}

TEST(Matrix, DetectsATwoByTwoMatrix) {
  DetectScene d;
  twoByTwo(d, {'(', 'C'}, ')', {'w', 'x', 'y', 'z'});
  EXPECT_EQ(d.detect(), 1);
  const int rows[] = {-1, 0, 0, 1, 1, -1}, columns[] = {-1, 0, 1, 0, 1, -1};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(d.s.symbol(i).matrixId, 0) << i;
    EXPECT_EQ(d.s.symbol(i).matrixRow, rows[i]) << i;
    EXPECT_EQ(d.s.symbol(i).matrixColumn, columns[i]) << i;
  }
}

TEST(Matrix, FenceKindWithABraceAmongTheCandidates) {
  {
    // A tall parenthesis is often also like a brace: read as "(" and closed by ")" it stays a
    // parenthesis and the matrix is found.
    DetectScene d;
    twoByTwo(d, {'(', '{', 'I'}, ')', {'w', 'x', 'y', 'z'});
    EXPECT_EQ(d.detect(), 1);
    EXPECT_EQ(codesOf(d.s.symbol(0)), (std::vector<Code>{'(', '{', 'I', 0, 0, 0, 0, 0, 0, 0}));
    const int rows[] = {-1, 0, 0, 1, 1, -1}, columns[] = {-1, 0, 1, 0, 1, -1};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(d.s.symbol(i).matrixId, 0) << i;
      EXPECT_EQ(d.s.symbol(i).matrixRow, rows[i]) << i;
      EXPECT_EQ(d.s.symbol(i).matrixColumn, columns[i]) << i;
    }
  }
  {
    // Without a closing parenthesis the brace candidate still opens a case list.
    DetectScene d;
    d.s.add({'(', 'I', '{'}, rect(0, 0, 20, 150));
    d.s.add({'x'}, rect(40, 20, 30, 40));
    d.s.add({'y'}, rect(40, 90, 30, 40));
    d.mark();
    EXPECT_EQ(d.detect(), 1);
    EXPECT_EQ(d.s.symbol(0).codes[0], '{');
    EXPECT_EQ(d.s.symbol(1).matrixRow, 0);
    EXPECT_EQ(d.s.symbol(2).matrixRow, 1);
  }
}

TEST(Matrix, BarFencesCloseWithTheirOwnKind) {
  // A bar or a double bar opens a matrix when the same fence closes it; a bar does not close a
  // double bar, nor the other way round.
  struct Case {
    const char* name;
    Code open, close;
    int matrices;
  } cases[] = {
      {"bar, bar", '|', '|', 1},
      {"double bar, double bar", 0x2016, 0x2016, 1},
      {"double bar, bar", 0x2016, '|', 0},
      {"bar, double bar", '|', 0x2016, 0},
  };
  for (const Case& c : cases) {
    DetectScene d;
    twoByTwo(d, {c.open}, c.close, {'w', 'x', 'y', 'z'});
    EXPECT_EQ(d.detect(), c.matrices) << c.name;
    if (c.matrices == 0) continue;
    const int rows[] = {-1, 0, 0, 1, 1, -1}, columns[] = {-1, 0, 1, 0, 1, -1};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(d.s.symbol(i).matrixRow, rows[i]) << c.name << " " << i;
      EXPECT_EQ(d.s.symbol(i).matrixColumn, columns[i]) << c.name << " " << i;
    }
    // The tree hangs the elements on the opening fence, and the closing one stays a fence after them.
    hmcBuildTree(d.s.tree, d.s.hyp->symbols);
    EXPECT_EQ(d.s.tree->roles[0], HMC_ROLE_MATRIX_FENCE) << c.name;
    EXPECT_EQ(d.s.node(0).firstCell, 1) << c.name;
    EXPECT_EQ(d.s.node(0).closingFence, 5) << c.name;
  }
}

TEST(Matrix, ADecimalPointBelowItsDigitsStaysInTheirRow) {
  // A column 5; 8.4; 2 between brackets 220 high, digits 40 high. The point sits just under the
  // foot of 8 and 4, so rows formed from the elements as written give it a row of its own; at the
  // foot between two digits far larger it is their row's. A mark past the row's end has no digit on
  // its right and stays where the rows put it.
  struct Case {
    const char* name;
    HMC_RECT point;
    int pointRowOn, twoRowOn;
  } cases[] = {
      {"between 8 and 4 at their foot", rect(74, 121, 5, 5), 1, 2},
      {"past the end of the row", rect(116, 121, 5, 5), 2, 3},
  };
  const int rule = hmc_refine::addedRuleIndex("decimalPointsInTheirRow");
  ASSERT_GE(rule, 0);
  for (const Case& c : cases)
    for (const bool on : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      hmc_refine::setAddedRuleOn(rule, on);
      DetectScene d;
      d.s.add({'['}, rect(0, 0, 20, 220));
      const int five = d.s.add({'5'}, rect(60, 10, 30, 40));
      const int eight = d.s.add({'8'}, rect(40, 80, 30, 40));
      const int point = d.s.add({'.'}, c.point);
      const int four = d.s.add({'4'}, rect(82, 80, 30, 40));
      const int two = d.s.add({'2'}, rect(60, 160, 30, 40));
      d.s.add({']'}, rect(140, 0, 20, 220));
      d.mark();
      EXPECT_EQ(d.detect(), 1);
      EXPECT_EQ(d.s.symbol(five).matrixRow, 0);
      EXPECT_EQ(d.s.symbol(eight).matrixRow, 1);
      EXPECT_EQ(d.s.symbol(four).matrixRow, 1);
      EXPECT_EQ(d.s.symbol(point).matrixRow, on ? c.pointRowOn : 2);
      EXPECT_EQ(d.s.symbol(two).matrixRow, on ? c.twoRowOn : 3);
    }
  hmc_refine::setAddedRuleOn(rule, true);
}

TEST(Matrix, BowingBarsAroundAMatrixAreParentheses) {
  // Fences 150 high, each one stroke drawn downwards as an arc that bows out by the given amount
  // (negative: inwards). Bars that bow outwards together by at least 1/32 of their heights, one of
  // them listing its parenthesis, are a matrix's parentheses; straight or slightly curved bars, an
  // inward bow, one straight half, or no parenthesis in either list keep the bars of a determinant.
  struct Case {
    const char* name;
    std::initializer_list<Code> open, close;
    int openBow, closeBow;
    Code want;
  } cases[] = {
      {"both bow, the closing lists it", {'|', 'I', 'l'}, {'|', ')', 'l'}, 6, 5, '('},
      {"both bow, the opening lists it", {'|', 'l', 'I', '('}, {'|', 'l'}, 12, 12, '('},
      {"straight bars", {'|', '('}, {'|', ')'}, 0, 0, '|'},
      {"slightly curved bars", {'|', '('}, {'|', ')'}, 4, 4, '|'},
      {"one half straight", {'|', '('}, {'|', ')'}, 15, 0, '|'},
      {"bowing inwards", {'|', '('}, {'|', ')'}, -12, -12, '|'},
      {"no parenthesis listed", {'|', 'l', 'I'}, {'|', 'l', '1'}, 12, 12, '|'},
  };
  for (const Case& c : cases) {
    DetectScene d;
    std::vector<uint16_t> points;
    // An arc from top to bottom of the box's outer edge line, x = edge + side * bow * sin(pi t).
    auto fence = [&](std::initializer_list<Code> codes, int left, int edge, int side, int bow) {
      const int k = d.s.add(codes, rect(left, 0, 20, 150));
      HMC_STROKE& st = d.s.strokes[static_cast<size_t>(d.s.symbol(k).firstStroke)];
      st.firstPoint = static_cast<int16_t>(points.size() / 2);
      const int count = 16;
      for (int p = 0; p < count; ++p) {
        const double t = static_cast<double>(p) / (count - 1);
        points.push_back(static_cast<uint16_t>(edge + side * bow * std::sin(3.14159265 * t) + 0.5));
        points.push_back(static_cast<uint16_t>(149 * t + 0.5));
      }
      st.pointCount = count;
      st.firstX = st.lastX = static_cast<int16_t>(edge);
      st.firstY = 0;
      st.lastY = 149;
    };
    fence(c.open, 0, 19 - (c.openBow < 0 ? 0 : 4), -1, c.openBow);
    const int x[2] = {40, 120}, y[2] = {20, 90};
    for (int k = 0; k < 4; ++k) d.s.add({static_cast<Code>("wxyz"[k])}, rect(x[k % 2], y[k / 2], 30, 40));
    fence(c.close, 180, 180 + (c.closeBow < 0 ? 0 : 4), 1, c.closeBow);
    d.s.ink.points = points.data();
    d.s.ink.pointCount = static_cast<uint16_t>(points.size() / 2);
    d.mark();
    EXPECT_EQ(d.detect(), 1) << c.name;
    EXPECT_EQ(d.s.symbol(0).codes[0], c.want) << c.name;
    EXPECT_EQ(d.s.symbol(5).codes[0], c.want == '(' ? ')' : '|') << c.name;
    EXPECT_EQ(d.s.tree->codes[0], c.want) << c.name;
  }
}

TEST(Matrix, ArrowTakesOnlyTheMemberItIsWrittenOver) {
  // An arrow over w in the first row, with y of the second row also below it: the arrow and w are
  // one element, and y stays in its own row.
  DetectScene d;
  d.s.add({'(', 'C'}, rect(0, 0, 20, 150));
  const int arrow = d.s.add({0x2192}, rect(40, 14, 30, 4));
  const int w = d.s.add({'w'}, rect(40, 20, 30, 40));
  d.s.add({'x'}, rect(120, 20, 30, 40));
  const int y = d.s.add({'y'}, rect(40, 90, 30, 40));
  d.s.add({'z'}, rect(120, 90, 30, 40));
  d.s.add({')'}, rect(180, 0, 20, 150));
  d.s.tree->relation[arrow][w] = HMC_REL_BELOW;
  d.s.tree->relation[arrow][y] = HMC_REL_BELOW;
  d.mark();
  EXPECT_EQ(d.detect(), 1);
  const int rows[] = {-1, 0, 0, 0, 1, 1, -1}, columns[] = {-1, 0, 0, 1, 0, 1, -1};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(d.s.symbol(i).matrixRow, rows[i]) << i;
    EXPECT_EQ(d.s.symbol(i).matrixColumn, columns[i]) << i;
  }
}

TEST(Matrix, FractionBarReadAsAnArcIsNoRowGap) {
  // (n+1 over z) whose bar was read as an arc with the bar as its second candidate: the members
  // stacked at the bar are one fraction, not two rows of a matrix.
  DetectScene d;
  d.s.add({'(', 'C'}, rect(0, 0, 20, 150));
  const int n = d.s.add({'n'}, rect(40, 20, 25, 40));
  const int plus = d.s.add({'+'}, rect(75, 30, 20, 20));
  const int one = d.s.add({'1'}, rect(105, 20, 15, 40));
  const int bar = d.s.add({0x2312, '-'}, rect(40, 68, 80, 4));
  const int z = d.s.add({'z'}, rect(60, 80, 30, 40));
  d.s.add({')'}, rect(140, 0, 20, 150));
  for (int above : {n, plus, one}) d.s.tree->relation[bar][above] = HMC_REL_ABOVE;
  d.s.tree->relation[bar][z] = HMC_REL_BELOW;
  d.mark();
  EXPECT_EQ(d.detect(), 0);
  for (int i = 0; i < d.s.tree->symbolCount; ++i) EXPECT_EQ(d.s.symbol(i).matrixId, -1) << i;
}

// A brace 120 high (no closing fence) and members given as code and box; each member's row with
// the named added rule on and off (-1: no case list found).
struct CaseListCase {
  const char* name;
  std::vector<std::pair<Code, HMC_RECT>> members;
  std::vector<int> rowsOn, rowsOff;
};

void runCaseLists(const char* ruleName, const std::vector<CaseListCase>& cases) {
  const int rule = hmc_refine::addedRuleIndex(ruleName);
  ASSERT_GE(rule, 0) << ruleName;
  for (const bool on : {true, false}) {
    hmc_refine::setAddedRuleOn(rule, on);
    for (const CaseListCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      DetectScene d;
      d.s.add({'{'}, rect(0, 0, 20, 120));
      for (const auto& [code, box] : c.members) d.s.add({code}, box);
      d.mark();
      const std::vector<int>& want = on ? c.rowsOn : c.rowsOff;
      const bool list = want.front() >= 0;
      EXPECT_EQ(d.detect(), list ? 1 : 0);
      EXPECT_EQ(d.s.symbol(0).matrixId, list ? 0 : -1);
      for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(d.s.symbol(static_cast<int>(k) + 1).matrixRow, want[k]) << k;
    }
  }
  hmc_refine::setAddedRuleOn(rule, true);
}

TEST(Matrix, ATallFenceListingTheBraceFurtherDownOpensACaseList) {
  // A fence read as a bar, the brace fourth in its list, before x over y (rows at 20 and 90, no
  // closing fence): over 2.5 ch (100) and 3.5 cw (105) high it opens a case list; 100 high, or with
  // no brace listed, it opens nothing.
  struct Case {
    const char* name;
    std::initializer_list<Code> fence;
    int height;
    bool listOn, listOff;  // a case list found with the rule and without it
  } cases[] = {
      {"150 high, the brace fourth", {'|', 'I', '1', '{'}, 150, true, false},
      {"100 high", {'|', 'I', '1', '{'}, 100, false, false},
      {"no brace listed", {'|', 'I', '1', 'l'}, 150, false, false},
      {"the brace third: found without the rule", {'|', 'I', '{'}, 150, true, true},
  };
  const int rule = hmc_refine::addedRuleIndex("braceFurtherDown");
  ASSERT_GE(rule, 0);
  for (const bool on : {true, false}) {
    hmc_refine::setAddedRuleOn(rule, on);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      DetectScene d;
      d.s.add(c.fence, rect(0, 0, 20, c.height));
      d.s.add({'x'}, rect(40, 20, 30, 40));
      d.s.add({'y'}, rect(40, 90, 30, 40));
      d.mark();
      const bool list = on ? c.listOn : c.listOff;
      EXPECT_EQ(d.detect(), list ? 1 : 0);
      EXPECT_EQ(d.s.symbol(0).codes[0], list ? '{' : '|');
      EXPECT_EQ(d.s.symbol(1).matrixRow, list ? 0 : -1);
      EXPECT_EQ(d.s.symbol(2).matrixRow, list ? 1 : -1);
    }
  }
  hmc_refine::setAddedRuleOn(rule, true);
}

TEST(Matrix, ACaseListListsItsRowsAsWritten) {
  // Rows a b and c = d (letters 40 high, the first row ending at 54, the second starting at 62): the
  // equals sign, stretched to the brace's height, reaches the first row and merges the two, and the
  // single cell outscores the rows as written (their widths differ); the rows as written are the list.
  // Where even the rows as written are one, the brace holds no list.
  runCaseLists("caseRowsAsWritten",
               {{"an equals sign stretched into the row above",
                 {{'a', rect(40, 15, 30, 40)}, {'b', rect(80, 15, 30, 40)}, {'c', rect(40, 62, 30, 40)},
                  {'=', rect(80, 76, 30, 8)}, {'d', rect(120, 62, 30, 40)}},
                 {0, 0, 1, 1, 1},
                 {-1, -1, -1, -1, -1}},
                {"one row as written",
                 {{'a', rect(40, 40, 30, 40)}, {'=', rect(80, 56, 30, 8)}, {'d', rect(120, 40, 30, 40)}},
                 {-1, -1, -1},
                 {-1, -1, -1}}});
}

TEST(Matrix, ACaseListsMarksJoinTheirRow) {
  // The typical height is 40. A prime written over the start of a row whose letters begin just below
  // it, or a decimal point hanging a unit below its digits, forms a row of its own as written; such a
  // row of marks less than 10 from the nearer row joins it. A point standing apart stays a row. The
  // centred dot of the last row, stretched, merges the rows formed with stretched elements, so the
  // brace lists the rows as written. The rule that joins a matrix's decimal point to its row acts on
  // the point too: it is held off here, so that this rule alone is seen.
  const int points = hmc_refine::addedRuleIndex("decimalPointsInTheirRow");
  ASSERT_GE(points, 0);
  hmc_refine::setAddedRuleOn(points, false);
  runCaseLists("caseMarksJoinTheirRow",
               {{"a prime over the start of the first row",
                 {{'\'', rect(40, 10, 6, 10)}, {'a', rect(50, 22, 30, 30)}, {'b', rect(90, 22, 30, 30)},
                  {'c', rect(40, 70, 30, 40)}, {0x22C5, rect(72, 84, 4, 4)}, {'d', rect(80, 70, 30, 40)}},
                 {0, 0, 0, 1, 1, 1},
                 {0, 1, 1, 2, 2, 2}},
                {"a point just below its digits",
                 {{'1', rect(40, 10, 10, 40)}, {'8', rect(55, 10, 25, 40)}, {'.', rect(84, 50, 4, 4)},
                  {'5', rect(92, 10, 25, 40)}, {'x', rect(40, 80, 30, 30)}, {'y', rect(80, 80, 30, 30)}},
                 {0, 0, 0, 0, 1, 1},
                 {0, 0, 1, 0, 2, 2}},
                {"a point standing apart",
                 {{'1', rect(40, 10, 10, 40)}, {'8', rect(55, 10, 25, 40)}, {'.', rect(84, 64, 4, 4)},
                  {'5', rect(92, 10, 25, 40)}, {'x', rect(40, 80, 30, 30)}, {'y', rect(80, 80, 30, 30)}},
                 {0, 0, 1, 0, 2, 2},
                 {0, 0, 1, 0, 2, 2}}});
  hmc_refine::setAddedRuleOn(points, true);
}

TEST(Matrix, DetectionEdgeCases) {
  {
    // The mark of the first hypothesis is taken back also for a formula of two symbols.
    DetectScene d;
    d.s.add({'x'}, rect(0, 0, 30, 40));
    d.s.add({'y'}, rect(40, 0, 30, 40));
    d.mark();
    EXPECT_EQ(d.detect(), 0);
    EXPECT_EQ(d.s.symbol(0).matrixId, -1);
  }
  {
    // Without the mark (a later hypothesis) nothing is searched.
    DetectScene d;
    twoByTwo(d, {'(', 'C'}, ')', {'w', 'x', 'y', 'z'});
    d.s.symbol(0).matrixId = -1;
    EXPECT_EQ(d.detect(), 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d.s.symbol(i).matrixId, -1) << i;
  }
  {
    // A tall bracket around one row is no matrix, and every mark goes back.
    DetectScene d;
    d.s.add({'('}, rect(0, 0, 20, 100));
    d.s.add({'a'}, rect(40, 30, 30, 40));
    d.s.add({'+'}, rect(80, 30, 30, 40));
    d.s.add({'b'}, rect(120, 30, 30, 40));
    d.s.add({')'}, rect(160, 0, 20, 100));
    d.mark();
    EXPECT_EQ(d.detect(), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d.s.symbol(i).matrixId, -1) << i;
  }
  {
    // A square bracket found as a later candidate is moved to the front.
    DetectScene d;
    d.s.add({'1', 'l', '['}, rect(0, 0, 20, 300));
    d.s.add({'a'}, rect(40, 40, 30, 40));
    d.s.add({'b'}, rect(120, 40, 30, 40));
    d.s.add({'c'}, rect(40, 200, 30, 40));
    d.s.add({'d'}, rect(120, 200, 30, 40));
    d.s.add({']'}, rect(180, 0, 20, 300));
    d.mark();
    EXPECT_EQ(d.detect(), 1);
    EXPECT_EQ(d.s.symbol(0).codes[0], '[');
    EXPECT_EQ(d.s.symbol(0).codes[1], '1');
    // The tree is built from the fence put first, so it is a matrix fence there too.
    hmcBuildTree(d.s.tree, d.s.hyp->symbols);
    EXPECT_EQ(d.s.tree->roles[0], HMC_ROLE_MATRIX_FENCE);
    EXPECT_EQ(d.s.node(0).code, '[');
    EXPECT_EQ(d.s.node(0).firstCell, 1);
  }
}

// A one-row matrix of the given cells with a fence: each cell a list of symbols (candidates, strokes).
struct RefineScene {
  TreeScene s;
  int fence = -1;
  int element(std::initializer_list<Code> codes, int row, int column, int strokes = 1, HMC_RECT box = rect(0, 0, 30, 40)) {
    const int e = s.add(codes, box, strokes);
    s.symbol(e).matrixId = 0;
    s.symbol(e).matrixRow = static_cast<int16_t>(row);
    s.symbol(e).matrixColumn = static_cast<int16_t>(column);
    return e;
  }
  void addFence() {
    fence = s.add({'('}, rect(0, 0, 20, 200));
    s.symbol(fence).matrixId = 0;
  }
  void refine() {
    hmcRefineMatrix(s.tree->nodes, static_cast<int16_t>(fence < 0 ? 0 : fence), s.hyp.get(), s.tree->boxes, &s.ink);
  }
};

TEST(Matrix, RefineSingleCells) {
  const struct {
    const char* name;
    std::initializer_list<Code> codes;
    Code want;
  } cases[] = {
      {"O becomes zero", {'O', 'o'}, '0'},
      {"a bar becomes one", {'|', 'l'}, '1'},
      {"g with a one among its candidates becomes one, not nine", {'g', 'q', '1'}, '1'},
      {"g alone becomes nine", {'g', 'q'}, '9'},
      {"a letter with a digit second gives way", {'z', '2'}, '2'},
      {"S with a five", {'S', 's', '5'}, '5'},
  };
  for (const auto& c : cases) {
    RefineScene r;
    r.addFence();
    const int e = r.element(c.codes, 0, 0);
    r.refine();
    EXPECT_EQ(r.s.symbol(e).codes[0], c.want) << c.name;
    EXPECT_EQ(r.s.node(e).code, static_cast<int16_t>(c.want)) << c.name;
  }
}

TEST(Matrix, RefineVerticalEllipsis) {
  for (int row = 0; row < 3; ++row) {
    RefineScene r;
    r.addFence();
    int colon = -1;
    for (int k = 0; k < 3; ++k) {
      if (k == row) colon = r.element({':', ';'}, k, 0, 3, rect(40, 60 * k, 10, 40));
      else r.element({'a'}, k, 0, 1, rect(40, 60 * k, 30, 40));
    }
    r.refine();
    EXPECT_EQ(r.s.symbol(colon).codes[0], row == 1 ? Code{0x22EE} : Code{':'}) << "row " << row;
  }
}

TEST(Matrix, RefineWithoutMatrixIsTreeRefinement) {
  TreeScene a, b;
  for (TreeScene* s : {&a, &b}) {
    s->add({'x', ','}, rect(0, 0, 30, 40));
    s->add({')', '1', ','}, rect(32, 30, 8, 20));
    s->add({'y'}, rect(45, 0, 30, 40));
    s->node(0).lower = 1;
    s->node(0).next = 2;
  }
  hmcRefineMatrix(a.tree->nodes, 0, a.hyp.get(), a.tree->boxes, &a.ink);
  hmcRefineTree(b.tree->nodes, 0, b.hyp.get(), b.tree->boxes, &b.ink);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(codesOf(a.symbol(i)), codesOf(b.symbol(i))) << i;
    EXPECT_EQ(std::memcmp(&a.node(i), &b.node(i), sizeof(HMC_TREE_NODE)), 0) << i;
    EXPECT_EQ(a.symbol(i).firstStroke, b.symbol(i).firstStroke) << i;
  }
}

TEST(Matrix, RefineIndexAndFences) {
  // Cell (0, 0): a with the subscript 1 2; cell (0, 1): a, 1, 2 on one baseline.
  RefineScene r;
  r.addFence();
  const int a0 = r.element({'a'}, 0, 0, 1, rect(40, 40, 30, 40));
  const int s1 = r.element({'1'}, 0, 0, 1, rect(72, 65, 12, 25));
  const int s2 = r.element({'2'}, 0, 0, 1, rect(86, 65, 12, 25));
  r.s.node(a0).lower = static_cast<int16_t>(s1);
  r.s.node(s1).next = static_cast<int16_t>(s2);
  const int a1 = r.element({'a'}, 0, 1, 1, rect(140, 40, 30, 40));
  const int t1 = r.element({'1', 'l'}, 0, 1, 1, rect(172, 65, 12, 25));
  const int t2 = r.element({'2', 'z'}, 0, 1, 1, rect(186, 65, 12, 25));
  r.s.baseline({a1, t1, t2});
  // The fence has scripts of its own.
  const int sup = r.s.add({'T'}, rect(22, -20, 15, 20));
  const int sub = r.s.add({'k'}, rect(22, 190, 15, 20));
  r.s.node(r.fence).upper = static_cast<int16_t>(sup);
  r.s.node(r.fence).lower = static_cast<int16_t>(sub);
  r.refine();
  EXPECT_EQ(r.s.node(a1).next, -1);
  EXPECT_EQ(r.s.node(a1).lower, t1);
  EXPECT_EQ(r.s.node(t1).next, t2);
  EXPECT_EQ(r.s.node(r.fence).upper, sup);
  EXPECT_EQ(r.s.node(r.fence).lower, sub);
  EXPECT_EQ(r.s.symbol(r.fence).firstStroke, -1);
}

TEST(Matrix, RefineShieldsTheOpeningBarOfABarMatrix) {
  // |a b|: both bars are fence-coded symbols outside the elements. The one shielded must be the
  // opening fence that the tree hangs the matrix on: refined as a lone bar it reads as one, and
  // the writer then writes a one where the whole matrix stood.
  RefineScene r;
  const int u = r.s.add({'u'}, rect(-200, 80, 30, 40));
  const int equals = r.s.add({'='}, rect(-120, 90, 40, 20), 2);
  r.fence = r.s.add({'|', 'l', 'I'}, rect(0, 0, 20, 200));
  r.s.symbol(r.fence).matrixId = 0;
  r.s.baseline({u, equals, r.fence});
  const int a = r.element({'a'}, 0, 0, 1, rect(40, 80, 30, 40));
  const int b = r.element({'b'}, 0, 1, 1, rect(120, 80, 30, 40));
  const int closing = r.s.add({'|', 'l', 'I'}, rect(180, 0, 20, 200));
  r.s.symbol(closing).matrixId = 0;
  r.s.node(r.fence).firstCell = static_cast<int16_t>(a);
  r.s.node(r.fence).closingFence = static_cast<int16_t>(closing);
  r.s.node(a).nextCell = static_cast<int16_t>(b);
  hmcRefineMatrix(r.s.tree->nodes, static_cast<int16_t>(u), r.s.hyp.get(), r.s.tree->boxes, &r.s.ink);
  EXPECT_EQ(r.s.symbol(r.fence).codes[0], '|');
  EXPECT_EQ(r.s.node(r.fence).code, '|');
  EXPECT_EQ(r.s.symbol(r.fence).firstStroke, -1);
  EXPECT_EQ(r.s.symbol(closing).codes[0], '|');
}

TEST(Matrix, RefineIgnoresElementsBeyondTheGrid) {
  RefineScene r;
  r.addFence();
  const int far = r.element({'O', 'o'}, 25, 3);
  const int near = r.element({'O', 'o'}, 1, 1);
  r.refine();
  EXPECT_EQ(r.s.symbol(far).codes[0], 'O');
  EXPECT_EQ(r.s.symbol(near).codes[0], '0');
}

TEST(Matrix, RefineWithoutFence) {
  // Nothing to shield: the elements are refined and no symbol loses its strokes.
  RefineScene r;
  const int a = r.element({'O', 'o'}, 0, 0);
  const int b = r.element({'|', 'l'}, 1, 0);
  r.s.baseline({a, b});
  r.refine();
  EXPECT_EQ(r.s.symbol(a).codes[0], '0');
  EXPECT_EQ(r.s.symbol(b).codes[0], '1');
  EXPECT_EQ(r.s.symbol(a).firstStroke, 0);
  EXPECT_EQ(r.s.symbol(b).firstStroke, 1);
}

// The matrix variants of the language model.
TEST(Matrix, LanguageModelVariants) {
  // "( x": the fence of a matrix before x.
  TreeScene s;
  const int open = s.add({'('}, rect(0, 0, 20, 100));
  const int x = s.add({'x'}, rect(30, 30, 30, 40));
  s.baseline({open, x});
  s.symbol(open).matrixId = 0;
  HMC_LM_PATH path{};
  int32_t recog = 0;
  const int32_t base = hmcGetPathScoreByLm(nullptr, open, s.tree, s.hyp->symbols, &path, &recog);
  const int32_t matrix = hmcGetMatrixPathScoreByLm(nullptr, open, s.tree, s.hyp->symbols, &path, &recog);
  // The plain reading pays the fence balance of a two-symbol baseline; the matrix reading takes the
  // fence as a closing bracket and leaves it out of the balance.
  // A pair the table never saw starts at a penalty of 600.
  const auto scored = [](int t) { return t == 0 ? -600 : t; };
  EXPECT_EQ(base, scored(hmcLmTables[0][8][hmcGetLmClass('x')]) - 2500);
  EXPECT_EQ(matrix, scored(hmcLmTables[0][9][hmcGetLmClass('x')]));

  // Cells: a cell "a b" is scored for a matrix in "(" and not for one in "{".
  for (Code fence : {Code{'('}, Code{'{'}}) {
    TreeScene t;
    const int f = t.add({fence}, rect(0, 0, 20, 100));
    const int a = t.add({'a'}, rect(30, 30, 30, 40));
    const int b = t.add({'b'}, rect(62, 30, 30, 40));
    t.baseline({a, b});
    t.symbol(f).matrixId = 0;
    for (int e : {a, b}) t.symbol(e).matrixId = 0, t.symbol(e).matrixRow = 0, t.symbol(e).matrixColumn = 0;
    HMC_LM_PATH p{};
    hmcGetPathScoreByLm(nullptr, f, t.tree, t.hyp->symbols, &p, &recog);
    int64_t total = 0;
    long relations = 0;
    hmcMatrixPathLm(nullptr, 0, t.tree, t.hyp->symbols, &p, &total, &relations);
    const int ca = hmcGetLmClass('a'), cb = hmcGetLmClass('b');
    EXPECT_EQ(relations, fence == '(' ? 1 : 0);
    EXPECT_EQ(total, fence == '(' ? hmcLmTables[0][ca][cb] - (hmcLmTables[0][ca][cb] == 0 ? 600 : 0) : 0);
    HMC_LM_PATH beam[HMC_LM_BEAM];
    for (HMC_LM_PATH& q : beam) q = HMC_LM_PATH{}, std::memset(q.choice, -1, sizeof q.choice);
    int count = 0;
    int64_t reference = 0;
    relations = 0;
    hmcMatrixLm(nullptr, 0, t.tree, t.hyp->symbols, beam, &count, &reference, &relations);
    EXPECT_EQ(count, fence == '(' ? 1 : 0);
    EXPECT_EQ(reference, total);
    // A cell beyond the 20 x 20 grid is not scored.
    for (int e : {a, b}) t.symbol(e).matrixRow = 20;
    total = 0;
    relations = 0;
    hmcMatrixPathLm(nullptr, 0, t.tree, t.hyp->symbols, &p, &total, &relations);
    EXPECT_EQ(relations, 0);
  }
}

}  // namespace
