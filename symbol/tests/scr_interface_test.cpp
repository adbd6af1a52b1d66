// Work-area set-up, the thresholds kept in the work area, ink conversion and feature reduction.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "symbol/hwr/last_error.h"
#include "symbol/hwr/scr_engine.h"
#include "symbol/hwr/scr_interface.h"

namespace {

using HWR::LastError;
using HWR::MHW_GLOBAL_PARAMETER_SET;
using HWR::SCRInterface;

// A 4-byte-aligned block of the engine's size, filled with a marker so that set-up must write.
struct Area {
  // The spare 8 bytes let a pointer at bytes + 2 still have kWorkAreaBytes behind it, and
  // alignas(8) makes sure such a pointer is off the 4-byte boundary.
  alignas(8) unsigned char bytes[HWR::SCRMemory::kWorkAreaBytes + 8];
  Area() { std::memset(bytes, 0xA5, sizeof bytes); }
  MHW_GLOBAL_PARAMETER_SET* work() { return reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(bytes); }
};

const int kModel = 0;  // stands for the model pointer set-up only checks

TEST(SCRInterfaceTest, WorkAreaSizeAndSetGlobal) {
  EXPECT_EQ(HWR::SCRMemory::GetBufferingMemorySize(), 9548);
  Area area;
  // This call writes the thresholds read below. The expected values are tied together: with a dot
  // size of 9, delta is half of it rounded up (5), the short stroke twice it (18) and the long
  // stroke five times it (45).
  EXPECT_EQ(HWR::SCRPostproc::SetGlobal(0, 0, 254, 254, area.work()), 5) << "returns the delta";
  EXPECT_EQ(area.work()->dotSize, 9);
  EXPECT_EQ(area.work()->deltaValue, 5);
  EXPECT_EQ(area.work()->shortStrokeLen, 18);
  EXPECT_EQ(area.work()->longStrokeLen, 45);
  EXPECT_EQ(HWR::SCRPostproc::SetFullScreen(1, reinterpret_cast<char*>(area.work())), 0);
  EXPECT_EQ(area.work()->fullScreen, 1);
}

TEST(SCRInterfaceTest, RecognizeInitExStoresTheAreaInTheEngineSpace) {
  struct Row {
    short right, bottom;
    short stored[4];
    // side is the larger extent before scaling: 4096 stays 4096 although the stored area shrinks
    // to 254. NormalizeDataEx2 depends on it as its divisor.
    unsigned short side, dot, delta, shortLen, longLen;
  };
  const Row rows[] = {
      {4096, 4096, {0, 0, 254, 254}, 4096, 9, 5, 18, 45},  // scaled by 254 / 4096
      {200, 100, {0, 0, 200, 100}, 200, 5, 3, 10, 25},     // within 254: unchanged; h = 100
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.right);
    Area area;
    // The size passed is the whole array, 8 bytes more than the engine needs, so the bufferSize
    // check below shows that the caller's size is used and not a fixed one.
    ASSERT_EQ(SCRInterface::RecognizeInitEx(area.work(), sizeof area.bytes, &kModel, 0, 0, row.right, row.bottom), 0);
    const MHW_GLOBAL_PARAMETER_SET& w = *area.work();
    EXPECT_EQ(0, std::memcmp(w.writeArea, row.stored, sizeof row.stored));
    EXPECT_EQ(w.writeAreaSide, row.side);
    EXPECT_EQ(w.dotSize, row.dot);
    EXPECT_EQ(w.deltaValue, row.delta);
    EXPECT_EQ(w.shortStrokeLen, row.shortLen);
    EXPECT_EQ(w.longStrokeLen, row.longLen);
    EXPECT_EQ(w.rangeMask, -1);
    EXPECT_EQ(w.candidateNumber, 10);
    EXPECT_EQ(w.clusterBeam, 100);
    // The first 240 bytes are the header and the rest is the engine's buffer. The pointer leads
    // into the same block, so a bytewise copy of a work area would still point into the original.
    EXPECT_EQ(w.buffer, area.bytes + 240);
    EXPECT_EQ(w.bufferSize, static_cast<std::int32_t>(sizeof area.bytes - 240));
    EXPECT_EQ(w.fullScreen, 0);
    // Area filled this entry with 0xA5 bytes, so a zero can only come from set-up.
    EXPECT_EQ(w.ranked[7].code, 0) << "the header is cleared";
  }
}

TEST(SCRInterfaceTest, EveryFailureCodeWithItsTypeAndLabel) {
  Area area;
  MHW_GLOBAL_PARAMETER_SET* w = area.work();
  // Two bytes past an 8-byte boundary is never a multiple of 4. RecognizeInit records kMisaligned
  // for this pointer, while RecognizeInitEx returns the same code 30 but records kInvalidArgument.
  auto* misaligned = reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(area.bytes + 2);
  const long size = 9548;
  // One point (1, 1) and the end mark. Counts are in pairs, so these four values are passed as 2.
  unsigned short ink[] = {1, 1, 0xFFFF, 0xFFFF};
  struct Row {
    const char* name;
    int code;
    LastError::Type type;
    const char* label;
    std::function<int()> call;
  };
  // The calls capture by reference and run in the loop below, in table order and on one shared
  // area. The expected label is what gets recorded, which need not be the entry point's name:
  // RecognizeInit failures carry WTSetCandidateNumber.
  const Row rows[] = {
      {"init: no area", 10, LastError::kNullPointer, "WTSetCandidateNumber",
       [&] { return SCRInterface::RecognizeInit(nullptr, size, &kModel); }},
      {"init: no model", 10, LastError::kNullPointer, "WTSetCandidateNumber",
       [&] { return SCRInterface::RecognizeInit(w, size, nullptr); }},
      {"init: misaligned", 30, LastError::kMisaligned, "WTSetCandidateNumber",
       [&] { return SCRInterface::RecognizeInit(misaligned, size, &kModel); }},
      {"init: one byte short", 20, LastError::kBufferTooSmall, "WTSetCandidateNumber",
       [&] { return SCRInterface::RecognizeInit(w, size - 1, &kModel); }},
      {"initEx: negative left", 10, LastError::kInvalidArgument, "SCRInterface::RecognizeInitEx",
       [&] { return SCRInterface::RecognizeInitEx(w, size, &kModel, -1, 0, 10, 10); }},
      {"initEx: empty area", 10, LastError::kInvalidArgument, "SCRInterface::RecognizeInitEx",
       [&] { return SCRInterface::RecognizeInitEx(w, size, &kModel, 0, 10, 10, 10); }},
      {"initEx: misaligned", 30, LastError::kInvalidArgument, "SCRInterface::RecognizeInitEx",
       [&] { return SCRInterface::RecognizeInitEx(misaligned, size, &kModel, 0, 0, 10, 10); }},
      {"initEx: too small", 20, LastError::kBufferTooSmall, "SCRInterface::RecognizeInitEx",
       [&] { return SCRInterface::RecognizeInitEx(w, 100, &kModel, 0, 0, 10, 10); }},
      {"range: no area", 27, LastError::kNullPointer, "SCRInterface::SetRange",
       [&] { return SCRInterface::SetRange(1, nullptr); }},
      {"normalize: no points", 10, LastError::kInvalidArgument, "SCRInterface::NormalizeData",
       [&] { return SCRInterface::NormalizeData(nullptr, 2, w); }},
      {"normalize: count 0", 10, LastError::kInvalidArgument, "SCRInterface::NormalizeData",
       [&] { return SCRInterface::NormalizeData(ink, 0, w); }},
      {"normalizeEx2: count 0", 10, LastError::kInvalidArgument, "SCRInterface::NormalizeDataEx2",
       [&] { return SCRInterface::NormalizeDataEx2(ink, 0, w); }},
      {"normalizeEx2: no area set", 90, LastError::kInvalidArgument, "SCRInterface::NormalizeDataEx2",
       [&] {
         // Area's marker leaves this field non-zero, so it is cleared to reach code 90. This
         // happens when the row runs, and the rows after it see the zero too.
         w->writeAreaSide = 0;
         return SCRInterface::NormalizeDataEx2(ink, 2, w);
       }},
      {"write area: no area", 27, LastError::kInvalidArgument, "SCRInterface::SetWriteArea",
       [&] { return SCRInterface::SetWriteArea(0, 0, 10, 10, 0, 0, nullptr); }},
      {"write area: empty", 27, LastError::kInvalidArgument, "SCRInterface::SetWriteArea",
       [&] { return SCRInterface::SetWriteArea(10, 0, 10, 10, 0, 0, w); }},
      {"slant 51", 10, LastError::kInvalidArgument, "SCRInterface::SetSlantAngle",
       [&] { return SCRInterface::SetSlantAngle(51, 0, w); }},
      {"slant -51", 10, LastError::kInvalidArgument, "SCRInterface::SetSlantAngle",
       [&] { return SCRInterface::SetSlantAngle(-51, 0, w); }},
      {"certainty 101", 10, LastError::kInvalidArgument, "SCRInterface::SetSlantAngle",
       [&] { return SCRInterface::SetSlantAngle(0, 101, w); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A known record before each call keeps the previous row's error from passing for this one's;
    // several neighbouring rows expect the same type and label.
    LastError::Record(LastError::kNone, "none");
    EXPECT_EQ(row.call(), row.code);
    EXPECT_EQ(LastError::Get(), row.type);
    EXPECT_STREQ(LastError::GetErrorFunctionName(), row.label);
  }
  // The limits themselves are accepted: -50, 50 and certainty 100 each lie one step inside a
  // refused row above.
  for (short slant : {-50, 50}) {
    EXPECT_EQ(SCRInterface::SetSlantAngle(slant, 100, w), 0);
    EXPECT_EQ(w->slantAngle, slant);
  }
}

TEST(SCRInterfaceTest, SetWriteAreaScalesAndMarksFullScreen) {
  Area area;
  // 9548 is the smallest size accepted; one byte less gives code 20 in the failure table.
  ASSERT_EQ(SCRInterface::RecognizeInit(area.work(), 9548, &kModel), 0);
  ASSERT_EQ(SCRInterface::SetWriteArea(0, 0, 200, 100, 7, 7, area.work()), 0);
  EXPECT_EQ(area.work()->fullScreen, 0);
  // The scale comes from the right edge, 1000, not from the width of 900: 100 * 254 / 1000 = 25.4
  // is cut to 25, and 500 becomes 127.
  ASSERT_EQ(SCRInterface::SetWriteArea(100, 0, 1000, 500, 7, 7, area.work()), 0);
  const short expected[4] = {25, 0, 254, 127};  // each * 254 / 1000
  EXPECT_EQ(0, std::memcmp(area.work()->writeArea, expected, sizeof expected));
  EXPECT_EQ(area.work()->writeAreaSide, 1000);
  // The first area left the flag at 0, so this call set it. RecognizeInitEx leaves it at 0 even
  // for a 4096 by 4096 area.
  EXPECT_EQ(area.work()->fullScreen, 1);
}

TEST(SCRInterfaceTest, TwoThreadsOnTheirOwnAreasKeepTheirOwnThresholds) {
  // Each thread sets its own writing area over and over and reads its thresholds back between:
  // were they process-wide, the other thread's area would show through.
  auto run = [](short side, unsigned short dot, unsigned short longLen, bool* ok) {
    Area area;
    // Testing *ok on every pass stops the loop at the first mismatch, so a later good pass cannot
    // overwrite the failure.
    for (int i = 0; i < 20000 && *ok; ++i) {
      SCRInterface::RecognizeInitEx(area.work(), 9548, &kModel, 0, 0, side, side);
      *ok = area.work()->dotSize == dot && area.work()->longStrokeLen == longLen;
    }
  };
  bool smallOk = true, largeOk = true;
  // The sides are chosen so that both checked thresholds differ between the threads: 100 gives 5
  // and 25, 254 gives 9 and 45.
  std::thread small(run, 100, 5, 25, &smallOk);
  std::thread large(run, 254, 9, 45, &largeOk);
  // Each thread writes its own flag, and both are joined before the flags are read.
  small.join();
  large.join();
  EXPECT_TRUE(smallOk);
  EXPECT_TRUE(largeOk);
}

TEST(SCRInterfaceTest, NormalizeDataConvertsInkInPlace) {
  Area area;
  // This sets writeAreaSide to 4096, the divisor of the Ex2 row: 2048 * 254 / 4096 = 127, and 1024
  // gives 63.5, cut to 63.
  ASSERT_EQ(SCRInterface::RecognizeInitEx(area.work(), 9548, &kModel, 0, 0, 4096, 4096), 0);
  struct Row {
    const char* name;
    bool ex2;
    std::vector<unsigned short> ink;
    // The result is two bytes per point, packed at the front of the same buffer. The stroke mark
    // (0xFFFF, 0) becomes 255, 0 and the end mark 255, 255.
    std::vector<unsigned char> expected;
  };
  // In the first row the smallest x and y, 10 and 20, are subtracted, so (30, 40) becomes (20,
  // 20). In the second, (1100, 600) less (100, 100) is (1000, 500), which scales to (254, 127).
  const Row rows[] = {
      {"small ink is moved to the origin", false, {10, 20, 30, 40, 0xFFFF, 0, 12, 22, 0xFFFF, 0xFFFF},
       {0, 0, 20, 20, 255, 0, 2, 2, 255, 255}},
      {"ink of 1000 units is scaled by 254 / 1000", false, {100, 100, 1100, 600, 0xFFFF, 0xFFFF},
       {0, 0, 254, 127, 255, 255}},
      {"only an ink end", false, {0xFFFF, 0xFFFF}, {255, 255}},
      {"Ex2 scales against the largest extent, without moving", true, {2048, 1024, 4096, 0, 0xFFFF, 0xFFFF},
       {127, 63, 254, 0, 255, 255}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Conversion overwrites its input, so each row works on a copy.
    std::vector<unsigned short> ink = row.ink;
    // The count is in pairs and includes the stroke and end marks.
    const long count = static_cast<long>(ink.size() / 2);
    ASSERT_EQ(row.ex2 ? SCRInterface::NormalizeDataEx2(ink.data(), count, area.work())
                      : SCRInterface::NormalizeData(ink.data(), count, area.work()),
              0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(ink.data());
    // The bytes fill only half of the buffer; what remains behind them is not checked.
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + row.expected.size()), row.expected);
  }
}

TEST(SCRRecogCommonTest, TransformFeatureVectorRoundsHalfAwayFromZeroAndClamps) {
  // Plan: one feature of value 1 times the matrix entry gives s directly, so s / 2^15 lands on the
  // half-way points; offset -65 shifts the result up by 65 before clamping.
  struct Row {
    const char* name;
    short entry, offset;
    signed char expected;
  };
  // The offset is subtracted after rounding and before clamping: 16384 / 32768 = 0.5 rounds to 1,
  // and 1 + 65 = 66. At the ends, 1 + 127 = 128 is held at 127, and -1 - 128 = -129 at -128.
  const Row rows[] = {
      {"just below a half", 16383, 0, 0},
      {"a half rounds up", 16384, 0, 1},
      {"minus just below a half", -16383, 0, 0},
      {"minus a half rounds away from zero", -16384, 0, -1},
      {"one and a half", 32767, 0, 1},  // 0.99997
      {"offset -65", 16384, -65, 66},
      {"clamped above", 32767, -127, 127},
      {"clamped below", -32768, 128, -128},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const unsigned char features[4] = {1, 0, 0, 0};
    const short matrix[4] = {row.entry, 0, 0, 0};
    // No row expects 99, so an output that is never written fails.
    signed char out = 99;
    EXPECT_EQ(HWR::SCRRecogCommon::TransformFeatureVector(features, 4, &out, 1, matrix, row.offset), 100);
    EXPECT_EQ(out, row.expected);
  }
  // 784 features of 255 times 32767 sum to 6.55e9: in 32 bits that wraps negative.
  const std::vector<unsigned char> features(784, 255);
  // The true quotient is about 199914, far above the range, so the clamp must give 127; a sum
  // wrapped to a negative value would not.
  const std::vector<short> matrix(784, 32767);
  signed char out = 0;
  HWR::SCRRecogCommon::TransformFeatureVector(features.data(), 784, &out, 1, matrix.data(), 0);
  EXPECT_EQ(out, 127);
  // Rows are the input length rounded up to 4 apart: with 5 inputs, row 1 starts at entry 8.
  const unsigned char five[5] = {1, 1, 1, 1, 1};
  std::vector<short> padded(16, 0);
  padded[8] = padded[12] = 32767;  // row 1: 32767 at input 0 and at input 4
  padded[5] = 30000;               // padding of row 0: never read
  signed char pair[2] = {0, 0};
  HWR::SCRRecogCommon::TransformFeatureVector(five, 5, pair, 2, padded.data(), 0);
  EXPECT_EQ(pair[0], 0);
  // Both entries of row 1 count: 2 * 32767 / 32768 = 1.99994 rounds to 2, while either one alone
  // would give 1.
  EXPECT_EQ(pair[1], 2);
}

}  // namespace
