// hwaddrinit's MAC text: the reader that takes the file's first bytes and the address check, on any
// bytes, through a pipe as the program reads its files through a descriptor.
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "hwaddrinit/mac_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader looks at the first bytes only; a pipe holds them without blocking.
  const size_t n = size < 4096 ? size : 4096;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return 0;
  if (n > 0 && ::write(fds[1], data, n) != static_cast<ssize_t>(n)) {
    ::close(fds[0]);
    ::close(fds[1]);
    return 0;
  }
  ::close(fds[1]);
  hwaddrinit::MacText text;
  if (hwaddrinit::read_mac_text(fds[0], text)) hwaddrinit::check_wifi_mac(text.data());
  ::close(fds[0]);
  // The check also meets text that did not come through the reader: any zero-terminated string.
  char raw[64];
  const size_t m = size < sizeof raw - 1 ? size : sizeof raw - 1;
  std::memcpy(raw, data, m);
  raw[m] = '\0';
  hwaddrinit::check_wifi_mac(raw);
  return 0;
}
