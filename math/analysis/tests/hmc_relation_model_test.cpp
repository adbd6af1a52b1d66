// The relation model: its block layout as bound, and the scoring rules at their edges.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <memory>
#include <random>
#include <vector>

#include "charengine/writer/sgm_rel_writer.h"
#include "math/analysis/hmc_expr_tree.h"
#include "math/analysis/hmc_relation_model.h"

namespace {

// Every component of every class costs 2e10 before any feature, so each is abandoned at once.
mhw::RelationModel abandonedEverywhere() {
  mhw::RelationModel m;
  for (mhw::RelationModelClass& c : m.classes)
    for (int j = 0; j < 64; ++j) {
      c.constantTerms[j] = 2e10f;
      // Positive everywhere, so costs only rise from their start and the model also passes the
      // check for costs that never fall.
      for (int k = 0; k < 9; ++k) c.inverseVariances[j][k] = 1;
    }
  return m;
}

// Makes component j of class c cost exactly `cost` for the features f.
void place(mhw::RelationModel* m, int c, int j, const float* f, float cost) {
  mhw::RelationModelClass& k = m->classes[c];
  // The weight is subtracted from the constant, so 1.5 cancels out: a cost of 2.5 is stored as 4.0
  // and 1.5, which exercises both terms.
  k.constantTerms[j] = cost + 1.5f;
  k.weightTerms[j] = 1.5f;
  // Means equal to the features make each difference zero, so the inverse variances already in the
  // model add nothing.
  for (int i = 0; i < 9; ++i) k.means[j][i] = f[i];
}

// Owns the block that rel points into, so it must outlive every use of rel. A copy would still
// point into the block of the original.
struct Bound {
  std::vector<uint32_t> block;
  SGM_REL rel{};
  explicit Bound(const mhw::RelationModel& m) : block(mhw::writeRelationModel(m)) { hcrLoadSGM_REL(block.data(), &rel); }
};

TEST(RelationModel, BindsTheBlockInPlace) {
  mhw::RelationModel m = abandonedEverywhere();
  // The marked values sit at first, last and inner positions of the arrays, where a wrong stride
  // or offset would read something else.
  m.offsets[8] = 8.5f;
  m.scales[0] = 0.25f;
  m.classes[9].weightTerms[63] = 7.0f;
  m.classes[3].means[2][4] = 3.0f;
  m.classes[3].inverseVariances[63][8] = 4.0f;
  m.classes[0].constantTerms[0] = 6.0f;
  Bound b(m);
  ASSERT_EQ(b.block.size() * 4, size_t{SGM_REL_BLOCK_BYTES});
  const auto* base = reinterpret_cast<const unsigned char*>(b.block.data());
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(b.rel.offsets), base);
  // Nine offsets of four bytes each come first.
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(b.rel.scales), base + 36);
  for (int c = 0; c < 10; ++c) {
    // The head is 18 floats, or 72 bytes. A class takes 256 bytes of weights, 2304 of means, 2304
    // of inverse variances and 256 of constants, 5120 in all.
    const unsigned char* start = base + 72 + 5120 * c;
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(b.rel.classes[c].weightTerms), start);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(b.rel.classes[c].means), start + 256);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(b.rel.classes[c].inverseVariances), start + 2560);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(b.rel.classes[c].constantTerms), start + 4864);
  }
  EXPECT_EQ(b.rel.offsets[8], 8.5f);
  EXPECT_EQ(b.rel.scales[0], 0.25f);
  EXPECT_EQ(b.rel.classes[9].weightTerms[63], 7.0f);
  // The bound arrays are flat, nine values per component: component 2, feature 4 is at index 22.
  EXPECT_EQ(b.rel.classes[3].means[2 * 9 + 4], 3.0f);
  EXPECT_EQ(b.rel.classes[3].inverseVariances[63 * 9 + 8], 4.0f);
  EXPECT_EQ(b.rel.classes[0].constantTerms[0], 6.0f);

  const SGM_REL before = b.rel;
  hcrLoadSGM_REL(nullptr, &b.rel);  // nothing bound, the old pointers stay
  EXPECT_EQ(b.rel.offsets, before.offsets);
  EXPECT_EQ(b.rel.classes[9].constantTerms, before.classes[9].constantTerms);
  hcrReleaseSGM_REL(&b.rel);
  const auto* words = reinterpret_cast<const void* const*>(&b.rel);
  // Two head pointers and four for each of ten classes make 42. The struct is read as a plain
  // array of pointers.
  for (int p = 0; p < 42; ++p) EXPECT_EQ(words[p], nullptr) << "pointer " << p;

  // The binding lives in the engine's region.
  auto engine = std::make_unique<HMC_ENGINE>();
  // The release cleared the pointers but left the words in b.block, so the same block can be bound
  // again.
  hcrLoadSGM_REL(b.block.data(), hmcEngineRelationModel(engine.get()));
  EXPECT_EQ(hmcEngineRelationModel(engine.get())->classes[9].weightTerms[63], 7.0f);
}

TEST(RelationModel, ScoringEdges) {
  const float f[9] = {0.5f, -1, 2, 0, 0.25f, 3, -4, 1, 0};
  struct Case {
    const char* name;
    // Shapes a model in which everything is abandoned, so that just the components a case places
    // can score. The lambdas capture nothing, as a plain function pointer requires.
    void (*shape)(mhw::RelationModel*, const float*);
    int best;
    int scores[10];  // INT_MAX: abandoned everywhere
  } cases[] = {
      {"a vector at a component's means scores constant minus weight",
       [](mhw::RelationModel* m, const float* v) { place(m, 4, 17, v, 2.5f); }, 4,
       {INT_MAX, INT_MAX, INT_MAX, INT_MAX, 250, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
      {"every class abandoned everywhere: all saturate, none chosen", [](mhw::RelationModel*, const float*) {}, -1,
       {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
      {"a tie goes to the lower class",
       [](mhw::RelationModel* m, const float* v) {
         // Both cost 1.25 and score 125. Class 7 is placed first and at a lower component, yet
         // class 2 wins.
         place(m, 7, 0, v, 1.25f);
         place(m, 2, 63, v, 1.25f);
       },
       2, {INT_MAX, INT_MAX, 125, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 125, INT_MAX, INT_MAX}},
      {"all at 999,999 or more: -1 with every score written",
       [](mhw::RelationModel* m, const float* v) {
         // Scores are a hundred times the cost. Class 5 gets 999,999, the lowest of the ten, and
         // is still not chosen because the limit itself is excluded.
         for (int c = 0; c < 10; ++c) place(m, c, c, v, c == 5 ? 9999.99f : 10000.0f + c);
       },
       -1, {1000000, 1000100, 1000200, 1000300, 1000400, 999999, 1000600, 1000700, 1000800, 1000900}},
      {"just below 999,999 is chosen",
       [](mhw::RelationModel* m, const float* v) { place(m, 6, 3, v, 9999.98f); }, 6,
       {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 999998, INT_MAX, INT_MAX, INT_MAX}},
      {"the score truncates toward zero",
       [](mhw::RelationModel* m, const float* v) {
         // 1.239 becomes 123 and -1.239 becomes -123, where rounding down would give -124.
         place(m, 0, 0, v, 1.239f);
         place(m, 1, 0, v, -1.239f);
       },
       1, {123, -123, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
      {"a component no better after a feature is abandoned even if later features would lower it",
       [](mhw::RelationModel* m, const float* v) {
         // Component 0 sets the best cost that component 1 has to beat, so the order of the two
         // matters.
         place(m, 3, 0, v, 5.0f);
         place(m, 3, 1, v, 5.0f);  // reaches 5 at feature 0, would end at 3
         // A mean one away from the feature makes the squared difference 1, so this feature adds
         // exactly its inverse variance.
         m->classes[3].means[1][8] = v[8] + 1;
         m->classes[3].inverseVariances[1][8] = -2;
       },
       3, {INT_MAX, INT_MAX, INT_MAX, 500, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
      {"the ninth feature only counts when it keeps the cost below the best",
       [](mhw::RelationModel* m, const float* v) {
         place(m, 8, 0, v, 5.0f);
         place(m, 8, 1, v, 4.0f);  // ends at 4 + 1 x 2 = 6: not taken
         m->classes[8].means[1][8] = v[8] + 1;
         m->classes[8].inverseVariances[1][8] = 2;
       },
       8, {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 500, INT_MAX}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mhw::RelationModel m = abandonedEverywhere();
    c.shape(&m, f);
    Bound b(m);
    int scores[10], marks[10];
    // A value that no case expects, so an output left unwritten shows up.
    for (int k = 0; k < 10; ++k) scores[k] = marks[k] = 77;
    EXPECT_EQ(getGmmScore_REL(f, &b.rel, 0, scores, marks), c.best);
    for (int k = 0; k < 10; ++k) {
      EXPECT_EQ(scores[k], c.scores[k]) << "class " << k;
      EXPECT_EQ(marks[k], -1);
    }
  }
}

// The two first classes as structure analysis takes them from every class's score.
void rankedTwo(const float* f, const SGM_REL* rel, int* best, int* second) {
  int scores[10], marks[10];
  *best = getGmmScore_REL(f, rel, 0, scores, marks);
  *second = -1;
  // The second class must score below 9,999,999, so a saturated one never qualifies and -1
  // remains. The strict comparison gives ties to the lower class. When no best is chosen, all ten
  // compete: with scores from 999,999 up, best is -1 and yet a second is found.
  for (int c = 0, low = 9999999; c < 10; ++c)
    if (c != *best && scores[c] < low) {
      low = scores[c];
      *second = c;
    }
}

TEST(RelationModel, QuickRankingAgreesWithFullScoring) {
  // Random models with costs that never fall, on coarse values so that scores tie often, and
  // costs near the 999,999 and 9,999,999 limits; every class tried first in turn.
  std::mt19937 random(11);
  // Draws one value evenly from the list, so a repeated value is likelier: the inverse variances
  // below are zero half the time.
  const auto pick = [&](std::initializer_list<float> values) {
    return *(values.begin() + std::uniform_int_distribution<size_t>(0, values.size() - 1)(random));
  };
  int compared = 0, seconds = 0, ties = 0;
  for (int trial = 0; trial < 300; ++trial) {
    mhw::RelationModel m = abandonedEverywhere();
    // At a hundred to one, 9998 starts scores at 999,800 and 99998 at 9,999,800, just under the
    // two limits, and the draws added later carry some across.
    const float base = pick({0.0f, 9998.0f, 99998.0f, -3.0f});
    for (mhw::RelationModelClass& c : m.classes)
      for (int j = 0; j < 64; ++j) {
        c.constantTerms[j] = base + pick({0.0f, 0.5f, 1.0f, 1.5f, 2e10f});
        c.weightTerms[j] = pick({0.0f, 0.5f});
        for (int k = 0; k < 9; ++k) {
          c.means[j][k] = pick({-1.0f, 0.0f, 1.0f});
          // No negative value is offered, as the quick ranking relies on costs that never fall.
          c.inverseVariances[j][k] = pick({0.0f, 0.0f, 0.25f, 1.0f});
        }
      }
    Bound b(m);
    // Stops the test here if that precondition fails, since the comparisons below would then mean
    // nothing.
    ASSERT_TRUE(hmcRelationModelMonotone(&b.rel));
    for (int v = 0; v < 20; ++v) {
      float f[9];
      for (float& x : f) x = pick({-1.0f, 0.0f, 1.0f, 0.5f});
      // Neither function reports -2, so a result that was never written cannot pass for -1.
      int best = -2, second = -2;
      rankedTwo(f, &b.rel, &best, &second);
      int scores[10], marks[10];
      getGmmScore_REL(f, &b.rel, 0, scores, marks);
      for (int c = 0; c < 10; ++c) ties += c != best && best >= 0 && scores[c] == scores[best] ? 1 : 0;
      seconds += second >= 0 ? 1 : 0;
      // The class tried first may change the work done but not the answer, so -1 and each of the
      // ten classes must give the same pair.
      for (int first = -1; first < 10; ++first) {
        int quickBest = -2, quickSecond = -2;
        hmcRelationBestTwo(f, &b.rel, first, &quickBest, &quickSecond);
        ASSERT_EQ(quickBest, best) << "trial " << trial << " vector " << v << " first " << first;
        ASSERT_EQ(quickSecond, second) << "trial " << trial << " vector " << v << " first " << first;
        ++compared;
      }
    }
  }
  // The draws reach the cases that matter: ties and a second class both occur.
  EXPECT_GT(ties, 100);
  EXPECT_GT(seconds, 1000);
  // Eleven starting choices for each of 20 vectors in 300 models, 66,000 comparisons.
  EXPECT_EQ(compared, 300 * 20 * 11);
}

TEST(RelationModel, QuickRankingOnlyForCostsThatNeverFall) {
  mhw::RelationModel m = abandonedEverywhere();
  // The block is written from the model at this point, so later edits to m do not reach it.
  Bound sound(m);
  EXPECT_TRUE(hmcRelationModelMonotone(&sound.rel));
  // One negative value among the 5,760 is enough to rule the model out.
  m.classes[3].inverseVariances[1][8] = -2;
  Bound negative(m);
  EXPECT_FALSE(hmcRelationModelMonotone(&negative.rel));
  // Ordered comparisons with NaN are false, so a check that looked just for values below zero
  // would let it through.
  m.classes[3].inverseVariances[1][8] = std::nanf("");
  Bound nan(m);
  EXPECT_FALSE(hmcRelationModelMonotone(&nan.rel));
}

TEST(ExprTree, FillsItsRegionAndMirrorsRelations) {
  auto engine = std::make_unique<HMC_ENGINE>();
  HMC_EXPR_TREE* t = hmcEngineTree(engine.get());
  EXPECT_EQ(reinterpret_cast<unsigned char*>(t), engine->exprTree);
  // The last field ends where the region does, so index 127 of every array lies inside it.
  EXPECT_EQ(reinterpret_cast<unsigned char*>(&t->itemCount + 1), engine->exprTree + HMC_EXPR_TREE_BYTES);
  // The relation table takes 128 x 128 single bytes, and the links after it 128 x 8 two-byte
  // slots, or 2048 bytes.
  EXPECT_EQ(offsetof(HMC_EXPR_TREE, links), 16384u);
  EXPECT_EQ(offsetof(HMC_EXPR_TREE, nodes), 16384u + 2048u);
  EXPECT_EQ(offsetof(HMC_EXPR_TREE, boxes), 16384u + 2048u + 2816u);
  EXPECT_EQ(offsetof(HMC_EXPR_TREE, codes), 16384u + 2048u + 2816u + 1024u + 768u);
  for (int c = 0; c <= 10; ++c) {
    // Row 127 with column 0 reaches both far ends of the table once the mirrored entry is written.
    hmcSetRelation(t, 127, 0, c);
    EXPECT_EQ(t->relation[127][0], c);
    // Codes 1 to 5 pair with 6 to 10, so 3 mirrors to 8 and 8 to 3, while 0 mirrors to itself.
    EXPECT_EQ(t->relation[0][127], c == 0 ? 0 : (c <= 5 ? c + 5 : c - 5));
    EXPECT_EQ(hmcInverseRelation(hmcInverseRelation(c)), c);
  }
  // Codes outside 0 to 10 give 0, the code for no relation.
  EXPECT_EQ(hmcInverseRelation(11), 0);
  EXPECT_EQ(hmcInverseRelation(-1), 0);
}

}  // namespace
