// Chooses the renderer's kernel set once per process: on x86-64 the widest of AVX-512, AVX2 and SSE2 that
// the CPU and operating system offer, on ARM the NEON set when the build has it, else the portable set.
#include "spatialvoice/sv_dispatch.h"

#include <atomic>

#include "vr2d_tables.h"

namespace sv {
namespace {

const KernelSet kScalarSet = {
    KernelLevel::kScalar, "scalar",          scalar::fill,         scalar::forwardBlock,
    scalar::fft512,       scalar::ifft512,   scalar::split,        scalar::pack,
    scalar::scaleConjugate, scalar::unpackUpper, scalar::complexMac, scalar::accumulate,
    scalar::crossFadeGain, scalar::toQ28,    scalar::fromQ28,      scalar::monoMix,
    scalar::combine,  scalar::windowAdd,    scalar::windowWrite,
    scalar::applyGain,    scalar::peak,    scalar::bitReverse,
    nullptr,   // the limiter step by step: the reference of the one-pass form
    scalar::splitCurrent, scalar::packScaled, scalar::forwardOrdered, scalar::inverseOrdered,
};

bool supported(KernelLevel level) {
  switch (level) {
    case KernelLevel::kScalar:
      return true;
#if defined(SV_HAVE_X86_KERNELS)
    case KernelLevel::kSse2:
      return true;   // part of x86-64
    case KernelLevel::kAvx2:
      // Checks the operating system's support for the 256-bit registers as well.
      return __builtin_cpu_supports("avx2");
    case KernelLevel::kAvx512:
      // The foundation and the byte/word instructions (16-bit multiply-adds and shuffles).
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif
#if defined(SV_HAVE_NEON_KERNELS)
    case KernelLevel::kNeon:
      return true;
#endif
    default:
      return false;
  }
}

const KernelSet& setOf(KernelLevel level) {
  switch (level) {
#if defined(SV_HAVE_X86_KERNELS)
    case KernelLevel::kSse2:
      return sse2Kernels();
    case KernelLevel::kAvx2:
      return avx2Kernels();
    case KernelLevel::kAvx512:
      return avx512Kernels();
#endif
#if defined(SV_HAVE_NEON_KERNELS)
    case KernelLevel::kNeon:
      return neonKernels();
#endif
    default:
      return kScalarSet;
  }
}

std::atomic<const KernelSet*> gActive{nullptr};

}  // namespace

KernelLevel bestKernelLevel() {
  for (KernelLevel level : {KernelLevel::kAvx512, KernelLevel::kAvx2, KernelLevel::kNeon, KernelLevel::kSse2}) {
    if (supported(level)) return level;
  }
  return KernelLevel::kScalar;
}

std::vector<KernelLevel> availableKernelLevels() {
  std::vector<KernelLevel> levels;
  for (KernelLevel level :
       {KernelLevel::kScalar, KernelLevel::kSse2, KernelLevel::kAvx2, KernelLevel::kAvx512, KernelLevel::kNeon}) {
    if (supported(level)) levels.push_back(level);
  }
  return levels;
}

const KernelSet& kernels() {
  const KernelSet* set = gActive.load(std::memory_order_acquire);
  if (set == nullptr) {
    set = &setOf(bestKernelLevel());
    gActive.store(set, std::memory_order_release);
  }
  return *set;
}

bool useKernels(KernelLevel level) {
  if (!supported(level)) return false;
  gActive.store(&setOf(level), std::memory_order_release);
  return true;
}

const TransformCoefficients& transformCoefficients() {
  static const TransformCoefficients table = [] {
    TransformCoefficients t{};
    // Four int16 in memory order, as the vector forms load them.
    auto words = [](int32_t a, int32_t b, int32_t c, int32_t d) {
      return static_cast<uint64_t>(static_cast<uint16_t>(a)) |
             static_cast<uint64_t>(static_cast<uint16_t>(b)) << 16 |
             static_cast<uint64_t>(static_cast<uint16_t>(c)) << 32 |
             static_cast<uint64_t>(static_cast<uint16_t>(d)) << 48;
    };
    auto dwords = [](int32_t a, int32_t b) {
      return static_cast<uint64_t>(static_cast<uint32_t>(a)) | static_cast<uint64_t>(static_cast<uint32_t>(b)) << 32;
    };
    for (int g = 0; g < 256; ++g) {
      // |c| and |t| stay within 32767, so every coefficient and its negation fits 16 bits.
      const int32_t c = vr2d_twiddle_Q15[2 * g], s = vr2d_twiddle_Q15[2 * g + 1];
      t.fwdK[g] = words(c, s, -s, c);
      t.fwdE[g] = dwords(c + s, c - s);
      t.invK[g] = words(c, -s, s, c);
      t.invE[g] = dwords(c - s, s + c);
    }
    return t;
  }();
  return table;
}

}  // namespace sv
