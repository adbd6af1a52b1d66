// Evaluation of a chain of layers through reusable intermediate matrices.
#include "document/snet/layer/composite_layer.h"

namespace snet {
namespace layer {

long CompositeLayer::calculatedWidth(unsigned inputWidth) const {
  if (layers_.empty()) return -1;
  long width = inputWidth;
  for (const auto& layer : layers_) {
    // Each layer's output width is the next layer's input width: 4 columns through a 4-to-8 and an
    // 8-to-3 layer give 4, 8, 3. A -1 must stop the loop here, since the next cast would turn it
    // into a huge width.
    width = layer->outputWidth(static_cast<unsigned>(width));
    if (width < 0) return -1;
  }
  return width;
}

void CompositeLayer::calculate(const common::Matrix& input, common::Matrix& output) {
  const std::size_t n = layers_.size();
  if (n == 0) {
    output.resize(0, 0);
    return;
  }
  if (n == 1) {
    layers_[0]->feedForward(input, output);
    return;
  }
  // The last layer writes straight to output, so n layers need n - 1 matrices: with three, layer 1
  // reads matrix 0 and fills matrix 1.
  intermediates_.resize(n - 1);
  layers_[0]->feedForward(input, intermediates_[0]);
  for (std::size_t i = 1; i + 1 < n; ++i) layers_[i]->feedForward(intermediates_[i - 1], intermediates_[i]);
  layers_[n - 1]->feedForward(intermediates_[n - 2], output);
}

}  // namespace layer
}  // namespace snet
