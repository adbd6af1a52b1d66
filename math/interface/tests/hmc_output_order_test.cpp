// Output positions of the symbols of the chosen hypothesis, which the symbol report follows: they must
// be the symbols' places in the text, also where the text orders them differently from the strokes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "math/analysis/hmc_analysis.h"
#include "math/analysis/hmc_relation_model.h"
#include "math/analysis/testing/relation_fixture.h"
#include "math/interface/testing/test_model.h"

namespace {

TEST(OutputPositions, FollowTheTextNotTheSymbolOrder) {
  const struct {
    const char* name;
    hmc_test::Row row;
    const char* latex;
    std::string textOrder;  // the symbols' codes in text order
  } cases[] = {
      // Written numerator, bar, denominator; the text starts with the bar.
      {"a fraction", {hmc_test::fraction(hmc_test::text("a"), hmc_test::text("b"))}, "\\frac{a}{b}", "-ab"},
      {"a plain row", hmc_test::text("x+1"), "x+1", "x+1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hmc_test::Analysed a;
    ASSERT_TRUE(a.build(hmc_test::drawFormula(c.row, hmc_test::DrawOptions{})));
    HMC_SEG_HYPOTHESIS& h = a.hypotheses[0];
    for (int k = 0; k < h.symbolCount; ++k) {
      const HMC_RECT& b = a.formula.symbols[static_cast<size_t>(a.symbolOf[static_cast<size_t>(k)])].box;
      h.symbols[k].centreX = static_cast<int16_t>((b.left + b.right) / 2);
      h.symbols[k].centreY = static_cast<int16_t>((b.top + b.bottom) / 2);
    }
    a.ink.hypothesisCount = 1;
    std::unique_ptr<HMC_ENGINE> engine(new HMC_ENGINE());
    hcrLoadSGM_REL(hmc_test::testContainerBlocks().relation.data(), hmcEngineRelationModel(engine.get()));
    HMC_LATEX_RESULT result{};
    hmcAnalysis(&a.ink, &result, engine.get(), nullptr, nullptr, nullptr, 0);
    ASSERT_STREQ(result.latex[0], c.latex);
    std::string byPosition(static_cast<size_t>(h.symbolCount), '?');
    for (int k = 0; k < h.symbolCount; ++k) {
      const int at = h.symbols[k].outputIndex;
      ASSERT_TRUE(at >= 0 && at < h.symbolCount) << k;
      byPosition[static_cast<size_t>(at)] = static_cast<char>(h.symbols[k].codes[0]);
    }
    EXPECT_EQ(byPosition, c.textOrder);
  }
}

}  // namespace
