// The renderer's hot kernels in one table per instruction set: the portable integer code (the reference
// every other form must match bit for bit, and the fallback), SSE2, AVX2 and AVX-512 forms on x86-64
// chosen at run time by what the CPU offers, and a NEON form on ARM chosen at build time. Every form
// computes the same integer values: the products, shifts and wrap-arounds of the portable code, only more
// of them at once.
#ifndef SPATIALVOICE_SV_DISPATCH_H
#define SPATIALVOICE_SV_DISPATCH_H

#include <cstdint>
#include <vector>

namespace sv {

enum class KernelLevel { kScalar, kSse2, kAvx2, kNeon, kAvx512 };

// One ear's spectra for the partition accumulation (see vr2d_block_conv_suffle): hCur/hPrev the head
// responses of the current and previous direction, cCur/cPrev the combined spectra, brir the room
// partitions `bins` pairs apart; accCur/accPrev receive the two accumulators.
struct EarSpectra {
  const int16_t* hCur;
  const int16_t* cCur;
  const int16_t* hPrev;
  const int16_t* cPrev;
  const int16_t* brir;
  int32_t* accCur;
  int32_t* accPrev;
};

// The input side of the accumulation: history slots `bins` pairs apart, the newest at p, g slots.
// prevIsCur: the caller knows hPrev = hCur and cPrev = cCur, so accPrev would equal accCur and the caller
// does not need it: a form may then leave accPrev as it was.
struct ConvInputs {
  const int32_t* history;
  const int32_t* xCur;
  const int32_t* xPrev;
  int p;
  int g;
  int bins;
  bool prevIsCur = false;
};

struct KernelSet {
  KernelLevel level;
  const char* name;
  // work[i] = ((a[i] G) >> 37, (b[i] G) >> 37) for the 256 pairs of a block.
  void (*fill)(const int32_t* a, const int32_t* b, int32_t* work, int32_t G_Q31);
  // The forward transform of a block: the 256 pairs of a and b scaled by 2^-6 (G = 0x7FFFFFFF), zero
  // padded to 512, transformed; bit-reversed output order.
  void (*forwardBlock)(const int32_t* a, const int32_t* b, int32_t* work);
  // The 512-point transforms with the library's twiddle table (vr2d_twiddle_Q15).
  void (*fft512)(int32_t* buf);
  void (*ifft512)(int32_t* buf);
  // vr2d_doubleDFT with A and B apart from Z; vr2d_doubleIDFT_neon.
  void (*split)(int32_t* A, int32_t* B, const int32_t* Z);
  void (*pack)(int32_t* A, const int32_t* B);
  // Bins 0 ... 256 of X >> 3, then bins 257 ... 511 = conjugates of bins 255 ... 1.
  void (*scaleConjugate)(int32_t* X);
  // a[i] = buf[256 + i].re, b[i] = buf[256 + i].im.
  void (*unpackUpper)(int32_t* a, int32_t* b, const int32_t* buf);
  // acc += x h over `bins` bins, each product >> 13 (block_conv_inner_single).
  void (*complexMac)(const int16_t* h_Q13, const int32_t* x, int32_t* acc, int bins);
  // Both accumulators of each of `ears` ears.
  void (*accumulate)(const EarSpectra* ears, int earCount, const ConvInputs& in);
  // The block's cross-fade and output gain: x = (((hanL x) >> 31) + ((hanR s) >> 31)) G >> 30 for the
  // left (x = L, s = sL) and right channel, 256 samples.
  void (*crossFadeGain)(int32_t* L, int32_t* R, const int32_t* sL, const int32_t* sR, int32_t G_Q30);
  // The block's sample conversions: 256 frames of two int16 to Q3.28 left and right (s << 13), and back
  // (x >> 13, truncated to 16 bits); the mono mix of the convolution's input: L = (L >> 1) + (R >> 1),
  // R = 0.
  void (*toQ28)(const int16_t* frames, int32_t* left, int32_t* right);
  void (*fromQ28)(const int32_t* left, const int32_t* right, int16_t* frames);
  void (*monoMix)(int32_t* L, int32_t* R);
  // set_2DVoiceRC_coeff_2nd.
  void (*combine)(int16_t* out, const int16_t* h, const int16_t* b);
  // Limiter kernels: 2 ((x w) >> 16) added to acc or written to out; x = 2 ((x (g >> 16)) >> 16); the
  // largest |l| or |r| (|INT32_MIN| taken as INT32_MAX).
  void (*windowAdd)(int32_t* acc, const int32_t* x, const int16_t* w_Q15, int n);
  void (*windowWrite)(int32_t* out, const int32_t* x, const int16_t* w_Q15, int n);
  void (*applyGain)(int32_t* x, int n, int32_t g_Q31);
  int32_t (*peak)(const int32_t* l, const int32_t* r, int n);
  // The 512-point bit-reversal permutation of complex values in place (vr2d_bit_rev_arm): the 64-bit
  // swaps of the portable code, or transposes where the registers hold eight complex values.
  void (*bitReverse)(int32_t* buf);
  // One channel of the limiter's block in one pass, its frame gains known (vr2d_limiter_proc): io holds
  // the 256 samples and receives the output, acc is the overlap-add accumulator, prevHalf the previous
  // block's second half (replaced by this block's); gainA and gainB are the Q31 gains of frames A and B,
  // 0 for none. The copies of the block and of the frame that the steps go through are not made. Null
  // where the set takes the limiter step by step.
  void (*limitChannel)(int32_t* io, int32_t* acc, int32_t* prevHalf, const int16_t* w_Q15, int32_t gainA,
                       int32_t gainB);
  // The block convolution's own road through the transforms, which keeps only what it uses:
  // splitCurrent writes the spectrum A that split forms from Z (vr2d_doubleDFT) to A and to copy, and
  // forms no B (the spectrum of the transform's second input, which the convolution never reads);
  // packScaled forms in A's buffer the 512 pairs that scaleConjugate on A and on B followed by pack
  // leave there, in one pass over bins 0 ... 256 of each (B is only read).
  void (*splitCurrent)(int32_t* A, int32_t* copy, const int32_t* Z);
  void (*packScaled)(int32_t* A, const int32_t* B);
  // forwardBlock followed by bitReverse, and bitReverse followed by ifft512: the transforms with their
  // spectra in natural order, which the vector forms take in fewer passes.
  void (*forwardOrdered)(const int32_t* a, const int32_t* b, int32_t* work);
  void (*inverseOrdered)(int32_t* buf);
};

// The set in use: the best this CPU supports unless a test chose another.
const KernelSet& kernels();
// The best level this build and CPU support.
KernelLevel bestKernelLevel();
// Every level this build and CPU support, the scalar one first.
std::vector<KernelLevel> availableKernelLevels();
// Switches to `level` for the whole process (for tests and benchmarks; not while rendering on another
// thread). False, and nothing changes, when the level is not available here.
bool useKernels(KernelLevel level);

// The portable forms, which the other sets are held to.
namespace scalar {
void fill(const int32_t* a, const int32_t* b, int32_t* work, int32_t G_Q31);
void forwardBlock(const int32_t* a, const int32_t* b, int32_t* work);
void fft(int32_t* buf, int n, const int16_t* twiddle);
void ifft(int32_t* buf, int n, const int16_t* twiddle);
void fft512(int32_t* buf);
void ifft512(int32_t* buf);
void split(int32_t* A, int32_t* B, const int32_t* Z);
void pack(int32_t* A, const int32_t* B);
void scaleConjugate(int32_t* X);
void unpackUpper(int32_t* a, int32_t* b, const int32_t* buf);
// The parts of split, pack and the conjugate completion from bin `from` on (the vector forms' last bins).
void splitFrom(int32_t* A, int32_t* B, const int32_t* Z, int from);
void packFrom(int32_t* A, const int32_t* B, int from);
void conjugateFrom(int32_t* X, int from);
void complexMac(const int16_t* h_Q13, const int32_t* x, int32_t* acc, int bins);
void accumulate(const EarSpectra* ears, int earCount, const ConvInputs& in);
// The accumulation of bins from ... in.bins - 1 only (the vector forms' last bins).
void accumulateFrom(const EarSpectra* ears, int earCount, const ConvInputs& in, int from);
void crossFadeGain(int32_t* L, int32_t* R, const int32_t* sL, const int32_t* sR, int32_t G_Q30);
void toQ28(const int16_t* frames, int32_t* left, int32_t* right);
void fromQ28(const int32_t* left, const int32_t* right, int16_t* frames);
void monoMix(int32_t* L, int32_t* R);
void combine(int16_t* out, const int16_t* h, const int16_t* b);
void windowAdd(int32_t* acc, const int32_t* x, const int16_t* w_Q15, int n);
void windowWrite(int32_t* out, const int32_t* x, const int16_t* w_Q15, int n);
void applyGain(int32_t* x, int n, int32_t g_Q31);
int32_t peak(const int32_t* l, const int32_t* r, int n);
void bitReverse(int32_t* buf);
void limitChannel(int32_t* io, int32_t* acc, int32_t* prevHalf, const int16_t* w_Q15, int32_t gainA, int32_t gainB);
void splitCurrent(int32_t* A, int32_t* copy, const int32_t* Z);
void packScaled(int32_t* A, const int32_t* B);
// The parts of splitCurrent and packScaled from bin `from` on (the vector forms' last bins).
void splitCurrentFrom(int32_t* A, int32_t* copy, const int32_t* Z, int from);
void forwardOrdered(const int32_t* a, const int32_t* b, int32_t* work);
void inverseOrdered(int32_t* buf);
void packScaledFrom(int32_t* A, const int32_t* B, int from);
}  // namespace scalar

// Butterfly coefficients of the 512-point transforms for the 16-bit-split vector forms, one entry per
// twiddle g = (c, t): k holds four int16 (a_re, b_re, a_im, b_im) so that a butterfly's rotated value is
// (a_re u.re + b_re u.im, a_im u.re + b_im u.im) >> 15, and e the two int32 sums (a_re + b_re,
// a_im + b_im). Forward: (c, t, -t, c); inverse: (c, -t, t, c).
struct TransformCoefficients {
  uint64_t fwdK[256];
  uint64_t fwdE[256];
  uint64_t invK[256];
  uint64_t invE[256];
};
const TransformCoefficients& transformCoefficients();

// The instruction-set forms (defined only where built).
const KernelSet& sse2Kernels();
const KernelSet& avx2Kernels();
const KernelSet& avx512Kernels();
const KernelSet& neonKernels();

}  // namespace sv

#endif  // SPATIALVOICE_SV_DISPATCH_H
