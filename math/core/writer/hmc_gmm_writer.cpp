// The symbol-GMM block and its fitting.
#include "math/core/writer/hmc_gmm_writer.h"

#include <cmath>
#include <cstring>

#include "math/core/hmc_gmm.h"

namespace hmc {

namespace {

// A spare component's norm term: its first partial sum already exceeds any best distance (1e10 at
// the most), so it is abandoned at once.
constexpr float kSpareNorm = 1e30f;
constexpr float kVarianceFloor = 1e-3f;

// A missing feature becomes 0, the value to which the feature's own mean is mapped.
float normalised(float v, const GmmModel& m, int k) {
  return v == HMC_FEATURE_NONE ? 0.0f : (v - m.featureMean[k]) * m.featureScale[k];
}

}  // namespace

// Layout in floats: 46 means, 46 scales, then two sets, each of 1500 weights, 1500 x 46 means,
// 1500 x 46 precisions and 1500 norm terms. One set takes 141,000 floats, so the second starts at
// 92 + 141,000 = 141,092, which is 564368 / 4.
std::vector<uint32_t> writeGmmBlock(const GmmModel& model) {
  std::vector<float> f(HMC_GMM_BLOCK_BYTES / 4, 0.0f);
  std::memcpy(&f[0], model.featureMean.data(), sizeof(float) * kGmmFeatures);
  std::memcpy(&f[46], model.featureScale.data(), sizeof(float) * kGmmFeatures);
  auto writeSet = [&](size_t at, const std::vector<GmmComponent>& set) {
    const size_t weight = at, means = at + 1500, precisions = means + 1500 * 46, norm = precisions + 1500 * 46;
    for (size_t j = 0; j < 1500; ++j) {
      // Components past the 1500th are not written.
      if (j < set.size()) {
        f[weight + j] = set[j].weightTerm;
        f[norm + j] = set[j].normTerm;
        std::memcpy(&f[means + j * 46], set[j].mean.data(), sizeof(float) * 46);
        std::memcpy(&f[precisions + j * 46], set[j].precision.data(), sizeof(float) * 46);
      } else {
        f[norm + j] = kSpareNorm;
      }
    }
  };
  writeSet(368 / 4, model.nonSymbols);
  writeSet(564368 / 4, model.symbols);
  std::vector<uint32_t> words(f.size());
  std::memcpy(words.data(), f.data(), f.size() * 4);  // the host is little-endian, as the block is
  return words;
}

GmmVector scoredFeatures(const int16_t* raw) {
  GmmVector x;
  for (int k = 0; k < kGmmFeatures; ++k) x[k] = raw[hmcGmmFeatureIndex[k]];
  return x;
}

// Missing values are left out of a feature's statistics; a feature without a single value gets
// mean 0 and scale 1.
void fitNormalisation(const std::vector<GmmVector>& samples, GmmModel& model) {
  for (int k = 0; k < kGmmFeatures; ++k) {
    double sum = 0, squares = 0;
    int n = 0;
    for (const GmmVector& s : samples)
      if (s[k] != HMC_FEATURE_NONE) {
        sum += s[k];
        squares += double{s[k]} * s[k];
        ++n;
      }
    const double mean = n > 0 ? sum / n : 0;
    const double variance = n > 0 ? squares / n - mean * mean : 0;
    model.featureMean[k] = static_cast<float>(mean);
    // A nearly constant feature keeps scale 1, since dividing by a deviation close to 0 would blow
    // up its noise.
    model.featureScale[k] = variance > 1e-6 ? static_cast<float>(1.0 / std::sqrt(variance)) : 1.0f;
  }
}

// Needs the normalisation already in the model, because the component is fitted in normalised
// units. Missing values count here as 0 instead of being skipped, and weightTerm is not set.
GmmComponent fitComponent(const std::vector<GmmVector>& samples, const GmmModel& model) {
  GmmComponent c;
  for (int k = 0; k < kGmmFeatures; ++k) {
    double sum = 0, squares = 0;
    for (const GmmVector& s : samples) {
      const double x = normalised(s[k], model, k);
      sum += x;
      squares += x * x;
    }
    const double n = samples.empty() ? 1.0 : static_cast<double>(samples.size());
    const double mean = sum / n;
    // The floor keeps the logarithm finite and caps the precision at 0.5 / 0.001 = 500. An empty
    // sample list ends at that cap too, with mean 0.
    const double variance = std::max<double>(kVarianceFloor, squares / n - mean * mean);
    c.mean[k] = static_cast<float>(mean);
    c.precision[k] = static_cast<float>(0.5 / variance);
    c.normTerm += static_cast<float>(0.5 * std::log(variance));
  }
  return c;
}

}  // namespace hmc
