// The recurrent layer: one matrix product projects every time step for every gate of both
// directions, then each step adds only the recurrent products, on row views that copy nothing.
#include "document/snet/layer/recurrent_layer.h"

#include "document/snet/layer/dense_layer.h"

namespace snet {
namespace layer {
namespace {

unsigned biasLength(const std::shared_ptr<common::RecurrentFunction>& f) { return f ? f->bias().size() : 0; }

std::shared_ptr<Layer> makeProjection(const std::shared_ptr<common::RecurrentFunction>& forward,
                                      const std::shared_ptr<common::RecurrentFunction>& backward) {
  if (forward && backward) {
    return std::make_shared<DenseLayer>(
        common::Matrix::concatenateAlongFirst({forward->inputWeights(), backward->inputWeights()}),
        common::Vector::concatenate({forward->bias(), backward->bias()}));
  }
  const auto& f = forward ? forward : backward;
  if (!f) return std::make_shared<DenseLayer>(common::Matrix(), common::Vector());
  return std::make_shared<DenseLayer>(f->inputWeights(), f->bias());
}

}  // namespace

RecurrentLayer::RecurrentLayer(const std::shared_ptr<common::RecurrentFunction>& function, bool forward)
    : RecurrentLayer(forward ? function : nullptr, forward ? nullptr : function) {}

RecurrentLayer::RecurrentLayer(const std::shared_ptr<common::RecurrentFunction>& forward,
                               const std::shared_ptr<common::RecurrentFunction>& backward)
    : projection_(makeProjection(forward, backward)),
      forward_(forward),
      backward_(backward),
      forwardWindow_(biasLength(forward), 0),
      backwardWindow_(biasLength(backward), biasLength(forward)) {}

long RecurrentLayer::calculatedWidth(unsigned inputWidth) const {
  if (!forward_ && !backward_) return -1;
  // Each cell must have all its gates of one state size H and 3H projected values per step; the
  // projection must take the input's width.
  long h = -1;
  for (const auto* f : {&forward_, &backward_}) {
    if (!*f) continue;
    const long size = (*f)->stateSize();
    if (size < 0 || std::uint64_t((*f)->bias().size()) != 3 * std::uint64_t(size) ||
        (*f)->inputWeights().rows() != (*f)->bias().size() ||
        (*f)->inputWeights().columns() != inputWidth || (*f)->initialState().size() != size)
      return -1;
    if (h >= 0 && h != size) return -1;
    h = size;
  }
  return projection_->outputWidth(inputWidth) < 0 ? -1 : h;
}

void RecurrentLayer::calculate(const common::Matrix& input, common::Matrix& output) {
  projection_->feedForward(input, projected_);
  if (!forward_ || !backward_) {
    calculateSingleDirection(forward_ != nullptr, output);
    return;
  }
  calculateSingleDirection(true, forwardOutput_);
  calculateSingleDirection(false, backwardOutput_);
  output.assignSum(forwardOutput_, backwardOutput_);
}

void RecurrentLayer::calculateSingleDirection(bool forward, common::Matrix& output) {
  common::RecurrentFunction& f = forward ? *forward_ : *backward_;
  common::Vector::View& window = forward ? forwardWindow_ : backwardWindow_;
  const unsigned steps = projected_.rows();
  output.resize(steps, f.bias().size() / 3);
  // Without rows there is no first step, and a backward run would start before row 0.
  if (steps == 0) return;
  const unsigned first = forward ? 0 : steps - 1;
  common::Vector projectedRow = projected_[first];
  common::Vector state = output[first];
  f.calculate(window.attachTo(projectedRow), f.initialState(), state);
  for (unsigned k = 1; k < steps; ++k) {
    const unsigned t = forward ? k : steps - 1 - k;
    const common::Vector previous = state;
    projectedRow = projected_[t];
    state = output[t];
    f.calculate(window.attachTo(projectedRow), previous, state);
  }
}

}  // namespace layer
}  // namespace snet
