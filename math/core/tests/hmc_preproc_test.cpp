// Ink preprocessing: cleaning, stroke records, typical sizes and scaling, the erase gesture, item
// extension, the crossing test and the reordering of late strokes. Inks are written point by point;
// expected values are worked out by hand from the coordinates given.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "math/core/hmc_preproc.h"

namespace {

using Stroke = std::vector<std::pair<int, int>>;

constexpr uint16_t kMark = 0xFFFF;

// A request's point list: each stroke followed by its end marker, then the ink end.
std::vector<uint16_t> inkOf(const std::vector<Stroke>& strokes) {
  std::vector<uint16_t> out;
  for (const Stroke& s : strokes) {
    for (auto [x, y] : s) {
      out.push_back(static_cast<uint16_t>(x));
      out.push_back(static_cast<uint16_t>(y));
    }
    out.push_back(kMark);
    out.push_back(0);
  }
  out.push_back(kMark);
  out.push_back(kMark);
  return out;
}

Stroke line(int x0, int y0, int x1, int y1, int steps) {
  Stroke s;
  for (int i = 0; i <= steps; ++i) s.push_back({x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps});
  return s;
}

// A request with the engine records it writes into.
struct Request {
  std::vector<uint16_t> points;
  std::vector<HMC_STROKE> strokes = std::vector<HMC_STROKE>(HMC_MAX_STROKES);
  std::unique_ptr<HMC_SEG_HYPOTHESIS[]> hypotheses{new HMC_SEG_HYPOTHESIS[HMC_MAX_HYPOTHESES]()};
  HMC_INK_CONTEXT c{};
  std::vector<HMC_RECT> items;
  std::vector<HMC_SYMBOL_CODE> codes;
  std::vector<int32_t> relations = std::vector<int32_t>(128 * 128, 0);
  uint16_t itemCount = 0;

  explicit Request(std::vector<uint16_t> ink) : points(std::move(ink)) {}
  int run() {
    c.points = points.data();
    c.strokes = strokes.data();
    c.hypotheses = hypotheses.get();
    c.pointCount = static_cast<uint16_t>(points.size() / 2);
    itemCount = static_cast<uint16_t>(items.size());
    return hmcPreproc(&c, nullptr, items.data(), codes.data(), relations.data(), &itemCount);
  }
  std::vector<int> order() const {
    std::vector<int> out;
    for (int k = 0; k < c.strokeCount; ++k) out.push_back(strokes[k].strokeNumber);
    return out;
  }
};

TEST(HmcPreproc, CleaningAndStrokeRecords) {
  // Three copies of (5, 5) in a row survive once; the box and mean come from what is left.
  Request r(inkOf({{{10, 20}, {5, 5}, {5, 5}, {5, 5}, {9, 30}}}));
  ASSERT_EQ(r.run(), 0);
  ASSERT_EQ(r.c.strokeCount, 1);
  EXPECT_EQ(r.c.pointCount, 5);  // three points, the stroke end and the ink end
  EXPECT_EQ(r.c.offsetX, 5);
  EXPECT_EQ(r.c.offsetY, 5);
  const HMC_STROKE& s = r.strokes[0];
  EXPECT_EQ(s.pointCount, 3);
  EXPECT_EQ(s.firstPoint, 0);
  // charHeight 26 (one stroke 5 wide, 26 high): scaled by 256 / 26 = 9.
  EXPECT_EQ(r.c.scale, 9.0f);
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.right, 5 * 9);
  EXPECT_EQ(s.bottom, 25 * 9);
  EXPECT_EQ(s.firstX, 5 * 9);
  EXPECT_EQ(s.lastY, 25 * 9);
  EXPECT_EQ(s.meanX, (5 + 0 + 4) / 3 * 9);
  EXPECT_EQ(s.meanY, (15 + 0 + 25) / 3 * 9);
  EXPECT_EQ(s.pathX, (5 + 4) * 9);
  EXPECT_EQ(s.pathY, (15 + 25) * 9);
  EXPECT_EQ(r.points[2], 0);  // the kept (5, 5), shifted and scaled
  EXPECT_EQ(r.points[4], 4 * 9);
}

TEST(HmcPreproc, StrokeCountsAndMarkers) {
  auto repeatedEnd = inkOf({{{0, 0}, {50, 50}}, {{100, 0}, {150, 50}}});
  repeatedEnd.insert(repeatedEnd.begin() + 6, {kMark, 0});  // a second end after the first stroke
  auto noLastEnd = inkOf({{{0, 0}, {50, 50}}, {{100, 0}, {150, 50}}});
  noLastEnd.erase(noLastEnd.end() - 4, noLastEnd.end() - 2);  // the last stroke runs into the ink end
  auto aloneNoEnd = inkOf({{{0, 0}, {50, 50}}});
  aloneNoEnd.erase(aloneNoEnd.end() - 4, aloneNoEnd.end() - 2);
  std::vector<Stroke> many127, many128;
  for (int i = 0; i < 128; ++i) {
    if (i < 127) many127.push_back({{i * 10, i % 7}});
    many128.push_back({{i * 10, i % 7}});
  }
  struct Row {
    const char* name;
    std::vector<uint16_t> ink;
    int result;
    int strokes;
  } rows[] = {
      {"a repeated stroke end closes an empty stroke that does not count", repeatedEnd, 0, 2},
      {"a last stroke without its own end is dropped", noLastEnd, 0, 1},
      {"and if it was the only one there is no stroke", aloneNoEnd, 1, 0},
      {"only markers", {kMark, 0, kMark, 0, kMark, kMark}, 1, 0},
      {"127 strokes", inkOf(many127), 0, 127},
      {"128 strokes", inkOf(many128), 10, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Request r(row.ink);
    EXPECT_EQ(r.run(), row.result);
    EXPECT_EQ(r.c.strokeCount, row.strokes);
  }
  Request r(repeatedEnd);
  ASSERT_EQ(r.run(), 0);
  EXPECT_EQ(r.strokes[1].firstPoint, 4);  // after the first stroke's two points and both ends
  EXPECT_EQ(r.strokes[1].strokeNumber, 1);
}

TEST(HmcPreproc, OnePointStroke) {
  Request r(inkOf({{{7, 7}}}));
  ASSERT_EQ(r.run(), 0);
  ASSERT_EQ(r.c.strokeCount, 1);
  EXPECT_EQ(r.strokes[0].pathX, 0);
  EXPECT_EQ(r.strokes[0].pathY, 0);
  EXPECT_EQ(r.strokes[0].right - r.strokes[0].left, 0);
  // No stroke of more than two points: the widest stroke (1) stands for the width; the height 1 asks
  // for the largest enlargement, 16.
  EXPECT_EQ(r.c.charWidth, 16);
  EXPECT_EQ(r.c.charHeight, 16);
  EXPECT_EQ(r.c.scale, 16.0f);
}

TEST(HmcPreproc, TypicalSizes) {
  // Widths come from strokes of more than two points not over 6 times taller than wide (the upper
  // median); heights from strokes less than 4 times wider than high, by windows of four.
  std::vector<Stroke> ink;
  const int heights[] = {300, 310, 290, 800, 305};  // one tall bracket among them
  for (int i = 0; i < 5; ++i) ink.push_back(line(i * 400, 0, i * 400 + 100 + 10 * i, heights[i] - 1, 4));
  ink.push_back(line(0, 1000, 1000, 1000, 10));  // a long flat bar counts for neither
  Request r(inkOf(ink));
  ASSERT_EQ(r.run(), 0);
  // Windows (300 310 290 800) and (310 290 800 305): second largest 310 and 310.
  EXPECT_EQ(r.c.charHeight, 310);
  EXPECT_EQ(r.c.scale, 1.0f);
  // Widths 101, 111, 121, 141 and the bar's 1001 (the bracket, 131 wide and 800 high, is over 6 times
  // taller than wide): the element at index 5 / 2 = 2 is 121.
  EXPECT_EQ(r.c.charWidth, 121);
}

TEST(HmcPreproc, ScalingByTypicalHeight) {
  struct Row {
    const char* name;
    int height;  // of the one symbol-like stroke
    int inkWidth;
    float scale;
    int charHeight;
  } rows[] = {
      {"300: unchanged", 300, 1000, 1.0f, 300},
      {"600: halved", 600, 1000, 0.5f, 300},
      {"40 on ink 1000 wide: 256 / 40 = 6", 40, 1000, 6.0f, 240},
      {"10 on ink 5000 wide: 25 lowered to 30000 / 5000 = 6", 10, 5000, 6.0f, 60},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A vertical stroke of the typical height and a flat bar that sets the ink width.
    Request r(inkOf({line(0, 0, 0, row.height - 1, 8), line(0, row.height + 20, row.inkWidth, row.height + 20, 20)}));
    ASSERT_EQ(r.run(), 0);
    EXPECT_EQ(r.c.scale, row.scale);
    EXPECT_EQ(r.c.charHeight, row.charHeight);
    const HMC_STROKE& bar = r.strokes[1];
    const int expectedRight = row.scale >= 1 ? row.inkWidth * static_cast<int>(row.scale)
                                             : row.inkWidth / static_cast<int>(1 / row.scale);
    EXPECT_EQ(bar.right, expectedRight);
    EXPECT_EQ(r.points[2 * bar.firstPoint + 2 * (bar.pointCount - 1)], expectedRight);
    EXPECT_EQ(bar.firstPoint, 10);  // never scaled
  }
}

TEST(HmcPreproc, PathSumsStopAt32767) {
  // 200 points alternating 300 apart: a path of 59,700 that 16 bits would wrap.
  Stroke scribble;
  for (int i = 0; i < 200; ++i) scribble.push_back({i % 2 ? 300 : 0, 260 + i % 3});
  Request r(inkOf({scribble}));
  ASSERT_EQ(r.run(), 0);
  EXPECT_EQ(r.strokes[0].pathX, 32767);
  // Over an earlier symbol it is a scratch and erases it.
  Request erase(inkOf({scribble}));
  erase.items = {{50, 250, 200, 300}};
  erase.codes = {'x'};
  ASSERT_EQ(erase.run(), 0);
  EXPECT_EQ(erase.itemCount, 0);
  EXPECT_EQ(erase.c.hypothesisCount, 1);
}

TEST(HmcPreproc, EraseGesture) {
  // Items in input coordinates: an x at (100..200, 100..200) and a 2 at (400..480, 100..200).
  const std::vector<HMC_RECT> items = {{100, 200, 100, 200}, {400, 480, 100, 200}};
  Stroke zigzag;
  for (int i = 0; i < 12; ++i) zigzag.push_back({100 + 10 * i, i % 2 ? 140 : 160});
  struct Row {
    const char* name;
    Stroke stroke;
    std::vector<HMC_SYMBOL_CODE> codes;
    int itemsLeft;  // -1: no erase, the stroke is ink
  } rows[] = {
      {"right to left over the x", line(220, 150, 80, 150, 7), {'x', '2'}, 1},
      {"left to right over the x: ink", line(80, 150, 220, 150, 7), {'x', '2'}, -1},
      {"a zigzag left to right is a scratch", zigzag, {'x', '2'}, 1},
      {"a scratch that misses every item: ink", line(300, 150, 250, 150, 5), {'x', '2'}, -1},
      {"over both", line(500, 150, 80, 150, 20), {'x', '2'}, 0},
      {"a radical hit on its hook (its left part)", line(120, 150, 90, 150, 3), {0x221A, '2'}, 1},
      {"a radical crossed without covering it: kept", line(180, 150, 130, 150, 5), {0x221A, '2'}, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Request r(inkOf({row.stroke}));
    r.items = items;
    r.codes = row.codes;
    r.relations[0 * 128 + 1] = 7;  // x -> 2
    r.relations[1 * 128 + 1] = 9;  // 2 -> 2
    r.relations[1 * 128 + 0] = 5;
    ASSERT_EQ(r.run(), 0);
    if (row.itemsLeft < 0) {
      EXPECT_EQ(r.c.strokeCount, 1);
      EXPECT_EQ(r.itemCount, 2);
      continue;
    }
    EXPECT_EQ(r.c.strokeCount, 0);
    EXPECT_EQ(r.c.hypothesisCount, 1);
    EXPECT_EQ(r.c.scale, 1.0f);
    EXPECT_EQ(r.hypotheses[0].symbolCount, 0);
    ASSERT_EQ(r.itemCount, row.itemsLeft);
    if (row.itemsLeft == 1) {
      // The 2 is left, shifted with the ink box; its relation moved to row and column 0.
      EXPECT_EQ(r.codes[0], '2');
      EXPECT_EQ(r.items[0].right - r.items[0].left, 80);
      EXPECT_EQ(r.c.charWidth, 80);
      EXPECT_EQ(r.c.charHeight, 100);
      EXPECT_EQ(r.relations[0], 9);
      EXPECT_EQ(r.relations[1], 0);
    } else {
      EXPECT_EQ(r.c.charWidth, 0);
      EXPECT_EQ(r.c.charHeight, 0);
    }
  }
}

TEST(HmcPreproc, ItemExtension) {
  // A digit-sized stroke (40 high, far right) sets the scale to 6; the bar piece then joins an item
  // when its near end lies within max(0.2 x 240, ...) = 48 working units of the item's corner.
  const Stroke digit = line(1000, 500, 1000, 539, 6);
  struct Row {
    const char* name;
    HMC_RECT item;
    HMC_SYMBOL_CODE code;
    Stroke piece;
    int left, right;  // the item afterwards, input units (-1: not absorbed)
  } rows[] = {
      {"a bar extended to the right", {100, 300, 200, 204}, '-', line(302, 201, 420, 201, 6), 100, 420},
      {"drawn right to left", {100, 300, 200, 204}, '-', line(420, 201, 302, 201, 6), 100, 420},
      {"a bar extended to the left", {100, 300, 200, 204}, '-', line(20, 201, 98, 201, 6), 20, 300},
      {"a radical's overline extended", {100, 300, 150, 250}, 0x221A, line(302, 151, 400, 151, 6), 100, 400},
      {"a radical never to the left", {100, 300, 150, 250}, 0x221A, line(20, 151, 98, 151, 6), -1, -1},
      {"too far from the corner", {100, 300, 200, 204}, '-', line(320, 201, 420, 201, 6), -1, -1},
      {"not a horizontal line (out and back)", {100, 300, 200, 204}, '-', {{302, 201}, {420, 201}, {330, 203}}, -1,
       -1},
      {"a plus sign is no bar", {100, 300, 200, 204}, '+', line(302, 201, 420, 201, 6), -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Request r(inkOf({row.piece, digit}));
    r.items = {row.item};
    r.codes = {row.code};
    ASSERT_EQ(r.run(), 0);
    ASSERT_EQ(r.c.scale, 6.0f);
    const int minX = std::min<int>(row.item.left, std::min(row.piece.front().first, row.piece.back().first));
    if (row.left < 0) {
      EXPECT_EQ(r.c.strokeCount, 2);
      EXPECT_EQ(r.items[0].left, (row.item.left - minX) * 6);
      EXPECT_EQ(r.items[0].right, (row.item.right - minX) * 6);
      continue;
    }
    // The piece is gone: the digit is the only stroke and its points start the list.
    ASSERT_EQ(r.c.strokeCount, 1);
    EXPECT_EQ(r.strokes[0].strokeNumber, 1);
    EXPECT_EQ(r.strokes[0].firstPoint, 0);
    EXPECT_EQ(r.c.pointCount, 7 + 2);
    EXPECT_EQ(r.points[2 * 7], kMark);
    EXPECT_EQ(r.points[2 * 8], kMark);
    EXPECT_EQ(r.points[2 * 8 + 1], kMark);
    EXPECT_EQ(r.points[0], (1000 - minX) * 6);
    EXPECT_EQ(r.items[0].left, (row.left - minX) * 6);
    EXPECT_EQ(r.items[0].right, (row.right - minX) * 6);
  }
}

TEST(HmcPreproc, SegmentsIntersect) {
  struct Row {
    const char* name;
    int s[8];
    int expected;
  } rows[] = {
      {"crossing", {0, 0, 10, 10, 0, 10, 10, 0}, 1},
      {"an end on the other segment", {0, 0, 10, 0, 5, 0, 5, 8}, 1},
      {"ends meeting", {0, 0, 10, 0, 10, 0, 20, 5}, 1},
      {"collinear, overlapping", {0, 0, 10, 0, 5, 0, 15, 0}, 1},
      {"collinear, apart", {0, 0, 10, 0, 11, 0, 15, 0}, 0},
      {"parallel", {0, 0, 10, 0, 0, 1, 10, 1}, 0},
      {"the line of one crosses the other, not the segment", {0, 0, 10, 0, 12, -5, 12, 5}, 0},
      {"long segments crossing (products beyond 32 bits)", {0, 0, 60000, 60000, 0, 60000, 60000, 0}, 1},
      {"long segments apart", {0, 0, 60000, 1, 0, 3, 60000, 4}, 0},
      {"long, touching at an end", {0, 0, 60000, 60000, 60000, 60000, 65000, 0}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int* s = row.s;
    EXPECT_EQ(Segments_Intersect(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]), row.expected);
    EXPECT_EQ(Segments_Intersect(s[4], s[5], s[6], s[7], s[0], s[1], s[2], s[3]), row.expected);
  }
  EXPECT_EQ(PointMutiply(0, 0, 3, 4, 5, -2), 3 * 5 - 4 * 2);
  EXPECT_EQ(PointMutiply(0, 0, 60000, 0, 60000, 0), INT32_MAX);  // kept in range, sign right
}

TEST(HmcPreproc, LateCrossbarFollowsTheStrokeItCrosses) {
  // A stem, then a stroke to its right, then a crossbar over the stem written last.
  const Stroke stem = line(50, 0, 50, 100, 10);
  const Stroke crossbar = line(20, 30, 80, 30, 6);
  Request late(inkOf({stem, line(200, 0, 200, 100, 10), crossbar}));
  ASSERT_EQ(late.run(), 0);
  EXPECT_EQ(late.order(), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(late.strokes[1].firstPoint, 12);  // the point list follows the new order
  EXPECT_EQ(late.points[2 * 12], late.strokes[1].firstX);
  EXPECT_EQ(late.points[2 * 12 + 1], late.strokes[1].firstY);
  // The stroke between lies left of the crossbar: the crossbar stays where it is.
  Request left(inkOf({stem, line(5, 0, 5, 100, 10), crossbar}));
  ASSERT_EQ(left.run(), 0);
  EXPECT_EQ(left.order(), (std::vector<int>{0, 1, 2}));
}

TEST(HmcPreproc, OverlineWrittenAfterTheRadicandFollowsItsRadical) {
  // A radical's hook rising to the right, an x under it, then the overline from the hook's top: the
  // overline joins the hook since the x below overlaps it in x and lies apart from it in y.
  const Stroke hook = {{0, 60}, {10, 55}, {25, 100}, {45, 0}};
  const Stroke overline = line(47, 2, 120, 2, 8);
  Request r(inkOf({hook, line(60, 40, 100, 100, 6), line(100, 40, 60, 100, 6), overline}));
  ASSERT_EQ(r.run(), 0);
  EXPECT_EQ(r.order(), (std::vector<int>{0, 3, 1, 2}));
  // Without the x beneath it the overline stays where it was written.
  Request bare(inkOf({hook, line(200, 40, 240, 100, 6), line(240, 40, 200, 100, 6), overline}));
  ASSERT_EQ(bare.run(), 0);
  EXPECT_EQ(bare.order(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(HmcPreproc, ADotApartFromItsStemFollowsIt) {
  // Stems 301 high make the typical height 301 (no scaling) and the bars of an = 151 wide the typical
  // width, so a dot is anything under 45.3 and may lie up to 30.1 beside its stem.
  const Stroke stem = line(100, 200, 100, 500, 10);
  const Stroke bar1 = line(140, 300, 290, 300, 10), bar2 = line(140, 360, 290, 360, 10);
  auto dot = [](int x, int y) { return Stroke{{x, y}}; };
  // A j whose hook zigzags (so pass 3 looks at it) and rises to the right: the first bar of the = after
  // it starts at its top and is brought in behind it, between the stem and its dot.
  const Stroke hook = {{160, 200}, {150, 450}, {158, 480}, {140, 500}, {120, 470}};
  const Stroke jBar1 = line(170, 205, 320, 205, 10), jBar2 = line(170, 260, 320, 260, 10);
  const Stroke radical = {{0, 380}, {20, 360}, {60, 500}, {300, 200}};
  struct Case {
    const char* what;
    std::vector<Stroke> ink;
    std::vector<int> order;
  } cases[] = {
      {"over the stem, written after the =", {stem, bar1, bar2, dot(100, 150)}, {0, 3, 1, 2}},
      {"25 right of the stem", {stem, bar1, bar2, dot(125, 150)}, {0, 3, 1, 2}},
      {"30 right", {stem, bar1, bar2, dot(130, 150)}, {0, 3, 1, 2}},
      {"31 right: too far", {stem, bar1, bar2, dot(131, 150)}, {0, 1, 2, 3}},
      {"25 left", {stem, bar1, bar2, dot(75, 150)}, {0, 3, 1, 2}},
      {"150 above the stem's top", {stem, bar1, bar2, dot(125, 50)}, {0, 3, 1, 2}},
      {"151 above: too high", {stem, bar1, bar2, dot(125, 49)}, {0, 1, 2, 3}},
      {"beside the stem's top, not above it", {stem, bar1, bar2, dot(125, 240)}, {0, 1, 2, 3}},
      {"the nearer of two stems",
       {stem, line(150, 200, 150, 500, 10), line(200, 300, 350, 300, 10), dot(128, 150)},
       {0, 1, 3, 2}},
      {"carried by the stroke before it, though nearer the other",
       {stem, line(150, 200, 150, 500, 10), dot(122, 150), line(400, 300, 550, 300, 10)},
       {0, 1, 2, 3}},
      {"a dot is no stem", {line(400, 200, 400, 500, 10), dot(100, 300), bar1, dot(110, 250)}, {0, 1, 2, 3}},
      {"j then = : the bar brought in goes behind the dot", {hook, dot(162, 150), jBar1, jBar2}, {0, 1, 2, 3}},
      // A radical's sign, an i under its top whose dot pass 2 gives to the sign, and an = far off: the
      // dot goes back behind the stem it was written after.
      {"i under a radical's top",
       {radical, line(250, 260, 250, 500, 10), dot(250, 160), line(400, 300, 550, 300, 10),
        line(400, 360, 550, 360, 10)},
       {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    Request r(inkOf(c.ink));
    ASSERT_EQ(r.run(), 0) << c.what;
    ASSERT_EQ(r.c.charHeight, 301) << c.what;
    ASSERT_EQ(r.c.charWidth, 151) << c.what;
    EXPECT_EQ(r.order(), c.order) << c.what;
  }
}

}  // namespace
