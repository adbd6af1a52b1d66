// Per-row decisions from a network's class scores.
#include "document/snet/classifier.h"

#include "document/snet/common/arg_max.h"

namespace snet {

// Empty when there is no network, the run fails, or the output has no columns or another row count
// than the input. output_ is scratch overwritten by each run.
std::vector<bool> Classifier::isTargetClass(const common::Matrix& input) const {
  std::vector<bool> result;
  if (!network_ || !network_->feedForward(input, output_) || output_.rows() != input.rows()) return result;
  const auto best = common::argMax(output_);
  result.reserve(best.size());
  for (const auto& b : best) result.push_back(b.first == targetClass_);
  return result;
}

}  // namespace snet
