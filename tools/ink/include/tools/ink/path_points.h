// Points spread evenly along a drawn path: what a pen that samples by distance would read of it.
#ifndef TOOLS_INK_PATH_POINTS_H
#define TOOLS_INK_PATH_POINTS_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace ink {

// Calls put(x, y) for `count` (at least 2) points evenly spaced along the polyline through `path`, both
// ends kept, in path coordinates (not rounded: the caller scales and rounds). False, and nothing put,
// when the path has no length (one point, or a tap).
template <typename Put>
bool evenlyAlong(const std::vector<std::pair<int, int>>& path, int count, Put&& put) {
  std::vector<double> along(1, 0.0);
  for (std::size_t i = 1; i < path.size(); ++i)
    along.push_back(along.back() + std::hypot(path[i].first - path[i - 1].first, path[i].second - path[i - 1].second));
  if (path.size() < 2 || along.back() <= 0) return false;
  count = std::max(count, 2);
  std::size_t seg = 0;
  for (int k = 0; k < count; ++k) {
    const double at = along.back() * k / (count - 1);
    while (seg + 2 < path.size() && along[seg + 1] < at) ++seg;
    const double span = along[seg + 1] - along[seg];
    const double t = span > 0 ? std::clamp((at - along[seg]) / span, 0.0, 1.0) : 0.0;
    put(path[seg].first + t * (path[seg + 1].first - path[seg].first),
        path[seg].second + t * (path[seg + 1].second - path[seg].second));
  }
  return true;
}

}  // namespace ink

#endif  // TOOLS_INK_PATH_POINTS_H
