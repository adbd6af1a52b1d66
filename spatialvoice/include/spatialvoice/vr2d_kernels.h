// Exported numeric kernels of the voice effect: the 512-point transform pair that carries two real
// signals in one complex transform, complex multiply-accumulate, second-order sections, packing and
// overlap helpers, and a few kernels exported for outside callers (headroom shifts, a gain smoother,
// a direct/ambient estimator). Complex buffers are interleaved int32 (re, im) pairs; a 512-point
// buffer holds 512 pairs, a spectrum 257 (bins 0 ... 256). Integer arithmetic only.
#ifndef SPATIALVOICE_VR2D_KERNELS_H
#define SPATIALVOICE_VR2D_KERNELS_H

#include <cstdint>

extern "C" {

// The transform tables, in this order; the estimator reads the last three.
typedef struct DepTab_t {
  const int16_t* twiddle;       // 256 (cos, sin) Q15 pairs, bit-reversed order
  const int32_t* bitRevTable;   // vr2d_bit_rev_table, 240 (i, j) pairs
  const int32_t* bandEdgesA;    // 38 rising bin indices 0 ... 257
  const int32_t* bandEdgesB;    // 39 rising bin indices 0 ... 257
  const int32_t* sinTab;        // vr2d_sinTab, 512 Q31 values
} DepTab_t;

// The tables above, ready to hand to the kernels.
extern const DepTab_t vr2d_depTab;

// ---- Transform road ----

// A and B (257 pairs each) = spectra of the real blocks a and b (256 samples each), each zero-padded to
// 512 samples and scaled by 2^-6. work: 512 pairs.
void block_fft_ols(const int32_t* a, const int32_t* b, int32_t* A, int32_t* B, const DepTab_t* tab,
                   int32_t* work);
// a and b (256 samples each) = samples 256 ... 511 of the inverse transforms of A and B, after a 2^-3
// scaling of the spectra. A and B must each hold 512 pairs: A is the transform's work area and both get
// their conjugate-symmetric upper halves. work is not needed (kept for the exported signature).
void block_ifft_ols(int32_t* a, int32_t* b, int32_t* A, int32_t* B, const DepTab_t* tab, int32_t* work);

// work[i] = ((a[i] * G) >> 37, (b[i] * G) >> 37) for i < 256 (G in Q31).
void vr2d_fill_cpxbuf_ols_neon(const int32_t* a, const int32_t* b, int32_t* work, int32_t G_Q31);
// Forward radix-2 transform of n pairs (power of two, at most 512), natural input, bit-reversed output.
void vr2d_fft_radix2_dit_sp_neon(int32_t* buf, int n, const int16_t* twiddle);
// Swaps the 240 pairs of vr2d_bit_rev_table (a 512-point permutation; n and table are ignored).
void vr2d_bit_rev_arm(int32_t* buf, int n, const int32_t* table);
// Splits the packed 512-point spectrum Z of (a + jb) into the 257-bin spectra A and B.
void vr2d_doubleDFT(int32_t* A, int32_t* B, const int32_t* Z);
// Bins 0 ... 256 of A (and B unless null) >> 3, then bins 257 ... 511 = conjugates of bins 255 ... 1.
void vr2d_get_cpx_conj2(int32_t* A, int32_t* B);
// Packs the real-signal spectra A and B into one 512-pair spectrum of (a + jb) in A's buffer.
void vr2d_doubleIDFT_neon(int32_t* A, const int32_t* B);
// Inverse radix-2 transform of n pairs, bit-reversed input, natural output, unnormalised (gain n).
void vr2d_ifft_radix2_dif_sp_neon(int32_t* buf, int n, const int16_t* twiddle);
// a[i] = buf[256 + i].re, b[i] = buf[256 + i].im for i < 256.
void vr2d_overlabsave_neon(int32_t* a, int32_t* b, const int32_t* buf);
// acc += x * h over `bins` bins, h in Q13 (int16 pairs), each product >> 13 before it is added.
void block_conv_inner_single(const int16_t* h_Q13, const int32_t* x, int32_t* acc, int bins);
// One direct-form-I second-order section: y = (b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2) >> (31 - s) with the
// sum in 64 bits. coef = {b0, b1, b2, a1, a2}, state = {x1, x2, y1, y2}. in and out may be the same array.
void vr2d_df1_2nd_filtBuf(const int32_t* in, int32_t* out, const int32_t* coef, int32_t* state, int n,
                          int s);

// Limiter windowing: for i < n the contribution of x[i] is 2 * ((x[i] * w[i]) >> 16), w a signed Q15
// window. _arm adds it to acc, _arm2 writes it to out.
void vr2d_Limiter_Windowing_arm(int32_t* acc, const int32_t* x, const int16_t* w_Q15, int n);
void vr2d_Limiter_Windowing_arm2(int32_t* out, const int32_t* x, const int16_t* w_Q15, int n);
// Limiter gain: x[i] = 2 * ((x[i] * (g >> 16)) >> 16) for i < n, g a Q31 gain applied as Q15.
void vr2d_Limiter_Windowing_arm3(int32_t* x, int n, int32_t g_Q31);

// ---- Exported forms that no processing path calls ----

// In-place bit-reversal permutation of n pairs by the counting method; nothing for n <= 2.
void vr2d_bit_rev(int32_t* buf, int n);
void vr2d_doubleDFT_arm(int32_t* A, int32_t* B, const int32_t* Z);
// In-place split: Z's buffer receives A (bins 0 ... 256), B gets the second spectrum.
void vr2d_doubleDFT_neon(int32_t* Z, int32_t* B);
void vr2d_doubleIDFT(int32_t* A, const int32_t* B);
void vr2d_doubleIDFT_arm(int32_t* A, const int32_t* B);
void vr2d_fft_radix2_dit_sp(int32_t* buf, int n, const int16_t* twiddle);
void vr2d_fft_radix2_dit_sp_arm(int32_t* buf, int n, const int16_t* twiddle);
void vr2d_ifft_radix2_dif_sp(int32_t* buf, int n, const int16_t* twiddle);
void vr2d_ifft_radix2_dif_sp_arm(int32_t* buf, int n, const int16_t* twiddle);
// Q30 sections (s = 1).
void vr2d_df1_2nd_filtBuf_arm(const int32_t* in, int32_t* out, const int32_t* coef_Q30, int32_t* state,
                              int n);
void vr2d_df1_2nd_filtBuf_neon(const int32_t* in, int32_t* out, const int32_t* coef_Q30, int32_t* state,
                               int n);
// The section with the upper 16 bits of each Q30 coefficient word, each product >> 16, the sum << 2.
void vr2d_df1_2nd_filtBuf_arm_coef16(const int32_t* in, int32_t* out, const int32_t* coef_Q30,
                                     int32_t* state, int n);
// Packing with a per-sample Q31 window: work[i] = ((a[i] w[i]) >> 37, (b[i] w[i]) >> 37), i < n.
void vr2d_fill_cpxbuf(const int32_t* a, const int32_t* b, int32_t* work, const int32_t* w_Q31, int n);
void vr2d_fill_cpxbuf_arm(const int32_t* a, const int32_t* b, int32_t* work, const int32_t* w_Q31, int n);
void vr2d_fill_cpxbuf_16bit_neon(const int32_t* a, const int32_t* b, int32_t* work, const int32_t* w_Q31,
                                 int n);
// Packing with one Q31 gain: >> 37.
void vr2d_fill_cpxbuf_arm2(const int32_t* a, const int32_t* b, int32_t* work, int32_t gain_Q31, int n);
// Packing with the upper 16 bits of each window word: ((x * w16) >> 16) >> (shift - 32), shift >= 32.
void vr2d_fill_cpxbuf_16bit_arm(const int32_t* a, const int32_t* b, int32_t* work, const int32_t* w_Q31,
                                int shift, int n);
// Packing without gain: (a[i] >> 6, b[i] >> 6) for i < 256.
void vr2d_fill_cpxbuf_ols(const int32_t* a, const int32_t* b, int32_t* work);
// Three spectra (any of B, C may be null) >> 3; the first completed conjugate-symmetrically to 512 pairs.
void vr2d_get_cpx_conj(int32_t* A, int32_t* B, int32_t* C);
void vr2d_get_cpx_conj_arm(int32_t* A, int32_t* B, int32_t* C);
void vr2d_overlab_save(int32_t* a, int32_t* b, const int32_t* buf);
// a[i] = re + im, b[i] = re - im of buf[256 + i] (wrapping).
void vr2d_overlab_save_shuffle(int32_t* a, int32_t* b, const int32_t* buf);
// Windowed overlap-add of a 512-pair frame: out[i] = saved[i] + window[i] * buf[i], then
// saved[i] = window[256 + i] * buf[256 + i], for i < 256; real parts to channel 1, imaginary parts to
// channel 2 when out2 is not null. Q31 window: products (x * w) >> 32, doubled.
void vr2d_overlabadd(int32_t* out1, int32_t* out2, int32_t* saved1, int32_t* saved2,
                     const int32_t* window_Q31, const int32_t* buf);
// The same with the window's upper 16 bits: ((x * w16) >> 16), doubled.
void vr2d_overlabadd_16bit_asm(int32_t* out1, int32_t* out2, int32_t* saved1, int32_t* saved2,
                               const int32_t* window_Q31, const int32_t* buf);
void vr2d_overlabadd_asm3(int32_t* out1, int32_t* out2, int32_t* saved1, int32_t* saved2,
                          const int32_t* window_Q31, const int32_t* buf);
// Partition accumulation of one ear (see block_conv_inner_single): accCur = sum over j = 1 ... g - 2 of
// brir[j] x history[(p + 1 + j) mod g], accPrev = accCur, then accCur += hCur x xCur + cCur x xPrev and
// accPrev += hPrev x xCur + cPrev x xPrev. Spectra of `bins` bins; brir partitions and history slots
// `bins` pairs apart.
void vr2d_block_conv_suffle(const int16_t* hCur, const int16_t* cCur, const int16_t* hPrev,
                            const int16_t* cPrev, const int16_t* brir, const int32_t* history,
                            const int32_t* xCur, const int32_t* xPrev, int p, int g, int32_t* accCur,
                            int32_t* accPrev, int bins);
void block_conv_inner_single_neon_new(const int16_t* h_Q13, const int32_t* x, int32_t* acc, int bins);
// out[i] = a[i] + b[i] + c[i] (wrapping) for n samples.
void make_surround(int32_t* out, const int32_t* a, const int32_t* b, const int32_t* c, int n);
// Negates the odd bins 1, 3, ... 255 of a 257-bin spectrum: a 256-sample circular shift of the frame.
void Delay_256sample(int32_t* spectrum);
// Square root of a non-negative Q31 value, in Q31, from vr2d_sqrtTab_Q31 interpolated linearly.
int32_t vr2d_fsqrt(int32_t x_Q31);

// Parameters of vr2d_Limiter_Apply_CompGain_arm, all Q31.
typedef struct vr2d_CompGain_t {
  int32_t k0;       // weight of the target
  int32_t k1;       // weight of the running gain
  int32_t target;   // gain the smoother moves toward
  int32_t gain;     // running gain; the final one is stored back
  int32_t maxOut;   // largest output magnitude of the last call
} vr2d_CompGain_t;
// Per sample g = (k0 target + k1 g) >> 31, then left and right = (g x) >> 31.
void vr2d_Limiter_Apply_CompGain_arm(int32_t* left, int32_t* right, int n, vr2d_CompGain_t* par);
// For n bins: out = ((((a + b) g1) >> 32) g2 >> 32) << 1, real and imaginary parts alike.
void vr2d_Write_cpxC_DAS_arm(int32_t* out, const int32_t* a, const int32_t* b, int n, int32_t g1_Q31,
                             int32_t g2_Q31);

// State of the direct/ambient estimator: smoothed band powers (64-bit, per band of the larger edge
// table) and the outputs of the last call.
typedef struct vr2d_DAS_t {
  const int32_t* bandEdges;   // rising bin indices 0 ... 257
  int32_t edgeCount;          // entries of bandEdges, at most VR2D_DAS_MAX_BANDS + 1
  int64_t p11[38], p22[38], p12re[38], p12im[38];
  int32_t bandGain[38];       // last per-band gain, Q31
  int32_t powerDiff;          // mean of (P22 - P11) / (P11 + P22) over the first 35 bands, Q31
} vr2d_DAS_t;
enum { VR2D_DAS_MAX_BANDS = 38 };
// Zeroes the state and selects a band-edge table (edgeCount entries, at most VR2D_DAS_MAX_BANDS + 1).
void vr2d_das_init(vr2d_DAS_t* st, const int32_t* bandEdges, int32_t edgeCount);
// Y (257 bins) = per-band coherence gain x level x (X1 + X2); updates the smoothed powers.
void vr2d_direct_ambient_seperation_proc_arm(const int32_t* X1, const int32_t* X2, int32_t* Y,
                                             vr2d_DAS_t* st);

}  // extern "C"

#endif  // SPATIALVOICE_VR2D_KERNELS_H
