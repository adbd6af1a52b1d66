// The stand-in kernel's walk from its root folder to a file, one folder descriptor at a time.
#include "platform/teekernel/host_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace teekernel {
namespace {

bool isLink(int dir, const char* entry) {
  struct stat st;
  return fstatat(dir, entry, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// A descriptor of the folder that holds the name's last component, which goes to *leaf, or a negated
// error. Each folder is opened relative to the one before it, so a link swapped in after a check
// cannot redirect the walk. Missing folders are made when `create` is set: the kernel's names need no
// folders, the host does.
int openParent(const ResolvedName& name, bool create, std::string* leaf) {
  int dir = open(name.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return -errno;
  size_t start = 0;
  for (size_t slash; (slash = name.below.find('/', start)) != std::string::npos; start = slash + 1) {
    const std::string component = name.below.substr(start, slash - start);
    if (create && mkdirat(dir, component.c_str(), 0700) != 0 && errno != EEXIST) {
      const int error = errno;
      close(dir);
      return -error;
    }
    const int next = openat(dir, component.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    int error = errno;
    // A link to a folder fails here as "not a folder"; say what it is.
    if (next < 0 && isLink(dir, component.c_str())) error = ELOOP;
    close(dir);
    if (next < 0) return -error;
    dir = next;
  }
  *leaf = name.below.substr(start);
  return dir;
}

}  // namespace

int openRootFile(const ResolvedName& name, int hostFlags, mode_t mode) {
  std::string leaf;
  const int dir = openParent(name, (hostFlags & O_CREAT) != 0, &leaf);
  if (dir < 0) return dir;
  // Not waiting: a FIFO would block the open until a peer appears.
  const int fd = openat(dir, leaf.c_str(), hostFlags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  const int openError = errno;
  close(dir);
  if (fd < 0) return -openError;
  struct stat st;
  int error = 0;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (S_ISDIR(st.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    error = ENXIO;
  } else {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error = errno;
  }
  if (error != 0) {
    close(fd);
    return -error;
  }
  return fd;
}

int unlinkRootFile(const ResolvedName& name) {
  std::string leaf;
  const int dir = openParent(name, false, &leaf);
  if (dir < 0) return dir;
  int result = 0;
  if (isLink(dir, leaf.c_str())) {
    result = -ELOOP;
  } else if (unlinkat(dir, leaf.c_str(), 0) != 0) {
    result = -errno;
  }
  close(dir);
  return result;
}

int statRootFile(const ResolvedName& name, struct stat* out) {
  std::string leaf;
  const int dir = openParent(name, false, &leaf);
  if (dir < 0) return dir;
  int result = 0;
  if (fstatat(dir, leaf.c_str(), out, AT_SYMLINK_NOFOLLOW) != 0) {
    result = -errno;
  } else if (S_ISLNK(out->st_mode)) {
    result = -ELOOP;
  }
  close(dir);
  return result;
}

}  // namespace teekernel
