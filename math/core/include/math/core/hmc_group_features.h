// The preparation and the raw features of the stroke groups, apart from their scoring: the scorer and
// the training tools of the symbol GMM compute features with the same code.
#ifndef MATH_CORE_HMC_GROUP_FEATURES_H
#define MATH_CORE_HMC_GROUP_FEATURES_H

#include <cstdint>
#include <memory>

#include "math/core/hmc_gmm.h"

namespace hmc {

class StrokeGroups {
 public:
  // lists ([start][size - 1], 128 x 6) and boxes (strokeCount + 1 records) receive what prepare finds.
  StrokeGroups(const HMC_INK_CONTEXT* context, HMC_STROKE_BOX* boxes, MHW_GLOBAL_PARAMETER_SET* area,
               HMC_GROUP_CANDIDATES (*lists)[6]);
  ~StrokeGroups();
  StrokeGroups(const StrokeGroups&) = delete;
  StrokeGroups& operator=(const StrokeGroups&) = delete;

  // Stroke boxes, the reference size, the resampled ink, the stroke distances and the recognition of
  // every group. Returns the stroke count, or 0 when there are fewer than two strokes (then only the
  // group of the whole ink is recognized).
  int prepare(int32_t* ref);
  // The 75 raw features of the group of size (1 to 6) strokes from start, after prepare; false, with
  // every feature 10000, when the group is rejected (wide, with a large inner gap).
  bool features(int start, int size, int16_t* raw);

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace hmc

#endif  // MATH_CORE_HMC_GROUP_FEATURES_H
