// Runs the real hwaddrinit program as a child process in a private root directory, inside mount and
// network namespaces of its own, so that it works on its real paths (/efs, /data) and on a test
// interface named wlan0 without touching the machine's. Needs root, as the program itself does.
#ifndef HWADDRINIT_TESTS_PRIVATE_ROOT_H
#define HWADDRINIT_TESTS_PRIVATE_ROOT_H

#include <string>
#include <sys/stat.h>
#include <vector>

namespace hwaddrinit_test {

struct RunOptions {
  // A tap interface named wlan0, without carrier, in the program's network namespace.
  bool withWlan0 = false;
  // Runs the program in a user namespace that maps only root, so that giving a file to the MAC file's
  // owner fails as it does on a handset whose partition refuses the change.
  bool ownerUnmapped = false;
};

// Whether this machine lets a process make a new user namespace (a chroot or a locked-down container
// refuses it); the reason in `why` when it does not.
bool userNamespacesAllowed(std::string* why);

struct RunResult {
  int waitStatus = -1;
  // Everything the program logged, one "<priority letter>/<tag>: <message>\n" per record.
  std::string log;
  // IFF_UP of wlan0 after each change of it, in order, as the kernel announced them over netlink.
  std::vector<bool> wlan0Up;
};

class PrivateRoot {
 public:
  PrivateRoot();
  ~PrivateRoot();
  PrivateRoot(const PrivateRoot&) = delete;
  PrivateRoot& operator=(const PrivateRoot&) = delete;

  // The host path of `path` as the program sees it inside the root.
  std::string hostPath(const std::string& path) const;

  // Files are created with their missing parent directories, owned by root.
  void makeDir(const std::string& path) const;
  void writeFile(const std::string& path, const std::string& content, mode_t mode = 0644) const;
  void symlink(const std::string& target, const std::string& path) const;
  // A Unix socket: a file that exists but cannot be opened.
  void makeSocket(const std::string& path) const;

  bool exists(const std::string& path) const;  // without following a last link
  std::string readFile(const std::string& path) const;
  struct stat lstat(const std::string& path) const;

  // Runs the program once (with umask 077, as an early start-up service may have) and collects what
  // it did. Fails the current test on any set-up error of the harness.
  RunResult run(const RunOptions& options = {}) const;

 private:
  std::string root_;
};

}  // namespace hwaddrinit_test

#endif  // HWADDRINIT_TESTS_PRIVATE_ROOT_H
