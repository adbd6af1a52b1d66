// Activation functions at ordinary and edge values; expected values from the formulas in double.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include "document/snet/common/vector_function.h"

namespace snet {
namespace common {
namespace {

std::vector<float> applied(VectorFunction* raw, std::vector<float> values) {
  std::unique_ptr<VectorFunction> f(raw);
  Vector v(static_cast<unsigned>(values.size()), values.data());
  v.apply(*f);
  return values;
}

TEST(VectorFunctionTest, TanhFactoryPicksPlainTanhWithinEpsilon) {
  struct Row {
    const char* name;
    float a, b;
    bool plain;
  };
  const float eps = 1.1920929e-7f;
  const Row rows[] = {
      {"exactly one", 1.0f, 1.0f, true},
      {"just above one", 1.0f + eps / 2, 1.0f, true},  // rounds to 1 or within the epsilon
      {"half an epsilon below one", std::nextafter(1.0f, 0.0f), 1.0f, true},
      // The next float above 1 is exactly one epsilon away, which is not below the epsilon.
      {"one epsilon above one", 1.0f, std::nextafter(1.0f, 2.0f), false},
      {"inner factor 2", 2.0f, 1.0f, false},
      {"outer factor 0.5", 1.0f, 0.5f, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::unique_ptr<VectorFunction> f(VectorFunction::tanh(r.a, r.b));
    EXPECT_EQ(dynamic_cast<TanhDefaultVectorFunction*>(f.get()) != nullptr, r.plain);
  }
  const auto two = applied(VectorFunction::tanh(2.0f, 1.0f), {0.3f, -1.0f});
  EXPECT_FLOAT_EQ(two[0], std::tanh(0.6));
  EXPECT_FLOAT_EQ(two[1], std::tanh(-2.0));
  const auto half = applied(VectorFunction::tanh(1.0f, 0.5f), {0.3f});
  EXPECT_FLOAT_EQ(half[0], 0.5 * std::tanh(0.3));
}

TEST(VectorFunctionTest, SaturatingFunctionsAtTheirEdges) {
  const auto logistic = applied(VectorFunction::logictic(), {0.0f, -200.0f, 200.0f, 2.0f});
  EXPECT_EQ(logistic[0], 0.5f);
  EXPECT_GE(logistic[1], 0.0f);
  EXPECT_LT(logistic[1], 1e-30f) << "exp(200) overflows to infinity, giving 0, not NaN";
  EXPECT_EQ(logistic[2], 1.0f);
  EXPECT_FLOAT_EQ(logistic[3], 1.0 / (1.0 + std::exp(-2.0)));

  const auto tanh = applied(VectorFunction::tanh(1.0f, 1.0f), {0.0f, 50.0f, -50.0f, 0.5f});
  EXPECT_EQ(tanh[0], 0.0f);
  EXPECT_EQ(tanh[1], 1.0f);
  EXPECT_EQ(tanh[2], -1.0f);
  EXPECT_FLOAT_EQ(tanh[3], std::tanh(0.5));
}

TEST(VectorFunctionTest, Softmax) {
  struct Row {
    const char* name;
    std::vector<float> in;
    std::vector<double> out;
  };
  const double e1 = std::exp(1.0), e2 = std::exp(2.0), e3 = std::exp(3.0), s = e1 + e2 + e3;
  const Row rows[] = {
      {"equal inputs", {0, 0}, {0.5, 0.5}},
      {"1 2 3", {1, 2, 3}, {e1 / s, e2 / s, e3 / s}},  // about 0.0900, 0.2447, 0.6652
      // exp(-100) is about 3.7e-44: the sum is below the epsilon, so every element becomes 1.
      {"very negative", {-100, -100}, {1, 1}},
      {"empty", {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto out = applied(VectorFunction::softmax(), r.in);
    ASSERT_EQ(out.size(), r.out.size());
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], r.out[i], 1e-6);
  }
  // exp overflows beyond about 88.7: the infinity becomes NaN after normalising, the rest 0.
  const auto big = applied(VectorFunction::softmax(), {100, 0});
  EXPECT_TRUE(std::isnan(big[0]));
  EXPECT_EQ(big[1], 0.0f);
}

TEST(VectorFunctionTest, RescaleSharesItsVectorsAndKnowsItsLength) {
  Vector offsets{1, 2}, scales{0.5, 4};
  std::unique_ptr<VectorFunction> f(VectorFunction::rescale(offsets, scales));
  Vector v{3, 3};
  v.apply(*f);
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], 4.0f);
  EXPECT_TRUE(f->fits(2));
  EXPECT_FALSE(f->fits(3)) << "a row longer than the offsets would read past them";
  scales[0] = 2;  // shared handles: the function sees the change
  v = Vector{3, 3};
  v.apply(*f);
  EXPECT_EQ(v[0], 4.0f);
}

}  // namespace
}  // namespace common
}  // namespace snet
