// SHA-256 digests of startup files: the digest of a file covers its name (up to the zero byte) and
// then its content, so that a file can be neither altered nor moved to another name.
#ifndef ROOTLAUNCHER_DIGEST_H
#define ROOTLAUNCHER_DIGEST_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace rootlauncher {

constexpr size_t kDigestSize = 32;
constexpr size_t kStartupFileCount = 10;

using Digest = std::array<uint8_t, kDigestSize>;
using DigestTable = std::array<Digest, kStartupFileCount>;

// Computes SHA-256 of name's characters followed by length content bytes. False when the hash
// computation itself fails.
bool file_digest(const char* name, const void* content, size_t length, Digest* out);

}  // namespace rootlauncher

#endif  // ROOTLAUNCHER_DIGEST_H
