// telbridged as a real process under pressure on its connection: a new client taking over while the
// current one has input waiting in the same wake-up, many clients connecting at once, and thousands
// of requests in flight while stack threads notify.
#include <dirent.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "imsbridge/daemon/tests/daemon_harness.h"
#include "imsCommonStruc.pb.h"

namespace telbridged_test {
namespace {

using imsCommonStruc::Request;
using imsCommonStruc::Response;

std::string Deletion(uint32_t token, uint32_t handle) {
  Request request;
  request.set_reqid(imsCommonStruc::Id(103));
  request.mutable_request_ua_deletion()->set_handle(handle);
  return RequestRecord(token, request);
}

std::string Submitted(uint32_t token, uint32_t handle) {
  return "request " + std::to_string(token) + " PrimitiveData<int>#103(" + std::to_string(handle) + ")";
}

// The scheduler state letter of every thread of pid ("S" sleeping, "T" stopped, ...).
std::string ThreadStates(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::string states;
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return states;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream in(tasks + "/" + entry->d_name + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = stat.rfind(')');  // the state follows the command name, which may hold spaces
    if (close != std::string::npos && close + 2 < stat.size()) states += stat[close + 2];
  }
  closedir(dir);
  return states;
}

// Waits until every thread of pid is in one of the given states.
bool WaitForThreads(pid_t pid, const std::string& allowed, int timeoutMs = kArrivalMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    const std::string states = ThreadStates(pid);
    if (!states.empty() && states.find_first_not_of(allowed) == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

enum class Pending { kRecord, kClose };

// A first client is served; the daemon is stopped while it waits in select; the first client
// writes a record (or closes) and a second client connects and sends its request; the daemon is
// resumed, and its one wake-up finds the listening socket and the first client both ready.
void TakeOverWhilePaused(Pending pending) {
  Daemon daemon;
  ASSERT_EQ(daemon.stackLine(), "init 0");
  int first = daemon.connectClient();
  ASSERT_GE(first, 0);
  ASSERT_TRUE(WriteAll(first, Deletion(11, 1)));
  ASSERT_EQ(daemon.nextStackEvent(), Submitted(11, 1));
  ASSERT_TRUE(daemon.stack("respond 11 general 103 1 0 0 \"\" 0"));
  Frame frame;
  ASSERT_TRUE(ReadFrame(first, &frame));
  ASSERT_EQ(frame.token, 11u);

  // Every thread asleep: the dispatch thread is back in select.
  ASSERT_TRUE(WaitForThreads(daemon.pid(), "S"));
  ASSERT_EQ(kill(daemon.pid(), SIGSTOP), 0);
  ASSERT_TRUE(WaitForThreads(daemon.pid(), "T"));
  if (pending == Pending::kRecord) {
    ASSERT_TRUE(WriteAll(first, Deletion(12, 2)));
  } else {
    close(first);
    first = -1;
  }
  int second = daemon.connectClient();  // queued by the kernel while the daemon is stopped
  ASSERT_GE(second, 0);
  ASSERT_TRUE(WriteAll(second, Deletion(21, 3)));
  ASSERT_EQ(kill(daemon.pid(), SIGCONT), 0);

  const std::string event = daemon.nextStackEvent();
  if (pending == Pending::kClose && event.empty()) {
    // The close was taken first: the daemon ends the way a closing client ends it.
    EXPECT_EQ(daemon.waitExit(kArrivalMs), 255);
    close(second);
    return;
  }
  // The new client took over: its request is the next thing the stack sees, and it is answered.
  EXPECT_EQ(event, Submitted(21, 3));
  ASSERT_TRUE(daemon.stack("respond 21 general 103 3 0 0 \"\" 0"));
  ASSERT_TRUE(ReadFrame(second, &frame));
  EXPECT_EQ(frame.token, 21u);
  // Nothing of the first client reaches the stack, and it is sent nothing more.
  EXPECT_EQ(daemon.stackLine(200), "");
  if (first >= 0) {
    EXPECT_FALSE(ReadFrame(first, &frame, 200));
    close(first);
  }
  EXPECT_EQ(daemon.waitExit(0), -1);  // still serving, not killed
  close(second);
}

TEST(DaemonTakeover, NewClientWhileTheCurrentOneHasARecordWaiting) {
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    TakeOverWhilePaused(Pending::kRecord);
    if (HasFatalFailure()) return;
  }
}

TEST(DaemonTakeover, NewClientWhileTheCurrentOneHasClosed) {
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    TakeOverWhilePaused(Pending::kClose);
    if (HasFatalFailure()) return;
  }
}

TEST(DaemonLoad, ManyClientsAtOnceThenThousandsOfRequestsWhileStackThreadsNotify) {
  DaemonOptions options;
  options.env["IMSSTACK_STANDIN_AUTOANSWER"] = "1";  // each request answered inside its submit
  Daemon daemon(options);
  ASSERT_EQ(daemon.stackLine(), "init 0");

  // Sixteen clients connect at the same moment; each later one accepted takes over.
  constexpr int kClients = 16;
  std::vector<int> clients(kClients, -1);
  {
    std::vector<std::thread> connecting;
    for (int i = 0; i < kClients; ++i)
      connecting.emplace_back([&, i] { clients[i] = daemon.connectClient(); });
    for (std::thread& t : connecting) t.join();
  }
  for (int fd : clients) ASSERT_GE(fd, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kArrivalMs);
  auto accepted = [&] {
    int n = 0;
    for (const std::string& line : daemon.logLines()) n += line == "V/[IMS6.0]: new connection";
    return n;
  };
  while (accepted() < kClients && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(accepted(), kClients);

  // Only the client accepted last is read: each sends one request named by its index.
  for (int i = 0; i < kClients; ++i) WriteAll(clients[i], Deletion(1000 + i, i));  // may meet a closed peer
  const std::string event = daemon.nextStackEvent();
  int current = -1;
  for (int i = 0; i < kClients; ++i)
    if (event == Submitted(1000 + i, i)) current = i;
  ASSERT_GE(current, 0) << event;
  const int client = clients[current];
  Frame frame;
  ASSERT_TRUE(ReadFrame(client, &frame));
  ASSERT_EQ(frame.token, 1000u + current);
  EXPECT_EQ(daemon.stackLine(200), "");  // no other client's request was read

  // 3,000 requests in flight, written by one thread, while eight stack threads send notifications.
  constexpr uint32_t kRequests = 3000;
  constexpr int kNotifyThreads = 8, kNotifyEach = 100;
  std::thread writer([&] {
    std::string burst;
    for (uint32_t token = 1; token <= kRequests; ++token) burst += Deletion(token, token);
    WriteAll(client, burst);
  });
  // The stand-in reports every request on its channel; that is read meanwhile, so that a full
  // channel never holds the daemon up.
  int reported = 0;
  bool notified = false;
  std::thread channel([&] {
    while (reported < static_cast<int>(kRequests) || !notified) {
      const std::string line = daemon.stackLine();
      if (line.empty()) return;
      if (line == "done") notified = true;
      else if (line == Submitted(reported + 1, reported + 1)) ++reported;
      else return;
    }
  });
  daemon.stackNoWait("many " + std::to_string(kNotifyThreads) + " " + std::to_string(kNotifyEach) +
                     " notify plain 10020");
  // Read everything back; a fault ends the loop (threads are still to be joined).
  uint32_t nextToken = 1;
  int notifications = 0;
  std::string fault;
  while (fault.empty() && (nextToken <= kRequests || notifications < kNotifyThreads * kNotifyEach)) {
    if (!ReadFrame(client, &frame)) {
      fault = "no frame";
    } else if (frame.type == 2) {
      // 10020 carries nothing: any payload byte here is a torn frame.
      if (frame.token != 0 || !frame.payload.empty()) fault = "bad notification";
      ++notifications;
    } else if (frame.type != 1 || frame.token != nextToken) {
      fault = "type " + std::to_string(frame.type) + " token " + std::to_string(frame.token);
    } else {
      Response response;
      if (!response.ParsePartialFromString(frame.payload) ||
          response.general_response().handle() != nextToken)
        fault = "bad response";
      ++nextToken;  // every token once, in order
    }
  }
  EXPECT_EQ(fault, "") << "after token " << nextToken - 1 << " and " << notifications
                       << " notifications";
  if (!fault.empty()) shutdown(client, SHUT_RDWR);  // lets the writer give up
  writer.join();
  channel.join();
  EXPECT_EQ(reported, static_cast<int>(kRequests));
  EXPECT_TRUE(notified);
  for (int fd : clients) close(fd);
}

}  // namespace
}  // namespace telbridged_test
