// The activation functions, in single precision with the maths library's float tanh and exp.
#include "document/snet/common/vector_function.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace snet {
namespace common {
namespace {

// Implements the activation functions that layers and recurrent gates run over a vector,
// overwriting its values in place. Each static factory returns a new object through a raw pointer
// that the caller has to own, as the sbf reader does by wrapping it in a shared_ptr. The apply
// methods keep no state between calls, so one object can serve several gates. The constant below
// sets both how close to one a tanh factor must be and how small a softmax sum may get.
constexpr float kEpsilon = std::numeric_limits<float>::epsilon();  // 2^-23

}  // namespace

VectorFunction* VectorFunction::tanh(float a, float b) {
  // The strict comparison accepts 1 and its lower neighbour 1 - 2^-24, but not 1 + 2^-23; the
  // plain version saves two multiplications per value.
  if (std::fabs(a - 1.0f) < kEpsilon && std::fabs(b - 1.0f) < kEpsilon) return new TanhDefaultVectorFunction();
  return new TanhVectorFunction(a, b);
}

VectorFunction* VectorFunction::logictic() { return new LogisticVectorFunction(); }

VectorFunction* VectorFunction::softmax() { return new SoftmaxVectorFunction(); }

VectorFunction* VectorFunction::rescale(const Vector& offsets, const Vector& scales) {
  return new RescaleVectorFunction(offsets, scales);
}

void TanhVectorFunction::apply(Vector& v) const {
  for (unsigned i = 0; i < v.size(); ++i) v[i] = b_ * std::tanh(a_ * v[i]);
}

void TanhDefaultVectorFunction::apply(Vector& v) const {
  for (unsigned i = 0; i < v.size(); ++i) v[i] = std::tanh(v[i]);
}

void LogisticVectorFunction::apply(Vector& v) const {
  for (unsigned i = 0; i < v.size(); ++i) v[i] = 1.0f / (std::exp(-v[i]) + 1.0f);
}

void SoftmaxVectorFunction::apply(Vector& v) const {
  float sum = 0.0f;
  for (unsigned i = 0; i < v.size(); ++i) {
    v[i] = std::exp(v[i]);
    sum += v[i];
  }
  // Avoids dividing by a vanishing sum: two inputs of -20 add up to about 4e-9, so both outputs
  // become 1.
  if (sum < kEpsilon) {
    for (unsigned i = 0; i < v.size(); ++i) v[i] = 1.0f;
    return;
  }
  const float inverse = 1.0f / sum;
  for (unsigned i = 0; i < v.size(); ++i) v[i] *= inverse;
}

void RescaleVectorFunction::apply(Vector& v) const {
  // Layers check fits() first; the bound keeps a misuse from reading past the two vectors.
  const unsigned n = std::min({v.size(), offsets_.size(), scales_.size()});
  // The offset comes off before scaling: value 5, offset 3 and scale 2 give 4. Values past n stay
  // as they were.
  for (unsigned i = 0; i < n; ++i) v[i] = (v[i] - offsets_[i]) * scales_[i];
}

}  // namespace common
}  // namespace snet
