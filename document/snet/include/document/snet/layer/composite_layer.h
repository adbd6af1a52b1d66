// A chain of layers evaluated one after the other; every network read from a model is one.
#ifndef DOCUMENT_SNET_LAYER_COMPOSITE_LAYER_H
#define DOCUMENT_SNET_LAYER_COMPOSITE_LAYER_H

#include "document/snet/layer/layer.h"

namespace snet {
namespace layer {

class CompositeLayer : public Layer {
 public:
  void add(const std::shared_ptr<Layer>& layer) { layers_.push_back(layer); }
  const std::vector<std::shared_ptr<Layer>>& layers() const { return layers_; }
  // Scratch between the layers; kept between calls so repeated evaluation stops allocating.
  const std::vector<common::Matrix>& intermediates() const { return intermediates_; }

  void calculate(const common::Matrix& input, common::Matrix& output) override;

 protected:
  // A chain without layers has no defined output and is never run.
  long calculatedWidth(unsigned inputWidth) const override;

 private:
  std::vector<std::shared_ptr<Layer>> layers_;
  std::vector<common::Matrix> intermediates_;
};

}  // namespace layer
}  // namespace snet

#endif  // DOCUMENT_SNET_LAYER_COMPOSITE_LAYER_H
