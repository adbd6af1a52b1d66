// The last-in-first-out scratch pool inside the bound engine block, shared by the segment engine
// and the contour engine. The used-byte counter is the only bookkeeping: a taker adds up the
// amounts it received and gives the sum back in one cb_free once it is done, on every path.
//
// Capacity: 1,473,363 bytes from block offset 623,788. A request also needs room for up to 8
// alignment bytes, so it fails when used + 8 + size exceeds the capacity even if size alone fits.
// Addresses are 8-aligned whenever the block is.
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

// Empties the pool; used when a block is bound.
void CbeResetPool();

#endif  // CALLIGRAPHY_ENGINE_MEM_POOL_H
