// Small valid models for tests: every section present and consistent, so that one change makes one
// check fail.
#ifndef CHARENGINE_TESTING_MODEL_FIXTURES_H
#define CHARENGINE_TESTING_MODEL_FIXTURES_H

#include <cstdint>
#include <vector>

#include "charengine/mhw_records.h"
#include "charengine/writer/mhw_model_writer.h"

namespace mhw_test {

// A work area that owns its memory, aligned for the header's pointers.
struct Area {
  std::vector<uint64_t> memory;
  MHW_GLOBAL_PARAMETER_SET* area;
  explicit Area(int32_t bytes)
      : memory((bytes + 7) / 8), area(reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(memory.data())) {}
  int32_t size() const { return static_cast<int32_t>(memory.size() * 8); }
};

// Two classes ('1' with two prototypes, '2' with one), E = H = 4, a zero transform (every character
// projects to the zero vector, so distances are known exactly), one cluster per class.
inline mhw::RecogLibraryModel tinyLibrary() {
  mhw::RecogLibraryModel s;
  s.type = 1;
  s.reducedDim = 4;
  s.centreDim = 4;
  s.subspaceCount = 4;  // == |E|: no subspace section
  s.classCodes = {0x31, 0x32};
  s.classMasks = {1, 2};
  s.protoClass = {0, 0, 1};
  s.plainProtos = {5, 5, 0, 0,  /* class '1', squared distance 50 */
                   6, 2, 0, 0,  /* class '1', 40 */
                   7, 0, 0, 0}; /* class '2', 49 */
  s.transform16.assign(4 * 784, 0);
  s.transformOffset = 0;
  s.plainCentres = {5, 3, 0, 0, 7, 0, 0, 0};
  s.clusterMasks = {1, 2};
  s.clusterStarts = {0, 2, 3};
  s.members = {0, 1, 2};
  return s;
}

// Adds a subspace section (G = 1 < E) to a library of N classes.
inline void addSubspace(mhw::RecogLibraryModel& s) {
  const size_t n = s.classCodes.size(), e = static_cast<size_t>(s.reducedDim);
  s.subspaceCount = 1;
  s.classMeans.assign(n * e, 0);
  s.eigenWeights.assign(n, 1);
  s.eigenvectors.assign(n * e, 1);
  s.classConstants.assign(n, 0);
  s.subspaceScaleV = 256;
  s.subspaceScaleW = 127;
  s.subspaceDivisorX = 1.0f;
}

// Adds a mixture section over the reduced vector (R = E), one component per class.
inline void addMixture(mhw::RecogLibraryModel& s) {
  const size_t n = s.classCodes.size(), e = static_cast<size_t>(s.reducedDim);
  s.mixtureDim = s.reducedDim;
  s.componentCounts.assign(n, 1);
  s.means.assign(n * e, 0);
  s.deviations.assign(n * e, 10);
  s.weights.assign(n, 0);
}

// H1 = H2 = H3 = 2 hidden units, two classes.
inline mhw::DbnModel tinyDbn() {
  mhw::DbnModel d;
  d.hidden1 = d.hidden2 = d.hidden3 = 2;
  d.codes = {0x61, 0x62};
  d.w1.assign(784 * 2, 0);
  d.b1 = {0, 0};
  d.w2 = {1, 0, 0, 1};
  d.b2 = {0, 0};
  d.w3 = {1, 0, 0, 1};
  d.b3 = {0, 0};
  d.w4 = {1, 0, 0, 1};
  d.b4 = {0, 0};
  for (int i = 0; i < 4; ++i) d.inputScales[i] = d.biasScales[i] = 1000;
  return d;
}

}  // namespace mhw_test

#endif  // CHARENGINE_TESTING_MODEL_FIXTURES_H
