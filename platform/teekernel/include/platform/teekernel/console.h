// The console and the event journal of the host stand-in kernel: where console writes and kernel
// events (spawns, exits, panics) become visible to tests.
#ifndef PLATFORM_TEEKERNEL_CONSOLE_H
#define PLATFORM_TEEKERNEL_CONSOLE_H

#include <cstddef>

namespace teekernel {

// Appends text to the console (TEEKERNEL_CONSOLE, or standard error).
void writeConsole(const char* text, size_t length);

// Appends one line to the event journal (TEEKERNEL_JOURNAL), when one is configured.
void journal(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Number of journal lines that begin with prefix (0 when there is no journal).
int countJournalLines(const char* prefix);

}  // namespace teekernel

#endif  // PLATFORM_TEEKERNEL_CONSOLE_H
