// The identity layer: carries activations that act on a network's input itself.
#ifndef DOCUMENT_SNET_LAYER_COPYING_LAYER_H
#define DOCUMENT_SNET_LAYER_COPYING_LAYER_H

#include "document/snet/layer/layer.h"

namespace snet {
namespace layer {

class CopyingLayer : public Layer {
 public:
  void calculate(const common::Matrix& input, common::Matrix& output) override { output.copy(input); }

 protected:
  long calculatedWidth(unsigned inputWidth) const override { return inputWidth; }
};

}  // namespace layer
}  // namespace snet

#endif  // DOCUMENT_SNET_LAYER_COPYING_LAYER_H
