// Byte routines of the engine.
#include "byte_utils.h"

void cb_memset(void* dst, int value, int count) {
  auto* p = static_cast<unsigned char*>(dst);
  for (int i = 0; i < count; ++i) p[i] = static_cast<unsigned char>(value);
}

void cb_memcpy(char* dst, const char* src, int count) {
  // When the ranges overlap, a dst above src rereads bytes already overwritten.
  for (int i = 0; i < count; ++i) dst[i] = src[i];
}

// The scan has no bound, so text must hold a 0.
int cb_strlen(const char* text) {
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}
