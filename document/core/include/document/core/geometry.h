// Plane geometry of the layout classifier: 2-D vectors, the least-squares line and the
// simplification of strokes. Everything is computed in double precision.
#ifndef DOCUMENT_CORE_GEOMETRY_H
#define DOCUMENT_CORE_GEOMETRY_H

#include <vector>

#include "document/core/stroke.h"

namespace Common {

struct Vector2D {
  double x = 0;
  double y = 0;

  double getAngle() const;
  double getNorm() const;
  // Divides both components by the norm; returns the norm.
  double normalize();
  double getCrossProduct(const Vector2D& other) const { return x * other.y - y * other.x; }
  Vector2D operator-(const Vector2D& other) const { return {x - other.x, y - other.y}; }
  // The norm of other minus this vector.
  double getDistance(const Vector2D& other) const { return (other - *this).getNorm(); }
};

// The least-squares line y = slope * x + intercept. Degenerate when there are no points or all x
// are equal (a vertical stroke), in which case its error is 0.
class LinearModel {
 public:
  static double getMean(const std::vector<double>& values);
  void calculateParams(const std::vector<double>& x, const std::vector<double>& y);
  double getRMSE(const std::vector<double>& x, const std::vector<double>& y) const;

  double slope() const { return slope_; }
  double intercept() const { return intercept_; }
  bool degenerate() const { return degenerate_; }

 private:
  double slope_ = 0;
  double intercept_ = 0;
  bool degenerate_ = false;
};

// Ramer-Douglas-Peucker simplification: keeps the points farther than epsilon from the chord of
// their span. A stroke of fewer than two points comes back whole; otherwise the result has only
// coordinates (no time stamps, pressure or tilt).
DLA::Stroke reduceRDP(const DLA::Stroke& stroke, double epsilon);

// A stroke from points given as (x, y, ...) sequences; coordinates only.
DLA::Stroke toStroke(const std::vector<std::vector<double>>& points);

}  // namespace Common

#endif  // DOCUMENT_CORE_GEOMETRY_H
