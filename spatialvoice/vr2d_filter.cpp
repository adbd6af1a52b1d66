// Direct-form-I second-order sections of the high-rate band split, in the full-width form the
// processing path uses and the exported 16-bit-coefficient form.
#include "vr2d_kernels.h"

#include "sv_fixed.h"

namespace {

// state = {x1, x2, y1, y2}; y is the 32-bit truncation of the shifted 64-bit sum.
void sectionFull(const int32_t* in, int32_t* out, const int32_t* coef, int32_t* state, int n, int s) {
  int32_t x1 = state[0], x2 = state[1], y1 = state[2], y2 = state[3];
  for (int i = 0; i < n; ++i) {
    const int32_t x = in[i];
    int64_t acc = sv_mul32x32(coef[0], x);
    acc = sv_add64w(acc, sv_mul32x32(coef[1], x1));
    acc = sv_add64w(acc, sv_mul32x32(coef[2], x2));
    acc = sv_sub64w(acc, sv_mul32x32(coef[3], y1));
    acc = sv_sub64w(acc, sv_mul32x32(coef[4], y2));
    const int32_t y = sv_low32(acc >> (31 - s));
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
  int32_t x1 = state[0], x2 = state[1], y1 = state[2], y2 = state[3];
  for (int i = 0; i < n; ++i) {
    const int32_t x = in[i];
    int32_t acc = sv_mulShr(b0, x, 16);
    acc = sv_add32w(acc, sv_mulShr(b1, x1, 16));
    acc = sv_add32w(acc, sv_mulShr(b2, x2, 16));
    acc = sv_sub32w(acc, sv_mulShr(a1, y1, 16));
    acc = sv_sub32w(acc, sv_mulShr(a2, y2, 16));
    const int32_t y = static_cast<int32_t>(static_cast<uint32_t>(acc) << 2);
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

}  // extern "C"
