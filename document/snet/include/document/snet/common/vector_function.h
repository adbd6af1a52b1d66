// Activation functions of the network library: each transforms one vector in place. Layers apply them
// row by row, the GRU one per gate; the model reader makes them through the factory functions.
#ifndef DOCUMENT_SNET_COMMON_VECTOR_FUNCTION_H
#define DOCUMENT_SNET_COMMON_VECTOR_FUNCTION_H

#include "document/snet/common/vector.h"

namespace snet {
namespace common {

// Immutable after construction and shared between users through shared pointers.
class VectorFunction {
 public:
  virtual ~VectorFunction() = default;
  virtual void apply(Vector& v) const = 0;
  // Whether the function can be applied to vectors of n values (only a rescale has a limit).
  virtual bool fits(unsigned n) const {
    (void)n;
    return true;
  }

  // Each returns a new object that the caller owns. tanh(a, b) is the plain tanh when both factors
  // are 1 within the single-precision epsilon.
  static VectorFunction* tanh(float a, float b);
  // The name is the model tool chain's own spelling.
  static VectorFunction* logictic();
  static VectorFunction* softmax();
  static VectorFunction* rescale(const Vector& offsets, const Vector& scales);
};

// b * tanh(a * x).
class TanhVectorFunction : public VectorFunction {
 public:
  TanhVectorFunction(float a, float b) : a_(a), b_(b) {}
  void apply(Vector& v) const override;

 private:
  float a_;  // inner factor
  float b_;  // outer factor
};

class TanhDefaultVectorFunction : public VectorFunction {
 public:
  void apply(Vector& v) const override;
};

// 1 / (exp(-x) + 1).
class LogisticVectorFunction : public VectorFunction {
 public:
  void apply(Vector& v) const override;
};

// exp(x) normalised by the sum, without a shift by the largest element; a sum below the epsilon
// sets every element to 1.
class SoftmaxVectorFunction : public VectorFunction {
 public:
  void apply(Vector& v) const override;
};

// (x - offsets[i]) * scales[i]; the two vectors are shared, not copied.
class RescaleVectorFunction : public VectorFunction {
 public:
  RescaleVectorFunction(const Vector& offsets, const Vector& scales) : offsets_(offsets), scales_(scales) {}
  void apply(Vector& v) const override;
  bool fits(unsigned n) const override { return n <= offsets_.size() && n <= scales_.size(); }

 private:
  Vector offsets_;
  Vector scales_;
};

}  // namespace common
}  // namespace snet

#endif  // DOCUMENT_SNET_COMMON_VECTOR_FUNCTION_H
