// The host stand-in kernel keeps to what the secure OS promises its programs: file names stay inside
// the root, queue messages carry the kernel's record of their sender, and only known name spaces and
// channels exist.
#include <fcntl.h>
#include <mqueue.h>

#include <cerrno>
#include <string>

#include "kernel_sandbox.h"
#include "services/syscalls.h"
#include "teekernel/host_config.h"

namespace rltest {
namespace {

using namespace secureos;

class StandInKernelTest : public KernelSandbox {};

TEST_F(StandInKernelTest, FileNamesCannotLeaveTheRoot) {
  const struct {
    const char* name;
    int error;
  } rows[] = {
      {"../escape", EINVAL},      // parent of the root
      {"bin/../../escape", EINVAL},
      {"/etc/escape", EINVAL},    // absolute
      {"bin//x", EINVAL},         // empty component
      {"./x", EINVAL},
      {"", EINVAL},
      {"foo://bar", ENOENT},      // no such name space
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    errno = 0;
    EXPECT_EQ(sys_open(row.name, O_WRITE | O_CREATE, 0600), -1);
    EXPECT_EQ(errno, row.error);
  }
  int fd = sys_open("bin/inside", O_WRITE | O_CREATE, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(sys_write(fd, "ok", 2), 2);
  EXPECT_EQ(sys_close(fd), 0);
  EXPECT_EQ(readFile("bin/inside"), "ok");
  EXPECT_EQ(sys_close(fd), -1);
  EXPECT_EQ(errno, EBADF);
}

TEST_F(StandInKernelTest, QueueMessageWithoutTheKernelsStampIsRefused) {
  int fd = sys_open("mq://raw", O_READ | O_WRITE | O_CREATE, 0600);
  ASSERT_GE(fd, 0);
  // A process that writes the host queue directly, around the kernel, cannot pose as a sender.
  teekernel::ResolvedName name;
  ASSERT_EQ(teekernel::resolveName("mq://raw", &name), 0);
  mqd_t raw = mq_open(name.host.c_str(), O_WRONLY);
  ASSERT_NE(raw, static_cast<mqd_t>(-1));
  ASSERT_EQ(mq_send(raw, "abc", 3, 0), 0);
  mq_close(raw);
  char buffer[16];
  uint32_t sender = 0;
  EXPECT_EQ(sys_queue_receive(fd, buffer, sizeof buffer, &sender), -1);
  EXPECT_EQ(errno, EBADMSG);
  sys_close(fd);
  sys_unlink("mq://raw");
}

TEST_F(StandInKernelTest, DeviceAndConsoleRefuseWhatTheyDoNotOffer) {
  EXPECT_EQ(sys_open("sys://proc", O_WRITE, 0), -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(kernel_result(teekernel::call(teekernel::kCallConsoleWrite, 1, reinterpret_cast<uintptr_t>("x"), 1)), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(sys_console_write("seen\n", 5), 5);
  EXPECT_EQ(console(), "seen\n");
}

}  // namespace
}  // namespace rltest
