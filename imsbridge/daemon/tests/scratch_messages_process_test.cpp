// The messages a daemon thread reuses keep no more memory than a budget allows, whatever the client
// sends: 20,000 records of the largest size a client may send, then 20,000 small ones, all answered
// by the stand-in stack at once. Of the large ones, every other one puts a long string where no
// record before it did (a message kept whole from record to record would keep every such string),
// and the others fill other sub-messages, or other sizes of them, with long strings and long repeated
// fields. The daemon's resident memory at the end is within 10 MB of what it was after the first 100
// records, and every record is answered, in order.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "control_socket.h"
#include "imsbridge/daemon/tests/daemon_harness.h"
#include "random_records.h"
#include "request_dispatch.h"
#include "request_handlers.h"
#include "response_builders.h"

namespace telbridged_test {
namespace {

constexpr int kLargeRecords = 20000;
constexpr int kSmallRecords = 20000;
constexpr int kSettledAfter = 100;
constexpr size_t kPooledRecords = 1000;
constexpr long kAllowedGrowthKb = 10 * 1024;

// The resident memory of a process in KiB (VmRSS), or -1.
long residentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// The request codes that are answered when the stand-in stack answers every request at once with a
// general response: those whose response frame is one, but for the three that submit nothing.
std::vector<int> answeredCodes() {
  std::vector<int> codes;
  for (size_t i = 1; i < telbridged::ImsCommandTableSize; ++i) {
    const telbridged::CommandInfo& command = telbridged::ImsCommandTable[i];
    const telbridged::RequestHandler handler = command.handler;
    if (handler != nullptr && handler != telbridged::DispatchNoOp208 && handler != telbridged::DispatchNoOp210 &&
        handler != telbridged::DispatchNoOp211 && command.builder == telbridged::ResponseGeneralResponse)
      codes.push_back(command.requestCode);
  }
  return codes;
}

TEST(ScratchMessages, LargestRecordsLeaveTheDaemonNoLargerThanAfterTheFirstHundred) {
  RandomMessages messages(TELBRIDGED_SCHEMA_FIELDS);
  ASSERT_TRUE(messages.loaded());
  const std::vector<int> codes = answeredCodes();
  ASSERT_GT(codes.size(), 40u);

  DaemonOptions options;
  options.keepLog = false;
  options.env["IMSSTACK_STANDIN_AUTOANSWER"] = "1";
  options.env["IMSSTACK_STANDIN_CONTROL"] = "";  // nobody reads what the stack would report
  // Under the address sanitizer, freed memory waits in its quarantine (256 MB by default) before it
  // is used again, and the sanitizer keeps the call stack of every new path to an allocation, which
  // random records keep finding; what is measured here is what the daemon keeps, so the quarantine is
  // kept small and no allocation stacks are recorded.
  const char* asan = std::getenv("ASAN_OPTIONS");
  options.env["ASAN_OPTIONS"] = std::string(asan != nullptr && *asan != '\0' ? asan : "detect_leaks=0") +
                                ":quarantine_size_mb=1:thread_local_quarantine_size_kb=64:malloc_context_size=0";
  Daemon daemon(options);
  const int client = daemon.connectClient();
  ASSERT_GE(client, 0);

  std::thread writer([&] {
    // The random records come from pools (making each anew would cost the sanitizer build more than
    // the daemon's work); the long strings are new every time.
    std::mt19937 rng(119);
    const size_t largest = telbridged::kMaxRecordBytes - 8;  // the record's length counts its word and token
    std::vector<std::string> large, small;
    for (size_t k = 0; k < kPooledRecords; ++k) {
      large.push_back(messages.largeRequest(codes[k % codes.size()], k, largest, rng));
      small.push_back(messages.request(codes[k % codes.size()], rng));
    }
    for (int n = 0; n < kLargeRecords + kSmallRecords; ++n) {
      const size_t k = static_cast<size_t>(n) / 2;
      const std::string& payload = n >= kLargeRecords ? small[static_cast<size_t>(n) % kPooledRecords]
                                   : n % 2 == 1       ? large[k % kPooledRecords]
                                                      : messages.longStringRequest(codes[k % codes.size()], k, largest);
      if (!WriteAll(client, RawRecord(static_cast<uint32_t>(n + 1), payload))) return;
    }
  });

  long settledKb = -1;
  int answered = 0;
  for (Frame frame; answered < kLargeRecords + kSmallRecords && ReadFrame(client, &frame); ++answered) {
    if (frame.type != 1 || frame.token != static_cast<uint32_t>(answered + 1)) {
      ADD_FAILURE() << "record " << answered + 1 << " answered by a frame of type " << frame.type << " for token "
                    << frame.token;
      break;
    }
    if (answered + 1 == kSettledAfter) settledKb = residentKb(daemon.pid());
  }
  const long endKb = residentKb(daemon.pid());
  shutdown(client, SHUT_RDWR);  // a writer still blocked on a full socket returns
  writer.join();
  close(client);

  EXPECT_EQ(answered, kLargeRecords + kSmallRecords) << "records answered";
  ASSERT_GT(settledKb, 0);
  std::printf("telbridged resident memory: %ld KB after %d records, %ld KB after %d\n", settledKb, kSettledAfter,
              endKb, answered);
  EXPECT_LE(endKb - settledKb, kAllowedGrowthKb) << "KB grown after the first " << kSettledAfter << " records";
}

}  // namespace
}  // namespace telbridged_test
