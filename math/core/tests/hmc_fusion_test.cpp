// Candidate fusion: the ambiguity test, the rank merge, the agreement bonus, reuse across hypotheses
// and the expansion of confusable codes, with a DBN built by the test whose answer does not depend on
// the ink (zero input weights, the ranking set by the output biases).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "charengine/mhw_dbn.h"
#include "charengine/mhw_engine.h"
#include "charengine/writer/mhw_model_writer.h"
#include "hmc_fusion.h"

namespace {

// A DBN over the given codes whose outputs are the given biases (hundredths), whatever the ink.
std::vector<uint32_t> fixedDbn(const std::vector<uint16_t>& codes, const std::vector<int16_t>& outputs) {
  mhw::DbnModel d;
  d.hidden1 = d.hidden2 = d.hidden3 = 1;
  d.codes = codes;
  d.w1.assign(784, 0);
  d.b1 = {0};
  d.w2 = {0};
  d.b2 = {0};
  d.w3 = {0};
  d.b3 = {0};
  d.w4.assign(codes.size(), 0);
  d.b4 = outputs;
  for (int i = 0; i < 4; ++i) d.inputScales[i] = d.biasScales[i] = 100;
  return mhw::writeDbn(d);
}

struct Fixture {
  std::unique_ptr<HMC_ENGINE> engine = std::make_unique<HMC_ENGINE>();
  std::vector<uint32_t> dbn;
  std::vector<uint16_t> points;
  HMC_STROKE strokes[2] = {};
  std::vector<HMC_SEARCH_HYPOTHESIS> hypotheses = std::vector<HMC_SEARCH_HYPOTHESIS>(2);

  Fixture(const std::vector<uint16_t>& codes, const std::vector<int16_t>& outputs) : dbn(fixedDbn(codes, outputs)) {
    int32_t size = 0;
    void* area = hmcDbnWorkArea(engine.get(), &size);
    EXPECT_EQ(WTRecognizeInitdbn(static_cast<MHW_GLOBAL_PARAMETER_SET*>(area), size, dbn.data()), 0);
    for (int k = 0; k < 12; ++k) {  // one diagonal stroke of 12 points
      points.push_back(static_cast<uint16_t>(100 + 10 * k));
      points.push_back(static_cast<uint16_t>(100 + 7 * k));
    }
    points.insert(points.end(), {0xFFFF, 0, 0xFFFF, 0xFFFF});
    strokes[0].firstPoint = 0;
    strokes[0].pointCount = 12;
  }
  MHW_GLOBAL_PARAMETER_SET* area() {
    return static_cast<MHW_GLOBAL_PARAMETER_SET*>(hmcDbnWorkArea(engine.get(), nullptr));
  }
  // Hypothesis h gets one symbol of stroke 0 with the given list.
  HMC_SEARCH_SYMBOL& symbol(int h, std::vector<uint16_t> codes, std::vector<uint16_t> scores) {
    HMC_SEARCH_HYPOTHESIS& hyp = hypotheses[static_cast<size_t>(h)];
    hyp.symbolCount = 1;
    HMC_SEARCH_SYMBOL& s = hyp.symbols[0];
    s = HMC_SEARCH_SYMBOL{};
    s.strokeCount = 1;
    s.pointCount = 12;
    s.firstStroke = 0;
    s.candidateCount = static_cast<int16_t>(codes.size());
    for (size_t k = 0; k < 10; ++k) {
      s.codes[k] = k < codes.size() ? codes[k] : 0xFFFF;
      s.scores[k] = k < scores.size() ? scores[k] : 0xFFFF;
    }
    return s;
  }
  int run(int n = 1) { return hmcRescoreByDbn(points.data(), strokes, engine.get(), hypotheses.data(), n); }
};

std::vector<uint16_t> codesOf(const HMC_SEARCH_SYMBOL& s) { return {s.codes, s.codes + s.candidateCount}; }
std::vector<uint16_t> scoresOf(const HMC_SEARCH_SYMBOL& s) { return {s.scores, s.scores + s.candidateCount}; }

TEST(HmcFusion, TheDbnAnswersAsBuilt) {
  // The fixtures below rely on these probabilities: '1' confident (> 800), 'l' not.
  Fixture f({'1', 'l'}, {300, 0});
  f.symbol(0, {'l', '1', '|'}, {100, 110, 120});
  std::vector<uint16_t> ink(f.points);
  ASSERT_EQ(WTNormData(reinterpret_cast<MHW_INK_POINT*>(ink.data()), 14, f.area()), 0);
  ASSERT_GT(RecognizeOneCharacterDBN(f.area(), reinterpret_cast<MHW_CHAR_POINT*>(ink.data()), 14, 0), 0);
  ASSERT_EQ(f.area()->candidateCount, 2);
  EXPECT_EQ(f.area()->candidates[0].code, '1');
  EXPECT_GT(f.area()->candidates[0].value, 800);
  EXPECT_LE(f.area()->candidates[1].value, 800);
}

TEST(HmcFusion, AmbiguityTestAsksTheDbnUpToOnePointFourTimesTheBest) {
  struct Row {
    const char* name;
    uint16_t second;
    bool asked;
  } rows[] = {
      {"140 is not above 1.4 x 100", 140, true},
      {"141 is", 141, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture f({'1', 'l'}, {300, 0});
    f.symbol(0, {'l', '1'}, {100, row.second});
    const int32_t before = count;
    EXPECT_EQ(f.run(), 0);
    EXPECT_EQ(count - before, row.asked ? 1 : 0);
  }
}

TEST(HmcFusion, MergesByRankCosts) {
  // '1' from the DBN (cost 25 + 30 = 55) beats 'l' (20 + DBN cost[3] = 75); then the prototype list
  // follows, the second '1' skipped. Scores stay with their ranks; best codes differ, so no bonus.
  Fixture f({'1', 'l'}, {300, 0});
  HMC_SEARCH_SYMBOL& s = f.symbol(0, {'l', '1', '|'}, {100, 110, 120});
  f.run();
  EXPECT_EQ(codesOf(s), (std::vector<uint16_t>{'1', 'l', '|'}));
  EXPECT_EQ(scoresOf(s), (std::vector<uint16_t>{100, 110, 120}));
}

TEST(HmcFusion, AgreementBonusAndEmptyPrototypeList) {
  // The DBN's clear favourite equals the prototype best: the best distance drops to 0.8 of itself.
  Fixture f({'1', 'l'}, {2000, 0});
  HMC_SEARCH_SYMBOL& agree = f.symbol(0, {'1', '7'}, {101, 110});
  f.run();
  EXPECT_EQ(codesOf(agree), (std::vector<uint16_t>{'1', '7'}));
  EXPECT_EQ(agree.scores[0], 80);  // trunc(0.8 x 101)

  // No prototype candidate (best distance 0 counts as none): the DBN's best alone, at 0x7FFF.
  HMC_SEARCH_SYMBOL& none = f.symbol(0, {}, {0, 0});
  f.run();
  EXPECT_EQ(codesOf(none), (std::vector<uint16_t>{'1'}));
  EXPECT_EQ(none.scores[0], 0x7FFF);
}

TEST(HmcFusion, LaterHypothesesReuseTheListOfTheSameStrokes) {
  Fixture f({'1', 'l'}, {300, 0});
  f.symbol(0, {'l', '1', '|'}, {100, 110, 120});
  HMC_SEARCH_SYMBOL& later = f.symbol(1, {'7'}, {5});
  const int32_t before = count;
  f.run(2);
  EXPECT_EQ(count - before, 1);  // only the first hypothesis asked
  EXPECT_EQ(codesOf(later), (std::vector<uint16_t>{'1', 'l', '|'}));
}

TEST(HmcFusion, ExpandsConfusables) {
  struct Row {
    const char* name;
    std::vector<uint16_t> codes, scores, wantCodes, wantScores;
  } rows[] = {
      {"a lone point gains the bullet", {'.'}, {7}, {'.', 0x2219}, {7, 7}},
      {"k drops out behind x and chi", {'x', '+', 'k'}, {1, 2, 3}, {'x', 0x3C7, '+'}, {1, 1, 2}},
      {"no de-duplication", {'c', 'C'}, {4, 5}, {'c', 'C'}, {4, 4}},
      {"a group fills a short list", {'o', 'a'}, {1, 2}, {'0', 'o'}, {1, 1}},
      {"others unchanged", {'a', 0xD7, '7'}, {1, 2, 3}, {'a', 0xD7, 'X'}, {1, 2, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    uint16_t codes[10] = {}, scores[10] = {};
    std::copy(row.codes.begin(), row.codes.end(), codes);
    std::copy(row.scores.begin(), row.scores.end(), scores);
    int16_t n = static_cast<int16_t>(row.codes.size());
    hmcExpandConfusables(codes, scores, &n);
    EXPECT_EQ(std::vector<uint16_t>(codes, codes + n), row.wantCodes);
    EXPECT_EQ(std::vector<uint16_t>(scores, scores + n), row.wantScores);
  }
}

}  // namespace
