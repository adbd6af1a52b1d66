// Hex spelling of byte strings for the schema tests: expected encodings are written the way wire
// dumps print them ("08 A4 4E"), and failures show both sides in the same form.
#ifndef IMSBRIDGE_SCHEMA_TESTS_HEX_H
#define IMSBRIDGE_SCHEMA_TESTS_HEX_H

#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace imsbridge::schema::testing {

// "08 a4 4e" -> the three bytes; spaces are ignored, anything else but hex digits is a test bug.
inline std::string FromHex(const std::string& text) {
  std::string bytes;
  int high = -1;
  for (char c : text) {
    if (c == ' ') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c)))
      throw std::invalid_argument("bad hex: " + text);
    int nibble =
        std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::toupper(c) - 'A' + 10);
    if (high < 0) {
      high = nibble;
    } else {
      bytes.push_back(static_cast<char>(high << 4 | nibble));
      high = -1;
    }
  }
  if (high >= 0) throw std::invalid_argument("odd hex: " + text);
  return bytes;
}

// The bytes as upper-case hex pairs separated by single spaces.
inline std::string ToHex(const std::string& bytes) {
  std::string text;
  char pair[4];
  for (unsigned char b : bytes) {
    std::snprintf(pair, sizeof pair, text.empty() ? "%02X" : " %02X", b);
    text += pair;
  }
  return text;
}

}  // namespace imsbridge::schema::testing

#endif  // IMSBRIDGE_SCHEMA_TESTS_HEX_H
