// Whole-asset reading.
#include "read_from_assets.h"

#include <climits>
#include <cstdlib>

// Sizes the buffer from the asset's reported length, then reads in a loop until it is full; *size
// is written only on success.
char* readFromAssets(AAssetManager* manager, const char* name, int* size) {
  AAsset* asset = AAssetManager_open(manager, name, AASSET_MODE_UNKNOWN);
  if (asset == nullptr) return nullptr;
  const off_t length = AAsset_getLength(asset);
  char* buffer = nullptr;
  // Strictly below INT_MAX, so that length + 1, with the final 0 byte, still fits the int in
  // *size.
  if (length >= 0 && length < INT_MAX) {
    buffer = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
  }
  if (buffer != nullptr) {
    off_t got = 0;
    while (got < length) {
      const int n = AAsset_read(asset, buffer + got, static_cast<size_t>(length - got));
      if (n <= 0) break;
      got += n;
    }
    if (got != length) {
      std::free(buffer);
      buffer = nullptr;
    } else {
      buffer[length] = 0;
      *size = static_cast<int>(length) + 1;
    }
  }
  AAsset_close(asset);
  return buffer;
}
