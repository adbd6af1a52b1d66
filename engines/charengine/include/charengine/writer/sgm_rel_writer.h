// Writer of the spatial-relation model block (nine feature offsets and scales, then ten classes of 64
// diagonal Gaussian components), from an in-memory description. Tests build small models with it;
// training builds the shipped one.
#ifndef CHARENGINE_WRITER_SGM_REL_WRITER_H
#define CHARENGINE_WRITER_SGM_REL_WRITER_H

#include <cstdint>
#include <vector>

namespace mhw {

struct RelationModelClass {
  float weightTerms[64] = {};
  float means[64][9] = {};
  float inverseVariances[64][9] = {};
  float constantTerms[64] = {};
};

struct RelationModel {
  float offsets[9] = {};
  float scales[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  RelationModelClass classes[10];
};

// The 51,272-byte block, little-endian, as 32-bit words so that it starts on a 4-byte boundary.
std::vector<uint32_t> writeRelationModel(const RelationModel& model);

}  // namespace mhw

#endif  // CHARENGINE_WRITER_SGM_REL_WRITER_H
