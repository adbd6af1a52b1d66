// Runs telbridged as a real process for tests, set up as init and the IMS stack would find it: a
// bound control socket handed over in ANDROID_SOCKET_telbridged, the stand-in stack's test channel,
// a property file and a log capture file, all in a fresh directory. The daemon runs in a process
// group of its own (its fatal path kills its group). TELBRIDGED_BINARY, when set, names another build
// of the daemon to start in place of the one built here (to compare two builds with the same tests or
// benchmarks).
#ifndef IMSBRIDGE_DAEMON_TESTS_DAEMON_HARNESS_H
#define IMSBRIDGE_DAEMON_TESTS_DAEMON_HARNESS_H

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace google::protobuf {
class MessageLite;
}

namespace telbridged_test {

// The deadline of a wait for something that must come (a frame, a stand-in line, a log line, a
// listening socket, an exit). Such a wait returns as soon as it comes, so a passing run never waits
// this long; it is generous so that a loaded machine does not fail sound runs. A check that nothing
// comes passes its own short window instead.
constexpr int kArrivalMs = 30000;

struct DaemonOptions {
  // Extra environment (overrides). An empty value removes the variable.
  std::map<std::string, std::string> env;
  // Lines of the property file.
  std::vector<std::string> properties;
  // When false, ANDROID_SOCKET_telbridged is not set (env may still set it).
  bool handOverSocket = true;
  // When false, the daemon's log lines are neither captured nor printed (for benchmarks, where the
  // capture file's open per line would dominate).
  bool keepLog = true;
  // When true, the daemon starts as root of a user namespace of its own in which no other uid
  // exists, so that it cannot switch identity. The daemon exits 126 when the namespace cannot be
  // made here.
  bool unmappedUserNamespace = false;
};

// One frame from the daemon.
struct Frame {
  uint32_t length = 0;  // the first word: payload + 8
  uint32_t type = 0;
  uint32_t token = 0;
  std::string payload;
};

class Daemon {
 public:
  explicit Daemon(const DaemonOptions& options = {});
  ~Daemon();
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;

  pid_t pid() const { return pid_; }
  const std::string& dir() const { return dir_; }

  // Connects a client to the control socket, retrying until the daemon listens. -1 on time-out.
  int connectClient(int timeoutMs = kArrivalMs);
  // The exit status (0-255), 128 + signal for a killed daemon, or -1 when it still runs after
  // timeoutMs.
  int waitExit(int timeoutMs);

  // The next line the stand-in stack wrote ("init ...", "request ...", "done"), or "" on time-out.
  std::string stackLine(int timeoutMs = kArrivalMs);
  // The next line that is not "done".
  std::string nextStackEvent(int timeoutMs = kArrivalMs);
  // Sends a command to the stand-in stack and waits until it has run. False when it was refused or
  // did not finish in time.
  bool stack(const std::string& command, int timeoutMs = kArrivalMs);
  // Sends a command without waiting.
  void stackNoWait(const std::string& command);

  // The binder stand-in's journal lines so far.
  std::vector<std::string> binderJournal() const;
  // Every captured log line so far ("E/[IMS6.0]: message").
  std::vector<std::string> logLines() const;
  bool hasLog(const std::string& line) const;
  // Waits until the line appears.
  bool waitForLog(const std::string& line, int timeoutMs = kArrivalMs) const;

 private:
  std::string dir_;
  pid_t pid_ = -1;
  int listenFd_ = -1;
  int controlFd_ = -1;
  std::string controlBuffer_;
  std::string socketPath_;
};

// A request record: big-endian length, an ignored word, the little-endian token, the message.
std::string RequestRecord(uint32_t token, const google::protobuf::MessageLite& request);
// Writes all bytes; false on error.
bool WriteAll(int fd, const std::string& bytes);
// Reads one frame; false on time-out or end of stream.
bool ReadFrame(int fd, Frame* frame, int timeoutMs = kArrivalMs);
// The quoted form of the stand-in's channel.
std::string Q(const std::string& bytes);

}  // namespace telbridged_test

#endif  // IMSBRIDGE_DAEMON_TESTS_DAEMON_HARNESS_H
