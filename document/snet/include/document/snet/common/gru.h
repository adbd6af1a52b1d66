// The gated recurrent unit, the network library's recurrent cell. The reset gate scales the recurrent
// product of the candidate, and the update gate weighs the new candidate against the old state.
#ifndef DOCUMENT_SNET_COMMON_GRU_H
#define DOCUMENT_SNET_COMMON_GRU_H

#include <memory>

#include "document/snet/common/packed_rows.h"
#include "document/snet/common/recurrent_function.h"
#include "document/snet/common/vector_function.h"

namespace snet {
namespace common {

class GRU : public RecurrentFunction {
 public:
  struct Gate {
    Vector bias;               // H values
    Matrix inputWeights;       // H x D
    Matrix recurrentWeights;   // H x H
    std::shared_ptr<VectorFunction> activation;
  };

  // Note the order: reset gate first, although streams store the update gate first.
  GRU(const Gate& reset, const Gate& update, const Gate& candidate, const Vector& initialState);

  // r = f_r(projected_r + U_r h); z = f_z(projected_z + U_z h); n = f_n(projected_n + r * (U_n h));
  // output = n * z + h * (1 - z). Afterwards projected holds r, z and n. Allocates nothing.
  void calculate(Vector& projected, const Vector& previous, Vector& output) override;

  // H when all three gates have H-value biases, H x D input and H x H recurrent weights and an
  // activation, and the initial state has H values; else -1.
  long stateSize() const override { return stateSize_; }

 private:
  Vector::View resetWindow_;
  Vector::View updateWindow_;
  Vector::View candidateWindow_;
  Matrix resetRecurrent_;
  Matrix updateRecurrent_;
  Matrix candidateRecurrent_;
  // The same three, regrouped for the per-step products.
  PackedRows resetPacked_;
  PackedRows updatePacked_;
  PackedRows candidatePacked_;
  std::shared_ptr<VectorFunction> resetActivation_;
  std::shared_ptr<VectorFunction> updateActivation_;
  std::shared_ptr<VectorFunction> candidateActivation_;
  long stateSize_;
};

}  // namespace common
}  // namespace snet

#endif  // DOCUMENT_SNET_COMMON_GRU_H
