// Round trips through telbridged as a process against a do-nothing echo server on the same kind of
// socket: a client writes request records and reads one answer per record, with the stand-in stack
// answering inside the submit call. Reports round trips per second and the latency distribution
// (p50, p99, max in microseconds) of each request, from its write to its answer.
//
// The peer is the least any server on this socket can cost: a process that accepts one client on an
// AF_UNIX stream socket and writes back whatever it reads, with blocking calls and no parsing. The
// client does the same work for both (a 12-byte header read, then the rest of the answer), so the
// difference is the daemon's own cost.
//
// The argument is the number of requests the client keeps in flight: with 1 every round trip waits
// for two thread wake-ups (server, then client), which on a virtual machine with idle cores costs far
// more than the server's own work; more in flight measures what the server itself sustains.
// BENCH_SERVER_CPU, when set, pins the server process (daemon or echo) to that core; pin the client
// with taskset. Run with --benchmark_enable_random_interleaving=true and repetitions so that the
// daemon and the echo server share the machine's load.
#include <dirent.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "imsbridge/daemon/tests/daemon_harness.h"
#include "imsCommonStruc.pb.h"

namespace {

using telbridged_test::Daemon;
using telbridged_test::DaemonOptions;
using Clock = std::chrono::steady_clock;

void pinServer(pid_t pid) {
  const char* cpu = std::getenv("BENCH_SERVER_CPU");
  if (cpu == nullptr || *cpu == '\0') return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(std::atoi(cpu), &set);
  // Every thread of the daemon: they are listed under /proc/<pid>/task.
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::vector<pid_t> threads;
  if (DIR* dir = opendir(tasks.c_str())) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') threads.push_back(static_cast<pid_t>(std::atoi(entry->d_name)));
    closedir(dir);
  }
  for (pid_t thread : threads) sched_setaffinity(thread, sizeof set, &set);
}

// The CPU time all threads of a process have run so far, in nanoseconds (the first field of each
// thread's schedstat), or -1 when it cannot be read.
int64_t processCpuNs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  int64_t total = 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
    int64_t ns = 0;
    if (in >> ns) total += ns;
  }
  closedir(dir);
  return total;
}

bool readFully(int fd, char* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 3000) <= 0) return false;
    ssize_t n = read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

uint32_t littleEndian32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

// One answer: the 12-byte header, then the rest by the length the header gives. A daemon frame's
// first word is its little-endian length after that word minus 4 (payload + 8); an echoed record's
// is its big-endian length after that word. Both carry the slot's token in bytes 8-11.
bool readAnswer(int fd, bool echoed, uint32_t* token, std::string* body) {
  char header[12];
  if (!readFully(fd, header, sizeof header)) return false;
  const auto* b = reinterpret_cast<const unsigned char*>(header);
  const uint32_t after = echoed ? (static_cast<uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3])
                                : littleEndian32(header);
  if (after < 8 || after > 32768) return false;
  *token = littleEndian32(header + 8);
  body->resize(after - 8);
  return readFully(fd, body->data(), body->size());
}

// The records of the client, one per in-flight slot; the token names the slot.
std::vector<std::string> requestRecords(int inFlight) {
  std::vector<std::string> records;
  for (int slot = 0; slot < inFlight; ++slot) {
    imsCommonStruc::Request request;
    request.set_reqid(imsCommonStruc::Id(103));
    request.mutable_request_ua_deletion()->set_handle(static_cast<uint32_t>(slot));
    records.push_back(telbridged_test::RequestRecord(static_cast<uint32_t>(slot), request));
  }
  return records;
}

// The client loop shared by both servers; server is the server's process, whose CPU time per round
// trip is reported beside the client's view.
void runClient(benchmark::State& state, int client, bool echoed, pid_t server) {
  const int inFlight = static_cast<int>(state.range(0));
  const std::vector<std::string> records = requestRecords(inFlight);
  std::vector<Clock::time_point> sent(static_cast<size_t>(inFlight));
  auto send = [&](uint32_t slot) {
    sent[slot] = Clock::now();
    return telbridged_test::WriteAll(client, records[slot]);
  };
  for (int slot = 0; slot < inFlight; ++slot) send(static_cast<uint32_t>(slot));

  std::vector<double> micros;
  micros.reserve(1 << 21);
  std::string body;
  const int64_t cpuBefore = processCpuNs(server);
  for (auto _ : state) {
    uint32_t token = 0;
    if (!readAnswer(client, echoed, &token, &body) || token >= sent.size()) {
      state.SkipWithError("round trip failed");
      break;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent[token]).count());
    if (!send(token)) {
      state.SkipWithError("write failed");
      break;
    }
  }
  const int64_t cpuAfter = processCpuNs(server);
  // Drain what is still in flight so the server is not left writing to a full socket.
  for (int slot = 0; slot < inFlight; ++slot) {
    uint32_t token = 0;
    readAnswer(client, echoed, &token, &body);
  }
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["roundtrips/s"] = benchmark::Counter(static_cast<double>(micros.size()), benchmark::Counter::kIsRate);
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
  if (cpuBefore >= 0 && cpuAfter >= cpuBefore)
    state.counters["server_cpu_us"] = static_cast<double>(cpuAfter - cpuBefore) / 1000.0 / static_cast<double>(micros.size());
}

void BM_RoundTrip(benchmark::State& state) {
  DaemonOptions options;
  options.keepLog = false;
  options.env["IMSSTACK_STANDIN_AUTOANSWER"] = "1";
  options.env["IMSSTACK_STANDIN_CONTROL"] = "";  // nobody reads what the stack would report
  Daemon daemon(options);
  int client = daemon.connectClient();
  if (client < 0) {
    state.SkipWithError("no daemon");
    return;
  }
  pinServer(daemon.pid());
  runClient(state, client, false, daemon.pid());
  close(client);
}

// The echo server: accepts one client and writes back what it reads until the client closes.
[[noreturn]] void echoServer(int listenFd) {
  int fd = accept(listenFd, nullptr, nullptr);
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) _exit(0);
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(fd, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) _exit(1);
      done += w;
    }
  }
}

void BM_EchoRoundTrip(benchmark::State& state) {
  char dir[] = "/tmp/echo-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    state.SkipWithError("no directory");
    return;
  }
  const std::string path = std::string(dir) + "/echo";
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const int listenFd = socket(AF_UNIX, SOCK_STREAM, 0);
  bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(listenFd, 4);
  const pid_t pid = fork();
  if (pid == 0) echoServer(listenFd);
  close(listenFd);
  pinServer(pid);
  const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    runClient(state, client, true, pid);
  } else {
    state.SkipWithError("no echo server");
  }
  close(client);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  unlink(path.c_str());
  rmdir(dir);
}

BENCHMARK(BM_RoundTrip)->Arg(1)->Arg(4)->Arg(16)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_EchoRoundTrip)->Arg(1)->Arg(4)->Arg(16)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
