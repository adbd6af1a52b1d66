// The private-root harness: a temporary directory that becomes the program's "/" through chroot, with
// the host's /usr and /proc bound read-only and live inside a mount namespace that dies with the run.
#include "private_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <linux/if_tun.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sched.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hwaddrinit_test {
namespace fs = std::filesystem;
namespace {

constexpr char kProgramInRoot[] = "/hwaddrinit";
constexpr char kLogInRoot[] = "/hwaddrinit.log";
// A run takes about a second at most (two half-second waits); far longer is a hang.
constexpr std::chrono::seconds kWatchdog{20};

// The namespace child reports through a pipe: "ok <wait status> <T|F timed out> <U|D...>" or
// "error <what>".
[[noreturn]] void reportAndExit(int fd, const std::string& report) {
  const char* data = report.data();
  size_t left = report.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n <= 0) break;
    data += n;
    left -= static_cast<size_t>(n);
  }
  ::_exit(0);
}

[[noreturn]] void failSetup(int fd, const std::string& what) {
  reportAndExit(fd, "error " + what + ": " + std::strerror(errno));
}

bool writeProcFile(const char* path, const char* text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t n = ::write(fd, text, std::strlen(text));
  ::close(fd);
  return n == static_cast<ssize_t>(std::strlen(text));
}

// Makes a tap interface named wlan0 that lives while the returned descriptor is open, with its carrier
// off as a Wi-Fi interface has before it joins a network.
int createTapWlan0() {
  const int fd = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
  if (fd < 0) return -1;
  struct ifreq ifr;
  std::memset(&ifr, 0, sizeof ifr);
  std::strncpy(ifr.ifr_name, "wlan0", IFNAMSIZ - 1);
  ifr.ifr_flags = IFF_TAP | IFF_NO_PI;
  int carrier = 0;
  if (::ioctl(fd, TUNSETIFF, &ifr) != 0 || ::ioctl(fd, TUNSETCARRIER, &carrier) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int openLinkMonitor() {
  const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
  if (fd < 0) return -1;
  struct sockaddr_nl address;
  std::memset(&address, 0, sizeof address);
  address.nl_family = AF_NETLINK;
  address.nl_groups = RTMGRP_LINK;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads the queued link announcements and returns wlan0's IFF_UP after each change, as 'U' or 'D'.
// The interface starts down; repeated announcements of the same state (carrier, operstate) are folded.
std::string readWlan0Changes(int fd) {
  std::string changes;
  bool up = false;
  alignas(nlmsghdr) char buffer[16384];
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    int left = static_cast<int>(n);
    for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
      if (h->nlmsg_type != RTM_NEWLINK) continue;
      auto* info = static_cast<ifinfomsg*>(NLMSG_DATA(h));
      int attrLeft = static_cast<int>(IFLA_PAYLOAD(h));
      bool isWlan0 = false;
      for (auto* a = IFLA_RTA(info); RTA_OK(a, attrLeft); a = RTA_NEXT(a, attrLeft))
        if (a->rta_type == IFLA_IFNAME && std::strcmp(static_cast<char*>(RTA_DATA(a)), "wlan0") == 0)
          isWlan0 = true;
      const bool nowUp = (info->ifi_flags & IFF_UP) != 0;
      if (isWlan0 && nowUp != up) {
        changes += nowUp ? 'U' : 'D';
        up = nowUp;
      }
    }
  }
  return changes;
}

bool bindMount(const std::string& from, const std::string& to, bool readOnly) {
  if (::mount(from.c_str(), to.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) return false;
  return !readOnly ||
         ::mount(nullptr, to.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

[[noreturn]] void execProgram(const std::string& root, const RunOptions& options) {
  // Exit codes 120-127 tell the harness's own failures apart from the program's (always 0).
  // The kernel refuses a new user namespace to a chrooted process, so it comes first.
  if (options.ownerUnmapped) {
    if (::unshare(CLONE_NEWUSER) != 0) ::_exit(121);
    if (!writeProcFile("/proc/self/setgroups", "deny") || !writeProcFile("/proc/self/uid_map", "0 0 1") ||
        !writeProcFile("/proc/self/gid_map", "0 0 1"))
      ::_exit(122);
  }
  if (::chroot(root.c_str()) != 0 || ::chdir("/") != 0) ::_exit(120);
  ::umask(077);
  ::setenv("PLATFORM_LOG_CAPTURE", kLogInRoot, 1);
  ::execl(kProgramInRoot, "hwaddrinit", static_cast<char*>(nullptr));
  ::_exit(127);
}

// Runs in a forked child: enters fresh mount and network namespaces, furnishes the root, runs the
// program in it and reports back. Everything mounted here vanishes with the namespace.
[[noreturn]] void runInNamespaces(const std::string& root, const RunOptions& options, int reportFd) {
  if (::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) failSetup(reportFd, "unshare");
  // Nothing mounted below may reach the host's mount table.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) failSetup(reportFd, "private /");
  if (!bindMount("/usr", root + "/usr", true)) failSetup(reportFd, "bind /usr");
  // The sanitizer runtime reads /proc/self/maps.
  if (!bindMount("/proc", root + "/proc", false)) failSetup(reportFd, "bind /proc");
  // wlan0 lives as long as this descriptor, which stays open until this child exits.
  const int tap = options.withWlan0 ? createTapWlan0() : -1;
  if (options.withWlan0 && tap < 0) failSetup(reportFd, "tap wlan0");
  const int monitor = openLinkMonitor();
  if (monitor < 0) failSetup(reportFd, "netlink");

  const pid_t pid = ::fork();
  if (pid < 0) failSetup(reportFd, "fork");
  if (pid == 0) execProgram(root, options);
  int status = 0;
  bool timedOut = false;
  const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) failSetup(reportFd, "waitpid");
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      if (::waitpid(pid, &status, 0) != pid) failSetup(reportFd, "waitpid");
      timedOut = true;
      break;
    }
    ::usleep(10000);
  }
  reportAndExit(reportFd, "ok " + std::to_string(status) + (timedOut ? " T " : " F ") +
                              readWlan0Changes(monitor));
}

}  // namespace

bool userNamespacesAllowed(std::string* why) {
  const pid_t pid = ::fork();
  if (pid < 0) {
    *why = std::string("fork: ") + std::strerror(errno);
    return false;
  }
  if (pid == 0) ::_exit(::unshare(CLONE_NEWUSER) == 0 ? 0 : errno);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    *why = "the probe did not exit";
    return false;
  }
  if (WEXITSTATUS(status) != 0) {
    *why = std::string("unshare(CLONE_NEWUSER) is refused here: ") + std::strerror(WEXITSTATUS(status));
    return false;
  }
  return true;
}

PrivateRoot::PrivateRoot() {
  std::string pattern = (fs::temp_directory_path() / "hwaddrinit-root-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    return;
  }
  root_ = pattern;
  ::chmod(root_.c_str(), 0755);
  for (const char* dir : {"/usr", "/proc"}) makeDir(dir);
  // The host keeps its libraries under /usr; these links find them the way the host's own do.
  fs::create_symlink("usr/lib", root_ + "/lib");
  fs::create_symlink("usr/lib64", root_ + "/lib64");
  fs::copy_file(HWADDRINIT_PROGRAM, hostPath(kProgramInRoot));
  fs::permissions(hostPath(kProgramInRoot), fs::perms(0755));
}

PrivateRoot::~PrivateRoot() {
  if (root_.empty()) return;
  // The bind mounts live only in the run's namespace, so these are empty folders by now; should one
  // still be a mount point (same device check), leave the whole root rather than delete through it.
  struct stat rootStat, usrStat, procStat;
  if (::stat(root_.c_str(), &rootStat) != 0 || ::stat(hostPath("/usr").c_str(), &usrStat) != 0 ||
      ::stat(hostPath("/proc").c_str(), &procStat) != 0 || usrStat.st_dev != rootStat.st_dev ||
      procStat.st_dev != rootStat.st_dev) {
    ADD_FAILURE() << "not removing " << root_ << ": a bind mount is still visible";
    return;
  }
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::string PrivateRoot::hostPath(const std::string& path) const { return root_ + path; }

void PrivateRoot::makeDir(const std::string& path) const { fs::create_directories(hostPath(path)); }

void PrivateRoot::writeFile(const std::string& path, const std::string& content, mode_t mode) const {
  fs::create_directories(fs::path(hostPath(path)).parent_path());
  std::ofstream(hostPath(path), std::ios::binary | std::ios::trunc) << content;
  ::chmod(hostPath(path).c_str(), mode);
}

void PrivateRoot::symlink(const std::string& target, const std::string& path) const {
  fs::create_directories(fs::path(hostPath(path)).parent_path());
  fs::create_symlink(target, hostPath(path));
}

void PrivateRoot::makeSocket(const std::string& path) const {
  fs::create_directories(fs::path(hostPath(path)).parent_path());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  struct sockaddr_un address;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const std::string host = hostPath(path);
  ASSERT_LT(host.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, host.c_str(), host.size());
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  ::close(fd);
}

void PrivateRoot::makeFifo(const std::string& path) const {
  fs::create_directories(fs::path(hostPath(path)).parent_path());
  EXPECT_EQ(::mkfifo(hostPath(path).c_str(), 0644), 0) << path << ": " << std::strerror(errno);
}

void PrivateRoot::hardLink(const std::string& existing, const std::string& path) const {
  fs::create_directories(fs::path(hostPath(path)).parent_path());
  fs::create_hard_link(hostPath(existing), hostPath(path));
}

void PrivateRoot::chown(const std::string& path, uid_t uid, gid_t gid) const {
  EXPECT_EQ(::lchown(hostPath(path).c_str(), uid, gid), 0) << path << ": " << std::strerror(errno);
}

bool PrivateRoot::exists(const std::string& path) const {
  struct stat st;
  return ::lstat(hostPath(path).c_str(), &st) == 0;
}

std::string PrivateRoot::readFile(const std::string& path) const {
  // Never waits on a FIFO left where a file was expected.
  const int fd = ::open(hostPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  std::string content;
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ADD_FAILURE() << path << " is not a readable regular file";
  } else {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) content.append(buffer, static_cast<size_t>(n));
  }
  if (fd >= 0) ::close(fd);
  return content;
}

struct stat PrivateRoot::lstat(const std::string& path) const {
  struct stat st;
  std::memset(&st, 0, sizeof st);
  EXPECT_EQ(::lstat(hostPath(path).c_str(), &st), 0) << path;
  return st;
}

bool PrivateRoot::Entry::operator==(const Entry& other) const {
  return mode == other.mode && uid == other.uid && gid == other.gid && inode == other.inode &&
         content == other.content;
}

std::map<std::string, PrivateRoot::Entry> PrivateRoot::snapshot() const {
  std::map<std::string, Entry> entries;
  for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it) {
    const std::string path = it->path().string().substr(root_.size());
    if (path == kLogInRoot) continue;
    struct stat st;
    if (::lstat(it->path().c_str(), &st) != 0) {
      ADD_FAILURE() << path << ": " << std::strerror(errno);
      continue;
    }
    Entry entry{st.st_mode, st.st_uid, st.st_gid, st.st_ino, {}};
    if (S_ISREG(st.st_mode)) entry.content = readFile(path);
    if (S_ISLNK(st.st_mode)) entry.content = fs::read_symlink(it->path()).string();
    entries.emplace(path, entry);
  }
  return entries;
}

std::string changesOutside(const std::map<std::string, PrivateRoot::Entry>& before,
                           const std::map<std::string, PrivateRoot::Entry>& after,
                           const std::vector<std::string>& allowed) {
  std::map<std::string, std::string> changes;
  for (const auto& [path, entry] : before) {
    const auto found = after.find(path);
    if (found == after.end())
      changes[path] = "removed";
    else if (!(found->second == entry))
      changes[path] = "changed";
  }
  for (const auto& [path, entry] : after)
    if (before.count(path) == 0) changes[path] = "added";
  std::string out;
  for (const auto& [path, change] : changes)
    if (std::find(allowed.begin(), allowed.end(), path) == allowed.end()) out += path + ": " + change + "\n";
  return out;
}

RunResult PrivateRoot::run(const RunOptions& options) const {
  RunResult result;
  ::unlink(hostPath(kLogInRoot).c_str());
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return result;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    runInNamespaces(root_, options, pipeFds[1]);
  }
  ::close(pipeFds[1]);
  std::string report;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int childStatus = 0;
  ::waitpid(child, &childStatus, 0);

  std::istringstream fields(report);
  std::string word, timedOut, changes;
  fields >> word;
  if (word != "ok") {
    ADD_FAILURE() << "namespace set-up failed: " << report;
    return result;
  }
  fields >> result.waitStatus >> timedOut >> changes;
  result.timedOut = timedOut == "T";
  for (char c : changes) result.wlan0Up.push_back(c == 'U');
  result.log = readFile(kLogInRoot);
  return result;
}

}  // namespace hwaddrinit_test
