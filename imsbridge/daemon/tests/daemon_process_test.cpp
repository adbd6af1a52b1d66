// telbridged as a real process: start-up and its failures, records in, frames out, and the ways the
// daemon ends, seen from a client on the control socket and from the stand-in stack.
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "imsbridge/daemon/tests/daemon_harness.h"
#include "imsbridge/schema/tests/hex.h"
#include "imsCommonStruc.pb.h"

namespace telbridged_test {
namespace {

using imsCommonStruc::Request;
using imsCommonStruc::Response;

Request UADeletion(uint32_t handle) {
  Request request;
  request.set_reqid(imsCommonStruc::Id(103));
  request.mutable_request_ua_deletion()->set_handle(handle);
  return request;
}

std::string Deletion(uint32_t token, uint32_t handle) {
  return "request " + std::to_string(token) + " PrimitiveData<int>#103(" + std::to_string(handle) + ")";
}

// A started daemon with a connected client.
class Served : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(daemon_.stackLine(), "init 0");
    client_ = daemon_.connectClient();
    ASSERT_GE(client_, 0);
    ASSERT_TRUE(daemon_.waitForLog("V/[IMS6.0]: new connection"));
  }
  void TearDown() override { close(client_); }

  Daemon daemon_;
  int client_ = -1;
};

TEST_F(Served, RecordsInAnyPiecesReachTheStackInOrderWithTheirTokens) {
  // One record dribbled in single bytes, then two whole records in one write.
  const std::string split = RequestRecord(77, UADeletion(5));
  for (char byte : split) {
    ASSERT_TRUE(WriteAll(client_, std::string(1, byte)));
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(WriteAll(client_, RequestRecord(78, UADeletion(6)) + RequestRecord(0xfffffffe, UADeletion(7))));

  EXPECT_EQ(daemon_.nextStackEvent(), Deletion(77, 5));
  EXPECT_EQ(daemon_.nextStackEvent(), Deletion(78, 6));
  EXPECT_EQ(daemon_.nextStackEvent(), Deletion(0xfffffffe, 7));
  EXPECT_TRUE(daemon_.hasLog("I/[IMS6.0]: DispatchUADeletion()"));
}

TEST_F(Served, StackAnswerComesBackAsResponseFrameWithItsToken) {
  ASSERT_TRUE(WriteAll(client_, RequestRecord(77, UADeletion(5))));
  ASSERT_EQ(daemon_.nextStackEvent(), Deletion(77, 5));
  ASSERT_TRUE(daemon_.stack("respond 77 general 103 5 1 2 " + Q("Busy Here") + " 486"));

  Frame frame;
  ASSERT_TRUE(ReadFrame(client_, &frame));
  EXPECT_EQ(frame.type, 1u);
  EXPECT_EQ(frame.token, 77u);
  EXPECT_EQ(frame.length, frame.payload.size() + 8);
  Response response;
  ASSERT_TRUE(response.ParsePartialFromString(frame.payload));
  EXPECT_EQ(response.resid(), 103);
  ASSERT_TRUE(response.has_general_response());
  const Response::GeneralResponse& general = response.general_response();
  EXPECT_EQ(general.handle(), 5u);
  EXPECT_EQ(general.result(), 1);
  EXPECT_EQ(general.reason(), 2);
  EXPECT_EQ(general.error_str(), "Busy Here");
  EXPECT_EQ(general.sip_error(), 486u);
  EXPECT_TRUE(daemon_.hasLog("E/[IMS6.0]: IMS_onResponse() Resp Id:103"));
}

TEST_F(Served, NotificationComesBackWithTokenZero) {
  ASSERT_TRUE(daemon_.stack("notify plain 10020"));
  Frame frame;
  ASSERT_TRUE(ReadFrame(client_, &frame));
  EXPECT_EQ(frame.type, 2u);
  EXPECT_EQ(frame.token, 0u);
  // The builder of 10020 fills nothing: the Notify encodes to no bytes at all.
  EXPECT_EQ(frame.length, 8u);
  EXPECT_EQ(frame.payload, "");
}

TEST(DaemonLogLevel, NotifyIdIsLoggedOnlyAboveLevelOne) {
  for (const char* level : {"1", "2"}) {
    SCOPED_TRACE(level);
    DaemonOptions options;
    options.env["IMSSTACK_STANDIN_LOGLEVEL"] = level;
    Daemon daemon(options);
    ASSERT_EQ(daemon.stackLine(), "init 0");
    ASSERT_TRUE(daemon.stack("notify plain 10020"));
    EXPECT_EQ(daemon.hasLog("D/[IMS6.0]: IMS_onNotify() Notify Id:10020"), std::string(level) == "2");
  }
}

TEST_F(Served, AnswersWithoutBuilderOrOfUnknownIdSendNothing) {
  // 0 and 99999 name no request; 10001 has no builder here; a null object names nothing. The
  // 10020 notification behind them must be the first frame the client sees.
  ASSERT_TRUE(daemon_.stack("respond 5 plain 0"));
  ASSERT_TRUE(daemon_.stack("respond 5 plain 99999"));
  ASSERT_TRUE(daemon_.stack("notify plain 10001"));
  ASSERT_TRUE(daemon_.stack("respond 5 null"));
  ASSERT_TRUE(daemon_.stack("notify null"));
  ASSERT_TRUE(daemon_.stack("notify plain 10020"));
  Frame frame;
  ASSERT_TRUE(ReadFrame(client_, &frame));
  EXPECT_EQ(frame.type, 2u);
  for (const char* line : {"E/[IMS6.0]: Response function failure: 0", "E/[IMS6.0]: Response function failure: 99999",
                           "E/[IMS6.0]: Response function failure: 10001"})
    EXPECT_TRUE(daemon_.hasLog(line)) << line;
}

TEST_F(Served, UnsupportedAndShortRecordsAreLoggedAndDropped) {
  Request unknown;
  unknown.set_reqid(imsCommonStruc::Id(1000));  // a declared code with no table record
  Request empty;                                // no reqid at all: reads as 0
  const std::string shortRecord("\x00\x00\x00\x04\x01\x02\x03\x04", 8);  // 4 bytes: no token
  ASSERT_TRUE(WriteAll(client_, RequestRecord(1, unknown) + RequestRecord(2, empty) + shortRecord +
                                    RequestRecord(3, UADeletion(9))));
  // The daemon kept serving: the record behind the dropped ones arrives, and nothing before it.
  EXPECT_EQ(daemon_.nextStackEvent(), Deletion(3, 9));
  EXPECT_TRUE(daemon_.hasLog("E/[IMS6.0]: unsupported request code 1000"));
  EXPECT_TRUE(daemon_.hasLog("E/[IMS6.0]: unsupported request code 0"));
  EXPECT_TRUE(daemon_.hasLog("E/[IMS6.0]: request record of 4 bytes has no token, dropped"));
}

// A record with the given payload: big-endian length, the ignored word, the little-endian token.
std::string RawRecord(uint32_t token, const std::string& payload) {
  Request empty;
  std::string record = RequestRecord(token, empty) + payload;
  const uint32_t length = static_cast<uint32_t>(record.size() - 4);
  for (int i = 0; i < 4; ++i) record[i] = static_cast<char>(length >> (24 - 8 * i));
  return record;
}

int CountLog(const Daemon& daemon, const std::string& line) {
  int n = 0;
  for (const std::string& l : daemon.logLines()) n += l == line;
  return n;
}

TEST_F(Served, CutOffVarintsReachNoHandlerAsValues) {
  // A varint whose last byte never came: its field stays absent (0 here), what came before it in
  // the record is kept, nothing after it is read. 08 67 is reqid 103 and 22 its sub-message
  // (08 handle); 08 D6 01 is reqid 214 and EA 01 its sub-message (08 session, 10 status code,
  // 1A reason phrase).
  struct Row {
    const char* name;
    const char* payload;
    const char* submitted;  // after "request <token> "; null: nothing reaches the stack
  } rows[] = {
      {"cut after 1 byte at the record's end", "08 67 22 02 08 AC", "PrimitiveData<int>#103(0)"},
      {"cut after 2 bytes at the record's end", "08 67 22 03 08 AC 80", "PrimitiveData<int>#103(0)"},
      {"cut after 4 bytes at the record's end", "08 67 22 05 08 FF FF FF FF",
       "PrimitiveData<int>#103(0)"},
      {"cut after 4 bytes, the sub-message running past the record", "08 67 22 06 08 FF FF FF FF",
       "PrimitiveData<int>#103(0)"},
      {"cut after 1 byte at the sub-message's end, a field follows", "08 67 22 02 08 AC 10 05",
       "PrimitiveData<int>#103(0)"},
      {"cut after 2 bytes at the sub-message's end, the sub-message follows again",
       "08 67 22 03 08 AC 80 22 02 08 05", "PrimitiveData<int>#103(0)"},
      {"cut after 4 bytes at the sub-message's end, reqid follows", "22 05 08 FF FF FF FF 08 67",
       nullptr},
      {"fields before the cut one are kept", "08 D6 01 EA 01 05 08 07 10 AC 80 EA 01 02 18 01",
       "CallRejectData#214(7, 0, \"\")"},
      {"reqid itself cut", "08 C9", nullptr},
      // A string cut short keeps the runtime's handling: its announced length, zeros after the cut.
      {"string cut off", "08 D6 01 EA 01 07 08 07 1A 05 61 62",
       "CallRejectData#214(7, 0, \"ab\\x00\\x00\\x00\")"},
  };
  uint32_t token = 100;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int unsupported = CountLog(daemon_, "E/[IMS6.0]: unsupported request code 0");
    const uint32_t cutToken = ++token, goodToken = ++token;
    ASSERT_TRUE(WriteAll(client_, RawRecord(cutToken, imsbridge::schema::testing::FromHex(row.payload)) +
                                      RequestRecord(goodToken, UADeletion(9))));
    if (row.submitted != nullptr) {
      EXPECT_EQ(daemon_.nextStackEvent(), "request " + std::to_string(cutToken) + " " + row.submitted);
    }
    EXPECT_EQ(daemon_.nextStackEvent(), Deletion(goodToken, 9));  // still served
    EXPECT_EQ(CountLog(daemon_, "E/[IMS6.0]: unsupported request code 0"),
              unsupported + (row.submitted == nullptr));
  }
  Frame frame;
  EXPECT_FALSE(ReadFrame(client_, &frame, 100));  // the stack answered nothing, so nothing is sent
}

TEST_F(Served, ClientThatStopsReceivingEndsTheDaemonWithoutASignal) {
  // Writing to a client that shut its receiving side fails with EPIPE; that is a write error for
  // the daemon, not a SIGPIPE that would kill it.
  ASSERT_EQ(shutdown(client_, SHUT_RD), 0);
  daemon_.stackNoWait("notify plain 10020");  // the daemon may be gone before the stack reports back
  EXPECT_EQ(daemon_.waitExit(kArrivalMs), 255);
  EXPECT_TRUE(daemon_.hasLog("E/[IMS6.0]: IMS Response: unexpected error on write errno: 32"));
  EXPECT_TRUE(daemon_.hasLog("E/[IMS6.0]: OnCommandsSocketClosed: reset telbridged"));
}

TEST_F(Served, ClientClosingEndsTheDaemonWithStatus255) {
  close(client_);
  client_ = -1;
  EXPECT_EQ(daemon_.waitExit(kArrivalMs), 255);
  EXPECT_TRUE(daemon_.hasLog("V/[IMS6.0]: EOS. Closing command socket"));
  EXPECT_TRUE(daemon_.hasLog("E/[IMS6.0]: OnCommandsSocketClosed: reset telbridged"));
}

TEST_F(Served, OverlongRecordTakesTheReadErrorPath) {
  // Length 32769, one byte past the record limit, and its bytes.
  std::string record("\x00\x00\x80\x01", 4);
  record += std::string(0x8001, 'x');
  WriteAll(client_, record);  // the daemon may be gone before the last byte
  EXPECT_EQ(daemon_.waitExit(kArrivalMs), 255);
  EXPECT_TRUE(daemon_.hasLog("E/[IMS6.0]: Error on reading command socket errno: 27"));  // EFBIG
  EXPECT_TRUE(daemon_.hasLog("E/[IMS6.0]: OnCommandsSocketClosed: reset telbridged"));
}

TEST_F(Served, FramesUpToTheLimitAreSentLargerOnesDropped) {
  // A Response {resid 103, general_response {handle 5, result 0, reason 1, error_str of L bytes,
  // sip_error 486}} encodes to 2 (resid) + 1 + 3 (field 2's tag and 3-byte length) + 2 + 2 + 2
  // (handle, result, reason) + 1 + 3 + L (error_str with a 3-byte length, L >= 16384) + 3
  // (sip_error) = 19 + L bytes. L = 32737 makes the frame exactly 32768 bytes.
  const std::string answer = "respond 9 general 103 5 0 1 ";
  ASSERT_TRUE(daemon_.stack(answer + Q(std::string(32738, 'b')) + " 486"));
  ASSERT_TRUE(daemon_.stack(answer + Q(std::string(32737, 'a')) + " 486"));
  Frame frame;
  ASSERT_TRUE(ReadFrame(client_, &frame));
  EXPECT_EQ(frame.payload.size() + 12, 32768u);
  Response response;
  ASSERT_TRUE(response.ParsePartialFromString(frame.payload));
  EXPECT_EQ(response.general_response().error_str(), std::string(32737, 'a'));
  EXPECT_TRUE(daemon_.hasLog("E/[IMS6.0]: IMS: packet larger than 32768 (32769)"));
}

TEST_F(Served, FramesFromManyStackThreadsNeverInterleave) {
  // 4 threads x 25 answers of about 8 KiB each: far more than the socket buffers hold, so writers
  // meet a full socket while others wait for the write mutex.
  daemon_.stackNoWait("many 4 25 respond 42 general 103 7 0 0 " + Q(std::string(8000, 'z')) + " 0");
  for (int i = 0; i < 100; ++i) {
    Frame frame;
    ASSERT_TRUE(ReadFrame(client_, &frame)) << "frame " << i;
    ASSERT_EQ(frame.token, 42u);
    Response response;
    ASSERT_TRUE(response.ParsePartialFromString(frame.payload));
    ASSERT_EQ(response.general_response().error_str().size(), 8000u);
  }
  EXPECT_EQ(daemon_.stackLine(), "done");
}

TEST_F(Served, ClientThatStopsReadingIsGivenUpAndTheDaemonEnds) {
  // The client never reads: once the socket is full the writer waits its bound, then gives the
  // client up instead of holding the stack's threads.
  daemon_.stackNoWait("many 1 40 respond 1 general 103 1 0 0 " + Q(std::string(30000, 's')) + " 0");
  EXPECT_EQ(daemon_.waitExit(kArrivalMs), 255);
  EXPECT_TRUE(daemon_.hasLog("E/[IMS6.0]: IMS Response: unexpected error on write errno: 110"));  // ETIMEDOUT
  EXPECT_TRUE(daemon_.hasLog("E/[IMS6.0]: OnCommandsSocketClosed: reset telbridged"));
}

TEST(DaemonStartUp, NoUsableSocketInTheEnvironmentEndsIt) {
  struct Row {
    const char* name;
    const char* value;  // null: variable not set
  } rows[] = {
      {"missing", nullptr},
      {"not a number", "abc"},
      {"trailing junk", "12x"},
      {"negative", "-1"},
      {"beyond select's set", "1024"},
      {"not open", "900"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DaemonOptions options;
    options.handOverSocket = false;
    if (row.value != nullptr) options.env["ANDROID_SOCKET_telbridged"] = row.value;
    Daemon daemon(options);
    EXPECT_EQ(daemon.stackLine(), "init 0");  // the stack was started before the socket was read
    EXPECT_EQ(daemon.waitExit(kArrivalMs), 255);
    EXPECT_TRUE(daemon.hasLog("E/[IMS6.0]: Failed to get socket"));
  }
}

TEST(DaemonStartUp, DescriptorThatIsNotASocketFailsToListen) {
  DaemonOptions options;
  options.handOverSocket = false;
  // Descriptor 0 of the daemon is whatever the test runner's standard input is; make it a file.
  options.env["ANDROID_SOCKET_telbridged"] = "0";
  int saved = dup(0);
  FILE* file = tmpfile();
  dup2(fileno(file), 0);
  Daemon daemon(options);
  dup2(saved, 0);
  close(saved);
  fclose(file);
  EXPECT_EQ(daemon.waitExit(kArrivalMs), 255);
  EXPECT_TRUE(daemon.hasLog("E/[IMS6.0]: Failed to listen on control socket '0':Socket operation on non-socket"));
}

TEST(DaemonStartUp, StackThatFailsToStartEndsIt) {
  DaemonOptions options;
  options.env["IMSSTACK_STANDIN_INIT_RESULT"] = "-1";
  Daemon daemon(options);
  EXPECT_EQ(daemon.stackLine(), "init -1");
  EXPECT_EQ(daemon.waitExit(kArrivalMs), 255);
  EXPECT_TRUE(daemon.hasLog("E/[IMS6.0]: Ims Stack init failed"));
}

TEST(DaemonStartUp, ServingDaemonParksItsMainThreadInTheBinderPool) {
  Daemon daemon;
  ASSERT_EQ(daemon.stackLine(), "init 0");
  int client = daemon.connectClient();
  ASSERT_GE(client, 0);
  std::vector<std::string> journal;
  for (int i = 0; i < 300 && journal.size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    journal = daemon.binderJournal();
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"startThreadPool", "joinThreadPool"}));
  EXPECT_EQ(daemon.waitExit(50), -1);  // still serving
  close(client);
}

// The status lines of a process, by name.
std::map<std::string, std::string> ProcessStatus(pid_t pid) {
  std::map<std::string, std::string> status;
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    size_t value = line.find_first_not_of(" \t", colon + 1);
    status[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
  }
  return status;
}

TEST(DaemonIdentity, RunsAsTheHandsetUsersSystemUidWithOnlyItsCapabilities) {
  if (geteuid() != 0) GTEST_SKIP() << "only a daemon started as root switches identity";
  struct Row {
    const char* name;
    std::vector<std::string> properties;
    const char* uid;  // user * 100000 + 1000, the platform's per-user uid layout
  } rows[] = {
      {"property unset: user 0", {}, "1000"},
      {"user 10", {"sys.ims.current_uid=10"}, "1001000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DaemonOptions options;
    options.properties = row.properties;
    Daemon daemon(options);
    ASSERT_EQ(daemon.stackLine(), "init 0");  // start-up is past the switch
    std::map<std::string, std::string> status = ProcessStatus(daemon.pid());
    const std::string uid = row.uid;
    EXPECT_EQ(status["Uid"], uid + "\t" + uid + "\t" + uid + "\t" + uid);
    // Capabilities 0, 1, 2, 7, 12, 13 and 21, nothing inheritable.
    EXPECT_EQ(status["CapEff"], "0000000000203087");
    EXPECT_EQ(status["CapPrm"], "0000000000203087");
    EXPECT_EQ(status["CapInh"], "0000000000000000");
  }
}

TEST(DaemonIdentity, RootThatCannotSwitchIdentityStops) {
  // Root of a namespace where uid 1000 does not exist: setuid fails, and the daemon must not run on
  // as root.
  DaemonOptions options;
  options.unmappedUserNamespace = true;
  Daemon daemon(options);
  int status = daemon.waitExit(kArrivalMs);
  if (status == 126) GTEST_SKIP() << "no user namespaces here";
  EXPECT_EQ(status, 255);
  EXPECT_TRUE(daemon.hasLog("E/[IMS6.0]: Failed to switch to uid 1000 errno: 22"));  // EINVAL: unmapped
  EXPECT_EQ(daemon.stackLine(100), "");  // the stack was never started
}

}  // namespace
}  // namespace telbridged_test
