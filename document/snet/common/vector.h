// Single-precision vectors of the network library: light handles that share the storage of their
// values, so copying a handle, taking a matrix row or re-aiming a window never copies values.
#ifndef DOCUMENT_SNET_COMMON_VECTOR_H
#define DOCUMENT_SNET_COMMON_VECTOR_H

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace snet {
namespace common {

class Matrix;
class VectorFunction;

// Values owned through a thread-safe reference count; freed with the last owning handle.
using Storage = std::shared_ptr<float[]>;

// Makes storage for n values whose contents are undefined (the callers overwrite them). Inside a
// call that set a work arena (workmem::ScopedArena), storage of 16 KB or more comes from that arena:
// it must not outlive the arena.
Storage makeStorage(std::uint64_t n);

// A run of values. A vector whose storage is empty is a view onto values owned elsewhere (a matrix
// row, a caller's buffer) and must not outlive them. Indexes and operand sizes are the caller's to
// keep in range: these are the inner loops of every network evaluation.
class Vector {
 public:
  Vector() = default;
  // A view of n values at p; owns nothing.
  Vector(unsigned n, float* p) : size_(n), data_(p) {}
  // Owns n new values, all set to value.
  Vector(unsigned n, float value);
  Vector(std::initializer_list<double> values);
  virtual ~Vector() = default;

  Vector(const Vector&) = default;
  Vector& operator=(const Vector&) = default;

  unsigned size() const { return size_; }
  float* data() { return data_; }
  const float* data() const { return data_; }
  float operator[](unsigned i) const { return data_[i]; }
  float& operator[](unsigned i) { return data_[i]; }

  // Dot product, summed in single precision in index order.
  float operator*(const Vector& other) const;

  // Same count: nothing at all (a view stays a view). Otherwise the vector owns new storage of n
  // values with undefined contents and releases its old share.
  Vector& resize(unsigned n);
  Vector& assignZero();
  // this = a - b, after resizing to a's count.
  Vector& assignDiff(const Vector& a, const Vector& b);
  // this = a * w + b * (1 - w) element by element, after resizing to a's count.
  Vector& assignAverage(const Vector& a, const Vector& b, const Vector& w);
  Vector& multiplyElementwise(const Vector& v);
  // this[i] += a[i] * b[i].
  Vector& addProduct(const Vector& a, const Vector& b);
  // this[i] += row i of m . v, over all of m's columns (this += m v).
  Vector& addProduct(const Vector& v, const Matrix& m);
  // this[i] += a[i] * (row i of m . v).
  Vector& addMixProduct(const Vector& a, const Vector& v, const Matrix& m);
  Vector& apply(const VectorFunction& f);

  // A new vector owning all values of the given vectors, in order.
  static Vector concatenate(const std::vector<Vector>& parts);

  // A window of fixed length at a fixed offset into whichever vector it is attached to.
  class View;

 protected:
  std::uint32_t size_ = 0;
  float* data_ = nullptr;
  Storage storage_;
};

class Vector::View : public Vector {
 public:
  // Points nowhere until attached.
  View(unsigned length, unsigned offset) : Vector(length, nullptr), offset_(offset) {}
  // Points the window at v's values plus the offset; its length stays.
  View& attachTo(Vector& v) {
    data_ = v.data() + offset_;
    return *this;
  }
  unsigned offset() const { return offset_; }

 private:
  std::uint32_t offset_;
};

}  // namespace common
}  // namespace snet

#endif  // DOCUMENT_SNET_COMMON_VECTOR_H
