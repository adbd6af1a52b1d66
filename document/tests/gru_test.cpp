// One GRU step on hand-picked values whose outcome the gate equations fix.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "document/snet/common/gru.h"

namespace snet {
namespace common {
namespace {

std::shared_ptr<VectorFunction> logistic() { return std::shared_ptr<VectorFunction>(VectorFunction::logictic()); }
std::shared_ptr<VectorFunction> plainTanh() {
  return std::shared_ptr<VectorFunction>(VectorFunction::tanh(1.0f, 1.0f));
}

// A one-unit gate over one input column with recurrent weight u.
GRU::Gate unitGate(float u, std::shared_ptr<VectorFunction> f) {
  GRU::Gate g;
  g.bias = Vector{0};
  g.inputWeights = Matrix{{0}};
  g.recurrentWeights = Matrix{{u}};
  g.activation = std::move(f);
  return g;
}

double sigmoid(double x) { return 1.0 / (1.0 + std::exp(-x)); }

TEST(GruTest, OneStepFollowsTheGateEquations) {
  struct Row {
    const char* name;
    float pr, pz, pn;  // the step's projected input of the reset, update and candidate gate
    float ur, uz, un;  // recurrent weights
    float h;           // previous state
    double expected;
  };
  const Row rows[] = {
      // All zero: r = z = 0.5 and n = 0, so the output is half the old state.
      {"all weights zero", 0, 0, 0, 0, 0, 0, 0.8f, 0.4},
      // z close to 1 takes the candidate n = tanh(0.3 + r * 2 * h) whatever the old state.
      {"update gate open", 0, 50, 0.3f, 0, 0, 2, -0.6f, std::tanh(0.3 + 0.5 * 2 * -0.6)},
      // z close to 0 keeps the old state.
      {"update gate shut", 0.4f, -50, 0.9f, 1, 1, 1, 0.7f, 0.7},
      // r close to 0: the candidate ignores h entirely, n = tanh(0.25).
      {"reset gate shut", -50, 50, 0.25f, 0, 0, 3, 0.9f, std::tanh(0.25)},
      // General case, computed from the equations in double precision.
      {"general", 0.1f, -0.2f, 0.3f, 0.5f, -0.7f, 1.1f, 0.45f,
       [] {
         const double h = 0.45, r = sigmoid(0.1 + 0.5 * h), z = sigmoid(-0.2 - 0.7 * h);
         const double n = std::tanh(0.3 + r * 1.1 * h);
         return n * z + h * (1 - z);
       }()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GRU gru(unitGate(row.ur, logistic()), unitGate(row.uz, logistic()), unitGate(row.un, plainTanh()), Vector{0});
    ASSERT_EQ(gru.stateSize(), 1);
    Vector projected{row.pr, row.pz, row.pn};
    Vector previous{row.h};
    Vector output(1, -99.0f);
    gru.calculate(projected, previous, output);
    EXPECT_NEAR(output[0], row.expected, 1e-6);
    // The projected vector ends holding r, z and n after their activations.
    const double r = sigmoid(row.pr + row.ur * row.h);
    EXPECT_NEAR(projected[0], r, 1e-6);
    EXPECT_NEAR(projected[1], sigmoid(row.pz + row.uz * row.h), 1e-6);
    EXPECT_NEAR(projected[2], std::tanh(row.pn + r * row.un * row.h), 1e-6);
    EXPECT_EQ(previous[0], row.h) << "the previous state is only read";
  }
}

TEST(GruTest, ConstructorStacksGatesResetFirstAndChecksShapes) {
  GRU::Gate reset = unitGate(0, logistic()), update = unitGate(0, logistic()), cand = unitGate(0, plainTanh());
  reset.bias = Vector{1};
  update.bias = Vector{2};
  cand.bias = Vector{3};
  reset.inputWeights = Matrix{{10}};
  update.inputWeights = Matrix{{20}};
  cand.inputWeights = Matrix{{30}};
  const GRU gru(reset, update, cand, Vector{0.5});
  ASSERT_EQ(gru.bias().size(), 3u);
  EXPECT_EQ(gru.bias()[0], 1.0f);
  EXPECT_EQ(gru.bias()[2], 3.0f);
  EXPECT_EQ(gru.inputWeights().rows(), 3u);
  EXPECT_EQ(gru.inputWeights().at(1, 0), 20.0f);
  EXPECT_EQ(gru.initialState()[0], 0.5f);

  // Gates that do not share one state size, or an initial state of another size, are flagged so no
  // layer runs them (a step would read past the shorter vectors).
  GRU::Gate wide = unitGate(0, logistic());
  wide.recurrentWeights = Matrix{{0, 0}, {0, 0}};
  EXPECT_EQ(GRU(reset, wide, cand, Vector{0}).stateSize(), -1);
  EXPECT_EQ(GRU(reset, update, cand, Vector{0, 0}).stateSize(), -1);
  GRU::Gate noActivation = unitGate(0, nullptr);
  EXPECT_EQ(GRU(reset, update, noActivation, Vector{0}).stateSize(), -1);

  // Input weights of other widths, the first without rows but 2^32 - 1 columns wide (a model can
  // announce that with no values behind it): flagged, and their rows are not joined, which would
  // ask for 2^32 - 1 columns for every row of the others.
  GRU::Gate widest = unitGate(0, logistic());
  widest.inputWeights.resize(0, 0xffffffffu);
  const GRU mixed(widest, update, cand, Vector{0});
  EXPECT_EQ(mixed.stateSize(), -1);
}

}  // namespace
}  // namespace common
}  // namespace snet
