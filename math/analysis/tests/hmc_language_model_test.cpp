// The symbol language model: classes, candidate classes, penalties, fence balance, punishment, path
// scores and the beam search with its adoption rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "math/analysis/hmc_language_model.h"
#include "tree_scene.h"

namespace {

using hmc_test::TreeScene;

HMC_RECT box(int left, int width = 30, int top = 0, int height = 40) {
  return {static_cast<int16_t>(left), static_cast<int16_t>(left + width - 1), static_cast<int16_t>(top),
          static_cast<int16_t>(top + height - 1)};
}

int T(int type, HMC_SYMBOL_CODE a, HMC_SYMBOL_CODE b) { return hmcLmTables[type][hmcGetLmClass(a)][hmcGetLmClass(b)]; }
// A pair's score before the geometric and code rules: its entry, or a penalty of 600 where it is 0.
int scored(int type, HMC_SYMBOL_CODE a, HMC_SYMBOL_CODE b) { return T(type, a, b) == 0 ? -600 : T(type, a, b); }

TEST(LanguageModel, Classes) {
  const struct {
    HMC_SYMBOL_CODE code;
    int cls;
  } cases[] = {{'+', 1},     {0x3C0, 2},   {'=', 3},     {0x2265, 3},  {0xB1, 45},  {'7', 46},   {'Q', 47},
               {'a', 48},    {'z', 73},    {0x4E24, 73}, {0x3B1, 4},   {0x3A9, 5},  {0x391, 44}, {0x4E01, 6},
               {0x4E11, 6},  {'(', 8},     {']', 9},     {',', 7},     {0x2219, 10}, {'%', 12},  {0x2252, 13},
               {0x2211, 15}, {0x221A, 14}, {0x222E, 16}, {0x2206, 17}, {0x21D4, 18}, {0x2289, 19}, {'!', 23},
               {'\'', 21},   {'-', 26},    {':', 22},    {'{', 27},    {'|', 24},   {'}', 28},   {0x2026, 25},
               {0x2202, 20}, {0x2205, 29}, {'*', 31},    {';', 30},    {'\\', 33},  {'^', 32},   {0x2218, 34},
               {0x221D, 35}, {0x25A1, 36}, {0x22A5, 37}, {0x221E, 38}, {0x4E19, 41}, {0x4E22, 39}, {0x4E23, 40},
               {0x4E13, 42}, {'.', 43},    {'&', 44},    {0x4E28, 44}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(hmcGetLmClass(c.code), c.cls);
  }
  // Baseline entries that the table generator writes exactly whatever the counts (the others come
  // from class-pair counts of analysed formulas, math/model/train/lm_tables.py).
  EXPECT_EQ(T(0, '3', '+'), 3709);
  EXPECT_EQ(T(0, 'x', '+'), 5000);
  EXPECT_EQ(T(0, 'x', '4'), 381);
  EXPECT_EQ(T(0, 0x4E01, '+'), 0);
  EXPECT_EQ(T(0, 0x4E01, '('), 3056);
}

TEST(LanguageModel, CandidateClasses) {
  const struct {
    const char* name;
    std::vector<HMC_SYMBOL_CODE> codes;
    std::vector<uint16_t> scores;
    int children;  // 1 lower, 2 upper and lower
    std::vector<int> expected;  // classes 0..2
  } cases[] = {
      {"a fraction bar", {'-', '1'}, {1000, 1000}, 2, {0, 0, 0}},
      {"an overline", {'-', '1'}, {1000, 1000}, 1, {14, 14, 14}},
      {"an arrow over a stack", {0x2192, '-'}, {1000, 1000}, 2, {14, 14, 14}},
      {"three plausible readings", {'3', '+', 'x'}, {1000, 1100, 1200}, 0, {46, 1, 71}},
      {"second more than 1.3 times the first", {'3', '+', 'x'}, {1000, 1301, 1302}, 0, {46, 46, 46}},
      {"third implausible alone", {'3', '+', 'x'}, {1000, 1100, 1400}, 0, {46, 1, 46}},
      {"a neutral best class", {0x221A, '+', 'x'}, {1000, 1000, 1000}, 0, {14, 14, 14}},
      {"a neutral second class", {'3', 0x2211, 'x'}, {1000, 1000, 1000}, 0, {46, 46, 71}},
      {"one candidate", {'3', '+', 'x'}, {1000, 1000, 1000}, -1, {46, 46, 46}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int a = s.add({}, box(0));
    HMC_SEG_SYMBOL& sym = s.symbol(a);
    for (size_t k = 0; k < c.codes.size(); ++k) {
      sym.codes[k] = c.codes[k];
      sym.scores[k] = c.scores[k];
    }
    sym.candidateCount = static_cast<int16_t>(c.children == -1 ? 1 : c.codes.size());
    if (c.children >= 1) s.node(a).lower = static_cast<int16_t>(s.add({'x'}, box(0, 30, 50)));
    if (c.children == 2) s.node(a).upper = static_cast<int16_t>(s.add({'y'}, box(0, 30, -50)));
    int classes[HMC_SEG_CANDIDATES];
    hmcGetCandidateClasses(s.tree, s.hyp->symbols, a, classes);
    EXPECT_EQ(std::vector<int>(classes, classes + 3), c.expected);
  }
}

TEST(LanguageModel, CandidateClassesFromTheNextSymbol) {
  // A small dot or comma before a wide symbol may be a minus; a flat slash is no one.
  TreeScene s;
  const int dot = s.add({'.', '-', 'x'}, box(0, 8, 30, 8), 1, {1000, 1000, 1000});
  const int wide = s.add({'m'}, box(10, 20));
  s.baseline({dot, wide});
  int classes[HMC_SEG_CANDIDATES];
  hmcGetCandidateClasses(s.tree, s.hyp->symbols, dot, classes);
  EXPECT_EQ(classes[1], 43);  // the "-" reads as the point
  EXPECT_EQ(classes[2], 71);
  TreeScene t;
  const int slash = t.add({'/', '1'}, box(0, 30, 0, 30), 1, {1000, 1000});
  t.baseline({slash, t.add({'x'}, box(40))});
  hmcGetCandidateClasses(t.tree, t.hyp->symbols, slash, classes);
  EXPECT_EQ(classes[1], 10);
}

TEST(LanguageModel, RelationPenalties) {
  const struct {
    const char* name;
    HMC_SYMBOL_CODE a, b;
    HMC_RECT boxA, boxB;
    int strokesB, type, expected;
  } cases[] = {
      {"a pair that is not usual starts at 600", '+', ')', box(0), box(40), 1, HMC_LM_BASELINE, 600},
      {"a single-stroke exponent two", 'x', '2', box(0), box(30, 15, -20, 20), 1, HMC_LM_UPPER, -800},
      {"an exponent two without strokes", 'x', '2', box(0), box(30, 15, -20, 20), 0, HMC_LM_UPPER, 0},
      {"a single-stroke index one", 'x', '1', box(0), box(30, 15, 30, 20), 1, HMC_LM_LOWER, -800},
      {"a minus high after a digit", '3', '-', box(0), box(40, 30, -20, 5), 1, HMC_LM_BASELINE, 2000},
      {"digits of unlike height", '3', '4', box(0), box(40, 30, 0, 100), 2, HMC_LM_BASELINE, 1000},
      {"a flat closing parenthesis", 'x', ')', box(0), box(40, 40, 10, 10), 1, HMC_LM_BASELINE, 8000},
      {"a three before a letter: no rule", '3', 'x', box(0), box(40), 1, HMC_LM_BASELINE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int a = s.add({c.a}, c.boxA);
    const int b = s.add({c.b}, c.boxB, c.strokesB);
    int ca[HMC_SEG_CANDIDATES], cb[HMC_SEG_CANDIDATES];
    hmcGetCandidateClasses(s.tree, s.hyp->symbols, a, ca);
    hmcGetCandidateClasses(s.tree, s.hyp->symbols, b, cb);
    EXPECT_EQ(hmcGetRelationPenalty(a, b, c.type, ca, cb, s.hyp->symbols, s.tree->boxes, 0, 0), c.expected);
  }
  // A single-stroke two leading a letter on the baseline is favoured by 500 (its table entry is above 500).
  TreeScene s;
  const int two = s.add({'2'}, box(0));
  const int x = s.add({'x'}, box(40));
  int ca[HMC_SEG_CANDIDATES], cb[HMC_SEG_CANDIDATES];
  hmcGetCandidateClasses(s.tree, s.hyp->symbols, two, ca);
  hmcGetCandidateClasses(s.tree, s.hyp->symbols, x, cb);
  ASSERT_GT(T(0, '2', 'x'), 500);
  EXPECT_EQ(hmcGetRelationPenalty(two, x, HMC_LM_BASELINE, ca, cb, s.hyp->symbols, s.tree->boxes, 0, 0), -500);
}

TEST(LanguageModel, FenceBalance) {
  const struct {
    const char* codes;
    int cost;
  } cases[] = {
      {"(", 2500},     {"x", 0},        {"(x", 2500},     {"xy", 0},         {"(x)", 0},     {")x(", 2500},
      {"(xy", 2500},   {"|(x)", 5000},  {"|x|", 0},       {"([x)", 2500},    {")|x", 7500},  {"{x}[y]", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codes);
    TreeScene s;
    std::vector<int16_t> list;
    for (const char* p = c.codes; *p != 0; ++p)
      list.push_back(static_cast<int16_t>(s.add({static_cast<HMC_SYMBOL_CODE>(*p)}, box(40 * static_cast<int>(list.size())))));
    int64_t total = 0;
    hmcCheckFenceBalance(list.data(), static_cast<int>(list.size()), s.hyp->symbols, nullptr, &total);
    EXPECT_EQ(total, -c.cost);
  }
  // The path's chosen codes count: a "1" read as its second candidate "(" opens a bracket.
  TreeScene s;
  const int16_t list[3] = {static_cast<int16_t>(s.add({'1', '('}, box(0))), static_cast<int16_t>(s.add({'x'}, box(40))),
                           static_cast<int16_t>(s.add({')'}, box(80)))};
  HMC_LM_PATH path{};
  std::memset(path.choice, 0, sizeof path.choice);
  int64_t total = 0;
  hmcCheckFenceBalance(list, 3, s.hyp->symbols, &path, &total);
  EXPECT_EQ(total, -2500);
  path.choice[0] = 1;
  total = 0;
  hmcCheckFenceBalance(list, 3, s.hyp->symbols, &path, &total);
  EXPECT_EQ(total, 0);
}

TEST(LanguageModel, Punishment) {
  TreeScene s;
  s.add({'3', '+', 'x', 'y', 'z'}, box(0), 1, {1000, 1100, 1300, 1500, 1700});
  HMC_LM_PATH beam[1] = {};
  const struct {
    int choice, cost;
  } cases[] = {
      {1, 1320},  // 1200 x 1100 / 1000
      {2, 2860},  // 2200 x 1300 / 1000
      {3, 3300},  // 2200 x 1500 / 1000
      {4, 0},     // beyond the third candidate the ranking costs nothing
      {0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    beam[0].lmScore = 0;
    beam[0].choice[0] = static_cast<int8_t>(c.choice);
    hmcRankLmPaths(beam, 1, s.hyp->symbols, 1, 1);
    EXPECT_EQ(beam[0].lmScore, -c.cost);
  }
  hmcSetRecPunishCoef(1, 2, 3, 4);
  beam[0].lmScore = 0;
  beam[0].choice[0] = 1;
  hmcRankLmPaths(beam, 1, s.hyp->symbols, 1, 1);
  EXPECT_EQ(beam[0].lmScore, -1);  // 1 x 1100 / 1000
  hmcSetRecPunishCoef(1200, 2200, 2200, 2400);
}

TEST(LanguageModel, PathScore) {
  // x + 1 on one baseline: two relations and no penalty.
  TreeScene s;
  s.add({'x'}, box(0));
  s.add({'+'}, box(40));
  s.add({'1'}, box(80), 2);
  s.baseline({0, 1, 2});
  HMC_LM_PATH path{};
  int32_t recog = -1;
  const int32_t lm = hmcGetPathScoreByLm(nullptr, 0, s.tree, s.hyp->symbols, &path, &recog);
  EXPECT_EQ(lm, (scored(0, 'x', '+') + scored(0, '+', '1')) / 2);
  EXPECT_EQ(path.lmScore, lm);
  EXPECT_EQ(recog, 1000);
  // The reading follows the node codes: the "+" read as its second candidate "t" costs 1200 x 1100 / 1000.
  s.symbol(1).codes[1] = 't';
  s.symbol(1).candidateCount = 2;
  s.node(1).code = 't';
  const int32_t other = hmcGetPathScoreByLm(nullptr, 0, s.tree, s.hyp->symbols, &path, &recog);
  EXPECT_EQ(path.choice[1], 1);
  EXPECT_EQ(recog, (1000 + 1100 + 1000) / 3);
  EXPECT_EQ(other, (scored(0, 'x', 't') + scored(0, 't', '1') - 1320) / 2);
}

TEST(LanguageModel, SingleSymbol) {
  TreeScene s;
  s.add({'x'}, box(0), 1, {0});
  HMC_LM_PATH path{};
  int32_t recog = 0;
  EXPECT_EQ(hmcGetPathScoreByLm(nullptr, 0, s.tree, s.hyp->symbols, &path, &recog), 0);
  EXPECT_EQ(recog, 1);  // a zero first score counts as 1
  std::vector<HMC_LM_PATH> beam(HMC_LM_BEAM);
  int count = -1;
  EXPECT_EQ(hmcAdjustTreeByLm(nullptr, 0, s.tree, s.hyp->symbols, beam.data(), &count), 0);
  EXPECT_EQ(count, 0);
}

TEST(LanguageModel, PunishmentSumsIn64Bits) {
  // 40000 x 65535 / 1 overflows 32 bits on its own; 127 relations bring the score back in range.
  TreeScene s;
  for (int k = 0; k < HMC_MAX_SYMBOLS; ++k) s.add({'x', 'y'}, box(40 * k), 1, {1, 65535});
  for (int k = 0; k + 1 < HMC_MAX_SYMBOLS; ++k) s.node(k).next = static_cast<int16_t>(k + 1);
  s.node(0).code = 'y';
  HMC_LM_PATH path{};
  int32_t recog = 0;
  hmcSetRecPunishCoef(0, 2200, 2200, 2400);
  const int32_t free = hmcGetPathScoreByLm(nullptr, 0, s.tree, s.hyp->symbols, &path, &recog);
  hmcSetRecPunishCoef(40000, 2200, 2200, 2400);
  const int32_t punished = hmcGetPathScoreByLm(nullptr, 0, s.tree, s.hyp->symbols, &path, &recog);
  hmcSetRecPunishCoef(1200, 2200, 2200, 2400);
  const int64_t cost = int64_t{40000} * 65535;
  // Each score is its sum divided by the 127 relations, truncated toward zero: the free sum is
  // positive and the punished one negative, so the two truncations part by less than 2 in all.
  EXPECT_LT(std::fabs(punished - (free - static_cast<double>(cost) / 127)), 2.0);
}

// x ? x ? ... where each ? is a 3 that could be a +: after "x" a "+" is far more usual.
TreeScene alternating(const char* pattern, uint16_t second) {
  TreeScene s;
  int k = 0;
  for (const char* p = pattern; *p != 0; ++p, ++k) {
    if (*p == '?') s.add({'3', '+'}, box(40 * k), 1, {1000, second});
    else s.add({static_cast<HMC_SYMBOL_CODE>(*p)}, box(40 * k));
    if (k > 0) s.node(k - 1).next = static_cast<int16_t>(k);
  }
  return s;
}

std::string nodeCodes(const TreeScene& s) {
  std::string out;
  for (int k = 0; k < s.tree->symbolCount; ++k) out += static_cast<char>(s.tree->nodes[k].code);
  return out;
}

TEST(LanguageModel, AdjustAdoptsTheBestReading) {
  TreeScene s = alternating("x?x?x", 1001);
  std::vector<HMC_LM_PATH> beam(HMC_LM_BEAM);
  int count = 0;
  hmcAdjustTreeByLm(nullptr, 0, s.tree, s.hyp->symbols, beam.data(), &count);
  EXPECT_EQ(count, 4);  // two readings of each of two symbols
  EXPECT_EQ(nodeCodes(s), "x+x+x");
  for (int p = 0; p + 1 < count; ++p) {
    SCOPED_TRACE(p);
    // Ranked: with the punishment already taken off, scores do not grow down the beam.
    EXPECT_GE(beam[static_cast<size_t>(p)].lmScore, beam[static_cast<size_t>(p) + 1].lmScore);
  }
  // Beyond 1.3 times the first score a candidate offers no reading of its own.
  TreeScene far = alternating("x?x?x", 1301);
  hmcAdjustTreeByLm(nullptr, 0, far.tree, far.hyp->symbols, beam.data(), &count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(nodeCodes(far), "x3x3x");
}

TEST(LanguageModel, FourChangesOfTenAreNotAdopted) {
  // The best reading changes 4 of 10 symbols (10 < 3 x 4): the second, with 3 changes, is adopted.
  TreeScene s = alternating("x?x?x?x?xx", 1001);
  std::vector<HMC_LM_PATH> beam(HMC_LM_BEAM);
  int count = 0;
  hmcAdjustTreeByLm(nullptr, 0, s.tree, s.hyp->symbols, beam.data(), &count);
  int sum = 0;
  for (int k = 0; k < 10; ++k) sum += beam[0].choice[k];
  EXPECT_EQ(sum, 4);
  const std::string codes = nodeCodes(s);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), '+'), 3) << codes;
  // With 13 symbols the same four changes are taken.
  TreeScene longer = alternating("x?x?x?x?xxxxx", 1001);
  hmcAdjustTreeByLm(nullptr, 0, longer.tree, longer.hyp->symbols, beam.data(), &count);
  EXPECT_EQ(nodeCodes(longer), "x+x+x+x+xxxxx");
}

}  // namespace
