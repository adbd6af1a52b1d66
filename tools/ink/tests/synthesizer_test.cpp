// The synthesizer: determinism, the ink's format guarantees, the two style ranges and the shape it
// keeps when every variation is switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/ink/font_readers.h"
#include "tools/ink/synthesizer.h"

namespace ink {
namespace {

std::vector<uint8_t> bytesOf(const std::vector<Ink>& batch) {
  std::vector<uint8_t> out;
  for (const Ink& ink : batch) {
    for (const auto& stroke : ink.strokes) {
      for (const InkPoint& p : stroke) {
        const uint16_t v[2] = {p.x, p.y};
        const auto* b = reinterpret_cast<const uint8_t*>(v);
        out.insert(out.end(), b, b + sizeof v);
      }
      out.insert(out.end(), {0xFF, 0xFF, 0, 0});
    }
    out.insert(out.end(), {0xFF, 0xFF, 0xFF, 0xFF});
  }
  return out;
}

// A small zoo: a polygon circle, an L with a corner, two strokes that touch, a tap, an empty stroke.
Glyph testGlyph() {
  Glyph g;
  Stroke circle;
  for (int i = 0; i <= 12; ++i) {
    const float a = 2.0f * 3.14159265f * i / 12;
    circle.push_back({0.5f + 0.4f * std::cos(a), 0.5f - 0.4f * std::sin(a)});
  }
  g.strokes.push_back(circle);
  g.strokes.push_back({{0.1f, 0.0f}, {0.1f, 1.0f}, {0.8f, 1.0f}});
  g.strokes.push_back({{0.8f, 1.0f}, {0.9f, 0.2f}});
  g.strokes.push_back({{0.5f, 0.5f}});
  g.strokes.push_back({});
  return g;
}

TEST(Synthesizer, OneSeedGivesTheSameInkAtAnyThreadCount) {
  const Glyph glyph = testGlyph();
  std::vector<SynthRequest> requests;
  for (int i = 0; i < 200; ++i) {
    requests.push_back({&glyph, i % 3 ? Style::Train : Style::HeldOut, {50.0f + i, 80.0f, 150.0f + i}});
  }
  const auto one = bytesOf(synthesizeBatch(requests, 1234, 1));
  EXPECT_EQ(bytesOf(synthesizeBatch(requests, 1234, 3)), one);
  EXPECT_EQ(bytesOf(synthesizeBatch(requests, 1234, 8)), one);
  EXPECT_EQ(bytesOf(synthesizeBatch(requests, 1234, 0)), one);
  EXPECT_NE(bytesOf(synthesizeBatch(requests, 1235, 1)), one);
}

TEST(Synthesizer, NoEmptyStrokesAndCoordinatesStayInside16Bits) {
  const Glyph glyph = testGlyph();
  struct Row {
    const char* name;
    Placement where;
  };
  // Placements that push the ink past both ends of the 16-bit range.
  const Row rows[] = {
      {"ordinary", {100.0f, 100.0f, 200.0f}},
      {"past the origin", {-150.0f, -150.0f, 300.0f}},
      {"past the top", {65400.0f, 65400.0f, 400.0f}},
      {"tiny", {10.0f, 10.0f, 2.0f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (uint64_t seed = 0; seed < 300; ++seed) {
      for (Style style : {Style::Train, Style::HeldOut}) {
        const Ink ink = synthesize(glyph, style, row.where, seed);
        ASSERT_GE(ink.strokes.size(), 3u);  // the empty stroke is dropped, joins may merge two
        ASSERT_LE(ink.strokes.size(), 4u);
        for (const auto& stroke : ink.strokes) {
          ASSERT_FALSE(stroke.empty());
          for (const InkPoint& p : stroke) {
            ASSERT_NE(p.x, 0xFFFF);
            ASSERT_NE(p.y, 0xFFFF);
          }
        }
      }
    }
  }
  // A tap stays a tap: 1 to 4 points.
  Glyph dot;
  dot.strokes.push_back({{0.5f, 0.9f}});
  for (uint64_t seed = 0; seed < 100; ++seed) {
    const Ink ink = synthesize(dot, Style::HeldOut, {}, seed);
    ASSERT_EQ(ink.strokes.size(), 1u);
    EXPECT_GE(ink.strokes[0].size(), 1u);
    EXPECT_LE(ink.strokes[0].size(), 4u);
  }
}

TEST(Synthesizer, HeldOutRangesAreWiderOnEveryAxisAndSampleAtAnotherRate) {
  const StyleRanges& t = styleRanges(Style::Train);
  const StyleRanges& h = styleRanges(Style::HeldOut);
  const std::pair<const char*, std::pair<float, float>> axes[] = {
      {"reorder", {t.reorderChance, h.reorderChance}}, {"reverse", {t.reverseChance, h.reverseChance}},
      {"join", {t.joinChance, h.joinChance}},          {"shift", {t.strokeShift, h.strokeShift}},
      {"scale", {t.strokeScale, h.strokeScale}},       {"overshoot", {t.overshoot, h.overshoot}},
      {"rotation", {t.rotation, h.rotation}},          {"slant", {t.slant, h.slant}},
      {"aspect", {t.aspect, h.aspect}},                {"warp", {t.warp, h.warp}},
      {"tremor", {t.tremor, h.tremor}},                {"slowest", {-t.speedMin, -h.speedMin}},
      {"fastest", {t.speedMax, h.speedMax}},
  };
  for (const auto& [name, values] : axes) {
    SCOPED_TRACE(name);
    EXPECT_GT(values.second, values.first);
  }
  EXPECT_NE(t.sampleRate, h.sampleRate);
}

// With every variation off, the ink follows the smoothed path: corners stay corners, polygon arcs
// become round, and the points come at the pen's speed divided by the rate.
TEST(Synthesizer, KeepsCornersAndRoundsArcsWhenVariationIsOff) {
  StyleRanges still = styleRanges(Style::Train);
  still.reorderChance = still.reverseChance = still.joinChance = 0.0f;
  still.strokeShift = still.strokeScale = still.overshoot = still.rotation = still.slant = 0.0f;
  still.aspect = still.warp = still.tremor = 0.0f;
  Glyph g;
  g.strokes = {testGlyph().strokes[0], testGlyph().strokes[1]};
  const Placement where{100.0f, 100.0f, 1000.0f};
  const Ink ink = synthesize(g, still, where, 7);
  ASSERT_EQ(ink.strokes.size(), 2u);
  // The 12-gon's edges sag up to 400 (1 - cos 15 deg) = 13.6 units inside the circle; the smoothed
  // path stays within 3 of it.
  for (const InkPoint& p : ink.strokes[0]) {
    const float r = std::hypot(p.x - 600.0f, p.y - 600.0f);
    EXPECT_NEAR(r, 400.0f, 3.0f);
  }
  // The L: its corner at (200, 1100) is passed within 2 units; no point leaves the two legs.
  float nearest = 1e9f;
  for (const InkPoint& p : ink.strokes[1]) {
    nearest = std::min(nearest, std::hypot(p.x - 200.0f, p.y - 1100.0f));
    const float offLegs = std::min(std::fabs(p.x - 200.0f), std::fabs(p.y - 1100.0f));
    EXPECT_LE(offLegs, 1.0f) << p.x << "," << p.y;
  }
  EXPECT_LE(nearest, 2.0f);
  EXPECT_EQ(ink.strokes[1].front().x, 200);
  EXPECT_EQ(ink.strokes[1].front().y, 100);
  EXPECT_EQ(ink.strokes[1].back().x, 900);
  // Path 1700 units at 5,000-9,000 units per second (bell-shaped), 100 points a second: 20 to 100 points.
  EXPECT_GE(ink.strokes[1].size(), 20u);
  EXPECT_LE(ink.strokes[1].size(), 100u);
}

// Hanzi medians hold a few points a stroke. With variation off the smoothed ink stays near the
// medians' polyline (the spline does not swing out between sparse points), stroke for stroke.
TEST(Synthesizer, SparseMediansStayOnTheirPath) {
  const auto medians = readHanziMedians(std::string(INK_HANZI_DIR) + "/永.json");
  ASSERT_TRUE(medians.has_value());
  const Glyph glyph = hanziToGlyphSpace(*medians);
  // Glyph space: the 1024-unit box is one glyph height, y down; the dot is written top to bottom.
  EXPECT_LT(glyph.strokes[0].front().y, glyph.strokes[0].back().y);
  for (const Stroke& s : glyph.strokes) {
    for (const Point& p : s) EXPECT_TRUE(p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f);
  }
  StyleRanges still = styleRanges(Style::Train);
  still.reorderChance = still.reverseChance = still.joinChance = 0.0f;
  still.strokeShift = still.strokeScale = still.overshoot = still.rotation = still.slant = 0.0f;
  still.aspect = still.warp = still.tremor = 0.0f;
  const float h = 1000.0f;
  const Ink ink = synthesize(glyph, still, {0.0f, 0.0f, h}, 3);
  ASSERT_EQ(ink.strokes.size(), glyph.strokes.size());
  for (size_t k = 0; k < ink.strokes.size(); ++k) {
    const Stroke& path = glyph.strokes[k];
    for (const InkPoint& q : ink.strokes[k]) {
      float nearest = 1e9f;
      for (size_t i = 0; i + 1 < path.size(); ++i) {
        const float ax = path[i].x * h, ay = path[i].y * h, bx = path[i + 1].x * h, by = path[i + 1].y * h;
        const float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        const float t = len2 > 0 ? std::clamp(((q.x - ax) * dx + (q.y - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
        nearest = std::min(nearest, std::hypot(q.x - ax - t * dx, q.y - ay - t * dy));
      }
      EXPECT_LT(nearest, 0.02f * h) << "stroke " << k;  // 2 % of the character
    }
  }
}

}  // namespace
}  // namespace ink
