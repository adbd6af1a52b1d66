// The two classifiers end to end. Exact cases use a zero transform, under which every character
// projects to the zero vector, so each prototype's squared distance is known. Learned cases train
// small models on synthetic glyphs and recognise held-out samples drawn with other seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "charengine/mhw_dbn.h"
#include "charengine/mhw_engine.h"
#include "charengine/mhw_features.h"
#include "charengine/mhw_math.h"
#include "charengine/mhw_recog_lib.h"
#include "charengine/testing/model_fixtures.h"
#include "charengine/testing/synthetic_glyphs.h"

namespace {

using Words = std::vector<uint32_t>;

using mhw_test::Area;

std::vector<MHW_CHAR_POINT> aStroke() {
  return mhw_test::toCharPoints(mhw_test::drawSample(mhw_test::glyphClasses()[1], 7));
}

TEST(PrototypeClassifier, NearestPrototypeDecidesEachClassDistance) {
  // Class '1' has prototypes at squared distances 50 and 40, class '2' one at 49: '1' ranks first
  // with 40 and the list ends with (0, 48000).
  const Words lib = mhw::writeRecogLibrary(mhw_test::tinyLibrary());
  Area a(WTGetRamSize());
  ASSERT_EQ(WTRecognizeInit(a.area, a.size(), lib.data()), 0);
  auto points = aStroke();
  ASSERT_EQ(RecognizeOneCharacter(a.area, points.data(), static_cast<int>(points.size()), 0), 100);
  ASSERT_EQ(a.area->candidateCount, 2);
  EXPECT_EQ(a.area->candidates[0].code, 0x31);
  EXPECT_EQ(a.area->candidates[0].value, 40);
  EXPECT_EQ(a.area->candidates[1].code, 0x32);
  EXPECT_EQ(a.area->candidates[1].value, 49);
  EXPECT_EQ(a.area->candidates[2].code, 0);
  EXPECT_EQ(a.area->candidates[2].value, 48000);
}

TEST(PrototypeClassifier, RanksClassesByNearestPrototypeAmongManyClasses) {
  // 700 classes (numbers that share their low byte, 256 apart) of 1-8 prototypes near a random
  // place of their own, spread over 16 clusters (all searched): the ten classes with the nearest prototypes, in order,
  // each with that distance. The searches measure runs of 64 and 32 dimensions before their last
  // ones, so a long space (64 + 32 + 8) is searched as well as a short one.
  const struct {
    int dims, spread;
  } spaces[] = {{8, 60}, {104, 16}};
  for (const auto& space : spaces)
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << space.dims << " dimensions");
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(-space.spread, space.spread), noise(-4, 4), perClass(1, 8),
        clusterOf(0, 15);
    mhw::RecogLibraryModel s = mhw_test::tinyLibrary();
    const int e = space.dims, classes = 700, clusters = 16;
    s.reducedDim = s.centreDim = s.subspaceCount = e;
    s.transform16.assign(static_cast<size_t>(e) * 784, 0);
    s.classCodes.clear();
    s.classMasks.assign(classes, 1);
    s.protoClass.clear();
    s.plainProtos.clear();
    std::vector<std::vector<uint16_t>> members(clusters);
    std::vector<std::pair<uint32_t, int>> ranked;  // (nearest distance, class)
    for (int c = 0; c < classes; ++c) {
      s.classCodes.push_back(static_cast<uint16_t>(0x100 + c));
      uint32_t nearest = UINT32_MAX;
      std::vector<int> centre(static_cast<size_t>(e));
      for (int& v : centre) v = value(rng);
      for (int k = perClass(rng); k > 0; --k) {
        members[static_cast<size_t>(clusterOf(rng))].push_back(static_cast<uint16_t>(s.protoClass.size()));
        s.protoClass.push_back(static_cast<uint16_t>(c));
        uint32_t d = 0;
        for (int j = 0; j < e; ++j) {
          const int v = centre[j] + noise(rng);
          s.plainProtos.push_back(static_cast<int8_t>(v));
          d += static_cast<uint32_t>(v * v);
        }
        nearest = std::min(nearest, d);
      }
      ranked.emplace_back(nearest, c);
    }
    s.plainCentres.assign(static_cast<size_t>(clusters) * e, 0);
    s.clusterMasks.assign(clusters, 1);
    s.clusterStarts.clear();
    s.members.clear();
    for (const auto& m : members) {
      s.clusterStarts.push_back(static_cast<int32_t>(s.members.size()));
      s.members.insert(s.members.end(), m.begin(), m.end());
    }
    s.clusterStarts.push_back(static_cast<int32_t>(s.members.size()));
    std::sort(ranked.begin(), ranked.end());
    const Words lib = mhw::writeRecogLibrary(s);
    MHW_RECOG_LIB_INFO info;
    ASSERT_GT(PrepareRecogLibrary(lib.data(), &info), 0);
    Area a(WTGetRamSize());
    ASSERT_EQ(WTRecognizeInit(a.area, a.size(), lib.data()), 0);
    auto points = aStroke();
    ASSERT_EQ(RecognizeOneCharacter(a.area, points.data(), static_cast<int>(points.size()), 0), 100);
    ASSERT_EQ(a.area->candidateCount, 10);
    for (size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(a.area->candidates[i].value, ranked[i].first) << "rank " << i;
      // Classes of equal distance keep the order in which they were met, which is not checked here.
      const bool tied = (i > 0 && ranked[i - 1].first == ranked[i].first) || ranked[i + 1].first == ranked[i].first;
      if (!tied) {
        EXPECT_EQ(a.area->candidates[i].code, 0x100 + ranked[i].second) << "rank " << i;
      }
    }
  }
}

TEST(PrototypeClassifier, RangeMaskAndBeamChooseWhatIsSearched) {
  const Words lib = mhw::writeRecogLibrary(mhw_test::tinyLibrary());
  Area a(WTGetRamSize());
  ASSERT_EQ(WTRecognizeInit(a.area, a.size(), lib.data()), 0);
  auto points = aStroke();
  // Only class '2' is in range: one candidate.
  WTSetRange(2, a.area);
  ASSERT_EQ(RecognizeOneCharacter(a.area, points.data(), static_cast<int>(points.size()), 0), 100);
  ASSERT_EQ(a.area->candidateCount, 1);
  EXPECT_EQ(a.area->candidates[0].code, 0x32);
  // Nothing in range.
  WTSetRange(0, a.area);
  EXPECT_EQ(RecognizeOneCharacter(a.area, points.data(), static_cast<int>(points.size()), 0), -140);
  EXPECT_EQ(WTRecognize(points.data(), static_cast<int32_t>(points.size()), std::vector<uint16_t>(32).data(), a.area),
            MHW_ERR_CLASSIFIER);
  // Beam 1 (speed level 10): only the nearest cluster's members are measured. Class '1''s centre
  // (5, 3, 0, 0) lies at 34, class '2''s (7, 0, 0, 0) at 49, so class '2' is never seen.
  WTSetRange(-1, a.area);
  WTSetSpeed(10, a.area);
  ASSERT_EQ(RecognizeOneCharacter(a.area, points.data(), static_cast<int>(points.size()), 0), 100);
  ASSERT_EQ(a.area->candidateCount, 1);
  EXPECT_EQ(a.area->candidates[0].code, 0x31);
}

TEST(PrototypeClassifier, MixtureRefinementScoresEveryListedClass) {
  // With x = 10 y = 0, one component per class: score = w - sum over 4 dimensions of
  // ((0 - mu)^2 + s^2 / 2) / s^2 (truncating). Class '1': mu 0, s 10: 4 x (50 / 100) = 0, so w = 3
  // gives 3. Class '2': mu 20, s 10: 4 x (450 / 100) = 16, so w = 25 gives 9: '2' now ranks first.
  auto model = mhw_test::tinyLibrary();
  mhw_test::addMixture(model);
  model.weights = {3, 25};
  for (int j = 0; j < 4; ++j) model.means[4 + j] = 20;
  const Words lib = mhw::writeRecogLibrary(model);
  Area a(WTGetRamSize());
  ASSERT_EQ(WTRecognizeInit(a.area, a.size(), lib.data()), 0);
  auto points = aStroke();
  ASSERT_EQ(RecognizeOneCharacter(a.area, points.data(), static_cast<int>(points.size()), 0), 100);
  ASSERT_EQ(a.area->candidateCount, 2);
  EXPECT_EQ(a.area->candidates[0].code, 0x32);
  EXPECT_EQ(static_cast<int16_t>(a.area->candidates[0].value), 9);
  EXPECT_EQ(a.area->candidates[1].code, 0x31);
  EXPECT_EQ(static_cast<int16_t>(a.area->candidates[1].value), 3);
  EXPECT_EQ(a.area->candidates[2].value, 0x8000);
}

TEST(PrototypeClassifier, GmmScoreKeepsTheBestComponent) {
  const int32_t x[2] = {0, 100};
  const int16_t means[4] = {0, 0, 0, 100};
  const int16_t devs[4] = {10, 10, 10, 10};
  const int16_t weights[2] = {0, -5};
  // Component 0: (0 + 50) / 100 + (10000 + 50) / 100 = 0 + 100 -> -100; component 1: -5 - 0 - 0 = -5.
  EXPECT_EQ(GmmClassScore(x, 2, 2, means, devs, weights), -5);
  // Far-off input over many dimensions stays finite (64-bit sums).
  std::vector<int32_t> far(784, 30000);
  std::vector<int16_t> m(784, -3200), d(784, 1), w(1, 0);
  EXPECT_EQ(GmmClassScore(far.data(), 784, 1, m.data(), d.data(), w.data()), INT32_MIN);
}

TEST(PrototypeClassifier, ResortCandidateSetSortsBothArraysStably) {
  for (int n : {5, 13}) {
    SCOPED_TRACE(n);
    std::vector<uint16_t> classes(n);
    std::vector<uint32_t> dist(n);
    for (int i = 0; i < n; ++i) {
      classes[i] = static_cast<uint16_t>(i);
      dist[i] = static_cast<uint32_t>((i * 7) % 5);
    }
    ASSERT_EQ(ResortCandidateSet(classes.data(), dist.data(), n), 100);
    for (int i = 0; i < n; ++i) EXPECT_EQ(dist[i], static_cast<uint32_t>((classes[i] * 7) % 5));
    for (int i = 1; i < n; ++i) EXPECT_LE(dist[i - 1], dist[i]);
  }
}

TEST(PrototypeClassifier, DistanceLimitsOnlyShortenRejectedMeasurements) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> byte(-128, 127);
  std::vector<int8_t> a(100), b(100), codebook(512);
  std::vector<uint8_t> codes(50);
  for (auto& v : a) v = static_cast<int8_t>(byte(rng));
  for (auto& v : b) v = static_cast<int8_t>(byte(rng));
  for (auto& v : codebook) v = static_cast<int8_t>(byte(rng));
  for (auto& v : codes) v = static_cast<uint8_t>(byte(rng) + 128);
  uint32_t exact = 0, exactVq = 0;
  for (int i = 0; i < 100; ++i) {
    exact += static_cast<uint32_t>((a[i] - b[i]) * (a[i] - b[i]));
    const int c = codebook[2 * codes[i / 2] + (i % 2)];
    exactVq += static_cast<uint32_t>((a[i] - c) * (a[i] - c));
  }
  EXPECT_EQ(EuclideanDistance2_CC(a.data(), b.data(), 100, 0), exact);
  EXPECT_EQ(EuclideanDistance2_CC(a.data(), b.data(), 100, exact), exact);  // not above the limit: exact
  EXPECT_GT(EuclideanDistance2_CC(a.data(), b.data(), 100, exact / 2), exact / 2);
  EXPECT_EQ(EuclideanDistance2_VQ(a.data(), codes.data(), codebook.data(), 100, 0), exactVq);
  EXPECT_GT(EuclideanDistance2_VQ(a.data(), codes.data(), codebook.data(), 100, exactVq / 3), exactVq / 3);
}

// --- Learned models --------------------------------------------------------------------------------

struct Sample {
  size_t cls;
  std::vector<MHW_INK_POINT> ink;
  std::vector<uint8_t> features;
};

std::vector<Sample> makeSamples(int perClass, uint32_t seedBase) {
  std::vector<Sample> out;
  const auto& classes = mhw_test::glyphClasses();
  for (size_t c = 0; c < classes.size(); ++c) {
    for (int i = 0; i < perClass; ++i) {
      Sample s{c, mhw_test::drawSample(classes[c], seedBase + static_cast<uint32_t>(c * 1000 + i)), std::vector<uint8_t>(784)};
      if (mhw_test::sampleFeatures(s.ink, s.features.data())) out.push_back(std::move(s));
    }
  }
  return out;
}

// A library whose prototypes are the training samples themselves, pooled four features to a
// dimension (E = 196), one cluster per class.
mhw::RecogLibraryModel trainPrototypes(const std::vector<Sample>& train) {
  const auto& classes = mhw_test::glyphClasses();
  std::map<uint16_t, size_t> byCode;  // classes are stored in ascending code order
  for (size_t c = 0; c < classes.size(); ++c) byCode[classes[c].code] = c;
  mhw::RecogLibraryModel s;
  const int e = 196;
  s.type = 1;
  s.reducedDim = e;
  s.centreDim = e;
  s.subspaceCount = e;
  s.transform16.assign(static_cast<size_t>(e) * 784, 0);
  for (int k = 0; k < e; ++k)
    for (int j = 4 * k; j < 4 * k + 4; ++j) s.transform16[static_cast<size_t>(k) * 784 + j] = 16384;  // y = sum / 2
  s.transformOffset = 40;
  MHW_RECOG_LIB_INFO projection{};
  projection.type = 1;
  projection.reducedDim = e;
  projection.transform16 = s.transform16.data();
  projection.transformOffset = s.transformOffset;
  int cls = 0;
  for (const auto& [code, index] : byCode) {
    s.classCodes.push_back(code);
    s.classMasks.push_back(1);
    std::vector<int> sum(e, 0);
    int members = 0;
    s.clusterStarts.push_back(static_cast<int32_t>(s.protoClass.size()));
    for (const Sample& sample : train) {
      if (sample.cls != index) continue;
      int8_t y[784];
      MhwProjectFeatures(&projection, sample.features.data(), y);
      s.members.push_back(static_cast<uint16_t>(s.protoClass.size()));
      s.protoClass.push_back(static_cast<uint16_t>(cls));
      s.plainProtos.insert(s.plainProtos.end(), y, y + e);
      for (int k = 0; k < e; ++k) sum[k] += y[k];
      ++members;
    }
    for (int k = 0; k < e; ++k) s.plainCentres.push_back(static_cast<int8_t>(sum[k] / members));
    s.clusterMasks.push_back(1);
    ++cls;
  }
  s.clusterStarts.push_back(static_cast<int32_t>(s.protoClass.size()));
  return s;
}

// A DBN trained as an extreme learning machine: a fixed random first layer normalised on the training
// data, two near-linear middle layers, and an output layer fitted by softmax regression. The float
// model is quantised to the block's fixed-point rules (A = weight scale, B = bias scale).
mhw::DbnModel trainDbn(const std::vector<Sample>& train, std::vector<uint16_t>* codes) {
  const auto& classes = mhw_test::glyphClasses();
  const int h = 48, n = static_cast<int>(classes.size());
  std::mt19937 rng(11);
  std::normal_distribution<float> gauss(0.0f, 1.0f);
  std::vector<float> w1(784 * h), b1(h);
  for (auto& v : w1) v = gauss(rng);
  // Normalise each hidden unit to mean 0, deviation 1.5 over the training set.
  std::vector<std::vector<float>> pre(train.size(), std::vector<float>(h));
  for (int i = 0; i < h; ++i) {
    double sum = 0, sum2 = 0;
    for (size_t s = 0; s < train.size(); ++s) {
      float x = 0;
      for (int j = 0; j < 784; ++j) x += train[s].features[j] / 255.0f * w1[j * h + i];
      pre[s][i] = x;
      sum += x;
      sum2 += double{x} * x;
    }
    const double mean = sum / train.size();
    const double sd = std::sqrt(std::max(1e-9, sum2 / train.size() - mean * mean));
    const float scale = static_cast<float>(1.5 / sd);
    for (int j = 0; j < 784; ++j) w1[j * h + i] *= scale;
    b1[i] = static_cast<float>(-mean) * scale;
    for (auto& p : pre) p[i] = p[i] * scale + b1[i];
  }
  auto sigmoid = [](float x) { return 1.0f / (1.0f + std::exp(-x)); };
  // Middle layers: a = sigmoid(6 a - 3), nearly linear over 0..1.
  std::vector<std::vector<float>> a3(train.size(), std::vector<float>(h));
  for (size_t s = 0; s < train.size(); ++s)
    for (int i = 0; i < h; ++i) a3[s][i] = sigmoid(6 * sigmoid(6 * sigmoid(pre[s][i]) - 3) - 3);
  // Softmax regression for the output layer.
  std::vector<float> w4(h * n, 0.0f), b4(n, 0.0f);
  for (int iter = 0; iter < 400; ++iter) {
    std::vector<float> gw(h * n, 0.0f), gb(n, 0.0f);
    for (size_t s = 0; s < train.size(); ++s) {
      std::vector<float> o(n);
      float top = -1e30f;
      for (int c = 0; c < n; ++c) {
        o[c] = b4[c];
        for (int i = 0; i < h; ++i) o[c] += a3[s][i] * w4[i * n + c];
        top = std::max(top, o[c]);
      }
      float z = 0;
      for (int c = 0; c < n; ++c) z += (o[c] = std::exp(o[c] - top));
      for (int c = 0; c < n; ++c) {
        const float g = o[c] / z - (static_cast<size_t>(c) == train[s].cls ? 1.0f : 0.0f);
        gb[c] += g;
        for (int i = 0; i < h; ++i) gw[i * n + c] += g * a3[s][i];
      }
    }
    const float rate = 2.0f / train.size();
    for (int k = 0; k < h * n; ++k) w4[k] -= rate * gw[k];
    for (int c = 0; c < n; ++c) b4[c] -= rate * gb[c];
  }
  // Quantise. Classes keep the template order; their codes go with them.
  auto quantise = [](const std::vector<float>& v, float scale) {
    std::vector<int16_t> q(v.size());
    for (size_t i = 0; i < v.size(); ++i) q[i] = static_cast<int16_t>(std::lround(std::max(-32767.0f, std::min(32767.0f, v[i] * scale))));
    return q;
  };
  float maxW1 = 0, maxW4 = 0;
  for (float v : w1) maxW1 = std::max(maxW1, std::fabs(v));
  for (float v : w4) maxW4 = std::max(maxW4, std::fabs(v));
  const int32_t a1 = static_cast<int32_t>(std::floor(30000.0f / maxW1 / 100.0f)) * 100;  // keeps A1 * 255 / 500 exact
  const int32_t a4 = static_cast<int32_t>(30000.0f / maxW4);
  mhw::DbnModel d;
  d.hidden1 = d.hidden2 = d.hidden3 = static_cast<int16_t>(h);
  for (const auto& g : classes) codes->push_back(g.code);
  d.codes = *codes;
  d.w1 = quantise(w1, static_cast<float>(a1));
  d.b1 = quantise(b1, 1000.0f);
  std::vector<float> diag(h * h, 0.0f), bias(h, -3.0f);
  for (int i = 0; i < h; ++i) diag[i * h + i] = 6.0f;
  d.w2 = d.w3 = quantise(diag, 1000.0f);
  d.b2 = d.b3 = quantise(bias, 1000.0f);
  d.w4 = quantise(w4, static_cast<float>(a4));
  d.b4 = quantise(b4, 1000.0f);
  d.inputScales[0] = a1;
  d.inputScales[1] = d.inputScales[2] = 1000;
  d.inputScales[3] = a4;
  for (int i = 0; i < 4; ++i) d.biasScales[i] = 1000;
  return d;
}

class LearnedModels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    train_ = new std::vector<Sample>(makeSamples(12, 1));
    heldOut_ = new std::vector<Sample>(makeSamples(8, 500000));
  }
  static void TearDownTestSuite() {
    delete train_;
    delete heldOut_;
  }
  static std::vector<Sample>* train_;
  static std::vector<Sample>* heldOut_;
};
std::vector<Sample>* LearnedModels::train_ = nullptr;
std::vector<Sample>* LearnedModels::heldOut_ = nullptr;

TEST_F(LearnedModels, PrototypeLibraryRecognisesHeldOutGlyphsFirst) {
  const Words lib = mhw::writeRecogLibrary(trainPrototypes(*train_));
  Area a(WTGetRamSize());
  ASSERT_EQ(WTRecognizeInitEx(a.area, a.size(), lib.data(), 0, 0, 1000, 1000), 0);
  int first = 0;
  for (const Sample& s : *heldOut_) {
    auto points = mhw_test::toCharPoints(s.ink);
    std::vector<uint16_t> codes(32), values(32);
    ASSERT_EQ(WTRecognizeEx(points.data(), static_cast<int32_t>(points.size()), 5, codes.data(), values.data(), a.area), 0);
    if (codes[0] == mhw_test::glyphClasses()[s.cls].code) ++first;
  }
  EXPECT_GE(first * 100, 95 * static_cast<int>(heldOut_->size())) << first << " of " << heldOut_->size();
}

TEST_F(LearnedModels, DbnRecognisesHeldOutGlyphsFirst) {
  std::vector<uint16_t> codes;
  const Words dbn = mhw::writeDbn(trainDbn(*train_, &codes));
  Area a(WTGetRamSizeDBN());
  ASSERT_EQ(WTRecognizeInitdbn(a.area, a.size(), dbn.data()), 0);
  int first = 0;
  for (const Sample& s : *heldOut_) {
    auto points = mhw_test::toCharPoints(s.ink);
    ASSERT_EQ(RecognizeOneCharacterDBN(a.area, points.data(), static_cast<int>(points.size()), 0), 100);
    ASSERT_EQ(a.area->candidateCount, 10);  // ten classes, ten wanted
    int total = 0;
    for (int k = 0; k < 10; ++k) {
      total += a.area->candidates[k].value;
      if (k > 0) {
        EXPECT_LE(a.area->candidates[k].value, a.area->candidates[k - 1].value);
      }
    }
    EXPECT_NEAR(total, 10000, 10);  // probabilities in 1/10,000
    if (a.area->candidates[0].code == mhw_test::glyphClasses()[s.cls].code) ++first;
  }
  EXPECT_GE(first * 100, 90 * static_cast<int>(heldOut_->size())) << first << " of " << heldOut_->size();
}

TEST(DbnClassifier, TiedOutputsRankTheLowerIndexFirstAndShareProbability) {
  // All weights zero: every output is the same, so class order decides and probabilities are equal.
  mhw::DbnModel model = mhw_test::tinyDbn();
  model.w2.assign(4, 0);
  model.w3.assign(4, 0);
  model.w4.assign(4, 0);
  const Words dbn = mhw::writeDbn(model);
  Area a(WTGetRamSizeDBN());
  ASSERT_EQ(WTRecognizeInitdbn(a.area, a.size(), dbn.data()), 0);
  auto points = aStroke();
  ASSERT_EQ(RecognizeOneCharacterDBN(a.area, points.data(), static_cast<int>(points.size()), 0), 100);
  // Start-up candidate number 10, but only two classes exist.
  ASSERT_EQ(a.area->candidateCount, 2);
  EXPECT_EQ(a.area->candidates[0].code, 0x61);
  EXPECT_EQ(a.area->candidates[1].code, 0x62);
  EXPECT_EQ(a.area->candidates[0].value, 5000);
  EXPECT_EQ(a.area->candidates[1].value, 5000);
  EXPECT_EQ(a.area->candidates[2].code, 0);
}

TEST(DbnClassifier, LayerSumsDoNotWrap) {
  std::vector<int16_t> input(784, 32767), weights(784, 32767);
  int32_t sum = 0;
  ASSERT_EQ(DbnLayerForward(input.data(), 784, weights.data(), 784, 1, &sum), 100);
  EXPECT_EQ(sum, INT32_MAX);
  EXPECT_EQ(DbnLayerForward(input.data(), 784, weights.data(), 783, 1, &sum), 0);
}

// --- Integer kernels against their plain definitions ---------------------------------------------

// The squared distance summed one dimension at a time, the limit checked after every eighth.
uint32_t plainDistance(const int8_t* a, const int8_t* b, int n, uint32_t limit) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) {
    sum += static_cast<uint32_t>((a[i] - b[i]) * (a[i] - b[i]));
    if (limit != 0 && i % 8 == 7 && sum > limit) return sum;
  }
  return sum;
}

TEST(IntegerKernels, DistanceStopsWhereThePlainSumDoes) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> byte(-128, 127);
  for (int n : {1, 7, 8, 9, 15, 16, 17, 23, 24, 28, 31, 33, 40, 100, 784}) {
    for (int fill = 0; fill < 2; ++fill) {
      SCOPED_TRACE("n " + std::to_string(n) + (fill ? ", extremes" : ", random"));
      std::vector<int8_t> a(n), b(n);
      for (int i = 0; i < n; ++i) {
        a[i] = static_cast<int8_t>(fill ? (i % 2 ? 127 : -128) : byte(rng));
        b[i] = static_cast<int8_t>(fill ? (i % 2 ? -128 : 127) : byte(rng));
      }
      // Limits just at and just below the sum at each check point, and around the whole sum.
      const uint32_t whole = plainDistance(a.data(), b.data(), n, 0);
      std::vector<uint32_t> limits = {0, 1, whole, whole - 1, whole + 1};
      for (int k = 8; k <= n; k += 8) {
        const uint32_t at = plainDistance(a.data(), b.data(), k, 0);
        limits.insert(limits.end(), {at, at - 1, at + 1});
      }
      for (uint32_t limit : limits)
        EXPECT_EQ(EuclideanDistance2_CC(a.data(), b.data(), n, limit), plainDistance(a.data(), b.data(), n, limit))
            << "limit " << limit;
    }
  }
}

TEST(IntegerKernels, LayerSumsEqualPlainSums) {
  struct Row {
    const char* name;
    int inputs, outputs;
    int low, high;      // input range
    int zeroEvery;      // every k-th input is 0 (0: none)
  } rows[] = {
      {"byte features into one output", 784, 1, 0, 255, 3},
      {"activations into two passes of outputs, not a multiple of 16", 300, 700, 0, 1000, 5},
      {"extreme inputs: runs of one row", 50, 33, -32768, 32767, 0},
      {"all inputs 0", 20, 17, 0, 0, 0},
  };
  std::mt19937 rng(5);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::uniform_int_distribution<int> in(row.low, row.high), w(-32768, 32767);
    std::vector<int16_t> input(row.inputs), weights(static_cast<size_t>(row.inputs) * row.outputs);
    for (int j = 0; j < row.inputs; ++j)
      input[j] = static_cast<int16_t>(row.zeroEvery && j % row.zeroEvery == 0 ? 0 : in(rng));
    for (auto& v : weights) v = static_cast<int16_t>(w(rng));
    // Make the first output saturate upwards and the second downwards where inputs allow it.
    if (row.outputs > 1 && row.high > 0)
      for (int j = 0; j < row.inputs; ++j) {
        weights[static_cast<size_t>(j) * row.outputs] = static_cast<int16_t>(input[j] >= 0 ? 32767 : -32768);
        weights[static_cast<size_t>(j) * row.outputs + 1] = static_cast<int16_t>(input[j] >= 0 ? -32768 : 32767);
      }
    std::vector<int32_t> sums(row.outputs, 12345);
    ASSERT_EQ(DbnLayerForward(input.data(), row.inputs, weights.data(), row.inputs, row.outputs, sums.data()), 100);
    for (int i = 0; i < row.outputs; ++i) {
      int64_t plain = 0;
      for (int j = 0; j < row.inputs; ++j) plain += int64_t{input[j]} * weights[static_cast<size_t>(j) * row.outputs + i];
      const int32_t expected =
          plain > INT32_MAX ? INT32_MAX : (plain < INT32_MIN ? INT32_MIN : static_cast<int32_t>(plain));
      ASSERT_EQ(sums[i], expected) << "output " << i;
    }
  }
}

TEST(IntegerKernels, ProjectionEqualsPlainRoundedSums) {
  // Both transform widths, with rows of extreme values (their sums pass 32 bits for i16 rows) and
  // random ones, against the sums taken in 64 bits one product at a time.
  constexpr int kDims = 6;
  std::mt19937 rng(9);
  std::vector<uint8_t> features(MHW_FEATURES);
  for (auto& v : features) v = static_cast<uint8_t>(rng() % 256);
  std::vector<uint8_t> full(MHW_FEATURES, 255);
  std::vector<int8_t> rows8(kDims * MHW_FEATURES);
  std::vector<int16_t> rows16(kDims * MHW_FEATURES);
  for (int k = 0; k < kDims; ++k)
    for (int j = 0; j < MHW_FEATURES; ++j) {
      const size_t at = static_cast<size_t>(k) * MHW_FEATURES + j;
      rows8[at] = static_cast<int8_t>(k == 0 ? -128 : (k == 1 ? 127 : static_cast<int>(rng() % 256) - 128));
      rows16[at] = static_cast<int16_t>(k == 0 ? -32768 : (k == 1 ? 32767 : static_cast<int>(rng() % 65536) - 32768));
    }
  for (const auto* f : {&features, &full})
    for (bool narrow : {true, false}) {
      SCOPED_TRACE(std::string(narrow ? "i8" : "i16") + (f == &full ? ", features 255" : ", random features"));
      MHW_RECOG_LIB_INFO lib{};
      lib.reducedDim = kDims;
      lib.transformDivisor = 3001;
      lib.transformOffset = -7;
      if (narrow) lib.transform8 = rows8.data();
      else lib.transform16 = rows16.data();
      int8_t y[kDims];
      MhwProjectFeatures(&lib, f->data(), y);
      for (int k = 0; k < kDims; ++k) {
        int64_t s = 0;
        for (int j = 0; j < MHW_FEATURES; ++j) {
          const size_t at = static_cast<size_t>(k) * MHW_FEATURES + j;
          s += int64_t{(*f)[j]} * (narrow ? int64_t{rows8[at]} : int64_t{rows16[at]});
        }
        const int64_t d = narrow ? 3001 : 32768;
        const int64_t v = (s >= 0 ? (s + d / 2) / d : (s - d / 2) / d) + 7;
        EXPECT_EQ(y[k], static_cast<int8_t>(v < -128 ? -128 : (v > 127 ? 127 : v))) << "dimension " << k;
      }
    }
}

}  // namespace
