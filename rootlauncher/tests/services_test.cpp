// The service library over the host stand-in kernel: shared-memory pipes, program name and log
// lines, result codes, queues, messages between processes, process information and spawning.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "kernel_sandbox.h"
#include "services/mq.h"
#include "services/msg.h"
#include "services/proc.h"
#include "rootlauncher/services/program_log.h"
#include "services/shmem.h"
#include "services/syscalls.h"
#include "services/tee_result.h"
#include "platform/teekernel/host_process.h"
#include "platform/teekernel/proc_device.h"

namespace rltest {
namespace {

using namespace secureos;

// Runs the library inside the test process itself, so the process id in log lines and the sender
// of messages are normally getpid(). Each test compares the whole console text, so an extra or
// missing log line fails it.
class ServicesTest : public KernelSandbox {
 protected:
  // The name is set before every test because ProgramNameKeepsThirtyNineCharacters replaces it in
  // the same process.
  void SetUp() override {
    KernelSandbox::SetUp();
    set_program_name("SVCTEST");
  }
  // Console text of one ERR line of this program, as log_print writes it.
  static std::string err(const std::string& function, const std::string& message) {
    // The message brings its own newline, if it has one. The id comes from getpid(), so this
    // helper does not fit a test that sets TEEKERNEL_PID; the panic test spells its lines out
    // instead.
    return std::string("SECUREOS VERSION: ") + kTestVersion + "\nERR: SVCTEST " + function +
           "() pid=" + std::to_string(getpid()) + ": " + message;
  }
};

TEST_F(ServicesTest, ShmemNamesUpToFifteenCharacters) {
  // "iwshmem://" is 10 characters: a 5-digit id fills 15 of the 16-byte buffer, a 6-digit one not.
  int fd = shmem_create(12345);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(shmem_close(fd), 0);
  errno = 0;
  EXPECT_EQ(shmem_open(123456, O_READ | O_WRITE | O_CREATE), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(shmem_unlink(123456), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(shmem_unlink(12345), 0);
  EXPECT_EQ(shmem_open_rw(12345), -1);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(ServicesTest, ShmemSizeMapAndShareBetweenMappings) {
  int fd = shmem_create(7);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(shmem_close(fd), 0);
  // The size is set through the id after the descriptor was closed, so the object outlives its
  // descriptors until it is unlinked. 5000 bytes round up to two pages of 4096, hence the 8192
  // below.
  EXPECT_EQ(shmem_set_size(7, 5000), 0);
  fd = shmem_open_rw(7);
  EXPECT_EQ(shmem_get_size(fd, 0), 8192);  // objects are whole pages
  auto* writer = static_cast<char*>(shmem_map(fd, 8192, true));
  ASSERT_NE(writer, map_failed());
  shmem_close(fd);
  auto* reader = static_cast<const char*>(shmem_open_map(7, 8192, false));
  ASSERT_NE(reader, map_failed());
  // Offset 6000 lies in the second page and beyond the 5000 bytes asked for, so this shows that
  // the rounded-up part is usable and shared. The writer's descriptor is already closed; a mapping
  // does not need it.
  std::strcpy(writer + 6000, "through the pipe");
  EXPECT_STREQ(reader + 6000, "through the pipe");
  EXPECT_EQ(sys_munmap(writer, 8192), 0);
  EXPECT_EQ(sys_munmap(const_cast<char*>(reader), 8192), 0);
  // Id 8 was never created: opening for a map reports failure and does not make the object.
  EXPECT_EQ(shmem_open_map(8, 4096, true), map_failed());
  EXPECT_EQ(shmem_unlink(7), 0);
}

TEST_F(ServicesTest, MapOffsetsAreCheckedBeforeTheKernel) {
  int fd = shmem_create(9);
  ASSERT_GE(fd, 0);
  struct Row {
    const char* name;
    int64_t offset;
    int error;
  } rows[] = {
      {"negative", -4096, EINVAL},
      {"not a page multiple", 100, EINVAL},
      {"page number past 32 bits", (int64_t{1} << 32) * 4096, ENXIO},
  };
  // Each row breaks one rule only: -4096 is a whole page but negative, and 100 is positive but not
  // aligned. 2^32 * 4096 is aligned and positive, but its page number 2^32 is one more than 32
  // bits hold, and that has its own error, ENXIO.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    errno = 0;
    EXPECT_EQ(sys_mmap(nullptr, 4096, PROT_R, MAPF_SHMEM, fd, row.offset), map_failed());
    EXPECT_EQ(errno, row.error);
  }
  shmem_close(fd);
  shmem_unlink(9);
}

TEST_F(ServicesTest, ProgramNameKeepsThirtyNineCharacters) {
  const std::string fifty(50, 'n');
  set_program_name(fifty.c_str());
  // A name that is too long is cut, not refused: of 50 letters the first 39 stay.
  EXPECT_EQ(std::string(program_name()), fifty.substr(0, 39));
}

TEST_F(ServicesTest, LogLinesCarryPrefixAndVersion) {
  log_print("ERR", "step", "value %d\n", 42);
  log_print("INFO", "other", "no version before this\n");
  // Only the ERR line is preceded by the version line, so the INFO text is built by hand rather
  // than with err().
  EXPECT_EQ(console(), err("step", "value 42\n") + "INFO: SVCTEST other() pid=" + std::to_string(getpid()) +
                           ": no version before this\n");
}

TEST_F(ServicesTest, LogLineIsCutToItsBuffer) {
  log_print("ERR", "f", "%s", std::string(400, 'x').c_str());
  std::string expectedStart = err("f", "");
  std::string text = console();
  std::string version = std::string("SECUREOS VERSION: ") + kTestVersion + "\n";
  // The limit covers prefix and message together, so fewer than 255 of the 400 letters survive.
  // The version line is not counted in it.
  EXPECT_EQ(text.size(), version.size() + 255);  // 256-byte buffer with its zero byte
  EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
}

TEST_F(ServicesTest, LogWithoutVersionWhenTheKernelHasNone) {
  // This handler refuses every command, the version query included. The log line must still
  // appear, just without the version before it. The default handler is put back before the checks,
  // so later tests get their version line again.
  teekernel::setProcHandler([](void*, uint32_t, uintptr_t) -> long { return -ENOSYS; }, nullptr);
  log_print("ERR", "f", "m\n");
  teekernel::setProcHandler(nullptr, nullptr);
  EXPECT_EQ(console(), "ERR: SVCTEST f() pid=" + std::to_string(getpid()) + ": m\n");
}

TEST_F(ServicesTest, ErrnoToTeeResult) {
  // Rows from the result table; everything else in 0..125 and beyond is the generic error.
  struct Row {
    int error;
    TEE_Result result;
  } rows[] = {
      {0, 0x00000000},   {1, 0xFFFF0001},   {79, 0xFFFF0001},  {125, 0xFFFF0002}, {13, 0xFFFF0003},
      {16, 0xFFFF0003},  {26, 0xFFFF0003},  {7, 0xFFFF0004},   {27, 0xFFFF0004},  {90, 0xFFFF0004},
      {8, 0xFFFF0005},   {36, 0xFFFF0005},  {59, 0xFFFF0005},  {14, 0xFFFF0006},  {22, 0xFFFF0006},
      {117, 0xFFFF0007}, {2, 0xFFFF0008},   {3, 0xFFFF0008},   {6, 0xFFFF0008},   {19, 0xFFFF0008},
      {38, 0xFFFF0009},  {93, 0xFFFF000A},  {94, 0xFFFF000A},  {95, 0xFFFF000A},  {96, 0xFFFF000A},
      {97, 0xFFFF000A},  {61, 0xFFFF000B},  {12, 0xFFFF000C},  {28, 0xFFFF000C},  {11, 0xFFFF000D},
      {70, 0xFFFF000E},  {98, 0xFFFF000E},  {99, 0xFFFF000E},  {100, 0xFFFF000E}, {101, 0xFFFF000E},
      {102, 0xFFFF000E}, {103, 0xFFFF000E}, {104, 0xFFFF000E}, {106, 0xFFFF000E}, {107, 0xFFFF000E},
      {108, 0xFFFF000E}, {111, 0xFFFF000E}, {62, 0xFFFF3001},  {110, 0xFFFF3001},
  };
  // The table starts out as the generic error and the rows overwrite their own places, so an errno
  // without a row is checked as well: 5, for example, must give 0xFFFF0000.
  std::vector<TEE_Result> expected(126, 0xFFFF0000);
  for (const Row& row : rows) expected[static_cast<size_t>(row.error)] = row.result;
  for (int e = 0; e < 126; ++e) EXPECT_EQ(errno_to_tee_result(e), expected[static_cast<size_t>(e)]) << "errno " << e;
  // One step outside the range on either side, where an unchecked table lookup would read foreign
  // memory.
  EXPECT_EQ(errno_to_tee_result(126), 0xFFFF0000u);
  EXPECT_EQ(errno_to_tee_result(-1), 0xFFFF0000u);
}

TEST_F(ServicesTest, QueueNames) {
  errno = 0;
  EXPECT_EQ(mq_open(nullptr, O_READ, 0), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(mq_open("iwshmem://1", O_READ, 0), -1);
  EXPECT_EQ(errno, EINVAL);
  char name[kQueueNameBufferSize];
  EXPECT_EQ(form_queue_name(name, "msg", "0000abcd"), 0);
  EXPECT_STREQ(name, "mq://msg-0000abcd");
  // "mq://" + a + "-" + b with 1018 characters in a and b together is 1024: one too many.
  EXPECT_EQ(form_queue_name(name, std::string(1017, 'a').c_str(), "b"), 1);
  // 5 + 1016 + 1 + 1 = 1023 characters, which leaves the last byte of 1024 for the terminating
  // zero.
  EXPECT_EQ(form_queue_name(name, std::string(1016, 'a').c_str(), "b"), 0);
  EXPECT_EQ(mq_open_named(std::string(1017, 'a').c_str(), "b", O_READ, 0), -1);
  // This message carries no program name or version. It is the only text on the console, so the
  // direct form_queue_name() call that failed above printed nothing; the reporting belongs to
  // mq_open_named().
  EXPECT_EQ(console(), "form_queue_name() failed. errno = " + std::to_string(errno) + "\n");
  int fd = mq_open_named("t", "q", O_READ | O_WRITE | O_CREATE, 0600);
  ASSERT_GE(fd, 0);
  // mq_send() returns the number of bytes sent, whereas msgsnd() returns 0 on success.
  EXPECT_EQ(mq_send(fd, "hello", 5), 5);
  char buffer[16];
  EXPECT_EQ(mq_receive(fd, buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  EXPECT_EQ(mq_close(fd), 0);
  EXPECT_EQ(mq_unlink("mq://t-q"), 0);
}

TEST_F(ServicesTest, MessagesToTheOwnQueueReportTheKernelsSender) {
  createOwnQueue();
  int own = getpid();
  // Connecting to the own id is what gives msgrcv() a queue to read. The queue must exist by then,
  // hence createOwnQueue() first.
  ASSERT_EQ(msgconnect(own), 0);
  // A forged sender id in bytes 4-7 does not reach the receiver's decision.
  uint32_t message[3] = {0, 4242, 7};
  ASSERT_EQ(msgsnd(own, message, sizeof message), 0);
  uint32_t received[8] = {};
  int sender = -1;
  // The result is the length of the message, three words of four bytes, and not the 32 bytes of
  // the buffer.
  EXPECT_EQ(msgrcv(&sender, received, sizeof received), 12);
  EXPECT_EQ(sender, own);
  EXPECT_EQ(std::memcmp(received, message, sizeof message), 0);
  // The queue is empty by now, so EINVAL rather than a timeout shows that the null pointer is
  // refused before any wait.
  EXPECT_EQ(msgrcv(nullptr, received, sizeof received), -1);
  EXPECT_EQ(errno, EINVAL);
  msgdisconnect(own);
  // The first call drops the connection, so the second finds none and only logs that. With the own
  // connection gone, msgrcv() below fails with EEXIST.
  msgdisconnect(own);
  EXPECT_EQ(msgrcv(&sender, received, sizeof received), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(console(), err("msgrcv", "Pid must be not NULL\n") +
                           err("msgdisconnect", "connection to " + std::to_string(own) + " not found\n") +
                           err("msgrcv", "own mq was not set\n"));
}

TEST_F(ServicesTest, SendToAProcessWithoutQueue) {
  const int pid = 999999;  // no queue of that name exists in this sandbox
  // msgsnd() connects by itself when there is no connection yet. The failure is logged twice,
  // first by msgconnect() and then by msgsnd(); errno 2 is ENOENT.
  EXPECT_EQ(msgsnd(pid, "x", 1), -1);
  EXPECT_EQ(console(), err("msgconnect", "connection to pid: " + std::to_string(pid) + " failed ret:-1 errno:2\n") +
                           err("msgsnd", "msgconnect failed: errno 2\n"));
}

TEST_F(ServicesTest, SendToTheRootProgramCreatesItsQueueForThisSender) {
  ASSERT_EQ(msgsnd(root_ta_pid(), "ping", 4), 0);
  char name[64];
  std::snprintf(name, sizeof name, "mq://rta-%08x", static_cast<unsigned>(getpid()));
  int fd = mq_open(name, O_READ, 0);
  ASSERT_GE(fd, 0) << name;
  char buffer[8];
  EXPECT_EQ(mq_receive(fd, buffer, sizeof buffer), 4);
  mq_close(fd);
  mq_unlink(name);
}

TEST_F(ServicesTest, MessageFunctionsPanicInsideTheRootProgram) {
  // Makes the process count as number 2, the root program. EXPECT_EXIT runs each call in a child
  // that inherits this setting, so the panic ends the child with status 112 and the test goes on.
  // What the children print still reaches the shared console.
  setenv("TEEKERNEL_PID", "2", 1);
  EXPECT_EXIT(msgconnect(5), ::testing::ExitedWithCode(112), "");
  EXPECT_EXIT(msgdisconnect(5), ::testing::ExitedWithCode(112), "");
  EXPECT_EXIT(msgsnd(5, "x", 1), ::testing::ExitedWithCode(112), "");
  int pid;
  EXPECT_EXIT(msgrcv(&pid, &pid, sizeof pid), ::testing::ExitedWithCode(112), "");
  unsetenv("TEEKERNEL_PID");
  std::string expected;
  for (const char* function : {"msgconnect", "msgdisconnect", "msgsnd", "msgrcv"}) {
    expected += std::string("SECUREOS VERSION: ") + kTestVersion + "\nERR: SVCTEST " + function +
                "() pid=2: Don't call " + function + " from root ta\nKERNEL PANIC: code 0\n";
  }
  EXPECT_EQ(console(), expected);
}

// Records what the wrappers hand the device and answers with fixed words.
struct ProcRecorder {
  uint32_t command = 0;
  // The words as the wrapper sent them, copied before the answer replaces them.
  std::vector<uint32_t> block;
  size_t words = 0;     // how many words of the block to record
  // Returned to the wrapper as the kernel's result; a negative errno makes the wrapper return -1
  // and set errno.
  long result = 0;
  uint32_t answer[8] = {};  // written over the block
  size_t answerWords = 0;

  // Also sets the number of words to write back. The list may hold eight words at most, the size
  // of the array.
  void setAnswer(std::initializer_list<uint32_t> words) {
    answerWords = 0;
    for (uint32_t w : words) answer[answerWords++] = w;
  }

  // Static because the kernel takes a plain function pointer; the recorder itself comes back
  // through the context.
  static long handle(void* context, uint32_t command, uintptr_t argument) {
    auto* self = static_cast<ProcRecorder*>(context);
    // Version queries go to the default handler, so they neither replace the recorded command nor
    // get the canned answer.
    if (command == teekernel::kProcCommandVersion) return teekernel::defaultProcControl(command, argument);
    self->command = command;
    auto* words = reinterpret_cast<uint32_t*>(argument);
    // The same memory carries the request in and the answer out, so it must be copied before the
    // loop below. The local pointer is the block; self->words is the count.
    self->block.assign(words, words + self->words);
    for (size_t i = 0; i < self->answerWords; ++i) words[i] = self->answer[i];
    return self->result;
  }
};

TEST_F(ServicesTest, ProcWrappersPackTheirBlocks) {
  ProcRecorder rec;
  teekernel::setProcHandler(&ProcRecorder::handle, &rec);

  rec.words = 2;
  EXPECT_EQ(proc_cmd_0(5, 3), 0);
  EXPECT_EQ(rec.command, 0u);
  // The second argument arrives multiplied by four: 3 becomes 12.
  EXPECT_EQ(rec.block, (std::vector<uint32_t>{5, 12}));

  rec.words = 3;
  rec.answerWords = 3;
  rec.setAnswer({5, 77, 6});
  EXPECT_EQ(proc_cmd_3(5, 6, 9), 77);
  // The last two arguments change places on the way: (5, 6, 9) is sent as 5, 9, 6. The returned 77
  // is word 1 of the answer.
  EXPECT_EQ(rec.block, (std::vector<uint32_t>{5, 9, 6}));
  EXPECT_EQ(proc_cmd_4(1, 2, 3), 77);
  EXPECT_EQ(rec.command, 4u);

  rec.words = 4;
  rec.answerWords = 4;
  rec.setAnswer({1, 2, 30, 40});
  uint32_t x = 0, y = 0;
  EXPECT_EQ(proc_cmd_5(1, &x, &y, 2), 0);
  // The final argument 2 travels as word 1. Words 2 and 3 go in as zero and come back as the two
  // outputs, 30 and 40.
  EXPECT_EQ(rec.block, (std::vector<uint32_t>{1, 2, 0, 0}));
  EXPECT_EQ(x, 30u);
  EXPECT_EQ(y, 40u);

  rec.words = 6;
  rec.answerWords = 6;
  rec.setAnswer({1, 2, 0, 99, 0, 4});
  uint32_t io = 55;
  EXPECT_EQ(proc_cmd_9(1, 2, 4, &io), 0);
  // Word 3 is used in both directions: 55 goes in, and 99 from the answer replaces it in the
  // caller's variable. The third argument, 4, lands in word 5.
  EXPECT_EQ(rec.block, (std::vector<uint32_t>{1, 2, 0, 55, 0, 4}));
  EXPECT_EQ(io, 99u);

  rec.words = 4;
  rec.answerWords = 4;
  rec.setAnswer({11, 12, 13, 14});
  uint32_t o1 = 0, o3 = 0;
  // Null outputs are skipped, and the remaining ones still take their own words, 11 and 13.
  EXPECT_EQ(proc_cmd_10(&o1, nullptr, &o3, nullptr), 0);
  EXPECT_EQ(o1, 11u);
  EXPECT_EQ(o3, 13u);

  rec.words = 2;
  rec.answerWords = 0;
  rec.result = -EPERM;
  errno = 0;
  EXPECT_EQ(proc_cmd_22(8, 9), -1);
  EXPECT_EQ(errno, EPERM);
  EXPECT_EQ(rec.block, (std::vector<uint32_t>{8, 9}));
  // The recorder is a local variable, so the handler must be taken out before it goes away.
  teekernel::setProcHandler(nullptr, nullptr);
}

TEST_F(ServicesTest, KernelMemoryInfoAddsRegionsByKind) {
  // Three regions: two with flag bit 0 (kind one), one without (kind two).
  static const uint32_t regions[3][8] = {
      {0, 100, 10, 1, 2, 3, 4, 1},
      {1, 200, 20, 5, 6, 7, 8, 2},
      {2, 300, 30, 9, 9, 9, 9, 3},
  };
  auto handler = [](void*, uint32_t command, uintptr_t argument) -> long {
    auto* words = reinterpret_cast<uint32_t*>(argument);
    if (command == teekernel::kProcCommandRegionCount) {
      *words = 3;
      return 0;
    }
    if (command == teekernel::kProcCommandRegionInfo) {
      // Word 0 holds the region number on entry, and all eight words are overwritten with that
      // region's row.
      std::memcpy(words, regions[words[0]], sizeof regions[0]);
      return 0;
    }
    return teekernel::defaultProcControl(command, argument);
  };
  teekernel::setProcHandler(handler, nullptr);
  kernel_mem_info info;
  // Filled with a pattern so that totals added onto old contents, or a word left unwritten, would
  // show in the comparison.
  std::memset(&info, 0xAB, sizeof info);
  EXPECT_EQ(get_kernel_mem_info(&info), 0);
  // Kind one adds regions 0 and 2: 100 + 300 = 400 and 10 + 30 = 40. Kind two is region 1 alone,
  // 200 and 20. Words 3 to 6 are not added but taken from the first region of each kind; the nines
  // of region 2 appear nowhere.
  const uint32_t expected[12] = {400, 40, 200, 20, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(std::memcmp(info.words, expected, sizeof expected), 0);

  teekernel::setProcHandler([](void*, uint32_t command, uintptr_t argument) -> long {
    if (command == teekernel::kProcCommandRegionCount) {
      *reinterpret_cast<uint32_t*>(argument) = 2;
      return 0;
    }
    // Two regions are announced but the first query fails. The single console line, about region
    // 0, shows that the walk stops there.
    if (command == teekernel::kProcCommandRegionInfo) return -EIO;
    return teekernel::defaultProcControl(command, argument);
  }, nullptr);
  EXPECT_EQ(get_kernel_mem_info(&info), -1);
  teekernel::setProcHandler(nullptr, nullptr);
  EXPECT_EQ(console(), err("get_kernel_mem_info", "Failed to get information about region 0, errno: 5"));
}

TEST_F(ServicesTest, SpawnPassesTheGivenOrTheDefaultBlock) {
  writeFile("bin/prog", "image");
  spawn_attr attributes = default_spawn_attr();
  std::strcpy(attributes.first_name, "alpha");
  // The attributes start as a copy of the default block, so only the first name and this word
  // differ from it. Four different bytes make the byte order visible in the journal.
  attributes.words[0] = 0x01020304;
  EXPECT_EQ(spawn("bin/prog", &attributes), 2);
  EXPECT_EQ(spawn("bin/prog", nullptr), 3);
  errno = 0;
  EXPECT_EQ(spawn("bin/missing", nullptr), -1);
  // The failed spawn leaves no journal entry, which is why only two lines are expected below.
  EXPECT_EQ(errno, ENOENT);
  // "dev_ta" zero-padded to 17 bytes, twice; two zero bytes; words 0, 7, 0, 15, 0, 0x4000, 0, ~0, ~0, 1.
  const std::string defaultHex = std::string("6465765f7461") + std::string(22, '0') + "6465765f7461" +
                                 std::string(22, '0') + "0000" + "00000000" "07000000" "00000000" "0f000000" +
                                 "00000000" "00400000" "00000000" "ffffffff" "ffffffff" "01000000" + "00000000";
  std::vector<std::string> lines = journal();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 41), "spawn pid=2 path=bin/prog attr=616c706861");
  // The text before the block is 31 characters long. Two 17-byte names and two zero bytes put word
  // 0 at byte 36, which is 72 hex digits in.
  EXPECT_EQ(lines[0].substr(31 + 72, 8), "04030201");  // word 0 at byte 36
  EXPECT_EQ(lines[1], "spawn pid=3 path=bin/prog attr=" + defaultHex);
}

}  // namespace
}  // namespace rltest
