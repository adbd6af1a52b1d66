// Round trips through telbridged as a process: a client writes one request record and waits for its
// response frame, with the stand-in stack answering inside the submit call. Reports round trips per
// second and the latency distribution (p50, p99, max in microseconds). Goal: at least 20,000 round
// trips per second with p99 under 1 ms.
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
  DaemonOptions options;
  options.keepLog = state.range(0) != 0;
  options.env["IMSSTACK_STANDIN_AUTOANSWER"] = "1";
  options.env["IMSSTACK_STANDIN_CONTROL"] = "";  // nobody reads what the stack would report
  Daemon daemon(options);
  int client = daemon.connectClient();
  if (client < 0) {
    state.SkipWithError("no daemon");
    return;
  }
  imsCommonStruc::Request request;
  request.set_reqid(imsCommonStruc::Id(103));
  request.mutable_request_ua_deletion()->set_handle(1);
  const std::string record = telbridged_test::RequestRecord(7, request);

  std::vector<double> micros;
  micros.reserve(1 << 20);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    Frame frame;
    if (!telbridged_test::WriteAll(client, record) || !telbridged_test::ReadFrame(client, &frame)) {
      state.SkipWithError("round trip failed");
      break;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  close(client);
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["roundtrips/s"] = benchmark::Counter(static_cast<double>(micros.size()), benchmark::Counter::kIsRate);
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
}
// 0: daemon log lines go nowhere; 1: every line also goes to the capture file, as in the tests.
BENCHMARK(BM_RoundTrip)->Arg(0)->Arg(1)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
