// Byte routines that the engine uses in place of the C library's, with the engine's own rules
// for zero and negative counts.
#ifndef CALLIGRAPHY_ENGINE_BYTE_UTILS_H
#define CALLIGRAPHY_ENGINE_BYTE_UTILS_H

// Fills count bytes of dst with the low byte of value; nothing for a count of 0 or below.
void cb_memset(void* dst, int value, int count);
// Copies count bytes forwards, byte by byte; nothing for a count of 0 or below.
void cb_memcpy(char* dst, const char* src, int count);
// Bytes before the first 0.
int cb_strlen(const char* text);

#endif  // CALLIGRAPHY_ENGINE_BYTE_UTILS_H
