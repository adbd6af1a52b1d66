// The bridge's own log helpers: every line it writes goes to the Android log under one tag, through the
// platform log seam so that tests can read it back.
#ifndef SMARTCARD_SMARTCARD_LOG_H
#define SMARTCARD_SMARTCARD_LOG_H

#include <android/log.h>

extern "C" {

// The tag of every line the bridge logs: "cardOvo".
extern const char* szTag;
// JNI_OnLoad reports its failures only while this is 5 (ANDROID_LOG_WARN) or less.
extern int MaxLogVerbosity;

// Writes one printf-style line at the given priority under szTag.
void log_message(int priority, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Logs "<size> bytes: " followed by "[xx]" per byte, cut short with "..." where the line would outgrow
// its fixed 600-byte buffer. Shares that buffer between calls, so it is not reentrant.
void log_byte_array(int priority, const unsigned char* data, int size);

}  // extern "C"

#endif  // SMARTCARD_SMARTCARD_LOG_H
