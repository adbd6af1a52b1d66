// Sharing, growth and arithmetic of the network library's vectors and matrices.
#include <gtest/gtest.h>

#include <cmath>

#include "document/snet/common/matrix.h"
#include "document/snet/common/packed_rows.h"
#include "document/snet/common/vector.h"

namespace snet {
namespace common {
namespace {

TEST(VectorTest, CopiesShareValuesAndResizeDetaches) {
  Vector a{1, 2, 3};
  Vector b = a;
  b[0] = 9;
  EXPECT_EQ(a[0], 9.0f) << "a copied handle writes into the same values";

  float buffer[3] = {4, 5, 6};
  Vector view(3, buffer);
  view.resize(3);
  EXPECT_EQ(view.data(), buffer) << "resizing to the same count keeps a view a view";
  EXPECT_EQ(view[2], 6.0f);
  view.resize(2);
  EXPECT_NE(view.data(), buffer);
  view[0] = 100;
  EXPECT_EQ(buffer[0], 4.0f) << "after a real resize, writes no longer reach the old memory";
}

TEST(VectorTest, ViewAttachesAtItsOffsetWithoutChangingLength) {
  Vector v{0, 1, 2, 3, 4};
  Vector::View window(2, 3);
  window.attachTo(v)[1] = 40;
  EXPECT_EQ(window.size(), 2u);
  EXPECT_EQ(window[0], 3.0f);
  EXPECT_EQ(v[4], 40.0f);
  // A view may be an operand of an operation on the vector it looks into.
  Vector::View head(2, 0);
  head.attachTo(v).addProduct(window, window);  // v[0] += 3*3, v[1] += 40*40
  EXPECT_EQ(v[0], 9.0f);
  EXPECT_EQ(v[1], 1601.0f);
}

TEST(VectorTest, ElementwiseOperations) {
  const Vector a{1, 2, 3}, b{4, 6, 8};
  EXPECT_EQ(a * b, 1 * 4 + 2 * 6 + 3 * 8);
  Vector d;
  d.assignDiff(b, a);
  EXPECT_EQ(d[0], 3.0f);
  EXPECT_EQ(d[2], 5.0f);
  d.multiplyElementwise(a);  // (3, 8, 15)
  EXPECT_EQ(d[1], 8.0f);
  EXPECT_EQ(d.assignZero()[2], 0.0f);

  // assignAverage weighs a by w: all-ones gives a, all-zeros gives b, and 0.25 mixes them.
  Vector out;
  out.assignAverage(a, b, Vector(3, 1.0f));
  EXPECT_EQ(out[1], 2.0f);
  out.assignAverage(a, b, Vector(3, 0.0f));
  EXPECT_EQ(out[1], 6.0f);
  out.assignAverage(a, b, Vector(3, 0.25f));
  EXPECT_EQ(out[2], 3 * 0.25f + 8 * 0.75f);
}

TEST(VectorTest, MatrixProductsCoverEveryRowAndColumn) {
  // Five rows (one past the four-row blocks) and an odd column count; integer values keep the
  // single-precision sums exact, so the expected values are computed here in double.
  Matrix m(5, 3);
  for (unsigned i = 0; i < 5; ++i)
    for (unsigned j = 0; j < 3; ++j) m.at(i, j) = float(i * 3 + j + 1);
  const Vector v{2, -1, 3};
  const Vector a{1, 2, 3, 4, 5};
  Vector product(5, 10.0f), mixed(5, 10.0f);
  product.addProduct(v, m);
  mixed.addMixProduct(a, v, m);
  for (unsigned i = 0; i < 5; ++i) {
    double dot = 0;
    for (unsigned j = 0; j < 3; ++j) dot += double(m.at(i, j)) * v[j];
    EXPECT_EQ(product[i], 10 + dot) << "row " << i;
    EXPECT_EQ(mixed[i], 10 + a[i] * dot) << "row " << i;
  }
}

TEST(VectorTest, ConcatenateKeepsOrder) {
  const Vector c = Vector::concatenate({Vector{1, 2}, Vector(), Vector{3, 4, 5}});
  ASSERT_EQ(c.size(), 5u);
  for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(c[i], float(i + 1));
}

TEST(MatrixTest, GrowthRule) {
  struct Step {
    unsigned rows, columns, capacity;
    bool sameStorage;  // whether the values stayed where they were
  };
  // Capacity is rows * columns * 1.5 rounded down, and only grows when a resize needs more.
  const Step steps[] = {
      {5, 3, 22, false},  // 15 * 1.5 = 22.5
      {2, 3, 22, true},   // shrinking never allocates
      {4, 5, 22, true},   // 20 <= 22
      {4, 6, 36, false},  // 24 > 22
      {3, 2, 36, true},
      {4, 4, 36, true},
  };
  Matrix m;
  EXPECT_EQ(m.capacity(), 0u);
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.rows) + "x" + std::to_string(s.columns));
    const float* before = m.data();
    m.resize(s.rows, s.columns);
    EXPECT_EQ(m.rows(), s.rows);
    EXPECT_EQ(m.columns(), s.columns);
    EXPECT_EQ(m.capacity(), s.capacity);
    EXPECT_EQ(m.data() == before, s.sameStorage);
  }
  Matrix small(2, 3);
  EXPECT_EQ(small.capacity(), 9u);
  small.resize(3, 2);
  EXPECT_EQ(small.capacity(), 9u);
  small.resize(4, 4);
  EXPECT_EQ(small.capacity(), 24u);
  small.resize(7);
  EXPECT_EQ(small.columns(), 4u);
  EXPECT_EQ(small.capacity(), 42u);
}

TEST(MatrixTest, ReshapeKeepsValuesInPlace) {
  Matrix m{{1, 2, 3}, {4, 5, 6}};
  m.resize(3, 2);
  EXPECT_EQ(m.at(1, 0), 3.0f);
  EXPECT_EQ(m.at(2, 1), 6.0f);
}

TEST(MatrixTest, RowsAreViewsAndCursorsWalkBothWays) {
  Matrix m{{1, 2}, {3, 4}, {5, 6}};
  Vector row = m[1];
  row[0] = 30;
  EXPECT_EQ(m.at(1, 0), 30.0f);
  Matrix shared = m;
  shared.at(0, 0) = 10;
  EXPECT_EQ(m.at(0, 0), 10.0f) << "a copied matrix shares the values";

  std::vector<float> forward, backward;
  for (auto it = m.begin(); it != m.end(); ++it) forward.push_back((*it)[1]);
  for (auto it = m.rbegin(); it != m.rend(); ++it) backward.push_back((*it)[0]);
  EXPECT_EQ(forward, (std::vector<float>{2, 4, 6}));
  EXPECT_EQ(backward, (std::vector<float>{5, 30, 10}));
}

TEST(MatrixTest, ListConstructorTakesFirstRowsWidth) {
  // Rows of other lengths must not spill into the next row: short ones are padded with 0.
  const Matrix m{{1, 2, 3}, {4}, {5, 6, 7, 8}};
  ASSERT_EQ(m.columns(), 3u);
  const float expected[3][3] = {{1, 2, 3}, {4, 0, 0}, {5, 6, 7}};
  for (unsigned i = 0; i < 3; ++i)
    for (unsigned j = 0; j < 3; ++j) EXPECT_EQ(m.at(i, j), expected[i][j]) << i << "," << j;
}

TEST(MatrixTest, CopyAssignSumAndProduct) {
  const Matrix a{{1, 2}, {3, 4}, {5, 6}};
  Matrix c;
  c.copy(a);
  c.at(0, 0) = 7;
  EXPECT_EQ(a.at(0, 0), 1.0f) << "copy() copies values rather than sharing them";

  Matrix s;
  s.assignSum(a, c);
  EXPECT_EQ(s.rows(), 3u);
  EXPECT_EQ(s.at(0, 0), 8.0f);
  EXPECT_EQ(s.at(2, 1), 12.0f);

  // out = bias rows + a * transpose(w), w having 4 rows of a's width.
  const Matrix w{{1, 0}, {0, 1}, {1, 1}, {2, -1}};
  Matrix out(3, 4);
  out.assign(Vector{10, 20, 30, 40});
  out.addProduct(a, w);
  for (unsigned i = 0; i < 3; ++i)
    for (unsigned j = 0; j < 4; ++j) {
      const double expected = 10.0 * (j + 1) + a.at(i, 0) * w.at(j, 0) + a.at(i, 1) * w.at(j, 1);
      EXPECT_EQ(out.at(i, j), expected) << i << "," << j;
    }
}

TEST(MatrixTest, ConcatenateAlongFirst) {
  Matrix one{{1, 2}};
  Matrix alias = Matrix::concatenateAlongFirst({one});
  alias.at(0, 1) = 20;
  EXPECT_EQ(one.at(0, 1), 20.0f) << "one matrix is shared, not copied";

  Matrix top(2, 4), bottom(3, 4);
  for (unsigned k = 0; k < 8; ++k) top.data()[k] = float(k);
  for (unsigned k = 0; k < 12; ++k) bottom.data()[k] = float(100 + k);
  const Matrix stacked = Matrix::concatenateAlongFirst({top, bottom});
  ASSERT_EQ(stacked.rows(), 5u);
  ASSERT_EQ(stacked.columns(), 4u);
  EXPECT_EQ(stacked.at(1, 3), 7.0f);
  EXPECT_EQ(stacked.at(2, 0), 100.0f);
  EXPECT_EQ(stacked.at(4, 3), 111.0f);
}

TEST(PackedRowsTest, SameBitsAsRowByRowProducts) {
  // The regrouped products must give exactly the plain products' results: the same sums in the same
  // order. Row counts around the panel and four-panel sizes, odd column counts, values of mixed size
  // so rounding shows.
  for (unsigned rows : {1u, 3u, 4u, 5u, 15u, 16u, 17u, 33u}) {
    for (unsigned columns : {0u, 1u, 7u, 16u}) {
      SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(columns));
      Matrix m(rows, columns);
      for (unsigned k = 0; k < rows * columns; ++k) m.data()[k] = std::sin(float(k) * 1.7f) * float(1 + k % 5) * 1e3f;
      Vector v(columns, 0.0f), a(rows, 0.0f);
      for (unsigned j = 0; j < columns; ++j) v[j] = std::cos(float(j)) / 3;
      for (unsigned i = 0; i < rows; ++i) a[i] = 0.5f + float(i) / 7;
      Vector plain(rows, 0.25f), packed(rows, 0.25f), plainMix(rows, 0.25f), packedMix(rows, 0.25f);
      plain.addProduct(v, m);
      plainMix.addMixProduct(a, v, m);
      const PackedRows p(m);
      p.addProducts(packed.data(), v.data());
      p.addProducts(packedMix.data(), v.data(), [&a](unsigned i, float s) { return a[i] * s; });
      for (unsigned i = 0; i < rows; ++i) {
        EXPECT_EQ(packed[i], plain[i]) << "row " << i;
        EXPECT_EQ(packedMix[i], plainMix[i]) << "row " << i;
      }
    }
  }
}

}  // namespace
}  // namespace common
}  // namespace snet
