// One time step of the gated recurrent unit, computed in place in the step's projected vector.
#include "document/snet/common/gru.h"

namespace snet {
namespace common {
namespace {

long gateSize(const GRU::Gate& reset, const GRU::Gate& update, const GRU::Gate& candidate,
              const Vector& initialState) {
  const unsigned h = reset.bias.size();
  const unsigned d = reset.inputWeights.columns();
  for (const GRU::Gate* g : {&reset, &update, &candidate}) {
    if (!g->activation || g->bias.size() != h || g->inputWeights.rows() != h ||
        g->inputWeights.columns() != d || g->recurrentWeights.rows() != h ||
        g->recurrentWeights.columns() != h)
      return -1;
  }
  return initialState.size() == h ? long(h) : -1;
}

}  // namespace

GRU::GRU(const Gate& reset, const Gate& update, const Gate& candidate, const Vector& initialState)
    : resetWindow_(reset.bias.size(), 0),
      updateWindow_(update.bias.size(), reset.bias.size()),
      candidateWindow_(candidate.bias.size(), reset.bias.size() + update.bias.size()),
      resetRecurrent_(reset.recurrentWeights),
      updateRecurrent_(update.recurrentWeights),
      candidateRecurrent_(candidate.recurrentWeights),
      resetPacked_(reset.recurrentWeights),
      updatePacked_(update.recurrentWeights),
      candidatePacked_(candidate.recurrentWeights),
      resetActivation_(reset.activation),
      updateActivation_(update.activation),
      candidateActivation_(candidate.activation),
      stateSize_(gateSize(reset, update, candidate, initialState)) {
  // Gates that do not fit each other make no unit (stateSize() < 0) and are not joined: a model may
  // give their input weights other widths, one of them wide enough that joining the rows of the
  // others to it could not be allocated.
  if (stateSize_ < 0) return;
  inputWeights_ = Matrix::concatenateAlongFirst(
      {reset.inputWeights, update.inputWeights, candidate.inputWeights});
  bias_ = Vector::concatenate({reset.bias, update.bias, candidate.bias});
  initialState_ = initialState;
}

void GRU::calculate(Vector& projected, const Vector& previous, Vector& output) {
  // In the terms of Vector: each window is attached to the projected vector, gains the recurrent
  // product (addProduct, and addMixProduct scaled by r for the candidate) and takes its activation.
  const float* h = previous.data();
  resetPacked_.addProducts(resetWindow_.attachTo(projected).data(), h);
  resetWindow_.apply(*resetActivation_);
  updatePacked_.addProducts(updateWindow_.attachTo(projected).data(), h);
  updateWindow_.apply(*updateActivation_);
  const float* r = resetWindow_.data();
  candidatePacked_.addProducts(candidateWindow_.attachTo(projected).data(), h,
                               [r](unsigned i, float s) { return r[i] * s; });
  candidateWindow_.apply(*candidateActivation_);
  output.assignAverage(candidateWindow_, previous, updateWindow_);
}

}  // namespace common
}  // namespace snet
