// The pen simulations. At the default pixel density 38, size 100 gives the base width ws = 38.
// Expected grains, bristles and angles are replayed here from the engine's generator and the
// simulations' own formulas.
#include "pen_simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "calligraphy/engine/mem_pool.h"
#include "random.h"
#include "engine_fixture.h"

namespace {

using PenSimulationTest = EngineTest;
using Simulation = int (*)(uint16_t*, int, int, int, stGlobalRamCbe*, uint16_t*, int*);

constexpr double kPi = 3.1415927410125732;

struct Ink {
  std::vector<uint16_t> out = std::vector<uint16_t>(8192, 0xABCD);
  int bytes = 0;
  std::vector<uint16_t> written() const { return {out.begin(), out.begin() + bytes / 2}; }
};

Ink simulate(Simulation sim, std::vector<uint16_t> points, int size, int flag, stGlobalRamCbe* block,
             int capacity = 16384) {
  Ink r;
  r.bytes = capacity;
  EXPECT_EQ(sim(points.data(), int(points.size() / 2), size, flag, block, r.out.data(), &r.bytes), 0);
  return r;
}

TEST_F(PenSimulationTest, NoCurrentStrokeGivesTheEmptyResultAndResetsTheState) {
  struct Row {
    const char* name;
    Simulation sim;
    std::vector<uint16_t> written;
    uint16_t width;  // the reset width: ws, or the size for the pen tip
  } rows[] = {
      {"pen", SimulatePen, {2, 0}, 38},
      {"writing brush", SimulateWritingBrush, {0, 38}, 38},
      {"crayon", SimulateCrayon, {}, 38},
      {"pen tip", SimulatePenTip, {0xFFFF, 0xFFFF}, 100},
      {"zen brush", SimulateZenBrush, {}, 38},
  };
  const std::vector<uint16_t> lists[] = {{100, 100, 110, 100, 0xFFFF, 0}, {}};
  for (const Row& row : rows) {
    for (const std::vector<uint16_t>& list : lists) {
      SCOPED_TRACE(std::string(row.name) + (list.empty() ? " on an empty list" : ""));
      block()->style.penSimState[0] = 9;
      block()->style.penSimState[1] = 9;
      const Ink r = simulate(row.sim, list, 100, 1, block());
      if (row.sim == SimulatePen) {
        EXPECT_EQ(r.bytes, 2);
        EXPECT_EQ(std::vector<uint16_t>(r.out.begin(), r.out.begin() + 2), row.written);
      } else if (row.sim == SimulateWritingBrush) {
        EXPECT_EQ(r.bytes, 4);
        EXPECT_EQ(std::vector<uint16_t>(r.out.begin(), r.out.begin() + 2), row.written);
      } else {
        EXPECT_EQ(r.written(), row.written);
      }
      EXPECT_EQ(block()->style.penSimState[0], 0);
      EXPECT_EQ(block()->style.penSimState[1], row.width);
    }
  }
}

TEST_F(PenSimulationTest, PenRepeatsItsOlderPoints) {
  block()->style.penSimState[0] = 5;
  block()->style.penSimState[1] = 7;
  Ink r = simulate(SimulatePen, {10, 20}, 100, 0, block());
  EXPECT_EQ(r.written(), (std::vector<uint16_t>{20, 38, 10, 20, 10, 20, 10, 20, 10, 20}));
  EXPECT_EQ(block()->style.penSimState[1], 7) << "a single point leaves the state";

  r = simulate(SimulatePen, {10, 20, 13, 21}, 100, 0, block());
  EXPECT_EQ(r.written(), (std::vector<uint16_t>{20, 38, 13, 21, 10, 20, 10, 20, 10, 20}));
  EXPECT_EQ(block()->style.penSimState[0], 4) << "city-block step 3 + 1";
  r = simulate(SimulatePen, {10, 20, 13, 21, 15, 21}, 100, 0, block());
  EXPECT_EQ(r.written(), (std::vector<uint16_t>{20, 38, 15, 21, 13, 21, 10, 20, 10, 20}));
  r = simulate(SimulatePen, {0xFFFF, 0, 1, 1, 10, 20, 13, 21, 15, 21}, 100, 0, block());
  EXPECT_EQ(r.written(), (std::vector<uint16_t>{20, 38, 15, 21, 13, 21, 10, 20, 1, 1}));
}

TEST_F(PenSimulationTest, AStepOfThreeByOne) {
  // The minor coordinate steps by 1/3 a pixel and is truncated: three pixels on row 0.
  const std::vector<uint16_t> step = {40, 0, 43, 1};
  Ink r = simulate(SimulateWritingBrush, step, 100, 0, block());
  EXPECT_EQ(r.bytes, 12);
  EXPECT_EQ(std::vector<uint16_t>(r.out.begin(), r.out.begin() + 8),
            (std::vector<uint16_t>{0, 38, 40, 0, 41, 0, 42, 0}));
  EXPECT_EQ(block()->style.penSimState[0], 4);
  EXPECT_EQ(simulate(SimulateCrayon, step, 100, 0, block()).bytes, 2 * 200) << "pixels 0 and 2";
  EXPECT_EQ(simulate(SimulateZenBrush, step, 100, 0, block()).bytes, 2 * 400);
  r = simulate(SimulatePenTip, step, 20, 0, block());
  EXPECT_EQ(r.bytes, 3 * 36 + 4);
  EXPECT_EQ(r.out[r.bytes / 2 - 2], 0xFFFF);
  EXPECT_EQ(r.out[r.bytes / 2 - 1], 0xFFFF);
  EXPECT_EQ(r.out[16], 0xFFFF) << "each stamp closed";
  EXPECT_EQ(r.out[17], 0);

  // Going up and to the left the pixels count down from P0.
  r = simulate(SimulateWritingBrush, {50, 50, 48, 45}, 100, 0, block());
  EXPECT_EQ(r.bytes, 5 * 4);
  // Minor x: (50 x 5 - i x 2) / 5 = 50, 49 (49.6), 49 (49.2), 48 (48.8), 48 (48.4).
  EXPECT_EQ(std::vector<uint16_t>(r.out.begin() + 2, r.out.begin() + 12),
            (std::vector<uint16_t>{50, 50, 49, 49, 49, 48, 48, 47, 48, 46}));
}

TEST_F(PenSimulationTest, WidthsFollowTheSpeed) {
  // One call per new point, each given the list so far, with the flag set.
  auto widths = [&](Simulation sim, const std::vector<int>& steps, int size) {
    std::vector<uint16_t> list = {100, 100};
    std::vector<int> seen;
    block()->style.penSimState[0] = 0;
    block()->style.penSimState[1] = 38;
    simulate(sim, list, size, 1, block());
    for (int step : steps) {
      list.insert(list.end(), {uint16_t(list[list.size() - 2] + step), 100});
      const Ink r = simulate(sim, list, size, 1, block());
      seen.push_back(sim == SimulatePen || sim == SimulateWritingBrush ? r.out[1]
                                                                       : block()->style.penSimState[1]);
    }
    return seen;
  };
  const std::vector<int> constant(6, 4);
  EXPECT_EQ(widths(SimulatePen, constant, 100), std::vector<int>(6, 38));
  EXPECT_EQ(widths(SimulateWritingBrush, constant, 100), std::vector<int>(6, 38));
  // The crayon and the zen brush adjust from the first step, against the reset distance 0.
  EXPECT_EQ(widths(SimulateCrayon, constant, 100), std::vector<int>(6, 37));
  EXPECT_EQ(widths(SimulateZenBrush, constant, 100), std::vector<int>(6, 37));
  // Growing by 1 each time: the pen, crayon and zen brush thin by 1 a call from the second step
  // (the crayon and zen brush from the first) down to 0.5 ws = 19.
  std::vector<int> growing;
  for (int k = 1; k <= 24; ++k) growing.push_back(k);
  std::vector<int> pen, crayon;
  for (int k = 0; k < 24; ++k) {
    pen.push_back(std::max(38 - k, 19));
    crayon.push_back(std::max(37 - k, 19));
  }
  EXPECT_EQ(widths(SimulatePen, growing, 100), pen);
  EXPECT_EQ(widths(SimulateCrayon, growing, 100), crayon);
  EXPECT_EQ(widths(SimulateZenBrush, growing, 100), crayon);
  // The writing brush ignores growth of 2 and thins for growth of 3.
  std::vector<int> byTwo, byThree;
  for (int k = 0; k < 8; ++k) byTwo.push_back(1 + 2 * k), byThree.push_back(1 + 3 * k);
  EXPECT_EQ(widths(SimulateWritingBrush, byTwo, 100), std::vector<int>(8, 38));
  EXPECT_EQ(widths(SimulateWritingBrush, byThree, 100), (std::vector<int>{38, 37, 36, 35, 34, 33, 32, 31}));
  // The pen tip's nib, size 8: thins to size >> 1 = 4; size 4 stops at 3, not at 2.
  EXPECT_EQ(widths(SimulatePenTip, byThree, 8), (std::vector<int>{8, 7, 6, 5, 4, 4, 4, 4}));
  EXPECT_EQ(widths(SimulatePenTip, byThree, 4), (std::vector<int>{4, 3, 3, 3, 3, 3, 3, 3}));
  // Without the flag the nib is the size itself.
  std::vector<uint16_t> list = {100, 100, 101, 100, 105, 100, 112, 100};
  simulate(SimulatePenTip, list, 4, 0, block());
  EXPECT_EQ(block()->style.penSimState[1], 4);
}

// The crayon's grains replayed: the generator seeded from P1, two draws a grain.
std::vector<uint16_t> expectedGrains(int x0, int y0, int x1, int y1, int r) {
  cb_srand(uint32_t(y1) * 8000u + uint32_t(x1));
  std::vector<uint16_t> out;
  const int length = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  const bool alongX = std::abs(y1 - y0) < std::abs(x1 - x0);
  for (int i = 0; i < length; i += 2) {
    // Steps here run toward growing coordinates.
    const int qx = alongX ? x0 + i : int((int64_t(x0) * length + int64_t(i) * (x1 - x0)) / length);
    const int qy = alongX ? int((int64_t(y0) * length + int64_t(i) * (y1 - y0)) / length) : y0 + i;
    for (int j = 0; j < 50; ++j) {
      const int a = cb_rand(), b = cb_rand();
      double rho = r * a / 32767.0;
      if (rho < (r >> 2)) rho = r >> 2;
      const double phi = 2.0 * kPi * b / 32767.0;
      const int ox = int(rho * std::cos(phi)), oy = int(rho * std::sin(phi));
      EXPECT_GE(std::hypot(ox, oy), (r >> 2) - 1.5) << "a quarter radius away, less the truncation";
      out.push_back(qx + ox < 0 ? 0 : uint16_t(qx + ox));
      out.push_back(qy + oy < 0 ? 0 : uint16_t(qy + oy));
    }
  }
  return out;
}

TEST_F(PenSimulationTest, CrayonGrains) {
  // Far from the edges, and at the corner where grains are pinned to 0.
  struct Row {
    int x0, y0, x1, y1;
  } rows[] = {{300, 200, 310, 204}, {2, 3, 5, 9}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.x0);
    const Ink r = simulate(SimulateCrayon, {uint16_t(row.x0), uint16_t(row.y0), uint16_t(row.x1), uint16_t(row.y1)},
                           100, 0, block());
    EXPECT_EQ(r.written(), expectedGrains(row.x0, row.y0, row.x1, row.y1, 38));
    EXPECT_EQ(cb_check_mempool_point(), 0u);
  }
  const Ink corner = simulate(SimulateCrayon, {2, 3, 5, 9}, 100, 0, block());
  int pinned = 0;
  for (uint16_t v : corner.written()) pinned += v == 0;
  EXPECT_GT(pinned, 10) << "grains left of or above the canvas";

  // A single-point stroke draws on from the generator as it stands, with radius ws.
  cb_srand(77);
  const Ink single = simulate(SimulateCrayon, {300, 200}, 100, 0, block());
  cb_srand(77);
  std::vector<uint16_t> expected;
  for (int j = 0; j < 50; ++j) {
    const int a = cb_rand(), b = cb_rand();
    double rho = 38 * a / 32767.0;
    if (rho < 9) rho = 9;
    const double phi = 2.0 * kPi * b / 32767.0;
    expected.push_back(uint16_t(300 + int(rho * std::cos(phi))));
    expected.push_back(uint16_t(200 + int(rho * std::sin(phi))));
  }
  EXPECT_EQ(single.written(), expected);
}

// Angle turns by the generator's value, alternating sides among the angles that turn.
double turnFor(int r) {
  if (r <= 2046) return 1.5707963705062866;
  if (r <= 4094) return 0.7853981852531433;
  if (r <= 8190) return 0.39269909262657166;
  if (r <= 16382) return 0.19634954631328583;
  return 0.0;
}

TEST_F(PenSimulationTest, ZenBrushBristles) {
  // P0 = P1: 50 horizontal bristles of half length 100 / 8 = 12.5 on P1 = (100, 60):
  // (112.5, 60) and (87.5, 60), truncated.
  Ink r = simulate(SimulateZenBrush, {100, 60, 100, 60}, 100, 0, block());
  ASSERT_EQ(r.bytes, 400);
  for (int j = 0; j < 50; ++j) {
    EXPECT_EQ(std::vector<uint16_t>(r.out.begin() + 4 * j, r.out.begin() + 4 * j + 4),
              (std::vector<uint16_t>{112, 60, 87, 60}));
  }

  // A step down and to the right from (100, 60) to (104, 63): samples (100, 60) and (102, 61).
  // The first is scattered from P0 itself (no draws); the second from the first.
  r = simulate(SimulateZenBrush, {100, 60, 104, 63}, 100, 0, block());
  ASSERT_EQ(r.bytes, 800);
  cb_srand(63u * 8000u + 104u);
  const double gap = std::hypot(2.0, 1.0);
  std::vector<int> cx, cy;
  for (int j = 0; j < 50; ++j) {
    const int a = cb_rand(), b = cb_rand();
    const double rho = gap * a / 32767.0, phi = 2.0 * kPi * b / 32767.0;
    cx.push_back(102 + int(rho * std::cos(phi)));
    cy.push_back(61 + int(rho * std::sin(phi)));
  }
  const double base = -std::atan(1.0 / 2.0);  // dx dy > 0: negated
  bool add = true;
  for (int j = 0; j < 50; ++j) {
    double angle = base;
    const double turn = turnFor(cb_rand());
    if (turn != 0.0) {
      angle += add ? turn : -turn;
      add = !add;
    }
    SCOPED_TRACE(j);
    const double ex = cx[j] + 12.5 * std::cos(angle), ey = cy[j] + 12.5 * std::sin(angle);
    const uint16_t* bristle = &r.out[200 + 4 * j];
    EXPECT_EQ(bristle[0], uint16_t(ex));
    EXPECT_EQ(bristle[1], uint16_t(ey));
    EXPECT_EQ(bristle[2], uint16_t(2.0 * cx[j] - ex));
    EXPECT_EQ(bristle[3], uint16_t(2.0 * cy[j] - ey));
  }
  EXPECT_EQ(r.out[0], 112) << "the first sample's bristles are horizontal on P0";
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(PenSimulationTest, AnglesByDirection) {
  // The base angle by the direction (no turns when the generator gives 16383 or more).
  struct Row {
    int x0, y0, x1, y1;
    double base;
  } rows[] = {
      {0, 0, 0, 5, -1.5707963705062866},  // straight down the canvas
      {0, 5, 0, 0, 1.5707963705062866},   // straight up
      {0, 0, 5, 0, 0.0},
      {0, 0, 4, 4, -std::atan(1.0)},
      {4, 0, 0, 4, std::atan(1.0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.x1) + "," + std::to_string(row.y1));
    cb_srand(12345);
    double angles[50];
    JitterZenBrushAngles(row.x0, row.y0, row.x1, row.y1, angles);
    cb_srand(12345);
    bool add = true;
    for (double angle : angles) {
      const double turn = turnFor(cb_rand());
      double expected = row.base;
      if (turn != 0.0) {
        expected += add ? turn : -turn;
        add = !add;
      }
      EXPECT_DOUBLE_EQ(angle, expected);
    }
  }
  double angles[50];
  JitterZenBrushAngles(3, 3, 3, 3, angles);
  for (double angle : angles) EXPECT_EQ(angle, 0.0);
}

TEST_F(PenSimulationTest, PenTipStamps) {
  // At the design size 57 the hexagon is its own vertices moved so that V0 lands on the point.
  stPenTipStampCbe stamp;
  MakePenTipStamp(&stamp, 200 | (300 << 16), 57);
  const uint16_t at57[12] = {200, 300, 237, 314, 252, 319, 240, 340, 221, 339, 214, 331};
  EXPECT_EQ(std::vector<uint16_t>(stamp.corners, stamp.corners + 12), std::vector<uint16_t>(at57, at57 + 12));
  EXPECT_EQ(stamp.scaledSize, 57u);
  // At 114 every offset doubles; at 0 the stamp is the point and the scale reads 1.
  MakePenTipStamp(&stamp, 200 | (300 << 16), 114);
  EXPECT_EQ(stamp.corners[4], 200 + 2 * 52);
  EXPECT_EQ(stamp.corners[5], 300 + 2 * 19);
  MakePenTipStamp(&stamp, 200 | (300 << 16), 0);
  EXPECT_EQ(stamp.corners[4], 200);
  EXPECT_EQ(stamp.scaledSize, 1u);

  // A single point: one stamp, the state reset to the size.
  const Ink r = simulate(SimulatePenTip, {200, 300}, 57, 0, block());
  EXPECT_EQ(r.written(), (std::vector<uint16_t>{200, 300, 237, 314, 252, 319, 240, 340, 240, 340, 221, 339,
                                                214, 331, 200, 300, 0xFFFF, 0, 0xFFFF, 0xFFFF}));
}

TEST_F(PenSimulationTest, OutputStaysWithinTheRoomGiven) {
  // A step of 10 pixels along x: the brush needs 4 + 40 bytes, the crayon and zen brush five
  // samples of 200 and 400, the pen tip ten stamps of 36 and the list end.
  const std::vector<uint16_t> step = {100, 100, 110, 100};
  struct Row {
    const char* name;
    Simulation sim;
    int capacity;
    int bytes;  // as reported
  } rows[] = {
      {"brush, room for two pixels", SimulateWritingBrush, 12, 8},
      {"brush, room for the header only", SimulateWritingBrush, 7, 0},
      {"crayon, room for two samples", SimulateCrayon, 599, 400},
      {"crayon, no room", SimulateCrayon, 199, 0},
      {"zen brush, room for one sample", SimulateZenBrush, 799, 400},
      {"pen tip, room for two stamps", SimulatePenTip, 111, 76},
      {"pen tip, too little for one", SimulatePenTip, 39, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    block()->style.penSimState[0] = 10;
    block()->style.penSimState[1] = 33;
    const Ink r = simulate(row.sim, step, 100, 0, block(), row.capacity);
    EXPECT_EQ(r.bytes, row.bytes);
    for (size_t v = size_t(row.capacity + 1) / 2; v < r.out.size(); ++v) {
      ASSERT_EQ(r.out[v], 0xABCD) << "written beyond the room at value " << v;
    }
    EXPECT_EQ(block()->style.penSimState[1], 33) << "a step cut short leaves the state";
  }
}

}  // namespace
