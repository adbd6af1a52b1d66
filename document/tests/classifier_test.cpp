// Per-row decisions of the classifier and the row-wise arg-max behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "document/snet/classifier.h"
#include "document/snet/common/arg_max.h"
#include "document/snet/layer/composite_layer.h"
#include "document/snet/layer/copying_layer.h"
#include "document/snet/layer/dense_layer.h"

namespace snet {
namespace {

using common::Matrix;

TEST(ClassifierTest, ArgMaxTakesFirstOfEqualsAndNeverNaN) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* name;
    std::vector<float> values;
    std::uint32_t index;
  };
  // The expected indices fit a scan that starts at column 0 and moves only to a strictly larger
  // value. Comparisons with NaN are false, so a NaN in column 0 is never displaced and a later one
  // is never taken.
  const Row rows[] = {
      {"clear maximum", {0.2f, 0.5f, 0.3f}, 1},
      {"tie goes to the first", {0.4f, 0.4f, 0.2f}, 0},
      {"NaN in column 0 stays", {nan, 0.5f, 0.9f}, 0},
      {"NaN later is skipped", {0.1f, nan, 0.05f}, 0},
      {"last column", {-3, -2, -1}, 2},
  };
  Matrix m(5, 3);
  for (unsigned i = 0; i < 5; ++i)
    for (unsigned j = 0; j < 3; ++j) m.at(i, j) = rows[i].values[j];
  const auto best = common::argMax(m);
  ASSERT_EQ(best.size(), 5u);
  for (unsigned i = 0; i < 5; ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(best[i].first, rows[i].index);
  }
  EXPECT_EQ(best[0].second, 0.5f);
  EXPECT_TRUE(common::argMax(Matrix(3, 0)).empty()) << "no column 0 to read";
}

TEST(ClassifierTest, OneDecisionPerRowForTheTargetClass) {
  // The identity chain hands the scores unchanged to the arg-max. It needs its one layer, because
  // a chain without layers reports width -1 and refuses every input.
  auto identity = std::make_shared<layer::CompositeLayer>();
  identity->add(std::make_shared<layer::CopyingLayer>());
  const Matrix scores{{0.2, 0.5, 0.3}, {0.9, 0.05, 0.05}, {0.1, 0.1, 0.8}};
  // Indexed by row, then by target class: row 0 peaks at 0.5 in column 1, so only target 1 gives
  // true there.
  const std::vector<std::vector<bool>> expected = {
      {false, true, false},  // class 0
      {true, false, false},  // class 1
      {false, false, true},  // class 2
  };
  for (unsigned target = 0; target < 3; ++target) {
    SCOPED_TRACE(target);
    Classifier c(identity, target);
    const auto decisions = c.isTargetClass(scores);
    ASSERT_EQ(decisions.size(), 3u);
    for (unsigned row = 0; row < 3; ++row) EXPECT_EQ(decisions[row], expected[row][target]);
  }
  Classifier c(identity, 0);
  EXPECT_EQ(c.isTargetClass(Matrix{{1, 0}}).size(), 1u) << "a second call follows the new row count";
  // The peaks are in columns 0, 1 and 0; the last row ties at 0 and the tie goes to column 0, the
  // target.
  EXPECT_EQ(c.isTargetClass(Matrix{{1, 0}, {0, 1}, {2, 1}, {0, 0}}), (std::vector<bool>{true, false, true, true}));
}

TEST(ClassifierTest, RowsTheNetworkCannotTakeGiveNoDecisions) {
  auto net = std::make_shared<layer::CompositeLayer>();
  // Unit weights and a zero bias make the output equal the input, so {0, 1} peaks in column 1, the
  // target.
  net->add(std::make_shared<layer::DenseLayer>(Matrix{{1, 0}, {0, 1}}, common::Vector{0, 0}));
  Classifier c(net, 1);
  EXPECT_EQ(c.isTargetClass(Matrix{{0, 1}}), std::vector<bool>{true});
  // The dense layer's W has two columns, so its width check gives -1 and feedForward returns false
  // with an empty output.
  EXPECT_TRUE(c.isTargetClass(Matrix{{0, 1, 2}}).empty()) << "three columns for a two-column network";
  EXPECT_TRUE(Classifier(nullptr, 0).isTargetClass(Matrix{{1}}).empty());
  // Two columns do fit this network, so the empty result comes from the missing rows and not from
  // a refused width.
  EXPECT_TRUE(Classifier(net, 0).isTargetClass(Matrix(0, 2)).empty()) << "no rows, no decisions";
}

}  // namespace
}  // namespace snet
