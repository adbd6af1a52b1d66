// Structure analysis end to end on generated ink: candidates per hypothesis, the 35 % loop, the
// choice, the final corrections and the failure paths.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "math/analysis/hmc_analysis.h"
#include "math/analysis/testing/relation_fixture.h"

namespace {

// A relation model fitted to generated formulas, bound once.
const std::vector<uint32_t>& modelBlock() {
  static const std::vector<uint32_t> block = mhw::writeRelationModel(hmc_test::fitRelationModel(1000, 120));
  return block;
}

struct Request {
  hmc_test::Analysed a;
  std::unique_ptr<HMC_ENGINE> engine{new HMC_ENGINE()};
  std::unique_ptr<HMC_CANDIDATE_LIST> list{new HMC_CANDIDATE_LIST()};
  HMC_LATEX_RESULT result{};

  explicit Request(const hmc_test::Row& row) {
    hcrLoadSGM_REL(modelBlock().data(), hmcEngineRelationModel(engine.get()));
    if (!a.build(hmc_test::drawFormula(row, hmc_test::DrawOptions{}))) throw std::runtime_error("ink refused");
    // Centres as segmentation leaves them: the middle of the symbol's strokes.
    HMC_SEG_HYPOTHESIS& h = a.hypotheses[0];
    for (int k = 0; k < h.symbolCount; ++k) {
      const HMC_RECT& b = a.formula.symbols[static_cast<size_t>(a.symbolOf[static_cast<size_t>(k)])].box;
      h.symbols[k].centreX = static_cast<int16_t>((b.left + b.right) / 2);
      h.symbols[k].centreY = static_cast<int16_t>((b.top + b.bottom) / 2);
    }
  }
  HMC_SEG_SYMBOL& symbolWithCode(int h, HMC_SYMBOL_CODE code) {
    for (int k = 0; k < a.hypotheses[h].symbolCount; ++k)
      if (a.hypotheses[h].symbols[k].codes[0] == code) return a.hypotheses[h].symbols[k];
    throw std::runtime_error("no such symbol");
  }
  // Hypothesis h becomes a copy of hypothesis 0 whose score per stroke is segScore.
  void hypothesis(int h, int segScore) {
    if (h > 0) a.hypotheses[h] = a.hypotheses[0];
    a.hypotheses[h].score = static_cast<float>(segScore) * a.ink.strokeCount;
    a.ink.hypothesisCount = static_cast<int16_t>(h + 1);
  }
  void run() { hmcAnalysisWithList(&a.ink, &result, engine.get(), nullptr, nullptr, nullptr, 0, list.get()); }
  int candidatesOf(int h) const {
    int n = 0;
    for (int k = 0; k < list->count; ++k) n += list->hypothesis[k] == h ? 1 : 0;
    return n;
  }
};

void offer(HMC_SEG_SYMBOL& s, HMC_SYMBOL_CODE second, uint16_t score) {
  s.codes[1] = second;
  s.scores[0] = 1000;
  s.scores[1] = score;
  s.candidateCount = 2;
}

TEST(Analysis, OneHypothesis) {
  // x+1 where the 1 may be an l and the + a t: both look-alike pairs, so two single and one double
  // substitution. The beam holds the 2 x 2 readings of those two symbols. Candidates: the tree, the
  // four beam readings, the re-scored tree and three substitutions.
  Request r(hmc_test::text("x+1"));
  offer(r.symbolWithCode(0, '1'), 'l', 1200);
  offer(r.symbolWithCode(0, '+'), 't', 1100);
  r.hypothesis(0, 1000);
  r.run();
  EXPECT_EQ(r.list->count, 9);
  EXPECT_EQ(r.candidatesOf(0), 9);
  EXPECT_EQ(r.result.count, 1);
  EXPECT_STREQ(r.result.latex[0], "x+1");
  EXPECT_EQ(r.result.hypothesisIndex[0], 0);
  EXPECT_EQ(r.list->bestSeg, 1000);
  // Ranked by 0.8 lm + 1.2 seg - 0.4 recog, highest first.
  for (int k = 0; k + 1 < r.list->count; ++k) EXPECT_GE(r.list->total[k], r.list->total[k + 1]);
  EXPECT_EQ(r.list->hasMatrix, 0);
}

TEST(Analysis, LaterHypothesesWithin35Percent) {
  const struct {
    const char* name;
    std::vector<int> segScores;
    std::vector<int> candidates;  // per hypothesis
  } cases[] = {
      {"40 % below ends the loop", {1000, 600, 1000}, {3, 0, 0}},
      {"30 % below adds its tree and the re-adjusted tree", {1000, 700}, {3, 2}},
      {"a third hypothesis within reach adds only its tree", {1000, 700, 700}, {3, 2, 1}},
      {"a third one out of reach ends the loop", {1000, 700, 600, 1000}, {3, 2, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Request r(hmc_test::text("a+b"));
    for (size_t h = 0; h < c.segScores.size(); ++h) r.hypothesis(static_cast<int>(h), c.segScores[h]);
    r.run();
    for (size_t h = 0; h < c.candidates.size(); ++h) EXPECT_EQ(r.candidatesOf(static_cast<int>(h)), c.candidates[h]) << h;
    EXPECT_EQ(r.result.count, 1);
  }
}

TEST(Analysis, InverseFunctionsAndArcFunctions) {
  // "a" with sin written to its right: one symbol \asin.
  Request r({hmc_test::symbol('a'), hmc_test::symbol(0x4E01), hmc_test::symbol('x')});
  r.hypothesis(0, 1000);
  ASSERT_EQ(r.a.hypotheses[0].symbolCount, 3);
  r.run();
  EXPECT_STREQ(r.result.latex[0], "\\asin x");
  const HMC_SEG_HYPOTHESIS& h = r.a.hypotheses[0];
  EXPECT_EQ(h.symbolCount, 2);
  EXPECT_EQ(h.symbols[0].codes[0], 0x4E29);
  EXPECT_EQ(h.symbols[1].codes[0], 'x');
  EXPECT_EQ(h.symbols[1].outputIndex, h.symbols[0].outputIndex + 1);
  // A narrow \arcsin becomes \asin.
  Request arc(hmc_test::text("y"));
  arc.a.hypotheses[0].symbols[0].codes[0] = 0x4E07;
  arc.hypothesis(0, 1000);
  arc.run();
  EXPECT_STREQ(arc.result.latex[0], "\\asin");
  EXPECT_EQ(arc.a.hypotheses[0].symbols[0].codes[0], 0x4E29);
}

TEST(Analysis, LongLineIsReadAsTheMinusSign) {
  const struct {
    const char* name;
    hmc_test::Row row;
    const char* latex;
  } cases[] = {
      {"a fraction bar", {hmc_test::fraction(hmc_test::text("a"), hmc_test::text("b")), hmc_test::symbol('+'),
                          hmc_test::symbol('1')}, "\\frac{a}{b}+1"},
      {"a minus sign", hmc_test::text("a-b"), "a-b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool minusAmongCandidates : {true, false}) {
      Request r(c.row);
      HMC_SEG_SYMBOL& bar = r.symbolWithCode(0, '-');
      bar.codes[0] = 0x23AF;
      if (minusAmongCandidates) offer(bar, '-', 1100);
      r.hypothesis(0, 1000);
      r.run();
      EXPECT_STREQ(r.result.latex[0], c.latex) << minusAmongCandidates;
      if (minusAmongCandidates) {
        EXPECT_EQ(bar.codes[1], 0x23AF);
      }
    }
  }
}

TEST(Analysis, NoResultForAnEmptyOrOverfullHypothesis) {
  Request r(hmc_test::text("a+b"));
  r.hypothesis(0, 1000);
  r.hypothesis(1, 900);
  r.a.hypotheses[1].symbolCount = 0;  // the whole request yields nothing, also hypothesis 0's candidates
  r.run();
  EXPECT_EQ(r.result.count, 0);
  EXPECT_STREQ(r.result.latex[0], "");
  // Items that would take a hypothesis beyond 128 symbols.
  Request full(hmc_test::text("a+b"));
  full.hypothesis(0, 1000);
  std::vector<HMC_RECT> boxes(127, HMC_RECT{0, 10, 0, 10});
  std::vector<HMC_SYMBOL_CODE> codes(127, 'z');
  std::unique_ptr<int32_t[][128]> relations(new int32_t[128][128]());
  full.result.count = 7;
  hmcAnalysisWithList(&full.a.ink, &full.result, full.engine.get(), boxes.data(), codes.data(), relations.get(), 127,
                      full.list.get());
  EXPECT_EQ(full.result.count, 0);
}

}  // namespace

namespace {

TEST(Analysis, MatricesFromTrueCodes) {
  using hmc_test::Row;
  using hmc_test::symbol;
  const struct {
    const char* name;
    Row tree;
    const char* latex;
  } cases[] = {
      {"a 2 x 2 matrix in parentheses",
       {hmc_test::matrix('(', {{{symbol('w')}, {symbol('x')}}, {{symbol('y')}, {symbol('z')}}})},
       "\\left(\\begin{matrix} w & x \\\\ y & z \\end{matrix}\\right)"},
      {"an equation system",
       {hmc_test::matrix('{', {{hmc_test::text("2x+y=1")}, {hmc_test::text("x-y=5")}})},
       "\\begin{equation}\\left\\{ 2x+y=1 \\\\ x-y=5 \\\\ \\right.\\end{equation}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hmc_test::writeLatex(c.tree), c.latex);
    Request r(c.tree);
    r.hypothesis(0, 1000);
    r.run();
    EXPECT_EQ(r.list->hasMatrix, 1);
    EXPECT_STREQ(r.result.latex[0], c.latex);
  }
}

TEST(Analysis, ShortFormulaIsNoMatrix) {
  // Detection takes back its mark also for two symbols: no matrix, and the ordinary reach applies.
  Request r(hmc_test::text("xy"));
  r.hypothesis(0, 1000);
  r.run();
  EXPECT_EQ(r.list->hasMatrix, 0);
  EXPECT_STREQ(r.result.latex[0], "xy");
}

}  // namespace
