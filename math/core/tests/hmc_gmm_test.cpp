// Symbol-GMM binding and distance, the zone histogram, the data tables, group recognition and the
// group scoring's worked values.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "charengine/mhw_engine.h"
#include "charengine/mhw_recog_lib.h"
#include "charengine/testing/synthetic_glyphs.h"
#include "math/core/hmc_gmm.h"
#include "math/core/hmc_gmm_scorer.h"
#include "math/core/writer/hmc_gmm_writer.h"
#include "math/core/testing/segmentation_fixtures.h"

namespace {

using hmc_test::inkOf;

TEST(HmcGmm, BindsTheBlockSectionsInPlace) {
  hmc::GmmModel m = hmc_test::flatGmm();
  m.featureMean[45] = 7.5f;
  m.nonSymbols[0].mean[0] = 1.25f;
  m.symbols[0].normTerm = 3.0f;
  const std::vector<uint32_t> block = hmc::writeGmmBlock(m);
  ASSERT_EQ(block.size() * 4, 1128368u);
  HMC_GMM_MODEL model{};
  model.reserved = 99;
  hmcLoadGmmModel(block.data(), &model);
  const auto* base = reinterpret_cast<const unsigned char*>(block.data());
  EXPECT_EQ(model.block, base);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(model.normTerm2), base + 1122368);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(model.means2), base + 570368);
  EXPECT_EQ(model.featureMean[45], 7.5f);
  EXPECT_EQ(model.means1[0], 1.25f);
  EXPECT_EQ(model.normTerm2[0], 3.0f);
  EXPECT_EQ(model.normTerm2[1], 1e30f);  // a spare component
  EXPECT_EQ(model.reserved, 0);
  EXPECT_EQ(model.componentCount, 1500);
  hmcReleaseGmmModel(&model);
  EXPECT_EQ(model.block, nullptr);
  EXPECT_EQ(model.componentCount, 0);
  hmcLoadGmmModel(nullptr, &model);  // no block: only the two fields
  EXPECT_EQ(model.block, nullptr);
  EXPECT_EQ(model.componentCount, 1500);
}

// Model: feature k normalised as (v - 5) x 2; the non-symbol set's only component has norm 3,
// weight 1, mean 0, precision 1; the symbol set's is all zero. With every x = 0 the score is
// (3 - 1) x 100 = 200.
struct Scored {
  std::vector<uint32_t> block;
  HMC_GMM_MODEL model{};
  explicit Scored(hmc::GmmModel m) : block(hmc::writeGmmBlock(m)) { hmcLoadGmmModel(block.data(), &model); }
};
hmc::GmmModel unitModel() {
  hmc::GmmModel m = hmc_test::flatGmm();
  m.featureMean.fill(5.0f);
  m.featureScale.fill(2.0f);
  m.nonSymbols[0].normTerm = 3.0f;
  m.nonSymbols[0].weightTerm = 1.0f;
  m.nonSymbols[0].precision.fill(1.0f);
  return m;
}

TEST(HmcGmm, FeatureOfTenThousandNormalisesToZero) {
  Scored s(unitModel());
  struct Row {
    const char* name;
    int16_t raw0;
    int32_t score;
  } rows[] = {
      {"10000 contributes 0, not (10000 - 5) x 2", 10000, 200},
      {"the mean contributes 0", 5, 200},
      {"one above the mean: x = 2, + 4", 6, 600},
      {"9999 is an ordinary value: (9994 x 2)^2 x 100 saturates", 9999, INT_MAX},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int16_t raw[HMC_RAW_FEATURES];
    for (int k = 0; k < HMC_RAW_FEATURES; ++k) raw[k] = 5;
    raw[0] = row.raw0;
    EXPECT_EQ(hmcGmmScore(&s.model, raw), row.score);
  }
}

TEST(HmcGmm, ComponentsAreAbandonedAtTheBestAndDistancesSaturate) {
  // Component 0 ends at 10. Component 1 starts at its norm term; one of its features (early, or
  // late, after the scorer's vector lead) has a negative precision, so its sum would fall below 10
  // if it got there. Starting exactly at 10 it is abandoned after feature 0; starting at 9.5 it
  // finishes at 8.5. The prepared scorer must abandon it at the same point.
  struct Row {
    const char* name;
    float norm1;
    int feature;
    int32_t distance;
  } rows[] = {{"equal to the best: abandoned", 10.0f, 1, 1000},
              {"below: finishes", 9.5f, 1, 850},
              {"equal, the negative term late: abandoned", 10.0f, 44, 1000},
              {"below, the negative term late: finishes", 9.5f, 44, 850}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    hmc::GmmModel m = hmc_test::flatGmm();
    m.symbols.resize(2);
    m.symbols[0].normTerm = 10.0f;
    m.symbols[1].normTerm = row.norm1;
    m.symbols[1].mean[row.feature] = 1.0f;
    m.symbols[1].precision[row.feature] = -1.0f;
    Scored s(m);
    float x[HMC_GMM_FEATURES] = {};
    EXPECT_EQ(hmcGmmSetDistance(&s.model, 2, x), row.distance);
    EXPECT_EQ(hmc::GmmScorer(&s.model).setDistance(2, x), row.distance);
  }
  // Every component abandoned (all spares): 1e10 x 100 holds in no int.
  hmc::GmmModel spares = hmc_test::flatGmm();
  spares.nonSymbols.clear();
  Scored s(spares);
  float x[HMC_GMM_FEATURES] = {};
  EXPECT_EQ(hmcGmmSetDistance(&s.model, 1, x), INT_MAX);
  int16_t raw[HMC_RAW_FEATURES];
  for (int16_t& v : raw) v = 10000;
  EXPECT_EQ(hmcGmmScore(&s.model, raw), INT_MAX);  // INT_MAX - 0
}

// The set distance written out plainly: components in order, each summed from norm - weight feature
// by feature and abandoned once its sum is not below the best (the last feature decides by the sum).
float plainBest(const HMC_GMM_MODEL& m, int set, const float* x) {
  const float* weight = set == 1 ? m.weightTerm1 : m.weightTerm2;
  const float* norm = set == 1 ? m.normTerm1 : m.normTerm2;
  const float* means = set == 1 ? m.means1 : m.means2;
  const float* precisions = set == 1 ? m.precisions1 : m.precisions2;
  float best = 1e10f;
  for (int j = 0; j < HMC_GMM_COMPONENTS; ++j) {
    float acc = norm[j] - weight[j];
    bool abandoned = false;
    for (int d = 0; d < HMC_GMM_FEATURES && !abandoned; ++d) {
      const float diff = x[d] - means[j * HMC_GMM_FEATURES + d];
      acc += diff * diff * precisions[j * HMC_GMM_FEATURES + d];
      abandoned = d < HMC_GMM_FEATURES - 1 && !(acc < best);
    }
    if (!abandoned && acc < best) best = acc;
  }
  return best;
}

int32_t hundredfold(float best) {
  const double scaled = static_cast<double>(best) * 100.0;
  return !(scaled < 2147483647.0) ? INT_MAX : (!(scaled > -2147483648.0) ? INT_MIN : static_cast<int32_t>(scaled));
}

TEST(GmmScorer, DistancesAndScoresEqualThePlainScanBitForBit) {
  // Full sets of 1,500 components. Points are drawn near components (long scans, many of them past
  // the vector lead) and far from all; the rows add exact ties, precisions of either sign (where
  // the scan's abandon point decides), and infinities and NaNs, with and without a negative
  // precision (without one the scorer may take the components in any order).
  enum Kind { kPlain, kTies, kSigned, kNonFinite, kNonFiniteUnsigned };
  struct Row {
    const char* name;
    Kind kind;
  } rows[] = {{"positive precisions", kPlain},
              {"ten distinct components repeated (ties)", kTies},
              {"negative precisions in the lead and after it", kSigned},
              {"infinite and NaN terms", kNonFinite},
              {"infinite and NaN terms, no negative precision", kNonFiniteUnsigned}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::mt19937 rng(17);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    hmc::GmmModel m;
    for (int k = 0; k < HMC_GMM_FEATURES; ++k) m.featureMean[k] = 3.0f, m.featureScale[k] = 0.25f;
    for (auto* set : {&m.nonSymbols, &m.symbols}) {
      set->resize(HMC_GMM_COMPONENTS);
      for (int j = 0; j < HMC_GMM_COMPONENTS; ++j) {
        hmc::GmmComponent& c = (*set)[j];
        if (row.kind == kTies && j >= 10) {
          c = (*set)[j % 10];
          continue;
        }
        c.normTerm = 20.0f * uniform(rng);
        c.weightTerm = 5.0f * uniform(rng);
        for (int d = 0; d < HMC_GMM_FEATURES; ++d) {
          c.mean[d] = 2.0f * normal(rng);
          c.precision[d] = 0.05f + 2.0f * uniform(rng);
          if (row.kind == kSigned && uniform(rng) < 0.1f) c.precision[d] = -c.precision[d];
        }
        if ((row.kind == kNonFinite || row.kind == kNonFiniteUnsigned) && j % 7 == 3) {
          const float inf = std::numeric_limits<float>::infinity();
          const int d = j % HMC_GMM_FEATURES;
          switch (j % 4) {
            case 0: c.precision[d] = inf; break;                               // inf, or NaN where x = mean
            case 1: c.normTerm = -inf; break;                                   // wins unless a NaN follows
            case 2: c.mean[d] = std::numeric_limits<float>::quiet_NaN(); break;  // never wins
            default: c.precision[d] = row.kind == kNonFinite ? -inf : std::numeric_limits<float>::quiet_NaN(); break;
          }
        }
      }
    }
    Scored s(m);
    const hmc::GmmScorer scorer(&s.model);
    for (int point = 0; point < 120; ++point) {
      float x[HMC_GMM_FEATURES];
      const hmc::GmmComponent& near = m.symbols[rng() % HMC_GMM_COMPONENTS];
      for (int d = 0; d < HMC_GMM_FEATURES; ++d)
        x[d] = point % 3 == 0 ? 6.0f * normal(rng) : near.mean[d] + (point % 3 == 1 ? 0.0f : 0.3f * normal(rng));
      for (int set = 1; set <= 2; ++set) {
        const int32_t expected = hundredfold(plainBest(s.model, set, x));
        ASSERT_EQ(scorer.setDistance(set, x), expected) << "point " << point << ", set " << set;
        ASSERT_EQ(hmcGmmSetDistance(&s.model, set, x), expected) << "point " << point << ", set " << set;
      }
    }
    int16_t raws[43][HMC_RAW_FEATURES];
    for (int point = 0; point < 43; ++point) {
      int16_t* raw = raws[point];
      for (int k = 0; k < HMC_RAW_FEATURES; ++k)
        raw[k] = static_cast<int16_t>(point % 5 == 0 ? 10000 : static_cast<int>(rng() % 41) - 20);
      ASSERT_EQ(scorer.score(raw), hmcGmmScore(&s.model, raw)) << "raw point " << point;
    }
    // Scored in batches (ten full ones, then a short one of three): each score as it is alone.
    for (int first = 0; first < 43; first += hmc::GmmScorer::kBatch) {
      const int count = std::min(hmc::GmmScorer::kBatch, 43 - first);
      int32_t batch[hmc::GmmScorer::kBatch];
      scorer.scoreBatch(raws + first, count, batch);
      for (int g = 0; g < count; ++g) ASSERT_EQ(batch[g], hmcGmmScore(&s.model, raws[first + g])) << "batch point " << first + g;
    }
  }
}

TEST(HmcGmm, ZoneHistogramAtItsCellEdges) {
  // Box 0..60 at factor 1: centre 30, w6 = h6 = 10, w2 = h2 = 30. The left column closes its rows
  // on the other side.
  struct Row {
    const char* name;
    int dx, dy;
    int cell;  // -1: not counted
  } rows[] = {
      {"dx = w6 is the middle column", 10, 0, 4},     {"dx = w6 + 1 the right", 11, 0, 5},
      {"dx = w2 still counts", 30, 0, 5},             {"dx = w2 + 1 does not", 31, 0, -1},
      {"dx = -w6 is the middle", -10, 0, 4},          {"dx = -w6 - 1 the left", -11, 0, 3},
      {"dx = -w2 the left", -30, 0, 3},               {"dx = -w2 - 1 not", -31, 0, -1},
      {"middle: dy = -h2 top row", 0, -30, 1},        {"middle: dy = -h6 middle row", 0, -10, 4},
      {"middle: dy = h6 middle row", 0, 10, 4},       {"middle: dy = h6 + 1 bottom", 0, 11, 7},
      {"middle: dy = h2 bottom", 0, 30, 7},           {"middle: dy = h2 + 1 not", 0, 31, -1},
      {"middle: dy = -h2 - 1 not", 0, -31, -1},       {"left: dy = -h6 - 1 top", -20, -11, 0},
      {"left: dy = -h6 middle", -20, -10, 3},         {"left: dy = h6 - 1 middle", -20, 9, 3},
      {"left: dy = h6 bottom", -20, 10, 6},           {"left: dy = h2 - 1 bottom", -20, 29, 6},
      {"left: dy = h2 not", -20, 30, -1},             {"right: dy = h6 middle", 20, 10, 5},
      {"a marker is skipped", 0xFFFF - 30, 0, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const uint16_t point[2] = {static_cast<uint16_t>(30 + row.dx), static_cast<uint16_t>(30 + row.dy)};
    uint16_t counters[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};  // zeroed first
    hmcZoneHistogram(point, 1, HMC_RECT{0, 60, 0, 60}, 1.0, counters);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(counters[k], k == row.cell ? 1 : 0) << "cell " << k;
  }
  // The box is scaled by the factor (centre trunc(0.5 x 30) = 15, w = 30: w2 = 15), and never below 6.
  uint16_t c[9];
  const uint16_t scaled[4] = {30, 15, 31, 15};
  hmcZoneHistogram(scaled, 2, HMC_RECT{0, 60, 0, 60}, 0.5, c);
  EXPECT_EQ(c[5], 1);  // dx = 15 = w2
  const uint16_t tiny[4] = {3, 0, 4, 0};  // box 0..0: w = 6, w2 = 3
  hmcZoneHistogram(tiny, 2, HMC_RECT{0, 0, 0, 0}, 1.0, c);
  EXPECT_EQ(c[5], 1);
}

TEST(HmcGmm, DataTables) {
  // Direction table entries against the formula; codeStroke's fixed rows and its zero end.
  for (int r = 0; r < 21; ++r)
    for (int col = 0; col < 21; ++col) {
      const int want = r == 0 && col == 0 ? 0 : static_cast<int>(std::floor(127.0 * r / std::sqrt(r * r + col * col)));
      ASSERT_EQ(hmcDirectionTable[r][col], want) << r << "," << col;
    }
  EXPECT_EQ(hmcDirectionTable[20][0], 127);
  int rows = 0;
  for (const auto& row : codeStroke) {
    if (row[0] == 0) break;
    ++rows;
    int sum = 0;
    for (int k = 1; k < 7; ++k) sum += row[k];
    EXPECT_LE(sum, 2048) << std::hex << row[0];
    if (row[0] == '%') {
      EXPECT_EQ((std::vector<uint16_t>(row + 1, row + 7)), (std::vector<uint16_t>{58, 238, 1703, 41, 5, 0}));
    }
    if (row[0] == 0x4F27) {
      EXPECT_EQ(row[4], 1092);
    }
    EXPECT_NE(row[0], '"');
    EXPECT_NE(row[0], '^');
  }
  EXPECT_EQ(rows, 247);
}

struct CharArea {
  std::vector<uint32_t> library;
  std::vector<uint64_t> memory = std::vector<uint64_t>(HMC_CHAR_AREA_BYTES / 8);
  MHW_GLOBAL_PARAMETER_SET* area = reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(memory.data());
  explicit CharArea(const std::vector<uint16_t>& codes) : library(mhw::writeRecogLibrary(hmc_test::rankedLibrary(codes))) {
    EXPECT_EQ(WTRecognizeInitEx(area, HMC_CHAR_AREA_BYTES, library.data(), 0, 0, 2400, 2400), 0);
  }
};

TEST(HmcGmm, RecognizeByWtRatioScaleAndFailure) {
  CharArea a({'1', '2'});  // distances 25 and 36
  const std::vector<uint16_t> ink = inkOf({{{0, 0}, {10, 40}, {20, 80}}});
  uint16_t ratio = 0, scale = 0;
  HMC_GROUP_CANDIDATES list;
  ASSERT_EQ(hmcRecognizeByWt(ink.data(), 3, &ratio, &scale, &list, a.area), 0);
  EXPECT_EQ(list.codes[0], '1');
  EXPECT_EQ(list.codes[1], '2');
  EXPECT_EQ(list.codes[2], 0xFFFF);
  EXPECT_EQ(ratio, 100 * 36 / 25);  // score[min(c - 1, 6)] with c = 2
  EXPECT_EQ(scale, 25 / 16);
  // The largest request: 8,000 pairs and the two markers fit the buffer.
  std::vector<uint16_t> big;
  for (int k = 0; k < 8000; ++k) big.insert(big.end(), {static_cast<uint16_t>(k % 300), static_cast<uint16_t>(k / 30)});
  EXPECT_EQ(hmcRecognizeByWt(big.data(), 8000, &ratio, &scale, &list, a.area), 0);
  // Failure: an empty character.
  const uint16_t empty[2] = {0xFFFF, 0xFFFF};
  EXPECT_NE(hmcRecognizeByWt(empty, 1, &ratio, &scale, &list, a.area), 0);
  EXPECT_EQ(list.codes[0], 0xFFFF);
  EXPECT_EQ(list.scores[0], 0xFFFF);
  EXPECT_EQ(ratio, 0);
  EXPECT_EQ(scale, 0x2004);
}

// Runs the group scoring on ink with the given typical height; boxes, ref, lists and features out.
struct Groups {
  hmc_test::Request r;
  std::vector<HMC_STROKE_BOX> boxes = std::vector<HMC_STROKE_BOX>(HMC_MAX_STROKES + 1);
  std::unique_ptr<HMC_GROUP_CANDIDATES[][6]> lists{new HMC_GROUP_CANDIDATES[HMC_MAX_STROKES][6]};
  std::unique_ptr<int16_t[][6][HMC_RAW_FEATURES]> features{new int16_t[HMC_MAX_STROKES][6][HMC_RAW_FEATURES]};
  std::vector<int32_t> scores = std::vector<int32_t>(HMC_MAX_STROKES * 6);
  int32_t ref = 0;
  int n = 0;

  // Strokes written straight into the context (working units), bypassing preprocessing.
  void set(const std::vector<std::vector<std::pair<int, int>>>& strokes, int charHeight) {
    r.points = inkOf(strokes);
    r.c = HMC_INK_CONTEXT{};
    r.c.points = r.points.data();
    r.c.strokes = r.strokes.data();
    r.c.hypotheses = r.hypotheses.get();
    r.c.pointCount = static_cast<uint16_t>(r.points.size() / 2);
    r.c.charHeight = static_cast<int16_t>(charHeight);
    int at = 0;
    for (size_t k = 0; k < strokes.size(); ++k) {
      HMC_STROKE& s = r.strokes[k];
      s = HMC_STROKE{};
      s.firstPoint = static_cast<int16_t>(at);
      s.pointCount = static_cast<int16_t>(strokes[k].size());
      s.left = s.top = 0x7FFF;
      long sx = 0, sy = 0;
      for (const auto& [x, y] : strokes[k]) {
        s.left = std::min<int16_t>(s.left, x), s.right = std::max<int16_t>(s.right, x);
        s.top = std::min<int16_t>(s.top, y), s.bottom = std::max<int16_t>(s.bottom, y);
        sx += x, sy += y;
      }
      s.meanX = static_cast<int16_t>(sx / s.pointCount);
      s.meanY = static_cast<int16_t>(sy / s.pointCount);
      s.firstX = strokes[k].front().first, s.firstY = strokes[k].front().second;
      s.lastX = strokes[k].back().first, s.lastY = strokes[k].back().second;
      s.strokeNumber = static_cast<int16_t>(k);
      at += s.pointCount + 1;
    }
    r.c.strokeCount = static_cast<int16_t>(strokes.size());
  }
  int run(MHW_GLOBAL_PARAMETER_SET* area, const HMC_GMM_MODEL* model = nullptr) {
    HMC_GMM_MODEL none{};
    n = hmcScoreStrokeGroupsWithFeatures(&r.c, model ? model : &none, boxes.data(), &ref, area, lists.get(),
                                         scores.data(), features.get());
    return n;
  }
};

std::vector<std::pair<int, int>> line(int x0, int x1, int y, int step = 5) {
  std::vector<std::pair<int, int>> p;
  for (int x = x0; x < x1; x += step) p.emplace_back(x, y);
  p.emplace_back(x1, y);
  return p;
}

TEST(HmcGmm, ReferenceSizeOfZeroOrOneIsTwoWithFactorThirty) {
  for (int charHeight : {0, 1}) {
    SCOPED_TRACE(charHeight);
    Groups g;
    g.set({line(0, 2, 0, 1), line(40, 42, 0, 1)}, charHeight);  // flat ink: E = 1, E / 2 = 0
    ASSERT_EQ(g.run(nullptr), 2);
    EXPECT_EQ(g.ref, 2);
    EXPECT_EQ(g.boxes[2].pointCount, 2);  // the closing entry
    EXPECT_EQ(g.boxes[2].strokeIndex, 2);
    // Three points 0..2 resampled by 30 and filled: 61 points, all inside the scaled box.
    EXPECT_EQ(g.features[0][0][68], 61);
  }
}

TEST(HmcGmm, InkHistogramsFollowThePathNotTheNumberOfPoints) {
  // A plus sign (bar, then upright) read by a pen every 25 units and by one every unit: after the
  // scaling by k = 60 / ref most dense points land where the one before did. The zone histograms
  // and the point counts (features 58-68) must not see how densely the same path was sampled.
  const auto plus = [](int step) {
    std::vector<std::pair<int, int>> bar, upright;
    for (int x = 0; x <= 300; x += step) bar.emplace_back(x, 150);
    for (int y = 0; y <= 300; y += step) upright.emplace_back(150, y);
    return std::vector<std::vector<std::pair<int, int>>>{bar, upright};
  };
  Groups sparse, dense;
  sparse.set(plus(25), 300);
  dense.set(plus(1), 300);
  ASSERT_EQ(sparse.run(nullptr), 2);
  ASSERT_EQ(dense.run(nullptr), 2);
  ASSERT_EQ(sparse.ref, dense.ref);
  for (int start = 0; start < 2; ++start)
    for (int size = 0; size + start < 2; ++size)
      for (int f = 58; f <= 68; ++f) {
        SCOPED_TRACE(testing::Message() << "group (" << start << ", " << size << ") feature " << f);
        EXPECT_EQ(dense.features[start][size][f], sparse.features[start][size][f]);
      }
  // The whole plus holds both strokes' paths once: about 2 x 300 x k points, not 600 x k per unit.
  EXPECT_LT(dense.features[0][1][68], 2 * 300 * 60 / dense.ref + 4);
}

TEST(HmcGmm, WideGroupWithALargeInnerGapIsRejected) {
  // charHeight 100 and flat ink (E = 2 or 3): ref = 101. Each group is 3 x ref wide.
  struct Row {
    const char* name;
    int firstRight, secondLeft;
    bool rejected;
  } rows[] = {{"touching strokes are scored", 151, 152, false},
              {"a gap of 2 x ref is not (the gap exceeds 1.5 x ref)", 100, 302, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Groups g;
    g.set({line(0, row.firstRight, 0), line(row.secondLeft, 303, 1)}, 100);
    ASSERT_EQ(g.run(nullptr), 2);
    ASSERT_EQ(g.ref, 101);
    EXPECT_EQ(g.scores[1], row.rejected ? -20000 : 0);  // packed: (0, 1 stroke), (0, 2 strokes), (1, 1)
    EXPECT_EQ(g.features[0][1][5] == 10000 && g.features[0][1][0] == 10000, row.rejected);
  }
}

TEST(HmcGmm, StrayPointIsDemoted) {
  // A library that only knows '.': a two-stroke group reading it becomes U+2219, '.'; a small
  // single stroke keeps it; a tall single stroke has it moved behind.
  CharArea dot({'.'});
  Groups g;
  g.set({{{0, 0}, {4, 4}}, {{20, 0}, {24, 4}}, {{60, 0}, {62, 90}}}, 100);
  ASSERT_EQ(g.run(dot.area), 3);
  const HMC_GROUP_CANDIDATES& pair = g.lists[0][1];
  EXPECT_EQ(pair.codes[0], 0x2219);
  EXPECT_EQ(pair.codes[1], '.');
  EXPECT_EQ(pair.scores[0], pair.scores[1]);
  EXPECT_EQ(g.features[0][1][34], 100);  // the ratio
  EXPECT_EQ(g.lists[0][0].codes[0], '.');
  EXPECT_EQ(g.lists[2][0].codes[0], 0x2219);  // tall: ref < 3 x height
}

TEST(HmcGmm, CommaIsDemotedWhenMadeOfTwoStrokes) {
  CharArea comma({',', '1'});
  Groups g;
  g.set({{{0, 0}, {4, 4}}, {{20, 0}, {24, 4}}}, 100);
  ASSERT_EQ(g.run(comma.area), 2);
  EXPECT_EQ(g.lists[0][0].codes[0], ',');  // a small single stroke keeps it
  const HMC_GROUP_CANDIDATES& pair = g.lists[0][1];
  EXPECT_EQ(pair.codes[0], '1');
  EXPECT_EQ(pair.scores[0], 36);
  EXPECT_EQ(pair.codes[9], ',');
  EXPECT_EQ(pair.scores[9], 25);
  EXPECT_EQ(g.features[0][1][35], 36 / 16);  // the scale of the new best
}

TEST(HmcGmm, StrokeDrawnUpwardsIsAlsoReadReversed) {
  // A library whose '1' is a straight stroke drawn downwards (its own features, so its distance is
  // 0) and whose '7' is a flat stroke. The same stroke drawn upwards is far from both; read reversed
  // it is the '1' exactly, which then comes first.
  std::vector<std::pair<int, int>> down, up;
  for (int y = 0; y <= 300; y += 10) down.emplace_back(100, y);
  up.assign(down.rbegin(), down.rend());
  auto ink = [](const std::vector<std::pair<int, int>>& stroke) {
    std::vector<MHW_INK_POINT> out;
    for (const auto& [x, y] : stroke) out.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(y)});
    out.push_back({0xFFFF, 0});
    out.push_back({0xFFFF, 0xFFFF});
    return out;
  };
  mhw::RecogLibraryModel lib = hmc_test::rankedLibrary({'1', '7'});
  lib.transform8.clear();
  for (int k = 0; k < 4 * 784; ++k) lib.transform8.push_back(static_cast<int8_t>((k * 37) % 41 - 20));
  lib.transformDivisor = 1024;
  MHW_RECOG_LIB_INFO projection{};
  projection.type = 13;
  projection.reducedDim = 4;
  projection.transform8 = lib.transform8.data();
  projection.transformDivisor = 1024;
  lib.plainProtos.clear();
  for (const auto& stroke : {down, std::vector<std::pair<int, int>>{{0, 100}, {300, 100}}}) {
    uint8_t features[784];
    ASSERT_TRUE(mhw_test::sampleFeatures(ink(stroke), features));
    int8_t y[4];
    MhwProjectFeatures(&projection, features, y);
    lib.plainProtos.insert(lib.plainProtos.end(), y, y + 4);
  }
  lib.plainCentres = lib.plainProtos;
  CharArea a({'1', '7'});
  a.library = mhw::writeRecogLibrary(lib);
  ASSERT_EQ(WTRecognizeInitEx(a.area, HMC_CHAR_AREA_BYTES, a.library.data(), 0, 0, 2400, 2400), 0);

  for (bool upwards : {true, false}) {
    SCOPED_TRACE(upwards ? "drawn upwards" : "drawn downwards");
    Groups g;
    g.set({upwards ? up : down, line(1000, 1040, 0)}, 100);
    ASSERT_EQ(g.run(a.area), 2);
    HMC_GROUP_CANDIDATES forward;
    const std::vector<uint16_t> points = inkOf({upwards ? up : down});
    hmcRecognizeByWt(points.data(), static_cast<int>(up.size()), nullptr, nullptr, &forward, a.area);
    const HMC_GROUP_CANDIDATES& l = g.lists[0][0];
    EXPECT_EQ(l.codes[0], '1');
    EXPECT_EQ(l.scores[0], 0);
    if (upwards) {
      ASSERT_GT(forward.scores[0], 0);
      // The reversed candidates below the forward best, then the forward ones not yet listed.
      EXPECT_EQ(l.codes[1], forward.codes[0] == '1' ? forward.codes[1] : forward.codes[0]);
    }
  }
}

TEST(HmcGmm, RawFeaturesOfThreeUprightStrokes) {
  // Three vertical strokes 0..100 high at x = 0, 200 and 400, points every 10. Every window of the
  // reference size holds one stroke: E = 101 + 1, ref = 100 + 51 = 151; lengths are x 64 / 151.
  CharArea a({'1'});
  Groups g;
  auto upright = [](int x) {
    std::vector<std::pair<int, int>> p;
    for (int y = 0; y <= 100; y += 10) p.emplace_back(x, y);
    return p;
  };
  g.set({upright(0), upright(200), upright(400)}, 100);
  ASSERT_EQ(g.run(a.area), 3);
  ASSERT_EQ(g.ref, 151);
  auto strokeCount = [](int k) {
    for (const auto& row : codeStroke)
      if (row[0] == '1') return static_cast<int>(row[k]);
    return -1;
  };
  struct Row {
    const char* name;
    int start, size, feature, value;
  } rows[] = {
      {"one stroke: no inner gap", 1, 0, 0, 0},
      {"nearest outside stroke 200 away", 1, 0, 1, 200 * 64 / 151},
      {"feature 0 x 64 / feature 1", 1, 0, 2, 0},
      {"centre to the nearer neighbour's mean", 1, 0, 3, 200 * 64 / 151},
      {"signed x to the neighbours' means", 1, 0, 4, 200 * 64 / 151},
      {"(w^2 + h^2) x 64 / ref^2", 1, 0, 5, 100 * 100 * 64 / 151 / 151},
      {"vertical gap to the previous stroke (their box gap: no shared column)", 1, 0, 9, -100 * 64 / 151},
      {"one stroke: its width, unscaled", 1, 0, 16, 0},
      {"smaller signed pen jump in x", 1, 0, 18, 200 * 64 / 151},
      {"smaller Manhattan pen jump", 1, 0, 19, 300 * 64 / 151},
      {"bottom - previous top", 1, 0, 22, 100 * 64 / 151},
      {"right - previous left", 1, 0, 24, 200 * 64 / 151},
      {"next right - left", 1, 0, 29, 200 * 64 / 151},
      {"always 10000", 1, 0, 32, 10000},
      {"codeStroke count of '1' with one stroke", 1, 0, 33, strokeCount(1)},
      {"... and with two", 0, 1, 33, strokeCount(2)},
      {"jump in: x", 1, 0, 52, 200 * 64 / 151},
      {"jump in: y (truncated toward zero)", 1, 0, 53, -100 * 64 / 151},
      {"jump out: x", 1, 0, 54, 200 * 64 / 151},
      {"jump out: y", 1, 0, 55, -100 * 64 / 151},
      {"centre against the previous box", 1, 0, 70, -50 * 64 / 151},
      {"box gap to the previous stroke: gx when gy is not positive", 1, 0, 72, 200 * 64 / 151},
      {"first group: no previous stroke", 0, 0, 52, 10000},
      {"first group: no previous gap", 0, 0, 9, 10000},
      {"first group: distance to the next mean", 0, 0, 3, 200 * 64 / 151},
      {"all three: rejected (strokes 0 and 2 are 400 > 1.5 ref apart), so no features", 0, 2, 3, 10000},
      {"last two: no outside stroke after, the first before", 1, 1, 1, 200 * 64 / 151},
      {"last group: jump in, not out", 1, 1, 18, 200 * 64 / 151},
      {"last group: signed x from the previous mean", 1, 1, 4, (300 - 0) * 64 / 151},
      {"two strokes: inner gap", 0, 1, 0, 200 * 64 / 151},
      {"two strokes: largest pen jump max(|dx|, |dy|)", 0, 1, 17, 200 * 64 / 151},
      {"two strokes: farthest stroke of the group from the others", 0, 1, 74, 200 * 64 / 151},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(g.features[row.start][row.size][row.feature], row.value);
  }
}

TEST(HmcGmm, ScoresGroupsWithTheModelAndPacksThemRowByRow) {
  // The unit model scores a group 200 when its scored features sit at the mean; any difference in
  // a feature raises its score. Packing: min(6, n - i) per start.
  CharArea a({'1', '2'});
  Scored s(unitModel());
  Groups g;
  std::vector<std::vector<std::pair<int, int>>> strokes;
  for (int k = 0; k < 8; ++k) strokes.push_back(line(100 * k, 100 * k + 40, 0));
  g.set(strokes, 100);
  ASSERT_EQ(g.run(a.area, &s.model), 8);
  for (int i = 0, packed = 0; i < 8; ++i)
    for (int size = 0; size < 6 && i + size < 8; ++size, ++packed) {
      SCOPED_TRACE(packed);
      // Either rejected (wide, gapped) or scored from the dumped features.
      const int32_t want = g.features[i][size][5] == 10000 && g.features[i][size][32] == 10000 &&
                                   g.features[i][size][0] == 10000
                               ? -20000
                               : hmcGmmScore(&s.model, g.features[i][size]);
      EXPECT_EQ(g.scores[packed], want);
    }
}

}  // namespace
