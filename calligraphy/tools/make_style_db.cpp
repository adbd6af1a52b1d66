// Writes the style database that the application ships ("cbdb/DirOreze.pdb"): the header, the
// working record (a copy of the style selected on binding), then one record per style id, free
// records staying all zero. Values are written little-endian whatever the host.
//   make_style_db <output file>
#include <cstdio>
#include <vector>

#include "style_records.h"

namespace {

void putU16(std::vector<unsigned char>& bytes, size_t offset, uint16_t value) {
  bytes[offset] = static_cast<unsigned char>(value & 0xFF);
  bytes[offset + 1] = static_cast<unsigned char>(value >> 8);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
    return 2;
  }
  constexpr size_t kHeaderBytes = 6;
  constexpr size_t kRecordBytes = 16;
  std::vector<unsigned char> bytes(kHeaderBytes + kShippedRecordCount * kRecordBytes, 0);
  putU16(bytes, 0, kShippedRecordCount);
  putU16(bytes, 2, kShippedFirstUserSlot);
  putU16(bytes, 4, 0);  // no user style yet

  auto putRecord = [&](uint16_t id, const uint16_t* p) {
    for (int k = 0; k < 8; ++k) putU16(bytes, kHeaderBytes + id * kRecordBytes + 2 * k, p[k]);
  };
  for (size_t i = 0; i < kShippedStyleCount; ++i) {
    const StyleRecordRow& row = kShippedStyles[i];
    if (row.id == 0 || row.id >= kShippedFirstUserSlot) {
      std::fprintf(stderr, "style %u lies outside the shipped range\n", row.id);
      return 1;
    }
    putRecord(row.id, row.p);
    if (row.id == kShippedWorkingStyle) putRecord(0, row.p);
  }

  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "%s: write failed\n", argv[1]);
    return 1;
  }
  return 0;
}
