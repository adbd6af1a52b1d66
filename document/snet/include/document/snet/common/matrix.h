// Row-major single-precision matrices of the network library. A matrix is a handle that shares its
// storage; its rows are handed out as vector views that write through, and storage grows by half
// again so that repeated evaluation with varying row counts settles on one allocation.
#ifndef DOCUMENT_SNET_COMMON_MATRIX_H
#define DOCUMENT_SNET_COMMON_MATRIX_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "document/snet/common/vector.h"

namespace snet {
namespace common {

class Matrix {
 public:
  // A cursor over the rows: the view of one row, stepping one row forwards or backwards. It counts
  // rows rather than moving a pointer, so the position before row 0 is a plain index.
  class RowCursor {
   public:
    RowCursor(float* base, unsigned columns, long row, int step)
        : base_(base), columns_(columns), row_(row), step_(step) {}
    Vector& operator*() { return view(); }
    Vector* operator->() { return &view(); }
    RowCursor& operator++() {
      row_ += step_;
      return *this;
    }
    bool operator==(const RowCursor& o) const { return row_ == o.row_; }
    bool operator!=(const RowCursor& o) const { return row_ != o.row_; }

   private:
    Vector& view() {
      current_ = Vector(columns_, base_ + static_cast<std::size_t>(row_) * columns_);
      return current_;
    }

    float* base_;
    unsigned columns_;
    long row_;
    int step_;  // +1 or -1
    Vector current_;
  };

  Matrix() = default;
  Matrix(unsigned rows, unsigned columns) { resize(rows, columns); }
  // Rows are the inner lists; the column count is the first list's length. A shorter list leaves the
  // rest of its row 0; a longer one is cut at the column count.
  Matrix(std::initializer_list<std::initializer_list<double>> rows);

  unsigned rows() const { return rows_; }
  unsigned columns() const { return columns_; }
  unsigned capacity() const { return capacity_; }
  float* data() { return data_; }
  const float* data() const { return data_; }
  float& at(unsigned i, unsigned j) { return data_[static_cast<std::size_t>(i) * columns_ + j]; }
  float at(unsigned i, unsigned j) const { return data_[static_cast<std::size_t>(i) * columns_ + j]; }

  // Within the capacity only the counts change (values keep their places in memory). Beyond it the
  // storage is replaced by one of rows * columns * 1.5 values with undefined contents.
  Matrix& resize(unsigned rows, unsigned columns);
  Matrix& resize(unsigned rows) { return resize(rows, columns_); }
  // Resizes to m's shape and copies its values.
  Matrix& copy(const Matrix& m);

  // A view of row i; writes through it change the matrix. Invalid once the matrix reallocates.
  Vector operator[](unsigned i) {
    return Vector(columns_, data_ + static_cast<std::size_t>(i) * columns_);
  }
  const Vector operator[](unsigned i) const {
    return Vector(columns_, data_ + static_cast<std::size_t>(i) * columns_);
  }

  RowCursor begin() { return RowCursor(data_, columns_, 0, 1); }
  RowCursor end() { return RowCursor(data_, columns_, long(rows_), 1); }
  RowCursor rbegin() { return RowCursor(data_, columns_, long(rows_) - 1, -1); }
  RowCursor rend() { return RowCursor(data_, columns_, -1, -1); }

  // Every row becomes a copy of v's first columns values.
  Matrix& assign(const Vector& v);
  // this(i, j) += sum over k < a.columns() of a(i, k) * b(j, k): this += a * transpose(b).
  Matrix& addProduct(const Matrix& a, const Matrix& b);
  // this = a + b value by value, after resizing to a's shape.
  Matrix& assignSum(const Matrix& a, const Matrix& b);

  // One matrix: a handle sharing its values. Several: a new matrix stacking their rows in order,
  // with the first one's column count (all must have it).
  static Matrix concatenateAlongFirst(const std::vector<Matrix>& parts);

 private:
  float* rowPointer(unsigned i) { return data_ + static_cast<std::ptrdiff_t>(i) * columns_; }

  std::uint32_t rows_ = 0;
  std::uint32_t columns_ = 0;
  std::uint32_t capacity_ = 0;  // values the storage was allocated for
  float* data_ = nullptr;
  Storage storage_;
};

}  // namespace common
}  // namespace snet

#endif  // DOCUMENT_SNET_COMMON_MATRIX_H
