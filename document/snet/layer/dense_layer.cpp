// The affine layer's evaluation over all rows at once.
#include "snet/layer/dense_layer.h"

namespace snet {
namespace layer {

void DenseLayer::calculate(const common::Matrix& input, common::Matrix& output) {
  output.resize(input.rows(), b_.size());
  output.assign(b_);
  output.addProduct(input, w_);
}

}  // namespace layer
}  // namespace snet
