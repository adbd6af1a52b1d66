// The one door through which our code writes to the Android log.
//
// Every record goes to liblog unchanged. The host build of liblog drops verbose and debug records and
// offers no way to read records back, so tests that must see exact lines at every priority observe
// them here: either through an in-process sink, or, for whole processes (a JVM, a daemon), through the
// file named by the environment variable PLATFORM_LOG_CAPTURE, to which each record is appended as
// one line "<priority letter>/<tag>: <message>".
//
// A record that nobody would see (no observer, and liblog's filter drops its priority, as the host
// build does for verbose and debug) is dropped before it is formatted; callers whose arguments cost
// something to build test isLoggable first.
//
// On the host, liblog's own standard-error writer asks the kernel for the process and thread ids on
// every record; the device's C library keeps both, so there a record costs one write to the log.
// On the host this door writes what liblog's writer would, byte for byte ("<tag> <priority letter>
// <MM-DD HH:MM:SS> <pid> <tid> <message>"), after liblog's own filter, keeping the ids, in one write.
#ifndef PLATFORM_LOG_PLATFORM_LOG_H
#define PLATFORM_LOG_PLATFORM_LOG_H

#include <android/log.h>
#include <cstdarg>

namespace platform_log {

// Writes one record; same contract as __android_log_write.
int write(int priority, const char* tag, const char* message);
// printf-style variants, as __android_log_print and __android_log_vprint.
int print(int priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));
int vprint(int priority, const char* tag, const char* format, va_list args);

// True when a record of this priority and tag would be seen: by an in-process observer, the capture
// file, or liblog (whose filter passes info and above on the host).
bool isLoggable(int priority, const char* tag);

// The letter liblog uses for a priority (V, D, I, W, E, F; '?' otherwise).
char priorityLetter(int priority);

// In-process observer of every record, for tests. Pass nullptr to remove it. An observing sink sees
// each record beside the log and the capture file; a replacing one instead of them, so that a process
// that meets millions of rejected inputs (a fuzz target) keeps its output for what matters.
using Sink = void (*)(void* context, int priority, const char* tag, const char* message);
enum class SinkMode { Observe, Replace };
void setSink(Sink sink, void* context, SinkMode mode = SinkMode::Observe);

}  // namespace platform_log

#endif  // PLATFORM_LOG_PLATFORM_LOG_H
