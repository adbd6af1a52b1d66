// The B-spline output stage, an alternative to the Bezier output: a stroke piece is resampled and
// smoothed, its curvature estimated by local quadratic fits, sample points and knots placed densely
// where it bends, a cubic B-spline fitted over those knots by least squares and evaluated back into
// points. The contour creator's own pipeline does not use it.
#ifndef CALLIGRAPHY_CONTOUR_CUBIC_CURVE_FITTING_H
#define CALLIGRAPHY_CONTOUR_CUBIC_CURVE_FITTING_H

#include <cstdint>

#include "bspline_fitting.h"
#include "calligraphy/contour/contour_records.h"

class CubicCurveFitting {
 public:
  CubicCurveFitting();
  ~CubicCurveFitting();
  CubicCurveFitting(const CubicCurveFitting&) = delete;
  CubicCurveFitting& operator=(const CubicCurveFitting&) = delete;

  // Resamples the trace points every 2 units into the resampled points, and smooths them (a
  // 32-tap Gaussian, ends kept) into the smooth points without consecutive repeats.
  void ReSamplingAndSmoothTracePts();
  // Places sample points and knots by curvature (window 7, weights smoothed, a sample every 0.9 of
  // accumulated weight and at least 20 units apart); knots end normalised by the total length.
  void calKofTracePts_2(myVector<ssTagPOINT>& points);
  // The older pass: window 5, no smoothing of the weights, a step of 0.5, no minimum gap.
  void calKofTracePts_1(myVector<ssTagPOINT>& points);
  // Fits the B-spline over the knots (scaled by points' length) to points; 1 on success.
  int DoBSplineFitting(myVector<ssTagPOINT>& points);
  // Evaluates the fitted B-spline every 8 units of parameter into out, then the last trace point.
  void unevenBSplineToPoints(myVector<ssTagPOINT>& out);
  // Tangent, normal and curvature at points[i] from a quadratic fit over w points of [first, last];
  // 0 when the range or the window is too short to fit.
  int PointsPolynomialFitting(Point2Struct* tangent, Point2Struct* normal, float& curvature,
                              const myVector<ssTagPOINT>& points, int i, int first, int last, int w);
  // The fitter's span of parameter t; -1 without a fitter.
  int CalPatchIdx(float t) const;

  void ClearSamplePts();
  void ClearTracePts() { tracePts.clear(); }
  void ClearReSamplingTracePts() { reSamplingPts.clear(); }
  myVector<ssTagPOINT>& GetTracePts() { return tracePts; }
  int GetTracePtsSize() const { return tracePts.count; }
  myVector<ssTagPOINT>& GetReSamplingTracePts() { return reSamplingPts; }
  int GetReSamplingTracePtsSize() const { return reSamplingPts.count; }
  myVector<ssTagPOINT>& GetSamplePts() { return samplePts; }
  int GetSamplePtsSize() const { return samplePts.count; }
  myVector<ssTagPOINT>& GetCtrlPts() { return ctrlPts; }
  int GetCtrlPtsSize() const { return ctrlPts.count; }
  myVector<float>& GetKnotsT() { return knots; }
  myVector<ssTagPOINT>& GetSmoothTracePts() { return smoothPts; }
  uint8_t* GetCtrlPtsOfBspline() { return bsplineTable; }
  uint8_t* GetCtrlPtsOfBezier() { return bezierTable; }

  uint8_t state = 0;
  myVector<ssTagPOINT> tracePts;
  myVector<ssTagPOINT> reSamplingPts;
  myVector<ssTagPOINT> samplePts;
  myVector<ssTagPOINT> ctrlPts;
  myVector<float> knots;
  myVector<ssTagPOINT> smoothPts;
  uint8_t bsplineTable[16000];
  uint8_t bezierTable[16000];
  float totalLength = 0.0f;
  BSplineFitting* fitter = nullptr;  // owned

 private:
  void placeSamples(myVector<ssTagPOINT>& points, int window, bool smoothWeights, float step, float minGap);
};

// Fits points[0..n-1] and appends the resulting points to out at count (out needs room for them).
void doBSplineFitting(ssTagPOINT* out, int& count, ssTagPOINT* points, int n);

// Gaussian smoothing with a window of `window` taps (ends kept), of values and of points.
void HBLib_smoothData_Gaussian(float* values, int n, int window);
void HBLib_smoothData(float* values, int n, int window);  // the same
void HBLib_smoothPoints_Gaussian(ssTagPOINT* points, int n, int window);
// Resamples points every step units into out (null: only counts); returns the count.
int HBLib_uniformResampling_Lines(const ssTagPOINT* points, int n, float step, ssTagPOINT* out);
// The uniform cubic B-spline segment on P[a..a+3] as Bezier points out[3a..3a+3].
void GetCubicBezierFromCubicBspline(ssTagPOINT* out, const ssTagPOINT* P, int a);
// The uniform cubic B-spline point, and the cubic Bezier point, at t on P[a..a+3].
void ComputeBsPts(float t, ssTagPOINT* out, const ssTagPOINT* P, int a);
void ComputeBezierPts(float t, ssTagPOINT* out, const ssTagPOINT* P, int a);
// Solves the interpolating uniform cubic B-spline's tridiagonal system in place.
void CalculateCtrlPtsOfBspline(double* values, int n);
// (1 4 6 4 1) / 16 inside, (4 6 4 1) / 15 at the second and second-last point, in place.
void GaussianSmoothingFilter(ssTagPOINT* points, int n);
float get_distance(ssTagPOINT a, ssTagPOINT b);

// The steps of the local quadratic fit: the rotation (row order) that lays the chord first -> last
// on the x axis; the points moved to first and rotated; the normal matrix of sums of x^(i+j) and
// its right side of sums of x^i y; the cofactor matrix, the inverse (0 when singular), and the
// parameters (a, b, c) of y = a + b x + c x^2.
void CalculateTransformMatrix(double* rotation, ssTagPOINT first, ssTagPOINT last);
void TranslateAndRotatePoints(double* xs, double* ys, const ssTagPOINT* points, int n, ssTagPOINT origin,
                              const double* rotation);
void getParamMatrix(double* m, const double* xs, int n);
void getRightY(double* r, const double* xs, const double* ys, int n);
void getCompany(double* cofactors, const double* m);
int getInv(double* inverse, const double* m);
void getPolynomialParams(double* params, const double* inverse, const double* r);

#endif  // CALLIGRAPHY_CONTOUR_CUBIC_CURVE_FITTING_H
