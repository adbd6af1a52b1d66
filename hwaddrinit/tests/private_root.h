// Runs the real hwaddrinit program as a child process in a private root directory, inside mount and
// network namespaces of its own, so that it works on its real paths (/efs, /data) and on a test
// interface named wlan0 without touching the machine's. Needs root, as the program itself does.
#ifndef HWADDRINIT_TESTS_PRIVATE_ROOT_H
#define HWADDRINIT_TESTS_PRIVATE_ROOT_H

#include <map>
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
  // The program did not finish within the watchdog's time and was killed.
  bool timedOut = false;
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
  // A FIFO with no writer: a plain open for reading waits for one for ever.
  void makeFifo(const std::string& path) const;
  // A second name for the existing file `existing`.
  void hardLink(const std::string& existing, const std::string& path) const;
  void chown(const std::string& path, uid_t uid, gid_t gid) const;

  bool exists(const std::string& path) const;  // without following a last link
  // The bytes of a regular file; anything else (a FIFO too) fails the test without waiting.
  std::string readFile(const std::string& path) const;
  struct stat lstat(const std::string& path) const;

  // What a file of the root is, as far as the program may change it: type and mode, owner, inode, and
  // the bytes of a regular file or the target of a link. Links are not followed.
  struct Entry {
    mode_t mode;
    uid_t uid;
    gid_t gid;
    ino_t inode;
    std::string content;
    bool operator==(const Entry& other) const;
  };
  // Every file and folder under the root (but the run's log), by its path as the program sees it.
  std::map<std::string, Entry> snapshot() const;

  // Runs the program once (with umask 077, as an early start-up service may have) and collects what
  // it did. A program still running after 20 seconds is killed (a hang becomes a failure rather than a
  // test that never ends). Fails the current test on any set-up error of the harness.
  RunResult run(const RunOptions& options = {}) const;

 private:
  std::string root_;
};

// One line per path that differs between `before` and `after` (changed, removed or added), leaving out
// the paths in `allowed`; empty when nothing else changed.
std::string changesOutside(const std::map<std::string, PrivateRoot::Entry>& before,
                           const std::map<std::string, PrivateRoot::Entry>& after,
                           const std::vector<std::string>& allowed);

}  // namespace hwaddrinit_test

#endif  // HWADDRINIT_TESTS_PRIVATE_ROOT_H
