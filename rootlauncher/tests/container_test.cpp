// Container checks and unpacking, in-process, with digest tables made by the test.
#include "rootlauncher/container.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel_sandbox.h"
#include "rootlauncher/services/program_log.h"
#include "rootlauncher/tools/tzar_writer.h"

namespace rltest {
namespace {

using rootlauncher::DigestTable;
using tzartool::TzarEntry;

// Feeds load_startup_tzar images built by tzartool inside a sandbox, and judges it by its return
// value, the files left under the sandbox root and the console text. Tests start from ten sample
// entries and change either the entries before the build or the image bytes after it. Entries are
// unpacked in order, so a fault in entry n must leave files 0 to n-1 complete and add none from n
// on.
std::vector<TzarEntry> sampleEntries() {
  std::vector<TzarEntry> entries;
  for (int i = 0; i < 10; ++i) {
    // Content lengths run from 17 bytes for file 0 to 80 for file 9 in steps of 7, so no two are
    // equal and content read from a wrong place or with a wrong length shows up.
    entries.push_back({"dir" + std::to_string(i % 3) + "/file-" + std::to_string(i),
                       "content of file " + std::to_string(i) + std::string(static_cast<size_t>(i) * 7, 'x'), 0});
  }
  return entries;
}

// Expected digests, computed apart from the loader by the container tool.
DigestTable digestsOf(const std::vector<TzarEntry>& entries) {
  DigestTable table{};
  // The table sets the number of rounds, so entries must hold at least as many elements as the
  // table.
  for (size_t i = 0; i < table.size(); ++i) {
    std::string hex = tzartool::entry_digest_hex(entries[i]);
    // Two hex digits make one byte: b = 1 takes characters 2 and 3 of the 64.
    for (size_t b = 0; b < 32; ++b) table[i][b] = static_cast<uint8_t>(std::stoul(hex.substr(2 * b, 2), nullptr, 16));
  }
  return table;
}

// The fixture's entries are the reference for expected files and digests. A test that edits them
// before loading changes image and digests together; one that needs a digest mismatch must build
// its image from a copy.
class ContainerTest : public KernelSandbox {
 protected:
  void SetUp() override {
    KernelSandbox::SetUp();
    // The name is process-wide state, and errLines() accepts only lines that carry exactly this
    // one.
    secureos::set_program_name("ROOTLAUNCHER");
    entries = sampleEntries();
  }

  // The size is passed apart from the vector, so a case can claim fewer bytes than the buffer
  // holds.
  bool load(const std::vector<uint8_t>& bytes, uint32_t size, const DigestTable& digests) {
    return rootlauncher::load_startup_tzar(bytes.data(), size, digests);
  }
  bool load(const std::vector<uint8_t>& bytes) {
    return load(bytes, static_cast<uint32_t>(bytes.size()), digestsOf(entries));
  }

  // Files 0 to count-1 hold their contents; the others do not exist.
  void expectFilesUpTo(size_t count) {
    for (size_t i = 0; i < entries.size(); ++i) {
      SCOPED_TRACE(entries[i].name);
      if (i < count) {
        EXPECT_EQ(readFile(entries[i].name), entries[i].content);
      } else {
        EXPECT_FALSE(exists(entries[i].name));
      }
    }
  }

  std::vector<TzarEntry> entries;
};

TEST_F(ContainerTest, WellFormedContainerWritesTenFiles) {
  tzartool::TzarImage image = tzartool::build_tzar(entries);
  EXPECT_TRUE(load(image.bytes));
  expectFilesUpTo(10);
  EXPECT_EQ(console(), "");
}

TEST_F(ContainerTest, ExistingFileIsReplaced) {
  // This text is longer than the 38 bytes of entry 3, so writing over it without removing or
  // truncating it would leave a tail that the comparison finds.
  writeFile(entries[3].name, "an older and much longer content that must not survive in any part");
  EXPECT_TRUE(load(tzartool::build_tzar(entries).bytes));
  expectFilesUpTo(10);
}

TEST_F(ContainerTest, NameFieldLongerThanNameIsHashedOverTheNameOnly) {
  // Zero bytes after the name belong to the field; the content starts after the field.
  entries[2].nameField = static_cast<uint32_t>(entries[2].name.size() + 9);
  EXPECT_TRUE(load(tzartool::build_tzar(entries).bytes));
  expectFilesUpTo(10);
}

// One row of the rejection table. In errLine, '%' stands for the process id, '#' for the total
// size in the header and '$' for the data size; they are filled in at run time because the build
// decides the image size.
struct RejectCase {
  const char* name;
  // Bends a well-formed image; returns the data size to hand over.
  uint32_t (*bend)(tzartool::TzarImage* image);
  size_t filesKept;          // files 0 .. filesKept-1 are written
  std::string errLine;       // "<function>() pid=<pid>: " is added in front
};

uint32_t sizeOf(const tzartool::TzarImage& image) { return static_cast<uint32_t>(image.bytes.size()); }

TEST_F(ContainerTest, RejectsFaultyContainers) {
  const std::string pid = std::to_string(getpid());
  const RejectCase cases[] = {
      {"data size 11 is below the 12 bytes checked first",
       [](tzartool::TzarImage*) -> uint32_t { return 11; }, 0,
       "load_startup_tzar() pid=%: Insufficent size of memory - need 12, got 11\n"},
      {"data size 12 passes the size check; a total of 12 holds no file count",
       [](tzartool::TzarImage* image) -> uint32_t {
         // The total size sits at byte 8 and the file count at byte 12, so a total of 12 ends just
         // before the count.
         tzartool::put_le32(&image->bytes, 8, 12);
         return 12;
       },
       0, "unpack_container() pid=%: Read over end of container structure\n"},
      {"total size one byte above the data size",
       [](tzartool::TzarImage* image) -> uint32_t {
         tzartool::put_le32(&image->bytes, 8, sizeOf(*image) + 1);
         return sizeOf(*image);
       },
       0, "load_startup_tzar() pid=%: Insufficent memory. startup.tzar header = #, sharedmem = $\n"},
      {"nine files", [](tzartool::TzarImage* image) -> uint32_t {
         // The image still holds ten entries, so the count alone must cause the refusal, before
         // any file is written.
         tzartool::put_le32(&image->bytes, 12, 9);
         return sizeOf(*image);
       }, 0, "unpack_container() pid=%: Wrong number of files in startup.tzar, expected 10 files\n"},
      {"eleven files", [](tzartool::TzarImage* image) -> uint32_t {
         tzartool::put_le32(&image->bytes, 12, 11);
         return sizeOf(*image);
       }, 0, "unpack_container() pid=%: Wrong number of files in startup.tzar, expected 10 files\n"},
      {"tenth entry one byte longer than the container", [](tzartool::TzarImage* image) -> uint32_t {
         size_t at = image->entryOffsets[9] + 4;
         // Reading one byte is enough, because the 80 content bytes of entry 9 fit in the low byte
         // of the length; it becomes 81.
         tzartool::put_le32(&image->bytes, at, image->bytes[at] + 1u);
         return sizeOf(*image);
       }, 9, "unpack_container() pid=%: Read over end of container structure\n"},
      {"data length near 4 GiB", [](tzartool::TzarImage* image) -> uint32_t {
         // In 32-bit arithmetic, adding this length to a position gives the position minus one,
         // which would look in range.
         tzartool::put_le32(&image->bytes, image->entryOffsets[3] + 4, 0xFFFFFFFFu);
         return sizeOf(*image);
       }, 3, "unpack_container() pid=%: Read over end of container structure\n"},
      {"name length near 4 GiB", [](tzartool::TzarImage* image) -> uint32_t {
         // Together with the 8 bytes of the two length fields this wraps to 0 in 32 bits, so an
         // unwidened sum would pass a bounds check.
         tzartool::put_le32(&image->bytes, image->entryOffsets[3], 0xFFFFFFF8u);
         return sizeOf(*image);
       }, 3, "unpack_container() pid=%: Read over end of container structure\n"},
      {"name and data lengths that wrap 32 bits to a small sum", [](tzartool::TzarImage* image) -> uint32_t {
         // 0x80000000 + 0x80000010 wraps to 0x10 in 32-bit arithmetic.
         tzartool::put_le32(&image->bytes, image->entryOffsets[3], 0x80000000u);
         tzartool::put_le32(&image->bytes, image->entryOffsets[3] + 4, 0x80000010u);
         return sizeOf(*image);
       }, 3, "unpack_container() pid=%: Read over end of container structure\n"},
      {"name without its zero byte inside the name field", [](tzartool::TzarImage* image) -> uint32_t {
         size_t at = image->entryOffsets[5];
         // The field for "dir2/file-5" is 12 bytes, 11 characters and the zero byte, so its low
         // byte is the whole length and the zero byte is the last of the field.
         uint32_t field = image->bytes[at];
         image->bytes[at + 8 + field - 1] = 'z';  // the zero byte becomes a character
         return sizeOf(*image);
       }, 5, "unpack_container() pid=%: Read over end of container structure\n"},
  };
  for (const RejectCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Each row gets a fresh sandbox, so files and console text of the row before cannot satisfy or
    // spoil its checks. The framework's own TearDown removes the last one.
    TearDown();
    SetUp();
    tzartool::TzarImage image = tzartool::build_tzar(entries);
    uint32_t size = row.bend(&image);
    // The digests come from the unbent entries, so files ahead of the fault still pass their hash
    // check and are written.
    EXPECT_FALSE(load(image.bytes, size, digestsOf(entries)));
    expectFilesUpTo(row.filesKept);
    std::string expected = row.errLine;
    // Every errLine needs a '%': a failed find would make replace throw.
    expected.replace(expected.find('%'), 1, pid);
    if (expected.find('#') != std::string::npos) {
      expected.replace(expected.find('#'), 1, std::to_string(image.bytes.size() + 1));
      expected.replace(expected.find('$'), 1, std::to_string(image.bytes.size()));
    }
    // Comparing the whole list also proves that the loader reports one error and then stops.
    EXPECT_EQ(errLines(), std::vector<std::string>{expected});
  }
}

TEST_F(ContainerTest, WrongMagicIsRejectedWithoutMessage) {
  tzartool::TzarImage image = tzartool::build_tzar(entries);
  image.bytes[3] = 'B';
  EXPECT_FALSE(load(image.bytes));
  expectFilesUpTo(0);
  // This rejection is silent, unlike the rows above, so not even a version line may appear.
  EXPECT_EQ(console(), "");
}

TEST_F(ContainerTest, WrongContentIsRejectedBeforeItReachesTheFileSystem) {
  // A file of the same name exists; the bad entry must neither remove nor replace it.
  writeFile(entries[4].name, "the file as it was");
  std::vector<TzarEntry> sent = entries;
  // Flipping one bit keeps all lengths as they were, so the structure checks pass and only the
  // digest can differ.
  sent[4].content[0] ^= 1;
  tzartool::TzarImage image = tzartool::build_tzar(sent);
  EXPECT_FALSE(load(image.bytes, sizeOf(image), digestsOf(entries)));
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(readFile(entries[i].name), entries[i].content);
  EXPECT_EQ(readFile(entries[4].name), "the file as it was");
  for (size_t i = 5; i < 10; ++i) EXPECT_FALSE(exists(entries[i].name));
  EXPECT_EQ(errLines(), std::vector<std::string>{"check_entry_hash() pid=" + std::to_string(getpid()) +
                                                 ": Incorrect hash for " + entries[4].name + "\n"});
}

TEST_F(ContainerTest, EmptyFileFailsTheReadBackAndIsRemoved) {
  // Even with a digest that matches (SHA-256 of the name alone), a file of size 0 is refused.
  entries[5].content.clear();
  EXPECT_FALSE(load(tzartool::build_tzar(entries).bytes));
  expectFilesUpTo(5);
  std::vector<std::string> lines = errLines();
  ASSERT_EQ(lines.size(), 1u);
  std::string expected = "check_file_hash() pid=" + std::to_string(getpid()) + ": Failed to size of file " +
                         entries[5].name + ", errno: ";
  // Only the start is compared, because the text after "errno: " is left open here.
  EXPECT_EQ(lines[0].substr(0, expected.size()), expected);
}

TEST_F(ContainerTest, ExistingFileThatCannotBeRemovedStopsTheUnpacking) {
  writeFile(entries[3].name, "an older file");
  // Makes the host kernel fail unlink with errno 16, the number the expected message repeats. It
  // is cleared right after the load.
  setenv("TEEKERNEL_UNLINK_ERRNO", "16", 1);
  EXPECT_FALSE(load(tzartool::build_tzar(entries).bytes));
  unsetenv("TEEKERNEL_UNLINK_ERRNO");
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(readFile(entries[i].name), entries[i].content);
  EXPECT_EQ(readFile(entries[3].name), "an older file");
  for (size_t i = 4; i < 10; ++i) EXPECT_FALSE(exists(entries[i].name));
  EXPECT_EQ(errLines(), std::vector<std::string>{"unpack_container() pid=" + std::to_string(getpid()) +
                                                 ": Failed to unlink " + entries[3].name + ": errno 16, This is probably bug"});
}

}  // namespace
}  // namespace rltest
