// Random MAC addresses from getrandom.
#include "random_mac.h"

#include <cerrno>
#include <cstdio>
#include <sys/random.h>

#include "hwaddrinit_log.h"

namespace hwaddrinit {

bool make_random_mac(MacText& text) {
  unsigned char bytes[3];
  // Reads of up to 256 bytes are never short once the pool is ready; flags 0 waits for that at boot.
  ssize_t got;
  do {
    got = ::getrandom(bytes, sizeof bytes, 0);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(sizeof bytes)) {
    HWADDRINIT_LOGE("%s: couldn't get random bytes", "make_random_mac");
    return false;
  }
  std::snprintf(text.data(), text.size(), "00:12:36:%02X:%02X:%02X", bytes[0], bytes[1], bytes[2]);
  HWADDRINIT_LOGI("random Bytes are %02x.%02x.%02x", bytes[0], bytes[1], bytes[2]);
  return true;
}

}  // namespace hwaddrinit
