// Integer primitives shared by the voice effect's kernels: full-width products, arithmetic shifts and
// explicitly wrapping 32/64-bit sums, so that the "low 32 bits kept" arithmetic of the kernels is defined
// behaviour in C++ and matches what the ARM instructions do.
#ifndef SPATIALVOICE_SV_FIXED_H
#define SPATIALVOICE_SV_FIXED_H

#include <cstdint>

// Low 32 bits of a 64-bit value, as a register move on ARM would keep them.
static inline int32_t sv_low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// 32-bit sums and differences that wrap instead of overflowing.
static inline int32_t sv_add32w(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
static inline int32_t sv_sub32w(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
static inline int32_t sv_neg32w(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }

// 64-bit sums that wrap like an SMLAL accumulator.
static inline int64_t sv_add64w(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
static inline int64_t sv_sub64w(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }

// Full 64-bit product of two 32-bit values.
static inline int64_t sv_mul32x32(int32_t a, int32_t b) { return static_cast<int64_t>(a) * b; }

// (a * b) >> sh with the product at full width and the shift arithmetic, low 32 bits kept.
static inline int32_t sv_mulShr(int32_t a, int32_t b, int sh) { return sv_low32(sv_mul32x32(a, b) >> sh); }

#endif  // SPATIALVOICE_SV_FIXED_H
