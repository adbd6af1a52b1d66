// A random Wi-Fi MAC address for a handset whose factory address is lost.
#ifndef HWADDRINIT_RANDOM_MAC_H
#define HWADDRINIT_RANDOM_MAC_H

#include "hwaddrinit/mac_text.h"

namespace hwaddrinit {

// Writes "00:12:36:XX:XX:XX" into `text`, the three pairs drawn from the kernel's random source and
// written as upper-case hexadecimal, and logs the bytes drawn. Returns false (text untouched) when the
// kernel gives no random bytes: an address guessable from the boot time would collide between
// handsets that start in the same microsecond.
bool make_random_mac(MacText& text);

}  // namespace hwaddrinit

#endif  // HWADDRINIT_RANDOM_MAC_H
