// The engine's one rule for writing a computed coordinate back into a u16 point: a negative value
// becomes 0; any other is truncated toward zero and keeps only its low 16 bits.
#ifndef CALLIGRAPHY_ENGINE_COORDINATE_H
#define CALLIGRAPHY_ENGINE_COORDINATE_H

#include <cmath>
#include <cstdint>

inline uint16_t CbeStoreCoordinate(double value) {
  if (value < 65536.0) {
    // NaN fails every comparison, so it lands here with the negatives and becomes 0.
    return value >= 0.0 ? static_cast<uint16_t>(static_cast<uint32_t>(value)) : 0;
  }
  // Large values keep their low 16 bits; fmod is exact, and infinity gives NaN and so 0.
  const double low = std::fmod(std::trunc(value), 65536.0);
  return low >= 0.0 ? static_cast<uint16_t>(static_cast<uint32_t>(low)) : 0;
}

#endif  // CALLIGRAPHY_ENGINE_COORDINATE_H
