// A random network of recurrent layers, written as a model stream, read back and evaluated, against a
// double-precision reference computed here from the layer and gate equations.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "document/tests/network_fixtures.h"
#include "document/snet/classifier.h"
#include "document/snet/format/sbf_reader.h"

namespace snet {
namespace {

using testing::Rows;

TEST(NetworkReferenceTest, RandomBidirectionalGruNetworkMatchesDoublePrecision) {
  std::mt19937 rng(2024);
  const unsigned d = 4, h1 = 6, h2 = 5, classes = 3, steps = 9;
  const common::Vector offset = testing::randomVector(rng, d), scale = testing::randomVector(rng, d, 2.0f);
  const auto forward = testing::randomGru(rng, h1, d), backward = testing::randomGru(rng, h1, d);
  const auto last = testing::randomGru(rng, h2, h1);
  const common::Matrix w = testing::randomMatrix(rng, classes, h2, 2.0f);
  const common::Vector b = testing::randomVector(rng, classes);

  format::SbfWriter writer("reference");
  writer.rescale(offset, scale).gru(true, forward).empty().gru(false, backward).skipList({}).gru(false, last).dense(w, b).softmax();
  std::istringstream in(writer.network());
  std::string name;
  std::shared_ptr<layer::Layer> network;
  format::SbfReader::ErrorCode error;
  ASSERT_TRUE(format::SbfReader::read(in, name, network, error)) << error;
  EXPECT_EQ(name, "reference");

  const common::Matrix input = testing::randomMatrix(rng, steps, d, 3.0f);
  common::Matrix output;
  ASSERT_TRUE(network->feedForward(input, output));
  ASSERT_EQ(output.rows(), steps);
  ASSERT_EQ(output.columns(), classes);

  // Reference: rescale, forward + backward GRU states, a backward GRU, dense, softmax.
  Rows x = testing::toRows(input);
  for (auto& row : x)
    for (unsigned j = 0; j < d; ++j) row[j] = (row[j] - offset[j]) * scale[j];
  const Rows f = testing::referenceGru(forward, x, true), bk = testing::referenceGru(backward, x, false);
  Rows mid(steps, std::vector<double>(h1));
  for (unsigned t = 0; t < steps; ++t)
    for (unsigned j = 0; j < h1; ++j) mid[t][j] = f[t][j] + bk[t][j];
  const Rows top = testing::referenceGru(last, mid, false);

  double worst = 0;
  std::vector<bool> isClass1;
  for (unsigned t = 0; t < steps; ++t) {
    std::vector<double> logits = testing::affine(w, b, top[t]);
    double sum = 0;
    for (double& v : logits) sum += (v = std::exp(v));
    unsigned best = 0;
    for (unsigned j = 0; j < classes; ++j) {
      const double p = logits[j] / sum;
      worst = std::max(worst, std::fabs(p - output.at(t, j)));
      if (logits[j] > logits[best]) best = j;
    }
    isClass1.push_back(best == 1);
  }
  EXPECT_LT(worst, 1e-5) << "largest difference from the double-precision reference";

  // The same network as a classifier of class 1, fed twice so scratch reuse is exercised.
  Classifier classifier(network, 1);
  EXPECT_EQ(classifier.isTargetClass(input), isClass1);
  EXPECT_EQ(classifier.isTargetClass(input), isClass1);
}

}  // namespace
}  // namespace snet
