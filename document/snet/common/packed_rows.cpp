// Regrouping a matrix into four-row panels.
#include "document/snet/common/packed_rows.h"

namespace snet {
namespace common {

PackedRows::PackedRows(const Matrix& m)
    : rows_(m.rows()),
      columns_(m.columns()),
      panels_(std::size_t((m.rows() + kPanel - 1) / kPanel) * kPanel * m.columns(), 0.0f) {
  // Without columns there is nothing to regroup, however many rows a model announces (billions of
  // empty rows cost no bytes in a model file).
  if (columns_ == 0) return;
  for (unsigned i = 0; i < rows_; ++i) {
    float* panel = panels_.data() + std::size_t(i / kPanel) * kPanel * columns_;
    for (unsigned j = 0; j < columns_; ++j) panel[std::size_t(kPanel) * j + i % kPanel] = m.at(i, j);
  }
}

}  // namespace common
}  // namespace snet
