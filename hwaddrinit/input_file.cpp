// Non-blocking open followed by a file type check.
#include "input_file.h"

#include <cerrno>
#include <sys/stat.h>

namespace hwaddrinit {

UniqueFd open_regular_input(int dirFd, const char* path, int extraFlags) {
  UniqueFd fd(::openat(dirFd, path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | extraFlags));
  if (!fd) return fd;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return UniqueFd();
  if (!S_ISREG(st.st_mode)) {
    // fstat succeeded and so gives no reason in errno; check_efs_mac stays silent on ENOENT alone.
    errno = EINVAL;
    return UniqueFd();
  }
  // F_SETFL replaces the status flags as a set, so the current ones are read first.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return UniqueFd();
  return fd;
}

}  // namespace hwaddrinit
