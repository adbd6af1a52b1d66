// Direct/ambient estimator of two spectra, exported for outside callers (no processing path of the
// library uses it): per band, the coherence of the two channels decides how much of their sum is kept.
// Also its helpers: a table square root and the two-gain complex write.
#include "spatialvoice/vr2d_kernels.h"

#include <cstring>

#include "sv_fixed.h"
#include "vr2d_tables.h"

namespace {

// 0.9 and 0.1 in Q31: new = 0.9 old + 0.1 current.
const int32_t kKeep_Q31 = 1932735283;
const int32_t kTake_Q31 = 214748365;
// 1/35 in Q31: the weight of each band in the mean power difference.
const int32_t kBandWeight_Q31 = 61356675;
const int kDiffBands = 35;

// v * w / 2^31 for a 64-bit v and a Q31 weight, without a 96-bit product: split v into its upper and
// lower words.
int64_t mulQ31(int64_t v, int32_t w) {
  const int64_t hi = v >> 32;
  const uint64_t lo = static_cast<uint64_t>(v) & 0xFFFFFFFFu;
  return hi * w * 2 + static_cast<int64_t>((lo * static_cast<uint64_t>(w)) >> 31);
}

int bitLength(uint64_t v) {
  int n = 0;
  while (v) {
    ++n;
    v >>= 1;
  }
  return n;
}

// num / den in Q31 for 0 <= num, 0 < den, clamped to [0, 0x7FFFFFFF].
int32_t ratioQ31(uint64_t num, uint64_t den) {
  const int sh = bitLength(den) > 32 ? bitLength(den) - 32 : 0;
  den >>= sh;
  num >>= sh;
  if (den == 0) return 0;
  if (num >= den) return 0x7FFFFFFF;
  return static_cast<int32_t>((num << 31) / den);
}

// Square root in Q31 with the fine table below 2^20, where the coarse one interpolates poorly.
int32_t sqrtQ31(int32_t x) {
  if (x <= 0) return 0;
  if (x >= (1 << 20)) return vr2d_fsqrt(x);
  const int i = x >> 9;
  const int32_t a = vr2d_sqrtTabLow_Q31[i], b = vr2d_sqrtTabLow_Q31[i + 1];
  return a + static_cast<int32_t>((static_cast<int64_t>(b - a) * (x & 0x1FF)) >> 9);
}

}  // namespace

extern "C" {

int32_t vr2d_fsqrt(int32_t x_Q31) {
  if (x_Q31 <= 0) return 0;
  const int i = x_Q31 >> 20;
  const int32_t a = vr2d_sqrtTab_Q31[i], b = vr2d_sqrtTab_Q31[i + 1];
  return a + static_cast<int32_t>((static_cast<int64_t>(b - a) * (x_Q31 & 0xFFFFF)) >> 20);
}

void vr2d_Write_cpxC_DAS_arm(int32_t* out, const int32_t* a, const int32_t* b, int n, int32_t g1_Q31,
                             int32_t g2_Q31) {
  for (int i = 0; i < 2 * n; ++i) {
    const int64_t sum = static_cast<int64_t>(a[i]) + b[i];
    const int64_t t = (sum * g1_Q31) >> 32;
    out[i] = static_cast<int32_t>(static_cast<uint32_t>(sv_low32((t * g2_Q31) >> 32)) << 1);
  }
}

void vr2d_das_init(vr2d_DAS_t* st, const int32_t* bandEdges, int32_t edgeCount) {
  std::memset(st, 0, sizeof(*st));
  st->bandEdges = bandEdges;
  st->edgeCount = edgeCount > VR2D_DAS_MAX_BANDS + 1 ? VR2D_DAS_MAX_BANDS + 1 : edgeCount;
}

void vr2d_direct_ambient_seperation_proc_arm(const int32_t* X1, const int32_t* X2, int32_t* Y,
                                             vr2d_DAS_t* st) {
  int64_t diffSum = 0;
  for (int band = 0; band + 1 < st->edgeCount; ++band) {
    const int lo = st->bandEdges[band];
    const int hi = st->bandEdges[band + 1] > 257 ? 257 : st->bandEdges[band + 1];
    if (hi <= lo) continue;
    // Band sums of each spectrum (at most 257 bins of 32 bits) brought down by 2^16, so that the band
    // powers stay below 2^48 and the smoothing has ample room.
    int64_t s1r = 0, s1i = 0, s2r = 0, s2i = 0;
    for (int k = lo; k < hi; ++k) {
      s1r += X1[2 * k];
      s1i += X1[2 * k + 1];
      s2r += X2[2 * k];
      s2i += X2[2 * k + 1];
    }
    s1r >>= 16;
    s1i >>= 16;
    s2r >>= 16;
    s2i >>= 16;
    const int64_t p11 = s1r * s1r + s1i * s1i;
    const int64_t p22 = s2r * s2r + s2i * s2i;
    const int64_t p12r = s1r * s2r + s1i * s2i;   // X1 conj(X2)
    const int64_t p12i = s1i * s2r - s1r * s2i;
    st->p11[band] = mulQ31(st->p11[band], kKeep_Q31) + mulQ31(p11, kTake_Q31);
    st->p22[band] = mulQ31(st->p22[band], kKeep_Q31) + mulQ31(p22, kTake_Q31);
    st->p12re[band] = mulQ31(st->p12re[band], kKeep_Q31) + mulQ31(p12r, kTake_Q31);
    st->p12im[band] = mulQ31(st->p12im[band], kKeep_Q31) + mulQ31(p12i, kTake_Q31);

    // Coherence |P12|^2 / (P11 P22), with all four powers first brought below 2^30.
    const int64_t P11 = st->p11[band], P22 = st->p22[band];
    const int64_t R = st->p12re[band] < 0 ? -st->p12re[band] : st->p12re[band];
    const int64_t I = st->p12im[band] < 0 ? -st->p12im[band] : st->p12im[band];
    int64_t m = P11 > P22 ? P11 : P22;
    if (R > m) m = R;
    if (I > m) m = I;
    const int sh = bitLength(static_cast<uint64_t>(m)) > 30 ? bitLength(static_cast<uint64_t>(m)) - 30 : 0;
    const uint64_t n11 = static_cast<uint64_t>(P11 >> sh), n22 = static_cast<uint64_t>(P22 >> sh);
    const uint64_t nr = static_cast<uint64_t>(R >> sh), ni = static_cast<uint64_t>(I >> sh);
    const int32_t coherence = ratioQ31(nr * nr + ni * ni, n11 * n22);
    const int32_t gain = sqrtQ31(coherence);
    st->bandGain[band] = gain;
    vr2d_Write_cpxC_DAS_arm(Y + 2 * lo, X1 + 2 * lo, X2 + 2 * lo, hi - lo, gain, vr2d_levelTab_Q31[band]);

    if (band < kDiffBands) {
      const uint64_t total = n11 + n22;
      int32_t d = 0;
      if (total) {
        d = n22 >= n11 ? ratioQ31(n22 - n11, total) : -ratioQ31(n11 - n22, total);
      }
      diffSum += sv_mul32x32(d, kBandWeight_Q31) >> 31;
    }
  }
  st->powerDiff = static_cast<int32_t>(diffSum);
}

}  // extern "C"
