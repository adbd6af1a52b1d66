// The winding number of a closed border around a point, counted as the contour engine's repair
// counts it (an edge going down the page adds 1 where it crosses the point's horizontal line at or
// left of the point, one going up subtracts 1; an edge meets the lines in [its lower y, its upper
// y)), with the edges filed by y so that a long scribble's border can be asked often. The tests'
// own check of which points a border fills, apart from the engine's code.
#ifndef CALLIGRAPHY_TESTS_REGION_WINDING_H
#define CALLIGRAPHY_TESTS_REGION_WINDING_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "calligraphy/contour/geometry.h"

class RegionWinding {
 public:
  RegionWinding(const ssTagPOINTf* border, int count) {
    for (int i = 0; i < count; ++i) {
      const ssTagPOINTf& p = border[i];
      const ssTagPOINTf& q = border[(i + 1) % count];
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y) || p.y == q.y)
        continue;
      edges_.push_back({p.x, p.y, q.x, q.y});
    }
    if (edges_.empty()) return;
    top_ = bottom_ = edges_[0].ay;
    for (const Edge& e : edges_) {
      top_ = std::min({top_, double(e.ay), double(e.by)});
      bottom_ = std::max({bottom_, double(e.ay), double(e.by)});
    }
    rows_.resize(size_t((bottom_ - top_) / kRowHeight) + 1);
    for (size_t k = 0; k < edges_.size(); ++k) {
      const Edge& e = edges_[k];
      for (size_t r = row(std::min(e.ay, e.by)); r <= row(std::max(e.ay, e.by)); ++r) rows_[r].push_back(k);
    }
  }

  int at(double x, double y) const {
    if (edges_.empty() || y < top_ || y > bottom_) return 0;
    int w = 0;
    for (size_t k : rows_[row(y)]) {
      const Edge& e = edges_[k];
      const bool down = e.ay < e.by;
      const double lo = down ? e.ay : e.by, hi = down ? e.by : e.ay;
      if (!(lo <= y && y < hi)) continue;
      const double cx = e.ax + (y - e.ay) * (double(e.bx) - e.ax) / (double(e.by) - e.ay);
      if (cx <= x) w += down ? 1 : -1;
    }
    return w;
  }
  bool filled(double x, double y) const { return at(x, y) >= 1; }

  // Whether the boundary of the filled region passes within distance of (x, y): some point within
  // that distance (on eight rings, 1/8 of it apart, 32 directions each) is filled while (x, y) is
  // not, or the other way round.
  bool boundaryWithin(double x, double y, double distance) const {
    const bool here = filled(x, y);
    for (int ring = 1; ring <= 8; ++ring)
      for (int k = 0; k < 32; ++k) {
        const double r = distance * ring / 8, a = k * 6.283185307179586 / 32;
        if (filled(x + r * std::cos(a), y + r * std::sin(a)) != here) return true;
      }
    return false;
  }

 private:
  static constexpr double kRowHeight = 2.0;
  struct Edge {
    float ax, ay, bx, by;
  };
  size_t row(double y) const { return std::min(size_t((y - top_) / kRowHeight), rows_.size() - 1); }

  std::vector<Edge> edges_;
  std::vector<std::vector<size_t>> rows_;
  double top_ = 0, bottom_ = 0;
};

#endif  // CALLIGRAPHY_TESTS_REGION_WINDING_H
