// The one inner loop behind every matrix-vector product of the network library: sums of row-by-vector
// products, four rows at a time so each load of a vector value serves four rows. Each row's sum still
// runs over the columns in order, in single precision, so the grouping never changes a result.
#ifndef DOCUMENT_SNET_COMMON_ROW_PRODUCTS_H
#define DOCUMENT_SNET_COMMON_ROW_PRODUCTS_H

#include <cstddef>

namespace snet {
namespace common {

// For each of rows rows i of m (row length columns): out[i] += scale(i, sum over j of m(i, j) * v[j]).
template <typename Scale>
inline void addRowProducts(float* out, const float* m, unsigned rows, unsigned columns, const float* v,
                           Scale scale) {
  unsigned i = 0;
  for (; i + 4 <= rows; i += 4) {
    const float* r0 = m + std::size_t(i) * columns;
    const float* r1 = r0 + columns;
    const float* r2 = r1 + columns;
    const float* r3 = r2 + columns;
    float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
    for (unsigned j = 0; j < columns; ++j) {
      const float x = v[j];
      s0 += r0[j] * x;
      s1 += r1[j] * x;
      s2 += r2[j] * x;
      s3 += r3[j] * x;
    }
    out[i] += scale(i, s0);
    out[i + 1] += scale(i + 1, s1);
    out[i + 2] += scale(i + 2, s2);
    out[i + 3] += scale(i + 3, s3);
  }
  for (; i < rows; ++i) {
    const float* r = m + std::size_t(i) * columns;
    float s = 0.0f;
    for (unsigned j = 0; j < columns; ++j) s += r[j] * v[j];
    out[i] += scale(i, s);
  }
}

// The plain product: out[i] += row i of m . v.
inline void addRowProducts(float* out, const float* m, unsigned rows, unsigned columns, const float* v) {
  addRowProducts(out, m, rows, columns, v, [](unsigned, float s) { return s; });
}

}  // namespace common
}  // namespace snet

#endif  // DOCUMENT_SNET_COMMON_ROW_PRODUCTS_H
