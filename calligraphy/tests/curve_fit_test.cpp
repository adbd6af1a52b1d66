// The stroke fitter.
#include "engine/curve_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cubic_helpers.h"
#include "engine/mem_pool.h"
#include "engine_fixture.h"
#include "handwriting.h"

namespace {

using CurveFitTest = EngineTest;

struct Fitted {
  int result = 0;
  int position = 0;
  std::vector<uint16_t> out;
  int cubics = 0, markers = 0;
};

Fitted fit(std::vector<uint16_t> list, size_t capacity = 1 << 20) {
  list.push_back(0xFFFF);
  list.push_back(0xFFFF);
  Fitted f;
  f.out.assign(capacity / 2 + 16, 0xABCD);
  f.result = FitCurveEx(f.out.data(), &f.position, 100.0f, list.data(), int(list.size() / 2), capacity);
  for (int p = 0; p < f.position / 2;) {
    if (f.out[p] == 0xFFFF) {
      ++f.markers;
      p += 2;
    } else {
      ++f.cubics;
      p += 8;
    }
  }
  return f;
}

TEST_F(CurveFitTest, ShortStrokesAreWrittenWithoutFitting) {
  struct Row {
    const char* name;
    std::vector<uint16_t> stroke;
    std::vector<uint16_t> expected;
  } rows[] = {
      {"one point: four copies", {50, 60}, {50, 60, 50, 60, 50, 60, 50, 60}},
      {"two points: P, P, Q, Q", {50, 60, 70, 60}, {50, 60, 50, 60, 70, 60, 70, 60}},
      {"three points of length 30: P, Q, Q, R", {10, 10, 25, 10, 40, 10},
       {10, 10, 25, 10, 25, 10, 40, 10}},
      {"four points: themselves", {10, 10, 20, 12, 30, 11, 40, 10}, {10, 10, 20, 12, 30, 11, 40, 10}},
      {"an empty stroke: its marker only", {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint16_t> list = row.stroke;
    list.insert(list.end(), {0xFFFF, 0});
    const Fitted f = fit(list);
    EXPECT_EQ(f.result, 0);
    std::vector<uint16_t> expected = row.expected;
    expected.insert(expected.end(), {0xFFFF, 0, 0xFFFF, 0xFFFF});
    EXPECT_EQ(std::vector<uint16_t>(f.out.begin(), f.out.begin() + f.position / 2), expected);
    EXPECT_EQ(f.out[f.position / 2], 0xABCD);
  }
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(CurveFitTest, ToleranceGrowsWithLength) {
  EXPECT_FLOAT_EQ(CbeFitTolerance(100.0f, 500.0f), 50.5f);
  EXPECT_FLOAT_EQ(CbeFitTolerance(100.0f, 20.0f), 2.98f);
  EXPECT_FLOAT_EQ(CbeFitTolerance(100.0f, 0.0f), 1.0f) << "at least 1";
  EXPECT_FLOAT_EQ(CbeFitTolerance(100.0f, 5000.0f), 100.0f);
}

TEST_F(CurveFitTest, StraightAndCurvedStrokes) {
  // A straight stroke of any length: one cubic from its first to its last point.
  for (int length : {60, 400, 3000}) {
    SCOPED_TRACE(length);
    std::vector<uint16_t> list;
    for (int x = 0; x <= length; x += 7) list.insert(list.end(), {uint16_t(100 + x), 200});
    list.insert(list.end(), {uint16_t(100 + length), 200, 0xFFFF, 0});
    const Fitted f = fit(list);
    ASSERT_EQ(f.result, 0);
    EXPECT_EQ(f.cubics, 1);
    EXPECT_EQ(f.out[0], 100);
    EXPECT_EQ(f.out[6], 100 + length);
    for (int k = 1; k < 8; k += 2) EXPECT_EQ(f.out[k], 200);
  }

  // A generated character: every stroke fitted, the position counts what was written, the fit
  // stays near the pen path.
  PenSampling pen;
  const Handwriting hw = WriteGlyph(Glyph::kXin, pen);
  const Fitted f = fit(hw.list);
  ASSERT_EQ(f.result, 0);
  EXPECT_EQ(f.markers, hw.strokeCount + 1);
  EXPECT_EQ(f.position, 16 * f.cubics + 4 * f.markers);
  EXPECT_GT(f.cubics, hw.strokeCount) << "the lying hook needs more than one cubic";
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(CurveFitTest, BoundedByPoolAndOutput) {
  PenSampling pen;
  const Handwriting hw = WriteGlyph(Glyph::kYong, pen);
  const Fitted whole = fit(hw.list);
  ASSERT_EQ(whole.result, 0);
  // Room for less than the whole: the strokes that fit whole, then the end marker.
  const Fitted cut = fit(hw.list, size_t(whole.position) - 8);
  EXPECT_EQ(cut.result, kCbListFull);
  ASSERT_GE(cut.position, 4);
  EXPECT_LE(size_t(cut.position), size_t(whole.position) - 8);
  EXPECT_EQ(cut.out[cut.position / 2 - 3], 0) << "the last stroke is whole";
  EXPECT_EQ(cut.out[cut.position / 2 - 1], 0xFFFF);
  for (int p = 0; p < cut.position / 2 - 2; ++p) EXPECT_EQ(cut.out[p], whole.out[p]) << p;
  EXPECT_EQ(cut.out[(whole.position - 8) / 2], 0xABCD);

  void* hog = nullptr;
  const int taken = cb_malloc_new(&hog, kCbPoolSize - 1000);
  const Fitted starved = fit(hw.list);
  EXPECT_EQ(starved.result, kCbNoBlock);
  EXPECT_EQ(starved.position, 0);
  cb_free(unsigned(taken));
}

// The fitter's output on the handwriting fixtures, pinned as a checksum of the bytes written: the
// options that the smoothing operations add to the piece fit must leave the plain fit untouched.
TEST_F(CurveFitTest, OutputOnTheHandwritingFixturesIsPinned) {
  std::vector<std::vector<uint16_t>> lists;
  for (const Glyph glyph : kAllGlyphs) {
    for (const PenSampling& pen : {PenSampling{}, PenSampling{40, 60, 900, 3.0, 1.2, 7}, PenSampling{10, 10, 90, 2.0, 0.3, 3}})
      lists.push_back(WriteGlyph(glyph, pen).list);
  }
  // A zigzag longer than 1000 units: the pieces' own tolerance.
  lists.emplace_back();
  for (int i = 0; i < 40; ++i) lists.back().insert(lists.back().end(), {uint16_t(100 + (i % 2) * 90), uint16_t(100 + 7 * i)});
  lists.back().insert(lists.back().end(), {0xFFFF, 0});

  uint64_t hash = 1469598103934665603ull;  // FNV-1a over the bytes of every fitted list
  for (const auto& list : lists) {
    const Fitted f = fit(list);
    ASSERT_EQ(f.result, 0);
    for (int k = 0; k < f.position / 2; ++k) {
      for (const uint8_t byte : {uint8_t(f.out[k] & 0xFF), uint8_t(f.out[k] >> 8)}) hash = (hash ^ byte) * 1099511628211ull;
    }
  }
  EXPECT_EQ(hash, 0x8139845ea0c8db5aull) << std::hex << hash;
}

TEST_F(CurveFitTest, LongStrokeStaysInItsBuffer) {
  // A zigzag of about 130,000 units densifies past the 32,768-point buffer.
  std::vector<uint16_t> list;
  for (int i = 0; i < 650; ++i) list.insert(list.end(), {uint16_t(100 + (i % 2) * 200), uint16_t(100 + i)});
  list.insert(list.end(), {0xFFFF, 0});
  const Fitted f = fit(list);
  EXPECT_EQ(f.result, 0);
  EXPECT_GT(f.cubics, 0);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

}  // namespace

namespace {

TEST(CurveFitShapesTest, LineCrossAndPolyline) {
  uint16_t out[8];
  CreateLineShapeBezier(out, {100, 100}, {1, 0});
  EXPECT_EQ(std::vector<uint16_t>(out, out + 8), (std::vector<uint16_t>{100, 100, 106, 100, 113, 100, 120, 100}));
  CreateCrossShapeBezier(out, {100, 100}, {1, 0});
  EXPECT_EQ(std::vector<uint16_t>(out, out + 8), (std::vector<uint16_t>{100, 90, 100, 95, 100, 105, 100, 110}));
  // Fitted coordinates keep the low 16 bits of their truncation: -5 wraps to 65531.
  CreateCrossShapeBezier(out, {5, 5}, {0, 1});
  EXPECT_EQ(out[0], 15);
  EXPECT_EQ(out[6], 65531);
  const Point2us run[] = {{0, 0}, {3, 4}, {3, 10}};
  EXPECT_FLOAT_EQ(CalPolylineLength(run, 3), 11.0f);
}

}  // namespace
