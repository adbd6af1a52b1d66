// The outer outline and the dot outline.
#include "outer_outline.h"

#include <gtest/gtest.h>

#include <vector>

#include "cubic_helpers.h"
#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"

namespace {

using OuterOutlineTest = EngineTest;

void append(std::vector<uint16_t>* list, const stPointCbe& c) {
  list->insert(list->end(), values(c), values(c) + 8);
}

// The square (100, 100)-(200, 200) drawn right, down, left, up: four straight cubics.
std::vector<uint16_t> squareList() {
  std::vector<uint16_t> list;
  append(&list, cubic(100, 100, 133, 100, 166, 100, 200, 100));
  append(&list, cubic(200, 100, 200, 133, 200, 166, 200, 200));
  append(&list, cubic(200, 200, 166, 200, 133, 200, 100, 200));
  append(&list, cubic(100, 200, 100, 166, 100, 133, 100, 100));
  list.insert(list.end(), {0xFFFF, 0, 0xFFFF, 0xFFFF});
  return list;
}

TEST_F(OuterOutlineTest, SquareGetsAnOffsetCopyAfterTheSeparator) {
  std::vector<uint16_t> list = squareList();
  const std::vector<uint16_t> original = list;
  int bytes = int(list.size() * 2);  // 72
  list.resize(4096, 0xABCD);
  EXPECT_EQ(CbAnalyzeDengJuOutline(block(), list.data(), &bytes, list.size() * 2), 0);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
  // 16 points and a marker appended, and a new end marker: 4 x 17 + 4 bytes more.
  EXPECT_EQ(bytes, 72 + 72);
  for (size_t k = 0; k + 2 < original.size(); ++k) EXPECT_EQ(list[k], original[k]) << k;
  EXPECT_EQ(list[34], 0xFFFF);
  EXPECT_EQ(list[35], 7) << "the old end marker is the separator";
  // b = trunc(0.2 x 38) = 7 to the left of the drawing direction (outward here); the corners
  // move along the diagonal by 7 / sqrt 2, truncated to 4.
  const stPointCbe expected[] = {
      cubic(96, 96, 133, 93, 166, 93, 204, 96),
      cubic(204, 96, 207, 133, 207, 166, 204, 204),
      cubic(204, 204, 166, 207, 133, 207, 96, 204),
      cubic(96, 204, 93, 166, 93, 133, 96, 96),
  };
  const auto* copy = reinterpret_cast<const stPointCbe*>(list.data() + 36);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    expectCubic(copy[i], expected[i]);
  }
  EXPECT_EQ(list[68], 0xFFFF);
  EXPECT_EQ(list[69], 0);
  EXPECT_EQ(list[70], 0xFFFF);
  EXPECT_EQ(list[71], 0xFFFF);
  EXPECT_EQ(list[72], 0xABCD);
}

TEST_F(OuterOutlineTest, CapacityPoolAndEmptyLists) {
  // Room for the new end marker but not for the copy: the list is closed with no copy.
  std::vector<uint16_t> list = squareList();
  int bytes = 72;
  list.resize(38, 0xABCD);
  EXPECT_EQ(CbAnalyzeDengJuOutline(block(), list.data(), &bytes, 76), kCbListFull);
  EXPECT_EQ(bytes, 76);
  EXPECT_EQ(list[35], 7);
  EXPECT_EQ(list[36], 0xFFFF);
  EXPECT_EQ(list[37], 0xFFFF);
  // No room even for that: untouched.
  list = squareList();
  bytes = 72;
  EXPECT_EQ(CbAnalyzeDengJuOutline(block(), list.data(), &bytes, 72), kCbListFull);
  EXPECT_EQ(bytes, 72);
  EXPECT_EQ(list, squareList());

  // A list without cubics keeps only the separator change and a new end marker.
  std::vector<uint16_t> empty = {0xFFFF, 0xFFFF, 0xABCD, 0xABCD};
  bytes = 4;
  EXPECT_EQ(CbAnalyzeDengJuOutline(block(), empty.data(), &bytes, 8), 0);
  EXPECT_EQ(bytes, 8);
  EXPECT_EQ(empty, (std::vector<uint16_t>{0xFFFF, 7, 0xFFFF, 0xFFFF}));

  // An outline longer than the 2,048 points of a block gets no copy; the next one still does.
  std::vector<uint16_t> longList;
  for (int i = 0; i < 512; ++i) append(&longList, cubic(10, 10, 20, 10, 30, 10, 40, 10));
  longList.insert(longList.end(), {0xFFFF, 0});  // 2,049 points with its marker
  const std::vector<uint16_t> square = squareList();
  longList.insert(longList.end(), square.begin(), square.end());
  bytes = int(longList.size() * 2);
  const int before = bytes;
  longList.resize(longList.size() + 200, 0xABCD);
  EXPECT_EQ(CbAnalyzeDengJuOutline(block(), longList.data(), &bytes, longList.size() * 2), 0);
  EXPECT_EQ(bytes, before + 72) << "the square's copy only";

  // Pool refusals: the scratch (9), the outline block (2), the block for the moved points (the
  // walk ends, the list is closed without copies, result 0).
  struct Row {
    const char* name;
    unsigned leave;  // pool bytes left free
    int result;
    int bytes;
  } rows[] = {
      {"no scratch", 40, kCbPoolExhausted, 72},
      {"no outline block", 80 + 4000, kCbNoBlock, 72},
      {"no moved-points block", 80 + 8200 + 4000, 0, 76},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    void* hog = nullptr;
    const int taken = cb_malloc_new(&hog, kCbPoolSize - 16 - row.leave);
    ASSERT_NE(hog, nullptr);
    list = squareList();
    list.resize(200, 0xABCD);
    bytes = 72;
    EXPECT_EQ(CbAnalyzeDengJuOutline(block(), list.data(), &bytes, 400), row.result);
    EXPECT_EQ(bytes, row.bytes);
    EXPECT_EQ(cb_check_mempool_point(), unsigned(taken)) << "every block goes back";
    cb_free(unsigned(taken));
  }
}

TEST_F(OuterOutlineTest, MovedPointsAtSpikesBulgesAndNeighbours) {
  // Out along a line and straight back: the tip's unit directions cancel, so it moves by b
  // across the line (left of the way back) instead of staying put.
  const Point2us spike[] = {{100, 100}, {133, 100}, {166, 100}, {200, 100},
                            {200, 100}, {166, 100}, {133, 100}, {100, 100}};
  uint16_t x = 0, y = 0;
  MovePoint(&x, &y, spike, 8, 3, 7, 2);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 107);

  // An inner point of a code-5 cubic moves by b toward the side it bulges to.
  const Point2us bulge[] = {{0, 0}, {10, 10}, {20, 10}, {30, 10}};
  MovePoint(&x, &y, bulge, 4, 1, 7, 5);
  // T = M + 2b h = (15, 5) + 14 (5, -15) = (85, -205): from (10, 10) by 7 toward it.
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 3);

  // Neighbour search skips equal points and wraps round.
  const Point2us ring[] = {{5, 5}, {5, 5}, {9, 9}, {7, 7}, {5, 5}};
  GetPrevNonequalPoint(&x, &y, ring, 5, 5, 5, 1);
  EXPECT_EQ(x, 7);
  GetNextNonequalPoint(&x, &y, ring, 5, 5, 5, 4);
  EXPECT_EQ(x, 9);
  const Point2us same[] = {{5, 5}, {5, 5}, {5, 5}};
  GetNextNonequalPoint(&x, &y, same, 3, 5, 5, 1);
  EXPECT_EQ(x, 5);

  // A point at the canvas edge clamps at 0.
  const Point2us edge[] = {{2, 2}, {50, 2}, {50, 50}, {2, 50}, {2, 50}, {2, 2}, {2, 2}, {2, 2}};
  MovePoint(&x, &y, edge, 8, 1, 7, 2);
  EXPECT_EQ(y, 0);
}

TEST_F(OuterOutlineTest, CircleOfTheDot) {
  struct Row {
    const char* name;
    int a;
    uint16_t cx, cy;
    int r, k;
  } rows[] = {
      {"a = 1: radius and handle at least 1", 1, 100, 100, 1, 1},
      {"a = 40: r = 20, k = trunc(20 x 0.5522) = 11", 40, 100, 100, 20, 11},
      {"near the corner: left and top clamp at 0", 40, 5, 8, 20, 11},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const uint16_t input[] = {row.cx, row.cy, 0xFFFF, 0, 0xFFFF, 0xFFFF};
    uint16_t out[40];
    std::fill(std::begin(out), std::end(out), 0xABCD);
    int bytes = 0;
    ASSERT_EQ(CreateCircleContour(out, &bytes, row.a, input, 3, sizeof out), 0);
    EXPECT_EQ(bytes, 72);
    auto at = [](int v) { return uint16_t(v < 0 ? 0 : v); };
    const int x = row.cx, y = row.cy, r = row.r, k = row.k;
    const stPointCbe expected[] = {
        cubic(at(x + r), at(y), at(x + r), at(y + k), at(x + k), at(y + r), at(x), at(y + r)),
        cubic(at(x), at(y + r), at(x - k), at(y + r), at(x - r), at(y + k), at(x - r), at(y)),
        cubic(at(x - r), at(y), at(x - r), at(y - k), at(x - k), at(y - r), at(x), at(y - r)),
        cubic(at(x), at(y - r), at(x + k), at(y - r), at(x + r), at(y - k), at(x + r), at(y)),
    };
    for (int i = 0; i < 4; ++i) expectCubic(reinterpret_cast<const stPointCbe*>(out)[i], expected[i]);
    EXPECT_EQ(out[32], 0xFFFF);
    EXPECT_EQ(out[33], 0);
    EXPECT_EQ(out[34], 0xFFFF);
    EXPECT_EQ(out[35], 0xFFFF);
    EXPECT_EQ(out[36], 0xABCD);
  }
  uint16_t out[36] = {};
  int bytes = -1;
  const uint16_t input[] = {10, 10};
  EXPECT_EQ(CreateCircleContour(out, &bytes, 40, input, 0, sizeof out), 1);
  EXPECT_EQ(CreateCircleContour(out, &bytes, 40, input, -3, sizeof out), 1);
  EXPECT_EQ(CreateCircleContour(out, &bytes, 40, input, 1, 70), kCbListFull);
  EXPECT_EQ(bytes, -1);
  EXPECT_EQ(out[0], 0);
}

}  // namespace
