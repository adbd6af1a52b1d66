// The symbol-GMM binding, its two-set distance, the zone histogram and the model's data tables.
#include "math/core/hmc_gmm.h"

#include "math/core/hmc_gmm_scorer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "math/core/hmc_code_stroke.inc"

extern "C" {

const uint16_t codeStroke[HMC_CODE_STROKE_ROWS_COUNT][7] = {HMC_CODE_STROKE_ROWS{0, 0, 0, 0, 0, 0, 0}};

const uint8_t hmcGmmFeatureIndex[HMC_GMM_FEATURES] = {0,  1,  2,  3,  4,  5,  6,  8,  9,  14, 18, 19, 22, 24, 25, 26,
                                                      29, 30, 31, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 46,
                                                      47, 49, 50, 52, 53, 54, 55, 59, 60, 62, 65, 67, 69, 74};

}  // extern "C"

namespace {

struct DirectionTable {
  uint8_t v[21][21];
  constexpr DirectionTable() : v() {}
};

// floor(127 r / sqrt(r^2 + c^2)): the largest q with q^2 (r^2 + c^2) <= (127 r)^2, exact in integers.
constexpr DirectionTable makeDirectionTable() {
  DirectionTable t;
  for (int r = 0; r < 21; ++r)
    for (int c = 0; c < 21; ++c) {
      if (r == 0 && c == 0) continue;
      const long long target = 127LL * r * 127LL * r, norm = 1LL * r * r + 1LL * c * c;
      int q = 0;
      while (1LL * (q + 1) * (q + 1) * norm <= target) ++q;
      t.v[r][c] = static_cast<uint8_t>(q);
    }
  return t;
}
constexpr DirectionTable kDirections = makeDirectionTable();

// The block's sections, in bytes from its start.
constexpr size_t kMeanAt = 0, kScaleAt = 184, kWeight1At = 368, kMeans1At = 6368, kPrecisions1At = 282368,
                 kNorm1At = 558368, kWeight2At = 564368, kMeans2At = 570368, kPrecisions2At = 846368,
                 kNorm2At = 1122368;

// Continues a component's distance as the set's defining scan takes it: from acc, the sum of its
// first `from` features, feature by feature in order, abandoned once the sum is not below best
// (the last feature decides by the final sum). Returns the new best: the sum when it finished
// below best, best otherwise.
inline float finishComponent(float acc, int from, const float* mean, const float* precision, const float* x,
                             float best) {
  int d = from;
  for (; d < HMC_GMM_FEATURES; ++d) {
    const float diff = x[d] - mean[d];
    acc += diff * diff * precision[d];
    // A component is abandoned once it cannot win; the last feature decides by the final sum.
    if (d < HMC_GMM_FEATURES - 1 && !(acc < best)) break;
  }
  return d == HMC_GMM_FEATURES && acc < best ? acc : best;
}

// When every component was abandoned the best stays 1e10, and 1e12 holds in no int: saturate.
int32_t scaledDistance(float best) {
  const double scaled = static_cast<double>(best) * 100.0;
  if (!(scaled < 2147483647.0)) return std::numeric_limits<int32_t>::max();
  if (!(scaled > -2147483648.0)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(scaled);
}

void normalise(const HMC_GMM_MODEL* model, const int16_t* raw, float* x) {
  for (int k = 0; k < HMC_GMM_FEATURES; ++k) {
    const int16_t v = raw[hmcGmmFeatureIndex[k]];
    x[k] = v == HMC_FEATURE_NONE ? 0.0f : (static_cast<float>(v) - model->featureMean[k]) * model->featureScale[k];
  }
}

int32_t scoreOf(int32_t nonSymbols, int32_t symbols) {
  const int64_t score = int64_t{nonSymbols} - symbols;
  if (score > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (score < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(score);
}

}  // namespace

extern "C" {

const uint8_t hmcDirectionTable[21][21] = {
#define ROW(r)                                                                                                  \
  {kDirections.v[r][0],  kDirections.v[r][1],  kDirections.v[r][2],  kDirections.v[r][3],  kDirections.v[r][4],  \
   kDirections.v[r][5],  kDirections.v[r][6],  kDirections.v[r][7],  kDirections.v[r][8],  kDirections.v[r][9],  \
   kDirections.v[r][10], kDirections.v[r][11], kDirections.v[r][12], kDirections.v[r][13], kDirections.v[r][14], \
   kDirections.v[r][15], kDirections.v[r][16], kDirections.v[r][17], kDirections.v[r][18], kDirections.v[r][19], \
   kDirections.v[r][20]}
    ROW(0),  ROW(1),  ROW(2),  ROW(3),  ROW(4),  ROW(5),  ROW(6),  ROW(7),  ROW(8),  ROW(9),  ROW(10),
    ROW(11), ROW(12), ROW(13), ROW(14), ROW(15), ROW(16), ROW(17), ROW(18), ROW(19), ROW(20),
#undef ROW
};

void hmcLoadGmmModel(const void* block, HMC_GMM_MODEL* model) {
  if (model == nullptr) return;
  if (block != nullptr) {
    const auto* b = static_cast<const unsigned char*>(block);
    auto at = [b](size_t offset) { return reinterpret_cast<const float*>(b + offset); };
    model->block = b;
    model->featureMean = at(kMeanAt);
    model->featureScale = at(kScaleAt);
    model->weightTerm1 = at(kWeight1At);
    model->means1 = at(kMeans1At);
    model->precisions1 = at(kPrecisions1At);
    model->normTerm1 = at(kNorm1At);
    model->weightTerm2 = at(kWeight2At);
    model->means2 = at(kMeans2At);
    model->precisions2 = at(kPrecisions2At);
    model->normTerm2 = at(kNorm2At);
  }
  model->reserved = 0;
  model->componentCount = HMC_GMM_COMPONENTS;
}

void hmcReleaseGmmModel(HMC_GMM_MODEL* model) {
  if (model != nullptr) std::memset(model, 0, sizeof *model);
}

int32_t hmcGmmSetDistance(const HMC_GMM_MODEL* model, int set, const float* x) {
  const float* weight = set == 1 ? model->weightTerm1 : model->weightTerm2;
  const float* means = set == 1 ? model->means1 : model->means2;
  const float* precisions = set == 1 ? model->precisions1 : model->precisions2;
  const float* norm = set == 1 ? model->normTerm1 : model->normTerm2;
  float best = 1e10f;
  for (int j = 0; j < HMC_GMM_COMPONENTS; ++j) {
    const float* mean = means + j * HMC_GMM_FEATURES;
    const float* precision = precisions + j * HMC_GMM_FEATURES;
    best = finishComponent(norm[j] - weight[j], 0, mean, precision, x, best);
  }
  return scaledDistance(best);
}

int32_t hmcGmmScore(const HMC_GMM_MODEL* model, const int16_t* raw) {
  float x[HMC_GMM_FEATURES];
  normalise(model, raw, x);
  return scoreOf(hmcGmmSetDistance(model, 1, x), hmcGmmSetDistance(model, 2, x));
}

void hmcZoneHistogram(const uint16_t* points, int count, HMC_RECT box, double f, uint16_t* counters) {
  for (int k = 0; k < 9; ++k) counters[k] = 0;
  const int cx = static_cast<int>(f * ((box.left + box.right) / 2));
  const int cy = static_cast<int>(f * ((box.top + box.bottom) / 2));
  int w = static_cast<int>(f * (box.right - box.left));
  int h = static_cast<int>(f * (box.bottom - box.top));
  if (w < 6) w = 6;
  if (h < 6) h = 6;
  const int w6 = w / 6, w2 = w / 2, h6 = h / 6, h2 = h / 2;
  for (int i = 0; i < count; ++i) {
    if (points[2 * i] == 0xFFFF) continue;
    const int dx = points[2 * i] - cx, dy = points[2 * i + 1] - cy;
    int column, row;
    if (w6 < dx && dx <= w2) {
      column = 2;
    } else if (-w6 <= dx && dx <= w6) {
      column = 1;
    } else if (-w2 <= dx && dx < -w6) {
      column = 0;
    } else {
      continue;
    }
    if (column > 0) {
      if (-h2 <= dy && dy < -h6) row = 0;
      else if (-h6 <= dy && dy <= h6) row = 1;
      else if (h6 < dy && dy <= h2) row = 2;
      else continue;
    } else {
      // The left column's rows close on the other side.
      if (-h2 <= dy && dy < -h6) row = 0;
      else if (-h6 <= dy && dy < h6) row = 1;
      else if (h6 <= dy && dy < h2) row = 2;
      else continue;
    }
    ++counters[3 * row + column];
  }
}

}  // extern "C"

namespace hmc {

namespace {
constexpr int kBlocks = (HMC_GMM_COMPONENTS + GmmScorer::kLanes - 1) / GmmScorer::kLanes;
static_assert(GmmScorer::kLeadFeatures < HMC_GMM_FEATURES - 1, "the lead ends before the last feature's rule");
static_assert(GmmScorer::kLanes == 4, "lane masks are 4 bits, vectors 16 bytes");
static_assert(GmmScorer::kProbeFeatures % 8 == 0 && GmmScorer::kProbeFeatures < GmmScorer::kLeadFeatures &&
                  GmmScorer::kLeadFeatures % 4 == 0,
              "the probe is taken in steps of eight features, the rest of the lead in steps of four");
constexpr unsigned kAllLanes = 0xF;

// Four floats operated on lane by lane, each lane an ordinary IEEE single (so every lane's sum is
// what scalar code gives). GCC and Clang map the vector type onto the target's vector registers;
// other compilers get the plain array, with the same results.
#if defined(__GNUC__)
typedef float Lanes __attribute__((vector_size(GmmScorer::kLanes * sizeof(float))));
inline Lanes larger(Lanes a, Lanes b) { return a > b ? a : b; }
inline Lanes smaller(Lanes a, Lanes b) { return a < b ? a : b; }
typedef int32_t LaneMask __attribute__((vector_size(GmmScorer::kLanes * sizeof(int32_t))));
inline unsigned lanesBelow(Lanes a, Lanes b) {
#if defined(__SSE__)
  return static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(a, b)));  // the same bits in one step
#else
  const LaneMask bits = (a < b) & LaneMask{1, 2, 4, 8};
  return static_cast<unsigned>(bits[0] | bits[1] | bits[2] | bits[3]);
#endif
}
inline unsigned lanesEqual(Lanes a, Lanes b) {
  const LaneMask bits = (a == b) & LaneMask{1, 2, 4, 8};
  return static_cast<unsigned>(bits[0] | bits[1] | bits[2] | bits[3]);
}
inline int lowestLane(unsigned m) { return __builtin_ctz(m); }
#else
struct Lanes {
  float v[GmmScorer::kLanes];
  float operator[](int l) const { return v[l]; }
};
inline Lanes operator-(Lanes a, Lanes b) { for (int l = 0; l < GmmScorer::kLanes; ++l) a.v[l] -= b.v[l]; return a; }
inline Lanes operator*(Lanes a, Lanes b) { for (int l = 0; l < GmmScorer::kLanes; ++l) a.v[l] *= b.v[l]; return a; }
inline Lanes& operator+=(Lanes& a, Lanes b) { for (int l = 0; l < GmmScorer::kLanes; ++l) a.v[l] += b.v[l]; return a; }
inline Lanes larger(Lanes a, Lanes b) { for (int l = 0; l < GmmScorer::kLanes; ++l) a.v[l] = a.v[l] > b.v[l] ? a.v[l] : b.v[l]; return a; }
inline Lanes smaller(Lanes a, Lanes b) { for (int l = 0; l < GmmScorer::kLanes; ++l) a.v[l] = a.v[l] < b.v[l] ? a.v[l] : b.v[l]; return a; }
inline unsigned lanesBelow(Lanes a, Lanes b) {
  unsigned m = 0;
  for (int l = 0; l < GmmScorer::kLanes; ++l) m |= (a.v[l] < b.v[l] ? 1u : 0u) << l;
  return m;
}
inline unsigned lanesEqual(Lanes a, Lanes b) {
  unsigned m = 0;
  for (int l = 0; l < GmmScorer::kLanes; ++l) m |= (a.v[l] == b.v[l] ? 1u : 0u) << l;
  return m;
}
inline int lowestLane(unsigned m) { int l = 0; while ((m & 1u) == 0) m >>= 1, ++l; return l; }
#endif
// GCC is told the operand is on a 16-byte boundary, so the load folds into the arithmetic that uses it.
// Clang takes the alignment from the reference's type already, and its alignment sanitizer (version 14)
// crashes on the assumption.
inline Lanes load(const GmmScorer::Quad& q) {
  Lanes v;
#if defined(__GNUC__) && !defined(__clang__)
  std::memcpy(&v, __builtin_assume_aligned(q.lane, alignof(GmmScorer::Quad)), sizeof v);
#else
  std::memcpy(&v, q.lane, sizeof v);
#endif
  return v;
}
inline Lanes splat(float f) { return Lanes{f, f, f, f}; }
inline unsigned lanesNaN(Lanes a) {
  unsigned m = 0;
  for (int l = 0; l < GmmScorer::kLanes; ++l) m |= (a[l] != a[l] ? 1u : 0u) << l;
  return m;
}

// Adds features d..d+N-1 to four components' sums, term[k] holding feature d + k, each lane's
// additions in feature order. Unrolled: the loop's own counting cost as much as its arithmetic.
template <int N>
inline Lanes addSteps(Lanes acc, const Lanes* x, const GmmScorer::Term* term, int d) {
#if defined(__GNUC__)
#pragma GCC unroll 8
#endif
  for (int k = 0; k < N; ++k) {
    const Lanes diff = x[d + k] - load(term[k].mean);
    acc += diff * diff * load(term[k].precision);
  }
  return acc;
}
constexpr int kRest = GmmScorer::kLeadFeatures - GmmScorer::kProbeFeatures;
}  // namespace

GmmScorer::GmmScorer(const HMC_GMM_MODEL* model) : model_(model) {
  constexpr int L = kLanes, K = kLeadFeatures, P = kProbeFeatures;
  for (int set = 1; set <= 2; ++set) {
    Set& s = sets_[set - 1];
    const float* weight = set == 1 ? model->weightTerm1 : model->weightTerm2;
    const float* norm = set == 1 ? model->normTerm1 : model->normTerm2;
    s.means = set == 1 ? model->means1 : model->means2;
    s.precisions = set == 1 ? model->precisions1 : model->precisions2;
    // Lanes past the last component start at +inf with zero terms, so they are never below a best.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    s.start.assign(kBlocks, Quad{{kInf, kInf, kInf, kInf}});
    s.probe.assign(kBlocks * P, Term{});
    s.rest.assign(kBlocks * kRest, Term{});
    for (int j = 0; j < HMC_GMM_COMPONENTS; ++j) {
      const int b = j / L, l = j % L;
      s.start[b].lane[l] = norm[j] - weight[j];
      for (int d = 0; d < K; ++d) {
        Term& t = d < P ? s.probe[b * P + d] : s.rest[b * kRest + d - P];
        t.mean.lane[l] = s.means[j * HMC_GMM_FEATURES + d];
        t.precision.lane[l] = s.precisions[j * HMC_GMM_FEATURES + d];
      }
    }
    // A NaN precision is no obstacle: its term is NaN, and a NaN sum is never kept in any order.
    s.orderFree = true;
    for (int i = 0; i < HMC_GMM_COMPONENTS * HMC_GMM_FEATURES; ++i)
      if (s.precisions[i] < 0.0f) s.orderFree = false;
  }
}

#if defined(__GNUC__)
// The scan's loops ran up to 30 % slower with the function at another offset from a 64-byte
// boundary, which any unrelated change elsewhere in the program moves; a fixed start keeps their
// speed from depending on other code.
#define HMC_GMM_HOT_START __attribute__((aligned(64)))
#else
#define HMC_GMM_HOT_START
#endif

// The scan's best over one set. Component j (lane l of block b) is abandoned by the scan at the
// first of its leading features whose partial sum is not below the best left by components
// 0..j-1, so it survives the lead exactly when the largest of its leading partial sums is below
// that best (and none is NaN, which the final partial sum then shows). The lead uses the best
// from before the block, which is no lower, only to drop a block whose every lane is already out.
HMC_GMM_HOT_START float GmmScorer::best(const Set& s, const float* x) const {
  constexpr int L = kLanes, K = kLeadFeatures, P = kProbeFeatures;
  float best = 1e10f;
  for (int b = 0; b < kBlocks; ++b) {
    const Term* probe = s.probe.data() + b * P;
    const Term* rest = s.rest.data() + b * kRest;
    Lanes acc = load(s.start[b]), top = splat(-std::numeric_limits<float>::infinity());
    const Lanes bound = splat(best);
    unsigned live = kAllLanes;
    for (int d = 0; d < K && live != 0; ++d) {
      const Term& t = d < P ? probe[d] : rest[d - P];
      const Lanes diff = splat(x[d]) - load(t.mean);
      acc += diff * diff * load(t.precision);
      top = larger(acc, top);
      if (d % 8 == 7) live = lanesBelow(top, bound);
    }
    if (live == 0) continue;
    live = lanesBelow(top, bound) | lanesNaN(acc);
    for (; live != 0; live &= live - 1) {
      const int l = lowestLane(live);
      const int j = b * L + l;
      if (j >= HMC_GMM_COMPONENTS) break;
      if (!(top[l] < best) || acc[l] != acc[l]) continue;
      best = finishComponent(acc[l], K, s.means + j * HMC_GMM_FEATURES, s.precisions + j * HMC_GMM_FEATURES, x, best);
    }
  }
  return best;
}

// The scan's best over a set whose precisions are none negative. Every term is then non-negative
// (or NaN, which stays NaN), so a component's partial sums never fall: the scan keeps it exactly when
// its final sum is below the best so far, and its best is the least final sum of all components
// (or 1e10), which no order of the components changes. A component's sum over the first features
// is a lower bound of its final sum; the least of these names a component likely to be near the
// best, whose final sum is taken first. Every other component then goes on only while its partial
// sums stay below the best, each sum still the scan's own chain of additions.
//
// G points share the pass over the first features: each block's terms are read once for all of
// them, and their G sums are independent chains the processor runs side by side. Every lane of
// every point still adds its terms in feature order, so each point's sums are its own scan's.
template <int G>
HMC_GMM_HOT_START void GmmScorer::leastSums(const Set& s, const float* const* x, float* out) const {
  constexpr int L = kLanes, K = kLeadFeatures, P = kProbeFeatures, kStep = 4;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  Lanes xs[G][K];  // each feature in every lane
  for (int g = 0; g < G; ++g)
    for (int d = 0; d < K; ++d) xs[g][d] = splat(x[g][d]);
  Lanes probe[G][kBlocks];
  Lanes least[G];
  for (int g = 0; g < G; ++g) least[g] = splat(kInf);
  static_assert(G == 1 || G == 4, "one point, or four in named sums the compiler keeps in registers");
  for (int b = 0; b < kBlocks; ++b) {
    const Term* term = s.probe.data() + b * P;
    Lanes acc[G];
    if (G == 1) {
      acc[0] = load(s.start[b]);
      for (int d = 0; d < P; d += 8) acc[0] = addSteps<8>(acc[0], xs[0], term + d, d);
    } else {
      Lanes a0 = load(s.start[b]), a1 = a0, a2 = a0, a3 = a0;
#if defined(__GNUC__)
#pragma GCC unroll 24
#endif
      for (int d = 0; d < P; ++d) {
        const Lanes mean = load(term[d].mean), precision = load(term[d].precision);
        const Lanes d0 = xs[0][d] - mean, d1 = xs[G - 1 > 0 ? 1 : 0][d] - mean;
        const Lanes d2 = xs[G - 1 > 1 ? 2 : 0][d] - mean, d3 = xs[G - 1 > 2 ? 3 : 0][d] - mean;
        a0 += d0 * d0 * precision;
        a1 += d1 * d1 * precision;
        a2 += d2 * d2 * precision;
        a3 += d3 * d3 * precision;
      }
      const Lanes sums[4] = {a0, a1, a2, a3};
      for (int g = 0; g < G; ++g) acc[g] = sums[g];
    }
    for (int g = 0; g < G; ++g) {
      probe[g][b] = acc[g];
      least[g] = smaller(acc[g], least[g]);  // a NaN lane keeps the least so far
    }
  }
  for (int g = 0; g < G; ++g) {
    float best = 1e10f;
    const float low = std::min(std::min(least[g][0], least[g][1]), std::min(least[g][2], least[g][3]));
    if (low < kInf) {
      const Lanes lowest = splat(low);
      int b = 0;
      while (b < kBlocks - 1 && lanesEqual(probe[g][b], lowest) == 0) ++b;
      const unsigned at = lanesEqual(probe[g][b], lowest);
      const int j = b * L + (at != 0 ? lowestLane(at) : 0);
      if (at != 0 && j < HMC_GMM_COMPONENTS)
        best = finishComponent(s.start[b].lane[j % L], 0, s.means + j * HMC_GMM_FEATURES,
                               s.precisions + j * HMC_GMM_FEATURES, x[g], best);
    }
    for (int b = 0; b < kBlocks; ++b) {
      const Lanes bound = splat(best);
      unsigned live = lanesBelow(probe[g][b], bound);
      if (live == 0) continue;
      const Term* term = s.rest.data() + b * kRest;
      Lanes acc = probe[g][b];
      for (int d = P; d < K; d += kStep) {
        acc = addSteps<kStep>(acc, xs[g], term + (d - P), d);
        if ((live = lanesBelow(acc, bound)) == 0) break;
      }
      for (; live != 0; live &= live - 1) {
        const int l = lowestLane(live);
        const int j = b * L + l;
        if (j >= HMC_GMM_COMPONENTS) break;
        if (!(acc[l] < best)) continue;
        best = finishComponent(acc[l], K, s.means + j * HMC_GMM_FEATURES, s.precisions + j * HMC_GMM_FEATURES, x[g],
                               best);
      }
    }
    out[g] = best;
  }
}

float GmmScorer::leastSum(const Set& s, const float* x) const {
  float best;
  leastSums<1>(s, &x, &best);
  return best;
}

int32_t GmmScorer::setDistance(int set, const float* x) const {
  const Set& s = sets_[set == 1 ? 0 : 1];
  return scaledDistance(s.orderFree ? leastSum(s, x) : best(s, x));
}

int32_t GmmScorer::score(const int16_t* raw) const {
  float x[HMC_GMM_FEATURES];
  normalise(model_, raw, x);
  return scoreOf(setDistance(1, x), setDistance(2, x));
}

void GmmScorer::scoreBatch(const int16_t (*raw)[HMC_RAW_FEATURES], int count, int32_t* out) const {
  if (count != kBatch) {
    for (int g = 0; g < count; ++g) out[g] = score(raw[g]);
    return;
  }
  float x[kBatch][HMC_GMM_FEATURES];
  const float* points[kBatch];
  for (int g = 0; g < kBatch; ++g) {
    normalise(model_, raw[g], x[g]);
    points[g] = x[g];
  }
  int32_t distance[2][kBatch];
  for (int set = 1; set <= 2; ++set) {
    const Set& s = sets_[set - 1];
    if (s.orderFree) {
      float least[kBatch];
      leastSums<kBatch>(s, points, least);
      for (int g = 0; g < kBatch; ++g) distance[set - 1][g] = scaledDistance(least[g]);
    } else {
      for (int g = 0; g < kBatch; ++g) distance[set - 1][g] = scaledDistance(best(s, x[g]));
    }
  }
  for (int g = 0; g < kBatch; ++g) out[g] = scoreOf(distance[0][g], distance[1][g]);
}

}  // namespace hmc
