// The program name and the console log writer of a secure-OS program.
//
// Every line is "<level>: <program> <function>() pid=<pid>: <message>", written to console channel 3;
// an "ERR" line is preceded by the secure OS version, so that an error report read from a console
// capture says which kernel it came from.
#ifndef ROOTLAUNCHER_SERVICES_PROGRAM_LOG_H
#define ROOTLAUNCHER_SERVICES_PROGRAM_LOG_H

#include <cstddef>

namespace secureos {

constexpr size_t kProgramNameSize = 40;  // buffer bytes; at most 39 characters stay
constexpr size_t kLogLineSize = 256;     // a longer line is cut

// Sets the name that log lines carry; keeps at most 39 characters.
void set_program_name(const char* name);
// The current program name ("UNKNOWN" until set).
const char* program_name();

// Writes one log line; the message carries its own line end.
void log_print(const char* level, const char* function, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Prints formatted text on the console as it is, without a prefix.
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace secureos

// Logs an error line naming the calling function.
#define SECUREOS_LOG_ERR(...) ::secureos::log_print("ERR", __func__, __VA_ARGS__)

#endif  // ROOTLAUNCHER_SERVICES_PROGRAM_LOG_H
