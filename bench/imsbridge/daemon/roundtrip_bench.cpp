// Round trips through telbridged as a process: a client writes request records and reads their
// response frames, with the stand-in stack answering inside the submit call. Reports round trips per
// second and the latency distribution (p50, p99, max in microseconds) of each request, from its
// write to its frame. Goal: at least 20,000 round trips per second with p99 under 1 ms.
//
// The argument is the number of requests the client keeps in flight: with 1 every round trip waits
// for two thread wake-ups (daemon, then client), which on a virtual machine with idle cores costs far
// more than the daemon's own work; more in flight measures what the daemon itself sustains.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "daemon_harness.h"
#include "imsCommonStruc.pb.h"

namespace {

using telbridged_test::Daemon;
using telbridged_test::DaemonOptions;
using telbridged_test::Frame;

void BM_RoundTrip(benchmark::State& state) {
  const int inFlight = static_cast<int>(state.range(0));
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
  // One record per in-flight slot; the token names the slot.
  std::vector<std::string> records;
  for (int slot = 0; slot < inFlight; ++slot) {
    imsCommonStruc::Request request;
    request.set_reqid(imsCommonStruc::Id(103));
    request.mutable_request_ua_deletion()->set_handle(static_cast<uint32_t>(slot));
    records.push_back(telbridged_test::RequestRecord(static_cast<uint32_t>(slot), request));
  }
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> sent(static_cast<size_t>(inFlight));
  auto send = [&](uint32_t slot) {
    sent[slot] = Clock::now();
    return telbridged_test::WriteAll(client, records[slot]);
  };
  for (int slot = 0; slot < inFlight; ++slot) send(static_cast<uint32_t>(slot));

  std::vector<double> micros;
  micros.reserve(1 << 21);
  for (auto _ : state) {
    Frame frame;
    if (!telbridged_test::ReadFrame(client, &frame) || frame.token >= sent.size()) {
      state.SkipWithError("round trip failed");
      break;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent[frame.token]).count());
    if (!send(frame.token)) {
      state.SkipWithError("write failed");
      break;
    }
  }
  // Drain what is still in flight so the daemon is not left writing to a full socket.
  for (int slot = 0; slot < inFlight; ++slot) {
    Frame frame;
    telbridged_test::ReadFrame(client, &frame, 1000);
  }
  close(client);
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["roundtrips/s"] = benchmark::Counter(static_cast<double>(micros.size()), benchmark::Counter::kIsRate);
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_RoundTrip)->Arg(1)->Arg(4)->Arg(16)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
