// The row-wise arg-max over a network's output: which class each row finds most probable.
#ifndef DOCUMENT_SNET_COMMON_ARG_MAX_H
#define DOCUMENT_SNET_COMMON_ARG_MAX_H

#include <cstdint>
#include <utility>
#include <vector>

#include "document/snet/common/matrix.h"

namespace snet {
namespace common {

// One (column, value) pair per row, in row order. Ties go to the lowest column, and a NaN never
// becomes the best (a NaN in column 0 keeps index 0). A matrix without columns gives no pairs.
std::vector<std::pair<std::uint32_t, float>> argMax(const Matrix& m);

}  // namespace common
}  // namespace snet

#endif  // DOCUMENT_SNET_COMMON_ARG_MAX_H
