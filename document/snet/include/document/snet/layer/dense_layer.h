// The affine layer: output row t = b + W x_t.
#ifndef DOCUMENT_SNET_LAYER_DENSE_LAYER_H
#define DOCUMENT_SNET_LAYER_DENSE_LAYER_H

#include "document/snet/common/packed_rows.h"
#include "document/snet/layer/layer.h"

namespace snet {
namespace layer {

class DenseLayer : public Layer {
 public:
  // W has one row per output column and one column per input column; b one value per output column.
  // Both are shared, not copied.
  DenseLayer(const common::Matrix& w, const common::Vector& b) : w_(w), b_(b), packed_(w) {}

  void calculate(const common::Matrix& input, common::Matrix& output) override;

 protected:
  long calculatedWidth(unsigned inputWidth) const override {
    return w_.columns() == inputWidth && w_.rows() == b_.size() ? long(b_.size()) : -1;
  }

 private:
  common::Matrix w_;
  common::Vector b_;
  common::PackedRows packed_;  // W regrouped for the product over every input row
};

}  // namespace layer
}  // namespace snet

#endif  // DOCUMENT_SNET_LAYER_DENSE_LAYER_H
