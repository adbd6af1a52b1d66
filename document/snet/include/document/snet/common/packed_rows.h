// A weight matrix regrouped for the products that run once per time step and stroke: panels of four
// rows stored column by column, so that four rows advance together with one vector load and one
// vector multiply-add per column. Each row's sum still runs over the columns in order in single
// precision, with the product rounded before the addition, so results equal the plain row-by-row
// products bit for bit; only the work is grouped.
#ifndef DOCUMENT_SNET_COMMON_PACKED_ROWS_H
#define DOCUMENT_SNET_COMMON_PACKED_ROWS_H

#include <cstring>
#include <vector>

#include "document/snet/common/matrix.h"

namespace snet {
namespace common {

class PackedRows {
 public:
  PackedRows() = default;
  // Copies m's values; later changes to m are not seen. Weights never change once a layer is built.
  explicit PackedRows(const Matrix& m);

  unsigned rows() const { return rows_; }
  unsigned columns() const { return columns_; }

  // For every row i: out[i] += scale(i, row i . v), v holding columns() values.
  template <typename Scale>
  void addProducts(float* out, const float* v, Scale scale) const;
  void addProducts(float* out, const float* v) const {
    addProducts(out, v, [](unsigned, float s) { return s; });
  }

 private:
  using Lanes = float __attribute__((vector_size(16)));
  static constexpr unsigned kPanel = 4;  // rows per panel, one per lane

  static Lanes load(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }

  template <typename Scale>
  static void store(float* out, unsigned row, unsigned rows, Lanes sums, Scale& scale) {
    for (unsigned k = 0; k < kPanel && row + k < rows; ++k) out[row + k] += scale(row + k, sums[k]);
  }

  unsigned rows_ = 0;
  unsigned columns_ = 0;
  // Panel p, column j, lane k holds row 4p + k, column j; rows past the end of the matrix hold 0.
  std::vector<float> panels_;
};

template <typename Scale>
void PackedRows::addProducts(float* out, const float* v, Scale scale) const {
  const unsigned panels = (rows_ + kPanel - 1) / kPanel;
  const std::size_t panelSize = std::size_t(kPanel) * columns_;
  const float* base = panels_.data();
  unsigned p = 0;
  // Four panels at a time: four independent sums per lane keep the adder busy.
  for (; p + 4 <= panels; p += 4) {
    const float* q0 = base + p * panelSize;
    const float* q1 = q0 + panelSize;
    const float* q2 = q1 + panelSize;
    const float* q3 = q2 + panelSize;
    Lanes s0 = {0, 0, 0, 0}, s1 = s0, s2 = s0, s3 = s0;
    for (unsigned j = 0; j < columns_; ++j) {
      const Lanes x = {v[j], v[j], v[j], v[j]};
      s0 += load(q0 + kPanel * j) * x;
      s1 += load(q1 + kPanel * j) * x;
      s2 += load(q2 + kPanel * j) * x;
      s3 += load(q3 + kPanel * j) * x;
    }
    store(out, p * kPanel, rows_, s0, scale);
    store(out, (p + 1) * kPanel, rows_, s1, scale);
    store(out, (p + 2) * kPanel, rows_, s2, scale);
    store(out, (p + 3) * kPanel, rows_, s3, scale);
  }
  for (; p < panels; ++p) {
    const float* q = base + p * panelSize;
    Lanes s = {0, 0, 0, 0};
    for (unsigned j = 0; j < columns_; ++j) {
      const Lanes x = {v[j], v[j], v[j], v[j]};
      s += load(q + kPanel * j) * x;
    }
    store(out, p * kPanel, rows_, s, scale);
  }
}

}  // namespace common
}  // namespace snet

#endif  // DOCUMENT_SNET_COMMON_PACKED_ROWS_H
