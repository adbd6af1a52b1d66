// Frequency-domain multiply-accumulate kernels of the partitioned convolution: one filter spectrum
// times one signal spectrum, and the accumulation of all partitions of one ear.
#include "spatialvoice/vr2d_kernels.h"

#include <cstring>

#include "spatialvoice/sv_dispatch.h"
#include "sv_fixed.h"

namespace {

// Each of the four products is formed in 64 bits and shifted by 13 before it is truncated and added.
void complexMac(const int16_t* h, const int32_t* x, int32_t* acc, int bins) {
  for (int k = 0; k < bins; ++k) {
    const int32_t hr = h[2 * k], hi = h[2 * k + 1];
    const int32_t xr = x[2 * k], xi = x[2 * k + 1];
    // The complex product x * h, with 8192 in h standing for 1.0: x = (100, 50) times h = (0,
    // 8192) adds (-50, 100) to the accumulator.
    const int32_t re = sv_sub32w(sv_mulShr(xr, hr, 13), sv_mulShr(xi, hi, 13));
    const int32_t im = sv_add32w(sv_mulShr(xr, hi, 13), sv_mulShr(xi, hr, 13));
    acc[2 * k] = sv_add32w(acc[2 * k], re);
    acc[2 * k + 1] = sv_add32w(acc[2 * k + 1], im);
  }
}

}  // namespace

namespace sv {
namespace scalar {

// The leading :: selects the file-local function; without it this one would call itself.
void complexMac(const int16_t* h_Q13, const int32_t* x, int32_t* acc, int bins) {
  ::complexMac(h_Q13, x, acc, bins);
}

// Handles bins from up to in.bins - 1 and leaves the accumulators below from untouched. The
// partition stride still uses the full bin count.
void accumulateFrom(const EarSpectra* ears, int earCount, const ConvInputs& in, int from) {
  const int bins = in.bins, n = bins - from;
  // A negative n would turn into a huge size in the memset below.
  if (n <= 0) return;
  for (int e = 0; e < earCount; ++e) {
    const EarSpectra& ear = ears[e];
    int32_t* cur = ear.accCur + 2 * from;
    int32_t* prev = ear.accPrev + 2 * from;
    std::memset(cur, 0, sizeof(int32_t) * 2 * n);
    // Covers the history except slots p and p + 1, the current and previous blocks, which are
    // handled below. With g = 8 and p = 3, j = 1 ... 6 reads slots 5, 6, 7, 0, 1, 2.
    for (int j = 1; j <= in.g - 2; ++j) {
      ::complexMac(ear.brir + 2 * bins * j + 2 * from, in.history + 2 * bins * ((in.p + 1 + j) % in.g) + 2 * from,
                   cur, n);
    }
    // The room sum does not depend on the direction, so it is computed once and copied before the
    // direction-dependent products make the two accumulators differ.
    std::memcpy(prev, cur, sizeof(int32_t) * 2 * n);
    ::complexMac(ear.hCur + 2 * from, in.xCur + 2 * from, cur, n);
    ::complexMac(ear.hPrev + 2 * from, in.xCur + 2 * from, prev, n);
    ::complexMac(ear.cCur + 2 * from, in.xPrev + 2 * from, cur, n);
    ::complexMac(ear.cPrev + 2 * from, in.xPrev + 2 * from, prev, n);
  }
}

void accumulate(const EarSpectra* ears, int earCount, const ConvInputs& in) { accumulateFrom(ears, earCount, in, 0); }

}  // namespace scalar
}  // namespace sv

extern "C" {

void block_conv_inner_single(const int16_t* h_Q13, const int32_t* x, int32_t* acc, int bins) {
  sv::kernels().complexMac(h_Q13, x, acc, bins);
}

// Goes through the same dispatch as block_conv_inner_single, so the active kernel set decides what
// runs, not the name.
void block_conv_inner_single_neon_new(const int16_t* h_Q13, const int32_t* x, int32_t* acc, int bins) {
  sv::kernels().complexMac(h_Q13, x, acc, bins);
}

// One-ear form with plain arguments. The last member of ConvInputs, which block_conv_proc sets for
// an unchanged direction, is left at its default here.
void vr2d_block_conv_suffle(const int16_t* hCur, const int16_t* cCur, const int16_t* hPrev,
                            const int16_t* cPrev, const int16_t* brir, const int32_t* history,
                            const int32_t* xCur, const int32_t* xPrev, int p, int g, int32_t* accCur,
                            int32_t* accPrev, int bins) {
  const sv::EarSpectra ear = {hCur, cCur, hPrev, cPrev, brir, accCur, accPrev};
  sv::kernels().accumulate(&ear, 1, sv::ConvInputs{history, xCur, xPrev, p, g, bins});
}

void make_surround(int32_t* out, const int32_t* a, const int32_t* b, const int32_t* c, int n) {
  for (int i = 0; i < n; ++i) out[i] = sv_add32w(sv_add32w(a[i], b[i]), c[i]);
}

}  // extern "C"
