// Reading the address for a new MAC file from the backup or a previous repository.
#include "mac_sources.h"

#include <fcntl.h>
#include <unistd.h>

#include "hwaddrinit_log.h"
#include "input_file.h"
#include "paths.h"

namespace hwaddrinit {

namespace {

// Reads the address from a source known to exist. When the source cannot be opened or is not a
// regular file, logs `failure` and returns false with `text` left cleared.
bool read_source(const char* path, const char* failure, MacText& text) {
  UniqueFd fd = open_regular_input(AT_FDCWD, path);
  if (!fd) {
    HWADDRINIT_LOGE("%s", failure);
    return false;
  }
  read_mac_text(fd.get(), text);
  return true;
}

}  // namespace

void read_mac_from_sources(MacText& text) {
  text.fill('\0');
  if (::access(kMacBackupFile, F_OK) == 0) {
    if (read_source(kMacBackupFile, "Couldn't get data from backup file", text))
      HWADDRINIT_LOGI("get MAC from backup file");
    return;
  }
  int index = 0;
  for (const char* path : kPreviousRepositories) {
    if (::access(path, F_OK) == 0) {
      if (read_source(path, "Couldn't get data from repository", text))
        HWADDRINIT_LOGI("MAC from previous repository[%d]", index);
      return;
    }
    ++index;
  }
  HWADDRINIT_LOGI("There are no previous repository");
}

}  // namespace hwaddrinit
