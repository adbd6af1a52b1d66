// Curvature-placed knots and the B-spline output stage.
#include "cubic_curve_fitting.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "loop_output.h"
#include "width_curve_fitting.h"

namespace {

constexpr float kResamplingStep = 2.0f;
// Being even, this has no middle tap: the window reaches 16 points back and 15 forward, and tap 16
// falls on the point itself.
constexpr int kGaussianTaps = 32;
constexpr float kEvaluationStep = 8.0f;
// The sweep tries 1,250 parameters, 0 to 9,992. Those outside the fitted spans are skipped, and
// parameters from 10,000 up are not evaluated.
constexpr float kEvaluationEnd = 10000.0f;

// Weights gaussian(1, 0, 0.5, (k - taps / 2) / taps), normalised to sum 1.
std::vector<double> gaussianWeights(int taps) {
  std::vector<double> w(static_cast<size_t>(taps));
  double sum = 0.0;
  for (int k = 0; k < taps; ++k) {
    // x runs from -0.5 to just under 0.5 whatever the number of taps, so the outermost weight is
    // still exp(-0.5), about 0.61 of the central one. The window is broad, not sharply peaked.
    const double x = double(k - taps / 2) / taps;
    w[k] = std::exp(-(x * x) / (2.0 * 0.5 * 0.5));
    sum += w[k];
  }
  for (double& v : w) v /= sum;
  return w;
}

void appendTo(myVector<ssTagPOINT>& list, const ssTagPOINT& p) { list.push_back(p); }

// Appends the fitted points of one piece to out.
void fitPiece(myVector<ssTagPOINT>& out, const ssTagPOINT* points, int n) {
  // The object carries 32,000 bytes of tables, so it is kept off the stack.
  std::unique_ptr<CubicCurveFitting> fitting(new CubicCurveFitting);
  for (int i = 0; i < n; ++i) fitting->tracePts.push_back(points[i]);
  fitting->ClearSamplePts();
  // The order matters: this step fills both the resampled and the smooth points, the next derives
  // the knots from the smooth ones, and the fit then runs those knots over the resampled,
  // unsmoothed ones.
  fitting->ReSamplingAndSmoothTracePts();
  fitting->calKofTracePts_2(fitting->smoothPts);
  if (fitting->DoBSplineFitting(fitting->reSamplingPts) == 1) {
    myVector<ssTagPOINT> curve;
    fitting->unevenBSplineToPoints(curve);
    for (int i = 0; i < curve.count; ++i) out.push_back(curve.data[i]);
  } else {
    // Without a usable fit the piece is still drawn, from its smoothed points.
    for (int i = 0; i < fitting->smoothPts.count; ++i) out.push_back(fitting->smoothPts.data[i]);
  }
}

}  // namespace

float get_distance(ssTagPOINT a, ssTagPOINT b) { return get_Distance(a, b); }

int HBLib_uniformResampling_Lines(const ssTagPOINT* P, int n, float step, ssTagPOINT* out) {
  if (n <= 0) return 0;
  int count = 0;
  // A null out goes through the same steps, so a counting pass and a filling pass with the same
  // arguments agree on the count.
  auto put = [&](const ssTagPOINT& p) {
    if (out != nullptr) out[count] = p;
    ++count;
  };
  put(P[0]);
  for (int i = 0; i < n - 1;) {
    const float length = get_Distance(P[i], P[i + 1]);
    if (length > step) {
      // Rounding up past length / step keeps the equal parts no longer than step. A length of 10
      // at step 2 gives m = 6, and x from 0 to 10 becomes 1, 3, 5, 6, 8, 10 in integer division.
      // The last part lands exactly on P[i + 1], whose width and pressure all the new points take.
      const int m = int(length / step) + 1;
      for (int j = 1; j <= m; ++j)
        put({(j * P[i + 1].x + (m - j) * P[i].x) / m, (j * P[i + 1].y + (m - j) * P[i].y) / m, P[i + 1].width,
             P[i + 1].pressure});
      ++i;
    } else {
      // Short segments are merged: k moves on while the summed length stays within step, and the
      // points passed over are dropped. Points one unit apart at step 2 keep every second one. The
      // final point always survives, because k stops at n - 1.
      float sum = length;
      int k = i + 1;
      while (k < n - 1 && sum + get_Distance(P[k], P[k + 1]) <= step) sum += get_Distance(P[k], P[k + 1]), ++k;
      put(P[k]);
      i = k;
    }
  }
  return count;
}

void HBLib_smoothData_Gaussian(float* values, int n, int window) {
  if (n <= 2) return;
  const std::vector<double> w = gaussianWeights(window);
  // The sums read this copy, since values is overwritten on the way and later points would
  // otherwise see smoothed neighbours.
  const std::vector<float> in(values, values + n);
  // Summed as offsets from the point itself, so that a constant run stays exactly constant.
  for (int i = 1; i < n - 1; ++i) {
    double s = 0.0;
    for (int k = 0; k < window; ++k) {
      int j = i - window / 2 + k;
      // Taps beyond either end repeat the end value, so the weights still sum to 1 there.
      j = j < 0 ? 0 : (j >= n ? n - 1 : j);
      s += w[k] * (double(in[j]) - in[i]);
    }
    values[i] = float(in[i] + s);
  }
}

void HBLib_smoothData(float* values, int n, int window) { HBLib_smoothData_Gaussian(values, n, window); }

void HBLib_smoothPoints_Gaussian(ssTagPOINT* points, int n, int window) {
  if (n <= 2) return;
  const std::vector<double> w = gaussianWeights(window);
  const std::vector<ssTagPOINT> in(points, points + n);
  // Summed as offsets from the point itself, so that a straight run of equal coordinates keeps
  // them exactly instead of truncating 49.999... to 49.
  for (int i = 1; i < n - 1; ++i) {
    double sx = 0.0, sy = 0.0;
    for (int k = 0; k < window; ++k) {
      int j = i - window / 2 + k;
      j = j < 0 ? 0 : (j >= n ? n - 1 : j);
      sx += w[k] * (in[j].x - in[i].x);
      sy += w[k] * (in[j].y - in[i].y);
    }
    // Only the coordinates are smoothed, cut back to whole units; width and pressure stay as they
    // were.
    points[i].x = int(in[i].x + sx);
    points[i].y = int(in[i].y + sy);
  }
}

CubicCurveFitting::CubicCurveFitting() {
  std::memset(bsplineTable, 0, sizeof bsplineTable);
  std::memset(bezierTable, 0, sizeof bezierTable);
}

CubicCurveFitting::~CubicCurveFitting() { delete fitter; }

// Clears what is derived from the smooth points onward. The trace points, the resampled points and
// the fitter stay.
void CubicCurveFitting::ClearSamplePts() {
  samplePts.clear();
  knots.clear();
  smoothPts.clear();
  ctrlPts.clear();
}

int CubicCurveFitting::CalPatchIdx(float t) const { return fitter == nullptr ? -1 : fitter->CalPatchIdx_(t); }

void CubicCurveFitting::ReSamplingAndSmoothTracePts() {
  const int n = tracePts.count;
  const int count = HBLib_uniformResampling_Lines(tracePts.data, n, kResamplingStep, nullptr);
  // The spare element keeps the buffer non-empty when there are no trace points.
  std::vector<ssTagPOINT> buffer(static_cast<size_t>(count + 1));
  HBLib_uniformResampling_Lines(tracePts.data, n, kResamplingStep, buffer.data());
  reSamplingPts.clear();
  // Copied before the smoothing below, which works in place on the same buffer.
  for (int i = 0; i < count; ++i) reSamplingPts.push_back(buffer[i]);
  HBLib_smoothPoints_Gaussian(buffer.data(), count, kGaussianTaps);
  smoothPts.clear();
  for (int i = 0; i < count; ++i)
    if (smoothPts.count == 0 || !pointsEqual(buffer[i], smoothPts.data[smoothPts.count - 1])) smoothPts.push_back(buffer[i]);
}

int CubicCurveFitting::PointsPolynomialFitting(Point2Struct* tangent, Point2Struct* normal, float& curvature,
                                               const myVector<ssTagPOINT>& points, int i, int first, int last,
                                               int w) {
  const ssTagPOINT* S = points.data;
  // A range shorter than the window returns 0 and leaves the curvature alone. The vectors are set
  // only when the middle lies at least 3 past first, which takes 7 points, so with windows of 5 or
  // 7 they stay untouched as well.
  if (last - first + 1 < w) {
    const int m = (first + last) / 2;
    if (m - first <= 2) return 0;
    *tangent = *normal = {float(S[m].x - S[last].x), float(S[m].y - S[last].y)};
    return 0;
  }
  // The window is centred on i and then slid back inside the range, keeping its full width. With
  // 20 points and w = 7, i = 10 uses 7 to 13, i = 0 uses 0 to 6, and i = 19 uses 13 to 19.
  int a = i - w / 2;
  if (a < first) a = first;
  if (a > last - w + 1) a = last - w + 1;
  if (pointsEqual(S[a], S[a + w - 1])) {
    // A window closing on itself has no chord: move it by one where the range allows.
    if (a + w <= last) ++a;
    else if (a > first) --a;
  }
  const int b = a + w - 1;
  const int dx = S[b].x - S[a].x, dy = S[b].y - S[a].y;
  // A chord within 3 units on both axes gives no dependable direction in whole-unit coordinates,
  // so no fit is tried and the outputs keep their values.
  if (std::abs(dx) <= 3 && std::abs(dy) < 4) return 0;
  double rotation[4], inverse[9], m[9], r[3], params[3];
  std::vector<double> xs(static_cast<size_t>(w)), ys(static_cast<size_t>(w));
  // The fit needs y as a function of x. In the chord's own frame that also works for a vertical
  // stroke, where the raw x values would coincide and make the matrix singular.
  CalculateTransformMatrix(rotation, S[a], S[b]);
  TranslateAndRotatePoints(xs.data(), ys.data(), S + a, w, S[a], rotation);
  getParamMatrix(m, xs.data(), w);
  getRightY(r, xs.data(), ys.data(), w);
  if (getInv(inverse, m) == 0) return 0;
  getPolynomialParams(params, inverse, r);
  double xi, yi;
  TranslateAndRotatePoints(&xi, &yi, S + i, 1, S[a], rotation);
  // Slope of the parabola at the point itself, which near the ends of the range is not the middle
  // of the window.
  const double d = params[1] + 2.0 * params[2] * xi;
  // Signed curvature y'' / (1 + y'^2)^1.5. At zero slope it is just twice the quadratic
  // coefficient: 0.1 means a radius of 10 units.
  curvature = float(2.0 * params[2] / ((1.0 + d * d) * std::sqrt(1.0 + d * d)));
  const Point2Struct local = Normalize2f({1.0f, float(d)});
  // Back through the transposed rotation.
  *tangent = {float(rotation[0] * local.x + rotation[2] * local.y), float(rotation[1] * local.x + rotation[3] * local.y)};
  *normal = Negate2f(*tangent);
  return 1;
}

void CalculateTransformMatrix(double* rotation, ssTagPOINT first, ssTagPOINT last) {
  const double dx = last.x - first.x, dy = last.y - first.y, l = std::sqrt(dx * dx + dy * dy);
  // A chord of zero length falls back to the identity instead of dividing by zero. For a chord (3,
  // 4), c = 0.6 and s = 0.8, which carry its end to (5, 0).
  const double c = l > 0.0 ? dx / l : 1.0, s = l > 0.0 ? dy / l : 0.0;
  rotation[0] = c;
  rotation[1] = s;
  rotation[2] = -s;
  rotation[3] = c;
}

void TranslateAndRotatePoints(double* xs, double* ys, const ssTagPOINT* points, int n, ssTagPOINT origin,
                              const double* rotation) {
  for (int k = 0; k < n; ++k) {
    const double px = points[k].x - origin.x, py = points[k].y - origin.y;
    xs[k] = rotation[0] * px + rotation[1] * py;
    ys[k] = rotation[2] * px + rotation[3] * py;
  }
}

void getParamMatrix(double* m, const double* xs, int n) {
  // The matrix is symmetric with equal anti-diagonals, so five power sums fill its nine entries.
  // For x = 0, 1, 2 they are 3, 3, 5, 9, 17, giving the rows 3 3 5, 3 5 9 and 5 9 17.
  double sums[5] = {0, 0, 0, 0, 0};
  for (int k = 0; k < n; ++k) {
    double power = 1.0;
    for (int e = 0; e < 5; ++e, power *= xs[k]) sums[e] += power;
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[3 * i + j] = sums[i + j];
}

void getRightY(double* r, const double* xs, const double* ys, int n) {
  r[0] = r[1] = r[2] = 0.0;
  for (int k = 0; k < n; ++k) {
    r[0] += ys[k];
    r[1] += xs[k] * ys[k];
    r[2] += xs[k] * xs[k] * ys[k];
  }
}

void getCompany(double* cofactors, const double* m) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Taking the indices cyclically builds in the alternating sign. For i = 0, j = 1 this yields
      // m[5] m[6] - m[3] m[8], already the negated minor.
      const int r0 = (i + 1) % 3, r1 = (i + 2) % 3, c0 = (j + 1) % 3, c1 = (j + 2) % 3;
      cofactors[3 * i + j] = m[3 * r0 + c0] * m[3 * r1 + c1] - m[3 * r0 + c1] * m[3 * r1 + c0];
    }
}

int getInv(double* inverse, const double* m) {
  double cofactors[9];
  getCompany(cofactors, m);
  const double det = m[0] * cofactors[0] + m[1] * cofactors[1] + m[2] * cofactors[2];
  if (det == 0.0) return 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) inverse[3 * i + j] = cofactors[3 * j + i] / det;
  // The inverse is the transposed cofactor matrix over the determinant, hence the swapped indices
  // above; a zero determinant leaves it unwritten.
  return 1;
}

void getPolynomialParams(double* params, const double* inverse, const double* r) {
  for (int i = 0; i < 3; ++i) params[i] = inverse[3 * i] * r[0] + inverse[3 * i + 1] * r[1] + inverse[3 * i + 2] * r[2];
}

void CubicCurveFitting::placeSamples(myVector<ssTagPOINT>& points, int window, bool smoothWeights, float step,
                                     float minGap) {
  const int n = points.count;
  samplePts.clear();
  knots.clear();
  if (n <= 0) return;
  const ssTagPOINT* S = points.data;
  std::vector<float> k(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Point2Struct t, nn;
    float curvature = 0.0f;
    // One point without a fit ends the curvature placement for the whole list. A list shorter than
    // the window always comes here.
    if (PointsPolynomialFitting(&t, &nn, curvature, points, i, 0, n - 1, window) == 0) {
      // No curvature: every point samples, knots at the running length.
      float run = 0.0f;
      for (int j = 0; j < n; ++j) {
        if (j > 0) run += get_Distance(S[j - 1], S[j]);
        samplePts.push_back(S[j]);
        knots.push_back(float(int(run)));
      }
      return;
    }
    // Bends to either side count alike.
    k[i] = std::fabs(curvature);
  }
  std::vector<float> weight(static_cast<size_t>(n)), C(static_cast<size_t>(n)), A(static_cast<size_t>(n), 0.0f);
  // The last point has no segment after it and borrows the one before; a single point has length
  // 0.
  auto segment = [&](int i) { return n < 2 ? 0.0f : get_Distance(S[i < n - 1 ? i : n - 2], S[i < n - 1 ? i + 1 : n - 1]); };
  // Curvature times length is roughly the angle turned, in radians. On a circle of radius 10 with
  // segments of 2 each weighs 0.2, so a step of 0.9 is passed in the fifth segment.
  for (int i = 0; i < n; ++i) weight[i] = k[i] * segment(i);
  if (smoothWeights) HBLib_smoothData_Gaussian(weight.data(), n, kGaussianTaps);
  for (int i = 0; i < n; ++i) {
    // C[i] includes the segment that starts at i, while A[i] is the length up to point i. The
    // weight reached at point i is therefore C[i - 1].
    C[i] = weight[i] + (i > 0 ? C[i - 1] : 0.0f);
    if (i > 0) A[i] = A[i - 1] + get_Distance(S[i - 1], S[i]);
  }
  totalLength = A[n - 1];
  samplePts.push_back(S[0]);
  knots.push_back(0.0f);
  if (n >= 2) {
    // C[n - 1] would count the borrowed last segment again, so the total stops at n - 2.
    const float E = C[n - 2];
    // A sample needs more than 0.27 of weight left after it, which avoids crowding the end point.
    // With E = 2.0 and a step of 0.9, only 0.9 is tried, since 1.8 leaves 0.2.
    for (float f = step; E > f && E - f > 0.27f; f += step) {
      int i = 0;
      while (i < n - 1 && !(C[i] > f)) ++i;
      if (i >= n - 1 || segment(i) == 0.0f) continue;
      const float q = i == 0 ? f / (k[0] * weight[0]) : (f - C[i - 1]) / weight[i];
      const ssTagPOINT p = {int(S[i].x + q * (S[i + 1].x - S[i].x)), int(S[i].y + q * (S[i + 1].y - S[i].y)), 0.0f,
                            0.0f};
      // The knot is the length along the points at the same fraction of the segment: from A[i] =
      // 30, a quarter of a segment of 8 gives 32.
      const float knot = A[i] + q * (A[i + 1] - A[i]);
      // A rejected candidate is dropped, not moved. After a knot at 32 with a gap of 20, one at 45
      // is lost and one at 52 is kept. The test also keeps the knots in ascending order.
      if (!pointsEqual(p, samplePts.data[samplePts.count - 1]) && knot >= knots.data[knots.count - 1] + minGap) {
        samplePts.push_back(p);
        knots.push_back(knot);
      }
    }
  }
  // The end point is added without regard to the minimum gap.
  if (!pointsEqual(S[n - 1], samplePts.data[samplePts.count - 1])) {
    samplePts.push_back(S[n - 1]);
    knots.push_back(totalLength);
  }
  if (totalLength > 0.0f)
    for (int i = 0; i < knots.count; ++i) knots.data[i] /= totalLength;
  if (knots.count > 2) {
    // The values are read before the list is shortened. Midpoints are then put into the last two
    // intervals: 0.6, 0.8, 1.0 becomes 0.6, 0.7, 0.8, 0.9, 1.0. From here on there are two more
    // knots than sample points.
    const float a = knots.data[knots.count - 3], b = knots.data[knots.count - 2], c = knots.data[knots.count - 1];
    knots.count -= 2;  // the list ends with a again
    knots.push_back((a + b) / 2.0f);
    knots.push_back(b);
    knots.push_back(b + (c - b) / 2.0f);
    knots.push_back(c);
  }
}

void CubicCurveFitting::calKofTracePts_2(myVector<ssTagPOINT>& points) { placeSamples(points, 7, true, 0.9f, 20.0f); }
void CubicCurveFitting::calKofTracePts_1(myVector<ssTagPOINT>& points) { placeSamples(points, 5, false, 0.5f, 0.0f); }

int CubicCurveFitting::DoBSplineFitting(myVector<ssTagPOINT>& points) {
  const int n = points.count;
  std::vector<int> xy(static_cast<size_t>(2 * (n > 0 ? n : 0)) + 1);
  float length = 0.0f;
  for (int i = 0; i < n; ++i) {
    xy[2 * i] = points.data[i].x;
    xy[2 * i + 1] = points.data[i].y;
    if (i > 0) length += get_Distance(points.data[i - 1], points.data[i]);
  }
  std::vector<float> scaled(static_cast<size_t>(knots.count) + 1);
  // Normalised knots become lengths along the points being fitted, whose total can differ from
  // that of the points the knots came from. A knot of 0.5 over a length of 300 becomes 150, so the
  // evaluation step is in units of length too.
  for (int i = 0; i < knots.count; ++i) scaled[i] = knots.data[i] * length;
  // A repeated fit replaces the earlier fitter. The new one stays after a failed fit, while the
  // control points change only on success.
  delete fitter;
  fitter = new BSplineFitting(xy.data(), n, knots.count, scaled.data());
  if (fitter->DoFitting_2() == 0) {
    state = 0;
    return 0;
  }
  ctrlPts.clear();
  const float* c = fitter->getCtrlPoints();
  for (int i = 0; i < fitter->getCtrlPointsNum(); ++i) ctrlPts.push_back({int(c[2 * i]), int(c[2 * i + 1]), 0.0f, 0.0f});
  return 1;
}

void CubicCurveFitting::unevenBSplineToPoints(myVector<ssTagPOINT>& out) {
  if (fitter != nullptr && ctrlPts.count >= 4) {
    for (float u = 0.0f; u < kEvaluationEnd; u += kEvaluationStep) {
      const int a = CalPatchIdx(u);
      // A cubic span blends four consecutive control points, so a span without all four is
      // skipped.
      if (a < 0 || a + 3 >= ctrlPts.count) continue;
      float b[4];
      BSplineFitting::B33(b, u - fitter->knots[a], fitter->knotStorage + a);
      float x = 0.0f, y = 0.0f;
      for (int j = 0; j < 4; ++j) {
        x += b[j] * float(ctrlPts.data[a + j].x);
        y += b[j] * float(ctrlPts.data[a + j].y);
      }
      appendTo(out, {int(x), int(y), 0.0f, 0.0f});
    }
  }
  // Steps of 8 rarely land on the curve's end: with a length of 100 the last parameter inside is
  // 96. Adding the trace's end closes that gap, and it is also all that comes out when there is no
  // fitter.
  if (tracePts.count > 0) appendTo(out, tracePts.data[tracePts.count - 1]);
}

void doBSplineFitting(ssTagPOINT* out, int& count, ssTagPOINT* points, int n) {
  myVector<ssTagPOINT> fitted;
  fitPiece(fitted, points, n);
  for (int i = 0; i < fitted.count; ++i) out[count++] = fitted.data[i];
}

void CContourCreator::getOutputByBsplineBasedOnFitting(Outpoint* out) {
  // Runs first because it updates the points, their count and the break indices, which are read
  // below.
  RemoveDuplicatePoints(out->loopPointsInt, out->loopPoints, out->loopPointCount, out->breakIndices,
                        &out->breakIndexCount);
  const int total = out->loopPointCount;
  const ssTagPOINT* P = out->loopPointsInt.data;
  const ssTagPOINT marker = {kNoPointCoord, kNoPointCoord, 0.0f, 0.0f};
  // Results are gathered apart, since the source loops are read until the last piece is fitted.
  myVector<ssTagPOINT> result;
  const bool byBreaks = IsSegmentRight(out->loopPointsInt, total, out->breakIndices.data, out->breakIndexCount) == 1;
  std::vector<ssTagPOINT> piece;
  int b = 0;
  for (int loopStart = 0; loopStart < total;) {
    int end = loopStart;
    while (end < total && !(P[end].x == kNoPointCoord && P[end].y == kNoPointCoord)) ++end;
    if (byBreaks) {
      const int firstBreak = b;
      while (b < out->breakIndexCount && out->breakIndices.data[b] != -1) ++b;
      const int* br = out->breakIndices.data + firstBreak;
      const int breaks = b - firstBreak;
      ++b;
      // Break indices count from the start of the whole array, and each loop's group ends with -1.
      // Neighbouring pieces both include the break between them, so they meet there and the corner
      // is not smoothed away.
      for (int j = 1; j < breaks; ++j) fitPiece(result, P + br[j - 1], br[j] - br[j - 1] + 1);
      // The last piece wraps round the loop's seam. In a loop of points 0 to 99 with breaks 10, 40
      // and 70, the pieces are 10 to 40, 40 to 70, and 70 to 99 followed by 0 to 10.
      piece.assign(P + br[breaks - 1], P + end);
      piece.insert(piece.end(), P + loopStart, P + br[0] + 1);
      fitPiece(result, piece.data(), int(piece.size()));
    } else {
      fitPiece(result, P + loopStart, end - loopStart);
    }
    // Each loop ends with a marker, the last one too, and the final count includes them.
    result.push_back(marker);
    loopStart = end + 1;
  }
  EnsureArrayRoom(out->loopPointsInt, unsigned(result.count > 0 ? result.count : 1));
  for (int i = 0; i < result.count; ++i) out->loopPointsInt.data[i] = result.data[i];
  out->loopPointCount = result.count;
}

void GetCubicBezierFromCubicBspline(ssTagPOINT* out, const ssTagPOINT* P, int a) {
  const ssTagPOINT &b0 = P[a], &b1 = P[a + 1], &b2 = P[a + 2], &b3 = P[a + 3];
  ssTagPOINT* o = out + 3 * a;
  // For x = 0, 6, 12, 18 the four points are 6, 8, 10, 12. The last equals the first of segment a
  // + 1, so successive calls write the shared point twice with the same value.
  o[0] = {(b0.x + 4 * b1.x + b2.x) / 6, (b0.y + 4 * b1.y + b2.y) / 6, 0.0f, 0.0f};
  o[1] = {(2 * b1.x + b2.x) / 3, (2 * b1.y + b2.y) / 3, 0.0f, 0.0f};
  o[2] = {(b1.x + 2 * b2.x) / 3, (b1.y + 2 * b2.y) / 3, 0.0f, 0.0f};
  o[3] = {(b1.x + 4 * b2.x + b3.x) / 6, (b1.y + 4 * b2.y + b3.y) / 6, 0.0f, 0.0f};
}

void ComputeBsPts(float t, ssTagPOINT* out, const ssTagPOINT* P, int a) {
  const float s = 1.0f - t;
  // The weights sum to 6, hence the division below. At t = 0 they are 1, 4, 1, 0, the start point
  // of the matching Bezier segment.
  const float w0 = s * s * s, w1 = 3 * t * t * t - 6 * t * t + 4, w2 = -3 * t * t * t + 3 * t * t + 3 * t + 1,
              w3 = t * t * t;
  out->x = int((w0 * P[a].x + w1 * P[a + 1].x + w2 * P[a + 2].x + w3 * P[a + 3].x) / 6.0f);
  out->y = int((w0 * P[a].y + w1 * P[a + 1].y + w2 * P[a + 2].y + w3 * P[a + 3].y) / 6.0f);
}

void ComputeBezierPts(float t, ssTagPOINT* out, const ssTagPOINT* P, int a) {
  const float s = 1.0f - t;
  const float w0 = s * s * s, w1 = 3 * t * s * s, w2 = 3 * t * t * s, w3 = t * t * t;
  out->x = int(w0 * P[a].x + w1 * P[a + 1].x + w2 * P[a + 2].x + w3 * P[a + 3].x);
  out->y = int(w0 * P[a].y + w1 * P[a + 1].y + w2 * P[a + 2].y + w3 * P[a + 3].y);
}

void CalculateCtrlPtsOfBspline(double* v, int n) {
  // v[0] and v[n - 1] are not read as data; they are overwritten at the end.
  if (n < 3) return;
  // Unknowns 1 .. n - 2 of x[i-1] + 4 x[i] + x[i+1] = 6 v[i], the ends equal to their neighbours,
  // so the first and last rows have diagonal 5.
  const int m = n - 2;
  std::vector<double> diag(static_cast<size_t>(m), 4.0), rhs(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i) rhs[i] = 6.0 * v[i + 1];
  diag[0] = 5.0;
  // With a single unknown both neighbours equal it, so the diagonal is 4 + 1 + 1 and the value
  // comes back unchanged.
  diag[m - 1] = m == 1 ? 6.0 : 5.0;
  // Forward elimination of the lower diagonal. The pivots stay above 3, so no row exchange is
  // needed.
  for (int i = 1; i < m; ++i) {
    const double f = 1.0 / diag[i - 1];
    diag[i] -= f;
    rhs[i] -= f * rhs[i - 1];
  }
  v[m] = rhs[m - 1] / diag[m - 1];
  // Goes from the end because each unknown needs the one after it, already stored in v[i + 2].
  for (int i = m - 2; i >= 0; --i) v[i + 1] = (rhs[i] - v[i + 2]) / diag[i];
  v[0] = v[1];
  v[n - 1] = v[n - 2];
}

void GaussianSmoothingFilter(ssTagPOINT* points, int n) {
  if (n < 3) return;
  const std::vector<ssTagPOINT> in(points, points + n);
  // Clamping matters only for three points, where at(3) repeats the last one.
  auto at = [&](int i) { return in[size_t(i < 0 ? 0 : (i >= n ? n - 1 : i))]; };
  for (int i = 1; i < n - 1; ++i) {
    if (i >= 2 && i <= n - 3) {
      // Integer division drops the fraction. A lone 16 among zeros becomes 6, with 4 and 1 on its
      // neighbours where they are interior too.
      points[i].x = (at(i - 2).x + 4 * at(i - 1).x + 6 * in[i].x + 4 * at(i + 1).x + at(i + 2).x) / 16;
      points[i].y = (at(i - 2).y + 4 * at(i - 1).y + 6 * in[i].y + 4 * at(i + 1).y + at(i + 2).y) / 16;
    } else if (i == 1) {
      points[i].x = (4 * in[0].x + 6 * in[1].x + 4 * at(2).x + at(3).x) / 15;
      points[i].y = (4 * in[0].y + 6 * in[1].y + 4 * at(2).y + at(3).y) / 15;
    } else {
      points[i].x = (at(i - 2).x + 4 * in[i - 1].x + 6 * in[i].x + 4 * in[i + 1].x) / 15;
      points[i].y = (at(i - 2).y + 4 * in[i - 1].y + 6 * in[i].y + 4 * in[i + 1].y) / 15;
    }
  }
}
