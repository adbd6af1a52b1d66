// Container assembly: header words first, blocks in a fixed order behind it.
#include "math/core/writer/hmc_container_writer.h"

#include <cstdio>
#include <cstring>

namespace hmc {

namespace {

// Header offsets are 32-bit, so the byte count is narrowed to match; 3 words give 12.
uint32_t byteSize(const std::vector<uint32_t>& block) { return static_cast<uint32_t>(block.size() * 4); }

}  // namespace

// Walks the blocks with a running offset and must place them in the order writeContainer appends
// them. With 3 library words and 2 GMM words, the GMM block lands at 44 + 12 = 56 and the relation
// block at 56 + 8 = 64.
HMC_DATA_HEADER containerHeader(const ContainerBlocks& blocks) {
  HMC_DATA_HEADER h{};
  h.mark = HMC_DATA_MARK;
  h.libraryOffset = HMC_DATA_HEADER_BYTES;
  uint32_t at = HMC_DATA_HEADER_BYTES + byteSize(blocks.library);
  // An empty block gets 0 and does not advance the running offset, so the next block takes its
  // place.
  const auto place = [&at](const std::vector<uint32_t>& block) {
    if (block.empty()) return uint32_t{0};
    const uint32_t offset = at;
    at += byteSize(block);
    return offset;
  };
  h.gmmOffset = place(blocks.gmm);
  h.relationOffset = place(blocks.relation);
  h.dbnOffset = place(blocks.dbn);
  std::memcpy(h.unused, blocks.buildId, sizeof h.unused);
  h.headerWord10 = blocks.word10;
  return h;
}

std::vector<uint32_t> writeContainer(const ContainerBlocks& blocks) {
  static_assert(HMC_DATA_HEADER_BYTES % 4 == 0, "blocks behind the header stay 4-aligned");
  const HMC_DATA_HEADER h = containerHeader(blocks);
  // The words must follow the field order of the header struct, because a reader sees these 44
  // bytes as that struct.
  const uint32_t words[11] = {h.mark,      h.libraryOffset, h.gmmOffset, h.relationOffset,
                              h.dbnOffset, h.unused[0],     h.unused[1], h.unused[2],
                              h.unused[3], h.unused[4],     h.headerWord10};
  std::vector<uint32_t> out;
  // Words are stored host-endian; every supported host and target is little-endian.
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the container is little-endian");
  out.insert(out.end(), words, words + 11);
  for (const std::vector<uint32_t>* block : {&blocks.library, &blocks.gmm, &blocks.relation, &blocks.dbn})
    out.insert(out.end(), block->begin(), block->end());
  return out;
}

// The digits collect in a local array that is copied only once all 40 have parsed, so a false
// return leaves the earlier id untouched.
bool setBuildId(ContainerBlocks* blocks, const std::string& commitHex) {
  if (commitHex.size() != 40) return false;
  uint32_t words[5] = {};
  for (size_t i = 0; i < 40; ++i) {
    const char c = commitHex[i];
    uint32_t v;
    if (c >= '0' && c <= '9') v = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') v = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') v = static_cast<uint32_t>(c - 'A' + 10);
    else return false;
    // Byte i / 2 of the id, high nibble first; byte b sits at bits 8 (b % 4) of word b / 4.
    const size_t byte = i / 2;
    // For "01234567..." the first two digits put 0x01 in bits 0-7 and the next two put 0x23 in
    // bits 8-15, so word 0 ends as 0x67452301.
    words[byte / 4] |= v << (8 * (byte % 4) + (i % 2 == 0 ? 4 : 0));
  }
  std::memcpy(blocks->buildId, words, sizeof words);
  return true;
}

bool writeContainerFile(const std::string& path, const ContainerBlocks& blocks) {
  const std::vector<uint32_t> words = writeContainer(blocks);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool whole = std::fwrite(words.data(), 4, words.size(), f) == words.size();
  // The file is closed even after a short write, and a failed close counts as failure because
  // buffered data may only be written out then.
  return std::fclose(f) == 0 && whole;
}

}  // namespace hmc
