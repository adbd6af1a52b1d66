// The symbol GMM's group score prepared once for the many groups of one request: scores equal to
// hmcGmmScore's, bit for bit, in less time.
#ifndef MATH_CORE_HMC_GMM_SCORER_H
#define MATH_CORE_HMC_GMM_SCORER_H

#include <cstdint>
#include <vector>

#include "math/core/hmc_gmm.h"

namespace hmc {

// hmcGmmScore takes each set's components one at a time, every one a chain of 46 additions that
// is abandoned once it cannot win. The scorer takes the first kLeadFeatures of four components at
// once (each component's sum still in its own order, so every partial sum is the scan's), and only
// the components still able to win go on one at a time from there. It copies those leading means
// and precisions into blocks of four (about 780 KB); the model must outlive it and not change.
// The first kProbeFeatures of every block, read for every group, lie in one run (each feature's
// means beside its precisions), so that pass streams one array; the rest of the lead, read only
// for blocks still in play, lies in another.
//
// Where no precision of a set is negative, every component's partial sums only grow, so a component
// is kept by the scan exactly when its final sum is below the best of those before it, and the
// set's distance is the least final sum whatever the order: the scorer then takes a near-best
// component first (the least sum over the first kProbeFeatures features) and scans the others
// against its final sum, which drops most of them at once.
class GmmScorer {
 public:
  static constexpr int kLanes = 4;
  static constexpr int kLeadFeatures = 32;
  // Three quarters of the lead: the probe pass has no branch, and its longer sums drop more blocks
  // before the one-at-a-time part than 8 or 16 features did (faster as a whole; 32 leaves no rest).
  static constexpr int kProbeFeatures = 24;

  // Groups scored together by scoreBatch: each block's leading terms are read once for all of them.
  static constexpr int kBatch = 4;

  explicit GmmScorer(const HMC_GMM_MODEL* model);
  // hmcGmmScore(model, raw).
  int32_t score(const int16_t* raw) const;
  // score(raw[g]) into out[g] for g < count (1..kBatch), each the same value score gives alone.
  void scoreBatch(const int16_t (*raw)[HMC_RAW_FEATURES], int count, int32_t* out) const;
  // hmcGmmSetDistance(model, set, x).
  int32_t setDistance(int set, const float* x) const;

  // One value per lane on a 16-byte boundary, so vector code loads it as one operand.
  struct alignas(16) Quad {
    float lane[kLanes];
  };
  // One feature of four components: their means and precisions.
  struct Term {
    Quad mean, precision;
  };

 private:
  struct Set {
    const float* means;       // [component][46], the model's
    const float* precisions;  // [component][46], the model's
    std::vector<Quad> start;  // [block]: norm - weight per lane, +inf for lanes past the last
    std::vector<Term> probe;  // [block * kProbeFeatures + feature]
    std::vector<Term> rest;   // [block * (kLeadFeatures - kProbeFeatures) + feature - kProbeFeatures]
    bool orderFree = false;                    // no precision is negative
  };
  float best(const Set& s, const float* x) const;
  // The least sums of G points (leastSum of each) from one pass over the blocks' leading terms.
  template <int G>
  void leastSums(const Set& s, const float* const* x, float* out) const;
  float leastSum(const Set& s, const float* x) const;

  const HMC_GMM_MODEL* model_;
  Set sets_[2];
};

}  // namespace hmc

#endif  // MATH_CORE_HMC_GMM_SCORER_H
