// Serialises a relation model description into its block format.
#include "charengine/writer/sgm_rel_writer.h"

#include <cstring>

namespace mhw {

std::vector<uint32_t> writeRelationModel(const RelationModel& m) {
  std::vector<uint32_t> words;
  words.reserve(51272 / 4);
  auto put = [&](const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      uint32_t w;
      std::memcpy(&w, &values[i], 4);  // the engine's targets are little-endian, like this host
      words.push_back(w);
    }
  };
  put(m.offsets, 9);
  put(m.scales, 9);
  for (const RelationModelClass& c : m.classes) {
    put(c.weightTerms, 64);
    put(&c.means[0][0], 64 * 9);
    put(&c.inverseVariances[0][0], 64 * 9);
    put(c.constantTerms, 64);
  }
  return words;
}

}  // namespace mhw
