// Tests of the quality estimate on JPEG files made by cjpeg and by hand. Expected values come from the
// estimator's rules restated independently here: the reference sums from the scaling rule, the search
// result in closed form (the largest index whose reference sum is not below the table sum, or the index
// above it when that one is strictly nearer), and the encoder's tables from libjpeg's own scaling.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "qualityprobe/file_operation.h"
#include "testsupport/folder_state.h"
#include "testsupport/log_recorder.h"
#include "qualityprobe/qualityprobe.h"
#include "testsupport/watchdog.h"

namespace {

using Bytes = std::vector<unsigned char>;

const char* kWalkTag = "qualityprobe/qualityprobe.cpp";
const char* kFileTag = "qualityprobe/file_operation.cpp";

// --- Independent restatement of the references ------------------------------------------------------

uint32_t referenceEntry(uint32_t base, int qf) {
  const uint32_t scaling = qf < 50 ? 5000 / qf : 200 - 2 * qf;
  const uint32_t entry = (scaling * base + 100) / 100;
  return entry > 255 ? 255 : entry;
}

std::vector<uint32_t> referenceSums(const uint32_t* base) {
  std::vector<uint32_t> sums(100);
  for (int qf = 1; qf <= 100; ++qf) {
    uint32_t sum = 0;
    for (int k = 0; k < 64; ++k) sum += qf == 50 ? base[k] : referenceEntry(base[k], qf);
    sums[qf - 1] = sum;
  }
  return sums;
}

// The index the search settles on for one table sum.
int expectedIndex(const std::vector<uint32_t>& reference, uint32_t sum) {
  if (sum <= reference[99]) return 99;  // the walk passes no index
  int k = 99;
  while (reference[k] < sum) --k;  // reference[0] is the largest possible sum
  if (k == 0) return 0;            // the walk stops at index 0 without weighing it
  return sum - reference[k + 1] < reference[k] - sum ? k + 1 : k;
}

// libjpeg's table for a quality (its +50 rounding, clamped to 1..32767, or to 255 for baseline).
std::vector<uint32_t> encoderTable(const uint32_t* base, int quality, bool baseline) {
  const long scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
  std::vector<uint32_t> table(64);
  for (int k = 0; k < 64; ++k) {
    long value = (base[k] * scale + 50) / 100;
    if (value < 1) value = 1;
    if (value > 32767) value = 32767;
    if (baseline && value > 255) value = 255;
    table[k] = static_cast<uint32_t>(value);
  }
  return table;
}

uint32_t sum(const std::vector<uint32_t>& table) {
  uint32_t s = 0;
  for (uint32_t v : table) s += v;
  return s;
}

// --- Files --------------------------------------------------------------------------------------------

class QualityProbe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { generate_sum_value_qt_for_all_Q(); }

  void SetUp() override {
    char pattern[] = "/tmp/qualityprobe_testXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string write(const std::string& name, const Bytes& bytes) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }

  // A small colour test picture compressed by cjpeg with the given options.
  std::string cjpeg(int quality, const std::string& options) {
    const std::string ppm = dir_ + "/in.ppm";
    if (FILE* f = std::fopen(ppm.c_str(), "wb")) {
      std::fprintf(f, "P6\n48 32\n255\n");
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) {
          const unsigned char px[3] = {static_cast<unsigned char>(x * 5), static_cast<unsigned char>(y * 7),
                                       static_cast<unsigned char>((x ^ y) * 9)};
          std::fwrite(px, 1, 3, f);
        }
      std::fclose(f);
    }
    const std::string out = dir_ + "/q" + std::to_string(quality) + ".jpg";
    const std::string command = std::string(CJPEG_PROGRAM) + " -quality " + std::to_string(quality) + " " +
                                options + " -outfile '" + out + "' '" + ppm + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return out;
  }

  std::string dir_;
  const std::vector<uint32_t> ySums_ = referenceSums(IJG_STANDARD_Y_QT);
  const std::vector<uint32_t> chSums_ = referenceSums(IJG_STANDARD_Ch_QT);
};

// A DQT segment holding the given 8-bit tables (identifier k for the k-th table).
Bytes dqt(const std::vector<std::vector<uint32_t>>& tables) {
  const size_t length = 2 + 65 * tables.size();
  Bytes b = {0xFF, 0xDB, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
  for (size_t t = 0; t < tables.size(); ++t) {
    b.push_back(static_cast<unsigned char>(t));
    for (uint32_t v : tables[t]) b.push_back(static_cast<unsigned char>(v));
  }
  return b;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const Bytes kSOI = {0xFF, 0xD8};
const Bytes kEOI = {0xFF, 0xD9};
const Bytes kApp0 = {0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F'};

// --- Tests --------------------------------------------------------------------------------------------

TEST_F(QualityProbe, ReferenceSumsMatchWorkedValuesAndNeverIncrease) {
  struct Row {
    int qf;
    uint32_t y, ch;
  } rows[] = {{1, 16320, 16320}, {25, 7440, 11074}, {50, 3688, 5505}, {75, 1894, 2789}, {90, 775, 1119},
              {100, 64, 64}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.qf);
    EXPECT_EQ(QT_Y_SUM[row.qf - 1], row.y);
    EXPECT_EQ(QT_Ch_SUM[row.qf - 1], row.ch);
  }
  EXPECT_EQ(QT_Ch_SUM[1], 16320u);  // chrominance still saturates at quality 2
  for (int i = 0; i < 100; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(QT_Y_SUM[i], ySums_[i]);
    EXPECT_EQ(QT_Ch_SUM[i], chSums_[i]);
    if (i > 0) {
      EXPECT_LE(QT_Y_SUM[i], QT_Y_SUM[i - 1]);
      EXPECT_LE(QT_Ch_SUM[i], QT_Ch_SUM[i - 1]);
    }
  }
}

TEST_F(QualityProbe, ScaledTableUsesPlusHundredRoundingAndClampsAt255) {
  uint32_t table[64];
  generate_qtable_for_all_Q(table, 75, 1);  // luminance, scaling 50
  EXPECT_EQ(table[0], (50u * 16 + 100) / 100);
  generate_qtable_for_all_Q(table, 1, 0);  // chrominance, scaling 5000
  EXPECT_EQ(table[63], 255u);
  generate_qtable_for_all_Q(table, 100, 0);  // scaling 0: the rounding alone gives 1
  EXPECT_EQ(table[5], 1u);
  generate_qtable_for_all_Q(table, 0, 1);  // scaling 0 as well, no division by zero
  EXPECT_EQ(table[0], 1u);
}

TEST_F(QualityProbe, SearchAgreesWithClosedFormForEverySum) {
  // The result is the average of two indexes, rounded down. Pairing each luminance sum with
  // chrominance indexes 99 and 98 (and vice versa) recovers the exact index from the two averages.
  const uint32_t chFor99 = 0, chFor98 = chSums_[98];
  ASSERT_EQ(expectedIndex(chSums_, chFor98), 98);
  for (uint32_t s = 0; s <= 16320; ++s) {
    const int y = expectedIndex(ySums_, s);
    ASSERT_EQ(compare_partial_qt_sum(s, chFor99), (y + 99) / 2) << "y_sum " << s;
    ASSERT_EQ(compare_partial_qt_sum(s, chFor98), (y + 98) / 2) << "y_sum " << s;
    const int ch = expectedIndex(chSums_, s);
    ASSERT_EQ(compare_partial_qt_sum(0, s), (99 + ch) / 2) << "ch_sum " << s;
    ASSERT_EQ(compare_partial_qt_sum(ySums_[98], s), (98 + ch) / 2) << "ch_sum " << s;
  }
}

TEST_F(QualityProbe, BaselineFilesAtEveryQuality) {
  // Most qualities give quality - 1, but not all: the expectation is computed, not assumed.
  int offByOne = 0;
  for (int q = 1; q <= 100; ++q) {
    SCOPED_TRACE(q);
    const std::string path = cjpeg(q, "-baseline");
    const int expected = (expectedIndex(ySums_, sum(encoderTable(IJG_STANDARD_Y_QT, q, true))) +
                          expectedIndex(chSums_, sum(encoderTable(IJG_STANDARD_Ch_QT, q, true)))) / 2;
    EXPECT_EQ(process_file(path.c_str()), expected);
    if (expected == q - 1) ++offByOne;
  }
  EXPECT_GT(offByOne, 80);  // the common case really is quality - 1
  EXPECT_EQ(process_file(cjpeg(75, "-baseline").c_str()), 74);
  EXPECT_EQ(process_file(cjpeg(90, "-baseline").c_str()), 89);
  EXPECT_EQ(process_file(cjpeg(50, "-baseline").c_str()), 49);
}

TEST_F(QualityProbe, SixteenBitTablesAreSkipped) {
  // Without -baseline cjpeg writes a table with 16-bit entries when one exceeds 255: luminance at
  // quality 23 and below, chrominance at 19 and below. Such segments are not read, so a skipped
  // luminance table counts as sum 0 (index 99), and a skipped chrominance table leaves no result.
  struct Row {
    int quality;
    bool lumaSkipped, chromaSkipped;
  } rows[] = {{24, false, false}, {23, true, false}, {20, true, false}, {19, true, true}, {5, true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.quality);
    const auto luma = encoderTable(IJG_STANDARD_Y_QT, row.quality, false);
    const auto chroma = encoderTable(IJG_STANDARD_Ch_QT, row.quality, false);
    ASSERT_EQ(*std::max_element(luma.begin(), luma.end()) > 255, row.lumaSkipped);
    ASSERT_EQ(*std::max_element(chroma.begin(), chroma.end()) > 255, row.chromaSkipped);
    // The marker scan resumes inside a skipped payload; no entry has a low byte of 0xFF here, so it
    // finds no false marker there.
    for (uint32_t v : luma) ASSERT_NE(v & 0xFF, 0xFFu);
    for (uint32_t v : chroma) ASSERT_NE(v & 0xFF, 0xFFu);
    int expected = 0;
    if (!row.chromaSkipped)
      expected = ((row.lumaSkipped ? 99 : expectedIndex(ySums_, sum(luma))) + expectedIndex(chSums_, sum(chroma))) / 2;
    EXPECT_EQ(process_file(cjpeg(row.quality, "").c_str()), expected);
  }
}

TEST_F(QualityProbe, GrayscaleHasNoChrominanceTable) {
  EXPECT_EQ(process_file(cjpeg(75, "-baseline -grayscale").c_str()), 0);
}

TEST_F(QualityProbe, HandMadeSegments) {
  const auto y75 = encoderTable(IJG_STANDARD_Y_QT, 75, true);
  const auto ch75 = encoderTable(IJG_STANDARD_Ch_QT, 75, true);
  const std::vector<uint32_t> ones(64, 1);
  Bytes truncated = concat({kSOI, dqt({y75, ch75})});
  truncated.resize(truncated.size() - 40);  // the chrominance table keeps 24 of its 64 entries
  uint32_t partial = 0;
  for (int k = 0; k < 24; ++k) partial += ch75[k];
  Bytes sixteenBit = {0xFF, 0xDB, 0x00, 0x83, 0x10};  // L = 129: one table of 16-bit entries
  for (int k = 0; k < 64; ++k) sixteenBit.insert(sixteenBit.end(), {0x00, 0x02});

  struct Row {
    const char* name;
    Bytes file;
    int expected;
  } rows[] = {
      {"both tables in one segment (L = 130)", concat({kSOI, kApp0, dqt({y75, ch75}), kEOI}), 74},
      {"all ones", concat({kSOI, dqt({ones, ones}), kEOI}), 99},
      {"truncated chrominance table", truncated, (expectedIndex(ySums_, sum(y75)) + expectedIndex(chSums_, partial)) / 2},
      {"16-bit luminance table is not summed", concat({kSOI, sixteenBit, dqt({ch75}), kEOI}),
       // the lone 8-bit table has identifier 0, so it is read as luminance and no chrominance follows
       0},
      {"no DQT at all", concat({kSOI, kApp0, kEOI}), 0},
      {"SOI only", kSOI, 0},
      // Stand-alone markers carry no length; reading one would swallow the DQT marker after them.
      {"restart, TEM and SOI markers before the tables",
       concat({kSOI, {0xFF, 0xD0}, {0xFF, 0x01}, {0xFF, 0xD8}, dqt({y75, ch75}), kEOI}), 74},
      {"fill bytes and stuffed bytes before the tables",
       concat({kSOI, {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xFF}, dqt({y75, ch75})}), 74},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(process_file(write("hand.jpg", row.file).c_str()), row.expected);
  }
}

TEST_F(QualityProbe, MarkerScan) {
  const Bytes bytes = {0x00, 0xFF, 0x00, 0x7F, 0xFF, 0xFF, 0xC4, 0xFF, 0xD9, 0xAB};
  FILE* f = std::fopen(write("scan.bin", bytes).c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Read_JPEG_Marker(f), 0xFFC4);  // junk, a stuffed byte and fill bytes are passed over
  EXPECT_EQ(Read_JPEG_Marker(f), 0xFFD9);
  EXPECT_EQ(Read_JPEG_Marker(f), 0);  // end of file
  std::fclose(f);
}

TEST_F(QualityProbe, UnreadableInputsReturnOneAndLog) {
  testsupport::LogRecorder log;
  EXPECT_EQ(process_file(write("eoi.jpg", concat({kEOI, kSOI})).c_str()), 1);
  EXPECT_TRUE(log.contains(ANDROID_LOG_ERROR, kWalkTag, "ERROR: Not a supported JPEG format"));
  EXPECT_EQ(process_file(write("empty.jpg", {}).c_str()), 1);
  EXPECT_EQ(process_file(write("one.jpg", {0xFF}).c_str()), 1);

  log.clear();
  const std::string missing = dir_ + "/missing.jpg";
  EXPECT_EQ(process_file(missing.c_str()), 1);
  EXPECT_TRUE(log.contains(ANDROID_LOG_ERROR, kFileTag, "ERROR: failed to open " + missing));

  // The message is cut to 999 characters.
  log.clear();
  const std::string longPath = dir_ + "/" + std::string(1200, 'n');
  EXPECT_EQ(process_file(longPath.c_str()), 1);
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].message, ("ERROR: failed to open " + longPath).substr(0, 999));
}

// Paths that name something other than a regular file are files that cannot be opened: the probe does
// not wait on a FIFO without a writer and does not read a device. A link to a JPEG file is still read.
TEST_F(QualityProbe, PathsThatAreNotRegularFilesAreNotRead) {
  const std::string jpeg = write("q75.jpg", concat({kSOI, dqt({encoderTable(IJG_STANDARD_Y_QT, 75, true),
                                                              encoderTable(IJG_STANDARD_Ch_QT, 75, true)})}));
  ASSERT_EQ(mkfifo((dir_ + "/fifo.jpg").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir_ + "/folder.jpg").c_str(), 0700), 0);
  ASSERT_EQ(symlink((dir_ + "/fifo.jpg").c_str(), (dir_ + "/to-fifo.jpg").c_str()), 0);
  ASSERT_EQ(symlink("/dev/zero", (dir_ + "/to-device.jpg").c_str()), 0);
  ASSERT_EQ(symlink(jpeg.c_str(), (dir_ + "/to-jpeg.jpg").c_str()), 0);
  struct Row {
    const char* name;
    int result;
    bool refused;  // logged as a file that cannot be opened
  } rows[] = {
      {"fifo.jpg", 1, true},       // no writer: a blocking open would never return
      {"to-fifo.jpg", 1, true},    // the same FIFO through a link
      {"folder.jpg", 1, true},     // a folder opens for reading, but holds no bytes to read
      {"to-device.jpg", 1, true},  // never ends
      {"to-jpeg.jpg", 74, false},  // a link to a regular file is an ordinary file
  };
  const auto before = testsupport::folderState(dir_);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testsupport::LogRecorder log;
    const std::string path = dir_ + "/" + row.name;
    int result;
    {
      testsupport::Watchdog watchdog(std::chrono::seconds(10), std::string("process_file on ") + row.name);
      result = process_file(path.c_str());
    }
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(log.contains(ANDROID_LOG_ERROR, kFileTag, "ERROR: failed to open " + path), row.refused);
    if (row.refused) {
      EXPECT_EQ(log.lines().size(), 1u);
    }
  }
  EXPECT_EQ(testsupport::folderState(dir_), before);
}

TEST(ExtractToken, BehavesLikeStrtok) {
  char text[] = "  a,b;;c  ";
  EXPECT_STREQ(extract_token(text, " ,;"), "a");
  EXPECT_STREQ(extract_token(nullptr, " ,;"), "b");
  EXPECT_STREQ(extract_token(nullptr, " ,;"), "c");
  EXPECT_EQ(extract_token(nullptr, " ,;"), nullptr);
  EXPECT_EQ(extract_token(nullptr, " ,;"), nullptr);  // stays exhausted
  char only[] = ",,,";
  EXPECT_EQ(extract_token(only, ","), nullptr);
  char whole[] = "whole";
  EXPECT_STREQ(extract_token(whole, ","), "whole");
}

}  // namespace
