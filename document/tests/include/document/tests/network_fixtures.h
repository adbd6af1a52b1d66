// Random GRU weights for tests and benchmarks, and a double-precision evaluation of a GRU written
// from the gate equations (not from the library's code) to compare the library against.
#ifndef DOCUMENT_TESTS_NETWORK_FIXTURES_H
#define DOCUMENT_TESTS_NETWORK_FIXTURES_H

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "document/snet/common/gru.h"
#include "document/snet/format/sbf_writer.h"

namespace snet {
namespace testing {

using Rows = std::vector<std::vector<double>>;

inline common::Matrix randomMatrix(std::mt19937& rng, unsigned rows, unsigned columns, float scale = 0.5f) {
  std::uniform_real_distribution<float> value(-scale, scale);
  common::Matrix m(rows, columns);
  for (unsigned k = 0; k < rows * columns; ++k) m.data()[k] = value(rng);
  return m;
}

inline common::Vector randomVector(std::mt19937& rng, unsigned n, float scale = 0.5f) {
  std::uniform_real_distribution<float> value(-scale, scale);
  common::Vector v(n, 0.0f);
  for (unsigned i = 0; i < n; ++i) v[i] = value(rng);
  return v;
}

// Weights of a GRU with state size h over rows of width d.
inline format::SbfGruWeights randomGru(std::mt19937& rng, unsigned h, unsigned d) {
  format::SbfGruWeights w;
  for (auto* g : {&w.update, &w.reset, &w.candidate}) {
    g->inputWeights = randomMatrix(rng, h, d);
    g->recurrentWeights = randomMatrix(rng, h, h);
    g->bias = randomVector(rng, h);
  }
  w.initialState = randomVector(rng, h);
  return w;
}

// The library's GRU built straight from stream-ordered weights, with the standard activations.
inline std::shared_ptr<common::GRU> makeGru(const format::SbfGruWeights& w) {
  auto gate = [](const format::SbfGruWeights::Gate& g, common::VectorFunction* f) {
    common::GRU::Gate out;
    out.bias = g.bias;
    out.inputWeights = g.inputWeights;
    out.recurrentWeights = g.recurrentWeights;
    out.activation.reset(f);
    return out;
  };
  return std::make_shared<common::GRU>(gate(w.reset, common::VectorFunction::logictic()),
                                       gate(w.update, common::VectorFunction::logictic()),
                                       gate(w.candidate, common::VectorFunction::tanh(1.0f, 1.0f)), w.initialState);
}

inline Rows toRows(const common::Matrix& m) {
  Rows rows(m.rows(), std::vector<double>(m.columns()));
  for (unsigned i = 0; i < m.rows(); ++i)
    for (unsigned j = 0; j < m.columns(); ++j) rows[i][j] = m.at(i, j);
  return rows;
}

// W x + b for one gate, in double.
inline std::vector<double> affine(const common::Matrix& w, const common::Vector& b, const std::vector<double>& x) {
  std::vector<double> out(w.rows());
  for (unsigned i = 0; i < w.rows(); ++i) {
    double s = b[i];
    for (unsigned j = 0; j < w.columns(); ++j) s += double(w.at(i, j)) * x[j];
    out[i] = s;
  }
  return out;
}

// The states of a GRU run over the rows, forwards or backwards: r = sigma(W_r x + b_r + U_r h),
// z = sigma(W_z x + b_z + U_z h), n = tanh(W_n x + b_n + r * (U_n h)), h' = z * n + (1 - z) * h.
inline Rows referenceGru(const format::SbfGruWeights& w, const Rows& input, bool forward) {
  const unsigned h = w.initialState.size();
  common::Vector noBias(h, 0.0f);
  std::vector<double> state(h);
  for (unsigned i = 0; i < h; ++i) state[i] = w.initialState[i];
  Rows out(input.size());
  for (std::size_t k = 0; k < input.size(); ++k) {
    const std::size_t t = forward ? k : input.size() - 1 - k;
    const auto xr = affine(w.reset.inputWeights, w.reset.bias, input[t]);
    const auto xz = affine(w.update.inputWeights, w.update.bias, input[t]);
    const auto xn = affine(w.candidate.inputWeights, w.candidate.bias, input[t]);
    const auto ur = affine(w.reset.recurrentWeights, noBias, state);
    const auto uz = affine(w.update.recurrentWeights, noBias, state);
    const auto un = affine(w.candidate.recurrentWeights, noBias, state);
    std::vector<double> next(h);
    for (unsigned i = 0; i < h; ++i) {
      const double r = 1.0 / (1.0 + std::exp(-(xr[i] + ur[i])));
      const double z = 1.0 / (1.0 + std::exp(-(xz[i] + uz[i])));
      const double n = std::tanh(xn[i] + r * un[i]);
      next[i] = z * n + (1 - z) * state[i];
    }
    state = next;
    out[t] = state;
  }
  return out;
}

}  // namespace testing
}  // namespace snet

#endif  // DOCUMENT_TESTS_NETWORK_FIXTURES_H
