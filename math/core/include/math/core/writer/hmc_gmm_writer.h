// Writer of the symbol-GMM block, and the fitting of its normalisation and of one diagonal Gaussian
// per set from raw group features. Tests build small models with it; training builds the shipped one
// from the features hmcScoreStrokeGroupsWithFeatures dumps.
#ifndef MATH_CORE_WRITER_HMC_GMM_WRITER_H
#define MATH_CORE_WRITER_HMC_GMM_WRITER_H

#include <array>
#include <cstdint>
#include <vector>

namespace hmc {

constexpr int kGmmFeatures = 46;
using GmmVector = std::array<float, kGmmFeatures>;

// One component: the distance of x is normTerm - weightTerm + sum (x - mean)^2 x precision.
struct GmmComponent {
  float weightTerm = 0, normTerm = 0;
  GmmVector mean{}, precision{};
};

struct GmmModel {
  GmmVector featureMean{}, featureScale{};
  std::vector<GmmComponent> nonSymbols;  // at most 1500; the rest are written as spares that never win
  std::vector<GmmComponent> symbols;
};

// The 1,128,368-byte block, as 32-bit words so that it starts 4-aligned.
std::vector<uint32_t> writeGmmBlock(const GmmModel& model);

// The 46 scored features of 75 raw ones (raw index order of the scorer).
GmmVector scoredFeatures(const int16_t* raw);
// Mean and 1 / standard deviation of each scored feature over the samples, ignoring values of 10000
// (which score as 0 anyway); a constant feature gets scale 1.
void fitNormalisation(const std::vector<GmmVector>& samples, GmmModel& model);
// One diagonal Gaussian over normalised samples: precision 1 / (2 variance), norm term the sum of
// log variances / 2 (both with a variance floor), weight term 0.
GmmComponent fitComponent(const std::vector<GmmVector>& samples, const GmmModel& model);

}  // namespace hmc

#endif  // MATH_CORE_WRITER_HMC_GMM_WRITER_H
