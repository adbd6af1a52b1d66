// The abstract recurrent cell that a recurrent layer runs once per time step.
#ifndef DOCUMENT_SNET_COMMON_RECURRENT_FUNCTION_H
#define DOCUMENT_SNET_COMMON_RECURRENT_FUNCTION_H

#include "document/snet/common/matrix.h"
#include "document/snet/common/vector.h"

namespace snet {
namespace common {

class RecurrentFunction {
 public:
  virtual ~RecurrentFunction() = default;

  // One step: projected holds input weights * x + bias for this step and is used as scratch;
  // previous is the state before the step (read only); output receives the new state and is never
  // the same vector as previous.
  virtual void calculate(Vector& projected, const Vector& previous, Vector& output) = 0;

  // The state size when the cell's weights fit together, else -1. A layer runs only cells that fit.
  virtual long stateSize() const = 0;

  const Matrix& inputWeights() const { return inputWeights_; }
  const Vector& bias() const { return bias_; }
  const Vector& initialState() const { return initialState_; }

 protected:
  Matrix inputWeights_;  // G rows (all gates together) x D columns (the layer's input width)
  Vector bias_;          // G values
  Vector initialState_;  // the state before the first step of each direction
};

}  // namespace common
}  // namespace snet

#endif  // DOCUMENT_SNET_COMMON_RECURRENT_FUNCTION_H
