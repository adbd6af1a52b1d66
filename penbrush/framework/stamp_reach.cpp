// Leaping along a measured path to where its stamps can paint into the target.
#include "penbrush/framework/stamp_reach.h"

#include <algorithm>
#include <cmath>

namespace Quill {
namespace {

// Leaps per call: each leap at least doubles the distance walked while the path heads away, and one
// reaches the area when the path heads straight at it, so a call needs a few dozen; the bound only
// keeps a pathological path from costing more than a few stamps' worth of work per call.
constexpr int kMaxLeaps = 4096;

double widened(float edge, float by, double sign) {
  if (std::isnan(by)) return sign * std::numeric_limits<double>::infinity();
  return static_cast<double>(edge) + sign * std::max(0.0, static_cast<double>(by));
}

}  // namespace

StampReach::StampReach(const void* measure, Lookup lookup, float length, const RectF& target, float left, float top,
                       float right, float bottom)
    : measure_(measure),
      lookup_(lookup),
      length_(length),
      left_(widened(target.left, left, -1)),
      top_(widened(target.top, top, -1)),
      right_(widened(target.right, right, 1)),
      bottom_(widened(target.bottom, bottom, 1)) {}

double StampReach::distance(const ZqPoint& p) const {
  const double x = p.x, y = p.y;
  const double dx = std::max({left_ - x, x - right_, 0.0});
  const double dy = std::max({top_ - y, y - bottom_, 0.0});
  return std::hypot(dx, dy);
}

float StampReach::Next(float s) const {
  ZqPoint at;
  if (!(s >= 0 && s <= length_) || !lookup_(measure_, s, &at)) return kNever;
  return Next(s, at);
}

float StampReach::Next(float s, const ZqPoint& at) const {
  const float length = length_;
  ZqPoint p = at;
  for (int leap = 0; leap < kMaxLeaps; ++leap) {
    // The point's own rounding, and the rounding of the arc length at which it is looked up, grow
    // with their size; the margin covers both with room to spare.
    const double margin = 1.0 + (std::fabs(static_cast<double>(s)) + std::fabs(static_cast<double>(p.x)) +
                                 std::fabs(static_cast<double>(p.y))) * 0x1p-20;
    const double d = distance(p);
    if (!(d > margin)) return s;  // within reach, or a point that rules nothing out
    // Every arc length short of s + (d - margin) lies out of reach; step to the float at or below it.
    const double to = static_cast<double>(s) + (d - margin);
    if (to > std::numeric_limits<float>::max()) return kNever;  // beyond every arc length a float holds
    float t = static_cast<float>(to);
    if (static_cast<double>(t) > to) t = std::nextafter(t, -std::numeric_limits<float>::infinity());
    if (!(t > s)) return s;
    if (!(t <= length)) return kNever;  // the path ends out of reach
    if (!lookup_(measure_, t, &p)) return t;
    s = t;
  }
  return s;
}

namespace {

float arcOf(int j, int n, float length) { return static_cast<float>(j) * length / static_cast<float>(n); }

}  // namespace

int FirstStampFrom(float arc, int i, int n, float length) {
  if (!(arc <= length) || !(length > 0)) return n;
  // The row's arc lengths never decrease with j (a product past the largest float is infinite).
  int before = i, from = n;  // stamp `before` lies short of arc; stamp `from` (or the row's end) does not
  while (from - before > 1) {
    const int mid = before + (from - before) / 2;
    (arcOf(mid, n, length) < arc ? before : from) = mid;
  }
  return from;
}

int StampsOnPath(int i, int j, int n, float length) {
  if (j <= i || StampOnPath(j - 1, n, length)) return j - i;
  int on = i, off = j - 1;  // stamp `on` lies on the path, stamp `off` does not
  while (off - on > 1) {
    const int mid = on + (off - on) / 2;
    (StampOnPath(mid, n, length) ? on : off) = mid;
  }
  return off - i;
}

}  // namespace Quill
