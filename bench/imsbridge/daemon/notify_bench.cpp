// Call-status notifications through telbridged as a process: four stack threads of the stand-in
// stack pass call-status records to the daemon at once, and one client reads the notification
// frames. Reports notifications per second reaching the client. Goal: at least 20,000 per second.
//
// Each stack thread also builds its record from the channel's text before every call, so the figure
// includes that stand-in work; the daemon's share (build, frame, write under the lock) is the rest.
#include <unistd.h>

#include <string>

#include <benchmark/benchmark.h>

#include "imsbridge/daemon/tests/daemon_harness.h"

namespace {

using telbridged_test::Daemon;
using telbridged_test::DaemonOptions;
using telbridged_test::Frame;

constexpr int kThreads = 4;
constexpr int kEachPerBatch = 2500;

const char kCallStatus[] =
    "callstatus 10004 1 2 3 17 180 \"Ringing\" 1 0 \"AMR-WB\" 640 480 \"conf\" 1 5000 5001 6000 6001 "
    "\"urn:service:sos\" 9 1 \"<sip:a@b>;index=1\" 0 + \"application/sdp\" \"v=0\"";

void BM_CallStatusNotifications(benchmark::State& state) {
  DaemonOptions options;
  options.keepLog = false;
  Daemon daemon(options);
  if (daemon.stackLine() != "init 0") {
    state.SkipWithError("no stack");
    return;
  }
  const int client = daemon.connectClient();
  if (client < 0) {
    state.SkipWithError("no daemon");
    return;
  }
  const std::string batch =
      "many " + std::to_string(kThreads) + " " + std::to_string(kEachPerBatch) + " notify " + kCallStatus;
  int64_t frames = 0;
  for (auto _ : state) {
    daemon.stackNoWait(batch);
    for (int i = 0; i < kThreads * kEachPerBatch; ++i) {
      Frame frame;
      if (!telbridged_test::ReadFrame(client, &frame) || frame.type != 2) {
        state.SkipWithError("notification lost");
        close(client);
        return;
      }
      ++frames;
    }
    if (daemon.stackLine() != "done") {
      state.SkipWithError("stack did not finish");
      break;
    }
  }
  close(client);
  state.counters["notifications/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CallStatusNotifications)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
