// Leaping along a path to where stamps can reach the bitmap: no arc length it leaps over is within reach
// (checked against dense samples of the path, for paths near, across and far outside the bitmap), the
// evenly spaced rows' index searches against a plain scan, and the conversions defined for every float.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

#include "penbrush/framework/safe_convert.h"
#include "penbrush/framework/stamp_reach.h"

namespace Quill {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const RectF kTarget = {0, 0, 96, 64};

ZqPath quad(ZqPoint a, ZqPoint c, ZqPoint b) {
  ZqPath path;
  path.moveTo(a.x, a.y);
  path.quadTo(c.x, c.y, b.x, b.y);
  path.resetPath(false);
  return path;
}

bool withinReach(const ZqPoint& p, float reach) {
  return p.x >= kTarget.left - reach && p.x <= kTarget.right + reach && p.y >= kTarget.top - reach &&
         p.y <= kTarget.bottom + reach;
}

// Walks the whole path as a pen would, leaping where Next allows, and checks every arc length on a dense
// grid that the walk leapt over lies out of reach; returns the arc lengths at which the walk stopped.
std::vector<float> walk(const ZqPath& path, float reach, float spacing) {
  const StampReach r(path, kTarget, reach);
  std::vector<float> stops;
  float s = 0;
  while (s <= path.getLength()) {
    const float next = r.Next(s);
    if (next > s) {
      const float end = std::fmin(next, path.getLength());
      const float grid = std::fmax(spacing, (end - s) / 20000);
      for (float u = s; u < end; u = std::fmax(u + grid, std::nextafter(u, kInf))) {
        ZqPoint p;
        EXPECT_TRUE(path.getPosTan(u, &p, nullptr));
        EXPECT_FALSE(withinReach(p, reach)) << "arc " << u << " at (" << p.x << ", " << p.y << ") leapt over";
      }
      if (next == StampReach::kNever) break;
      s = next;
      continue;
    }
    stops.push_back(s);
    ZqPoint p;
    path.getPosTan(s, &p, nullptr);
    // A stop is within reach, give or take the margin the leaps keep.
    EXPECT_TRUE(withinReach(p, reach + 2 + std::fabs(s) * 1e-5f)) << "stop at " << s;
    s = std::fmax(s + spacing, std::nextafter(s, kInf));  // at least one float on, far along a long path
  }
  return stops;
}

TEST(StampReachTest, LeapsOnlyOverWhatIsOutOfReach) {
  struct Case {
    const char* what;
    ZqPoint a, c, b;
    float reach;
    size_t maxStops;  // the walk stamps only near the bitmap
  };
  const Case cases[] = {
      {"inside", {12, 20}, {40, 10}, {80, 50}, 6, 200},
      {"out and back across the left edge", {30, 30}, {-200, 10}, {30, 40}, 6, 200},
      {"a far excursion in y", {18, 22}, {20, -1e8f}, {56, 42}, 6, 200},
      {"far away only", {-5e7f, -5e7f}, {-1e8f, 3e7f}, {-2e7f, -9e7f}, 6, 0},
      {"from the largest float back", {18, -3e38f}, {20, 3e38f}, {56, 42}, 6, 200},
      {"a grazing pass above the top edge", {-1e6f, -40}, {0, -40}, {1e6f, -40}, 6, 0},
      {"a wide reach", {18, 22}, {20, -1e5f}, {56, 42}, 8192, 40000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ZqPath path = quad(c.a, c.c, c.b);
    ASSERT_GT(path.getLength(), 0);
    const std::vector<float> stops = walk(path, c.reach, 1.0f);
    EXPECT_LE(stops.size(), c.maxStops);
  }
}

TEST(StampReachTest, RandomPathsNeverLeapOverReach) {
  std::mt19937 random(104);
  std::uniform_real_distribution<float> near(-150, 250);
  std::uniform_real_distribution<float> exponent(0, 8);
  for (int k = 0; k < 200; ++k) {
    auto point = [&] {
      const float scale = random() % 3 == 0 ? std::pow(10.0f, exponent(random)) : 1.0f;
      return ZqPoint{near(random) * scale, near(random) * scale};
    };
    const ZqPath path = quad(point(), point(), point());
    if (!(path.getLength() > 0)) continue;
    SCOPED_TRACE(k);
    walk(path, 3 + static_cast<float>(random() % 20), 2.0f);
  }
}

TEST(StampReachTest, AReachThatIsNotANumberCoversEverything) {
  const ZqPath path = quad({18, 22}, {20, -1e8f}, {56, 42});
  const StampReach r(path, kTarget, kNaN);
  EXPECT_EQ(r.Next(1e7f), 1e7f);
  EXPECT_EQ(StampReach(path, kTarget, 5).Next(path.getLength() * 2), StampReach::kNever) << "past the end";
  const ZqPath away = quad({18, 22}, {20, -3e38f}, {-3e38f, 3e38f});
  EXPECT_EQ(StampReach(away, kTarget, 5).Next(100), StampReach::kNever) << "out of reach to the last float";
}

TEST(StampReachTest, SpriteReach) {
  EXPECT_EQ(SpriteReach(4, 10), 5);
  EXPECT_EQ(SpriteReach(-12, 10), 6);
  EXPECT_EQ(SpriteReach(kNaN, 10), kMaxSpriteHalfSize);
  EXPECT_EQ(SpriteReach(10, kInf), kMaxSpriteHalfSize);
  EXPECT_EQ(SpriteReach(1e30f, 0), kMaxSpriteHalfSize);
}

// The first index after i whose arc length reaches `arc`, and the indices from i on the path, by a scan.
int scanFirst(float arc, int i, int n, float length) {
  int j = i + 1;
  while (j < n && static_cast<float>(j) * length / static_cast<float>(n) < arc) ++j;
  return j;
}
int scanOnPath(int i, int j, int n, float length) {
  int k = i;
  while (k < j && StampOnPath(k, n, length)) ++k;
  return k - i;
}

TEST(StampReachTest, EvenlySpacedRowsAgainstAScan) {
  struct Case {
    float arc;
    int i, n;
    float length;
  };
  const Case cases[] = {
      {50, 0, 100, 100},     {50.5f, 3, 100, 100},  {0, 0, 10, 10},    {99.99f, 10, 100, 100},
      {1e6f, 0, 1000, 1e7f}, {3e38f, 1, 5000, 3e38f},  // products past the largest float
      {7, 2, 3, 10},         {1e9f, 0, 7000, 1e9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.arc << " " << c.i << " " << c.n << " " << c.length);
    const int j = FirstStampFrom(c.arc, c.i, c.n, c.length);
    EXPECT_EQ(j, scanFirst(c.arc, c.i, c.n, c.length));
    EXPECT_EQ(StampsOnPath(c.i, j, c.n, c.length), scanOnPath(c.i, j, c.n, c.length));
  }
  EXPECT_EQ(FirstStampFrom(kInf, 0, 100, 100), 100) << "never within reach again";
  EXPECT_EQ(FirstStampFrom(3e38f, 1, INT_MAX, 3e38f), 2) << "found without a scan of 2^31 stamps";
  EXPECT_EQ(StampsOnPath(0, INT_MAX, INT_MAX, 3e38f), 2);
}

TEST(SafeConvertTest, EveryFloatConverts) {
  struct Case {
    double v;
    int ifNaN, expected;
  };
  const Case cases[] = {{2.9, 0, 2},         {-2.9, 0, -2},        {kNaN, 7, 7},        {kInf, 0, INT_MAX},
                        {-kInf, 0, INT_MIN}, {3e38, 0, INT_MAX},   {2147483647.5, 0, INT_MAX},
                        {-2147483648.0, 0, INT_MIN}, {2147483646.0, 0, 2147483646}};
  for (const Case& c : cases) EXPECT_EQ(SaturatedInt(c.v, c.ifNaN), c.expected) << c.v;
  EXPECT_EQ(TruncatedRadius(5.7f), 5.0f);
  EXPECT_EQ(TruncatedRadius(kNaN), 0.0f) << "a NaN size draws as size 0";
  EXPECT_EQ(TruncatedRadius(kInf), 16777216.0f);
  EXPECT_EQ(TruncatedRadius(-kInf), -16777216.0f);
}

}  // namespace
}  // namespace Quill
