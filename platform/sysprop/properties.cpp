// property_get over a key=value file named by PLATFORM_PROPERTY_FILE (see properties.h).
#include "platform/sysprop/properties.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Looks a key up by scanning the file afresh on each call, so the first matching line wins. A hit
// and the default both leave through copyOut, which cuts to 91 bytes and terminates.
int copyOut(char* value, const char* text) {
  size_t length = text ? std::strlen(text) : 0;
  if (length > PROPERTY_VALUE_MAX - 1) length = PROPERTY_VALUE_MAX - 1;
  if (length > 0) std::memcpy(value, text, length);
  value[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace

extern "C" int property_get(const char* key, char* value, const char* default_value) {
  const char* path = std::getenv("PLATFORM_PROPERTY_FILE");
  if (path != nullptr && key != nullptr) {
    if (FILE* f = std::fopen(path, "r")) {
      char line[512];
      const size_t keyLength = std::strlen(key);
      while (std::fgets(line, sizeof line, f) != nullptr) {
        line[std::strcspn(line, "\r\n")] = '\0';
        // The '=' right after the key keeps "ro.a" from matching "ro.ab=1". A full prefix match
        // means line[keyLength] is at worst the terminator.
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == '=') {
          std::fclose(f);
          return copyOut(value, line + keyLength + 1);
        }
      }
      std::fclose(f);
    }
  }
  return copyOut(value, default_value);
}
