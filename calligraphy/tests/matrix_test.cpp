// Matrices, vectors, ApplyMatrix and the keystone projections.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "matrix.h"
#include "projection.h"

namespace {

constexpr uint16_t M = 0xFFFF;

void map(const stMatrix3x3Cbe& m, double x, double y, double* ox, double* oy) {
  stVector3fCbe v{x, y, 1.0};
  VectorMultiplyMatrix(&v, &m);
  *ox = v.x;
  *oy = v.y;
  EXPECT_DOUBLE_EQ(v.z, 1.0);
}

TEST(MatrixTest, TransformsComposeInOrder) {
  struct Row {
    const char* name;
    void (*build)(stMatrix3x3Cbe*);
    double x, y, ex, ey;
  };
  const Row rows[] = {
      {"scale about (100, 100)", [](stMatrix3x3Cbe* m) { MatrixDoScaleWithCenter(m, 100, 100, 2, 2); },
       150, 100, 200, 100},
      {"scale keeps its centre", [](stMatrix3x3Cbe* m) { MatrixDoScaleWithCenter(m, 100, 100, 2, 2); },
       100, 100, 100, 100},
      // Translate first, then scale: the scale applies after the translation.
      {"translate then scale", [](stMatrix3x3Cbe* m) { MatrixDoTranslate(m, 10, 0); MatrixDoScale(m, 3, 1); },
       1, 5, 33, 5},
      {"scale then translate", [](stMatrix3x3Cbe* m) { MatrixDoScale(m, 3, 1); MatrixDoTranslate(m, 10, 0); },
       1, 5, 13, 5},
      // Row vectors: x' = x cos + y sin, y' = -x sin + y cos.
      {"rotate a quarter turn", [](stMatrix3x3Cbe* m) { MatrixDoRotate(m, M_PI / 2); }, 10, 0, 0, -10},
      {"rotate about (10, 10)", [](stMatrix3x3Cbe* m) { MatrixDoRotateWithCenter(m, 10, 10, M_PI); },
       20, 10, 0, 10},
      {"shear x by 45 degrees", [](stMatrix3x3Cbe* m) { MatrixDoShearX(m, M_PI / 4); }, 0, 10, 10, 10},
      {"shear about y = 10", [](stMatrix3x3Cbe* m) { MatrixDoShearXWithCenter(m, 0, 10, M_PI / 4); },
       5, 20, 15, 20},
      {"reflect", [](stMatrix3x3Cbe* m) { MatrixDoReflect(m); }, 3, 4, 3, -4},
      // y -> y0 - sy (y - y0): mirror about y0 with a scale.
      {"reflect and scale on y", [](stMatrix3x3Cbe* m) { MatrixDoReflectAndScaleOnY(m, 50, 2); },
       7, 60, 7, 30},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stMatrix3x3Cbe m;
    IdentityMatrix(&m);
    row.build(&m);
    double x, y;
    map(m, row.x, row.y, &x, &y);
    EXPECT_NEAR(x, row.ex, 1e-9);
    EXPECT_NEAR(y, row.ey, 1e-9);
  }
}

TEST(MatrixTest, MultiplyingByItselfSquares) {
  stMatrix3x3Cbe m;
  IdentityMatrix(&m);
  MatrixDoTranslate(&m, 5, 7);
  MatrixMultiplyMatrix(&m, &m);
  EXPECT_DOUBLE_EQ(m.m[2][0], 10.0);
  EXPECT_DOUBLE_EQ(m.m[2][1], 14.0);
  EXPECT_DOUBLE_EQ(m.m[0][0], 1.0);
}

TEST(MatrixTest, Vectors) {
  stVector3fCbe v{3, 4, 12};
  EXPECT_DOUBLE_EQ(GetVectorMagnitude(&v), 13.0);
  EXPECT_DOUBLE_EQ(NormalizeVector(&v), 13.0);
  EXPECT_DOUBLE_EQ(v.x, 3.0 / 13.0);
  EXPECT_DOUBLE_EQ(v.z, 12.0 / 13.0);
  stVector3fCbe zero{0, 0, 0};
  EXPECT_EQ(NormalizeVector(&zero), 0.0);
  EXPECT_EQ(zero.x, 0.0);
  stVector3fCbe tiny{1e-7, 0, 0};
  EXPECT_DOUBLE_EQ(NormalizeVector(&tiny), 1e-7);
  EXPECT_EQ(tiny.x, 1e-7) << "within 0.000001 of zero: left as it is";
}

TEST(MatrixTest, ApplyMatrixWalksPointListsAndClampsAtZero) {
  stMatrix3x3Cbe m;
  IdentityMatrix(&m);
  MatrixDoRotate(&m, M_PI / 2);
  // (10, 0) rotates to (~0, -10): stored (0, 0). The stroke end is skipped, the list end stops.
  std::vector<uint16_t> list = {10, 0, M, 0, 0, 20, M, M, 30, 30};
  ApplyMatrix(list.data(), static_cast<long>(list.size() * 2), &m);
  const std::vector<uint16_t> expected = {0, 0, M, 0, 20, 0, M, M, 30, 30};
  EXPECT_EQ(list, expected);

  IdentityMatrix(&m);
  MatrixDoTranslate(&m, -50, 3.9);
  std::vector<uint16_t> shifted = {40, 1, 60, 2, 70, 3};
  ApplyMatrix(shifted.data(), 8, &m);  // the byte count covers two pairs
  const std::vector<uint16_t> expectedShift = {0, 4, 10, 5, 70, 3};
  EXPECT_EQ(shifted, expectedShift);
}

TEST(ProjectionTest, KeystoneMapping) {
  // From the rectangle (0,0)-(100,100) onto the trapezoid whose top runs 20..80: at y = 0 the
  // left edge is at 20 and the right at 80; at y = 50 at 10 and 90 (quotients -10 and 10).
  const stPointCbe from{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};
  const stPointCbe to{{{20, 0}, {80, 0}, {100, 100}, {0, 100}}};
  double x = 0, y = 0;
  EXPECT_EQ(CalcProjectCoord(&from, &to, 50, 0, &x, &y), 0);
  EXPECT_DOUBLE_EQ(x, 50.0);
  EXPECT_EQ(CalcProjectCoord(&from, &to, 0, 50, &x, &y), 10);
  EXPECT_DOUBLE_EQ(x, 10.0);
  EXPECT_DOUBLE_EQ(y, 50.0);
  CalcProjectCoord(&from, &to, 75, 0, &x, &y);
  EXPECT_DOUBLE_EQ(x, 65.0);
  // A right edge with no height: the quotient is -1 for a non-negative dividend, 1 for a
  // negative one.
  const stPointCbe flat{{{20, 0}, {80, 0}, {90, 0}, {0, 100}}};
  EXPECT_EQ(CalcProjectCoord(&from, &flat, 0, 10, &x, &y), -1);
  const stPointCbe flatBack{{{20, 0}, {80, 0}, {70, 0}, {0, 100}}};
  EXPECT_EQ(CalcProjectCoord(&from, &flatBack, 0, 10, &x, &y), 1);
}

TEST(ProjectionTest, ApplyProjectMovesTheTopCornersIn) {
  // The trapezoid comes from the box of the first half of the pairs (values / 2 values); every
  // point of the list is mapped onto it. Expected x values worked by hand from the edge formulas:
  // xl = top.x + (y - top.y) (bottom.x - top.x) / height in integer division, likewise xr, and
  // x' = xl + (xr - xl) (x - box min x) / box width.
  struct Row {
    const char* name;
    std::vector<uint16_t> list;
    unsigned short inset;
    std::vector<uint16_t> expected;
  };
  const Row rows[] = {
      // Box x 100..200, y 0..100; inset 10 puts the top corners at 110 and 190. (150, 50):
      // xl = 110 - 5, xr = 190 + 5, x' = 105 + 90 x 50 / 100.
      {"second half inside the first half's box",
       {100, 0, 200, 0, 150, 0, 100, 100, M, 0, 200, 100, 150, 50, M, 0}, 10,
       {110, 0, 190, 0, 150, 0, 100, 100, M, 0, 200, 100, 150, 50, M, 0}},
      // The first half is the top row only: box y 0..1 (raised by one). At y = 100 the edges
      // run out to xl = 110 - 10 x 100 = -890 and xr = 1190: (100, 100) would go to -890 and is
      // stored 0, (200, 100) goes to 1190.
      {"second half outside the first half's box",
       {100, 0, 200, 0, 150, 0, M, 0, 100, 100, 200, 100, M, 0, M, M}, 10,
       {110, 0, 190, 0, 150, 0, M, 0, 0, 100, 1190, 100, M, 0, M, M}},
      // values / 2 = 3: the walk reads the pair whose first value the count covers, so the box
      // is that of the first two pairs, x 100..200, y 0..100. (300, 50): xl = 105, xr = 195,
      // x' = 105 + 90 x 200 / 100.
      {"three pairs: the odd half count reads the second pair",
       {100, 0, 200, 100, 300, 50}, 10,
       {110, 0, 200, 100, 285, 50}},
      // Box x 100..200 (width 100), y 0..100 from the first two pairs.
      {"2 x 49 below the width: inset 49",
       {100, 0, 200, 100, 200, 0, 100, 100}, 49,
       {149, 0, 200, 100, 151, 0, 100, 100}},
      {"2 x 50 not below the width: a quarter of it",
       {100, 0, 200, 100, 200, 0, 100, 100}, 50,
       {125, 0, 200, 100, 175, 0, 100, 100}},
      {"2 x 60 above the width: a quarter of it",
       {100, 0, 200, 100, 200, 0, 100, 100}, 60,
       {125, 0, 200, 100, 175, 0, 100, 100}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint16_t> list = row.list;
    ApplyProject_2(list.data(), static_cast<long>(list.size()), row.inset);
    EXPECT_EQ(list, row.expected);
  }

  // Width 200, top width 100: the top edge runs 50..150. The box's height is the whole list's:
  // y 10..110, so the last point lies on the bottom edge and keeps its x.
  std::vector<uint16_t> centred = {0, 10, 200, 10, 0, 110, M, 0};
  ApplyProject_1(centred.data(), static_cast<long>(centred.size()), 200, 100);
  EXPECT_EQ(centred[0], 50);
  EXPECT_EQ(centred[2], 150);
  EXPECT_EQ(centred[4], 0);
}

}  // namespace
