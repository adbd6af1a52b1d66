// The committed character models: both binders accept them, the DBN's integer sums cannot leave the
// 32-bit range, the stroke-count table, and a smoke run of both classifiers on held-out-style
// characters made here with a fixed seed, scored against floors a few points under the figures of
// model/MANIFEST.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "math/model/char_eval.h"
#include "math/model/char_samples.h"
#include "charengine/mhw_dbn.h"
#include "charengine/mhw_engine.h"
#include "charengine/mhw_recog_lib.h"
#include "charengine/testing/synthetic_glyphs.h"
#include "math/core/hmc_gmm.h"

namespace {

const std::vector<uint32_t>& committedLibrary() {
  static const std::vector<uint32_t> block = mhw_model::readBlock(MHW_MODEL_DIR "/mhw_recog_library.bin");
  return block;
}

const std::vector<uint32_t>& committedDbn() {
  static const std::vector<uint32_t> block = mhw_model::readBlock(MHW_MODEL_DIR "/mhw_dbn.bin");
  return block;
}

TEST(CommittedModels, BindersAcceptBothBlocksAndTheEngineStartsOnThem) {
  ASSERT_FALSE(committedLibrary().empty());
  ASSERT_FALSE(committedDbn().empty());
  MHW_RECOG_LIB_INFO lib{};
  ASSERT_EQ(PrepareRecogLibrary(committedLibrary().data(), &lib), 100);
  EXPECT_EQ(lib.type, 16);  // the only types but 13 that WTRecognizeEx2 takes
  EXPECT_GE(lib.reducedDim, 96);
  EXPECT_LE(lib.reducedDim, 128);
  EXPECT_EQ(lib.classCount, mhw_model::recognizerCodes().size());
  for (size_t i = 0; i < mhw_model::recognizerCodes().size(); ++i)
    ASSERT_EQ(lib.classCodes[i], mhw_model::recognizerCodes()[i]) << i;

  MHW_DBN_LIB_INFO dbn{};
  ASSERT_EQ(PrepareRecogLibraryDBN(committedDbn().data(), &dbn), 100);
  ASSERT_EQ(dbn.classCount, lib.classCount);
  for (int i = 0; i < dbn.classCount; ++i) ASSERT_EQ(dbn.codes[i], lib.classCodes[i]) << i;
  // A1 x 255 / 500 is the layer-1 divisor: it must be exact, and never the zero A1 = 1 gives.
  EXPECT_GE(dbn.inputScales[0], 2);
  EXPECT_EQ(dbn.inputScales[0] * 255 % 500, 0);

  // Both start in the work areas the engine block gives them on this host.
  mhw_model::Classifiers classifiers(committedLibrary(), committedDbn());
  EXPECT_EQ(classifiers.libraryStart(), 0);
  EXPECT_EQ(classifiers.dbnStart(), 0);
}

TEST(CommittedModels, NoDbnLayerSumCanLeaveTheThirtyTwoBitRange) {
  // The engine saturates its layer sums at the 32-bit range, which would change results: for every
  // output, the sum of |weight| times the largest input (byte features 255, activations 1000) fits.
  MHW_DBN_LIB_INFO dbn{};
  ASSERT_EQ(PrepareRecogLibraryDBN(committedDbn().data(), &dbn), 100);
  const int ins[4] = {784, dbn.hidden1, dbn.hidden2, dbn.hidden3};
  const int outs[4] = {dbn.hidden1, dbn.hidden2, dbn.hidden3, dbn.classCount};
  const int16_t* weights[4] = {dbn.w1, dbn.w2, dbn.w3, dbn.w4};
  for (int layer = 0; layer < 4; ++layer) {
    const int64_t inputMax = layer == 0 ? 255 : 1000;
    int64_t worst = 0;
    for (int o = 0; o < outs[layer]; ++o) {
      int64_t sum = 0;
      for (int i = 0; i < ins[layer]; ++i) sum += std::abs(int64_t{weights[layer][int64_t{i} * outs[layer] + o]});
      worst = std::max(worst, sum * inputMax);
    }
    EXPECT_LE(worst, INT32_MAX) << "layer " << layer + 1;
  }
}

// The committed DBN in floating point: the block's weights divided by their scales, x = feature / 255,
// sigmoid hidden layers. Returns the index of the largest output.
int floatDbnTop1(const MHW_DBN_LIB_INFO& dbn, const uint8_t features[784]) {
  std::vector<double> in(features, features + 784);
  for (double& v : in) v /= 255.0;
  const int sizes[5] = {784, dbn.hidden1, dbn.hidden2, dbn.hidden3, dbn.classCount};
  const int16_t* weights[4] = {dbn.w1, dbn.w2, dbn.w3, dbn.w4};
  const int16_t* biases[4] = {dbn.b1, dbn.b2, dbn.b3, dbn.b4};
  for (int layer = 0; layer < 4; ++layer) {
    const int n = sizes[layer], m = sizes[layer + 1];
    std::vector<double> out(m);
    for (int o = 0; o < m; ++o) {
      double z = 0.0;
      for (int i = 0; i < n; ++i) z += in[i] * weights[layer][int64_t{i} * m + o];
      z = z / dbn.inputScales[layer] + static_cast<double>(biases[layer][o]) / dbn.biasScales[layer];
      out[o] = layer < 3 ? 1.0 / (1.0 + std::exp(-z)) : z;
    }
    in = std::move(out);
  }
  return static_cast<int>(std::max_element(in.begin(), in.end()) - in.begin());
}

TEST(CommittedModels, IntegerDbnAgreesWithItsFloatNetwork) {
  // The engine's fixed point (scaled sums, table sigmoid, rounded biases) against the same weights
  // in floating point, on held-out-style characters: the top-1 agrees on at least 99 %.
  mhw_model::CharSampler sampler;
  std::string error;
  ASSERT_TRUE(sampler.load(&error)) << error;
  MHW_DBN_LIB_INFO dbn{};
  ASSERT_EQ(PrepareRecogLibraryDBN(committedDbn().data(), &dbn), 100);
  mhw_model::Classifiers classifiers({}, committedDbn());
  ASSERT_EQ(classifiers.dbnStart(), 0);
  int agree = 0, total = 0;
  for (size_t c = 0; c < mhw_model::recognizerCodes().size(); ++c) {
    for (uint32_t i = 0; i < 2; ++i, ++total) {
      const auto ink = sampler.ink(c, mhw_model::Split::HeldOut, i, 777);
      uint8_t features[784];
      ASSERT_TRUE(mhw_test::sampleFeatures(ink, features));
      const mhw_model::Ranked engine = classifiers.dbn(ink);
      ASSERT_EQ(engine.result, 100);
      agree += engine.codes[0] == dbn.codes[floatDbnTop1(dbn, features)];
    }
  }
  EXPECT_GE(agree, total * 99 / 100) << agree << " of " << total;
}

TEST(CodeStrokeTable, RowsSumToAtMost2048AndKeepTheFiveWritersRows) {
  const std::map<uint16_t, std::vector<uint16_t>> fixed = {
      {'!', {0, 2045, 2, 0, 0, 0}},    {'#', {0, 5, 37, 1987, 16, 0}},           {'%', {58, 238, 1703, 41, 5, 0}},
      {'(', {2044, 3, 0, 0, 0, 0}}, {0x4F27, {6, 136, 279, 1092, 533, 0}}};
  size_t rows = 0, seen = 0;
  for (const auto& row : codeStroke) {
    if (row[0] == 0) break;
    ASSERT_LT(rows, mhw_model::recognizerCodes().size());
    EXPECT_EQ(row[0], mhw_model::recognizerCodes()[rows]);
    int sum = 0;
    for (int k = 1; k <= 6; ++k) sum += row[k];
    EXPECT_LE(sum, 2048) << std::hex << row[0];
    const auto it = fixed.find(row[0]);
    if (it != fixed.end()) {
      EXPECT_EQ(std::vector<uint16_t>(row + 1, row + 7), it->second) << std::hex << row[0];
      ++seen;
    }
    ++rows;
  }
  EXPECT_EQ(rows, 247u);
  EXPECT_EQ(seen, fixed.size());
  for (int k = 0; k < 7; ++k) EXPECT_EQ(codeStroke[247][k], 0);
}

TEST(CommittedModels, HeldOutStyleSmokeRunScoresAboveItsFloors) {
  mhw_model::CharSampler sampler;
  std::string error;
  ASSERT_TRUE(sampler.load(&error)) << error;
  // Four characters of every class, in the held-out style, with a seed no figure was measured on.
  const mhw_model::SplitResult r = mhw_model::recognizeSplit(sampler, committedLibrary(), committedDbn(),
                                                             mhw_model::Split::HeldOut, 4, 20260, 4);
  for (const auto& p : r.prototype) ASSERT_EQ(p.result, 0);
  for (const auto& d : r.dbn) ASSERT_EQ(d.result, 100);
  EXPECT_GE(mhw_model::topN(r.truth, r.prototype, 1), PROTOTYPE_TOP1_FLOOR);
  EXPECT_GE(mhw_model::topN(r.truth, r.prototype, 10), PROTOTYPE_TOP10_FLOOR);
  EXPECT_GE(mhw_model::topN(r.truth, r.dbn, 1), DBN_TOP1_FLOOR);
  EXPECT_GE(mhw_model::topN(r.truth, r.dbn, 10), DBN_TOP10_FLOOR);
  // The first ten prototype distances are handed on in 16 bits: none may reach 65,535.
  for (const auto& p : r.prototype)
    for (int k = 0; k < mhw_model::kListLength && p.codes[k] != 0xFFFF; ++k) EXPECT_LT(p.values[k], 65535);
}

}  // namespace
