// The last-in-first-out scratch pool inside the bound engine block, shared by the segment engine
// and the contour engine. The used-byte counter is the only bookkeeping: a taker adds up the
// amounts it received and gives the sum back in one cb_free once it is done, on every path.
//
// The pool knows nothing of the block's layout: binding a block hands it its bytes (in the
// engine block, 1,473,363 bytes from offset 623,788). A request also needs room for up to 8
// alignment bytes, so it fails when used + 8 + size exceeds the capacity even if size alone fits.
// Padding is counted from the block's start, so addresses are 8-aligned whenever the block is.
#ifndef CALLIGRAPHY_ENGINE_MEM_POOL_H
#define CALLIGRAPHY_ENGINE_MEM_POOL_H

#include <cstdint>

// Takes size bytes: stores the address through out and returns the amount taken (alignment
// bytes plus size). On exhaustion, or with no block bound, stores null and returns 0.
int cb_malloc_new(void** out, unsigned long size);
// Gives back the last amount bytes taken; an amount above the bytes in use empties the pool.
void cb_free(unsigned amount);
// Bytes of the pool in use.
uint32_t cb_check_mempool_point();

// Empties the pool.
void CbeResetPool();

// Hands the pool its bytes when a block is bound, and empties it: capacity bytes at base, which
// lies blockOffset bytes into the block (padding keeps base + used + pad 8-aligned relative to
// the block's start). A null base, as with no block bound, makes every request fail. Used only
// inside the library, so it is kept out of the exported symbols.
__attribute__((visibility("hidden"))) void CbeBindPool(uint8_t* base, uint32_t capacity, uint32_t blockOffset);

#endif  // CALLIGRAPHY_ENGINE_MEM_POOL_H
