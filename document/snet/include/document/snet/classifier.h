// Turns a network into a per-row yes/no decision: is the row's most probable class the target class?
#ifndef DOCUMENT_SNET_CLASSIFIER_H
#define DOCUMENT_SNET_CLASSIFIER_H

#include <cstdint>
#include <memory>
#include <vector>

#include "document/snet/common/matrix.h"
#include "document/snet/layer/layer.h"

namespace snet {

class Classifier {
 public:
  Classifier(const std::shared_ptr<layer::Layer>& network, unsigned targetClass)
      : targetClass_(targetClass), network_(network) {}

  // Runs all rows through the network as one sequence and returns one truth value per row. Returns
  // no values at all when the network cannot take rows of this width or gives no class column, so
  // callers that expect one value per row see the failure. Const for its callers, but it writes
  // scratch state: one thread at a time.
  std::vector<bool> isTargetClass(const common::Matrix& input) const;

  unsigned targetClass() const { return targetClass_; }

 private:
  std::uint32_t targetClass_;
  std::shared_ptr<layer::Layer> network_;
  mutable common::Matrix output_;
};

}  // namespace snet

#endif  // DOCUMENT_SNET_CLASSIFIER_H
