// Point-list walks, byte routines, the Bernstein basis and MyArray growth.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calligraphy/engine/bernstein.h"
#include "byte_utils.h"
#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/my_array.h"
#include "point_utils.h"
#include "engine_fixture.h"

namespace {

using PointUtilsTest = EngineTest;

// An x of M makes a pair a marker instead of a point: {M, 0} closes a stroke and {M, M} closes the
// list. M also stands as the minimum of a box that met no point, with 0 as its maximum.
constexpr uint16_t M = 0xFFFF;

TEST_F(PointUtilsTest, BoundingBoxes) {
  struct Row {
    const char* name;
    std::vector<uint16_t> list;
    int valueCount;  // -1: the whole list
    stBoundBoxCbe box;
  };
  // The first row reads (10, 20), (30, 5) and (7, 40), so x spans 7 to 30 and y 5 to 40. An axis
  // whose minimum and maximum coincide has its maximum raised by one: the second row gives x 50 to
  // 51 but leaves y at 1 to 9.
  const Row rows[] = {
      {"two strokes, stroke ends skipped", {10, 20, 30, 5, M, 0, 7, 40, M, 0, M, M}, -1, {7, 30, 5, 40}},
      {"one x for all points gives width 1", {50, 1, 50, 9, M, 0}, -1, {50, 51, 1, 9}},
      {"one point gives a 1 x 1 box", {3, 4, M, 0}, -1, {3, 4, 4, 5}},
      {"the list end stops the walk", {10, 10, M, M, 500, 500}, -1, {10, 11, 10, 11}},
      {"the count stops the walk", {10, 10, 500, 600}, 2, {10, 11, 10, 11}},
      // A count of 3 still covers the first value of the second pair, so that pair is read.
      {"an odd count reads the pair it starts", {10, 10, 500, 600, 7, 7}, 3, {10, 500, 10, 600}},
      {"count 0 keeps the empty box", {10, 10}, 0, {M, 0, M, 0}},
      {"a lone stroke end keeps the empty box", {M, 0}, -1, {M, 0, M, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stBoundBoxCbe box{};
    ComputeBoundBox(&box, row.list.data(),
                    row.valueCount < 0 ? static_cast<int>(row.list.size()) : row.valueCount);
    EXPECT_EQ(box.minX, row.box.minX);
    EXPECT_EQ(box.maxX, row.box.maxX);
    EXPECT_EQ(box.minY, row.box.minY);
    EXPECT_EQ(box.maxY, row.box.maxY);
  }
}

TEST_F(PointUtilsTest, CalBoundingBoxSkipsEveryMarker) {
  // The count here is in pairs, 5 for these ten values, while ComputeBoundBox counts single
  // values. {M, 7} is skipped as well, so x alone decides what a marker is.
  const uint16_t list[] = {10, 20, M, 0, 30, 5, M, 7, 2, 40};
  uint16_t x0, y0, x1, y1;
  EXPECT_EQ(CbeCalBoundingBox(list, 5, &x0, &y0, &x1, &y1), 0);
  EXPECT_EQ(x0, 2);
  EXPECT_EQ(y0, 5);
  EXPECT_EQ(x1, 30);
  EXPECT_EQ(y1, 40);
  // With no pairs the four results are still written, replacing those of the call before.
  EXPECT_EQ(CbeCalBoundingBox(list, 0, &x0, &y0, &x1, &y1), 0);
  EXPECT_EQ(x0, M);
  EXPECT_EQ(y0, M);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 0);
}

TEST_F(PointUtilsTest, LittleWords) {
  // At the default density 38 a word is little when both extents are below 76.
  const uint16_t small[] = {100, 100, 175, 175, M, 0, M, M};
  // The x extent is 176 - 100 = 76, which just reaches the limit; one such axis is enough,
  // although y spans only 20.
  const uint16_t wide[] = {100, 100, 176, 120, M, 0, M, M};
  const uint16_t empty[] = {M, M};
  EXPECT_EQ(IsLittleStrokeWord(small, 8), 1);
  EXPECT_EQ(IsLittleStrokeWord(wide, 8), 0);
  EXPECT_EQ(IsLittleStrokeWord(empty, 2), 1);
  EXPECT_EQ(IsLittleStrokeWord(empty, 0), 1);
  // Any nonzero argument such as 5 reads back as 1. While the flag is set, the wide word counts as
  // little whatever its extents.
  EXPECT_EQ(SetForceDealWithLittleStrokeFlag(5), 1);
  EXPECT_EQ(IsForceDealWithLittleStroke(), 1);
  EXPECT_EQ(IsLittleStrokeWord(wide, 8), 1);
  EXPECT_EQ(SetForceDealWithLittleStrokeFlag(0), 0);
  EXPECT_EQ(IsLittleStrokeWord(wide, 8), 0);
}

TEST_F(PointUtilsTest, StrokeCountsAndChordLength) {
  const uint16_t list[] = {0, 0, 3, 4, 6, 8, M, 0, 1, 1, M, 0, M, M};
  // Only {M, 0} pairs are counted: seven pairs hold two, the first three hold none, so an unclosed
  // stroke adds nothing.
  EXPECT_EQ(CbeGetStrokeNum(list, 7), 2);
  EXPECT_EQ(CbeGetStrokeNum(list, 3), 0);
  // No count is passed, so the walk relies on a marker to stop it.
  EXPECT_EQ(CbeGetStrokePointNum(list), 3);
  // Two 3-4-5 legs.
  EXPECT_FLOAT_EQ(CalChordLength(list, 3), 10.0f);
  EXPECT_EQ(CalChordLength(list, 1), 0.0f);
  float x = 3.0f, y = -4.0f;
  normalized2f(&x, &y);
  EXPECT_FLOAT_EQ(x, 0.6f);
  EXPECT_FLOAT_EQ(y, -0.8f);
  float zx = 0.0f, zy = 0.0f;
  // A zero vector has no direction and must come back unchanged, not as NaN from a division by its
  // length.
  normalized2f(&zx, &zy);
  EXPECT_EQ(zx, 0.0f);
  EXPECT_EQ(zy, 0.0f);
}

TEST(ByteUtilsTest, CountsOfZeroAndBelowDoNothing) {
  char buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Only the low byte of 0x1AB is stored. The casts below are needed where char is signed, as 0xAB
  // would then compare as 171 against -85.
  cb_memset(buffer, 0x1AB, 3);
  EXPECT_EQ(buffer[0], static_cast<char>(0xAB));
  EXPECT_EQ(buffer[2], static_cast<char>(0xAB));
  EXPECT_EQ(buffer[3], 4);
  cb_memset(buffer, 0, 0);
  EXPECT_EQ(buffer[0], static_cast<char>(0xAB));
  const char source[4] = {'a', 'b', 'c', 'd'};
  cb_memcpy(buffer + 4, source, 2);
  EXPECT_EQ(buffer[4], 'a');
  EXPECT_EQ(buffer[5], 'b');
  EXPECT_EQ(buffer[6], 7);
  // A negative count has to be tested as a signed number; turned into a size it would become a
  // huge copy.
  cb_memcpy(buffer, source, -3);
  EXPECT_EQ(buffer[0], static_cast<char>(0xAB));
  EXPECT_EQ(cb_strlen("cbdb"), 4);
  EXPECT_EQ(cb_strlen(""), 0);
}

TEST(BernsteinTest, ValuesAndPartitionOfUnity) {
  EXPECT_FLOAT_EQ(B0(0.5f), 0.125f);
  EXPECT_FLOAT_EQ(B1(0.5f), 0.375f);
  EXPECT_FLOAT_EQ(B2(0.5f), 0.375f);
  EXPECT_FLOAT_EQ(B3(0.5f), 0.125f);
  EXPECT_EQ(B0(0.0f), 1.0f);
  EXPECT_EQ(B3(1.0f), 1.0f);
  // The sum is compared with a tolerance because the four weights are rounded separately.
  for (float t : {0.1f, 0.25f, 0.7f, 0.95f}) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(B0(t) + B1(t) + B2(t) + B3(t), 1.0f, 1e-6f);
  }
}

// An element of several ints shows that indexing and growth go by element size; h, the last
// member, is read back at the end.
struct Point16 {
  int x, y, w, h;
};

TEST(MyArrayTest, GrowsToTwiceTheIndex) {
  MyArray<Point16> points;
  points[3] = {1, 2, 3, 4};
  EXPECT_EQ(points.capacity, 6u) << "an index beyond an empty array";
  MyArray<int> values;
  for (unsigned i = 0; i < 4; ++i) values[i] = static_cast<int>(10 + i);
  ASSERT_EQ(values.capacity, 4u) << "indexes 0..3 grow to 1, 2, 4";
  values[4] = 14;
  EXPECT_EQ(values.capacity, 8u) << "twice the index, not the capacity";
  MyArray<int> other;
  for (unsigned i = 0; i < 4; ++i) other[i] = static_cast<int>(i);
  // Doubling the capacity of 4 would give 8, too small for index 100, so the new size comes from
  // the index.
  other[100] = 100;
  EXPECT_EQ(other.capacity, 200u);
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(other[i], static_cast<int>(i)) << "kept on growth";
  EXPECT_EQ(values[0], 10);
  EXPECT_EQ(values[4], 14);
  EXPECT_EQ(points[3].h, 4);
  values.release();
  EXPECT_EQ(values.capacity, 0u);
  EXPECT_EQ(values.data, nullptr);
}

}  // namespace
