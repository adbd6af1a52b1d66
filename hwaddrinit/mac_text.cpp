// Reading and checking the MAC address text.
#include "hwaddrinit/mac_text.h"

#include <cerrno>
#include <cstring>
#include <fnmatch.h>
#include <unistd.h>

#include "hwaddrinit_log.h"

namespace hwaddrinit {

bool read_mac_text(int fd, MacText& text) {
  text.fill('\0');
  std::size_t filled = 0;
  while (filled < kMacTextLength) {
    // Each read asks only for what is still missing: after 10 bytes, the next asks for 7. The 18th
    // element is never written, so the text stays zero-terminated.
    const ssize_t n = ::read(fd, text.data() + filled, kMacTextLength - filled);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      text.fill('\0');
      return false;
    }
    filled += static_cast<std::size_t>(n);
  }
  return true;
}

int check_wifi_mac(const char* text) {
  if (std::strncmp(text, "00:00:00:00:00:00", kMacTextLength) == 0) {
    HWADDRINIT_LOGE("It's NULL MAC!!");
    return -1;
  }
  // The address the factory writes before the real one is calibrated in.
  if (std::strncmp(text, "00:12:34:00:0D:EF", kMacTextLength) == 0) {
    HWADDRINIT_LOGE("It's not COB MAC!!");
    return -1;
  }
  // Tested after the placeholder, which also begins with 00:12:34 and would otherwise be logged as
  // an old prefix.
  if (std::strncmp(text, "00:12:34", 8) == 0 || std::strncmp(text, "00:12:35", 8) == 0) {
    HWADDRINIT_LOGE("It's old mac prefix!!\n");
    return -1;
  }
  // The pattern must match the whole string, so a short text, or the empty one left by a failed
  // read, is rejected.
  if (::fnmatch("[a-f0-9][a-f0-9]:[a-f0-9][a-f0-9]:[a-f0-9][a-f0-9]:"
                "[a-f0-9][a-f0-9]:[a-f0-9][a-f0-9]:[a-f0-9][a-f0-9]",
                text, FNM_CASEFOLD) == 0) {
    HWADDRINIT_LOGI("WIFI MAC is valid");
    return 0;
  }
  HWADDRINIT_LOGE("WIFI MAC is invalid");
  return -1;
}

}  // namespace hwaddrinit
