// 2-D affine transforms in homogeneous coordinates with 3 x 3 double matrices, applied to row
// vectors (x, y, 1) on the left, so the translation lies in row 2. Each MatrixDo function builds
// an elementary matrix E and sets M := M x E, so E applies after what M already does.
#ifndef CALLIGRAPHY_ENGINE_MATRIX_H
#define CALLIGRAPHY_ENGINE_MATRIX_H

#include <cstdint>

struct stMatrix3x3Cbe {
  double m[3][3];
};

struct stVector3fCbe {
  double x;
  double y;
  double z;
};

void IdentityMatrix(stMatrix3x3Cbe* m);
// m := m x e (e and m may be the same matrix).
void MatrixMultiplyMatrix(const stMatrix3x3Cbe* e, stMatrix3x3Cbe* m);
void MatrixDoTranslate(stMatrix3x3Cbe* m, double dx, double dy);
void MatrixDoScale(stMatrix3x3Cbe* m, double sx, double sy);
// Rotation by angle radians: m00 = cos, m01 = -sin, m10 = sin, m11 = cos.
void MatrixDoRotate(stMatrix3x3Cbe* m, double angle);
// m10 = tan(angle).
void MatrixDoShearX(stMatrix3x3Cbe* m, double angle);
// m11 = -1.
void MatrixDoReflect(stMatrix3x3Cbe* m);
void MatrixDoScaleWithCenter(stMatrix3x3Cbe* m, double cx, double cy, double sx, double sy);
void MatrixDoRotateWithCenter(stMatrix3x3Cbe* m, double cx, double cy, double angle);
void MatrixDoShearXWithCenter(stMatrix3x3Cbe* m, double cx, double cy, double angle);
// Translate by (0, -y0), scale by (1, sy), reflect, translate by (0, y0).
void MatrixDoReflectAndScaleOnY(stMatrix3x3Cbe* m, double y0, double sy);

double GetVectorMagnitude(const stVector3fCbe* v);
// Divides v by its magnitude unless that is within 0.000001 of 0; returns the magnitude.
double NormalizeVector(stVector3fCbe* v);
// v := v x m.
void VectorMultiplyMatrix(stVector3fCbe* v, const stMatrix3x3Cbe* m);

// Transforms every point of a point list in place while the byte offset is below bytes:
// (0xFFFF, 0) is skipped, (0xFFFF, nonzero) stops, other points are stored by the coordinate rule.
void ApplyMatrix(uint16_t* list, long bytes, const stMatrix3x3Cbe* m);

#endif  // CALLIGRAPHY_ENGINE_MATRIX_H
