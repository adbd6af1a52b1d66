// Vectors, line fitting and stroke simplification.
#include "document/core/geometry.h"

#include <cmath>
#include <utility>

namespace Common {

// Provides plane vectors, a least-squares line with its error, and stroke simplification. The line
// is used in two steps: calculateParams stores the slope, intercept and degenerate flag, and
// getRMSE then reads them. Simplification works on double copies of the float coordinates and
// narrows the kept points back to float.
double Vector2D::getAngle() const { return std::atan2(y, x); }

double Vector2D::getNorm() const { return std::sqrt(x * x + y * y); }

double Vector2D::normalize() {
  const double norm = getNorm();
  x /= norm;
  y /= norm;
  return norm;
}

double LinearModel::getMean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return sum / double(values.size());
}

void LinearModel::calculateParams(const std::vector<double>& x, const std::vector<double>& y) {
  degenerate_ = false;
  slope_ = 0;
  intercept_ = 0;
  // With no points both means are 0 / 0, NaN; the return below keeps them out of the parameters.
  const double mx = getMean(x), my = getMean(y);
  double sxx = 0;
  if (!x.empty()) {
    for (double v : x) sxx += (v - mx) * (v - mx);
  }
  if (x.empty() || sxx == 0) {
    degenerate_ = true;
    return;
  }
  double sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) sxy += (x[i] - mx) * (y[i] - my);
  // For x = 0, 1, 2 and y = 1, 3, 5: sxx is 2 and sxy is 4, so the slope is 2 and the intercept 3
  // - 1 * 2 = 1.
  slope_ = sxy / sxx;
  intercept_ = my - mx * slope_;
}

double LinearModel::getRMSE(const std::vector<double>& x, const std::vector<double>& y) const {
  if (degenerate_) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double r = intercept_ + slope_ * x[i] - y[i];
    sum += r * r;
  }
  return std::sqrt(sum / double(x.size()));
}

DLA::Stroke reduceRDP(const DLA::Stroke& stroke, double epsilon) {
  const unsigned n = stroke.count();
  if (n < 2) return stroke;
  std::vector<Vector2D> p(n);
  for (unsigned i = 0; i < n; ++i) p[i] = {stroke.x()[i], stroke.y()[i]};

  // Point 0 is seeded here and each finished span adds just its end, so a split point shared by
  // two spans is kept once.
  std::vector<unsigned> kept{0};
  // Spans are processed depth first, the left part of a split before the right one, with an explicit
  // stack so that long strokes cannot exhaust the calling thread's stack.
  std::vector<std::pair<unsigned, unsigned>> spans{{0, n - 1}};
  while (!spans.empty()) {
    const auto [i, j] = spans.back();
    spans.pop_back();
    if (j - i < 2) {
      kept.push_back(j);
      continue;
    }
    Vector2D u = p[j] - p[i];
    u.normalize();  // coinciding ends give NaN, so no distance compares greater below
    unsigned at = i + 1;
    // u has length 1, so the cross product's magnitude is the distance to the line through both
    // ends.
    double farthest = std::fabs(u.getCrossProduct(p[at] - p[i]));
    for (unsigned k = i + 2; k < j; ++k) {
      const double d = std::fabs(u.getCrossProduct(p[k] - p[i]));
      if (d > farthest) {
        farthest = d;
        at = k;
      }
    }
    if (farthest > epsilon) {
      // The right part goes in first so that the left is popped first, which keeps the indices in
      // kept ascending.
      spans.emplace_back(at, j);
      spans.emplace_back(i, at);
    } else {
      kept.push_back(j);
    }
  }
  std::vector<float> x, y;
  x.reserve(kept.size());
  y.reserve(kept.size());
  for (unsigned k : kept) {
    x.push_back(static_cast<float>(p[k].x));
    y.push_back(static_cast<float>(p[k].y));
  }
  DLA::Stroke result;
  result.addXY(x.data(), y.data(), static_cast<unsigned>(x.size()));
  return result;
}

DLA::Stroke toStroke(const std::vector<std::vector<double>>& points) {
  std::vector<float> x, y;
  for (const auto& point : points) {
    // at() throws std::out_of_range for a point with fewer than two values.
    x.push_back(static_cast<float>(point.at(0)));
    y.push_back(static_cast<float>(point.at(1)));
  }
  DLA::Stroke result;
  result.addXY(x.data(), y.data(), static_cast<unsigned>(x.size()));
  return result;
}

}  // namespace Common
