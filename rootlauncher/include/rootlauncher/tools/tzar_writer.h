// Builds startup containers (well-formed ones, which tests then bend) and reads the reference set of
// startup files from a folder with a manifest.
#ifndef ROOTLAUNCHER_TOOLS_TZAR_WRITER_H
#define ROOTLAUNCHER_TOOLS_TZAR_WRITER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tzartool {

struct TzarEntry {
  std::string name;
  std::string content;
  // Bytes of the name field; 0 means the name and its zero byte exactly. Extra bytes are zero.
  uint32_t nameField = 0;
};

struct TzarImage {
  std::vector<uint8_t> bytes;
  std::vector<size_t> entryOffsets;  // where each entry's length words begin
};

// A container holding entries in order, with count = entries.size() and total size = its length.
TzarImage build_tzar(const std::vector<TzarEntry>& entries);

// Writes a little-endian word at offset.
void put_le32(std::vector<uint8_t>* bytes, size_t offset, uint32_t value);

// Reads "<dir>/manifest.txt" (one name a line; blank lines and # comments skipped) and each file's
// content from "<dir>/files/<name>". Throws std::runtime_error when a file cannot be read.
std::vector<TzarEntry> read_startup_set(const std::string& dir);

// SHA-256 of name followed by content, as 64 lower-case hexadecimal digits.
std::string entry_digest_hex(const TzarEntry& entry);

}  // namespace tzartool

#endif  // ROOTLAUNCHER_TOOLS_TZAR_WRITER_H
