// Vector arithmetic of the network library. Sums of products run in single precision in index
// order, so a result does not depend on how rows are grouped for speed.
#include "document/snet/common/vector.h"

#include <new>

#include "document/snet/common/matrix.h"
#include "row_products.h"
#include "document/snet/common/vector_function.h"
#include "workmem/work_arena.h"

namespace snet {
namespace common {

Storage makeStorage(std::uint64_t n) {
  // Tested before the multiplication, which could otherwise wrap and ask for too small a block.
  if (n > SIZE_MAX / sizeof(float)) throw std::bad_alloc();
  // Rows of a whole page made during a classifier's analysis come from its work arena, which keeps
  // their pages from one analysis to the next.
  const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(float);
  workmem::WorkArena* arena = workmem::CurrentArena();
  if (arena != nullptr) {
    auto* values = static_cast<float*>(arena->allocate(bytes));
    // The deleter keeps the arena it came from, because another arena or none may be current when
    // the last handle goes; deallocate also needs the byte count.
    return Storage(values, [arena, bytes](float* p) { arena->deallocate(p, bytes); });
  }
  return Storage(new float[static_cast<std::size_t>(n)]);
}

// With n = 0 resize has nothing to do and data_ stays null.
Vector::Vector(unsigned n, float value) {
  resize(n);
  for (unsigned i = 0; i < n; ++i) data_[i] = value;
}

Vector::Vector(std::initializer_list<double> values) {
  resize(static_cast<unsigned>(values.size()));
  unsigned i = 0;
  for (double v : values) data_[i++] = static_cast<float>(v);
}

float Vector::operator*(const Vector& other) const {
  float sum = 0.0f;
  for (unsigned i = 0; i < size_; ++i) sum += data_[i] * other.data_[i];
  return sum;
}

// With an equal count the storage stays shared, so later writes show in every handle on it. Any
// other count, smaller ones too, parts this handle from the rest.
Vector& Vector::resize(unsigned n) {
  if (n == size_) return *this;
  storage_ = makeStorage(n);
  data_ = storage_.get();
  size_ = n;
  return *this;
}

Vector& Vector::assignZero() {
  for (unsigned i = 0; i < size_; ++i) data_[i] = 0.0f;
  return *this;
}

Vector& Vector::assignDiff(const Vector& a, const Vector& b) {
  resize(a.size());
  for (unsigned i = 0; i < size_; ++i) data_[i] = a[i] - b[i];
  return *this;
}

// w is the share of a: a = 8, b = 4 and w = 0.25 give 2 + 3 = 5. The result may be a or b itself,
// as each element is read before it is written.
Vector& Vector::assignAverage(const Vector& a, const Vector& b, const Vector& w) {
  resize(a.size());
  for (unsigned i = 0; i < size_; ++i) data_[i] = a[i] * w[i] + b[i] * (1.0f - w[i]);
  return *this;
}

Vector& Vector::multiplyElementwise(const Vector& v) {
  for (unsigned i = 0; i < size_; ++i) data_[i] *= v[i];
  return *this;
}

Vector& Vector::addProduct(const Vector& a, const Vector& b) {
  for (unsigned i = 0; i < size_; ++i) data_[i] += a[i] * b[i];
  return *this;
}

Vector& Vector::addProduct(const Vector& v, const Matrix& m) {
  // m needs at least size_ rows and v as many values as m has columns. v must not overlap this
  // vector, whose first elements change before later rows are summed.
  addRowProducts(data_, m.data(), size_, m.columns(), v.data());
  return *this;
}

Vector& Vector::addMixProduct(const Vector& a, const Vector& v, const Matrix& m) {
  const float* weight = a.data();
  // The weight scales the finished row sum: 0.5 and a sum of 6 add 3.
  addRowProducts(data_, m.data(), size_, m.columns(), v.data(), [weight](unsigned i, float s) { return weight[i] * s; });
  return *this;
}

Vector& Vector::apply(const VectorFunction& f) {
  f.apply(*this);
  return *this;
}

Vector Vector::concatenate(const std::vector<Vector>& parts) {
  // Summed in 64 bits so that too large a total is caught before it is narrowed.
  std::uint64_t total = 0;
  for (const Vector& p : parts) total += p.size();
  if (total > UINT32_MAX) throw std::bad_alloc();
  Vector result;
  result.resize(static_cast<unsigned>(total));
  unsigned k = 0;
  for (const Vector& p : parts)
    for (unsigned i = 0; i < p.size(); ++i) result[k++] = p[i];
  return result;
}

}  // namespace common
}  // namespace snet
