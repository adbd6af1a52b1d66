// A recurrent cell run over the rows of its input as a time series, forwards, backwards or both;
// in both directions the two state sequences are added row by row.
#ifndef DOCUMENT_SNET_LAYER_RECURRENT_LAYER_H
#define DOCUMENT_SNET_LAYER_RECURRENT_LAYER_H

#include "document/snet/common/recurrent_function.h"
#include "document/snet/layer/layer.h"

namespace snet {
namespace layer {

class RecurrentLayer : public Layer {
 public:
  // One direction: first row to last when forward is true, last to first otherwise.
  RecurrentLayer(const std::shared_ptr<common::RecurrentFunction>& function, bool forward);
  // Both directions; either may be empty. One projection serves both, forward gates first.
  RecurrentLayer(const std::shared_ptr<common::RecurrentFunction>& forward,
                 const std::shared_ptr<common::RecurrentFunction>& backward);

  const std::shared_ptr<common::RecurrentFunction>& forwardFunction() const { return forward_; }
  const std::shared_ptr<common::RecurrentFunction>& backwardFunction() const { return backward_; }

  // An input without rows gives an output without rows.
  void calculate(const common::Matrix& input, common::Matrix& output) override;
  // Runs one direction over the projected rows (overwritten as scratch) into output.
  void calculateSingleDirection(bool forward, common::Matrix& output);

 protected:
  // The state size, when the projection fits the input, every cell fits together and both
  // directions have the same state size.
  long calculatedWidth(unsigned inputWidth) const override;

 private:
  std::shared_ptr<Layer> projection_;
  std::shared_ptr<common::RecurrentFunction> forward_;
  std::shared_ptr<common::RecurrentFunction> backward_;
  common::Matrix projected_;
  common::Matrix forwardOutput_;
  common::Matrix backwardOutput_;
  common::Vector::View forwardWindow_;
  common::Vector::View backwardWindow_;
};

}  // namespace layer
}  // namespace snet

#endif  // DOCUMENT_SNET_LAYER_RECURRENT_LAYER_H
