// Direct-form-I second-order sections of the high-rate band split, in the full-width form the
// processing path uses and the exported 16-bit-coefficient form.
#include "spatialvoice/vr2d_kernels.h"

#include "sv_fixed.h"

namespace {

// One section over n samples; Sum forms y from x, x1, x2, y1, y2. state = {x1, x2, y1, y2}.
template <typename Sum>
void section(const int32_t* in, int32_t* out, int32_t* state, int n, Sum sum) {
  int32_t x1 = state[0], x2 = state[1], y1 = state[2], y2 = state[3];
  for (int i = 0; i < n; ++i) {
    const int32_t x = in[i];
    const int32_t y = sum(x, x1, x2, y1, y2);
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    out[i] = y;
  }
  state[0] = x1;
  state[1] = x2;
  state[2] = y1;
  state[3] = y2;
}

// The whole sum at 64 bits, shifted by 31 - s, truncated to 32 bits.
void sectionFull(const int32_t* in, int32_t* out, const int32_t* c, int32_t* state, int n, int s) {
  section(in, out, state, n, [c, s](int32_t x, int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
    int64_t acc = sv_mul32x32(c[0], x);
    acc = sv_add64w(acc, sv_mul32x32(c[1], x1));
    acc = sv_add64w(acc, sv_mul32x32(c[2], x2));
    acc = sv_sub64w(acc, sv_mul32x32(c[3], y1));
    acc = sv_sub64w(acc, sv_mul32x32(c[4], y2));
    return sv_low32(acc >> (31 - s));
  });
}

}  // namespace

extern "C" {

void vr2d_df1_2nd_filtBuf(const int32_t* in, int32_t* out, const int32_t* coef, int32_t* state, int n,
                          int s) {
  sectionFull(in, out, coef, state, n, s);
}

void vr2d_df1_2nd_filtBuf_arm(const int32_t* in, int32_t* out, const int32_t* coef_Q30, int32_t* state,
                              int n) {
  sectionFull(in, out, coef_Q30, state, n, 1);
}

void vr2d_df1_2nd_filtBuf_neon(const int32_t* in, int32_t* out, const int32_t* coef_Q30, int32_t* state,
                               int n) {
  sectionFull(in, out, coef_Q30, state, n, 1);
}

void vr2d_df1_2nd_filtBuf_arm_coef16(const int32_t* in, int32_t* out, const int32_t* coef_Q30,
                                     int32_t* state, int n) {
  const int32_t b0 = coef_Q30[0] >> 16, b1 = coef_Q30[1] >> 16, b2 = coef_Q30[2] >> 16;
  const int32_t a1 = coef_Q30[3] >> 16, a2 = coef_Q30[4] >> 16;
  section(in, out, state, n, [=](int32_t x, int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
    int32_t acc = sv_mulShr(b0, x, 16);
    acc = sv_add32w(acc, sv_mulShr(b1, x1, 16));
    acc = sv_add32w(acc, sv_mulShr(b2, x2, 16));
    acc = sv_sub32w(acc, sv_mulShr(a1, y1, 16));
    acc = sv_sub32w(acc, sv_mulShr(a2, y2, 16));
    return static_cast<int32_t>(static_cast<uint32_t>(acc) << 2);
  });
}

}  // extern "C"
