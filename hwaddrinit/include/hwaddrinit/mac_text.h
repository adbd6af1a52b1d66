// The MAC address text: reading it from a file and deciding whether it is an address the handset may
// use.
#ifndef HWADDRINIT_MAC_TEXT_H
#define HWADDRINIT_MAC_TEXT_H

#include <array>
#include <cstddef>

namespace hwaddrinit {

// "xx:xx:xx:xx:xx:xx": files hold exactly these 17 characters, without a line end.
inline constexpr std::size_t kMacTextLength = 17;

// The text with room for its terminating zero; zero-filled whenever it is cleared.
using MacText = std::array<char, kMacTextLength + 1>;

// Reads at most 17 bytes from `fd` into `text` (zeroed first; stops early at end of file). On a read
// error `text` is left zeroed and false is returned.
bool read_mac_text(int fd, MacText& text);

// 0 when `text` is a usable address, -1 when it is not; logs the reason either way. Rejected are the
// all-zero address, the placeholder the factory writes before calibration, the retired prefixes
// 00:12:34 and 00:12:35, and anything that is not six colon-separated hexadecimal pairs (either case).
int check_wifi_mac(const char* text);

}  // namespace hwaddrinit

#endif  // HWADDRINIT_MAC_TEXT_H
