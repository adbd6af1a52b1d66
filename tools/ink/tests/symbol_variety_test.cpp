// The symbol finder's symbols varied as people vary them: the affine variety stays within its ranges,
// a star's long arm is one arm, a face's mouth reaches the outline, and reordering, reversing and
// restarting keep every stroke's path.
#include "tools/ink/symbol_variety.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

using ink::Glyph;
using ink::Point;
using ink::Stroke;
using ink::SymbolVariety;

// Every variation off: the glyph comes back as it was.
SymbolVariety none() {
  // Each field is set to its neutral value: 1 for the aspect, which is a ratio, and 0 for
  // everything else. The tests start from this and raise single fields, so what they measure comes
  // from the variation under test and not from the others.
  SymbolVariety v;
  v.aspectMin = v.aspectMax = 1.0f;
  v.shear = v.rotation = 0.0f;
  v.reorder = v.reverse = v.restart = 0.0f;
  v.unevenArms = v.longArm = v.mouthToOutline = 0.0f;
  return v;
}

// Starts at the top, since the angle begins at minus a quarter turn and y points down, and places
// n + 1 points so that the last falls on the first again. With y down a growing angle runs
// clockwise on the page. In a ring of 40, point 10 is therefore the rightmost when clockwise.
Stroke ring(float cx, float cy, float r, int n, bool clockwise) {
  Stroke s;
  for (int i = 0; i <= n; ++i) {
    const float a = (clockwise ? 1.0f : -1.0f) * 6.2831853f * static_cast<float>(i) / static_cast<float>(n) - 1.5707963f;
    s.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return s;
}

// One closed stroke of six points: the first tip is repeated at the end, so there are five
// distinct tips.
Glyph pentagram() {
  return Glyph{{{{0.5f, 0.05f}, {0.8f, 0.95f}, {0.02f, 0.4f}, {0.98f, 0.4f}, {0.2f, 0.95f}, {0.5f, 0.05f}}}, 0.0f, 1.0f};
}

// The tests rely on this order and on the stroke sizes: the outline is stroke 0 with 41 points,
// the eyes are 1 and 2 with one point each, and the mouth is 3 with five.
Glyph face() {
  Glyph g;
  g.strokes = {ring(0.5f, 0.5f, 0.48f, 40, true), {{0.35f, 0.35f}}, {{0.65f, 0.35f}},
               {{0.25f, 0.62f}, {0.38f, 0.75f}, {0.5f, 0.78f}, {0.62f, 0.75f}, {0.75f, 0.62f}}};
  return g;
}

float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Twice the signed area of a path taken as closed: positive clockwise with y down.
float turn(const Stroke& s) {
  // The index wraps, so the edge from the last point back to the first is counted. In a ring those
  // two coincide and that edge adds next to nothing.
  float twice = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) twice += s[i].x * s[(i + 1) % s.size()].y - s[(i + 1) % s.size()].x * s[i].y;
  return twice;
}

TEST(SymbolVarietyTest, WithEveryVariationOffTheGlyphIsUnchanged) {
  for (const Glyph& g : {pentagram(), face()}) {
    const Glyph out = ink::varySymbol(g, 0x263A, none(), 7);
    ASSERT_EQ(out.strokes.size(), g.strokes.size());
    for (size_t k = 0; k < g.strokes.size(); ++k) {
      ASSERT_EQ(out.strokes[k].size(), g.strokes[k].size());
      // Points are compared index by index, so a swapped, reversed or restarted stroke would fail
      // here as well as a moved one.
      for (size_t i = 0; i < g.strokes[k].size(); ++i) EXPECT_LT(distance(out.strokes[k][i], g.strokes[k][i]), 1e-5f);
    }
  }
}

TEST(SymbolVarietyTest, AffineVarietyStaysWithinItsRanges) {
  // A plus sign: its bar's slope gives the turn, the upright's lean the shear, their lengths the aspect.
  const Glyph plus{{{{0.0f, 0.5f}, {1.0f, 0.5f}}, {{0.5f, 0.0f}, {0.5f, 1.0f}}}, 0.0f, 1.0f};
  const SymbolVariety people = ink::peopleSymbolVariety();
  struct Case {
    const char* what;
    float aspectMin, aspectMax, shear, rotation;
  };
  for (const Case& c : {Case{"aspect", people.aspectMin, people.aspectMax, 0.0f, 0.0f},
                        Case{"shear", 1.0f, 1.0f, people.shear, 0.0f}, Case{"rotation", 1.0f, 1.0f, 0.0f, people.rotation}}) {
    SCOPED_TRACE(c.what);
    SymbolVariety v = none();
    v.aspectMin = c.aspectMin, v.aspectMax = c.aspectMax, v.shear = c.shear, v.rotation = c.rotation;
    float lowest = 1e9f, highest = -1e9f;
    for (uint64_t seed = 0; seed < 400; ++seed) {
      const Glyph out = ink::varySymbol(plus, '+', v, seed);
      const Stroke &bar = out.strokes[0], &upright = out.strokes[1];
      const float barAngle = std::atan2(bar[1].y - bar[0].y, bar[1].x - bar[0].x);
      const float lean = (upright[1].x - upright[0].x) / (upright[1].y - upright[0].y);
      const float aspect = distance(bar[0], bar[1]) / distance(upright[0], upright[1]);
      // Only one range is open in each case, so the nonzero one tells which measure to follow. The
      // untouched plus has angle 0, lean 0 and aspect 1 / 1 = 1.
      const float value = c.rotation > 0 ? barAngle : c.shear > 0 ? lean : aspect;
      lowest = std::min(lowest, value), highest = std::max(highest, value);
      // The centre stays where it was.
      EXPECT_NEAR((bar[0].x + bar[1].x) / 2, 0.5f, 1e-4f);
      EXPECT_NEAR((upright[0].y + upright[1].y) / 2, 0.5f, 1e-4f);
    }
    // Within the range, and spread over most of it.
    const float lo = c.rotation > 0 ? -c.rotation : c.shear > 0 ? -c.shear : c.aspectMin;
    const float hi = c.rotation > 0 ? c.rotation : c.shear > 0 ? c.shear : c.aspectMax;
    EXPECT_GE(lowest, lo - 1e-4f);
    EXPECT_LE(highest, hi + 1e-4f);
    // The extremes over the 400 seeds must fall in the outer tenths of the range. For a range of
    // -0.2 to 0.2, the lowest would have to be under -0.16 and the highest over 0.16.
    EXPECT_LT(lowest, lo + 0.1f * (hi - lo));
    EXPECT_GT(highest, hi - 0.1f * (hi - lo));
  }
}

TEST(SymbolVarietyTest, AStarsLongArmIsOneArmAndItsStrokesStayJoined) {
  // The pentagram in five strokes: each tip is where two strokes meet.
  const Glyph five{{{{0.5f, 0.05f}, {0.2f, 0.95f}}, {{0.5f, 0.05f}, {0.8f, 0.95f}}, {{0.02f, 0.4f}, {0.98f, 0.4f}},
                    {{0.02f, 0.4f}, {0.8f, 0.95f}}, {{0.98f, 0.4f}, {0.2f, 0.95f}}},
                   0.0f, 1.0f};
  SymbolVariety v = none();
  v.longArm = 1.0f;
  // The tips span 0.02 to 0.98 across and 0.05 to 0.95 down, which puts the middle at 0.5 both
  // ways.
  const Point centre{0.5f, 0.5f};  // of the box
  for (const Glyph& g : {pentagram(), five}) {
    for (uint64_t seed = 0; seed < 20; ++seed) {
      const Glyph out = ink::varySymbol(g, 0x2606, v, seed);
      std::vector<float> ratios;
      std::set<std::pair<int, int>> tips;  // tip points before, rounded
      for (size_t k = 0; k < g.strokes.size(); ++k)
        for (size_t i = 0; i < g.strokes[k].size(); ++i) {
          const Point before = g.strokes[k][i], after = out.strokes[k][i];
          // A tip met again, at the pentagram's closing point or where two of the five strokes
          // join, is skipped so that each arm gives one ratio. The key is the position before the
          // change, which is the same for both visits.
          if (!tips.insert({int(before.x * 1000), int(before.y * 1000)}).second) continue;
          ratios.push_back(distance(after, centre) / distance(before, centre));
        }
      ASSERT_EQ(ratios.size(), 5u);
      std::sort(ratios.begin(), ratios.end());
      // After sorting this is the second largest ratio, so a value near 1 means no second arm was
      // lengthened. The largest must then be 1.3 to 1.8: the top tip, 0.45 from the centre, would
      // end 0.585 to 0.81 away.
      EXPECT_NEAR(ratios[3], 1.0f, 1e-3f) << "seed " << seed;
      EXPECT_GE(ratios[4], 1.3f - 1e-3f);
      EXPECT_LE(ratios[4], 1.8f + 1e-3f);
      // A tip that two strokes share moves as one point.
      for (size_t a = 0; a < g.strokes.size(); ++a)
        for (size_t b = 0; b < g.strokes.size(); ++b)
          for (size_t i = 0; i < g.strokes[a].size(); ++i)
            for (size_t j = 0; j < g.strokes[b].size(); ++j)
              if (distance(g.strokes[a][i], g.strokes[b][j]) < 1e-6f) {
                EXPECT_LT(distance(out.strokes[a][i], out.strokes[b][j]), 1e-5f);
              }
    }
  }
}

TEST(SymbolVarietyTest, AFacesMouthReachesTheOutline) {
  SymbolVariety v = none();
  v.mouthToOutline = 1.0f;
  for (uint64_t seed = 0; seed < 20; ++seed) {
    const Glyph out = ink::varySymbol(face(), 0x263A, v, seed);
    const Stroke& mouth = out.strokes[3];
    for (const Point& end : {mouth.front(), mouth.back()}) {
      const float r = distance(end, {0.5f, 0.5f});
      // The mouth's ends begin about 0.28 from the centre, well inside the outline's radius of
      // 0.48. They must finish between 0.432 and 0.499, so a short overshoot is allowed.
      EXPECT_GT(r, 0.48f * 0.9f) << "seed " << seed;
      EXPECT_LT(r, 0.48f * 1.04f) << "seed " << seed;
    }
    // The eyes and the outline stay.
    EXPECT_LT(distance(out.strokes[1][0], {0.35f, 0.35f}), 1e-5f);
    EXPECT_LT(distance(out.strokes[0][10], face().strokes[0][10]), 1e-5f);
  }
}

TEST(SymbolVarietyTest, OrderDirectionAndStartVaryButEveryPathIsKept) {
  SymbolVariety v = none();
  v.reorder = v.reverse = v.restart = 0.5f;
  const Glyph original = face();
  std::set<int> firsts;
  int clockwise = 0, anticlockwise = 0, restarted = 0;
  for (uint64_t seed = 0; seed < 200; ++seed) {
    const Glyph out = ink::varySymbol(original, 0x263A, v, seed);
    ASSERT_EQ(out.strokes.size(), original.strokes.size());
    // Each stroke is one of the original strokes: the same points as a set, in some order.
    int outlineAt = -1;
    for (size_t k = 0; k < out.strokes.size(); ++k) {
      const Stroke& s = out.strokes[k];
      if (s.size() > 20) outlineAt = static_cast<int>(k);
      bool matched = false;
      for (const Stroke& o : original.strokes) {
        if (o.size() != s.size()) continue;
        // Points are matched in any order because reversing and restarting change their indexes,
        // and a restarted loop repeats a different point where it closes.
        matched |= std::all_of(s.begin(), s.end(), [&](const Point& p) {
          return std::any_of(o.begin(), o.end(), [&](const Point& q) { return distance(p, q) < 1e-5f; });
        });
      }
      EXPECT_TRUE(matched) << "seed " << seed << " stroke " << k;
    }
    ASSERT_GE(outlineAt, 0);
    const Stroke& outline = out.strokes[static_cast<size_t>(outlineAt)];
    EXPECT_LT(distance(outline.front(), outline.back()), 1e-5f) << "the loop stays closed";
    (turn(outline) > 0 ? clockwise : anticlockwise)++;
    // Reversing alone leaves the ring's start in place, since its first and last points coincide.
    // Neighbouring points are about 0.075 apart, so even a shift by one point counts as a restart.
    restarted += distance(outline.front(), original.strokes[0].front()) > 1e-3f;
    firsts.insert(static_cast<int>(out.strokes[0].size()));
  }
  // An even split of the 200 seeds would be 100 each way, so 60 leaves room for chance.
  EXPECT_GT(clockwise, 60);
  EXPECT_GT(anticlockwise, 60);
  EXPECT_GT(restarted, 60);
  // Strokes are told apart by size, 41, 1 or 5 points; the two eyes share a size, hence three
  // values and not four.
  EXPECT_EQ(firsts.size(), 3u) << "the outline, an eye or the mouth first";
}

TEST(SymbolVarietyTest, AQuestionMarkKeepsItsOrderAndDirection) {
  const Glyph question{{{{0.15f, 0.22f}, {0.5f, 0.0f}, {0.76f, 0.25f}, {0.48f, 0.52f}, {0.45f, 0.72f}}, {{0.45f, 0.95f}}},
                       0.0f, 1.0f};
  SymbolVariety v = ink::peopleSymbolVariety();
  // Set to the full 1 so that every seed would disturb the strokes if this sign were treated like
  // the face.
  v.reorder = v.reverse = v.restart = 1.0f;
  for (uint64_t seed = 0; seed < 50; ++seed) {
    const Glyph out = ink::varySymbol(question, '?', v, seed);
    ASSERT_EQ(out.strokes.size(), 2u);
    // The sizes identify the strokes: were the dot drawn first, this would be 1.
    EXPECT_EQ(out.strokes[0].size(), 5u);
    EXPECT_EQ(out.strokes[1].size(), 1u);
    // The hook runs from y 0.22 down to 0.72, so a reversed one would start at the lower end.
    EXPECT_LT(out.strokes[0].front().y, out.strokes[0].back().y) << "the hook from its top";
  }
}

}  // namespace
