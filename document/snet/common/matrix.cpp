// Matrix storage management and the products that feed the layers.
#include "document/snet/common/matrix.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "row_products.h"

namespace snet {
namespace common {

Matrix::Matrix(std::initializer_list<std::initializer_list<double>> rows) {
  const unsigned r = static_cast<unsigned>(rows.size());
  const unsigned c = r == 0 ? 0 : static_cast<unsigned>(rows.begin()->size());
  resize(r, c);
  unsigned i = 0;
  for (const auto& row : rows) {
    unsigned j = 0;
    for (double v : row) {
      if (j == c) break;
      at(i, j++) = static_cast<float>(v);
    }
    for (; j < c; ++j) at(i, j) = 0.0f;
    ++i;
  }
}

Matrix& Matrix::resize(unsigned rows, unsigned columns) {
  const std::uint64_t needed = std::uint64_t(rows) * columns;
  if (needed > capacity_) {
    // Half as much again as needed, so that slowly growing inputs stop reallocating.
    const std::uint64_t grown = static_cast<std::uint64_t>(std::floor(double(needed) * 1.5));
    if (needed > UINT32_MAX) throw std::bad_alloc();
    const std::uint32_t capacity = static_cast<std::uint32_t>(std::min<std::uint64_t>(grown, UINT32_MAX));
    storage_ = makeStorage(capacity);
    data_ = storage_.get();
    capacity_ = capacity;
  }
  rows_ = rows;
  columns_ = columns;
  return *this;
}

Matrix& Matrix::copy(const Matrix& m) {
  resize(m.rows(), m.columns());
  std::copy_n(m.data(), std::size_t(m.rows()) * m.columns(), data_);
  return *this;
}

Matrix& Matrix::assign(const Vector& v) {
  for (unsigned i = 0; i < rows_; ++i) std::copy_n(v.data(), columns_, rowPointer(i));
  return *this;
}

Matrix& Matrix::addProduct(const Matrix& a, const Matrix& b) {
  // Row i of the result gains b * (row i of a): one matrix-vector product per row of a.
  for (unsigned i = 0; i < rows_; ++i)
    addRowProducts(rowPointer(i), b.data(), columns_, a.columns(), a.data() + std::size_t(i) * a.columns());
  return *this;
}

Matrix& Matrix::assignSum(const Matrix& a, const Matrix& b) {
  resize(a.rows(), a.columns());
  const std::size_t n = std::size_t(rows_) * columns_;
  for (std::size_t k = 0; k < n; ++k) data_[k] = a.data()[k] + b.data()[k];
  return *this;
}

Matrix Matrix::concatenateAlongFirst(const std::vector<Matrix>& parts) {
  if (parts.size() == 1) return parts.front();
  Matrix result;
  if (parts.empty()) return result;
  std::uint64_t rows = 0;
  for (const Matrix& m : parts) rows += m.rows();
  if (rows > UINT32_MAX) throw std::bad_alloc();
  const unsigned columns = parts.front().columns();
  result.resize(static_cast<unsigned>(rows), columns);
  float* out = result.data();
  for (const Matrix& m : parts) {
    // A part with another column count is a caller's error; its values are taken as stored and the
    // rest of its rows left 0, so nothing outside it is read.
    const std::size_t n = std::size_t(m.rows()) * columns;
    const std::size_t have = std::min(n, std::size_t(m.rows()) * m.columns());
    std::copy_n(m.data(), have, out);
    std::fill(out + have, out + n, 0.0f);
    out += n;
  }
  return result;
}

}  // namespace common
}  // namespace snet
