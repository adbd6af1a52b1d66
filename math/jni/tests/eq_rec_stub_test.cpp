// The stub layer in-process: what each init reads and logs, the copies it keeps, the results it passes
// on, and the string functions.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "math/jni/eq_rec_stub.h"
#include "math/core/writer/hmc_container_writer.h"
#include "testsupport/log_recorder.h"
#include "math/interface/testing/test_model.h"

namespace {

using testsupport::LogRecorder;

constexpr const char* kTag = "KWEQ_JNI_DEBUG";

// A temporary directory (with its trailing separator) removed with its files.
struct TempDir {
  // Ends in a slash, so a file name can be appended directly.
  std::string path;
  TempDir() {
    // mkdtemp replaces the X characters in place, so the name has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/eqstubXXXXXX";
    path = std::string(mkdtemp(name)) + "/";
  }
  // The recursive removal also covers a case where the data file's name was given to a directory.
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

// The stub's state is reached through free functions and outlives a single test, so closing it
// after each one keeps an engine or image from leaking into the next.
class Stub : public ::testing::Test {
 protected:
  void TearDown() override { EqRecStub_Close(); }
  // Renders each record as priority letter, slash and message, for example "E/HmcInit Error : 4".
  // Comparing whole vectors then checks priority, text, number and order of the lines at once.
  static std::vector<std::string> lines(const LogRecorder& log) {
    std::vector<std::string> out;
    for (const auto& l : log.lines()) out.push_back(std::string(1, platform_log::priorityLetter(l.priority)) + "/" + l.message);
    return out;
  }
};

// The cases run one after another without a close between them, so each init also has to cope with
// what the previous one left behind.
TEST_F(Stub, DirectoryInits) {
  TempDir dir;
  ASSERT_TRUE(hmc::writeContainerFile(dir.path + "hwr_equation.dat", hmc_test::testContainerBlocks()));
  TempDir folderInstead;  // "hwr_equation.dat" is a directory there
  ASSERT_EQ(mkdir((folderInstead.path + "hwr_equation.dat").c_str(), 0700), 0);
  // The joined path would have 262 characters. The expected message still holds it in full, so the
  // log line must not be cut at the limit.
  const std::string longDir = "/tmp/" + std::string(240, 'd') + "/";  // 246 + 16 characters: no room
  const struct {
    const char* name;
    const char* directory;
    int width;
    int expected;
    // The missing dictionary is logged even by the init that returns 0: the directory holds only
    // the container, and that line alone does not make a start fail.
    std::vector<std::string> log;
  } cases[] = {
      {"the container read and started", dir.path.c_str(), 1000, 0, {"E/[Dict File] Cannot found \n"}},
      {"a writing area below 10", dir.path.c_str(), 9, 9, {"E/[Dict File] Cannot found \n", "E/HmcSetRect Error : 9"}},
      {"a file that is a directory", folderInstead.path.c_str(), 1000, 3,
       {"E/[DB File] Cannot found " + folderInstead.path + "hwr_equation.dat\n", "E/Read Data File Error : 3"}},
      {"a path beyond 256 characters", longDir.c_str(), 1000, 3,
       {"E/[DB File] Cannot found " + longDir + "hwr_equation.dat\n", "E/Read Data File Error : 3"}},
      {"no directory", nullptr, 1000, 3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case keeps the lines of earlier inits out of the comparison.
    LogRecorder log;
    EXPECT_EQ(EqRecStub_Init(c.directory, HMC_ENGINE_BYTES, c.width, 800, 189), c.expected);
    EXPECT_EQ(lines(log), c.log);
  }
}

TEST_F(Stub, DataInitCopiesTheImage) {
  const std::vector<uint32_t>& image = hmc_test::testContainer();
  // The image is held as 32-bit words, while the stub takes its length in bytes.
  const int32_t bytes = static_cast<int32_t>(image.size() * 4);
  {
    LogRecorder log;
    ASSERT_EQ(EqRecStub_InitWithData(image.data(), bytes, HMC_ENGINE_BYTES, 1000, 800, 126), 0);
    // A start from memory logs just this debug line, with no message about a dictionary or data
    // file.
    EXPECT_EQ(lines(log), std::vector<std::string>{"D/[EE_Init] 1337A2F"});
  }
  size_t held = 0;
  const void* copy = eqrec::containerImage(&held);
  ASSERT_NE(copy, nullptr);
  // A different address with equal bytes shows that the stub holds its own copy, so the caller may
  // release the image after the init.
  EXPECT_NE(copy, image.data());
  EXPECT_EQ(held, static_cast<size_t>(bytes));
  EXPECT_EQ(std::memcmp(copy, image.data(), held), 0);
  EqRecStub_Close();
  // Closing drops the image, the output buffer and the symbol report together. The size pointer
  // may be null when only the presence of an image matters.
  EXPECT_EQ(eqrec::containerImage(nullptr), nullptr);
  EXPECT_EQ(eqrec::outputBuffer(), nullptr);
  EXPECT_EQ(eqrec::symbolReport(), nullptr);
}

TEST_F(Stub, FailedStartsLeaveNoEngineToRun) {
  const std::vector<uint32_t>& image = hmc_test::testContainer();
  const std::vector<uint16_t> ink = hmc_test::glyphInk('2', 1, 100, 100, 150);
  // The ink is a flat run of x and y values, so the number of pairs is half its length.
  const int32_t pairs = static_cast<int32_t>(ink.size() / 2);
  // The fill pattern makes a write to the output visible in the last check of this test.
  std::vector<uint16_t> output(EQ_OUTPUT_UNITS, 0x5A5A);
  const struct {
    const char* name;
    int32_t bytes, engineSize;
    int expected;
    const char* line;  // after the debug line, if any
  } cases[] = {
      {"an image cut inside its relation block", 40000, HMC_ENGINE_BYTES, 4, "E/HmcInit Error : 4"},
      {"an engine block smaller than the engine", static_cast<int32_t>(image.size() * 4), 1000, 2, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogRecorder log;
    EXPECT_EQ(EqRecStub_InitWithData(image.data(), c.bytes, c.engineSize, 1000, 800, 126), c.expected);
    // The debug line comes first even when the start fails; a case without a line of its own
    // expects nothing after it.
    std::vector<std::string> expected = {"D/[EE_Init] 1337A2F"};
    if (c.line != nullptr) expected.push_back(c.line);
    EXPECT_EQ(lines(log), expected);
    // Drops the init's lines, so that the next comparison sees only what the recognition logs.
    log.clear();
    // Whether a failed start still holds an output buffer is left open here: the test's own buffer
    // steps in when there is none. The result must be 2 either way.
    EXPECT_EQ(EqRecStub_Recog(eqrec::outputBuffer() != nullptr ? eqrec::outputBuffer() : output.data(), ink.data(), pairs), 2);
    EXPECT_EQ(lines(log), std::vector<std::string>{"E/HmcRecog Error : 2"});
  }
  // Before any init there is no engine either.
  EqRecStub_Close();
  EXPECT_EQ(EqRecStub_Recog(output.data(), ink.data(), pairs), 2);
  EXPECT_EQ(output[0], 0x5A5A);
}

TEST_F(Stub, RecognitionFillsTheHeldBuffers) {
  const std::vector<uint32_t>& image = hmc_test::testContainer();
  ASSERT_EQ(EqRecStub_InitWithData(image.data(), static_cast<int32_t>(image.size() * 4), HMC_ENGINE_BYTES, 1000, 800, 126), 0);
  const std::vector<uint16_t> ink = hmc_test::glyphInk('3', 1, 100, 100, 150);
  ASSERT_EQ(EqRecStub_Recog(eqrec::outputBuffer(), ink.data(), static_cast<int32_t>(ink.size() / 2)), 0);
  // The string is read up to its first zero unit, so the comparison covers all of the output: the
  // single candidate "3" and the 0xFFFF that follows it.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(eqrec::outputBuffer())), u"3\uFFFF");
  EXPECT_EQ(eqrec::symbolCount(), 1);
  EXPECT_EQ(eqrec::symbolReport()[0].strokeCount, 1);
}

TEST(StubStrings, UnitAndByteStrings) {
  // The 'z' behind the terminator is a guard: a function that ran past the zero would count, copy
  // or overwrite it.
  uint16_t text[] = {'a', 'b', 'c', 0, 'z'};
  EXPECT_EQ(EqStrLenUni(text), 3);
  EXPECT_EQ(EqStrLenUni(nullptr), 0);
  uint16_t copy[5] = {9, 9, 9, 9, 9};
  EXPECT_EQ(EqStrCpyUni(copy, text), copy);
  // Four units are written, the three letters and the terminator; the fifth keeps its 9.
  EXPECT_EQ(std::vector<uint16_t>(copy, copy + 5), (std::vector<uint16_t>{'a', 'b', 'c', 0, 9}));
  EXPECT_EQ(EqStrCpyUni(nullptr, text), nullptr);
  EXPECT_EQ(EqStrCpyUni(copy, nullptr), nullptr);
  EXPECT_EQ(EqStrSetUni(text, '*'), 1);
  // Setting replaces the units before the terminator and keeps the terminator itself, so the
  // length stays 3.
  EXPECT_EQ(std::vector<uint16_t>(text, text + 5), (std::vector<uint16_t>{'*', '*', '*', 0, 'z'}));
  EXPECT_EQ(EqStrSetUni(nullptr, '*'), 0);
  char bytes[] = "abc\0z";
  EXPECT_EQ(EqStrSetMBCS(bytes, '-'), 1);
  // The explicit length of 5 carries the comparison past the embedded zero to the guard byte.
  EXPECT_EQ(std::string(bytes, 5), std::string("---\0z", 5));
  EXPECT_EQ(EqStrSetMBCS(nullptr, '-'), 0);
}

}  // namespace
