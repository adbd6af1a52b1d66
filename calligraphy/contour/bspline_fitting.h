// Least-squares cubic B-spline fitting over a given knot vector, solved through a Cholesky
// factorisation of the normal equations. The last ten data points weigh ten times, so the curve
// keeps close to where the stroke ends.
#ifndef CALLIGRAPHY_CONTOUR_BSPLINE_FITTING_H
#define CALLIGRAPHY_CONTOUR_BSPLINE_FITTING_H

class BSplineFitting {
 public:
  // Data points as (x, y) int pairs, dataCount of them; m inner control points over the m knots
  // given (ascending, spanning the chord-length parameters from 0).
  BSplineFitting(const int* dataPoints, int dataCount, int m, const float* givenKnots);
  ~BSplineFitting();
  BSplineFitting(const BSplineFitting&) = delete;
  BSplineFitting& operator=(const BSplineFitting&) = delete;

  // Fits m + 2 control points, the first and last then set to the first and last data points.
  // 1 on success; 0 when the normal matrix is not positive definite or a pivot is below 0.00001.
  int DoFitting_2();
  // Fits the m inner control points with both ends fixed to the data's ends (matrix inversion).
  // 1 on success; 0 when the inversion gives up, and then no control points are kept.
  int DoFitting_1();
  // The control points as (x, y) float pairs; ctrlPointCount of them.
  const float* getCtrlPoints() const { return ctrlPoints; }

  // The span i in [0, count - 2] with knots[i] <= t < knots[i + 1]; -1 when there is none.
  static int CalPatchIdx(float t, const float* knots, int count);
  int CalPatchIdx_(float t) const { return CalPatchIdx(t, knots, ctrlCount); }
  // The four non-zero cubic basis values on span [k[3], k[4]] of the seven knots k at local
  // parameter x = t - k[3]; a quotient with a zero denominator counts as 0.
  static void B33(float* out, float x, const float* k);
  static void B33(double* out, double x, const double* k);
  int getCtrlPointsNum() const { return ctrlPointCount; }

  int ctrlCount;        // m, inner control points
  float* knots;         // the m knots, inside knotStorage
  float* knotStorage;   // m + 6: the first and last knot each repeated three more times
  int* points;          // data points, x y pairs
  int pointCount;
  float* params;        // cumulative chord length per data point
  float totalLength;
  float* ctrlPoints;    // m + 2 pairs
  int ctrlPointCount;   // m + 2 after a successful fit, else 0
  double* spare;        // m values that no operation reads

 private:
  // Adds one data point's rows: the last ten points ten times over.
  template <typename Add>
  void accumulate(Add add) const;
};

// Factorises the symmetric n x n matrix a (row-major) in place as L L^T (L in the lower triangle)
// and forward-substitutes b1 and b2. On a pivot that is not positive it reports the row and pivot
// on the console and returns 0.
int cholesky(double* a, int n, double* b1, double* b2);
// Inverts the n x n matrix a in place by Gauss-Jordan elimination with full pivoting; 0 when the
// largest remaining pivot is below 0.00001 (a is then left part-way).
int CalInverseMatrix(double* a, int n);
// out = a x (n x n times n).
void mulTiMatrix(const double* a, const double* x, double* out, int n);

#endif  // CALLIGRAPHY_CONTOUR_BSPLINE_FITTING_H
