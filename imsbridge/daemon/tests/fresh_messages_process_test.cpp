// Reusing one cleared message per thread for every record and every answer must not change a byte:
// two daemons, one giving each record and answer a new message (TELBRIDGED_FRESH_MESSAGES, the
// reference) and one reusing them, get the same 200 seeded requests of mixed codes with random
// fields, undeclared values and damaged tails, and the same mixed answers. The stack must receive the
// same objects, the client the same frames and the logs the same lines. The stand-in stack answers
// on one thread of its own, so the reusing daemon builds all 200 answers in one Response.
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "imsbridge/daemon/tests/daemon_harness.h"
#include "random_records.h"
#include "request_dispatch.h"

namespace telbridged_test {
namespace {

// An answer of a random kind with random values, its id that of a code whose builder takes that kind;
// one in ten names a builder that takes another kind and is refused.
std::string randomAnswer(std::mt19937& rng) {
  auto i = [&rng](int range) { return std::to_string(static_cast<int>(rng() % static_cast<uint32_t>(range)) - range / 4); };
  auto b = [&rng] { return std::to_string(rng() % 2); };
  auto s = [&rng] {
    static const char* const kWords[] = {"", "a", "sip:x@y", "two words", "id-77"};
    return Q(kWords[rng() % 5]);
  };
  auto list = [&rng](const std::vector<std::string>& items) {
    const size_t n = rng() % 3;
    if (n == 0) return std::string("-");
    std::string text;
    for (size_t k = 0; k < n; ++k) text += (k ? "," : "") + items[rng() % items.size()];
    return text;
  };
  struct Kind {
    const char* name;
    int id;
    std::function<std::string()> values;
  };
  const Kind kinds[] = {
      {"general", 103, [&] { return i(500) + " " + i(3) + " " + i(9) + " " + s() + " " + i(600); }},
      {"general", 901, [&] { return i(500) + " " + i(3) + " " + i(9) + " " + s() + " " + i(600); }},
      {"call", 201, [&] { return i(50) + " " + i(50) + " " + i(3) + " " + i(20) + " " + s(); }},
      {"ssdiv", 301, [&] {
         return b() + " " + i(40) + " " + s() + " " + i(6) + " " + list({"0", "1"}) + " " + list({"1", "3", "4"}) + " " +
                list({"a", "b"}) + " " + i(3) + " " + i(3) + " " + s();
       }},
      {"ssbarr", 303, [&] {
         return b() + " " + s() + " " + i(4) + " " + list({"0", "1"}) + " " + list({"1", "2"}) + " " + list({"0", "1"}) +
                " " + s() + " " + i(3) + " " + s();
       }},
      {"ssservice", 310, [&] { return b() + " " + i(3) + " " + s(); }},
      {"sms", 401, [&] { return i(9) + " " + i(600) + " " + s() + " " + s() + " " + i(100); }},
      {"startsession", 502, [&] { return i(50) + " " + i(3) + " " + i(600) + " " + s(); }},
      {"session", 503, [&] { return i(50) + " " + i(3) + " " + i(600); }},
      {"session", 510, [&] { return i(50) + " " + i(3) + " " + i(600); }},
      {"imsend", 505, [&] { return i(50) + " " + s() + " " + i(3) + " " + i(600); }},
      {"slm", 520, [&] {
         return s() + " " + i(3) + " " + i(600) + " " + i(90) + " " + s() + " " + i(400) + " " + s() + " " + s();
       }},
      {"slmfile", 521, [&] { return s() + " " + i(3) + " " + i(600) + " " + i(90); }},
      {"xdm", 804, [&] {
         return i(50) + " " + b() + " " + s() + " " + i(600) + " " + s() + " " + s() + " " + list({"k=v", "a=b", "e="});
       }},
      {"csh", 1001, [&] { return i(50) + " " + i(4); }},
      {"sipdialog", 1200, [&] { return i(50) + " " + s() + " " + b(); }},
  };
  const Kind& kind = kinds[rng() % (sizeof kinds / sizeof kinds[0])];
  const int id = rng() % 10 == 0 ? kinds[rng() % (sizeof kinds / sizeof kinds[0])].id : kind.id;
  return std::string(kind.name) + " " + std::to_string(id) + " " + kind.values();
}

struct Served {
  std::vector<std::string> stack;  // what the stack received
  std::vector<std::string> frames;  // type, token and payload of every frame, in order
  std::vector<std::string> log;    // every captured line but the loop's wake-ups
};

constexpr uint32_t kSentinel = 0x7fffffff;

Served serve(bool fresh, RandomMessages& messages, uint32_t seed) {
  Served run;
  DaemonOptions options;
  if (fresh) options.env["TELBRIDGED_FRESH_MESSAGES"] = "1";
  Daemon daemon(options);
  EXPECT_EQ(daemon.stackLine(), "init 0");
  const int client = daemon.connectClient();
  EXPECT_GE(client, 0);
  if (client < 0) return run;

  std::mt19937 rng(seed);
  std::vector<std::string> records;
  for (uint32_t token = 1; token <= 200; ++token) {
    const int code = telbridged::ImsCommandTable[1 + rng() % (telbridged::ImsCommandTableSize - 1)].requestCode;
    records.push_back(RawRecord(token, messages.request(code, rng)));
  }
  // The last request is a known one: once the stack has it, it has had every one before it.
  records.push_back(RawRecord(kSentinel, std::string("\x08\x67\x22\x02\x08\x05", 6)));
  std::thread writer([&] {
    for (const std::string& record : records) WriteAll(client, record);
  });
  std::vector<uint32_t> tokens;
  for (;;) {
    const std::string line = daemon.nextStackEvent();
    if (line.empty()) break;
    run.stack.push_back(line);
    const uint32_t token = static_cast<uint32_t>(std::stoul(line.substr(8)));
    if (token == kSentinel) break;
    tokens.push_back(token);
  }
  writer.join();

  std::thread reader([&] {
    for (Frame frame; ReadFrame(client, &frame);) {
      run.frames.push_back(std::to_string(frame.type) + " " + std::to_string(frame.token) + " " + Q(frame.payload));
      if (frame.token == kSentinel) break;
    }
  });
  for (uint32_t token : tokens) EXPECT_TRUE(daemon.stack("respond " + std::to_string(token) + " " + randomAnswer(rng)));
  EXPECT_TRUE(daemon.stack("respond " + std::to_string(kSentinel) + " general 103 1 0 0 " + Q("") + " 0"));
  reader.join();
  // Read before the client closes: the daemon's end is no part of the comparison.
  for (const std::string& line : daemon.logLines())
    if (line.rfind("E/[IMS6.0]: ImsEventLoop: select (", 0) != 0 && line != "V/[IMS6.0]: ProcessWakeupCallback")
      run.log.push_back(line);
  close(client);
  return run;
}

TEST(FreshMessages, ReusedMessagesGiveTheSameObjectsFramesAndLines) {
  RandomMessages messages(TELBRIDGED_SCHEMA_FIELDS);
  ASSERT_TRUE(messages.loaded());
  for (uint32_t seed : {7u, 1001u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const Served reference = serve(true, messages, seed);
    const Served reused = serve(false, messages, seed);
    // Most requests reach the stack and most answers make a frame: the comparison is not vacuous.
    EXPECT_GT(reference.stack.size(), 150u);
    EXPECT_GT(reference.frames.size(), 100u);
    ASSERT_EQ(reused.stack.size(), reference.stack.size());
    for (size_t k = 0; k < reference.stack.size(); ++k) ASSERT_EQ(reused.stack[k], reference.stack[k]) << k;
    ASSERT_EQ(reused.frames.size(), reference.frames.size());
    for (size_t k = 0; k < reference.frames.size(); ++k) ASSERT_EQ(reused.frames[k], reference.frames[k]) << k;
    ASSERT_EQ(reused.log.size(), reference.log.size());
    for (size_t k = 0; k < reference.log.size(); ++k) ASSERT_EQ(reused.log[k], reference.log[k]) << k;
  }
}

}  // namespace
}  // namespace telbridged_test
