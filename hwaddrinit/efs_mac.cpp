// Checking and replacing the MAC address file without following links or exposing a partial file.
#include "efs_mac.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hwaddrinit_log.h"
#include "mac_sources.h"
#include "mac_text.h"
#include "paths.h"
#include "random_mac.h"
#include "unique_fd.h"

namespace hwaddrinit {
namespace {

// Gives the open file the owner and mode the Wi-Fi service expects; `function` names the caller in
// the log line. Works on the descriptor, so it changes exactly the file that was opened.
bool set_owner_and_mode(int fd, const char* function) {
  if (::fchown(fd, kMacFileOwner, kMacFileGroup) != 0) {
    HWADDRINIT_LOGE("%s: couldn't change file owner", function);
    return false;
  }
  // Set explicitly: the mode given at creation is narrowed by the umask of whoever starts us.
  if (::fchmod(fd, kMacFileMode) != 0) {
    HWADDRINIT_LOGE("%s: couldn't change file mode", function);
    return false;
  }
  return true;
}

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Removes the temporary file unless it was renamed into place.
class TempFileGuard {
 public:
  explicit TempFileGuard(int dirFd) : dirFd_(dirFd) {}
  ~TempFileGuard() {
    if (!committed_) ::unlinkat(dirFd_, kMacTempName, 0);
  }
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;
  void commit() { committed_ = true; }

 private:
  int dirFd_;
  bool committed_ = false;
};

}  // namespace

bool check_efs_mac() {
  UniqueFd fd(::open(kMacFile, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) {
    // A missing file is the normal first start; anything else is worth a line.
    if (errno != ENOENT) HWADDRINIT_LOGE("Can not access mac file");
    return false;
  }
  MacText text;
  read_mac_text(fd.get(), text);
  if (check_wifi_mac(text.data()) != 0) return false;
  // A valid address is kept even when its owner or mode cannot be repaired.
  set_owner_and_mode(fd.get(), "check_efs_mac");
  return true;
}

void create_efs_mac() {
  HWADDRINIT_LOGE("Trying to create factory mac file");
  UniqueFd dir(::open(kEfsWifiDir, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) return;
  // A temporary file left by a run that lost power would make every later exclusive create fail;
  // unlinking a link removes the link, never what it points to.
  ::unlinkat(dir.get(), kMacTempName, 0);
  UniqueFd file(::openat(dir.get(), kMacTempName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         kMacFileMode));
  if (!file) return;
  TempFileGuard guard(dir.get());
  if (!set_owner_and_mode(file.get(), "create_efs_mac")) return;

  MacText text;
  read_mac_from_sources(text);
  if (check_wifi_mac(text.data()) != 0 && !make_random_mac(text)) return;

  if (!write_all(file.get(), text.data(), std::strlen(text.data())) || ::fsync(file.get()) != 0 ||
      ::close(file.release()) != 0) {
    HWADDRINIT_LOGE("%s: couldn't write mac file", "create_efs_mac");
    return;
  }
  if (::renameat(dir.get(), kMacTempName, dir.get(), kMacFileName) != 0) {
    HWADDRINIT_LOGE("%s: couldn't replace mac file", "create_efs_mac");
    return;
  }
  guard.commit();
  // The rename itself must reach the disk before the handset may lose power.
  if (::fsync(dir.get()) != 0) HWADDRINIT_LOGE("%s: couldn't sync mac file directory", "create_efs_mac");
}

}  // namespace hwaddrinit
