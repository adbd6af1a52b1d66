// Handwritten formulas from the committed held-out layouts, in the held-out style with fixed seeds:
// the stroke truth is complete and consistent, the structure lands where it belongs, symbols begin
// left to right, and the writing-order habits occur.
#include <gtest/gtest.h>

#include <fstream>

#include "tools/ink/formula_ink.h"
#include "test_library.h"

namespace ink {
namespace {

struct Drawn {
  GeneratedFormula formula;
  FormulaInk ink;
};

std::vector<Drawn> drawCommitted(uint64_t seed, Style style = Style::HeldOut, const char* file = "/held-out-layouts.txt") {
  std::ifstream in(std::string(INK_FORMULA_DIR) + file);
  std::vector<Drawn> out;
  long unplaced = 0;
  std::string error;
  for (const LaidOutFormula& f : readLaidOutFormulas(in, &unplaced, &error)) {
    Drawn d{f.formula, {}};
    EXPECT_TRUE(drawFormula(testLibrary(), d.formula.truth, f.boxes, style, seed + out.size(), &d.ink)) << f.id;
    out.push_back(std::move(d));
  }
  EXPECT_EQ(unplaced, 0) << error;
  return out;
}

float centreX(const InkBox& b) { return (b.left + b.right) / 2.0f; }
float centreY(const InkBox& b) { return (b.top + b.bottom) / 2.0f; }

TEST(FormulaInk, StrokeTruthIsCompleteAndTheStructureLandsInPlace) {
  for (Style style : {Style::HeldOut, Style::WriterTrain, Style::WriterHeldOut}) {
  SCOPED_TRACE(styleName(style));
  const std::vector<Drawn> drawn = drawCommitted(7, style);
  ASSERT_GE(drawn.size(), 100u);
  int rowPairs = 0, rowPairsInOrder = 0, lateDots = 0, barsFirst = 0, barsBetween = 0, barsLast = 0;
  for (const Drawn& d : drawn) {
    SCOPED_TRACE(d.formula.truth.latex);
    const FormulaTruth& t = d.formula.truth;
    const FormulaInk& ink = d.ink;
    ASSERT_EQ(ink.symbolStrokes.size(), t.symbols.size());
    ASSERT_EQ(ink.strokeSymbol.size(), ink.strokes.size());
    std::vector<int> seen(ink.strokes.size(), 0);
    for (size_t k = 0; k < t.symbols.size(); ++k) {
      ASSERT_FALSE(ink.symbolStrokes[k].empty()) << k;
      for (int s : ink.symbolStrokes[k]) {
        ASSERT_EQ(ink.strokeSymbol[static_cast<size_t>(s)], static_cast<int>(k));
        ++seen[static_cast<size_t>(s)];
      }
    }
    for (size_t s = 0; s < ink.strokes.size(); ++s) {
      EXPECT_EQ(seen[s], 1);
      ASSERT_FALSE(ink.strokes[s].empty());
      for (const InkPoint& p : ink.strokes[s]) ASSERT_TRUE(p.x != 0xFFFF && p.y != 0xFFFF);
    }
    const auto& box = ink.symbolBoxes;
    for (size_t k = 0; k < t.symbols.size(); ++k) {
      const TruthSymbol& s = t.symbols[k];
      const int first = ink.symbolStrokes[k].front();
      if (s.previous >= 0 && s.role == FormulaRole::Main) {
        ++rowPairs;
        const size_t p = static_cast<size_t>(s.previous);
        rowPairsInOrder += centreX(box[k]) > centreX(box[p]);
      }
      if (s.parent < 0) continue;
      const size_t p = static_cast<size_t>(s.parent);
      if (s.role == FormulaRole::Numerator) { EXPECT_LT(centreY(box[k]), centreY(box[p])) << k; }
      if (s.role == FormulaRole::Denominator) { EXPECT_GT(centreY(box[k]), centreY(box[p])) << k; }
      // A root's sign runs on over its radicand (its end may fall short of a long one; a writer's
      // bar may stop over the radicand's first symbol).
      if (s.role == FormulaRole::Radicand && s.previous < 0) {
        EXPECT_GE(box[p].right, byWriters(style) ? centreX(box[k]) : box[k].right) << k;
        EXPECT_LT(box[p].top, box[k].top) << k;
      }
      if (s.role == FormulaRole::Numerator && s.previous < 0) {
        // Where the bar stands among its numerator and denominator in writing order.
        size_t den = k;
        while (den < t.symbols.size() && !(t.symbols[den].parent == s.parent && t.symbols[den].role == FormulaRole::Denominator)) ++den;
        ASSERT_LT(den, t.symbols.size());
        const int bar = ink.symbolStrokes[p].front(), below = ink.symbolStrokes[den].front();
        if (bar < first) ++barsFirst;
        else if (bar < below) ++barsBetween;
        else ++barsLast;
      }
    }
    for (size_t k = 0; k < t.symbols.size(); ++k) {
      const uint16_t c = t.symbols[k].code;
      const auto& mine = ink.symbolStrokes[k];
      if ((c == 'i' || c == 'j') && mine.size() >= 2 && mine.back() - mine.front() + 1 > static_cast<int>(mine.size()))
        ++lateDots;
    }
  }
  EXPECT_GT(rowPairsInOrder, rowPairs * 95 / 100) << rowPairsInOrder << " of " << rowPairs;
  EXPECT_GT(barsFirst, 0);
  EXPECT_GT(barsBetween, 0);
  EXPECT_GT(barsLast, 0);
  EXPECT_GT(lateDots, 0);
  }
}

// Writers set scripts at their own raise (0.25-0.6 of the base's height) and size (0.5-0.9), so over
// many writers x^2 comes low and high, small and large; and limits of sums stand under them as well
// as beside them.
TEST(FormulaInk, WritersSetScriptsAndLimitsTheirOwnWay) {
  std::vector<double> raise, size;
  int under = 0, beside = 0;
  for (uint64_t seed = 0; seed < 6; ++seed)
    for (const Drawn& d : drawCommitted(100 * seed, Style::WriterTrain, "/school-layouts.txt")) {
      const auto& t = d.formula.truth.symbols;
      const auto& box = d.ink.symbolBoxes;
      for (size_t k = 0; k + 1 < t.size(); ++k) {
        if (t[k].code == 'x' && t[k + 1].role == FormulaRole::Superscript && t[k + 1].code == '2' && t[k + 1].parent == static_cast<int>(k)) {
          const double h = box[k].bottom - box[k].top;
          raise.push_back((box[k].bottom - box[k + 1].bottom) / h);
          size.push_back((box[k + 1].bottom - box[k + 1].top) / h);
        }
        if (t[k].code == 0x2211 && t[k + 1].role == FormulaRole::Below) {
          const double centre = (box[k + 1].left + box[k + 1].right) / 2.0;
          (centre > box[k].right ? beside : under) += 1;
        }
      }
    }
  ASSERT_GE(raise.size(), 40u);
  std::sort(raise.begin(), raise.end());
  std::sort(size.begin(), size.end());
  auto at = [](const std::vector<double>& v, double q) { return v[static_cast<size_t>(q * (v.size() - 1))]; };
  // The middle of the ink follows the habits; its spread shows writers differ (shapes and slant
  // blur the boxes, so the bounds are loose).
  EXPECT_GT(at(raise, 0.5), 0.2);
  EXPECT_LT(at(raise, 0.5), 0.8);
  EXPECT_GT(at(raise, 0.9) - at(raise, 0.1), 0.15);
  EXPECT_GT(at(size, 0.5), 0.45);
  EXPECT_LT(at(size, 0.5), 1.1);
  EXPECT_GT(at(size, 0.9) - at(size, 0.1), 0.2);
  EXPECT_GT(under, 0);
  EXPECT_GT(beside, 0);
}

TEST(FormulaInk, AFixedSeedGivesTheSameInk) {
  const std::vector<Drawn> a = drawCommitted(11), b = drawCommitted(11), c = drawCommitted(12);
  ASSERT_EQ(a.size(), b.size());
  bool differs = false;
  for (size_t k = 0; k < a.size(); ++k) {
    ASSERT_EQ(a[k].ink.strokes.size(), b[k].ink.strokes.size());
    for (size_t s = 0; s < a[k].ink.strokes.size(); ++s) {
      ASSERT_EQ(a[k].ink.strokes[s].size(), b[k].ink.strokes[s].size());
      for (size_t i = 0; i < a[k].ink.strokes[s].size(); ++i) {
        ASSERT_EQ(a[k].ink.strokes[s][i].x, b[k].ink.strokes[s][i].x);
        ASSERT_EQ(a[k].ink.strokes[s][i].y, b[k].ink.strokes[s][i].y);
      }
    }
    differs = differs || a[k].ink.strokes.size() != c[k].ink.strokes.size() ||
              a[k].ink.strokes[0][0].x != c[k].ink.strokes[0][0].x;
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace ink
