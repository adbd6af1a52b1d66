// Start-up steps in-process: registering twice, and which descriptors the environment may name.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "dispatch_thread.h"
#include "event_loop.h"
#include "testsupport/log_recorder.h"
#include "startup.h"

namespace telbridged {
namespace {

TEST(StartUp, SecondRegistrationIsLoggedAndChangesNothing) {
  // A Unix stream socket bound to an abstract address the kernel picks.
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(sa_family_t)), 0);
  setenv("ANDROID_SOCKET_telbridged", std::to_string(fd).c_str(), 1);
  ImsStartEventLoop();
  ASSERT_TRUE(ImsEventLoopStarted());
  ImsRegister();
  // The wake pipe's and the listening socket's watches (the loop arms the first on its own thread).
  for (int i = 0; i < 200 && ImsEventArmedCount() < 2; ++i) usleep(5000);
  ASSERT_EQ(ImsEventArmedCount(), 2);

  testsupport::LogRecorder log;
  ImsRegister();
  EXPECT_TRUE(log.contains(ANDROID_LOG_ERROR, "[IMS6.0]", "ImsRegister has been called more than once."));
  EXPECT_TRUE(log.contains(ANDROID_LOG_ERROR, "[IMS6.0]", "Subsequent call ignored"));
  EXPECT_EQ(ImsEventArmedCount(), 2);
}

TEST(StartUp, SocketFromTheEnvironmentMustBeAWatchableOpenDescriptor) {
  int open = dup(0);
  struct Row {
    const char* name;
    std::string value;  // empty: unset
    int expected;
  } rows[] = {
      {"unset", "", -1},
      {"open descriptor", std::to_string(open), open},
      {"not a number", "x1", -1},
      {"trailing text", std::to_string(open) + " ", -1},
      {"negative", "-3", -1},
      {"beyond select's set", "1024", -1},
      {"overflows long", "99999999999999999999", -1},
      {"closed descriptor", "1000", -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.value.empty())
      unsetenv("ANDROID_SOCKET_probe");
    else
      setenv("ANDROID_SOCKET_probe", row.value.c_str(), 1);
    EXPECT_EQ(ImsSocketFromEnvironment("probe"), row.expected);
  }
  close(open);
}

}  // namespace
}  // namespace telbridged
