// Frequency-domain multiply-accumulate kernels of the partitioned convolution: one filter spectrum
// times one signal spectrum, and the accumulation of all partitions of one ear.
#include "vr2d_kernels.h"

#include <cstring>

#include "sv_fixed.h"

namespace {

// Each of the four products is formed in 64 bits and shifted by 13 before it is truncated and added.
void complexMac(const int16_t* h, const int32_t* x, int32_t* acc, int bins) {
  for (int k = 0; k < bins; ++k) {
    const int32_t hr = h[2 * k], hi = h[2 * k + 1];
    const int32_t xr = x[2 * k], xi = x[2 * k + 1];
    const int32_t re = sv_sub32w(sv_mulShr(xr, hr, 13), sv_mulShr(xi, hi, 13));
    const int32_t im = sv_add32w(sv_mulShr(xr, hi, 13), sv_mulShr(xi, hr, 13));
    acc[2 * k] = sv_add32w(acc[2 * k], re);
    acc[2 * k + 1] = sv_add32w(acc[2 * k + 1], im);
  }
}

}  // namespace

extern "C" {

void block_conv_inner_single(const int16_t* h_Q13, const int32_t* x, int32_t* acc, int bins) {
  complexMac(h_Q13, x, acc, bins);
}

void block_conv_inner_single_neon_new(const int16_t* h_Q13, const int32_t* x, int32_t* acc, int bins) {
  complexMac(h_Q13, x, acc, bins);
}

void vr2d_block_conv_suffle(const int16_t* hCur, const int16_t* cCur, const int16_t* hPrev,
                            const int16_t* cPrev, const int16_t* brir, const int32_t* history,
                            const int32_t* xCur, const int32_t* xPrev, int p, int g, int32_t* accCur,
                            int32_t* accPrev, int bins) {
  std::memset(accCur, 0, sizeof(int32_t) * 2 * bins);
  for (int j = 1; j <= g - 2; ++j) {
    complexMac(brir + 2 * bins * j, history + 2 * bins * ((p + 1 + j) % g), accCur, bins);
  }
  std::memcpy(accPrev, accCur, sizeof(int32_t) * 2 * bins);
  complexMac(hCur, xCur, accCur, bins);
  complexMac(hPrev, xCur, accPrev, bins);
  complexMac(cCur, xPrev, accCur, bins);
  complexMac(cPrev, xPrev, accPrev, bins);
}

void make_surround(int32_t* out, const int32_t* a, const int32_t* b, const int32_t* c, int n) {
  for (int i = 0; i < n; ++i) out[i] = sv_add32w(sv_add32w(a[i], b[i]), c[i]);
}

}  // extern "C"
