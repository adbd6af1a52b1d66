// The committed relation block, the generated language tables and the container assembled from the
// committed blocks, with a smoke run of the whole recognizer on held-out formulas made here.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "math/analysis/hmc_analysis.h"
#include "math/interface/hmc_interface.h"
#include "math/analysis/hmc_language_model.h"
#include "math/model/rel_samples.h"

namespace {

std::vector<uint32_t> readWords(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint32_t> words(bytes.size() / 4);
  if (!bytes.empty()) std::copy(bytes.begin(), bytes.begin() + static_cast<long>(words.size() * 4),
                                reinterpret_cast<char*>(words.data()));
  return words;
}

constexpr uint32_t kSmokeSeed = 900001;  // held-out family, seeds no figure was fitted on

TEST(RelationBlock, HasItsSizeAndPlacesTheTruePairsOfHeldOutFormulas) {
  const std::vector<uint32_t> block = readWords(REL_MODEL_BLOCK);
  ASSERT_EQ(block.size() * 4, static_cast<size_t>(SGM_REL_BLOCK_BYTES));
  SGM_REL model{};
  hcrLoadSGM_REL(block.data(), &model);
  long pairs = 0, right = 0, unchosen = 0;
  int scores[SGM_REL_CLASSES], marks[SGM_REL_CLASSES];
  float f[SGM_REL_FEATURES];
  long refused = 0;
  hmc_model::forEachTruePair(kSmokeSeed, 60, true, &refused, [&](const float* raw, int code, bool mirrored) {
    if (mirrored) return;
    for (int k = 0; k < SGM_REL_FEATURES; ++k)
      f[k] = raw[k] == HMC_REL_FEATURE_CLAMP ? 0.0f : (raw[k] - model.offsets[k]) * model.scales[k];
    const int best = getGmmScore_REL(f, &model, 0, scores, marks);
    ++pairs;
    right += best + 1 == code ? 1 : 0;
    unchosen += best < 0 ? 1 : 0;  // every class at 999,999 or more: the variance floors failed
  });
  ASSERT_GT(pairs, 1000);
  EXPECT_EQ(unchosen, 0);
  EXPECT_GE(static_cast<double>(right) / static_cast<double>(pairs), REL_PAIR_FLOOR);
}

TEST(LanguageTables, KeepTheFixedBaselineEntriesAndTheirRange) {
  const int digit = 46, capital = 47, x = 'x' - 49, plus = 1, comma = 7, close = 9, minus = 26, open = 8, word = 6;
  const struct {
    int a, b, value;
  } fixed[] = {{digit, plus, 3709}, {digit, comma, 3972}, {digit, close, 3812}, {digit, minus, 3775},
               {digit, digit, 3389}, {digit, x, 3234},    {digit, capital, 1451}, {x, plus, 5000},
               {x, digit, 381},      {word, open, 3056},  {word, digit, 885},     {word, x, 2595},
               {word, plus, 0}};
  for (const auto& e : fixed) EXPECT_EQ(hmcLmTables[0][e.a][e.b], e.value) << e.a << " " << e.b;
  long seen = 0;
  for (int t = 0; t < 3; ++t)
    for (int a = 0; a < HMC_LM_CLASSES; ++a)
      for (int b = 0; b < HMC_LM_CLASSES; ++b) {
        const int v = hmcLmTables[t][a][b];
        EXPECT_TRUE(v == 0 || (v >= 381 && v <= 5000)) << t << " " << a << " " << b << ": " << v;
        seen += v != 0 ? 1 : 0;
      }
  EXPECT_GT(seen, 300);  // trained, not the fixed entries alone
}

struct Engine {
  std::vector<uint32_t> image = readWords(std::string(HMC_MODEL_DIR) + "/hwr_equation.dat");
  std::unique_ptr<HMC_ENGINE> engine{new HMC_ENGINE()};
};

TEST(AssembledContainer, StartsTheEngineAndRecognizesHeldOutFormulas) {
  Engine e;
  ASSERT_FALSE(e.image.empty());
  ASSERT_EQ(HmcInit(e.image.data(), e.engine.get()), 0);
  ASSERT_EQ(HmcSetRect(2000, 1200, 126, e.engine.get()), 0);
  const hmc_model::EndToEnd r = hmc_model::measureEndToEnd(e.engine.get(), kSmokeSeed, 40, true);
  ASSERT_GT(r.formulas, 30);
  EXPECT_EQ(r.failed, 0);
  // The placeholder symbol GMM scores every group alike and leaves segmentation to chance; the trained
  // one gives 96.2 % segmented, 85.0 % symbols right and 4 of the 40 formulas whole (10.0 %).
  EXPECT_GE(r.segmentShare(), TRAINED_GMM ? TRAINED_SEGMENTATION_FLOOR : SEGMENTATION_FLOOR);
  EXPECT_GE(r.symbolShare(), TRAINED_GMM ? TRAINED_SYMBOL_FLOOR : SYMBOL_FLOOR);
  if (TRAINED_GMM) {
    EXPECT_GE(r.exactShare(), TRAINED_EXACT_FLOOR);
  }
  // The relation block and tables the container carries, on the true symbols of the same formulas
  // (measured 70 %).
  hmc_model::LmCounts structure;
  hmc_model::countLmPairs(e.engine.get(), kSmokeSeed, 40, true, &structure);
  ASSERT_GT(structure.formulas, 30);
  EXPECT_GE(static_cast<double>(structure.kept) / static_cast<double>(structure.formulas), STRUCTURE_FLOOR);
}

TEST(AssembledContainer, FindsTheSquareOfARenderedSquarePlusOne) {
  // The placeholder symbol GMM leaves segmentation to chance: the formula is found only with a
  // trained one. Drawn with the glyph library's training allographs, as the character models learnt
  // them. The character library ranks the small x before the capital, whose shape is the same, and
  // the size pass keeps it small beside the digits.
  if (!TRAINED_GMM) GTEST_SKIP() << "the container's symbol GMM is the flat placeholder";
  Engine e;
  ASSERT_EQ(HmcInit(e.image.data(), e.engine.get()), 0);
  ASSERT_EQ(HmcSetRect(2000, 1200, 126, e.engine.get()), 0);
  hmc_test::Row tree = {hmc_test::scripted('x', hmc_test::text("2"), {})};
  for (const hmc_test::Item& i : hmc_test::text("+1")) tree.push_back(i);
  std::vector<uint16_t> output(5120);
  std::vector<HMC_CHAR_INFO> report(HMC_REPORT_SYMBOLS);
  int square = 0, exact = 0;
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    hmc_test::DrawOptions o;
    o.seed = seed;
    o.glyphs = hmc_test::GlyphSource::kLibraryTrain;
    const hmc_test::Formula f = hmc_test::drawFormula(tree, o);
    ASSERT_EQ(f.latex, "x^{2}+1");
    const std::vector<uint16_t> ink = f.ink();
    int16_t symbols = 0;
    ASSERT_EQ(HmcRecog(ink.data(), static_cast<int32_t>(ink.size() / 2), e.engine.get(), output.data(), report.data(),
                       &symbols), 0);
    std::string first;
    for (size_t u = 0; output[u] != 0 && output[u] != 0xFFFF; ++u) first += static_cast<char>(output[u]);
    square += first.rfind("x^{2}", 0) == 0 || first.rfind("X^{2}", 0) == 0 ? 1 : 0;
    exact += first == "x^{2}+1" ? 1 : 0;
  }
  EXPECT_GE(square, 9);
  EXPECT_GE(exact, 8);
}


// The LaTeX the structure stage gives for the true symbols of a drawn tree, with the container's
// relation block and language tables.
std::string analyseTrueSymbols(HMC_ENGINE* engine, const hmc_test::Row& tree, uint32_t seed) {
  hmc_test::DrawOptions o;
  o.seed = seed;
  hmc_test::Analysed a;
  if (!a.build(hmc_test::drawFormula(tree, o))) return "(refused)";
  HMC_SEG_HYPOTHESIS& h = a.hypotheses[0];
  for (int m = 0; m < h.symbolCount; ++m) {
    const HMC_RECT& b = a.formula.symbols[static_cast<size_t>(a.symbolOf[static_cast<size_t>(m)])].box;
    h.symbols[m].centreX = static_cast<int16_t>((b.left + b.right) / 2);
    h.symbols[m].centreY = static_cast<int16_t>((b.top + b.bottom) / 2);
  }
  HMC_LATEX_RESULT result{};
  hmcAnalysis(&a.ink, &result, engine, nullptr, nullptr, nullptr, 0);
  return result.count < 1 ? "(none)" : result.latex[0];
}

// A tapped point low between digits is read as the decimal point, not as a product dot.
TEST(AssembledContainer, KeepsTheDecimalPointsOfTrueSymbols) {
  Engine e;
  ASSERT_EQ(HmcInit(e.image.data(), e.engine.get()), 0);
  ASSERT_EQ(HmcSetRect(2000, 1200, 126, e.engine.get()), 0);
  for (uint32_t seed = 1; seed <= 5; ++seed)
    EXPECT_EQ(analyseTrueSymbols(e.engine.get(), hmc_test::text("86.2+4.6"), seed), "86.2+4.6") << seed;
}

// The exponent of a bracket before a radical stays the bracket's and the degree stays the radical's.
TEST(AssembledContainer, KeepsARadicalsDegreeApartFromTheExponentBeforeIt) {
  Engine e;
  ASSERT_EQ(HmcInit(e.image.data(), e.engine.get()), 0);
  ASSERT_EQ(HmcSetRect(2000, 1200, 126, e.engine.get()), 0);
  hmc_test::Item root = hmc_test::radical(hmc_test::text("y"));
  root.degree = hmc_test::text("3");
  hmc_test::Row tree = hmc_test::text("(x");
  tree.push_back(hmc_test::scripted(')', hmc_test::text("k-1"), {}));
  tree.push_back(hmc_test::symbol(0x2219));
  tree.push_back(root);
  for (uint32_t seed = 1; seed <= 5; ++seed)
    EXPECT_EQ(analyseTrueSymbols(e.engine.get(), tree, seed), "\\left(x\\right)^{k-1}\\cdot \\sqrt[3]{y}") << seed;
}

// Candidate 0 of a recognition as text; "(failed n)" when the recognition returns n.
std::string readFormula(HMC_ENGINE* engine, const hmc_test::Formula& f) {
  const std::vector<uint16_t> ink = f.ink();
  std::vector<uint16_t> output(5120);
  std::vector<HMC_CHAR_INFO> report(HMC_REPORT_SYMBOLS);
  int16_t symbols = 0;
  const int r = HmcRecog(ink.data(), static_cast<int32_t>(ink.size() / 2), engine, output.data(), report.data(),
                         &symbols);
  if (r != 0) return "(failed " + std::to_string(r) + ")";
  std::string first;
  for (size_t u = 0; output[u] != 0 && output[u] != 0xFFFF; ++u) first += static_cast<char>(output[u]);
  return first;
}

// A recognition starts from nothing that the one before it left in the engine: each formula of a run
// through one engine reads as it does alone in a fresh engine. In this run the candidates that an
// earlier formula left behind a symbol's last one once turned the 1/4 of the fifth formula into "41".
TEST(AssembledContainer, ReadsEachFormulaOfARunAsAFreshEngineDoes) {
  hmc_model::FormulaSet set;
  std::vector<std::string> rest;
  ASSERT_TRUE(hmc_model::parseFormulaSet({"school", "writer-train"}, &set, &rest));
  Engine shared;
  ASSERT_EQ(HmcInit(shared.image.data(), shared.engine.get()), 0);
  ASSERT_EQ(HmcSetRect(2000, 1200, 126, shared.engine.get()), 0);
  for (uint32_t seed = 1000001; seed <= 1000012; ++seed) {
    const hmc_test::Formula f = hmc_model::formulaOf(seed, set);
    std::unique_ptr<HMC_ENGINE> fresh{new HMC_ENGINE()};
    ASSERT_EQ(HmcInit(shared.image.data(), fresh.get()), 0);
    ASSERT_EQ(HmcSetRect(2000, 1200, 126, fresh.get()), 0);
    EXPECT_EQ(readFormula(shared.engine.get(), f), readFormula(fresh.get(), f)) << seed << ": " << f.latex;
  }
}

}  // namespace
