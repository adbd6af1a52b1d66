// The hand-built layout models, written with the sbf writer.
#include "document/tests/layout_models.h"

#include <random>

#include "document/tests/network_fixtures.h"
#include "document/snet/format/sbf_writer.h"

namespace layout_models {
namespace {

using snet::common::Matrix;
using snet::common::Vector;

constexpr unsigned kFeatures = 16;

// A dense layer of two classes over the features, each class reading one feature with a weight.
std::string twoClassDense(const char* name, unsigned feature0, float w0, unsigned feature1, float w1,
                          const Vector& bias) {
  Matrix w(2, kFeatures);
  w.assign(Vector(kFeatures, 0.0f));
  w.at(0, feature0) = w0;
  w.at(1, feature1) = w1;
  return snet::format::SbfWriter(name).dense(w, bias).softmax().network();
}

}  // namespace

std::string realisticNetwork(unsigned seed) {
  namespace t = snet::testing;
  std::mt19937 rng(seed);
  return snet::format::SbfWriter("realistic")
      .gru(true, t::randomGru(rng, 64, kFeatures))
      .gru(false, t::randomGru(rng, 64, kFeatures))
      .skipList({})
      .gru(true, t::randomGru(rng, 64, 64))
      .gru(false, t::randomGru(rng, 64, 64))
      .dense(t::randomMatrix(rng, 2, 64), t::randomVector(rng, 2))
      .softmax()
      .network();
}

// Feature numbers below count from 0: feature 11 is column 10, feature 3 column 2.
std::string textNetwork() { return twoClassDense("text", 10, -1.0f, 10, 1.0f, Vector{0, 0}); }

std::string groupingNetwork() { return twoClassDense("grouping", 2, 0.0f, 2, 1.0f, Vector{0.5, 0}); }

std::string model() { return textNetwork() + groupingNetwork(); }

std::string realisticModel() { return realisticNetwork(11) + realisticNetwork(12); }

}  // namespace layout_models
