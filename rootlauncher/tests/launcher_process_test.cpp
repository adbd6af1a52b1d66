// rootlauncher as a real process: started like a secure-OS process on the host stand-in kernel, fed
// by the requester tool, observed through the reply, the header page, the file system, the console
// and the kernel's journal.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/folder_state.h"
#include "kernel_sandbox.h"
#include "services/shmem.h"
#include "services/syscalls.h"
#include "platform/teekernel/host_process.h"
#include "tools/requester.h"
#include "rootlauncher/tools/tzar_writer.h"

namespace rltest {
namespace {

using tzartool::RequestOptions;
using tzartool::RequestOutcome;
using tzartool::TzarEntry;

const uint8_t kSuccess[4] = {0, 0, 0, 0};
const uint8_t kFailure[4] = {0, 0, 0xFF, 0xFF};

// The root program's attribute block, spelled out byte by byte: "root" twice in 17-byte fields, two
// zero bytes, ten little-endian words 40, 7, 0, 15, 0, 0x4000, 0, 0xFFFFFFFF, 0xFFFFFFFF, 1, four zeros.
const char kRootAttrHex[] =
    "726f6f7400000000000000000000000000"
    "726f6f7400000000000000000000000000"
    "0000"
    "28000000" "07000000" "00000000" "0f000000" "00000000"
    "00400000" "00000000" "ffffffff" "ffffffff" "01000000"
    "00000000";

class LauncherProcessTest : public KernelSandbox {
 protected:
  void SetUp() override {
    KernelSandbox::SetUp();
    createOwnQueue();
    reference = tzartool::read_startup_set(ROOTLAUNCHER_STARTUP_DIR);
    ASSERT_EQ(reference.size(), 10u);
  }

  void TearDown() override {
    if (running) {
      kill(loader, SIGKILL);
      waitpid(loader, nullptr, 0);
      teekernel::removeOwnQueue(loader);
      running = false;
    }
    KernelSandbox::TearDown();
  }

  void launch() {
    char* argv[] = {const_cast<char*>(ROOTLAUNCHER_PROGRAM), nullptr};
    loader = teekernel::launchProcess(ROOTLAUNCHER_PROGRAM, argv);
    ASSERT_GT(loader, 0);
    running = true;
  }

  RequestOutcome request(const std::vector<uint8_t>& container, const RequestOptions& options = {}) {
    RequestOutcome outcome;
    EXPECT_EQ(tzartool::request_startup(loader, container, options, &outcome), 0);
    return outcome;
  }

  // Waits for the loader to end; false when it is still running after five seconds.
  bool waitForExit() {
    for (int i = 0; i < 500; ++i) {
      if (waitpid(loader, nullptr, WNOHANG) == loader) {
        teekernel::removeOwnQueue(loader);
        running = false;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  void expectReplyFrom(const RequestOutcome& outcome, uint32_t headerPipe) {
    ASSERT_TRUE(outcome.replied);
    EXPECT_EQ(outcome.replyLength, 12);
    EXPECT_EQ(outcome.reply[0], 0x00010001u);
    EXPECT_EQ(outcome.reply[1], static_cast<uint32_t>(loader));
    EXPECT_EQ(outcome.reply[2], headerPipe);
    EXPECT_EQ(outcome.replySender, static_cast<uint32_t>(loader));
  }

  // ERR lines expected from the loader, each "<function>: <message>".
  std::vector<std::string> loaderLines(std::vector<std::pair<std::string, std::string>> lines) const {
    std::vector<std::string> out;
    for (auto& [function, message] : lines) {
      out.push_back(function + "() pid=" + std::to_string(loader) + ": " + message);
    }
    return out;
  }

  std::vector<TzarEntry> reference;
  pid_t loader = -1;
  bool running = false;
};

TEST_F(LauncherProcessTest, ReferenceContainerIsUnpackedAndTheRootProgramStarted) {
#if !ROOTLAUNCHER_DEFAULT_DIGESTS
  GTEST_SKIP() << "this build accepts another container than the reference set";
#endif
  writeFile("lib/libc.so", "an older file of the same name");
  launch();
  RequestOptions options;
  options.headerPipe = 41;
  options.dataPipe = 42;
  RequestOutcome outcome = request(tzartool::build_tzar(reference).bytes, options);
  expectReplyFrom(outcome, 41);
  EXPECT_EQ(std::memcmp(outcome.headerResult, kSuccess, 4), 0);
  for (const TzarEntry& entry : reference) EXPECT_EQ(readFile(entry.name), entry.content) << entry.name;
  EXPECT_EQ(journal(), std::vector<std::string>{"spawn pid=2 path=bin/00000004-0004-0004-0404-040404040404 attr=" +
                                                std::string(kRootAttrHex)});
  EXPECT_EQ(console(), "");
  // Both pipe names are gone: the loader's mappings are their only references.
  EXPECT_EQ(secureos::shmem_open_rw(41), -1);
  EXPECT_EQ(secureos::shmem_open_rw(42), -1);
  // It stays alive, waiting on its queue.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(waitpid(loader, nullptr, WNOHANG), 0);
}

TEST_F(LauncherProcessTest, ReplyGoesToTheTrueSenderNotTheClaimedOne) {
  // Another process with a queue of its own, whose id the request claims.
  const int bystander = getpid() + 100000;
  ASSERT_EQ(teekernel::createOwnQueue(bystander), 0);
  launch();
  RequestOptions options;
  options.claimedSender = bystander;
  RequestOutcome outcome = request(tzartool::build_tzar(reference).bytes, options);
  expectReplyFrom(outcome, 1);
  setenv("TEEKERNEL_PID", std::to_string(bystander).c_str(), 1);
  long bystanderMail = teekernel::receiveOnOwnQueue(nullptr, 0, nullptr, 0);
  unsetenv("TEEKERNEL_PID");
  teekernel::removeOwnQueue(bystander);
  EXPECT_EQ(bystanderMail, -ETIMEDOUT);
}

TEST_F(LauncherProcessTest, WrongContentKeepsTheFilesBeforeItAndRepliesFailure) {
  std::vector<TzarEntry> sent = reference;
  sent[4].content += "!";
  launch();
  RequestOutcome outcome = request(tzartool::build_tzar(sent).bytes);
  expectReplyFrom(outcome, 1);
  EXPECT_EQ(std::memcmp(outcome.headerResult, kFailure, 4), 0);
  ASSERT_TRUE(waitForExit());
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(exists(reference[i].name), i < 4) << reference[i].name;
  EXPECT_EQ(errLines(), loaderLines({{"check_entry_hash", "Incorrect hash for lib/libtee_internal.so\n"},
                                     {"main", "load_startup_tzar() failed\n"}}));
  EXPECT_EQ(journal().back(), "exit pid=" + std::to_string(loader) + " status=0xffff0000");
}

TEST_F(LauncherProcessTest, TruncatedContainerIsRefused) {
  std::vector<uint8_t> container = tzartool::build_tzar(reference).bytes;
  launch();
  RequestOptions options;
  options.dataSize = static_cast<int64_t>(container.size()) - 1;
  RequestOutcome outcome = request(container, options);
  expectReplyFrom(outcome, 1);
  EXPECT_EQ(std::memcmp(outcome.headerResult, kFailure, 4), 0);
  ASSERT_TRUE(waitForExit());
  EXPECT_FALSE(exists(reference[0].name));
  std::string message = "Insufficent memory. startup.tzar header = " + std::to_string(container.size()) +
                        ", sharedmem = " + std::to_string(container.size() - 1) + "\n";
  EXPECT_EQ(errLines(), loaderLines({{"load_startup_tzar", message}, {"main", "load_startup_tzar() failed\n"}}));
}

TEST_F(LauncherProcessTest, MalformedRequestsEndTheLoaderWithoutReply) {
  struct Case {
    const char* name;
    std::vector<uint32_t> words;
    std::string errLine;
  };
  const Case cases[] = {
      {"8-byte request", {0, 0}, "msgrcv() failed: errno:8\n"},
      {"16-byte request", {0, 0, 1, 0}, "msgrcv() failed: errno:16\n"},
      {"word 0 not zero", {1, 0, 1}, "bad pipe format\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    launch();
    RequestOutcome outcome;
    ASSERT_EQ(tzartool::send_raw_request(loader, row.words.data(), row.words.size() * 4, 0, &outcome), 0);
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(errLines(), loaderLines({{"main", row.errLine}}));
    EXPECT_EQ(journal(), std::vector<std::string>{"exit pid=" + std::to_string(loader) + " status=0xffff0000"});
    EXPECT_EQ(teekernel::receiveOnOwnQueue(nullptr, 0, nullptr, 0), -ETIMEDOUT) << "a reply was sent";
  }
}

TEST_F(LauncherProcessTest, PipeFailures) {
  struct Case {
    const char* name;
    RequestOptions options;
    std::vector<std::pair<std::string, std::string>> lines;
  };
  RequestOptions shortPipe;
  shortPipe.dataPipeBytes = 4096;  // the header promises more than the pipe holds
  shortPipe.dataSize = 8192;
  RequestOptions hugeSize;
  hugeSize.dataPipeBytes = 4096;
  hugeSize.dataSize = 0xFFFFFFFF;  // rounds past 32 bits
  const Case cases[] = {
      {"data pipe smaller than its data size", shortPipe,
       {{"mmap_pipe", "Failed to mmap pipe 2. errno = 6\n"}, {"main", "mmap_pipe() failed\n"}}},
      {"data size near 4 GiB", hugeSize,
       {{"mmap_pipe", "Failed to mmap pipe 2. errno = 6\n"}, {"main", "mmap_pipe() failed\n"}}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    launch();
    RequestOptions options = row.options;
    RequestOutcome outcome = request(tzartool::build_tzar(reference).bytes, options);
    expectReplyFrom(outcome, options.headerPipe);
    EXPECT_EQ(std::memcmp(outcome.headerResult, kFailure, 4), 0);
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(errLines(), loaderLines(row.lines));
    EXPECT_FALSE(exists(reference[0].name));
  }
}

// A header pipe that cannot be mapped ends the run without a reply (there is no page to answer in).
// One that the requester never made is not left behind as the empty object the loader's create made.
TEST_F(LauncherProcessTest, UnmappableHeaderPipeEndsWithoutReply) {
  const struct {
    const char* what;
    uint32_t pipe;
    std::string line;
  } rows[] = {
      // "iwshmem://123456" does not fit the 16-byte name buffer of the pipe functions.
      {"name too long", 123456, "Failed to create pipe 123456: errno:22\n"},
      {"pipe never made", 77, "Failed to mmap pipe 77. errno = 6\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TearDown();
    SetUp();
    launch();
    const uint32_t request[3] = {0, static_cast<uint32_t>(getpid()), row.pipe};
    RequestOutcome outcome;
    ASSERT_EQ(tzartool::send_raw_request(loader, request, sizeof request, 0, &outcome), 0);
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(errLines(), loaderLines({{"mmap_pipe", row.line}, {"main", "mmap_pipe() failed\n"}}));
    EXPECT_EQ(teekernel::receiveOnOwnQueue(nullptr, 0, nullptr, 0), -ETIMEDOUT) << "a reply was sent";
    EXPECT_EQ(secureos::shmem_open_rw(row.pipe), -1);
  }
}

// Objects planted in the root at the container's names, or links out of it. The loader refuses such an
// entry on its ordinary path (the create fails, the reply says failure) or, for a hard link, replaces
// the name; nothing else changes, least of all outside the root. A FIFO cannot hang a row: the request
// waits ten seconds at most for the reply, and a missing reply fails the row.
TEST_F(LauncherProcessTest, PlantedObjectsAreRefusedOrReplacedAndNothingElseChanges) {
#if !ROOTLAUNCHER_DEFAULT_DIGESTS
  GTEST_SKIP() << "this build accepts another container than the reference set";
#endif
  const std::string conf = "root/etc/rootfs.conf";  // entry 7
  struct Row {
    const char* what;
    std::function<int(const std::string& dir)> plant;  // returns 0 when planted
    size_t failingEntry;                                // 10: none, the run succeeds
    int error;
  };
  const Row rows[] = {
      {"FIFO at a file's name", [&](const std::string& d) { return mkfifo((d + "/" + conf).c_str(), 0600); }, 7, ENXIO},
      {"folder at a file's name", [&](const std::string& d) { return mkdir((d + "/" + conf).c_str(), 0700); }, 7, EISDIR},
      {"link to a file outside", [&](const std::string& d) { return symlink((d + "/outside/x").c_str(), (d + "/" + conf).c_str()); },
       7, ELOOP},
      {"linked folder on the way", [](const std::string& d) { return symlink((d + "/outside").c_str(), (d + "/root/lib").c_str()); },
       1, ELOOP},
      {"hard link to a file outside", [&](const std::string& d) { return link((d + "/outside/x").c_str(), (d + "/" + conf).c_str()); },
       10, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TearDown();
    SetUp();
    ASSERT_EQ(mkdir((dir() + "/outside").c_str(), 0700), 0);
    std::ofstream(dir() + "/outside/x") << "outside bytes";
    ASSERT_EQ(chmod((dir() + "/outside/x").c_str(), 0640), 0);
    ASSERT_EQ(mkdir(rootPath("etc").c_str(), 0700), 0);
    ASSERT_EQ(row.plant(dir()), 0);
    auto before = testsupport::folderState(dir());
    launch();
    RequestOutcome outcome = request(tzartool::build_tzar(reference).bytes);
    expectReplyFrom(outcome, 1);
    const bool succeeds = row.failingEntry == 10;
    EXPECT_EQ(std::memcmp(outcome.headerResult, succeeds ? kSuccess : kFailure, 4), 0);
    if (succeeds) {
      EXPECT_EQ(console(), "");
    } else {
      ASSERT_TRUE(waitForExit());
      const std::string name = reference[row.failingEntry].name;
      EXPECT_EQ(errLines(), loaderLines({{"create_file", "Can not create file '" + name + "'. errno: " +
                                                             std::to_string(row.error) + "\n"},
                                         {"main", "load_startup_tzar() failed\n"}}));
    }
    auto after = testsupport::folderState(dir());
    for (auto* state : {&before, &after}) {
      state->erase("console");
      state->erase("journal");
    }
    // The entries before the failing one are written; the planted object itself is left as it was,
    // except that a hard link's name is the loader's to replace (the file outside keeps its bytes).
    for (size_t i = 0; i < row.failingEntry; ++i) {
      const std::string name = "root/" + reference[i].name;
      EXPECT_EQ(readFile(reference[i].name), reference[i].content) << name;
      before.erase(name);
      after.erase(name);
      const std::string folder = name.substr(0, name.rfind('/'));
      if (!before.count(folder)) after.erase(folder);
    }
    EXPECT_EQ(after, before);
  }
}

// A data pipe that the requester never made is refused with a reply, and the empty object that the
// loader's own create made for it is removed again.
TEST_F(LauncherProcessTest, DataPipeThatDoesNotExistLeavesNoObjectBehind) {
  // A header page of our own that names data pipe 78, which does not exist.
  int fd = secureos::shmem_create(5);
  ASSERT_GE(fd, 0);
  secureos::shmem_close(fd);
  ASSERT_EQ(secureos::shmem_set_size(5, 4096), 0);
  auto* header = static_cast<uint8_t*>(secureos::shmem_open_map(5, 4096, true));
  ASSERT_NE(header, secureos::map_failed());
  const uint32_t dataPipe = 78, dataSize = 100;
  std::memcpy(header + 8, &dataPipe, 4);
  std::memcpy(header + 28, &dataSize, 4);
  launch();
  const uint32_t request[3] = {0, static_cast<uint32_t>(getpid()), 5};
  RequestOutcome outcome;
  ASSERT_EQ(tzartool::send_raw_request(loader, request, sizeof request, 10000, &outcome), 0);
  expectReplyFrom(outcome, 5);
  EXPECT_EQ(std::memcmp(header + 32, kFailure, 4), 0);
  ASSERT_TRUE(waitForExit());
  EXPECT_EQ(errLines(), loaderLines({{"mmap_pipe", "Failed to mmap pipe 78. errno = 6\n"},
                                     {"main", "mmap_pipe() failed\n"}}));
  EXPECT_EQ(secureos::shmem_open_rw(78), -1);
  EXPECT_EQ(secureos::shmem_open_rw(5), -1);  // mapped by the loader, so it removed the name
  secureos::sys_munmap(header, 4096);
}

// The requester removes its header pipe again when the data pipe cannot be made.
TEST_F(LauncherProcessTest, RequesterLeavesNoHeaderPipeWhenTheDataPipeFails) {
  RequestOptions options;
  options.headerPipe = 31;
  options.dataPipe = 123456;  // "iwshmem://123456" does not fit the pipe functions' name buffer
  RequestOutcome outcome;
  errno = 0;
  EXPECT_EQ(tzartool::request_startup(getpid() + 1, tzartool::build_tzar(reference).bytes, options, &outcome), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(secureos::shmem_open_rw(31), -1);
}

TEST_F(LauncherProcessTest, SpawnFailureRepliesFailure) {
#if !ROOTLAUNCHER_DEFAULT_DIGESTS
  GTEST_SKIP() << "this build accepts another container than the reference set";
#endif
  setenv("TEEKERNEL_SPAWN_ERRNO", "13", 1);
  launch();
  RequestOutcome outcome = request(tzartool::build_tzar(reference).bytes);
  expectReplyFrom(outcome, 1);
  EXPECT_EQ(std::memcmp(outcome.headerResult, kFailure, 4), 0);
  ASSERT_TRUE(waitForExit());
  EXPECT_EQ(errLines(), loaderLines({{"spawn_root_ta", "Error from spawn -1 err=13\n"},
                                     {"main", "spawn_root_ta() failed\n"}}));
  for (const TzarEntry& entry : reference) EXPECT_TRUE(exists(entry.name)) << entry.name;
}

TEST_F(LauncherProcessTest, MissingOwnQueueIsAFailure) {
  // Started without the queue the kernel gives every process.
  loader = fork();
  ASSERT_GE(loader, 0);
  if (loader == 0) {
    execl(ROOTLAUNCHER_PROGRAM, ROOTLAUNCHER_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  running = true;
  ASSERT_TRUE(waitForExit());
  EXPECT_EQ(errLines(), loaderLines({{"msgconnect", "connection to pid: " + std::to_string(loader) +
                                                       " failed ret:-1 errno:2\n"},
                                     {"main", "can't open own mq, errno 2\n"}}));
  EXPECT_EQ(journal(), std::vector<std::string>{"exit pid=" + std::to_string(loader) + " status=0xffff0000"});
}

}  // namespace
}  // namespace rltest
