// Container building for tests and the tzar_build tool.
#include "rootlauncher/tools/tzar_writer.h"

#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tzartool {

// Turns a startup set on disk into container bytes and computes the digest of an entry. The
// manifest's order becomes the entry order, and each entry is two little-endian lengths, the name
// and the content, packed without alignment behind a 16-byte header. The word writer overwrites
// existing bytes and does not grow the vector, so room is made first.
void put_le32(std::vector<uint8_t>* bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*bytes)[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

TzarImage build_tzar(const std::vector<TzarEntry>& entries) {
  TzarImage image;
  image.bytes = {0x7F, 0xA5, 0x54, 0x41, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (const TzarEntry& entry : entries) {
    // Zero means the length is derived, with one byte for the terminating zero: "abc" gives 4.
    uint32_t field = entry.nameField != 0 ? entry.nameField : static_cast<uint32_t>(entry.name.size() + 1);
    size_t at = image.bytes.size();
    image.entryOffsets.push_back(at);
    // The zero fill supplies the name's terminator. A 3-character name with 5 content bytes takes
    // 8 + 4 + 5 = 17 bytes, so a first entry at 16 puts the next at 33.
    image.bytes.resize(at + 8 + field + entry.content.size(), 0);
    put_le32(&image.bytes, at, field);
    put_le32(&image.bytes, at + 4, static_cast<uint32_t>(entry.content.size()));
    std::copy(entry.name.begin(), entry.name.end(), image.bytes.begin() + static_cast<long>(at + 8));
    std::copy(entry.content.begin(), entry.content.end(), image.bytes.begin() + static_cast<long>(at + 8 + field));
  }
  // Total size and entry count are known only now; bytes 4-7 stay zero.
  put_le32(&image.bytes, 8, static_cast<uint32_t>(image.bytes.size()));
  put_le32(&image.bytes, 12, static_cast<uint32_t>(entries.size()));
  return image;
}

std::vector<TzarEntry> read_startup_set(const std::string& dir) {
  std::ifstream manifest(dir + "/manifest.txt");
  if (!manifest) throw std::runtime_error("cannot read " + dir + "/manifest.txt");
  std::vector<TzarEntry> entries;
  std::string line;
  while (std::getline(manifest, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::ifstream file(dir + "/files/" + line, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + dir + "/files/" + line);
    std::ostringstream content;
    // For an empty file this sets the fail state of content, which is new for each file, and the
    // entry gets empty content.
    content << file.rdbuf();
    entries.push_back({line, content.str(), 0});
  }
  return entries;
}

std::string entry_digest_hex(const TzarEntry& entry) {
  // The name's terminator is not hashed.
  std::string data = entry.name + entry.content;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  std::string hex;
  char pair[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

}  // namespace tzartool
