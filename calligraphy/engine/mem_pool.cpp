// Last-in-first-out pool of the engine block: a bounds test and an add to take, a subtract to give.
#include "calligraphy/engine/mem_pool.h"

namespace {

uint8_t* g_poolBase = nullptr;    // null while no block is bound
uint32_t g_poolCapacity = 0;
uint32_t g_poolBlockOffset = 0;   // where the pool starts in its block, for the padding
uint32_t g_poolUsed = 0;          // bytes in use, alignment bytes included

constexpr uint32_t kAlignSlack = 8;

}  // namespace

int cb_malloc_new(void** out, unsigned long size) {
  // Compare against what is left rather than adding to used: a huge size must fail, not wrap
  // around to a small sum that passes.
  const uint32_t room = g_poolCapacity - g_poolUsed;  // used never exceeds the capacity
  if (g_poolBase == nullptr || room < kAlignSlack || size > room - kAlignSlack) {
    if (out != nullptr) *out = nullptr;
    return 0;
  }
  const uint32_t pad = (0u - (g_poolUsed + g_poolBlockOffset)) & 7u;
  if (out != nullptr) *out = g_poolBase + g_poolUsed + pad;
  const uint32_t amount = pad + static_cast<uint32_t>(size);
  g_poolUsed += amount;
  return static_cast<int>(amount);
}

void cb_free(unsigned amount) {
  g_poolUsed = amount > g_poolUsed ? 0 : g_poolUsed - amount;
}

uint32_t cb_check_mempool_point() { return g_poolUsed; }

void CbeResetPool() { g_poolUsed = 0; }

void CbeBindPool(uint8_t* base, uint32_t capacity, uint32_t blockOffset) {
  g_poolBase = base;
  g_poolCapacity = capacity;
  g_poolBlockOffset = blockOffset;
  g_poolUsed = 0;
}
