// Segment smoothing, touch and main-piece analysis, kind adjustment, locations, and the list
// operations beside the pipeline.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/mem_pool.h"
#include "segment_analysis.h"
#include "segment_list_ops.h"
#include "engine_fixture.h"

namespace {

using SegmentAnalysisTest = EngineTest;

constexpr uint16_t M = 0xFFFF;

stPointCbe cubic(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
  return stPointCbe{{{uint16_t(x0), uint16_t(y0)}, {uint16_t(x1), uint16_t(y1)},
                     {uint16_t(x2), uint16_t(y2)}, {uint16_t(x3), uint16_t(y3)}}};
}

// A straight piece from (x0, y0) to (x1, y1) with its points every `step` pixels kept in `store`.
stStrokeSegmentCbe piece(std::vector<Point2us>* store, int x0, int y0, int x1, int y1, int step = 10) {
  const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / step + 1;
  const size_t first = store->size();
  for (int k = 0; k < n; ++k) {
    store->push_back({uint16_t(x0 + (x1 - x0) * k / (n - 1)), uint16_t(y0 + (y1 - y0) * k / (n - 1))});
  }
  stStrokeSegmentCbe s{};
  s.points = store->data() + first;  // the caller reserves the store so this stays valid
  s.pointCount = static_cast<uint16_t>(n);
  s.length = std::hypot(x1 - x0, y1 - y0);
  s.bezier = cubic(x0, y0, x0 + (x1 - x0) / 3, y0 + (y1 - y0) / 3, x0 + 2 * (x1 - x0) / 3,
                   y0 + 2 * (y1 - y0) / 3, x1, y1);
  s.strokeWord = 0x4001;
  return s;
}

TEST_F(SegmentAnalysisTest, SmoothSegmentLinesUpTheHandlesOfAJunction) {
  struct Row {
    const char* name;
    Point2us a, j, b;      // S.P2, the junction N.P0, N.P1
    uint16_t nextWord;     // the second piece's stroke word
    Point2us movedA, movedB;
  };
  const Row rows[] = {
      {"handles already on one line", {90, 0}, {100, 0}, {110, 0}, 0xC001, {90, 0}, {110, 0}},
      // The line A-B runs 10 below the junction: both handles move up by 10.
      {"handles moved onto the junction's line", {90, 10}, {100, 0}, {110, 10}, 0xC001, {90, 0}, {110, 0}},
      // 200 away: the move is limited to 2 x 38.
      {"a move limited to twice the density", {90, 200}, {100, 0}, {110, 200}, 0xC001, {90, 124}, {110, 124}},
      {"no continuation, nothing moves", {90, 10}, {100, 0}, {110, 10}, 0x8001, {90, 10}, {110, 10}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stStrokeSegmentCbe s[2] = {};
    s[0].bezier = cubic(0, 0, 50, 0, row.a.x, row.a.y, row.j.x, row.j.y);
    s[1].bezier = cubic(row.j.x, row.j.y, row.b.x, row.b.y, 150, 0, 200, 0);
    s[1].strokeWord = row.nextWord;
    EXPECT_EQ(SmoothSegment(s, 2), 0);
    EXPECT_EQ(s[0].bezier.pt[2].x, row.movedA.x);
    EXPECT_EQ(s[0].bezier.pt[2].y, row.movedA.y);
    EXPECT_EQ(s[1].bezier.pt[1].x, row.movedB.x);
    EXPECT_EQ(s[1].bezier.pt[1].y, row.movedB.y);
    EXPECT_EQ(s[1].bezier.pt[0].x, row.j.x) << "the junction stays";
  }
}

TEST_F(SegmentAnalysisTest, TouchDistanceIs16AtDensity38) {
  struct Row {
    const char* name;
    int gap;  // in x and in y from the end of the first piece to the start of the second
    bool touches;
  };
  const Row rows[] = {{"15 pixels touch", 15, true}, {"16 pixels do not", 16, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<Point2us> store;
    store.reserve(64);
    stStrokeSegmentCbe s[2] = {piece(&store, 100, 100, 200, 100),
                               piece(&store, 200 + row.gap, 100 + row.gap, 200 + row.gap, 300)};
    double mean = 0.0;
    ASSERT_EQ(AnalyzeSegment(s, 2, &mean), 0);
    EXPECT_EQ((s[1].flags & kSegmentHeadTouches) != 0, row.touches);
    EXPECT_EQ((s[0].flags & kSegmentTailTouches) != 0, row.touches);
    EXPECT_EQ(s[0].flags & kSegmentHeadTouches, 0) << "its start is far from every point";
    EXPECT_EQ(IsPointNearSegment(uint16_t(200 + row.gap), uint16_t(100 + row.gap), &s[0]), row.touches ? 1 : 0);
  }
}

TEST_F(SegmentAnalysisTest, AverageLengthAndMainPieces) {
  // A square frame of four sides of 100 with a bar of 80 across its middle, and a tiny piece of 5
  // away from it all. The tiny piece stays out of the mean: (4 x 100 + 80) / 5 = 96.
  std::vector<Point2us> store;
  store.reserve(256);
  std::vector<stStrokeSegmentCbe> s = {
      piece(&store, 100, 100, 200, 100), piece(&store, 200, 100, 200, 200),
      piece(&store, 200, 200, 100, 200), piece(&store, 100, 200, 100, 100),
      piece(&store, 110, 150, 190, 150),  piece(&store, 600, 600, 605, 600, 5)};
  double mean = 0.0;
  ASSERT_EQ(AnalyzeSegment(s.data(), 6, &mean), 0);
  EXPECT_DOUBLE_EQ(mean, 96.0);
  for (int i = 0; i < 4; ++i) EXPECT_NE(s[i].flags & kSegmentMain, 0) << "side " << i << " is on the edge";
  EXPECT_EQ(s[4].flags & kSegmentMain, 0) << "the bar lies inside the frame on all four sides";
  EXPECT_EQ(s[5].flags & kSegmentMain, 0) << "below 0.6 x the mean";
}

TEST_F(SegmentAnalysisTest, ContinuationsTakeTheKindTheyContinue) {
  stStrokeSegmentCbe s[5] = {};
  const uint16_t words[5] = {0x8001, 0xC001, 0xC001, 0x4002, 0xC002};
  const uint8_t kinds[5] = {kStrokeHeng, kStrokeTi, kStrokeShu, kStrokePie, kStrokeHu};
  for (int i = 0; i < 5; ++i) {
    s[i].strokeWord = words[i];
    s[i].kind = kinds[i];
  }
  s[0].flags = kSegmentMain;
  ASSERT_EQ(AdjustSegmentType(s, 5), 0);
  const uint8_t expected[5] = {kStrokeHeng, kStrokeHeng, kStrokeHeng, kStrokePie, kStrokePie};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s[i].kind, expected[i]) << i;
  EXPECT_NE(s[2].flags & kSegmentMain, 0);
  EXPECT_EQ(s[4].flags & kSegmentMain, 0);
  EXPECT_EQ(AdjustSegmentType(s, 0), 1);
}

TEST_F(SegmentAnalysisTest, LocationsFromTheGeometry) {
  const stPointCbe a = cubic(0, 0, 1, 1, 2, 2, 10, 10), b = cubic(10, 10, 11, 11, 12, 12, 20, 20),
                   c = cubic(20, 20, 21, 21, 22, 22, 30, 30), far = cubic(50, 0, 51, 1, 52, 2, 60, 10);
  struct Row {
    const char* name;
    std::vector<stPointCbe> cubics;
    std::vector<int> locations;
  };
  const Row rows[] = {
      {"three chained", {a, b, c}, {1, 2, 3}},
      {"three disjoint", {a, far, c}, {4, 4, 4}},
      {"a pair and a lone one", {a, b, far}, {1, 3, 4}},
      {"one piece", {b}, {4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<stStrokeSegmentCbe> s(row.cubics.size());
    for (size_t i = 0; i < s.size(); ++i) s[i].bezier = row.cubics[i];
    SetStrokeSgmtLocationFlag(s.data(), static_cast<int>(s.size()));
    for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i].location, row.locations[i]) << i;
  }
}

TEST_F(SegmentAnalysisTest, RemoveRedundantSegment) {
  // The factor is the single-precision 0.15, a little above 0.15: 15 is below 100 x 0.15f.
  struct Row {
    const char* name;
    std::vector<double> lengths;
    int count;
    int newLastLocation;
  };
  const Row rows[] = {
      {"100 and 15", {100, 15}, 1, 4},
      {"100 and 16", {100, 16}, 2, 3},
      {"three pieces", {100, 100, 10}, 2, 3},
      {"one piece", {1}, 1, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<stStrokeSegmentCbe> s(row.lengths.size());
    for (size_t i = 0; i < s.size(); ++i) {
      s[i].length = row.lengths[i];
      s[i].location = i == 0 ? 1 : (i + 1 == s.size() ? 3 : 2);
    }
    int count = static_cast<int>(s.size());
    RemoveRedundantSegment(s.data(), &count);
    EXPECT_EQ(count, row.count);
    if (count < static_cast<int>(s.size())) {
      EXPECT_EQ(s[count - 1].location, row.newLastLocation);
    }
  }
}

TEST_F(SegmentAnalysisTest, RotateAngleAndStrokeEnd) {
  EXPECT_NEAR(CalculateRotateAngle(0, 0, 10, 0, 20, 0), 0.0, 1e-12);
  EXPECT_NEAR(CalculateRotateAngle(0, 0, 10, 0, 10, 10), M_PI / 2, 1e-12);
  EXPECT_NEAR(CalculateRotateAngle(0, 10, 10, 10, 10, 0), -M_PI / 2, 1e-12);
  EXPECT_NEAR(CalculateRotateAngle(0, 0, 10, 0, 20, 1), std::asin(1 / std::hypot(10.0, 1.0)), 1e-12);
  const uint16_t list[] = {1, 2, 3, 4, 5, 6, M, 0};
  EXPECT_EQ(CalcDistToStrokeEnd(list), 6);
  EXPECT_EQ(CalcDistToStrokeEnd(list + 6), 0);
}

// Consecutive records (or cubics) continue each other: each one's P0 is the previous one's P3.
void expectContinuous(const stPointCbe* cubics, int n) {
  for (int i = 1; i < n; ++i) {
    EXPECT_EQ(cubics[i].pt[0].x, cubics[i - 1].pt[3].x) << i;
    EXPECT_EQ(cubics[i].pt[0].y, cubics[i - 1].pt[3].y) << i;
  }
}

TEST_F(SegmentAnalysisTest, ConnectStrokeSegmentsJoinsNearlyStraightPieces) {
  stStrokeSegmentCbe* s = block()->segments;
  auto set = [&](int i, stPointCbe c, uint8_t location) {
    std::memset(&s[i], 0, sizeof s[i]);
    s[i].bezier = c;
    s[i].location = location;
    s[i].kind = kStrokeHeng;
  };
  // Straight on: a joint between them; the turn is about 5.7 degrees.
  set(0, cubic(0, 0, 30, 0, 60, 0, 90, 0), 1);
  set(1, cubic(90, 0, 120, 3, 150, 6, 180, 9), 3);
  int count = 2;
  ASSERT_EQ(ConnectStrokeSegments(s, &count), 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(s[0].bezier.pt[0].x, 0);
  EXPECT_EQ(s[0].bezier.pt[3].x, 72) << "the part [0, 0.8]";
  EXPECT_EQ(s[1].location, 2);
  EXPECT_EQ(s[1].kind, 0) << "the joint's other fields are cleared";
  EXPECT_EQ(s[2].bezier.pt[3].x, 180);
  stPointCbe cubics[3] = {s[0].bezier, s[1].bezier, s[2].bezier};
  expectContinuous(cubics, 3);
  EXPECT_EQ(cb_check_mempool_point(), 0u);

  // A right angle is not joined; a piece without a chain location is dropped; a list that
  // starts with a last piece keeps it as it is (there is no record before it).
  set(0, cubic(50, 0, 60, 0, 70, 0, 80, 0), 3);
  set(1, cubic(0, 0, 30, 0, 60, 0, 90, 0), 1);
  set(2, cubic(1, 1, 2, 2, 3, 3, 4, 4), 0);
  set(3, cubic(90, 0, 90, 30, 90, 60, 90, 90), 3);
  count = 4;
  ASSERT_EQ(ConnectStrokeSegments(s, &count), 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(s[0].bezier.pt[0].x, 50);
  EXPECT_EQ(s[0].bezier.pt[3].x, 80);
  EXPECT_EQ(s[1].bezier.pt[3].x, 90);
  EXPECT_EQ(s[2].bezier.pt[3].y, 90);

  // Pool short: 9, list unchanged.
  void* hog = nullptr;
  const int taken = cb_malloc_new(&hog, kCbPoolSize - 8);
  count = 3;
  EXPECT_EQ(ConnectStrokeSegments(s, &count), kCbPoolExhausted);
  EXPECT_EQ(count, 3);
  cb_free(static_cast<unsigned>(taken));
}

TEST_F(SegmentAnalysisTest, ConnectStrokeSegmentsStaysInsideTheSegmentArray) {
  // 7,508 records in joinable pairs would become 11,262: 15, and the list is left as it was.
  stStrokeSegmentCbe* s = block()->segments;
  for (int i = 0; i < 7508; i += 2) {
    s[i] = stStrokeSegmentCbe{};
    s[i].bezier = cubic(0, 0, 30, 0, 60, 0, 90, 0);
    s[i].location = 1;
    s[i + 1] = stStrokeSegmentCbe{};
    s[i + 1].bezier = cubic(90, 0, 120, 0, 150, 0, 180, 0);
    s[i + 1].location = 3;
  }
  int count = 7508;
  EXPECT_EQ(ConnectStrokeSegments(s, &count), kCbTooManySegments);
  EXPECT_EQ(count, 7508);
  EXPECT_EQ(s[0].bezier.pt[3].x, 90);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(SegmentAnalysisTest, ConnectStrokeContours) {
  const std::vector<uint16_t> twoCubics = {0, 0, 30, 0, 60, 0, 90, 0, 90, 0, 120, 3, 150, 6, 180, 9, M, 0};
  const std::vector<uint16_t> single = {0, 50, 10, 50, 20, 50, 30, 50, M, 0};
  struct Row {
    const char* name;
    std::vector<uint16_t> list;
    int expectedCubics;  // -1: the list is left unchanged
  };
  std::vector<uint16_t> joined = twoCubics;
  joined.insert(joined.end(), {M, M});
  std::vector<uint16_t> separate = single;  // one cubic, then another outline: never joined across
  separate.insert(separate.end(), twoCubics.begin(), twoCubics.end());
  separate.insert(separate.end(), {M, M});
  std::vector<uint16_t> noEnd = twoCubics;
  std::vector<uint16_t> badMarker = twoCubics;
  badMarker.insert(badMarker.end(), {M, 7});
  std::vector<uint16_t> cutCubic = {0, 0, 30, 0, 60, 0, M, 0, M, M};
  const Row rows[] = {
      {"two cubics get a joint", joined, 3},
      {"a single cubic is not joined to the next outline", separate, 4},
      {"no end marker", noEnd, -1},
      {"an unknown marker", badMarker, -1},
      {"a cut-off cubic", cutCubic, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint16_t> buffer(row.list);
    buffer.resize(1024, 0xAAAA);
    int size = static_cast<int>(row.list.size() * 2);
    ASSERT_EQ(ConnectStrokeContours(buffer.data(), &size), 0);
    EXPECT_EQ(cb_check_mempool_point(), 0u);
    if (row.expectedCubics < 0) {
      EXPECT_EQ(size, static_cast<int>(row.list.size() * 2));
      EXPECT_EQ(std::vector<uint16_t>(buffer.begin(), buffer.begin() + row.list.size()), row.list);
      continue;
    }
    const int markers = row.expectedCubics == 3 ? 2 : 3;
    EXPECT_EQ(size, 2 * (8 * row.expectedCubics + 2 * markers));
    EXPECT_EQ(buffer[size / 2 - 2], M);
    EXPECT_EQ(buffer[size / 2 - 1], M);
  }
  // The joint: [0, 0.8] of the first, the joining cubic, [0.2, 1] of the second, continuous.
  std::vector<uint16_t> buffer(joined);
  buffer.resize(64);
  int size = static_cast<int>(joined.size() * 2);
  ASSERT_EQ(ConnectStrokeContours(buffer.data(), &size), 0);
  expectContinuous(reinterpret_cast<const stPointCbe*>(buffer.data()), 3);
  EXPECT_EQ(buffer[22], 180);
  EXPECT_EQ(buffer[24], M);

  void* hog = nullptr;
  const int taken = cb_malloc_new(&hog, kCbPoolSize - 8);
  EXPECT_EQ(ConnectStrokeContours(buffer.data(), &size), kCbNoBlock);
  cb_free(static_cast<unsigned>(taken));
}

TEST_F(SegmentAnalysisTest, SegmentsFromFittedBeziers) {
  // Stroke 1: 10 points, turns at 0, 4, 9: two records. Stroke 2: 3 points, turns 0, 7 (beyond
  // the stroke): its cubic is consumed but makes no record.
  std::vector<uint16_t> points;
  for (uint16_t k = 0; k < 10; ++k) points.insert(points.end(), {uint16_t(100 + 10 * k), 50});
  points.insert(points.end(), {M, 0, 5, 5, 6, 6, 7, 7, M, 0});
  const std::vector<uint16_t> cubics = {100, 50, 113, 50, 127, 50, 140, 50,   // first pair
                                        140, 50, 157, 50, 173, 50, 190, 50,   // second pair
                                        M, 0,                                 // stroke 1's marker
                                        5, 5, 6, 6, 6, 6, 7, 7, M, 0};
  STROKETURNPOINTS_ turns[2] = {};
  turns[0].index[1] = 0;
  turns[0].index[2] = 4;
  turns[0].index[3] = 9;
  turns[0].count = 3;
  turns[1].index[1] = 0;
  turns[1].index[2] = 7;
  turns[1].count = 2;
  stStrokeSegmentCbe* s = block()->segments;
  int count = 0;
  ASSERT_EQ(CreateStrokeSegmentsFromFittedBeziers(cubics.data(), 0, turns, 2, points.data(), 0, s,
                                                  &count, 0.0f), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(s[0].pointCount, 5);
  EXPECT_FLOAT_EQ(static_cast<float>(s[0].length), 40.0f);
  EXPECT_EQ(s[1].points, reinterpret_cast<Point2us*>(points.data()) + 4);
  EXPECT_EQ(s[1].pointCount, 6);
  EXPECT_EQ(s[1].bezier.pt[3].x, 190);
  EXPECT_EQ(s[0].kind, kStrokeHeng);
  EXPECT_EQ((s[1].strokeWord & 0x3FFF) - (s[0].strokeWord & 0x3FFF), 1) << "ids from one counter";
}

}  // namespace
