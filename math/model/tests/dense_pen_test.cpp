// The dense pen: the same path read again at another number of points.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "math/model/dense_pen.h"

namespace {

TEST(DensePen, ReadsThePathEvenlyAndKeepsItsEnds) {
  // An L: 300 down, then 100 right; recorded with uneven gaps.
  const std::vector<std::pair<int, int>> path = {{0, 0}, {0, 10}, {0, 250}, {0, 300}, {60, 300}, {100, 300}};
  ASSERT_DOUBLE_EQ(dense_pen::length(path), 400.0);
  for (int count : {2, 5, 41, 401}) {
    SCOPED_TRACE(count);
    const auto out = dense_pen::evenly(path, count);
    ASSERT_EQ(out.size(), static_cast<size_t>(count));
    EXPECT_EQ(out.front(), path.front());
    EXPECT_EQ(out.back(), path.back());
    const double gap = 400.0 / (count - 1);
    for (size_t k = 0; k < out.size(); ++k) {
      // Point k lies k gaps along the path: on the upright first, then on the foot.
      const double at = gap * static_cast<double>(k);
      const std::pair<int, int> want = at <= 300 ? std::pair<int, int>{0, static_cast<int>(std::lround(at))}
                                                 : std::pair<int, int>{static_cast<int>(std::lround(at - 300)), 300};
      EXPECT_LE(std::abs(out[k].first - want.first) + std::abs(out[k].second - want.second), 1) << k;
    }
  }
}

TEST(DensePen, LeavesATapAlone) {
  const std::vector<std::pair<int, int>> tap = {{7, 9}, {7, 9}, {7, 9}};
  EXPECT_EQ(dense_pen::evenly(tap, 100), tap);
  const std::vector<std::pair<int, int>> dot = {{7, 9}};
  EXPECT_EQ(dense_pen::evenly(dot, 100), dot);
}

TEST(DensePen, ReadingsCoverBothKindsAndTheirRanges) {
  int perEm = 0, perStroke = 0;
  double lowEm = 1e9, highEm = 0;
  std::set<int> counts;
  for (uint64_t seed = 0; seed < 2000; ++seed) {
    const dense_pen::Reading r = dense_pen::drawReading(seed);
    ASSERT_NE(r.perEm > 0, r.perStroke > 0);  // exactly one kind
    EXPECT_EQ(dense_pen::drawReading(seed).perStroke, r.perStroke);  // fixed by the seed
    if (r.perEm > 0) {
      ++perEm;
      lowEm = std::min(lowEm, r.perEm);
      highEm = std::max(highEm, r.perEm);
      // A stroke of one em at the density: that many points (at least two, even for a tiny stroke).
      EXPECT_EQ(r.count(100.0, 100.0), static_cast<int>(std::lround(r.perEm)));
      EXPECT_EQ(r.count(0.01, 100.0), 2);
    } else {
      ++perStroke;
      EXPECT_GE(r.perStroke, 40);
      EXPECT_LE(r.perStroke, 300);
      counts.insert(r.perStroke);
      EXPECT_EQ(r.count(5.0, 100.0), r.perStroke);  // however short the stroke
    }
  }
  EXPECT_GT(perEm, 800);
  EXPECT_GT(perStroke, 800);
  EXPECT_LT(lowEm, 15);
  EXPECT_GT(highEm, 300);
  EXPECT_GT(counts.size(), 150u);
}

}  // namespace

#include "math/model/char_samples.h"

namespace {

// Strokes of a character sample's point list.
std::vector<std::vector<std::pair<int, int>>> strokesOf(const std::vector<MHW_INK_POINT>& ink) {
  std::vector<std::vector<std::pair<int, int>>> out(1);
  for (const MHW_INK_POINT& p : ink) {
    if (p.x == 0xFFFF && p.y == 0xFFFF) break;
    if (p.x == 0xFFFF) out.emplace_back();
    else out.back().push_back({p.x, p.y});
  }
  out.pop_back();
  return out;
}

TEST(CharSamplerDenseShare, ReadsTheShareAgainAlongTheSamePathAndLeavesTheRest) {
  mhw_model::CharSampler plain, half;
  std::string error;
  ASSERT_TRUE(plain.load(&error)) << error;
  ASSERT_TRUE(half.load(&error)) << error;
  half.setDenseShare(0.5);
  int changed = 0, samples = 0;
  for (size_t cls : {size_t{10}, size_t{40}, size_t{120}})
    for (uint32_t k = 0; k < 40; ++k, ++samples) {
      const auto a = strokesOf(plain.ink(cls, mhw_model::Split::WriterTrain, k, 7));
      const auto b = strokesOf(half.ink(cls, mhw_model::Split::WriterTrain, k, 7));
      ASSERT_EQ(a.size(), b.size());
      bool same = true;
      for (size_t s = 0; s < a.size(); ++s) {
        same = same && a[s] == b[s];
        // A dense reading starts and ends where the pen did.
        EXPECT_EQ(a[s].front(), b[s].front());
        EXPECT_EQ(a[s].back(), b[s].back());
      }
      changed += same ? 0 : 1;
    }
  EXPECT_GT(changed, samples / 4);
  EXPECT_LT(changed, 3 * samples / 4);
}

}  // namespace
