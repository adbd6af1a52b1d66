// Where along a segment's measured path a stamp can paint into the target bitmap. A pen given a far
// coordinate (a move to y = -1e8, or to the largest float) makes a segment millions of pixels long;
// stamping all of it would cost time and memory without bound, for stamps that paint nothing. A stamp
// paints only within a known reach of its path point, and the path's point moves no faster than its
// arc length, so a point at distance D beyond the reach rules out the next D of arc length: the pens
// walk the path in such leaps where it is out of reach and stamp as ever where it is within reach.
// Whatever lands inside the target is thus exactly what stamping every point would give.
#ifndef PENBRUSH_FRAMEWORK_STAMP_REACH_H
#define PENBRUSH_FRAMEWORK_STAMP_REACH_H

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/penengine/quill_types.h"
#include "platform/penengine/zq_path.h"

namespace Quill {

// Half of the widest point sprite a GL ES implementation draws (GL_ALIASED_POINT_SIZE_RANGE ends at
// 8192 or below on every known one): a sprite stamp never paints further than this from its centre.
constexpr float kMaxSpriteHalfSize = 8192.0f;

// How far from its centre a point sprite stamp paints when its width runs between a and b: half the
// wider, or half the widest sprite for a width that is not a number or wider than any GL draws.
inline float SpriteReach(float a, float b) {
  const float wider = std::max(std::fabs(a), std::fabs(b));
  return std::isnan(a) || std::isnan(b) || !(wider * 0.5f < kMaxSpriteHalfSize) ? kMaxSpriteHalfSize : wider * 0.5f;
}

// The stamps a segment may walk past out of reach while it keeps every later stamp as it was (their
// order, tips and opacities follow from every stamp before them): a walk of 4 Mi stamps, several million
// pixels of path, that never comes back ends the segment there.
constexpr long kMaxStampsOutOfReach = 1L << 22;

class StampReach {
 public:
  // The point at arc length s of a measured path (`measure`) of length `length`; false when there is none.
  using Lookup = bool (*)(const void* measure, float s, ZqPoint* at);

  // `target`: the bitmap's rectangle; a stamp paints into it only when its path point lies in `target`
  // grown by `left`, `top`, `right` and `bottom` on those sides. A reach that is not a number counts as
  // unbounded, so that every point counts as within reach.
  StampReach(const void* measure, Lookup lookup, float length, const RectF& target, float left, float top,
             float right, float bottom);
  StampReach(const ZqPath& path, const RectF& target, float left, float top, float right, float bottom)
      : StampReach(&path, &lookUpZqPath, path.getLength(), target, left, top, right, bottom) {}
  // The same reach on every side.
  StampReach(const ZqPath& path, const RectF& target, float reach)
      : StampReach(path, target, reach, reach, reach, reach) {}

  // The least arc length from s on (s itself when `at`, the path's point at s, is within reach) at which
  // the path may come within reach; infinity when it stays out of reach up to its end.
  float Next(float s, const ZqPoint& at) const;
  // The same, looking the path's point at s up; infinity when s lies outside the path.
  float Next(float s) const;

  static constexpr float kNever = std::numeric_limits<float>::infinity();

 private:
  // Distance from the point to the area within reach (0 inside); NaN for a NaN point.
  double distance(const ZqPoint& p) const;

  static bool lookUpZqPath(const void* path, float s, ZqPoint* at) {
    return static_cast<const ZqPath*>(path)->getPosTan(s, at, nullptr);
  }

  const void* measure_;
  Lookup lookup_;
  float length_;
  double left_, top_, right_, bottom_;  // the area within reach, in bitmap coordinates
};

// Stamps evenly spaced along a path of length `length`: stamp j at arc length float(j) * length / n,
// computed as the pens compute it. Returns the first j after i (n when there is none) whose arc length
// reaches `arc`.
int FirstStampFrom(float arc, int i, int n, float length);

// Whether stamp j of such a row lies on the path (the pens' row ends at the first that does not).
inline bool StampOnPath(int j, int n, float length) {
  const float s = static_cast<float>(j) * length / static_cast<float>(n);
  return length > 0 && s >= 0 && s <= length;
}

// The stamps from i up to (not including) j of such a row that lie on the path, stamp i being on it.
int StampsOnPath(int i, int j, int n, float length);

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_STAMP_REACH_H
