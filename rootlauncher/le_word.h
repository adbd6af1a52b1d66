// Reading the little-endian 32-bit words of the request, the header page and the container, byte by
// byte: the same on any processor, and a single read of each byte even in memory another process
// can write.
#ifndef ROOTLAUNCHER_LE_WORD_H
#define ROOTLAUNCHER_LE_WORD_H

#include <cstdint>

namespace rootlauncher {

inline uint32_t le32(const volatile uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace rootlauncher

#endif  // ROOTLAUNCHER_LE_WORD_H
