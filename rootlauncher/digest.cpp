// SHA-256 of a startup file through OpenSSL's EVP interface.
#include "rootlauncher/digest.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>

namespace rootlauncher {

// Hashes the name and the content as one continuous SHA-256 stream, with no separator or length
// between them, and frees the context on every return.
bool file_digest(const char* name, const void* content, size_t length, Digest* out) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  unsigned int written = 0;
  // The chain stops at the first failing step, so out holds a finished digest only when the result
  // is true.
  return context != nullptr && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1 &&
         EVP_DigestUpdate(context.get(), name, std::strlen(name)) == 1 &&
         (length == 0 || EVP_DigestUpdate(context.get(), content, length) == 1) &&
         EVP_DigestFinal_ex(context.get(), out->data(), &written) == 1 && written == kDigestSize;
}

}  // namespace rootlauncher
