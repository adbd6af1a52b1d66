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
#include "request_dispatch.h"

namespace telbridged_test {
namespace {

// Random encodings of the schema's messages, from its field table (schema_fields.tsv): each field
// present or not by its label, values of its type across their range, enumerations partly outside
// their declared values, sub-messages three levels deep.
class RandomMessages {
 public:
  explicit RandomMessages(const std::string& fieldTable) {
    std::ifstream in(fieldTable);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream row(line);
      std::string message, number, word, label, type;
      std::getline(row, message, '\t');
      std::getline(row, number, '\t');
      std::getline(row, word, '\t');
      std::getline(row, label, '\t');
      std::getline(row, type, '\t');
      messages_[message].push_back(Field{std::stoi(number), label, type});
    }
  }

  bool loaded() const { return messages_.count("Request") != 0; }

  // A Request payload of the given code: about half of the sub-messages filled at random (so the
  // handler's own is often there), at times with a damaged tail; under the record limit.
  std::string request(int code, std::mt19937& rng) {
    for (;;) {
      std::string out;
      putTag(&out, 1, 0);
      putVarint(&out, static_cast<uint64_t>(code));
      for (const Field& f : messages_["Request"]) {
        if (f.number == 1 || !chance(rng, 50)) continue;
        putValue(&out, f, rng, 1);
      }
      if (chance(rng, 5)) out += std::string("\x08\xff\xff", 3);  // reqid again, its varint cut off
      if (chance(rng, 5)) out += std::string("\xfa\x01\x09\x08", 4);  // a sub-message longer than the rest
      if (out.size() < 30000) return out;
    }
  }

 private:
  struct Field {
    int number;
    std::string label, type;
  };

  static bool chance(std::mt19937& rng, int percent) { return static_cast<int>(rng() % 100) < percent; }

  static void putVarint(std::string* out, uint64_t value) {
    do {
      uint8_t byte = value & 0x7f;
      value >>= 7;
      if (value != 0) byte |= 0x80;
      out->push_back(static_cast<char>(byte));
    } while (value != 0);
  }
  static void putTag(std::string* out, int number, int wireType) {
    putVarint(out, static_cast<uint64_t>(number) << 3 | static_cast<uint64_t>(wireType));
  }
  static void putBytes(std::string* out, const std::string& bytes) {
    putVarint(out, bytes.size());
    *out += bytes;
  }

  std::string text(std::mt19937& rng) {
    static const char kChars[] = "abcXYZ019 _-:@.%\"\\\xc3\xa9";
    std::string s(rng() % 9, ' ');
    for (char& c : s) c = kChars[rng() % (sizeof kChars - 1)];
    return s;
  }

  uint64_t number(std::mt19937& rng) {
    switch (rng() % 5) {
      case 0: return 0;
      case 1: return rng() % 10;
      case 2: return rng();
      case 3: return static_cast<uint64_t>(-static_cast<int64_t>(rng() % 1000));  // a negative int32
      default: return static_cast<uint64_t>(rng()) << 32 | rng();
    }
  }

  void putValue(std::string* out, const Field& f, std::mt19937& rng, int depth) {
    const int count = f.label == "repeated" ? static_cast<int>(rng() % 4) : 1;
    for (int i = 0; i < count; ++i) {
      const std::string& t = f.type;
      if (t.compare(0, 8, "message:") == 0) {
        putTag(out, f.number, 2);
        putBytes(out, depth < 3 ? message(t.substr(8), rng, depth + 1) : std::string());
      } else if (t == "string" || t == "bytes") {
        putTag(out, f.number, 2);
        putBytes(out, text(rng));
      } else if (t == "float") {
        putTag(out, f.number, 5);
        const uint32_t bits = rng();
        out->append(reinterpret_cast<const char*>(&bits), 4);
      } else if (t.compare(0, 5, "enum:") == 0) {
        putTag(out, f.number, 0);
        putVarint(out, rng() % 12);  // past the end of the smaller enumerations
      } else if (t == "bool") {
        putTag(out, f.number, 0);
        putVarint(out, rng() % 3);
      } else if (t == "sint32") {
        putTag(out, f.number, 0);
        putVarint(out, rng());
      } else {
        putTag(out, f.number, 0);
        putVarint(out, t == "uint64" ? number(rng) : (t == "uint32" ? number(rng) & 0xffffffffu : number(rng)));
      }
    }
  }

  std::string message(const std::string& name, std::mt19937& rng, int depth) {
    std::string out;
    for (const Field& f : messages_[name]) {
      const int percent = f.label == "required" ? 85 : 50;
      if (f.label == "repeated" || chance(rng, percent)) putValue(&out, f, rng, depth);
    }
    return out;
  }

  std::map<std::string, std::vector<Field>> messages_;
};

std::string rawRecord(uint32_t token, const std::string& payload) {
  const uint32_t length = static_cast<uint32_t>(payload.size() + 8);
  std::string record;
  for (int shift = 24; shift >= 0; shift -= 8) record += static_cast<char>(length >> shift);
  record += std::string("\xa5\x5a\xa5\x5a", 4);
  for (int shift = 0; shift < 32; shift += 8) record += static_cast<char>(token >> shift);
  return record + payload;
}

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
    records.push_back(rawRecord(token, messages.request(code, rng)));
  }
  // The last request is a known one: once the stack has it, it has had every one before it.
  records.push_back(rawRecord(kSentinel, std::string("\x08\x67\x22\x02\x08\x05", 6)));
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
