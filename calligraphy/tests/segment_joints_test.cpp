// Joint builders and the walk that welds segment outlines.
#include "calligraphy/engine/segment_joints.h"

#include <gtest/gtest.h>

#include <vector>

#include "cubic_helpers.h"
#include "contour_dispatch.h"
#include "default_calculators.h"
#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"
#include "segment_helpers.h"

namespace {

using SegmentJointsTest = EngineTest;

stPointCbe tagged(int tag) {
  const uint16_t v = static_cast<uint16_t>(tag);
  return cubic(v, v, v, v, v, v, v, v);
}

// A builder that leaves the entries alone and writes joints tagged by the current segment:
// left joint 100 + i, right joint 200 + i.
int taggingBuilder(stPointCbe*, stPointCbe* current, int, int, const stStrokeSegmentCbe*,
                   const stStrokeSegmentCbe*, stPointCbe* joint, double) {
  const int i = current[0].pt[0].x / 10;
  joint[0] = tagged(100 + i);
  joint[1] = tagged(200 + i);
  return 0;
}

// Segment i's entry: head 10i, left 10i + 1, tail 10i + 2, right reversed 10i + 3.
struct Chain {
  std::vector<stStrokeSegmentCbe> segments;
  std::vector<uint16_t> entries;
  explicit Chain(std::vector<uint8_t> locations, int empty = -1) {
    for (size_t i = 0; i < locations.size(); ++i) {
      stStrokeSegmentCbe s = MakeSegment(StraightCubic(0, 0, 100, 0), kStrokeHeng, locations[i]);
      s.flags = 0x1100;
      segments.push_back(s);
      for (int k = 0; k < 4 && int(i) != empty; ++k) {
        const stPointCbe c = tagged(int(10 * i) + k);
        entries.insert(entries.end(), values(c), values(c) + 8);
      }
      entries.push_back(0xFFFF);
      entries.push_back(0);
    }
  }
};

// The walk's output as tags (the x of each cubic's P0), markers as -1.
std::vector<int> tags(const std::vector<uint16_t>& out, size_t used) {
  std::vector<int> t;
  for (size_t p = 0; p < used;) {
    if (out[p] == 0xFFFF) {
      t.push_back(-1);
      p += 2;
    } else {
      t.push_back(out[p]);
      p += 8;
    }
  }
  return t;
}

TEST_F(SegmentJointsTest, WalkOrderForChainsOfOneTwoAndThree) {
  struct Row {
    const char* name;
    std::vector<uint8_t> locations;
    int stackCapacity;
    std::vector<int> expected;
    int empty = -1;  // the segment whose entry is the marker alone
  } rows[] = {
      {"alone", {4}, 2048, {0, 1, 2, 3, -1}},
      {"first and last: out along the left, back along the right", {1, 3}, 2048,
       {0, 1, 101, 11, 12, 13, 201, 3, -1}},
      {"three: the close pops the second right joint first", {1, 2, 3}, 2048,
       {0, 1, 101, 11, 102, 21, 22, 23, 202, 13, 201, 3, -1}},
      {"two chains and a lone segment", {1, 3, 4, 1, 3}, 2048,
       {0, 1, 101, 11, 12, 13, 201, 3, -1, 20, 21, 22, 23, -1, 30, 31, 104, 41, 42, 43, 204, 33, -1}},
      {"a chain whose last segment is not last stays open", {1, 2}, 2048, {0, 1, 101}},
      {"a full stack closes the chain and starts a new one", {1, 2, 3}, 2,
       {0, 1, 101, 11, 12, 13, 201, 3, -1, 20, 21, 22, 23, -1}},
      {"an empty entry closes the chain before it and opens one after it", {1, 2, 2, 2, 3}, 2048,
       {0, 1, 101, 11, 12, 13, 201, 3, -1, 30, 31, 104, 41, 42, 43, 204, 33, -1}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Chain chain(row.locations, row.empty);
    std::vector<stPointCbe> stack(row.stackCapacity);
    stPointCbe joint[2];
    std::vector<uint16_t> out(1000, 0xABCD);
    size_t used = 0;
    EXPECT_EQ(CbeWeldSegmentOutlines(chain.entries.data(), chain.entries.size(), chain.segments.data(),
                                     int(chain.segments.size()), taggingBuilder, 10.0, joint,
                                     stack.data(), row.stackCapacity, out.data(), out.size(), &used),
              0);
    EXPECT_EQ(tags(out, used), row.expected);
    EXPECT_EQ(out[used], 0xABCD);
  }
}

TEST_F(SegmentJointsTest, WalkStopsWithinItsOutputAndEntries) {
  // Two lone outlines of 34 values each: 67 values hold the first only.
  Chain chain({4, 4});
  std::vector<stPointCbe> stack(4);
  stPointCbe joint[2];
  std::vector<uint16_t> out(67 + 8, 0xABCD);
  size_t used = 0;
  EXPECT_EQ(CbeWeldSegmentOutlines(chain.entries.data(), chain.entries.size(), chain.segments.data(), 2,
                                   taggingBuilder, 10.0, joint, stack.data(), 4, out.data(), 67, &used),
            kCbListFull);
  EXPECT_EQ(used, 34u);
  EXPECT_EQ(tags(out, used), (std::vector<int>{0, 1, 2, 3, -1}));
  for (size_t p = 67; p < out.size(); ++p) EXPECT_EQ(out[p], 0xABCD) << p;

  // An entry list cut inside the second entry: that entry counts as empty, and the lone outline
  // before it is still drawn.
  out.assign(200, 0xABCD);
  EXPECT_EQ(CbeWeldSegmentOutlines(chain.entries.data(), chain.entries.size() - 1, chain.segments.data(),
                                   2, taggingBuilder, 10.0, joint, stack.data(), 4, out.data(),
                                   out.size(), &used),
            0);
  EXPECT_EQ(tags(out, used), (std::vector<int>{0, 1, 2, 3, -1}));
}

TEST_F(SegmentJointsTest, RegionRatiosAndSharpCorners) {
  float r1 = 0, r2 = 0;
  const stPointCbe p100 = StraightCubic(0, 0, 100, 0), c60 = StraightCubic(100, 0, 160, 0);
  CalJointRegionRatio(&r1, &r2, &p100, &c60);
  EXPECT_FLOAT_EQ(r1, 0.6f);
  EXPECT_FLOAT_EQ(r2, 0.5f);
  const stPointCbe c200 = StraightCubic(100, 0, 300, 0);
  CalJointRegionRatio(&r1, &r2, &c60, &c200);
  EXPECT_FLOAT_EQ(r1, 0.5f);
  EXPECT_FLOAT_EQ(r2, 0.2f);

  struct Row {
    const char* name;
    stPointCbe current;
    int sharp;
  } rows[] = {
      {"straight on", StraightCubic(100, 0, 200, 0), 0},
      {"a right angle", StraightCubic(100, 0, 100, 100), 0},
      {"back by 130 degrees", StraightCubic(100, 0, 36, 77), 1},
      {"straight back", StraightCubic(100, 0, 0, 0), 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsSharpCornerBetweenStrokeSegment(&p100, &row.current), row.sharp);
  }
}

TEST_F(SegmentJointsTest, DeformAndUncross) {
  // The model's inner points at a third along and a third across its chord; mapped onto a
  // downward chord of 60 they land at (80, 120) and (80, 140), handles of 28.3 re-aimed.
  const stPointCbe model = cubic(0, 0, 10, 10, 20, 10, 30, 0);
  stPointCbe out{};
  DeformCubicBezier(&out, &model, {100, 100}, {100, 160}, 0.0f, 1.0f, 0.0f, -1.0f);
  expectCubic(out, cubic(100, 100, 100, 128, 100, 131, 100, 160));

  stPointCbe crossed = cubic(0, 0, 100, 100, 100, 0, 0, 100);
  RemoveXShapeBezier(&crossed);
  expectCubic(crossed, cubic(0, 0, 50, 50, 50, 50, 0, 100));
  const stPointCbe plain = cubic(0, 0, 30, 10, 70, 10, 100, 0);
  stPointCbe copy = plain;
  RemoveXShapeBezier(&copy);
  expectCubic(copy, plain);
}

// Two segments' entries from the default calculator, as the pipeline makes them.
struct Pair {
  stStrokeSegmentCbe p, c;
  std::vector<stPointCbe> q, e;
  Pair(const stPointCbe& previous, const stPointCbe& current) {
    p = MakeSegment(previous, kStrokeHeng, 1);
    c = MakeSegment(current, kStrokeShu, 3);
    q = outline(&p);
    e = outline(&c);
  }
  static std::vector<stPointCbe> outline(stStrokeSegmentCbe* s) {
    uint16_t out[kCbMaxSegmentCubics * 8];
    uint16_t n = 0;
    EXPECT_EQ(CalContour(s, 100, out, &n, 25), 0);
    const auto* c = reinterpret_cast<const stPointCbe*>(out);
    return std::vector<stPointCbe>(c, c + n);
  }
  int join(CbeJointBuilder builder, stPointCbe joint[2], double minGap) {
    return builder(q.data(), e.data(), int(q.size()), int(e.size()), &p, &c, joint, minGap);
  }
};

void expectSameJoint(Pair& a, Pair& b, const stPointCbe ja[2], const stPointCbe jb[2]) {
  for (size_t k = 0; k < a.q.size(); ++k) expectCubic(a.q[k], b.q[k]);
  for (size_t k = 0; k < a.e.size(); ++k) expectCubic(a.e[k], b.e[k]);
  expectCubic(ja[0], jb[0]);
  expectCubic(ja[1], jb[1]);
}

TEST_F(SegmentJointsTest, SharpTurnsTakeTheSharpJoint) {
  // Back by 130 degrees: the smooth builder hands over to the sharp one.
  Pair smooth(StraightCubic(100, 200, 300, 200), StraightCubic(300, 200, 171, 353));
  Pair sharp = smooth;
  stPointCbe js[2], jh[2];
  EXPECT_EQ(smooth.join(CalJointContour_new, js, 12.0), 0);
  EXPECT_EQ(sharp.join(CalJointContour, jh, 12.0), 0);
  expectSameJoint(smooth, sharp, js, jh);

  // Back by more than 150 degrees: both left sides are shortened by k = (38 + 5) / 5 = 8 units
  // of their segment's length before bridging (the previous one ends near x = 300 - 8).
  Pair reversed(StraightCubic(100, 200, 300, 200), StraightCubic(300, 200, 150, 260));
  const Point2us leftEnd = reversed.q[1].pt[3], rightStart = reversed.q[3].pt[0];
  stPointCbe joint[2];
  EXPECT_EQ(reversed.join(CalJointContour, joint, 12.0), 0);
  // The side is straight and evenly parametrised: keeping [0, 1 - 8 / 200] ends it at 96 %.
  EXPECT_NEAR(reversed.q[1].pt[3].x, reversed.q[1].pt[0].x + 0.96 * (leftEnd.x - reversed.q[1].pt[0].x), 1);
  EXPECT_LT(reversed.q[1].pt[3].x, leftEnd.x);
  EXPECT_LT(reversed.q[3].pt[0].x, rightStart.x);
  // The joints bridge exactly the trimmed ends.
  EXPECT_TRUE(Near(joint[0].pt[0], reversed.q[1].pt[3], 0));
  EXPECT_TRUE(Near(joint[0].pt[3], reversed.e[1].pt[0], 0));
  EXPECT_TRUE(Near(joint[1].pt[0], reversed.e[3].pt[3], 0));
  EXPECT_TRUE(Near(joint[1].pt[3], reversed.q[3].pt[0], 0));

  // Straight on, the sides' extensions are parallel and never meet: nothing is shortened.
  Pair straight(StraightCubic(100, 200, 300, 200), StraightCubic(300, 200, 500, 200));
  const Pair before = straight;
  straight.join(CalJointContour, joint, 12.0);
  for (size_t k = 0; k < before.q.size(); ++k) expectCubic(straight.q[k], before.q[k]);
  for (size_t k = 0; k < before.e.size(); ++k) expectCubic(straight.e[k], before.e[k]);
}

TEST_F(SegmentJointsTest, NarrowLeftGapIsBridgedStraight) {
  Pair pair(StraightCubic(100, 200, 300, 200), StraightCubic(300, 200, 171, 353));
  Pair wide = pair;
  stPointCbe joint[2];
  pair.join(CalJointContour, joint, 1000.0);
  EXPECT_TRUE(Near(joint[0].pt[1], joint[0].pt[0], 0));
  EXPECT_TRUE(Near(joint[0].pt[2], joint[0].pt[3], 0));
  EXPECT_FALSE(Near(joint[1].pt[1], joint[1].pt[0], 0)) << "the right joint has no such test";
  wide.join(CalJointContour, joint, 0.0);
  EXPECT_FALSE(Near(joint[0].pt[1], joint[0].pt[0], 0));
}

TEST_F(SegmentJointsTest, SmoothJointBridgesTheTrimmedSides) {
  // A gentle turn of about 30 degrees.
  Pair pair(StraightCubic(100, 200, 300, 200), StraightCubic(300, 200, 473, 300));
  stPointCbe joint[2];
  EXPECT_EQ(pair.join(CalJointContour_new, joint, 12.0), 0);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
  EXPECT_TRUE(Near(joint[0].pt[0], pair.q[1].pt[3], 0));
  EXPECT_TRUE(Near(joint[0].pt[3], pair.e[1].pt[0], 0));
  EXPECT_TRUE(Near(joint[1].pt[0], pair.e[3].pt[3], 0));
  EXPECT_TRUE(Near(joint[1].pt[3], pair.q[3].pt[0], 0));
  // The region is the last 40 units (r1 = 0.8) of the first skeleton; its left side, which
  // stopped a pen width short (x = 262), keeps [0, 0.8] of itself: x = 100 + 0.8 x 162.
  EXPECT_NEAR(pair.q[1].pt[3].x, 229, 1);

  // With the pool too short for the fit's points, the smooth builder takes the sharp joint
  // rather than bend an unset model.
  Pair starved(StraightCubic(100, 200, 300, 200), StraightCubic(300, 200, 473, 300));
  Pair sharp = starved;
  void* hog = nullptr;
  const int taken = cb_malloc_new(&hog, kCbPoolSize - 64);
  ASSERT_NE(hog, nullptr);
  stPointCbe js[2], jh[2];
  EXPECT_EQ(starved.join(CalJointContour_new, js, 12.0), 0);
  cb_free(static_cast<unsigned>(taken));
  sharp.join(CalJointContour, jh, 12.0);
  expectSameJoint(starved, sharp, js, jh);
}

}  // namespace
