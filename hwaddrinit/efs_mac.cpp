// Checking and replacing the MAC address file without following links, blocking on a FIFO or
// exposing a partial file.
//
// Temporary files: each run writes the new file under a name of its own and holds an exclusive flock
// on it until the rename, so that the start-up clean-up of a concurrent run, which removes only files
// it can lock, never takes a live temporary file away; a run cut off by power loss holds no lock.
#include "efs_mac.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hwaddrinit_log.h"
#include "input_file.h"
#include "mac_sources.h"
#include "hwaddrinit/mac_text.h"
#include "paths.h"
#include "random_mac.h"

namespace hwaddrinit {
namespace {

constexpr std::size_t kMacTempPrefixLength = sizeof kMacTempPrefix - 1;
constexpr char kNameDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::uint64_t kNameDigitCount = sizeof kNameDigits - 1;
// Names are drawn until one is free; a clash is already unlikely, so many in a row mean something else
// is wrong.
constexpr unsigned kTempNameAttempts = 100;

using TempName = char[kMacTempPrefixLength + kMacTempSuffixLength + 1];

// Whether `name` is one of ours: the prefix and exactly the drawn letters and digits.
bool is_temp_name(const char* name) {
  if (std::strncmp(name, kMacTempPrefix, kMacTempPrefixLength) != 0) return false;
  const char* suffix = name + kMacTempPrefixLength;
  if (std::strlen(suffix) != kMacTempSuffixLength) return false;
  for (const char* c = suffix; *c != '\0'; ++c)
    if (std::strchr(kNameDigits, *c) == nullptr) return false;
  return true;
}

// Bits for a temporary name. A name needs only to be unlikely to clash (the exclusive create catches a
// clash), so before the kernel's random pool is ready the clock and the process id do.
std::uint64_t name_bits(unsigned attempt) {
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits)) return bits;
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  bits = static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
  bits ^= static_cast<std::uint64_t>(::getpid()) << 40;
  bits += attempt * 0x9E3779B97F4A7C15u;
  // splitmix64's finaliser spreads the few changing bits over the whole word.
  bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9u;
  bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBu;
  return bits ^ (bits >> 31);
}

void draw_temp_name(unsigned attempt, TempName& name) {
  std::memcpy(name, kMacTempPrefix, kMacTempPrefixLength);
  std::uint64_t bits = name_bits(attempt);
  for (unsigned i = 0; i < kMacTempSuffixLength; ++i) {
    name[kMacTempPrefixLength + i] = kNameDigits[bits % kNameDigitCount];
    bits /= kNameDigitCount;
  }
  name[kMacTempPrefixLength + kMacTempSuffixLength] = '\0';
}

// Removes `name` from the folder; a name already gone counts as removed.
bool remove_name(int dirFd, const char* name) { return ::unlinkat(dirFd, name, 0) == 0 || errno == ENOENT; }

// The temporary file a new MAC file is written to: created under a fresh name, locked, and removed
// again unless it was renamed into place.
class MacTempFile {
 public:
  explicit MacTempFile(int dirFd) : dirFd_(dirFd) {}
  ~MacTempFile() { discard(); }
  MacTempFile(const MacTempFile&) = delete;
  MacTempFile& operator=(const MacTempFile&) = delete;

  // Creates the file. False when no free name could be created and locked.
  bool create() {
    for (unsigned attempt = 0; attempt < kTempNameAttempts; ++attempt) {
      draw_temp_name(attempt, name_);
      fd_ = UniqueFd(::openat(dirFd_, name_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              kMacFileMode));
      if (!fd_) {
        if (errno == EEXIST) continue;
        return false;
      }
      created_ = true;
      // A concurrent run's clean-up may have locked the new file before us, or locked and removed it
      // already (no link left): give that name up and draw another. A file system without locks
      // still gets its MAC file.
      const bool taken = ::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
      struct stat st;
      if (!taken && ::fstat(fd_.get(), &st) == 0 && st.st_nlink == 1) return true;
      if (!discard()) return false;
    }
    return false;
  }

  // Stays open, and so locked, until this object ends: after the rename, not before.
  int fd() const { return fd_.get(); }
  const char* name() const { return name_; }
  // The file now has the MAC file's name: nothing left to remove.
  void committed() { created_ = false; }

 private:
  // Removes the file when it was created and not committed, then closes it (the lock keeps other runs
  // away until the name is gone); false (logged) when the name could not be removed.
  bool discard() {
    bool removed = true;
    if (created_) {
      created_ = false;
      removed = remove_name(dirFd_, name_);
      if (!removed) HWADDRINIT_LOGE("%s: couldn't remove temporary mac file", "create_efs_mac");
    }
    fd_ = UniqueFd();
    return removed;
  }

  int dirFd_;
  UniqueFd fd_;
  TempName name_ = {};
  bool created_ = false;
};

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

}  // namespace

UniqueFd open_efs_wifi_dir() {
  UniqueFd efs(::open(kEfsDir, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!efs) return efs;
  UniqueFd wifi(::openat(efs.get(), kEfsWifiDirName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st;
  if (!wifi && ::fstatat(efs.get(), kEfsWifiDirName, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
    HWADDRINIT_LOGE("%s is a symbolic link, not following it", kEfsWifiDir);
  return wifi;
}

void remove_leftover_temp_files(int wifiDir) {
  if (wifiDir < 0) return;
  // fdopendir takes the descriptor it is given, so it gets a second one of the same folder.
  const int dirFd = ::openat(wifiDir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* dir = ::fdopendir(dirFd);
  if (dir == nullptr) {
    ::close(dirFd);
    return;
  }
  while (const struct dirent* entry = ::readdir(dir)) {
    if (!is_temp_name(entry->d_name)) continue;
    // Not followed, not waited on, and left when something other than a regular file.
    const UniqueFd file = open_regular_input(wifiDir, entry->d_name, O_NOFOLLOW);
    // A run that is still writing it holds the lock.
    if (!file || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (!remove_name(wifiDir, entry->d_name))
      HWADDRINIT_LOGE("%s: couldn't remove leftover temporary mac file %s", "remove_leftover_temp_files",
                      entry->d_name);
  }
  ::closedir(dir);
}

bool check_efs_mac(int wifiDir) {
  if (wifiDir < 0) return false;
  const UniqueFd fd = open_regular_input(wifiDir, kMacFileName, O_NOFOLLOW);
  if (!fd) {
    // A missing file is the normal first start; anything else is worth a line.
    if (errno != ENOENT) HWADDRINIT_LOGE("Can not access mac file");
    return false;
  }
  MacText text;
  read_mac_text(fd.get(), text);
  if (check_wifi_mac(text.data()) != 0) return false;
  // A valid address is kept even when its owner or mode cannot be repaired. A file with more links
  // shares its owner and mode with another name, perhaps a file of the partition that is not ours.
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return true;
  if (st.st_nlink != 1) {
    HWADDRINIT_LOGE("%s: mac file has %lu links, owner and mode left as they are", "check_efs_mac",
                    static_cast<unsigned long>(st.st_nlink));
    return true;
  }
  set_owner_and_mode(fd.get(), "check_efs_mac");
  return true;
}

void create_efs_mac(int wifiDir) {
  HWADDRINIT_LOGE("Trying to create factory mac file");
  MacTempFile temp(wifiDir);
  if (wifiDir < 0 || !temp.create()) {
    HWADDRINIT_LOGE("%s: couldn't create temporary mac file", "create_efs_mac");
    return;
  }
  if (!set_owner_and_mode(temp.fd(), "create_efs_mac")) return;

  MacText text;
  read_mac_from_sources(text);
  if (check_wifi_mac(text.data()) != 0 && !make_random_mac(text)) return;

  if (!write_all(temp.fd(), text.data(), std::strlen(text.data())) || ::fsync(temp.fd()) != 0) {
    HWADDRINIT_LOGE("%s: couldn't write mac file", "create_efs_mac");
    return;
  }
  if (::renameat(wifiDir, temp.name(), wifiDir, kMacFileName) != 0) {
    HWADDRINIT_LOGE("%s: couldn't replace mac file", "create_efs_mac");
    return;
  }
  temp.committed();
  // The rename itself must reach the disk before the handset may lose power.
  if (::fsync(wifiDir) != 0) HWADDRINIT_LOGE("%s: couldn't sync mac file directory", "create_efs_mac");
}

}  // namespace hwaddrinit
