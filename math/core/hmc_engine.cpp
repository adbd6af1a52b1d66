// Container header decoding and engine-region helpers.
#include "math/core/hmc_engine.h"

#include <cstring>

extern "C" {

// Decodes a container image's leading words into a header, and separately finds the
// pointer-aligned start of an engine's DBN region.
int hmcReadDataHeader(const void* image, size_t size, HMC_DATA_HEADER* header) {
  if (image == nullptr || header == nullptr || size < HMC_DATA_HEADER_BYTES) return -1;
  const auto* bytes = static_cast<const unsigned char*>(image);
  uint32_t words[11];
  for (int i = 0; i < 11; ++i) {
    const unsigned char* w = bytes + 4 * i;
    // Byte-wise assembly reads little-endian on any host: 34 12 00 00 gives 0x1234.
    words[i] = uint32_t{w[0]} | uint32_t{w[1]} << 8 | uint32_t{w[2]} << 16 | uint32_t{w[3]} << 24;
  }
  std::memcpy(header, words, sizeof words);
  return 0;
}

void* hmcDbnWorkArea(HMC_ENGINE* engine, int32_t* size) {
  unsigned char* region = engine->dbnArea;
  const uintptr_t misalign = reinterpret_cast<uintptr_t>(region) % alignof(void*);
  // With 8-byte alignment, an address 3 past a boundary skips 5 bytes, which the reported size
  // then loses.
  const uintptr_t skip = misalign == 0 ? 0 : alignof(void*) - misalign;
  if (size != nullptr) *size = static_cast<int32_t>(HMC_DBN_AREA_BYTES - skip);
  return region + skip;
}

}  // extern "C"
