// The first call of an engine in a fresh process against its later calls. An application calls a
// recognizer once per stroke, often after a pause, so the first call is the one its user feels; it
// should cost what the next one does, and a warm call should not fault in a single page.
//
// The program runs itself again for every measured process (a fresh exec, so that no allocator state
// of the parent carries over). In such a child the engine is set up without timing, then the same
// call sequence runs: call 1 is the cold call, calls 2 .. N the warm ones. Each call is timed (wall
// and thread CPU time, which includes the kernel's work on page faults) and its minor page faults
// are counted with getrusage; its output is reduced to a 64-bit digest. The parent runs kProcesses
// processes per case, the cases taking turns round by round, and prints per case:
//   cold     the median over processes of call 1
//   warm     the median over processes of each process's median of calls 2 .. N
//   faults   the median minor faults of call 1, and the most any warm call had
//   same     whether every process gave the same digest at each call, and (for a case whose calls all
//            see one input) whether every call gave the first call's output
// and a digest of all outputs, to compare builds with. --digests prints one digest per input of the
// program's input set instead (to compare the outputs of two builds on many inputs). --pages with --child
// prints, for each of the first two calls, the mappings whose resident size grew and by how much, and
// how deep below its caller the first call wrote on the stack. --flush has every measured process write
// 64 MB before each warm call, so that the warm calls find the caches as a call after a pause finds
// them: what the cold call still costs beyond them is the first call's own. --pause=MS has every
// measured process sleep MS milliseconds before each call, the first one included, as an application
// waits for the next stroke: the first call is then set against later calls made as the application
// makes them.
//
// Pin the parent to one core (taskset -c N): the children inherit it.
#ifndef BENCH_COLD_CALL_H
#define BENCH_COLD_CALL_H

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

extern char** environ;

namespace cold_call {

constexpr int kProcesses = 9;
constexpr int kCallsPerProcess = 8;

// FNV-1a over bytes, chained through seed.
inline std::uint64_t Digest(const void* data, std::size_t bytes, std::uint64_t seed = 1469598103934665603ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  std::uint64_t h = seed;
  for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// What a child's call k (0-based) does. `run` is the timed call and returns the digest of its output.
// A digest that costs work of its own (text written from the output, say) would count its allocations
// and faults against the call, as an application's use of the answer is not part of it: such a call
// keeps its output, and `digestAfter` digests it once the call's clocks and fault count are read (the
// value run returns is then not used).
struct Call {
  std::function<std::uint64_t(int call)> run;
  std::function<std::uint64_t()> digestAfter;
  template <class Run, class = std::enable_if_t<!std::is_same_v<std::decay_t<Run>, Call>>>
  Call(Run r, std::function<std::uint64_t()> after = nullptr) : run(std::move(r)), digestAfter(std::move(after)) {}
};

struct Case {
  std::string name;
  std::function<Call()> setUp;  // run once per process, untimed
  bool oneInput = true;         // every call sees the same input, so every output must be the same
  // A case measured by another program (a JVM, say) instead of this one: the command, made once in
  // the parent. The program must print the same "call" lines as a child of this one, and take a last
  // argument --pause=MS as a child of this one does.
  std::function<std::vector<std::string>()> command = nullptr;
};

// An input of the digest set: its name and the digest of the engine's output on it.
struct DigestEntry {
  std::string name;
  std::uint64_t digest;
};
using DigestSet = std::function<void(const std::function<void(const DigestEntry&)>& report)>;

namespace detail {

inline double Ms(const timespec& a, const timespec& b) {
  return double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6;
}

inline long MinorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

struct Record {
  double wallMs = 0, cpuMs = 0;
  long faults = 0;
  std::uint64_t digest = 0;
};

// /proc/self/smaps read into a buffer that is allocated and touched before the calls, so that taking
// a snapshot faults in nothing a call would.
class MapSnapshot {
 public:
  MapSnapshot() : text_(std::size_t(8) << 20, '\0') {}
  void take() {
    const int fd = open("/proc/self/smaps", O_RDONLY);
    size_ = 0;
    if (fd < 0) return;
    for (ssize_t n; size_ < text_.size() && (n = read(fd, &text_[size_], text_.size() - size_)) > 0;)
      size_ += size_t(n);
    close(fd);
  }
  // Resident kilobytes per mapping ("start path" -> kB).
  std::map<std::string, long> resident() const {
    std::map<std::string, long> out;
    std::string name;
    for (std::size_t at = 0; at < size_;) {
      std::size_t end = text_.find('\n', at);
      if (end == std::string::npos || end > size_) end = size_;
      const std::string line = text_.substr(at, end - at);
      at = end + 1;
      if (line.empty()) continue;
      if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') != std::string::npos &&
          line.find(':') > line.find(' ')) {
        // "start-end perms offset dev inode path"
        char perms[8] = {};
        unsigned long long start = 0, stop = 0;
        std::sscanf(line.c_str(), "%llx-%llx %7s", &start, &stop, perms);
        const std::size_t slash = line.find_first_of("/[");
        char head[64];
        std::snprintf(head, sizeof head, "%012llx %s %6lluK ", start, perms, (stop - start) >> 10);
        name = head + (slash == std::string::npos ? std::string("[anon]") : line.substr(slash));
      } else if (line.rfind("Rss:", 0) == 0) {
        out[name] = std::atol(line.c_str() + 4);
      }
    }
    return out;
  }

 private:
  std::string text_;
  std::size_t size_ = 0;
};

// For --pages: the mappings whose resident size grew during each of the first calls, and by how much.
inline void PrintPageGrowth(const std::vector<std::map<std::string, long>>& snapshots) {
  for (std::size_t k = 1; k < snapshots.size(); ++k) {
    std::fprintf(stderr, "call %zu: resident growth by mapping (start perms size path: kB)\n", k - 1);
    long total = 0;
    for (const auto& [name, kb] : snapshots[k]) {
      const auto before = snapshots[k - 1].find(name);
      const long grown = kb - (before == snapshots[k - 1].end() ? 0 : before->second);
      if (grown == 0) continue;
      total += grown;
      std::fprintf(stderr, "  %-90s %+6ld\n", name.c_str(), grown);
    }
    std::fprintf(stderr, "  total %+ld kB\n", total);
  }
}

// For --pages: fills the 1 MB below the caller's frame with a pattern, so that after a call the lowest
// byte it changed tells how deep its frames went.
constexpr unsigned char kStackPaint = 0xCD;

__attribute__((noinline)) inline std::uintptr_t PaintStack() {
  volatile unsigned char frame[std::size_t(1) << 20];
  for (std::size_t i = 0; i < sizeof frame; ++i) frame[i] = kStackPaint;
  return reinterpret_cast<std::uintptr_t>(&frame[0]) + frame[0] - kStackPaint;
}

// The bytes between here and the lowest painted byte a call overwrote.
__attribute__((noinline)) inline std::size_t StackUsed(std::uintptr_t lowest) {
  const unsigned char here = 0;
  const auto top = reinterpret_cast<std::uintptr_t>(&here);
  std::uintptr_t at = lowest;
  while (at < top && *reinterpret_cast<volatile unsigned char*>(at) == kStackPaint) ++at;
  return top - at;
}

inline int RunChild(const Case& c, int calls, bool pages = false, bool flush = false, int pauseMs = 0) {
  // The benchmark's own buffers are allocated and written before the engine is set up: 24 MB of
  // snapshot buffers written between the set-up and the first call would push the engine's memory out
  // of the caches before that call only, and charge the first call for the benchmark's writes.
  // --pages: snapshots before calls 0, 1 and 2 (their buffers touched now, read after the calls).
  std::vector<MapSnapshot> snapshots(pages ? 3 : 0);
  for (MapSnapshot& s : snapshots) s.take();
  std::vector<Record> records(static_cast<size_t>(calls));
  Call call = c.setUp();
  // --flush: written once now, so that its pages are in before the first call (and, as before every
  // warm call, the caches hold the flush buffer rather than the engine's memory).
  std::vector<unsigned char> flushBuffer(flush ? std::size_t(64) << 20 : 0, 1);
  std::uintptr_t painted = 0;
  std::size_t stackUsed = 0;
  // The clocks and the fault count read once before the first call: the first clock_gettime of a
  // process maps the kernel's time page in, and that fault is the benchmark's, not the call's.
  {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    (void)MinorFaults();
  }
  for (int k = 0; k < calls; ++k) {
    if (pages && k <= 2) snapshots[k].take();
    if (pages && k == 0) painted = PaintStack();
    if (k > 0)
      for (std::size_t i = 0; i < flushBuffer.size(); i += 64) flushBuffer[i] = static_cast<unsigned char>(flushBuffer[i] + k);
    if (pauseMs > 0) {
      const timespec pause{pauseMs / 1000, long(pauseMs % 1000) * 1000000L};
      nanosleep(&pause, nullptr);
    }
    timespec w0, w1, c0, c1;
    const long f0 = MinorFaults();
    clock_gettime(CLOCK_MONOTONIC, &w0);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
    std::uint64_t d = call.run(k);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
    clock_gettime(CLOCK_MONOTONIC, &w1);
    const long f1 = MinorFaults();
    if (call.digestAfter) d = call.digestAfter();
    records[k] = {Ms(w0, w1), Ms(c0, c1), f1 - f0, d};
    if (pages && k == 0) stackUsed = StackUsed(painted);
  }
  if (pages) {
    if (calls <= 2) snapshots[calls].take();
    std::vector<std::map<std::string, long>> resident;
    for (int k = 0; k <= std::min(calls, 2); ++k) resident.push_back(snapshots[k].resident());
    PrintPageGrowth(resident);
    std::fprintf(stderr, "stack below the call's caller written by call 0: %zu kB\n", stackUsed >> 10);
  }
  // Printed after the calls, so that the printing touches no page between them.
  for (int k = 0; k < calls; ++k)
    std::printf("call %d %.4f %.4f %ld %016" PRIx64 "\n", k, records[k].wallMs, records[k].cpuMs, records[k].faults,
                records[k].digest);
  return 0;
}

// Runs the command (argv) as a child; its records, or none when it failed.
inline std::vector<Record> Spawn(const std::vector<std::string>& command) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // The engines' own log lines would drown the table; a failing case is rerun with --child to see them.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(fds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  std::vector<Record> records;
  for (const char* line = text.c_str(); *line != 0;) {  // "call k wall cpu faults digest" lines
    int k = 0;
    Record r;
    if (std::sscanf(line, "call %d %lf %lf %ld %" SCNx64, &k, &r.wallMs, &r.cpuMs, &r.faults, &r.digest) == 5 &&
        k == int(records.size()))
      records.push_back(r);
    const char* next = std::strchr(line, '\n');
    if (next == nullptr) break;
    line = next + 1;
  }
  if (records.size() != size_t(kCallsPerProcess)) return {};
  return records;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace detail

// main() of a cold-call benchmark. Arguments: --filter=TEXT (cases whose name contains it),
// --digests (the digest set instead of the timing); --flush (caches flushed before each warm call;
// cases run from another program, the Java ones, are left out); --pause=MS (a sleep before every call,
// passed on as the last argument to the cases run from another program); --child=NAME [--calls=N] runs
// one process of that case in this one (N calls, for a profiler) and prints its records.
inline int Main(int argc, char** argv, const std::vector<Case>& cases, const DigestSet& digests) {
  std::string filter, child;
  bool digestMode = false, pages = false, flush = false;
  int calls = kCallsPerProcess, pauseMs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--child=", 0) == 0) child = a.substr(8);
    else if (a.rfind("--calls=", 0) == 0) calls = std::max(1, std::atoi(a.c_str() + 8));
    else if (a.rfind("--filter=", 0) == 0) filter = a.substr(9);
    else if (a == "--digests") digestMode = true;
    else if (a == "--pages") pages = true;
    else if (a == "--flush") flush = true;
    else if (a.rfind("--pause=", 0) == 0 && std::atoi(a.c_str() + 8) > 0) pauseMs = std::atoi(a.c_str() + 8);
    else {
      std::fprintf(stderr,
                   "usage: %s [--filter=TEXT] [--digests] [--flush] [--pause=MS] "
                   "[--child=NAME [--calls=N] [--pages] [--flush] [--pause=MS]]\n",
                   argv[0]);
      return 2;
    }
  }
  if (!child.empty()) {
    for (const Case& c : cases)
      if (c.name == child && c.setUp) return detail::RunChild(c, calls, pages, flush, pauseMs);
    std::fprintf(stderr, "no case %s\n", child.c_str());
    return 2;
  }
  if (digestMode) {
    std::uint64_t all = 1469598103934665603ull;
    digests([&](const DigestEntry& e) {
      std::printf("%-48s %016" PRIx64 "\n", e.name.c_str(), e.digest);
      all = Digest(&e.digest, sizeof e.digest, all);
    });
    std::printf("%-48s %016" PRIx64 "\n", "all", all);
    return 0;
  }

  std::vector<const Case*> chosen;
  for (const Case& c : cases)
    if (c.name.find(filter) != std::string::npos && !(flush && c.command)) chosen.push_back(&c);
  std::map<const Case*, std::vector<std::string>> commands;
  for (const Case* c : chosen)
    commands[c] = c->command ? c->command() : std::vector<std::string>{"/proc/self/exe", "--child=" + c->name};
  for (auto& [c, command] : commands) {
    if (flush) command.push_back("--flush");
    if (pauseMs > 0) command.push_back("--pause=" + std::to_string(pauseMs));
  }
  std::map<const Case*, std::vector<std::vector<detail::Record>>> runs;
  for (int round = 0; round < kProcesses; ++round) {
    for (const Case* c : chosen) {
      std::vector<detail::Record> r = detail::Spawn(commands[c]);
      if (r.empty()) {
        std::fprintf(stderr, "%s: the child process failed; run it alone to see why:", c->name.c_str());
        for (const std::string& a : commands[c]) std::fprintf(stderr, " %s", a.c_str());
        std::fprintf(stderr, "\n");
        return 1;
      }
      runs[c].push_back(std::move(r));
    }
  }

  std::printf("%d processes a case, %d calls each; times in ms (wall / thread CPU), medians%s%s\n", kProcesses,
              kCallsPerProcess, flush ? "; 64 MB written before each warm call" : "",
              pauseMs > 0 ? ("; " + std::to_string(pauseMs) + " ms asleep before every call").c_str() : "");
  std::printf("%-34s %17s %17s %11s %10s %11s %5s  %s\n", "case", "cold wall/cpu", "warm wall/cpu", "cold/warm",
              "cold flt", "warm flt max", "same", "digest");
  int status = 0;
  for (const Case* c : chosen) {
    const auto& processes = runs[c];
    std::vector<double> coldWall, coldCpu, warmWall, warmCpu, coldFaults;
    long warmFaultsMax = 0;
    bool same = true;
    std::uint64_t all = 1469598103934665603ull;
    for (const auto& records : processes) {
      coldWall.push_back(records[0].wallMs);
      coldCpu.push_back(records[0].cpuMs);
      coldFaults.push_back(double(records[0].faults));
      std::vector<double> w, cpu;
      for (int k = 1; k < kCallsPerProcess; ++k) {
        w.push_back(records[k].wallMs);
        cpu.push_back(records[k].cpuMs);
        warmFaultsMax = std::max(warmFaultsMax, records[k].faults);
      }
      warmWall.push_back(detail::Median(w));
      warmCpu.push_back(detail::Median(cpu));
      for (int k = 0; k < kCallsPerProcess; ++k) {
        if (records[k].digest != processes[0][k].digest) same = false;
        if (c->oneInput && records[k].digest != records[0].digest) same = false;
      }
    }
    for (const auto& r : processes[0]) all = Digest(&r.digest, sizeof r.digest, all);
    const double cold = detail::Median(coldCpu), warm = detail::Median(warmCpu);
    char coldText[32], warmText[32];
    std::snprintf(coldText, sizeof coldText, "%.2f / %.2f", detail::Median(coldWall), cold);
    std::snprintf(warmText, sizeof warmText, "%.2f / %.2f", detail::Median(warmWall), warm);
    std::printf("%-34s %17s %17s %11.2f %10.0f %11ld %5s  %016" PRIx64 "\n", c->name.c_str(), coldText, warmText,
                warm > 0 ? cold / warm : 0.0, detail::Median(coldFaults), warmFaultsMax, same ? "yes" : "NO", all);
    if (!same) status = 1;
  }
  return status;
}

}  // namespace cold_call

#endif  // BENCH_COLD_CALL_H
