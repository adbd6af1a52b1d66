// The host stand-in kernel keeps to what the secure OS promises its programs: file names stay inside
// the root and reach regular files only, queue messages carry the kernel's record of their sender, and
// only known name spaces and channels exist.
#include <fcntl.h>
#include <mqueue.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>

#include "testsupport/folder_state.h"
#include "kernel_sandbox.h"
#include "services/proc.h"
#include "services/syscalls.h"
#include "platform/teekernel/host_config.h"
#include "testsupport/watchdog.h"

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

// Objects planted in the host folder behind the kernel's file system, which holds names and regular
// files only: every call that takes a file name refuses a symbolic link at any component, and an open
// yields a regular file or an error without waiting on a FIFO. Nothing in the folder changes.
TEST_F(StandInKernelTest, PlantedLinksFifosAndFoldersAreRefused) {
  const std::string outside = dir() + "/outside";
  ASSERT_EQ(mkdir(outside.c_str(), 0700), 0);
  std::ofstream(outside + "/x") << "outside bytes";
  writeFile("etc/plain", "inside");
  ASSERT_EQ(mkdir(rootPath("a").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(rootPath("etc/folder").c_str(), 0700), 0);
  ASSERT_EQ(symlink(outside.c_str(), rootPath("lib").c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), rootPath("a/b").c_str()), 0);
  ASSERT_EQ(symlink((outside + "/x").c_str(), rootPath("etc/link").c_str()), 0);
  ASSERT_EQ(mkfifo(rootPath("etc/fifo").c_str(), 0600), 0);

  enum Call { kRead, kCreate, kUnlink, kSpawn };
  const struct {
    const char* what;
    Call call;
    const char* name;
    int error;
  } rows[] = {
      {"read through a linked folder", kRead, "lib/x", ELOOP},
      {"create through a linked folder", kCreate, "lib/new", ELOOP},
      {"create folders inside a linked folder", kCreate, "lib/sub/new", ELOOP},
      {"create through a link deeper down", kCreate, "a/b/new", ELOOP},
      {"read a linked file", kRead, "etc/link", ELOOP},
      {"create over a linked file", kCreate, "etc/link", ELOOP},
      {"unlink through a linked folder", kUnlink, "lib/x", ELOOP},
      {"unlink a link", kUnlink, "etc/link", ELOOP},
      {"spawn through a linked folder", kSpawn, "lib/x", ELOOP},
      {"spawn a linked file", kSpawn, "etc/link", ELOOP},
      {"read a FIFO (no writer: a blocking open waits for ever)", kRead, "etc/fifo", ENXIO},
      {"create over a FIFO", kCreate, "etc/fifo", ENXIO},
      {"spawn a FIFO", kSpawn, "etc/fifo", ENOEXEC},
      {"read a folder", kRead, "etc/folder", EISDIR},
      {"create over a folder", kCreate, "etc/folder", EISDIR},
      {"a file where a folder is expected", kCreate, "etc/plain/new", ENOTDIR},
  };
  const auto before = testsupport::folderState(dir());
  testsupport::Watchdog watchdog(std::chrono::seconds(10), "calls on planted objects");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    errno = 0;
    switch (row.call) {
      case kRead: EXPECT_EQ(sys_open(row.name, O_READ, 0), -1); break;
      case kCreate: EXPECT_EQ(sys_open(row.name, O_WRITE | O_CREATE, 0600), -1); break;
      case kUnlink: EXPECT_EQ(sys_unlink(row.name), -1); break;
      case kSpawn: EXPECT_EQ(spawn(row.name, nullptr), -1); break;
    }
    EXPECT_EQ(errno, row.error);
  }
  EXPECT_EQ(testsupport::folderState(dir()), before);
  EXPECT_TRUE(journal().empty());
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
