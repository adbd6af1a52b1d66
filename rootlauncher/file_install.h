// Writing one startup file into the secure OS's file system and checking what was written.
#ifndef ROOTLAUNCHER_FILE_INSTALL_H
#define ROOTLAUNCHER_FILE_INSTALL_H

#include <cstddef>
#include <cstdint>

#include "rootlauncher/digest.h"

namespace rootlauncher {

// Mode of a written startup file: the programs of the secure OS read them.
constexpr uint32_t kStartupFileMode = 0644;

// Removes an existing file of that name. False (after a log line) when it exists and cannot be removed.
bool remove_existing_file(const char* name);
// Creates name and writes length bytes of content into it. False after a log line; a partly written
// file stays.
bool create_file(const char* name, const uint8_t* content, size_t length);
// Reads the written file back and compares SHA-256 of its name and content with expected. False
// after a log line (an empty file fails).
bool check_file_hash(const char* name, const Digest& expected);

}  // namespace rootlauncher

#endif  // ROOTLAUNCHER_FILE_INSTALL_H
