// Square roots of the single-character engine.
#include "mhw_math.h"

#include <array>

namespace {

// round(sqrt(i)) for every i below 14,400, built at compile time: with r = floor(sqrt(i)), the root
// rounds up exactly when i > r * r + r, since (r + 1/2)^2 = r^2 + r + 1/4.
constexpr std::array<uint8_t, 14400> makeRootTable() {
  std::array<uint8_t, 14400> table{};
  uint32_t r = 0;
  for (uint32_t i = 0; i < table.size(); ++i) {
    while ((r + 1) * (r + 1) <= i) ++r;
    table[i] = static_cast<uint8_t>(i > r * r + r ? r + 1 : r);
  }
  return table;
}

constexpr std::array<uint8_t, 14400> kRootTable = makeRootTable();

}  // namespace

extern "C" {

const uint8_t* const g_pucSquareRootValueLUT = kRootTable.data();
const uint16_t g_usSquareRootValueNum = 14400;

uint16_t FastSqrt(uint32_t v) {
  if (v == 0) return 0;
  uint32_t k = 0;
  for (uint32_t w = v; w > 3; w >>= 2) ++k;
  const uint32_t t = k == 0 ? 2 : (1u << (2 * k + 1)) + (1u << (2 * k - 2));
  uint32_t e, f;
  if (v < t) {
    e = 1u << k;
    f = ((v >> k) + (1u << k)) / 2;
  } else {
    e = 1u << (k + 1);
    f = ((v >> (k + 1)) + (1u << (k + 1))) / 2;
  }
  while (f < e || f > e + 1) {
    e = f;
    f = (f + v / f) / 2;
  }
  return static_cast<uint16_t>(f);
}

uint16_t FastSqrt2(uint32_t v) { return v < 14400 ? kRootTable[v] : FastSqrt(v); }

}  // extern "C"
