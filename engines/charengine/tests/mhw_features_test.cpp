// Character normalisation and features. Expected values are worked out by hand: the dot and the
// horizontal stroke from the sampling rule, the blur values from the mask entries (v * mask >> 14)
// and their rounded square roots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "charengine/mhw_features.h"
#include "charengine/mhw_math.h"

namespace {

using Stroke = std::vector<std::pair<int, int>>;

std::vector<MHW_CHAR_POINT> charPoints(const std::vector<Stroke>& strokes, bool endMarker = true) {
  std::vector<MHW_CHAR_POINT> out;
  for (const Stroke& s : strokes) {
    for (auto [x, y] : s) out.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y)});
    out.push_back({255, 0});
  }
  if (endMarker) out.push_back({255, 255});
  return out;
}

struct Character {
  uint8_t x[1024];
  uint8_t y[1024];
  MHW_ONLINE_CHAR_DATA data{};
  Character() {
    data.x = x;
    data.y = y;
  }
};

constexpr int kPlane = 169;

TEST(MhwFeatures, DirectionsOfMoves) {
  struct Row {
    int dx, dy, degrees;
  } rows[] = {{0, 0, 315},  {5, 0, 0},    {0, -5, 90},  {-5, 0, 180}, {0, 5, 270},
              {3, -3, 45},  {-3, -3, 135}, {-3, 3, 225}, {3, 3, 315},
              // ratio 2560: the largest slope entry below it is k = 39 (2436), so 45 - 39 degrees
              {10, -1, 6}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.dx << "," << row.dy);
    EXPECT_EQ(MhwSegmentDirection(20, 20, 20 + row.dx, 20 + row.dy), row.degrees);
  }
  // Everywhere else the table-driven angle stays within 1.5 degrees of the true one.
  for (int dx = -30; dx <= 30; dx += 3)
    for (int dy = -30; dy <= 30; dy += 4) {
      if (dx == 0 && dy == 0) continue;
      double truth = std::atan2(-dy, dx) * 180.0 / 3.14159265358979323846;
      if (truth < 0) truth += 360;
      double diff = std::fabs(truth - MhwSegmentDirection(0, 0, dx, dy));
      if (diff > 180) diff = 360 - diff;
      EXPECT_LE(diff, 1.5) << dx << "," << dy;
    }
  // Every move within the 65 x 65 grid, and moves past it (up to 231 on an axis), against the table
  // read plainly: the last slope entry (of 0..43) below the ratio of the longer to the shorter side.
  const struct {
    int reach, step;
  } spans[] = {{64, 1}, {231, 7}};
  for (const auto& span : spans)
    for (int dx = -span.reach; dx <= span.reach; dx += span.step)
      for (int dy = -span.reach; dy <= span.reach; dy += span.step) {
        const int adx = std::abs(dx), ady = std::abs(dy);
        if (adx == 0 || ady == 0) continue;
        int v = 0;
        if (adx != ady)
          for (int k = 0; k <= 43; ++k)
            if (g_mhwSlope[k] < std::max(adx, ady) * 256 / std::min(adx, ady)) v = k;
        const int base = adx > ady ? 45 - v : (adx < ady ? 45 + v : 45);
        const int expected = dx < 0 && dy < 0 ? 180 - base : (dx < 0 ? 180 + base : (dy > 0 ? 360 - base : base));
        ASSERT_EQ(MhwSegmentDirection(0, 0, dx, dy), expected % 360) << dx << "," << dy;
      }
}

TEST(MhwFeatures, HorizontalStrokeFillsPlaneZeroAlongRowSix) {
  std::vector<uint16_t> xs(256), ys(256), planes(8 * kPlane, 0);
  ASSERT_EQ(ExtractFeatureBetween2Points(0, 32, 64, 32, 1, xs.data(), ys.data(), planes.data()), 100);
  // Samples at x = 0, 2, ..., 62 plus the end point 64, all at y = 32 (cell row 6): cells of five
  // columns take three or two even x values in turn, and the last cell also gets the end point.
  for (int p = 0; p < 8; ++p)
    for (int cell = 0; cell < kPlane; ++cell) {
      int expected = 0;
      if (p == 0 && cell / 13 == 6) {
        const int column = cell % 13;
        for (int x = 0; x <= 62; x += 2) expected += (x / 5 == column) ? 200 : 0;
        if (column == 12) expected += 200;
      }
      ASSERT_EQ(planes[p * kPlane + cell], expected) << "plane " << p << " cell " << cell;
    }
}

TEST(MhwFeatures, SampleOutsideGridFails) {
  std::vector<uint16_t> xs(256), ys(256), planes(8 * kPlane, 0);
  EXPECT_EQ(ExtractFeatureBetween2Points(60, 10, 70, 10, 0, xs.data(), ys.data(), planes.data()), -30);
}

TEST(MhwFeatures, DotGivesItsBlurredCellValuesInBothHalves) {
  Character c;
  auto pts = charPoints({{{30, 40}}});
  std::vector<uint16_t> work(4066 / 2);
  ASSERT_EQ(NormalizeOnlineCharacter(pts.data(), static_cast<int>(pts.size()), 0, &c.data, work.data(), 390 + 1), 100);
  EXPECT_EQ(c.data.pointCount, 1);
  EXPECT_EQ(c.x[0], 0);  // one point: bin 0 of both mappings, which is 0
  EXPECT_EQ(c.y[0], 0);
  std::vector<uint8_t> f(784, 0xEE);
  ASSERT_EQ(ExtractCharacterFeatures(&c.data, f.data(), work.data(), 4066), 784);
  // 200 in plane 7, cell (0, 0). Blurred (row, column): (0,0) 200*65536>>14 = 800 -> 28;
  // (0,1) and (1,0) 200*5558>>14 = 67 -> 8; (1,1) 200*471>>14 = 5 -> 2; everything else 0.
  for (int i = 0; i < 392; ++i) {
    int expected = 0;
    if (i == 7 * 49 + 0) expected = 28;
    if (i == 7 * 49 + 1 || i == 7 * 49 + 7) expected = 8;
    if (i == 7 * 49 + 8) expected = 2;
    ASSERT_EQ(f[i], expected) << i;
    ASSERT_EQ(f[392 + i], expected) << i;
  }
}

TEST(MhwFeatures, PathPassSeesTheMoveBetweenStrokes) {
  // A bar along the top, then a dot at the bottom left: the pen path adds the down-left move.
  Character c;
  auto pts = charPoints({{{0, 0}, {64, 0}}, {{0, 64}}});
  ASSERT_EQ(PrepareOnlineData(pts.data(), static_cast<int>(pts.size()), 0, &c.data), 100);
  std::vector<uint16_t> work(4066 / 2);
  std::vector<uint8_t> f(784);
  ASSERT_EQ(ExtractCharacterFeatures(&c.data, f.data(), work.data(), 4066), 784);
  int strokePlane5 = 0, pathPlane5 = 0;
  for (int i = 5 * 49; i < 6 * 49; ++i) {
    strokePlane5 += f[i];
    pathPlane5 += f[392 + i];
  }
  EXPECT_EQ(strokePlane5, 0);  // nothing is written at 225 degrees
  EXPECT_GT(pathPlane5, 0);    // the move from (64, 0) to (0, 64) is
}

TEST(MhwFeatures, BlurEqualsTheMasksWeightedSumsOfCells) {
  // Against the definition: each blurred value the mask's weighted sum of the 7 x 7 cells around
  // 2r, 2c (cells off the plane count 0), shifted by 14 and saturated. Planes: random cells at three
  // densities, single cells in every position (the edges and corners take partial masks), and all
  // cells at 65,535 (saturation).
  auto plain = [](const std::vector<uint16_t>& in) {
    std::vector<uint16_t> out(8 * 49);
    for (int p = 0; p < 8; ++p)
      for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) {
          uint64_t sum = 0;
          for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j) {
              const int row = 2 * r - 3 + i, col = 2 * c - 3 + j;
              if (row >= 0 && row < 13 && col >= 0 && col < 13)
                sum += uint64_t{in[p * 169 + row * 13 + col]} * static_cast<uint64_t>(g_mhwBlurMask[i][j]);
            }
          out[p * 49 + r * 7 + c] = static_cast<uint16_t>(std::min<uint64_t>(sum >> 14, 0xFFFF));
        }
    return out;
  };
  std::vector<std::vector<uint16_t>> cases;
  std::mt19937 rng(23);
  for (int percent : {5, 30, 100}) {
    std::vector<uint16_t> planes(8 * 169);
    for (auto& v : planes) v = static_cast<uint16_t>(static_cast<int>(rng() % 100) < percent ? rng() % 65536 : 0);
    cases.push_back(planes);
  }
  for (int cell = 0; cell < 169; ++cell) {
    std::vector<uint16_t> planes(8 * 169, 0);
    planes[(cell % 8) * 169 + cell] = static_cast<uint16_t>(1000 + cell);
    cases.push_back(planes);
  }
  cases.emplace_back(8 * 169, 65535);
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "case " << k);
    std::vector<uint16_t> planes = cases[k], temp(169);
    ASSERT_EQ(BlurDirectionPlanes(planes.data(), temp.data()), 100);
    const std::vector<uint16_t> expected = plain(cases[k]);
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), planes.begin()));
  }
}

TEST(MhwFeatures, FeatureWorkAreaMustCoverTheBlurTemporary) {
  Character c;
  auto pts = charPoints({{{1, 1}, {9, 9}}});
  ASSERT_EQ(PrepareOnlineData(pts.data(), static_cast<int>(pts.size()), 0, &c.data), 100);
  // Canary after the area: the extractor must write nothing past the size it was given.
  std::vector<uint16_t> work(4066 / 2 + 8, 0xBEEF);
  std::vector<uint8_t> f(784);
  EXPECT_EQ(ExtractCharacterFeatures(&c.data, f.data(), work.data(), 3727), -20);
  EXPECT_EQ(ExtractCharacterFeatures(&c.data, f.data(), work.data(), 4065), -20);
  EXPECT_EQ(ExtractCharacterFeatures(&c.data, f.data(), work.data(), 4066), 784);
  for (size_t i = 4066 / 2; i < work.size(); ++i) EXPECT_EQ(work[i], 0xBEEF) << i;
}

TEST(MhwFeatures, PrepareKeepsStrokesAndDropsRepeatedPoints) {
  Character c;
  // The repeated (5, 5) inside the first stroke is stored once; the same point starting the next
  // stroke is stored again.
  auto pts = charPoints({{{1, 1}, {5, 5}, {5, 5}, {9, 2}}, {{9, 2}, {20, 30}}});
  ASSERT_EQ(PrepareOnlineData(pts.data(), static_cast<int>(pts.size()), 0, &c.data), 100);
  EXPECT_EQ(c.data.strokeCount, 2);
  EXPECT_EQ(c.data.pointCount, 5);
  EXPECT_EQ(c.data.strokeEnd[1], 3);
  EXPECT_EQ(c.data.strokeEnd[2], 5);
  EXPECT_EQ(c.data.width, 20);  // 1..20
  EXPECT_EQ(c.data.height, 30);
  EXPECT_EQ(c.x[0], 0);  // moved to the origin
  EXPECT_EQ(c.y[4], 29);
}

TEST(MhwFeatures, PrepareRejects) {
  Character c;
  auto good = charPoints({{{1, 1}, {2, 2}}});
  auto onlyMarkers = charPoints({{}});
  auto unterminated = charPoints({{{1, 1}, {2, 2}}}, false);
  unterminated.pop_back();  // no stroke end: the stroke never closes
  struct Row {
    const char* name;
    std::vector<MHW_CHAR_POINT> points;
    int slant;
    int expected;
  } rows[] = {
      {"slant 51", good, 51, 0},
      {"slant -51", good, -51, 0},
      {"no point", onlyMarkers, 0, -10},
      {"last stroke never closed", unterminated, 0, -10},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PrepareOnlineData(row.points.data(), static_cast<int>(row.points.size()), row.slant, &c.data),
              row.expected);
  }
  EXPECT_EQ(PrepareOnlineData(nullptr, 3, 0, &c.data), 0);
  EXPECT_EQ(PrepareOnlineData(good.data(), 0, 0, &c.data), 0);
  MHW_ONLINE_CHAR_DATA noArrays{};
  EXPECT_EQ(PrepareOnlineData(good.data(), static_cast<int>(good.size()), 0, &noArrays), -10);
  std::vector<uint16_t> work(200);
  EXPECT_EQ(NormalizeOnlineCharacter(good.data(), static_cast<int>(good.size()), 51, &c.data, work.data(), 400), -20);
  EXPECT_EQ(NormalizeOnlineCharacter(good.data(), static_cast<int>(good.size()), 0, &c.data, work.data(), 390), -40);
}

TEST(MhwFeatures, LongInputIsThinnedOnlyWithoutSlant) {
  // 2,000 pairs: one stroke of 1,998 distinct points, its end and the character end.
  Stroke zigzag;
  for (int i = 0; i < 1998; ++i) zigzag.push_back({i % 200, (i / 200) * 20 + (i % 2)});
  {
    Character c;
    auto pts = charPoints({zigzag});
    ASSERT_EQ(pts.size(), 2000u);
    ASSERT_EQ(PrepareOnlineData(pts.data(), 2000, 0, &c.data), 100);
    EXPECT_EQ(c.data.pointCount, 999);  // step 2: pairs 0, 2, ..., 1996 are kept
    EXPECT_EQ(c.data.strokeCount, 1);
  }
  {
    Character c;
    auto pts = charPoints({zigzag});
    ASSERT_EQ(PrepareOnlineData(pts.data(), 2000, 10, &c.data), 100);
    EXPECT_EQ(c.data.pointCount, 1024);  // not thinned; cut at 1,024 points
    EXPECT_EQ(c.data.strokeEnd[1], 1024);
  }
}

TEST(MhwFeatures, WideCharacterScalesByItsWidth) {
  // 101 wide and 11 high: both axes scale by 64 / 100, so y stays within 0..6 before the density
  // mapping; the mapping keeps that order and spreads it, but a bar this flat stays well below the
  // full 64 it would reach if its height were scaled on its own.
  Character c;
  auto pts = charPoints({{{0, 0}, {100, 0}, {100, 10}, {0, 10}}});
  std::vector<uint16_t> work(200);
  ASSERT_EQ(NormalizeOnlineCharacter(pts.data(), static_cast<int>(pts.size()), 0, &c.data, work.data(), 400), 100);
  EXPECT_EQ(c.data.width, 65);
  EXPECT_EQ(c.data.height, 65);
  EXPECT_EQ(c.x[1], 64);
  EXPECT_LT(c.y[2], 64);
  EXPECT_EQ(c.y[0], 0);
}

TEST(MhwFeatures, SlantTurnsAboutTheBoxCentre) {
  // A vertical bar turned by 45 degrees becomes a diagonal of the same box.
  Character c;
  Stroke bar;
  for (int y = 0; y <= 40; y += 4) bar.push_back({20, y});
  bar.push_back({21, 40});
  auto pts = charPoints({bar});
  ASSERT_EQ(PrepareOnlineData(pts.data(), static_cast<int>(pts.size()), 45, &c.data), 100);
  const int n = c.data.pointCount;
  EXPECT_NE(c.x[0], c.x[n - 1]);  // no longer vertical
  EXPECT_GE(c.data.width, 1);
  EXPECT_LE(c.data.width, 2);  // clamped to the original box width (1) + 1
}

TEST(MhwFeatures, SaturatedCellsGiveTheLargestFeature) {
  // A scratch: 60 points alternating between two points 40 apart. After normalisation it runs back
  // and forth along row 0 of the grid, and the blur of its cells passes 16 bits (kept at 65,535),
  // whose root 256 does not fit a byte.
  ASSERT_EQ(FastSqrt2(65535), 256);
  Stroke scratch;
  for (int i = 0; i < 60; ++i) scratch.push_back({i % 2 == 0 ? 100 : 140, 100});
  auto pts = charPoints({scratch});
  Character c;
  std::vector<uint16_t> work(4066 / 2);
  ASSERT_EQ(NormalizeOnlineCharacter(pts.data(), static_cast<int>(pts.size()), 0, &c.data, work.data(), 4066), 100);
  std::vector<uint8_t> f(784);
  ASSERT_EQ(ExtractCharacterFeatures(&c.data, f.data(), work.data(), 4066), 784);
  // The path pass leaves its blurred values in the work area; the stroke pass is redone here.
  const std::vector<uint16_t> pathBlurred(work.begin() + 512, work.begin() + 512 + 392);
  std::vector<uint16_t> xs(256), ys(256), planes(8 * kPlane, 0), temp(169);
  for (int i = 0; i + 1 < c.data.pointCount; ++i)
    ASSERT_EQ(ExtractFeatureBetween2Points(c.x[i], c.y[i], c.x[i + 1], c.y[i + 1], i + 2 == c.data.pointCount,
                                           xs.data(), ys.data(), planes.data()),
              100);
  ASSERT_EQ(BlurDirectionPlanes(planes.data(), temp.data()), 100);
  for (int half = 0; half < 2; ++half) {
    const uint16_t* blurred = half == 0 ? planes.data() : pathBlurred.data();
    int saturated = 0;
    for (int i = 0; i < 392; ++i) {
      SCOPED_TRACE(testing::Message() << "half " << half << " value " << i);
      if (blurred[i] == 65535) {
        ++saturated;
        EXPECT_EQ(f[half * 392 + i], 255);
      } else {
        EXPECT_EQ(f[half * 392 + i], FastSqrt2(blurred[i]));  // every other root fits a byte as it is
      }
    }
    // Row 0 of the right (0) and left (4) planes is dense enough to saturate.
    EXPECT_EQ(blurred[0], 65535);
    EXPECT_EQ(blurred[4 * 49 + 3], 65535);
    EXPECT_GE(saturated, 2) << "half " << half;
  }
}

}  // namespace

TEST(MhwFeatures, DensitySmoothingSpreadsEachBinWithinTheGrid) {
  // One filled bin each: bins up to 240 spread 2 4 4 8 10 8 4 4 2 over four bins each side, fuller
  // ones 4 4 4 4 5 5 5 4 4 4 4 over five; shares past either end of the grid are lost, and a sum
  // past 16 bits stays at 65,535.
  const int narrow[9] = {2, 4, 4, 8, 10, 8, 4, 4, 2};
  const int wide[11] = {4, 4, 4, 4, 5, 5, 5, 4, 4, 4, 4};
  struct Row {
    int bin, value;
  } rows[] = {{0, 240}, {0, 241}, {2, 100}, {3, 20000}, {32, 9000}, {62, 241}, {64, 240}, {64, 65535}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "bin " << row.bin << " value " << row.value);
    std::vector<uint16_t> hist(MHW_GRID, 0), temp(MHW_GRID, 7);
    hist[row.bin] = static_cast<uint16_t>(row.value);
    ASSERT_EQ(SmoothDensityHistogram(hist.data(), temp.data()), 100);
    const bool full = row.value > 240;
    const int reach = full ? 5 : 4;
    for (int i = 0; i < MHW_GRID; ++i) {
      const int t = i - row.bin;
      const long share = std::abs(t) > reach ? 0 : long{row.value} * (full ? wide[t + 5] : narrow[t + 4]);
      ASSERT_EQ(hist[i], std::min(share, 65535L)) << "at " << i;
    }
  }
}
