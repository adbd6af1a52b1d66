// What a drawn address must look like, for the tests: "00:12:36:" and three upper-case hexadecimal
// pairs, nothing after them.
#ifndef HWADDRINIT_TESTS_DRAWN_MAC_H
#define HWADDRINIT_TESTS_DRAWN_MAC_H

#include <string>

namespace hwaddrinit_test {

inline bool isDrawnMac(const std::string& text) {
  if (text.size() != 17 || text.compare(0, 9, "00:12:36:") != 0) return false;
  for (size_t i = 9; i < text.size(); ++i) {
    const char c = text[i];
    const bool ok = i % 3 == 2 ? c == ':' : (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    if (!ok) return false;
  }
  return true;
}

}  // namespace hwaddrinit_test

#endif  // HWADDRINIT_TESTS_DRAWN_MAC_H
