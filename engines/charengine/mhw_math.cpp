// Square roots of the single-character engine.
#include "charengine/mhw_math.h"

#include <array>
#include <cmath>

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

constexpr std::array<uint32_t, 512> makeSquareTable() {
  std::array<uint32_t, 512> table{};
  for (int i = 0; i < 512; ++i) table[i] = static_cast<uint32_t>((i - 256) * (i - 256));
  return table;
}

constexpr std::array<uint32_t, 512> kSquareTable = makeSquareTable();

// The exponential and sigmoid tables are filled once at load from their defining formulas; only the
// classifiers read them, never during static initialisation.
struct TranscendentalTables {
  int32_t exp[1020];
  int16_t sigmoid[4000];
  TranscendentalTables() {
    for (int i = 0; i < 1020; ++i) exp[i] = static_cast<int32_t>(std::lround(1000.0 * std::exp(i / 100.0)));
    for (int i = 0; i < 4000; ++i)
      sigmoid[i] = static_cast<int16_t>(std::lround(1000.0 / (1.0 + std::exp(-i / 500.0))));
  }
};

const TranscendentalTables kTranscendental;

}  // namespace

extern "C" {

const uint8_t* const g_pucSquareRootValueLUT = kRootTable.data();
const uint16_t g_usSquareRootValueNum = 14400;
const uint32_t* const g_punSquareValuesLUT = kSquareTable.data();
const int32_t* const g_pnExpLUT = kTranscendental.exp;
const int16_t* const g_psSigmoidLUT = kTranscendental.sigmoid;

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
