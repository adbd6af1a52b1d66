// Row-wise arg-max with first-wins ties.
#include "document/snet/common/arg_max.h"

namespace snet {
namespace common {

std::vector<std::pair<std::uint32_t, float>> argMax(const Matrix& m) {
  std::vector<std::pair<std::uint32_t, float>> result;
  // Without columns a row has no first value to start from, so the result is empty even if rows
  // exist.
  if (m.columns() == 0) return result;
  result.reserve(m.rows());
  for (unsigned i = 0; i < m.rows(); ++i) {
    std::uint32_t best = 0;
    float value = m.at(i, 0);
    for (unsigned j = 1; j < m.columns(); ++j) {
      // Row {2, 5, 5} gives (1, 5), since the second 5 is not greater.
      if (m.at(i, j) > value) {
        best = j;
        value = m.at(i, j);
      }
    }
    result.emplace_back(best, value);
  }
  return result;
}

}  // namespace common
}  // namespace snet
