// The beautify call from handwriting to outline list.
#include "calligraphy/engine/beautify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "allocation_counter.h"
#include "calligraphy/engine/mem_pool.h"
#include "calligraphy/engine/style_database.h"
#include "calligraphy/tests/handwriting.h"
#include "segment_helpers.h"
#include "style_db_fixture.h"

namespace {

class BeautifyTest : public StyledEngineTest {
 protected:
  struct Call {
    uint16_t result = 0;
    int bytes = -1;
    std::vector<uint16_t> out;
  };
  Call beautify(std::vector<uint16_t>& points, size_t capacity = kCbResultBytes) {
    Call c;
    c.out.assign(capacity / 2 + 8, 0xABCD);
    c.result = CbeBeautifyHwrInto(points.data(), int(points.size() / 2), block(), c.out.data(), &c.bytes,
                                  capacity);
    return c;
  }
};

// Every outline closes within a unit and the list ends where the byte count says.
void expectWellFormed(const std::vector<uint16_t>& out, int bytes) {
  ASSERT_GE(bytes, 4);
  const size_t values = size_t(bytes) / 2;
  EXPECT_EQ(out[values - 2], 0xFFFF);
  EXPECT_EQ(out[values - 1], 0xFFFF);
  size_t start = 0;
  for (size_t p = 0; p + 2 < values;) {
    if (out[p] == 0xFFFF) {
      if (p > start) ExpectClosedOutline(&out[start], int((p - start) / 8), 1);
      p += 2;
      start = p;
    } else {
      p += 8;
    }
  }
}

TEST_F(BeautifyTest, GeneratedCharactersInStyles25And18) {
  for (int style : {25, 18}) {
    ASSERT_EQ(CbSetStyle(style, block()), 0);
    for (Glyph glyph : kAllGlyphs) {
      SCOPED_TRACE(std::string(GlyphName(glyph)) + " style " + std::to_string(style));
      PenSampling pen;
      pen.size = 500;
      std::vector<uint16_t> points = WriteGlyph(glyph, pen).withEnd();
      const Call c = beautify(points);
      ASSERT_EQ(c.result, 0);
      expectWellFormed(c.out, c.bytes);
      EXPECT_GT(block()->style.resultMarker, 0) << "the segment count";
      EXPECT_EQ(cb_check_mempool_point(), 0u);
    }
  }
}

TEST_F(BeautifyTest, NoHeapAllocationOnTheMainPath) {
  PenSampling pen;
  std::vector<uint16_t> points = WriteGlyph(Glyph::kYong, pen).withEnd();
  std::vector<uint16_t> out(kCbResultBytes / 2);
  int bytes = 0;
  StartCountingAllocations();
  std::vector<int> probe(3);
  ASSERT_EQ(StopCountingAllocations(), 1) << "the counter sees allocations";
  StartCountingAllocations();
  const uint16_t result = CbBeautifyHwr(points.data(), int(points.size() / 2), block(), out.data(), &bytes);
  EXPECT_EQ(StopCountingAllocations(), 0);
  EXPECT_EQ(result, 0);
}

TEST_F(BeautifyTest, DotLittleWordsAndScaling) {
  // A box within p4 / 2 = 50 in both directions: the dot of radius 25 about the first point.
  std::vector<uint16_t> dot = {300, 300, 320, 340, 0xFFFF, 0, 0xFFFF, 0xFFFF};
  Call c = beautify(dot);
  EXPECT_EQ(c.result, 0);
  EXPECT_EQ(c.bytes, 72);
  EXPECT_EQ(c.out[0], 325);
  EXPECT_EQ(block()->style.resultMarker, 4);

  // A little word (below 2 x 38 in both directions) with the little-stroke flag set: enlarged to
  // 6 x 38 at 2048, drawn, and the outline scaled back into the word's own box.
  ASSERT_EQ(CbSetDealLittleStrokeFlag(1, block()), 0);
  std::vector<uint16_t> little = {400, 400, 430, 401, 460, 402, 0xFFFF, 0,
                                  430, 380, 431, 410, 432, 440, 0xFFFF, 0, 0xFFFF, 0xFFFF};
  c = beautify(little);
  ASSERT_EQ(c.result, 0);
  expectWellFormed(c.out, c.bytes);
  EXPECT_EQ(little[0], 2048) << "the caller's list is left enlarged";
  EXPECT_EQ(little[4], 2048 + 228) << "e = 60: s = 228 / 60, 60 x s = 228";
  for (int v = 0; v + 1 < c.bytes / 2; v += 2) {
    if (c.out[v] == 0xFFFF) continue;
    EXPECT_GE(c.out[v], 400 - 1);  // the box's own corner (the pen reaches a little beyond)
    EXPECT_LT(c.out[v], 520);
    EXPECT_GE(c.out[v + 1], 380 - 1);
    EXPECT_LT(c.out[v + 1], 500);
  }
  // A word of extent 1 (e at most 1) is not scaled; p4 / 2 keeps it a dot here, so widen the
  // pen's dot test out of the way with a tiny p4.
  ASSERT_EQ(CbSetStyleParam(4, 1, block()), 0);
  std::vector<uint16_t> speck = {500, 500, 501, 500, 0xFFFF, 0, 0xFFFF, 0xFFFF};
  c = beautify(speck);
  EXPECT_EQ(speck[0], 500);
  EXPECT_EQ(speck[2], 501);
}

TEST_F(BeautifyTest, ModesAndStylesThatTakeOtherPaths) {
  PenSampling pen;
  // Mode 2: the fitted centre lines; the result marker is not touched.
  block()->style.resultMarker = 77;
  ASSERT_EQ(CbSetBeautifyMode(2, block()), 0);
  std::vector<uint16_t> points = WriteGlyph(Glyph::kShi, pen).withEnd();
  Call c = beautify(points);
  EXPECT_EQ(c.result, 0);
  EXPECT_EQ(block()->style.resultMarker, 77);
  EXPECT_EQ(c.bytes, 16 * 2 + 4 * 3) << "one cubic a straight stroke";
  ASSERT_EQ(CbSetBeautifyMode(0, block()), 0);

  // Style 39 goes through the segments without preprocessing: the count after it is the input's.
  ASSERT_EQ(CbSetStyle(39, block()), 0);
  points = WriteGlyph(Glyph::kShi, pen).withEnd();
  c = beautify(points);
  EXPECT_EQ(c.result, 0);
  EXPECT_EQ(block()->style.pointCountAfterPreprocess, points.size() / 2);
  expectWellFormed(c.out, c.bytes);

  // A contour style without the contour engine installed: marker 1, result 0, the empty list.
  ASSERT_EQ(CbSetStyle(34, block()), 0);
  points = WriteGlyph(Glyph::kShi, pen).withEnd();
  c = beautify(points);
  EXPECT_EQ(c.result, 0);
  EXPECT_EQ(block()->style.resultMarker, 1);
  EXPECT_EQ(c.bytes, 4);

  // Style 31 adds the outer outline.
  ASSERT_EQ(CbSetStyle(31, block()), 0);
  points = WriteGlyph(Glyph::kShi, pen).withEnd();
  c = beautify(points);
  EXPECT_EQ(c.result, 0);
  bool separator = false;
  for (int v = 0; v + 1 < c.bytes / 2; v += 2) separator |= c.out[v] == 0xFFFF && c.out[v + 1] == 7;
  EXPECT_TRUE(separator);
}

TEST_F(BeautifyTest, FailuresLeaveThePoolAndTheOutputAlone) {
  PenSampling pen;
  std::vector<uint16_t> points = WriteGlyph(Glyph::kYong, pen).withEnd();
  void* hog = nullptr;
  const int taken = cb_malloc_new(&hog, kCbPoolSize - 100000);
  testing::internal::CaptureStdout();
  Call c = beautify(points);
  const std::string first = testing::internal::GetCapturedStdout();
  EXPECT_EQ(c.result, kCbPoolExhausted);
  EXPECT_EQ(c.bytes, -1);
  EXPECT_EQ(c.out[0], 0xABCD);
  EXPECT_EQ(cb_check_mempool_point(), unsigned(taken)) << "the call gave back what it took";
  EXPECT_EQ(first.rfind("beautifyHwr begin, memory pool leaked! ", 0), 0u) << first;
  cb_free(unsigned(taken));

  testing::internal::CaptureStdout();
  points = WriteGlyph(Glyph::kYong, pen).withEnd();
  c = beautify(points);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no leak after the failure";
  EXPECT_EQ(c.result, 0);

  // Output room for part of the result: the outlines that fit whole, ended, and 15.
  const Call whole = c;
  points = WriteGlyph(Glyph::kYong, pen).withEnd();
  c = beautify(points, size_t(whole.bytes) - 40);
  EXPECT_EQ(c.result, kCbListFull);
  expectWellFormed(c.out, c.bytes);
  EXPECT_LE(c.bytes, whole.bytes - 40);

  // No style database: nothing to draw with.
  InitGlobalRam(nullptr);
  EXPECT_EQ(CbBeautifyHwr(points.data(), 4, nullptr, c.out.data(), &c.bytes), kCbNoBlock);
}

TEST(DistortLevelTest, TuningTable) {
  struct Row {
    int level;
    uint16_t p0, p1, p3;
    int slant;
    CbeDistortTuning expected;
  } rows[] = {
      {0, 4, 5, 16, 1, {0, 0, 0, 0}},
      {1, 4, 5, 16, 1, {3, 4, 14, 0}},
      {1, 1, 1, 2, 2, {0, 0, 0, 0}},
      {2, 4, 5, 16, 1, {4, 5, 16, 1}},
      {3, 4, 5, 16, 2, {6, 7, 20, 2}},
      {3, 1, 1, 1, 2, {3, 3, 5, 2}},
      {3, 65535, 65534, 65533, 1, {1, 0, 1, 1}},  // the additions wrap before the comparison
      {4, 0, 0, 0, 1, {6, 8, 20, 1}},
      {9, 4, 5, 16, 1, {4, 5, 16, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    const CbeDistortTuning t = CbeTuneByDistortLevel(row.level, row.p0, row.p1, row.p3, row.slant);
    EXPECT_EQ(t.p0, row.expected.p0);
    EXPECT_EQ(t.p1, row.expected.p1);
    EXPECT_EQ(t.p3, row.expected.p3);
    EXPECT_EQ(t.slant, row.expected.slant);
  }
}

}  // namespace
