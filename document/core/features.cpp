// Stroke measures and the stroke-pair feature vector, in double precision.
#include "document/core/features.h"

#include <algorithm>
#include <cmath>

namespace Features {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kBinTolerance = 1e-7;

// The shorter list sets the count, so a coordinate without its partner is ignored.
std::size_t pointCount(const Values& x, const Values& y) { return std::min(x.size(), y.size()); }

Values toDoubles(const std::vector<float>& values) { return Values(values.begin(), values.end()); }

double cube(double v) { return v * v * v; }

}  // namespace

Common::Vector2D getCenter(const Values& x, const Values& y) {
  return {Common::LinearModel::getMean(x), Common::LinearModel::getMean(y)};
}

Common::Vector2D getCentersVector(const Values& x1, const Values& y1, const Values& x2, const Values& y2) {
  return getCenter(x2, y2) - getCenter(x1, y1);
}

// Runs from the last point of the first stroke to the first point of the second. Both need at
// least one point: the unsigned index would wrap on an empty first stroke.
Common::Vector2D getStrokeEndsVector(const Values& x1, const Values& y1, const Values& x2, const Values& y2) {
  const std::size_t last = pointCount(x1, y1) - 1;
  return Common::Vector2D{x2[0], y2[0]} - Common::Vector2D{x1[last], y1[last]};
}

double offlineFeatSampleLength(const Values& x, const Values& y) {
  const std::size_t n = pointCount(x, y);
  if (n <= 1) return 1;
  double sum = 0;
  for (std::size_t i = 1; i < n; ++i) {
    const double dx = x[i] - x[i - 1], dy = y[i] - y[i - 1];
    sum += std::sqrt(dx * dx + dy * dy);
  }
  // A stroke that never leaves its spot counts as length 1, like a single point, so callers can
  // divide by the result.
  return sum == 0 ? 1 : sum;
}

// Adds up every step that brings the pen closer to its starting point and divides by the path
// length. On a line through 0, 10, 4 the distances fall once, by 6, over a path of 16, giving
// 0.375.
double returnMoving(const Values& x, const Values& y) {
  const std::size_t n = pointCount(x, y);
  if (n == 0) return 0;
  const Common::Vector2D start{x[0], y[0]};
  double total = 0, previous = 0;
  for (std::size_t i = 1; i < n; ++i) {
    const double d = start.getDistance({x[i], y[i]});
    if (previous - d > 0) total += previous - d;
    previous = d;
  }
  return total / offlineFeatSampleLength(x, y);
}

// The output is cleared first, so it must not be the input list. Fewer than two values give an
// empty result.
void diff(const Values& values, Values& out) {
  out.clear();
  for (std::size_t i = 1; i < values.size(); ++i) out.push_back(values[i] - values[i - 1]);
}

double offlineFeaturesAngleFrequency(const Values& x, const Values& y) {
  const std::size_t n = pointCount(x, y);
  Values angles(n);
  // The angle is that of the point seen from the coordinate origin, not of the pen's direction, so
  // moving a stroke on the page can change the result.
  for (std::size_t i = 0; i < n; ++i) angles[i] = x[i] == 0 ? kHalfPi : std::atan(y[i] / x[i]);
  Values delta;
  diff(angles, delta);
  if (delta.size() < 2) return 0;
  int changes = 0;
  for (std::size_t k = 0; k + 1 < delta.size(); ++k) {
    const double a = delta[k], b = delta[k + 1];
    // A zero difference followed by a nonzero one counts as a change, the reverse does not:
    // differences 1, 0, 1 give one change.
    if ((a >= 0 && b < 0) || (a <= 0 && b > 0)) ++changes;
  }
  return changes / offlineFeatSampleLength(x, y);
}

// Shares of the steps by slope, opposite directions counting alike: 0 is flat, 1 rising slope, 2
// steep, 3 falling slope. Steps (10, 0), (0, 10), (10, 10) give 1/3, 1/3, 1/3, 0.
void offlineFeatChainCode(const Values& x, const Values& y, Values& out) {
  const std::size_t n = pointCount(x, y);
  out.assign(4, 0.0);
  if (n < 2) return;
  for (std::size_t i = 1; i < n; ++i) {
    const double dx = x[i] - x[i - 1], dy = y[i] - y[i - 1];
    // Steps with dx of 0 keep this value, which avoids the division; a repeated point therefore
    // counts as steep too.
    int direction = 2;
    if (dx != 0) {
      const double a = std::atan(dy / dx) * 180 / kPi;
      if (a > -10 && a < 10)
        direction = 0;
      else if (a > 80 || a < -80)
        direction = 2;
      else if (a >= 10)
        direction = 1;
      else
        direction = 3;
    }
    out[direction] += 1;
  }
  for (double& share : out) share /= double(n - 1);
}

void histogram(const Values& values, int bins, std::vector<int>& out) {
  if (bins < 0) bins = 10;
  out.assign(static_cast<std::size_t>(bins), 0);
  if (values.empty() || bins == 0) return;
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  const double m = *lo, top = *hi, step = (top - m) / bins;
  for (double v : values) {
    int k = bins - 1;
    // The maximum goes straight to the last bin. When all values are equal the step is 0 and they
    // all land there.
    if (std::fabs(v - top) >= kBinTolerance) {
      // The largest bin whose left edge lies below v; edges are built by repeated addition. Rounding
      // can never push an index past the last bin, as only bins - 1 edges are looked at.
      k = 0;
      double edge = m;
      for (int b = 1; b < bins; ++b) {
        edge += step;
        // A value on an edge, or less than the tolerance below it, belongs to the upper bin: for 0
        // to 10 in 5 bins, 4 reaches edges 2 and 4 and lands in bin 2.
        if (v + kBinTolerance > edge) k = b;
      }
    }
    ++out[static_cast<std::size_t>(k)];
  }
}

void offlineFeatXYHist(const Values& x, const Values& y, int bins, Values& outX, Values& outY) {
  std::vector<int> counts;
  histogram(x, bins, counts);
  outX.assign(counts.begin(), counts.end());
  for (double& v : outX) v /= double(x.size());
  histogram(y, bins, counts);
  outY.assign(counts.begin(), counts.end());
  for (double& v : outY) v /= double(y.size());
}

// Runs from -1 for a flat box to 1 for an upright one; a box without extent gives 0, as a square
// does.
double offlineFeatVicinityAspect(double w, double h) { return h + w == 0 ? 0 : (h - w) / (h + w); }

double offlineFeatVicinityLinearity(double w, double h, double e) {
  const double diagonal = std::sqrt(w * w + h * h);
  return diagonal == 0 ? 0 : e / diagonal;
}

// Both strokes need points, since first points and extremes are read unchecked. The previous
// stroke enters only through the end gap, the centre offset and the summed length; the rest
// describes the latest one. The push order fixes each feature's column, and buildFeatureRows
// rejects a row whose size is not kFeatureCount.
void strokePairFeatures(const DLA::Stroke& previous, const DLA::Stroke& latest, Values& out) {
  const Values px = toDoubles(previous.x()), py = toDoubles(previous.y());
  const Values cx = toDoubles(latest.x()), cy = toDoubles(latest.y());
  const Common::Vector2D ends = getStrokeEndsVector(px, py, cx, cy);
  const Common::Vector2D centers = getCentersVector(px, py, cx, cy);
  const double lengths = offlineFeatSampleLength(px, py) + offlineFeatSampleLength(cx, cy);
  const auto [minX, maxX] = std::minmax_element(cx.begin(), cx.end());
  const auto [minY, maxY] = std::minmax_element(cy.begin(), cy.end());
  const double w = *maxX - *minX, h = *maxY - *minY;
  Common::LinearModel line;
  line.calculateParams(cx, cy);
  Values chain, fx, fy;
  offlineFeatChainCode(cx, cy, chain);
  offlineFeatXYHist(cx, cy, 5, fx, fy);

  out.clear();
  out.push_back(ends.getAngle());
  out.push_back(centers.getAngle());
  // Squeezes the gap into 0 to 1: touching ends give 1, a gap as long as both strokes together
  // gives 1/8.
  out.push_back(lengths == 0 ? 0 : 1 / cube(ends.getNorm() / lengths + 1));
  out.push_back(centers.x);
  out.push_back(centers.y);
  out.push_back(returnMoving(cx, cy));
  out.push_back(1 / cube(offlineFeaturesAngleFrequency(cx, cy) + 1));
  out.push_back(offlineFeatVicinityAspect(w, h));
  out.push_back(chain[0]);
  out.push_back(chain[1]);
  out.push_back(chain[2] - chain[0]);
  out.push_back(chain[3]);
  out.push_back(offlineFeatVicinityLinearity(w, h, line.getRMSE(cx, cy)));
  out.push_back(fy[0]);
  out.push_back(fy[2]);
  out.push_back(fy[3]);
}

}  // namespace Features
