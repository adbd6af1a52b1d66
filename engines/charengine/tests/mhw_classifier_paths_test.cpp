// The classifiers' less common paths: subspace refinement of the leaders, pair-coded prototypes and
// centres, every failure a work area or library record made here can cause, and the DBN's fixed-point
// arithmetic against a worked case. Prototype cases use a zero transform, under which every
// character projects to the zero vector, so each prototype's squared distance is its squared norm.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "charengine/mhw_dbn.h"
#include "charengine/mhw_engine.h"
#include "charengine/mhw_features.h"
#include "charengine/mhw_recog_lib.h"
#include "charengine/testing/model_fixtures.h"
#include "charengine/testing/synthetic_glyphs.h"

namespace {

using Words = std::vector<uint32_t>;
using mhw_test::Area;
using Vec4 = std::array<int8_t, 4>;
using Ranked = std::vector<std::pair<uint16_t, uint16_t>>;

std::vector<MHW_CHAR_POINT> aStroke() {
  return mhw_test::toCharPoints(mhw_test::drawSample(mhw_test::glyphClasses()[1], 7));
}

// One prototype per class ('1', '2', ...), each alone in its cluster, E = H = 4, zero transform.
mhw::RecogLibraryModel onePrototypeEach(const std::vector<Vec4>& protos) {
  mhw::RecogLibraryModel s;
  s.type = 1;
  s.reducedDim = s.centreDim = s.subspaceCount = 4;
  s.transform16.assign(4 * 784, 0);
  for (size_t c = 0; c < protos.size(); ++c) {
    s.classCodes.push_back(static_cast<uint16_t>('1' + c));
    s.classMasks.push_back(1);
    s.protoClass.push_back(static_cast<uint16_t>(c));
    s.plainProtos.insert(s.plainProtos.end(), protos[c].begin(), protos[c].end());
    s.plainCentres.insert(s.plainCentres.end(), protos[c].begin(), protos[c].end());
    s.clusterMasks.push_back(1);
    s.clusterStarts.push_back(static_cast<int32_t>(c));
    s.members.push_back(static_cast<uint16_t>(c));
  }
  s.clusterStarts.push_back(static_cast<int32_t>(protos.size()));
  return s;
}

Ranked recognise(const Words& lib, int* result = nullptr) {
  Area a(WTGetRamSize());
  EXPECT_EQ(WTRecognizeInit(a.area, a.size(), lib.data()), 0);
  auto points = aStroke();
  const int r = RecognizeOneCharacter(a.area, points.data(), static_cast<int>(points.size()), 0);
  if (result != nullptr) *result = r;
  EXPECT_EQ(r, 100);
  Ranked out;
  for (int i = 0; i < a.area->candidateCount; ++i)
    out.emplace_back(a.area->candidates[i].code, a.area->candidates[i].value);
  return out;
}

TEST(SubspaceRefinement, GateLeadersAndScores) {
  // Prototype norms used: (6, 2) 40, (7, 0) 49, (6, 4, 2, 2) 60, (5, 5, 3) 59, (8, 4) 80, (7, 5, 2, 1) 79.
  // Scores with zero eigenvectors are Q = |y - mean|^2 = |mean|^2 (plus the class constant).
  // The eigen term: diff (-3, 0, 0, 0) on the eigenvector (127, 0, 0, 0) gives p = -381, and with
  // weight 100 A / (V W^2) = 100 * 145161 / (256 * 127 * 127) = 3.52, so class '1' scores
  // trunc((9 - 3.52) / X): 5 for X = 1 and 10 for X = 0.5; with weight 32767 it falls below 0 (0).
  struct Row {
    const char* name;
    std::vector<Vec4> protos;
    std::vector<Vec4> means;
    int16_t eigenWeight1;  // eigenvector (127, 0, 0, 0) of class '1' when non-zero
    float x;
    std::vector<int16_t> constants;
    Ranked expected;
  } rows[] = {
      {"the leaders re-ranked by score, the distances kept by position",
       {{6, 2, 0, 0}, {7, 0, 0, 0}}, {{3, 0, 0, 0}, {1, 0, 0, 0}}, 0, 1.0f, {0, 0}, {{'2', 40}, {'1', 49}}},
      {"skipped when d1 is 1.5 d0", {{6, 2, 0, 0}, {6, 4, 2, 2}}, {{3, 0, 0, 0}, {1, 0, 0, 0}}, 0, 1.0f, {0, 0},
       {{'1', 40}, {'2', 60}}},
      {"applied when d1 is just below 1.5 d0", {{6, 2, 0, 0}, {5, 5, 3, 0}}, {{3, 0, 0, 0}, {1, 0, 0, 0}}, 0, 1.0f,
       {0, 0}, {{'2', 40}, {'1', 59}}},
      {"a class whose distance / 2 reaches d0 is not a leader",
       {{6, 2, 0, 0}, {7, 0, 0, 0}, {8, 4, 0, 0}}, {{3, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}, 0, 1.0f, {0, 0, 0},
       {{'2', 40}, {'1', 49}, {'3', 80}}},
      {"a class just nearer is a leader", {{6, 2, 0, 0}, {7, 0, 0, 0}, {7, 5, 2, 1}},
       {{3, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}, 0, 1.0f, {0, 0, 0}, {{'3', 40}, {'2', 49}, {'1', 79}}},
      {"the eigen term lowers a score", {{6, 2, 0, 0}, {7, 0, 0, 0}}, {{3, 0, 0, 0}, {1, 0, 0, 0}}, 100, 1.0f,
       {0, 5}, {{'1', 40}, {'2', 49}}},
      {"the divisor X scales the subspace part", {{6, 2, 0, 0}, {7, 0, 0, 0}}, {{3, 0, 0, 0}, {1, 0, 0, 0}}, 100,
       0.5f, {0, 5}, {{'2', 40}, {'1', 49}}},
      {"a negative score counts as 0", {{6, 2, 0, 0}, {7, 0, 0, 0}}, {{3, 0, 0, 0}, {1, 0, 0, 0}}, 32767, 1.0f,
       {0, 1}, {{'1', 40}, {'2', 49}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto model = onePrototypeEach(row.protos);
    mhw_test::addSubspace(model);
    model.classMeans.clear();
    for (const Vec4& m : row.means) model.classMeans.insert(model.classMeans.end(), m.begin(), m.end());
    model.eigenvectors.assign(model.eigenvectors.size(), 0);
    if (row.eigenWeight1 != 0) {
      model.eigenvectors[0] = 127;
      model.eigenWeights[0] = row.eigenWeight1;
    }
    model.subspaceDivisorX = row.x;
    model.classConstants = row.constants;
    EXPECT_EQ(recognise(mhw::writeRecogLibrary(model)), row.expected);
  }
}

// The tiny library with its prototypes and centres pair-coded: codebook pairs 0 (5, 5), 1 (0, 0),
// 2 (6, 2), 3 (7, 0), 4 (5, 3), the rest (100, 100).
mhw::RecogLibraryModel pairCodedTiny() {
  auto s = mhw_test::tinyLibrary();
  s.reducedDim = -4;
  s.centreDim = -4;
  std::vector<int8_t> book(512, 100);
  const int8_t pairs[5][2] = {{5, 5}, {0, 0}, {6, 2}, {7, 0}, {5, 3}};
  for (int i = 0; i < 5; ++i) {
    book[2 * i] = pairs[i][0];
    book[2 * i + 1] = pairs[i][1];
  }
  s.protoCodebook = s.centreCodebook = book;
  s.plainProtos.clear();
  s.plainCentres.clear();
  s.codedProtos = {0, 1, 2, 1, 3, 1};  // (5, 5, 0, 0), (6, 2, 0, 0), (7, 0, 0, 0)
  s.codedCentres = {4, 1, 3, 1};       // (5, 3, 0, 0), (7, 0, 0, 0)
  return s;
}

TEST(PrototypeClassifier, PairCodedPrototypesAndCentres) {
  // The same vectors as the plain tiny library, so the same result; with beam 1 the centre decides.
  const Words lib = mhw::writeRecogLibrary(pairCodedTiny());
  EXPECT_EQ(recognise(lib), (Ranked{{'1', 40}, {'2', 49}}));
  auto nearerTwo = pairCodedTiny();
  nearerTwo.codedCentres = {0, 1, 2, 1};  // centres (5, 5, 0, 0) at 50 and (6, 2, 0, 0) at 40
  Area a(WTGetRamSize());
  const Words lib2 = mhw::writeRecogLibrary(nearerTwo);
  ASSERT_EQ(WTRecognizeInit(a.area, a.size(), lib2.data()), 0);
  WTSetSpeed(10, a.area);
  auto points = aStroke();
  ASSERT_EQ(RecognizeOneCharacter(a.area, points.data(), static_cast<int>(points.size()), 0), 100);
  ASSERT_EQ(a.area->candidateCount, 1);
  EXPECT_EQ(a.area->candidates[0].code, '2');
  EXPECT_EQ(a.area->candidates[0].value, 49);
}

MHW_RECOG_LIB_INFO& libInfo(MHW_GLOBAL_PARAMETER_SET* area) {
  return *reinterpret_cast<MHW_RECOG_LIB_INFO*>(area->libInfo.bytes);
}

// Where the prototype classifier's scratch pieces start: the character data, its two point arrays,
// the features, then the normalisation and feature work.
constexpr int32_t kCharBytes = (sizeof(MHW_ONLINE_CHAR_DATA) + 7) & ~7;
constexpr int32_t kPrototypeWork = kCharBytes + 2 * 1024 + 784;
// The feature extractor's work area must reach its blur temporary.
constexpr int32_t kFeatureWork = 4066;

TEST(PrototypeClassifier, FailureCodes) {
  const Words plain = mhw::writeRecogLibrary(mhw_test::tinyLibrary());
  const Words coded = mhw::writeRecogLibrary(pairCodedTiny());
  static const int32_t kOtherClassMasks[2] = {2, 2};
  struct Row {
    const char* name;
    const Words* lib;
    std::function<void(MHW_GLOBAL_PARAMETER_SET*)> change;
    int expected;
  } rows[] = {
      {"no scratch", &plain, [](MHW_GLOBAL_PARAMETER_SET* h) { h->scratch = nullptr; }, -10},
      {"misaligned scratch", &plain, [](MHW_GLOBAL_PARAMETER_SET* h) { h->scratch += 2; }, -10},
      {"empty scratch", &plain, [](MHW_GLOBAL_PARAMETER_SET* h) { h->scratchSize = 0; }, -10},
      {"library type 19", &plain, [](MHW_GLOBAL_PARAMETER_SET* h) { libInfo(h).type = 19; }, -15},
      {"no room for the character data", &plain, [](MHW_GLOBAL_PARAMETER_SET* h) { h->scratchSize = kCharBytes; },
       -30},
      {"no room for the points", &plain,
       [](MHW_GLOBAL_PARAMETER_SET* h) { h->scratchSize = kCharBytes + 2048; }, -40},
      {"no room for the features", &plain,
       [](MHW_GLOBAL_PARAMETER_SET* h) { h->scratchSize = kPrototypeWork; }, -50},
      {"too little normalisation work", &plain,
       [](MHW_GLOBAL_PARAMETER_SET* h) { h->scratchSize = kPrototypeWork + 390; }, -60},
      {"too little feature work", &plain,
       [](MHW_GLOBAL_PARAMETER_SET* h) { h->scratchSize = kPrototypeWork + kFeatureWork - 1; }, -70},
      {"E 0", &plain, [](MHW_GLOBAL_PARAMETER_SET* h) { libInfo(h).reducedDim = 0; }, -75},
      {"E 785", &plain, [](MHW_GLOBAL_PARAMETER_SET* h) { libInfo(h).reducedDim = 785; }, -75},
      {"coded prototype bytes not E / 2", &coded, [](MHW_GLOBAL_PARAMETER_SET* h) { libInfo(h).codedProtoBytes = 1; },
       -75},
      {"H 0", &plain, [](MHW_GLOBAL_PARAMETER_SET* h) { libInfo(h).centreDim = 0; }, -115},
      {"H above E", &plain, [](MHW_GLOBAL_PARAMETER_SET* h) { libInfo(h).centreDim = 5; }, -115},
      {"coded centre bytes not H / 2", &coded, [](MHW_GLOBAL_PARAMETER_SET* h) { libInfo(h).codedCentreBytes = 3; },
       -115},
      {"a member beyond P", &plain, [](MHW_GLOBAL_PARAMETER_SET* h) { libInfo(h).protoCount = 2; }, -130},
      {"a prototype's class beyond N", &plain, [](MHW_GLOBAL_PARAMETER_SET* h) { libInfo(h).classCount = 1; }, -140},
      {"no class in range", &plain,
       [](MHW_GLOBAL_PARAMETER_SET* h) {
         h->rangeMask = 1;
         libInfo(h).classMasks = kOtherClassMasks;
       },
       -150},
  };
  auto points = aStroke();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Area a(WTGetRamSize());
    ASSERT_EQ(WTRecognizeInit(a.area, a.size(), row.lib->data()), 0);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(a.area->scratch) % 8, 0u);
    row.change(a.area);
    auto copy = points;
    EXPECT_EQ(RecognizeOneCharacter(a.area, copy.data(), static_cast<int>(copy.size()), 0), row.expected);
  }
  Area a(WTGetRamSize());
  ASSERT_EQ(WTRecognizeInit(a.area, a.size(), plain.data()), 0);
  std::vector<MHW_CHAR_POINT> open = {{1, 1}, {9, 9}};  // a stroke that never ends
  EXPECT_EQ(RecognizeOneCharacter(a.area, open.data(), 2, 0), -60);
  EXPECT_EQ(RecognizeOneCharacter(a.area, points.data(), static_cast<int>(points.size()), 46), 0);
  EXPECT_EQ(RecognizeOneCharacter(nullptr, points.data(), 3, 0), 0);
}

// Results of recognition in a scratch buffer of exactly the extractor's minimum, while the library
// record claims ever more prototypes: the prototype bitmap grows and pushes every later piece out of
// the buffer, the last one first. Returns the distinct results in the order they appear.
std::vector<int> resultsAsTheBitmapGrows(const mhw::RecogLibraryModel& model) {
  const Words lib = mhw::writeRecogLibrary(model);
  Area a(WTGetRamSize());
  EXPECT_EQ(WTRecognizeInit(a.area, a.size(), lib.data()), 0);
  const int32_t size = kPrototypeWork + kFeatureWork;
  auto scratch = std::make_unique<unsigned char[]>(size);  // exact, so a piece past its end is caught
  a.area->scratch = scratch.get();
  a.area->scratchSize = size;
  auto points = aStroke();
  std::vector<int> seen;
  for (uint32_t protos = 3; protos <= 0xFFFF; protos += 16) {
    libInfo(a.area).protoCount = static_cast<uint16_t>(protos);
    auto copy = points;
    const int r = RecognizeOneCharacter(a.area, copy.data(), static_cast<int>(copy.size()), 0);
    if (seen.empty() || seen.back() != r) seen.push_back(r);
  }
  return seen;
}

TEST(PrototypeClassifier, NoRoomCodesInTheirOrder) {
  auto plain = mhw_test::tinyLibrary();
  EXPECT_EQ(resultsAsTheBitmapGrows(plain), (std::vector<int>{100, -200, -190, -160}));
  auto subspace = onePrototypeEach({{6, 2, 0, 0}, {7, 0, 0, 0}});
  mhw_test::addSubspace(subspace);
  subspace.classMeans = {3, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(resultsAsTheBitmapGrows(subspace), (std::vector<int>{100, -270, -250, -200, -190, -160}));
  auto mixture = mhw_test::tinyLibrary();
  mhw_test::addMixture(mixture);
  EXPECT_EQ(resultsAsTheBitmapGrows(mixture), (std::vector<int>{100, -290, -200, -190, -160}));
}

// --- DBN ---------------------------------------------------------------------------------------------

MHW_DBN_LIB_INFO& dbnInfo(MHW_GLOBAL_PARAMETER_SET* area) {
  return *reinterpret_cast<MHW_DBN_LIB_INFO*>(area->libInfo.bytes);
}

TEST(DbnClassifier, FailureCodes) {
  const Words dbn = mhw::writeDbn(mhw_test::tinyDbn());
  constexpr int32_t kDbnWork = 784 + kCharBytes + 2048;
  static const int32_t kZeroScale[4] = {1000, 0, 1000, 1000};
  struct Row {
    const char* name;
    std::function<void(MHW_GLOBAL_PARAMETER_SET*)> change;
    int expected;
  } rows[] = {
      {"no scratch", [](MHW_GLOBAL_PARAMETER_SET* h) { h->scratch = nullptr; }, -10},
      {"misaligned scratch", [](MHW_GLOBAL_PARAMETER_SET* h) { h->scratch += 1; }, -10},
      {"empty scratch", [](MHW_GLOBAL_PARAMETER_SET* h) { h->scratchSize = 0; }, -10},
      {"library type 0", [](MHW_GLOBAL_PARAMETER_SET* h) { dbnInfo(h).type = 0; }, -15},
      {"no classes", [](MHW_GLOBAL_PARAMETER_SET* h) { dbnInfo(h).classCount = 0; }, -20},
      {"no code table", [](MHW_GLOBAL_PARAMETER_SET* h) { dbnInfo(h).codes = nullptr; }, -20},
      {"no room for the features", [](MHW_GLOBAL_PARAMETER_SET* h) { h->scratchSize = 784; }, -30},
      {"no room for the character data", [](MHW_GLOBAL_PARAMETER_SET* h) { h->scratchSize = 784 + kCharBytes; },
       -40},
      {"no room for the points", [](MHW_GLOBAL_PARAMETER_SET* h) { h->scratchSize = kDbnWork; }, -50},
      {"too little normalisation work", [](MHW_GLOBAL_PARAMETER_SET* h) { h->scratchSize = kDbnWork + 390; }, -60},
      {"too little feature work",
       [](MHW_GLOBAL_PARAMETER_SET* h) { h->scratchSize = kDbnWork + kFeatureWork - 1; }, -70},
      {"input size 783", [](MHW_GLOBAL_PARAMETER_SET* h) { dbnInfo(h).inputSize = 783; }, -100},
      {"H2 0", [](MHW_GLOBAL_PARAMETER_SET* h) { dbnInfo(h).hidden2 = 0; }, -100},
      {"the two class counts differ", [](MHW_GLOBAL_PARAMETER_SET* h) { dbnInfo(h).classCount2 = 1; }, -100},
      {"no W3", [](MHW_GLOBAL_PARAMETER_SET* h) { dbnInfo(h).w3 = nullptr; }, -100},
      {"A2 0", [](MHW_GLOBAL_PARAMETER_SET* h) { dbnInfo(h).inputScales = kZeroScale; }, -100},
      {"layer sums beyond the scratch",
       [](MHW_GLOBAL_PARAMETER_SET* h) {
         dbnInfo(h).hidden1 = 4095;
         h->scratchSize = kDbnWork + kFeatureWork;
       },
       -100},
  };
  auto points = aStroke();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Area a(WTGetRamSizeDBN());
    ASSERT_EQ(WTRecognizeInitdbn(a.area, a.size(), dbn.data()), 0);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(a.area->scratch) % 8, 0u);
    row.change(a.area);
    auto copy = points;
    EXPECT_EQ(RecognizeOneCharacterDBN(a.area, copy.data(), static_cast<int>(copy.size()), 0), row.expected);
  }
  Area a(WTGetRamSizeDBN());
  ASSERT_EQ(WTRecognizeInitdbn(a.area, a.size(), dbn.data()), 0);
  EXPECT_EQ(RecognizeOneCharacterDBN(a.area, points.data(), static_cast<int>(points.size()), -46), 0);
  EXPECT_EQ(RecognizeOneCharacterDBN(a.area, points.data(), 0, 0), 0);
}

// The fixed-point network worked from its formulas, in 64-bit integers (divisions truncate).
int64_t sigmoidEntry(int64_t i) { return std::lround(1000.0 / (1.0 + std::exp(-static_cast<double>(i) / 500.0))); }
int64_t expEntry(int64_t i) { return std::lround(1000.0 * std::exp(static_cast<double>(i) / 100.0)); }
int64_t activation(int64_t u) {
  if (u >= 0) return u < 3820 ? sigmoidEntry(u) : 1000;
  return -u <= 3819 ? 1000 - sigmoidEntry(-u) : 0;
}

std::vector<int64_t> layerSums(const std::vector<int64_t>& in, const std::vector<int16_t>& w, size_t out) {
  std::vector<int64_t> z(out, 0);
  for (size_t i = 0; i < out; ++i)
    for (size_t j = 0; j < in.size(); ++j) z[i] += in[j] * w[j * out + i];
  return z;
}

// The candidates the formulas give for a model and the 784 features.
Ranked workedDbn(const mhw::DbnModel& d, const uint8_t* features, std::vector<int64_t>* units1 = nullptr) {
  int64_t A[4], b[4];
  for (int i = 0; i < 4; ++i) {
    A[i] = d.inputScales[i];
    b[i] = d.biasScales[i];
  }
  std::vector<int64_t> in(features, features + 784);
  std::vector<int64_t> z = layerSums(in, d.w1, d.hidden1);
  const int64_t s1 = A[0] * 255 / 500;
  std::vector<int64_t> act(d.hidden1);
  if (units1 != nullptr) units1->clear();
  for (int i = 0; i < d.hidden1; ++i) {
    const int64_t u = (z[i] + s1 / 2) / s1 + (d.b1[i] * 500 + b[0] / 2) / b[0];
    if (units1 != nullptr) units1->push_back(u);
    act[i] = activation(u);
  }
  const std::vector<int16_t>* ws[2] = {&d.w2, &d.w3};
  const std::vector<int16_t>* bs[2] = {&d.b2, &d.b3};
  const int outs[2] = {d.hidden2, d.hidden3};
  for (int k = 0; k < 2; ++k) {
    z = layerSums(act, *ws[k], outs[k]);
    std::vector<int64_t> next(outs[k]);
    for (int i = 0; i < outs[k]; ++i)
      next[i] = activation((z[i] + A[k + 1]) / (2 * A[k + 1]) + ((*bs[k])[i] * 500 + b[k + 1] / 2) / b[k + 1]);
    act = next;
  }
  const size_t n = d.codes.size();
  z = layerSums(act, d.w4, n);
  std::vector<int64_t> o(n);
  for (size_t i = 0; i < n; ++i) o[i] = (z[i] + 5 * A[3]) / (10 * A[3]) + (d.b4[i] * 100 + b[3] / 2) / b[3];
  // Ranking, then the exponential weights against the top output.
  std::vector<size_t> order;
  std::vector<bool> taken(n, false);
  for (size_t k = 0; k < n && k < 32; ++k) {
    size_t best = n;
    for (size_t i = 0; i < n; ++i)
      if (!taken[i] && (best == n || o[i] > o[best])) best = i;
    taken[best] = true;
    order.push_back(best);
  }
  std::vector<int64_t> e(order.size());
  int64_t total = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    const int64_t dk = 1000 - (o[order[0]] - o[order[k]]);
    e[k] = k == 0 ? expEntry(1000) : (dk >= 1 ? expEntry(dk) : 1000);
    total += e[k];
  }
  const int64_t t = (total + 500) / 1000;
  Ranked out;
  for (size_t k = 0; k < order.size() && k < 10; ++k)
    out.emplace_back(d.codes[order[k]], static_cast<uint16_t>((10 * e[k] + t / 2) / t));
  return out;
}

Ranked runDbn(const mhw::DbnModel& model, std::vector<MHW_CHAR_POINT> points, int* result = nullptr) {
  const Words dbn = mhw::writeDbn(model);
  Area a(WTGetRamSizeDBN());
  EXPECT_EQ(WTRecognizeInitdbn(a.area, a.size(), dbn.data()), 0);
  const int r = RecognizeOneCharacterDBN(a.area, points.data(), static_cast<int>(points.size()), 0);
  if (result != nullptr) *result = r;
  Ranked out;
  for (int i = 0; i < a.area->candidateCount; ++i)
    out.emplace_back(a.area->candidates[i].code, a.area->candidates[i].value);
  return out;
}

TEST(DbnClassifier, WorkedFixedPointCase) {
  auto points = aStroke();
  std::vector<uint8_t> features(784);
  {
    auto copy = points;
    std::vector<uint8_t> x(1024), y(1024);
    MHW_ONLINE_CHAR_DATA c{};
    c.x = x.data();
    c.y = y.data();
    std::vector<uint16_t> work(kFeatureWork / 2);
    ASSERT_EQ(NormalizeOnlineCharacter(copy.data(), static_cast<int>(copy.size()), 0, &c, work.data(), kFeatureWork),
              100);
    ASSERT_EQ(ExtractCharacterFeatures(&c, features.data(), work.data(), kFeatureWork), 784);
  }
  // Layer 1: unit 0 sees the features (3 per stroke feature, -2 per path feature); units 1-7 only
  // their biases, which put u at 3819, 3820, -3819, -3820 (both sides of the table's end), 0, 500
  // and -500.
  mhw::DbnModel d;
  d.hidden1 = 8;
  d.hidden2 = 3;
  d.hidden3 = 2;
  d.codes = {'a', 'b', 'c', 'd', 'e'};
  d.w1.assign(784 * 8, 0);
  for (int j = 0; j < 784; ++j) d.w1[j * 8] = j < 392 ? 3 : -2;
  d.b1 = {10, 3819, 3820, -3820, -3821, 0, 500, -501};
  d.w2 = {1, -2, 1, 2, 1, -1, -3, 2, 1, 4, -1, -2, 5, 3, -2, -6, 1, 1, 7, -2, 3, 1, 2, -1};  // 8 x 3
  d.b2 = {3, -7, 11};
  d.w3 = {5, -3, -4, 6, 2, 2};  // 3 x 2
  d.b3 = {-20, 40};
  // Output: classes 'd' and 'e' lie more than 1,000 below the top, so they share the weight 1000.
  d.w4 = {6, -4, 3, 0, 0, -5, 7, 2, 0, 0};  // 2 x 5
  d.b4 = {10, -30, 25, -3000, -2500};
  d.inputScales[0] = 1000;  // s = 510
  d.inputScales[1] = 2;
  d.inputScales[2] = 1;
  d.inputScales[3] = 1;
  d.biasScales[0] = 500;
  d.biasScales[1] = 1000;
  d.biasScales[2] = 7;
  d.biasScales[3] = 100;

  std::vector<int64_t> units1;
  const Ranked expected = workedDbn(d, features.data(), &units1);
  ASSERT_EQ(units1.size(), 8u);
  EXPECT_EQ(std::vector<int64_t>(units1.begin() + 1, units1.end()),
            (std::vector<int64_t>{3819, 3820, -3819, -3820, 0, 500, -500}));
  EXPECT_EQ(activation(3819), 1000);
  EXPECT_EQ(activation(-3819), 0);
  EXPECT_EQ(activation(500), 731);
  EXPECT_EQ(activation(-500), 269);
  ASSERT_EQ(expected.size(), 5u);
  EXPECT_EQ(expected[3].second, expected[4].second);  // the far outputs share the smallest probability
  EXPECT_LT(expected[3].second, expected[2].second);
  int r = 0;
  EXPECT_EQ(runDbn(d, points, &r), expected);
  EXPECT_EQ(r, 100);
}

TEST(DbnClassifier, OutputsFarBelowAreRaisedToTheRankingFloor) {
  // Outputs below -65,535 are raised to it before ranking, so the -65,536 mark left on a ranked
  // class always lies below every output not yet ranked: each class is listed once, ties in index
  // order, and a top output far below zero still ranks.
  mhw::DbnModel d = mhw_test::tinyDbn();
  d.codes = {'a', 'b', 'c', 'd'};
  d.w4.assign(2 * 4, 0);
  d.biasScales[3] = 1;  // output = 100 x bias
  d.b4 = {50, 45, -32768, -32000};
  auto points = aStroke();
  int r = 0;
  const Ranked got = runDbn(d, points, &r);
  ASSERT_EQ(r, 100);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].first, 'a');
  EXPECT_EQ(got[1].first, 'b');
  EXPECT_EQ(got[2].first, 'c');
  EXPECT_EQ(got[3].first, 'd');
  EXPECT_GT(got[1].second, got[2].second);  // 5 below the top: e^5 against e^0
  EXPECT_EQ(got[2].second, got[3].second);

  d.b4 = {-32000, -32768, -31000, -30000};  // every output below the floor
  const Ranked allLow = runDbn(d, points, &r);
  ASSERT_EQ(r, 100);
  EXPECT_EQ(allLow, (Ranked{{'a', 2500}, {'b', 2500}, {'c', 2500}, {'d', 2500}}));
}

}  // namespace
