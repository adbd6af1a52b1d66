// The affine layer's evaluation over all rows at once.
#include "document/snet/layer/dense_layer.h"

namespace snet {
namespace layer {

void DenseLayer::calculate(const common::Matrix& input, common::Matrix& output) {
  output.resize(input.rows(), b_.size());
  output.assign(b_);
  // output += input * transpose(W) (Matrix::addProduct), one input row at a time.
  for (unsigned t = 0; t < input.rows(); ++t) packed_.addProducts(output[t].data(), input[t].data());
}

}  // namespace layer
}  // namespace snet
