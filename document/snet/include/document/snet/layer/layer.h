// The abstract network layer: maps an input matrix with one row per sequence element to an output
// matrix with the same number of rows, then applies its activations to each output row.
#ifndef DOCUMENT_SNET_LAYER_LAYER_H
#define DOCUMENT_SNET_LAYER_LAYER_H

#include <memory>
#include <vector>

#include "document/snet/common/matrix.h"
#include "document/snet/common/vector_function.h"

namespace snet {
namespace layer {

class Layer {
 public:
  virtual ~Layer() = default;

  // Computes the output without activations. Only valid for inputs whose width the layer accepts
  // (outputWidth() >= 0): weights read from a model are not trusted to fit the input.
  virtual void calculate(const common::Matrix& input, common::Matrix& output) = 0;

  // The output width for inputs of the given width, or -1 when the layer's weights or activations
  // do not fit such input.
  long outputWidth(unsigned inputWidth) const;

  void addActivation(const std::shared_ptr<common::VectorFunction>& f) { activations_.push_back(f); }

  // calculate, then every activation in order on each output row. Returns false, with an empty
  // output, when the input's width does not fit the layer; nothing outside a matrix is touched then.
  bool feedForward(const common::Matrix& input, common::Matrix& output);

 protected:
  // The width calculate() produces for the given input width, or -1 when it cannot run on it.
  virtual long calculatedWidth(unsigned inputWidth) const = 0;

 private:
  std::vector<std::shared_ptr<common::VectorFunction>> activations_;
};

}  // namespace layer
}  // namespace snet

#endif  // DOCUMENT_SNET_LAYER_LAYER_H
