// Reading the address for a new MAC file from the backup or a previous repository.
#include "mac_sources.h"

#include <fcntl.h>
#include <unistd.h>

#include "hwaddrinit_log.h"
#include "paths.h"
#include "unique_fd.h"

namespace hwaddrinit {

void read_mac_from_sources(MacText& text) {
  text.fill('\0');
  if (::access(kMacBackupFile, F_OK) == 0) {
    UniqueFd fd(::open(kMacBackupFile, O_RDONLY | O_CLOEXEC));
    if (!fd) {
      HWADDRINIT_LOGE("Couldn't get data from backup file");
      return;
    }
    read_mac_text(fd.get(), text);
    HWADDRINIT_LOGI("get MAC from backup file");
    return;
  }
  int index = 0;
  for (const char* path : kPreviousRepositories) {
    if (::access(path, F_OK) == 0) {
      UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC));
      if (!fd) {
        HWADDRINIT_LOGE("Couldn't get data from repository");
        return;
      }
      read_mac_text(fd.get(), text);
      HWADDRINIT_LOGI("MAC from previous repository[%d]", index);
      return;
    }
    ++index;
  }
  HWADDRINIT_LOGI("There are no previous repository");
}

}  // namespace hwaddrinit
