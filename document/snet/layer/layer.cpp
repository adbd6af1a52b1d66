// Shape checks and activations shared by every layer.
#include "document/snet/layer/layer.h"

namespace snet {
namespace layer {

long Layer::outputWidth(unsigned inputWidth) const {
  const long width = calculatedWidth(inputWidth);
  if (width < 0) return -1;
  // Activations work in place and keep the width, so each is checked against the same value; one
  // that does not fit rejects the input for the whole layer.
  for (const auto& f : activations_)
    if (!f->fits(static_cast<unsigned>(width))) return -1;
  return width;
}

bool Layer::feedForward(const common::Matrix& input, common::Matrix& output) {
  if (outputWidth(input.columns()) < 0) {
    output.resize(0, 0);
    return false;
  }
  calculate(input, output);
  if (activations_.empty()) return true;
  for (unsigned t = 0; t < output.rows(); ++t) {
    // The row shares the output's storage, so applying to it changes the matrix itself, and each
    // activation sees the result of the one before.
    common::Vector row = output[t];
    for (const auto& f : activations_) row.apply(*f);
  }
  return true;
}

}  // namespace layer
}  // namespace snet
