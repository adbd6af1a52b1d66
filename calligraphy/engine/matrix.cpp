// 3 x 3 matrix and vector arithmetic of the calligraphy engine.
#include "matrix.h"

#include <cmath>

#include "calligraphy/engine/coordinate.h"

namespace {

// A magnitude exactly at this limit still counts as zero, because the test in NormalizeVector is
// strictly greater.
constexpr double kZeroMagnitude = 0.000001;

stMatrix3x3Cbe identity() {
  stMatrix3x3Cbe e;
  IdentityMatrix(&e);
  return e;
}

}  // namespace

void IdentityMatrix(stMatrix3x3Cbe* m) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m->m[r][c] = r == c ? 1.0 : 0.0;
  }
}

// The order matters, since a point meets m first and e second: a translation by 10 followed by a
// scale of 2 takes x = 1 to 22, the reverse order to 12.
void MatrixMultiplyMatrix(const stMatrix3x3Cbe* e, stMatrix3x3Cbe* m) {
  // From copies of both inputs, so that e may be m itself.
  const stMatrix3x3Cbe a = *m, b = *e;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      m->m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
    }
  }
}

void MatrixDoTranslate(stMatrix3x3Cbe* m, double dx, double dy) {
  stMatrix3x3Cbe e = identity();
  e.m[2][0] = dx;
  e.m[2][1] = dy;
  MatrixMultiplyMatrix(&e, m);
}

void MatrixDoScale(stMatrix3x3Cbe* m, double sx, double sy) {
  stMatrix3x3Cbe e = identity();
  e.m[0][0] = sx;
  e.m[1][1] = sy;
  MatrixMultiplyMatrix(&e, m);
}

// A quarter turn takes (1, 0) to (0, -1) and (0, 1) to (1, 0).
void MatrixDoRotate(stMatrix3x3Cbe* m, double angle) {
  stMatrix3x3Cbe e = identity();
  e.m[0][0] = std::cos(angle);
  e.m[0][1] = -std::sin(angle);
  e.m[1][0] = std::sin(angle);
  e.m[1][1] = std::cos(angle);
  MatrixMultiplyMatrix(&e, m);
}

// x gains y times tan(angle) and y stays: at 45 degrees (0, 10) goes to (10, 10).
void MatrixDoShearX(stMatrix3x3Cbe* m, double angle) {
  stMatrix3x3Cbe e = identity();
  e.m[1][0] = std::tan(angle);
  MatrixMultiplyMatrix(&e, m);
}

void MatrixDoReflect(stMatrix3x3Cbe* m) {
  stMatrix3x3Cbe e = identity();
  e.m[1][1] = -1.0;
  MatrixMultiplyMatrix(&e, m);
}

// The centre must be at the origin while the scale applies, or it would move too. With cx = 10 and
// sx = 2, x = 12 goes to 2, 4 and then 14, while x = 10 stays.
void MatrixDoScaleWithCenter(stMatrix3x3Cbe* m, double cx, double cy, double sx, double sy) {
  MatrixDoTranslate(m, -cx, -cy);
  MatrixDoScale(m, sx, sy);
  MatrixDoTranslate(m, cx, cy);
}

void MatrixDoRotateWithCenter(stMatrix3x3Cbe* m, double cx, double cy, double angle) {
  MatrixDoTranslate(m, -cx, -cy);
  MatrixDoRotate(m, angle);
  MatrixDoTranslate(m, cx, cy);
}

void MatrixDoShearXWithCenter(stMatrix3x3Cbe* m, double cx, double cy, double angle) {
  MatrixDoTranslate(m, -cx, -cy);
  MatrixDoShearX(m, angle);
  MatrixDoTranslate(m, cx, cy);
}

// With y0 = 100 and sy = 0.5, y = 120 goes to 20, 10, -10 and finally 90.
void MatrixDoReflectAndScaleOnY(stMatrix3x3Cbe* m, double y0, double sy) {
  MatrixDoTranslate(m, 0.0, -y0);
  MatrixDoScale(m, 1.0, sy);
  MatrixDoReflect(m);
  MatrixDoTranslate(m, 0.0, y0);
}

double GetVectorMagnitude(const stVector3fCbe* v) {
  return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
}

// The result is the length before division, so a caller can tell a vector left as it was from one
// made unit length.
double NormalizeVector(stVector3fCbe* v) {
  const double magnitude = GetVectorMagnitude(v);
  if (std::fabs(magnitude) > kZeroMagnitude) {
    v->x /= magnitude;
    v->y /= magnitude;
    v->z /= magnitude;
  }
  return magnitude;
}

// The third row counts in proportion to z: a point with z = 1 is translated, a direction with z =
// 0 is not.
void VectorMultiplyMatrix(stVector3fCbe* v, const stMatrix3x3Cbe* m) {
  const stVector3fCbe a = *v;
  v->x = a.x * m->m[0][0] + a.y * m->m[1][0] + a.z * m->m[2][0];
  v->y = a.x * m->m[0][1] + a.y * m->m[1][1] + a.z * m->m[2][1];
  v->z = a.x * m->m[0][2] + a.y * m->m[1][2] + a.z * m->m[2][2];
}

void ApplyMatrix(uint16_t* list, long bytes, const stMatrix3x3Cbe* m) {
  // A pair is touched only when all four of its bytes lie below the byte count.
  for (long offset = 0; offset + 4 <= bytes; offset += 4) {
    uint16_t* pair = list + offset / 2;
    // Markers are told apart by x alone, so they must be tested before the transform or their
    // values would be changed.
    if (pair[0] == 0xFFFF) {
      if (pair[1] == 0) continue;
      break;
    }
    // Both coordinates are read first because the new y also depends on the old x.
    const double x = pair[0], y = pair[1];
    pair[0] = CbeStoreCoordinate(x * m->m[0][0] + y * m->m[1][0] + m->m[2][0]);
    pair[1] = CbeStoreCoordinate(x * m->m[0][1] + y * m->m[1][1] + m->m[2][1]);
  }
}
