// The process harness of daemon_harness.h.
#include "imsbridge/daemon/tests/daemon_harness.h"

#include <fcntl.h>
#include <sched.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include <google/protobuf/message_lite.h>

#include "platform/imsstack/standin_text.h"

// Runs the daemon as a child process in its own temporary directory and gives tests three views of
// it: client connections, the stack's control channel and the captured log and journal files. The
// constructor creates the sockets and files first, then forks; the child finds them through
// environment variables, some of which carry descriptor numbers. All control-channel reads go
// through one buffer, so stackLine, nextStackEvent and stack consume the same stream in order.
// waitExit reaps the child and clears pid_, which tells the destructor that nothing is left to
// kill.
extern char** environ;

namespace telbridged_test {
namespace {

using Clock = std::chrono::steady_clock;

int64_t msLeft(Clock::time_point deadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
}

// Reads into out until a newline, or the time-out.
bool readLine(int fd, std::string* buffer, std::string* line, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // The buffer is searched before any waiting, so a line already received is returned even with
    // a time-out of 0. Bytes behind the newline stay for the next call: "done\nreq" yields "done"
    // and keeps "req".
    size_t end = buffer->find('\n');
    if (end != std::string::npos) {
      *line = buffer->substr(0, end);
      buffer->erase(0, end + 1);
      return true;
    }
    int64_t left = msLeft(deadline);
    if (left <= 0) return false;
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char chunk[4096];
    ssize_t n = read(fd, chunk, sizeof chunk);
    // End of file returns false just as a time-out does; an unfinished line stays in the buffer.
    if (n <= 0) return false;
    buffer->append(chunk, static_cast<size_t>(n));
  }
}

// Takes a deadline rather than a time-out so that the header and payload of a frame share one time
// budget. On false, the bytes read so far are gone from the stream. Size 0 succeeds at once, even
// past the deadline.
bool readExact(int fd, void* out, size_t size, Clock::time_point deadline) {
  auto* bytes = static_cast<char*>(out);
  size_t done = 0;
  while (done < size) {
    int64_t left = msLeft(deadline);
    if (left <= 0) return false;
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    ssize_t n = read(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

uint32_t littleEndian32(const unsigned char* p) {
  // Bytes promote to int, so only the top one needs the cast: 0x80 shifted by 24 does not fit a
  // signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

Daemon::Daemon(const DaemonOptions& options) {
  char pattern[] = "/tmp/telbridged-test-XXXXXX";
  dir_ = mkdtemp(pattern);
  // The daemon drops to a system uid; it must still reach its log and the files here.
  chmod(dir_.c_str(), 0755);
  const std::string logPath = dir_ + "/log.txt";
  const std::string propertyPath = dir_ + "/properties";
  const std::string binderPath = dir_ + "/binder.txt";
  for (const std::string& path : {logPath, propertyPath, binderPath}) {
    int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0666);
    // The umask may have cut the mode given to open; fchmod sets it in full.
    fchmod(fd, 0666);
    close(fd);
  }
  {
    std::ofstream properties(propertyPath);
    for (const std::string& line : options.properties) properties << line << '\n';
  }

  socketPath_ = dir_ + "/telbridged";
  // Opened without close-on-exec, because the daemon inherits it under the same number. It is only
  // bound here, so connections are refused until the daemon listens.
  listenFd_ = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath_.c_str(), sizeof address.sun_path - 1);
  bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  chmod(socketPath_.c_str(), 0666);

  int control[2];
  socketpair(AF_UNIX, SOCK_STREAM, 0, control);
  controlFd_ = control[0];
  // The daemon must not inherit the test's end, or its own end would never see end of file when
  // the test closes this one.
  fcntl(controlFd_, F_SETFD, FD_CLOEXEC);

  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq != nullptr) env[std::string(*e, static_cast<size_t>(eq - *e))] = eq + 1;
  }
  env.erase("ANDROID_SOCKET_telbridged");
  if (options.handOverSocket) env["ANDROID_SOCKET_telbridged"] = std::to_string(listenFd_);
  env["IMSSTACK_STANDIN_CONTROL"] = std::to_string(control[1]);
  if (options.keepLog) env["PLATFORM_LOG_CAPTURE"] = logPath;
  env["PLATFORM_PROPERTY_FILE"] = propertyPath;
  env["BINDER_STANDIN_JOURNAL"] = binderPath;
  // Applied last, so a test can override anything set above; an empty value removes the variable.
  for (const auto& [key, value] : options.env) {
    if (value.empty())
      env.erase(key);
    else
      env[key] = value;
  }
  std::vector<std::string> entries;
  for (const auto& [key, value] : env) entries.push_back(key + "=" + value);
  std::vector<char*> envp;
  // These pointers reach into entries, which must not change until execve.
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  // TELBRIDGED_BINARY names another build of the daemon to run in its place (to compare two builds).
  const char* other = std::getenv("TELBRIDGED_BINARY");
  const std::string program = other != nullptr && *other != '\0' ? other : TELBRIDGED_PATH;
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

  pid_ = fork();
  if (pid_ == 0) {
    // The child leads a new process group numbered by its pid, which lets the destructor kill its
    // descendants too.
    setsid();
    if (options.unmappedUserNamespace) {
      char map[32];
      // Maps only uid 0 of the new namespace, to the current user. geteuid has to run before
      // unshare, since afterwards it reports the overflow uid until the map is written.
      int length = std::snprintf(map, sizeof map, "0 %u 1", static_cast<unsigned>(geteuid()));
      int fd = -1;
      if (unshare(CLONE_NEWUSER) != 0 || (fd = open("/proc/self/uid_map", O_WRONLY)) < 0 ||
          write(fd, map, static_cast<size_t>(length)) != length)
        _exit(126);
      close(fd);
    }
    if (!options.keepLog) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
    }
    execve(program.c_str(), argv, envp.data());
    // _exit skips the exit handlers and stdio buffers copied from the test process.
    _exit(127);
  }
  // With the parent's copy closed, a dead daemon shows up as end of file on controlFd_ instead of
  // a full time-out.
  close(control[1]);
}

Daemon::~Daemon() {
  // The guard matters: kill with a pid of -1 would signal every process the test may reach.
  if (pid_ > 0) {
    kill(-pid_, SIGKILL);
    // Covers a child that has not yet reached setsid and so has no group of its own.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(listenFd_);
  close(controlFd_);
  for (const char* name : {"/log.txt", "/properties", "/telbridged", "/binder.txt"})
    unlink((dir_ + name).c_str());
  rmdir(dir_.c_str());
}

// Retries with a fresh socket until the daemon listens. Success means the kernel queued the
// connection, not that the daemon accepted it.
int Daemon::connectClient(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath_.c_str(), sizeof address.sun_path - 1);
  while (msLeft(deadline) > 0) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

// Returns the exit status, 128 plus the signal number (SIGKILL gives 137), or -1 while the daemon
// still runs. A time-out of 0 checks once.
int Daemon::waitExit(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
      return -1;
    }
    if (msLeft(deadline) <= 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string Daemon::stackLine(int timeoutMs) {
  std::string line;
  return readLine(controlFd_, &controlBuffer_, &line, timeoutMs) ? line : std::string();
}

std::string Daemon::nextStackEvent(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Clamped to 0 so that a buffered line is still taken once the deadline has passed. Skipped
    // "done" lines, left by stackNoWait, do not extend the deadline.
    std::string line = stackLine(static_cast<int>(std::max<int64_t>(msLeft(deadline), 0)));
    if (line != "done") return line;
  }
}

bool Daemon::stack(const std::string& command, int timeoutMs) {
  stackNoWait(command);
  // Only the very next line counts, so unread events must be consumed first or they are taken for
  // the reply and lost.
  return stackLine(timeoutMs) == "done";
}

void Daemon::stackNoWait(const std::string& command) { WriteAll(controlFd_, command + "\n"); }

namespace {

std::vector<std::string> fileLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> Daemon::logLines() const { return fileLines(dir_ + "/log.txt"); }

std::vector<std::string> Daemon::binderJournal() const { return fileLines(dir_ + "/binder.txt"); }

bool Daemon::hasLog(const std::string& line) const {
  for (const std::string& l : logLines())
    if (l == line) return true;
  return false;
}

bool Daemon::waitForLog(const std::string& line, int timeoutMs) const {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    if (hasLog(line)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (msLeft(deadline) > 0);
  return false;
}

std::string RequestRecord(uint32_t token, const google::protobuf::MessageLite& request) {
  std::string payload;
  request.AppendPartialToString(&payload);
  // The length counts the ignored word and the token but not itself: a 6-byte payload gives 14, in
  // a record of 18 bytes. It is written big-endian, the token little-endian.
  const uint32_t length = static_cast<uint32_t>(payload.size() + 8);
  std::string record;
  for (int shift = 24; shift >= 0; shift -= 8) record += static_cast<char>(length >> shift);
  record += std::string("\xa5\x5a\xa5\x5a", 4);  // the ignored word
  for (int shift = 0; shift < 32; shift += 8) record += static_cast<char>(token >> shift);
  return record + payload;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a closed peer into a false return instead of a SIGPIPE that would end the
    // test process.
    ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ReadFrame(int fd, Frame* frame, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  unsigned char header[12];
  if (!readExact(fd, header, sizeof header, deadline)) return false;
  frame->length = littleEndian32(header);
  frame->type = littleEndian32(header + 4);
  frame->token = littleEndian32(header + 8);
  // The length covers type and token, so a value below 8 would wrap in the subtraction below;
  // exactly 8 means an empty payload.
  if (frame->length < 8 || frame->length > 32768) return false;
  frame->payload.assign(frame->length - 8, '\0');
  return readExact(fd, frame->payload.data(), frame->payload.size(), deadline);
}

std::string Q(const std::string& bytes) { return imsstack_standin::Quote(bytes); }

}  // namespace telbridged_test
