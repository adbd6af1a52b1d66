// The layers on small inputs whose outputs follow from the definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "document/tests/network_fixtures.h"
#include "document/snet/layer/composite_layer.h"
#include "document/snet/layer/copying_layer.h"
#include "document/snet/layer/dense_layer.h"
#include "document/snet/layer/recurrent_layer.h"

namespace snet {
namespace layer {
namespace {

using common::Matrix;
using common::Vector;
using common::VectorFunction;

// Hands the raw pointer from a VectorFunction factory to its owning shared_ptr. Give it a newly
// made function on each call: the same pointer passed twice would get two owners and be deleted
// twice.
std::shared_ptr<VectorFunction> fn(VectorFunction* f) { return std::shared_ptr<VectorFunction>(f); }

TEST(LayersTest, DenseLayerIsBiasPlusProduct) {
  // Each number here and in the sums below is exact in binary, which is why the results are
  // compared with EXPECT_EQ and no tolerance.
  const Matrix w{{0.5, -1, 2}, {3, 0.25, -0.5}};
  DenseLayer dense(w, Vector{1, -1});
  Matrix out;
  ASSERT_TRUE(dense.feedForward(Matrix{{1, 2, 3}, {0, 0, 0}}, out));
  ASSERT_EQ(out.rows(), 2u);
  ASSERT_EQ(out.columns(), 2u);
  // One output column per row of W: b[0] plus W's row 0 times the input row gives 1 + 0.5*1 - 1*2
  // + 2*3 = 5.5.
  EXPECT_EQ(out.at(0, 0), 1 + 0.5 - 2 + 6);
  EXPECT_EQ(out.at(0, 1), -1 + 3 + 0.5 - 1.5);
  // The input row of zeros cancels the product and leaves the bias alone.
  EXPECT_EQ(out.at(1, 0), 1.0f);
}

TEST(LayersTest, ActivationsRunPerRowInOrder) {
  CopyingLayer copy;
  copy.addActivation(fn(VectorFunction::softmax()));
  Matrix out;
  // A softmax taken over the whole matrix would give the row {0, 0} far less than 0.5 per value,
  // because it would share the total with {1, 3}.
  ASSERT_TRUE(copy.feedForward(Matrix{{0, 0}, {1, 3}}, out));
  EXPECT_FLOAT_EQ(out.at(0, 0), 0.5f) << "each row is normalised on its own";
  EXPECT_FLOAT_EQ(out.at(1, 1), std::exp(3.0) / (std::exp(1.0) + std::exp(3.0)));

  // W turns the input 1 into (1, 2). Logistic first gives about (0.731, 0.881) and softmax then
  // makes the first value about 0.463; in the opposite order it would be about 0.567, so the check
  // tells the two orders apart.
  DenseLayer dense(Matrix{{1}, {2}}, Vector{0, 0});
  dense.addActivation(fn(VectorFunction::logictic()));
  dense.addActivation(fn(VectorFunction::softmax()));
  ASSERT_TRUE(dense.feedForward(Matrix{{1}}, out));
  const double a = 1 / (1 + std::exp(-1.0)), b = 1 / (1 + std::exp(-2.0));
  EXPECT_FLOAT_EQ(out.at(0, 0), std::exp(a) / (std::exp(a) + std::exp(b)));
}

TEST(LayersTest, CompositeChainsThroughReusedIntermediates) {
  // Three dense layers 1 -> 2 -> 2 -> 1: out = 2 * (x + 1) summed over two columns, minus 1.
  CompositeLayer single;
  single.add(std::make_shared<DenseLayer>(Matrix{{2}}, Vector{1}));
  Matrix out;
  ASSERT_TRUE(single.feedForward(Matrix{{3}}, out));
  EXPECT_EQ(out.at(0, 0), 7.0f);
  EXPECT_TRUE(single.intermediates().empty()) << "one layer writes straight into the output";

  CompositeLayer chain;
  chain.add(std::make_shared<DenseLayer>(Matrix{{1}, {1}}, Vector{1, 1}));
  chain.add(std::make_shared<DenseLayer>(Matrix{{2, 0}, {0, 2}}, Vector{0, 0}));
  chain.add(std::make_shared<DenseLayer>(Matrix{{1, 1}}, Vector{-1}));
  // The row count grows from 4 to 7 and then drops to 3 on the same chain, so the intermediates
  // left from one run have the wrong size for the next and must be resized both ways.
  for (unsigned rows : {4u, 7u, 3u}) {
    SCOPED_TRACE(rows);
    Matrix in(rows, 1);
    for (unsigned t = 0; t < rows; ++t) in.at(t, 0) = float(t);
    ASSERT_TRUE(chain.feedForward(in, out));
    ASSERT_EQ(out.rows(), rows);
    // For input t the first layer gives (t + 1, t + 1), the second doubles both, and the third
    // adds them and subtracts 1: t = 2 gives 3, 6, then 12 - 1 = 11.
    for (unsigned t = 0; t < rows; ++t) EXPECT_EQ(out.at(t, 0), 4.0f * (t + 1) - 1);
    // Three layers have two hand-over points, and the number must stay at two on each pass instead
    // of growing with every call.
    EXPECT_EQ(chain.intermediates().size(), 2u);
  }
}

TEST(LayersTest, InputsThatDoNotFitAreRefused) {
  struct Row {
    const char* name;
    std::shared_ptr<Layer> layer;
    Matrix input;
  };
  auto rescaled = std::make_shared<CopyingLayer>();
  rescaled->addActivation(fn(VectorFunction::rescale(Vector{0, 0}, Vector{1, 1})));
  // W is two columns wide, like the input this layer gets below, so the single bias value for two
  // rows of W is the only thing that does not fit.
  auto badBias = std::make_shared<DenseLayer>(Matrix{{1, 1}, {1, 1}}, Vector{0});
  const Row rows[] = {
      {"dense input too wide", std::make_shared<DenseLayer>(Matrix{{1, 1}}, Vector{0}), Matrix{{1, 2, 3}}},
      {"dense bias shorter than W", badBias, Matrix{{1, 2}}},
      {"rescale shorter than the row", rescaled, Matrix{{1, 2, 3}}},
      {"empty chain", std::make_shared<CompositeLayer>(), Matrix{{1}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The output starts as 2 x 2 so that the check for zero rows proves the refused call emptied
    // it, and a caller cannot take old values for a result.
    Matrix out(2, 2);
    EXPECT_FALSE(r.layer->feedForward(r.input, out));
    EXPECT_EQ(out.rows(), 0u);
  }
}

class RecurrentLayerTest : public ::testing::Test {
 protected:
  // Both weight sets come from one generator, one after the other, so they differ. Members are
  // initialised in declaration order: rng_ has to stay declared before the weights, and swapping
  // forward_ and backward_ would swap their values.
  RecurrentLayerTest() : rng_(7), forward_(testing::randomGru(rng_, 3, 2)), backward_(testing::randomGru(rng_, 3, 2)) {}

  // Uses EXPECT_TRUE because gtest's ASSERT macros return without a value and so do not compile in
  // a function that returns a Matrix.
  Matrix run(RecurrentLayer& layer, const Matrix& in) {
    Matrix out;
    EXPECT_TRUE(layer.feedForward(in, out));
    return out;
  }

  std::mt19937 rng_;
  format::SbfGruWeights forward_, backward_;
};

TEST_F(RecurrentLayerTest, EachDirectionSeesOnlyItsPast) {
  RecurrentLayer fwd(testing::makeGru(forward_), true);
  // Built from the forward weights on purpose: with equal weights, direction is the only
  // difference between the two layers, which the one-row comparison below relies on.
  RecurrentLayer bwd(testing::makeGru(forward_), false);
  const Matrix a{{0.1, 0.2}, {0.3, -0.4}, {0.5, 0.6}};
  const Matrix b{{0.1, 0.2}, {0.3, -0.4}, {-0.9, 0.9}};  // differs in the last row only
  const Matrix c{{0.7, 0.2}, {0.3, -0.4}, {0.5, 0.6}};   // differs in the first row only
  const Matrix fa = run(fwd, a), fb = run(fwd, b), ba = run(bwd, a), bc = run(bwd, c);
  ASSERT_EQ(fa.columns(), 3u);
  for (unsigned j = 0; j < 3; ++j) {
    EXPECT_EQ(fa.at(0, j), fb.at(0, j));
    EXPECT_EQ(fa.at(1, j), fb.at(1, j)) << "forward row 1 does not depend on row 2";
    EXPECT_NE(fa.at(2, j), fb.at(2, j));
    EXPECT_EQ(ba.at(2, j), bc.at(2, j)) << "backward row 2 is one step from the initial state";
    EXPECT_EQ(ba.at(1, j), bc.at(1, j));
    EXPECT_NE(ba.at(0, j), bc.at(0, j)) << "backward row 0 depends on all rows";
  }
  // One row: one step from the initial state, the same whichever the direction.
  const Matrix one{{0.3, 0.3}};
  const Matrix f1 = run(fwd, one), b1 = run(bwd, one);
  const auto expected = testing::referenceGru(forward_, testing::toRows(one), true);
  for (unsigned j = 0; j < 3; ++j) {
    EXPECT_NEAR(f1.at(0, j), expected[0][j], 1e-6);
    // Compared exactly, unlike the line before: both values come from the same float computation,
    // while the reference is computed in double and needs a tolerance.
    EXPECT_EQ(f1.at(0, j), b1.at(0, j));
  }
  // No rows: no steps, and no output rows.
  Matrix out = run(bwd, Matrix(0, 2));
  EXPECT_EQ(out.rows(), 0u);
}

TEST_F(RecurrentLayerTest, BidirectionalAddsTheTwoDirections) {
  RecurrentLayer both(testing::makeGru(forward_), testing::makeGru(backward_));
  RecurrentLayer fwd(testing::makeGru(forward_), true);
  RecurrentLayer bwd(testing::makeGru(backward_), false);
  const Matrix in{{0.1, 0.2}, {0.3, -0.4}, {0.5, 0.6}, {-1, 1}};
  const Matrix sum = run(both, in), f = run(fwd, in), b = run(bwd, in);
  ASSERT_EQ(sum.rows(), 4u);
  for (unsigned t = 0; t < 4; ++t)
    for (unsigned j = 0; j < 3; ++j) EXPECT_EQ(sum.at(t, j), f.at(t, j) + b.at(t, j)) << t << "," << j;
  // Directions of different state sizes cannot be added.
  std::mt19937 rng(3);
  // Both GRUs read rows of width 2, so the state sizes 3 and 4 are the only possible reason for
  // the refusal.
  RecurrentLayer mismatched(testing::makeGru(forward_), testing::makeGru(testing::randomGru(rng, 4, 2)));
  Matrix out;
  EXPECT_FALSE(mismatched.feedForward(in, out));
  EXPECT_FALSE(both.feedForward(Matrix{{1, 2, 3}}, out)) << "input wider than the gates' weights";
}

}  // namespace
}  // namespace layer
}  // namespace snet
