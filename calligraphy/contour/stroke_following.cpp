// Velocity widths and the real-time follower.
#include "calligraphy/contour/stroke_following.h"

#include <cmath>
#include <cstring>

#include "drawing_hooks.h"

// Derives a pen width for each entry of a u16 point list from the distance between neighbours, and
// separately redraws strokes through a follower that trails the pointer. A third routine offsets a
// stroke to both sides by given widths. Widths and follower state are static and thus shared by
// all callers. The follower resets that state for each stroke, which also clears the collected
// widths, so CalWidth's result has to be copied out before StrokeFollowing runs.
myVector<float> RealTimeStrokeFollowing::mWidth;
myVector<float> RealTimeStrokeFollowing::mVelocity;
float RealTimeStrokeFollowing::mDefaultWidth = 3.0f;
bool RealTimeStrokeFollowing::m_bFirst = true;
bool RealTimeStrokeFollowing::is_drawing = true;
bool RealTimeStrokeFollowing::hatch_escaped = false;
float RealTimeStrokeFollowing::hatch_spacing = 0.0f;
Point2f RealTimeStrokeFollowing::m_cur = {0.0f, 0.0f};
Point2f RealTimeStrokeFollowing::m_nearest = {0.0f, 0.0f};
Point2f RealTimeStrokeFollowing::hatch_last_pointer = {0.0f, 0.0f};
Point2f RealTimeStrokeFollowing::hatch_last_nearest = {0.0f, 0.0f};
myList<float> RealTimeStrokeFollowing::hatch_nearest_past;
myList<float> RealTimeStrokeFollowing::hatch_pointer_past;
myList<Point2f> RealTimeStrokeFollowing::inertia_vectors;
myList<Point2f> RealTimeStrokeFollowing::hatch_vectors;

namespace {

constexpr float kStrokeEndVelocity = 65535.0f;

// Point lists travel as bytes but are u16 pairs laid out by the engine.
const Point2us* asPoints(const uint8_t* list) { return reinterpret_cast<const Point2us*>(list); }
Point2i toPoint2i(Point2us p) { return {p.x, p.y}; }

// Keeps the cap most recent values, newest at the head, by dropping the oldest from the tail.
template <typename T>
void pushFrontCapped(myList<T>& list, const T& value, int cap) {
  list.push_front(value);
  while (list.count > cap) list.pop_back();
}

template <typename T>
float sum(const myList<T>& list) {
  float s = 0.0f;
  for (auto* n = list.head; n != nullptr; n = n->next) s += n->value;
  return s;
}

// Cuts the fraction and goes through int, so that a negative value wraps modulo 65536 (-2 becomes
// 65534) instead of being an undefined float conversion.
Point2us toUs(Point2f p) { return {uint16_t(int(p.x)), uint16_t(int(p.y))}; }

}  // namespace

void RealTimeStrokeFollowing::reset(float defaultWidth) {
  mWidth.clear();
  mVelocity.clear();
  hatch_nearest_past.clear();
  hatch_pointer_past.clear();
  inertia_vectors.clear();
  hatch_vectors.clear();
  m_cur = m_nearest = hatch_last_pointer = hatch_last_nearest = Point2f{0.0f, 0.0f};
  m_bFirst = true;
  is_drawing = true;
  hatch_escaped = false;
  hatch_spacing = 0.0f;
  mDefaultWidth = defaultWidth;
}

// Maps a speed to a width that falls linearly from slow to fast between 0.1 and 0.4 of the pixel
// density and is flat outside. With b = 3 and thin = 0, slow is 3 and fast 2.1, so at density 100
// a speed of 25 gives 2.55. A stroke end gets the fast width whatever the density.
float RealTimeStrokeFollowing::calStrokeWidth(float v, float b, float thin, int pixelDensity) {
  const float t = (1.0f - thin) * b;
  const float fast = 0.25f * b + 0.45f * t;
  if (std::fabs(v - kStrokeEndVelocity) < 0.0001f) return fast;
  const float slow = 1.2f * b - 0.2f * t;
  if (pixelDensity <= 0) return slow;
  const float lo = 0.1f * pixelDensity, hi = 0.4f * pixelDensity;
  if (v > hi) v = hi;
  if (v < lo) v = lo;
  return slow + (fast - slow) * (v - lo) / (hi - lo);
}

// Appends one width per point and one per stroke end, so the entries stay index for index with a
// list that holds its end markers. Nothing is cleared first: a second call without ReleaseWidths
// or a reset adds to the earlier result.
void RealTimeStrokeFollowing::CalWidth(const uint8_t* list, int lengthBytes, bool, float*, float variation,
                                       int pixelDensity) {
  const int count = lengthBytes >= 4 ? lengthBytes / 4 : 0;
  const float thin = variation / 100.0f;
  const Point2us* points = asPoints(list);
  int start = 0, next = 0;
  while (HBLib_GetNextStrokePos_US(&next, points, start, count) == 0) {
    // next - 1 is the stroke's end marker, or the count when the list ends without one; a
    // start at the count itself holds no stroke.
    const int n = next - 1 - start;
    for (int i = 0; i <= n && start < count; ++i) {
      float v = 0.0f;
      // The entry at n stands for the stroke's end and reads no point, since its index may be the
      // count itself. The first point has no predecessor and keeps speed 0, hence the slow width.
      if (i == n) v = kStrokeEndVelocity;
      else if (i > 0) v = HBLib_get_Distance(toPoint2i(points[start + i - 1]), toPoint2i(points[start + i]));
      mVelocity.push_back(v);
      mWidth.push_back(calStrokeWidth(v, mDefaultWidth, thin, pixelDensity));
    }
    start = next;
  }
  mWidth.push_back(kStrokeEndVelocity);
  mVelocity.push_back(kStrokeEndVelocity);
}

// Appends from *count onwards, so the caller must set it beforehand; the closing 65535 entry is
// copied too.
void RealTimeStrokeFollowing::CopyWidth(float* out, int* count) {
  for (int i = 0; i < mWidth.count; ++i) out[(*count)++] = mWidth.data[i];
}

void RealTimeStrokeFollowing::ReleaseWidths() {
  mWidth.clear();
  mVelocity.clear();
}

void RealTimeStrokeFollowing::OnLBDown_RTSF() { reset(mDefaultWidth); }

// Advances the follower by one pointer position and appends at most one point. The first move
// after a reset places the follower on the pointer, so its speed is 0.
void RealTimeStrokeFollowing::OnLBMove_RTSF(Point2us* out, int* outCount, Point2f p, float scale, float blend) {
  if (m_bFirst) {
    m_cur = p;
    m_bFirst = false;
  }
  const Point2f v = HBLib_SubVector2f(p, m_cur);
  const float speed = HBLib_L2(v);
  if (!is_drawing) return;
  if (hatch_last_nearest.x != 0.0f || hatch_last_nearest.y != 0.0f) {
    pushFrontCapped(hatch_nearest_past, HBLib_get_Distance(m_cur, hatch_last_nearest), 12);
    pushFrontCapped(hatch_pointer_past, HBLib_get_Distance(p, hatch_last_pointer), 12);
  }
  // Distance covered by the follower against that covered by the pointer over the last 12 steps;
  // until 12 are recorded it is taken as 1, which passes the test below.
  const float ratio = hatch_nearest_past.count >= 12 ? sum(hatch_nearest_past) / sum(hatch_pointer_past) : 1.0f;
  if (!hatch_escaped && ratio >= 0.3f && (hatch_spacing <= 0.0f || speed * scale <= 50.0f * hatch_spacing)) {
    Point2f follow;
    // The spacing stays 0 until a step has length, and until then the follower jumps onto the
    // pointer; afterwards it goes half the remaining way. Moves at x = 10, 20 and 30 come out as
    // 10, 20 and 25.
    if (hatch_spacing == 0.0f) {
      hatch_spacing = speed * scale;
      follow = p;
    } else {
      follow = HBLib_AddVector2f(m_cur, ScaleVector2f(v, 0.5f));
      hatch_spacing = blend * hatch_spacing + (1.0f - blend) * speed * scale;
      if (ratio >= 0.35f) pushFrontCapped(inertia_vectors, follow, 24);
    }
    const Point2f previous = m_cur;
    m_cur = follow;
    out[(*outCount)++] = toUs(follow);
    hatch_last_pointer = p;
    hatch_last_nearest = previous;
    pushFrontCapped(hatch_vectors, HBLib_SubVector2f(p, previous), 12);
    return;
  }
  // Reached when the follower lags too much or a step exceeds 50 times the average spacing. The
  // flag holds until the next reset, so the stroke's remaining moves add no points.
  hatch_escaped = true;
}

void RealTimeStrokeFollowing::StrokeFollowing_Concreate(Point2us* out, int* outCount, const Point2us* points,
                                                        int count, float scale, float blend) {
  OnLBDown_RTSF();
  int last = -1;
  for (int i = 0; i < count; ++i) {
    if (points[i].x == 0xFFFF) continue;
    OnLBMove_RTSF(out, outCount, Point2f{float(points[i].x), float(points[i].y)}, scale, blend);
    last = i;
  }
  // The follower trails or may have stopped early, so the last real point is appended to make the
  // stroke reach its end. A stroke without points yields just the marker.
  if (last >= 0) out[(*outCount)++] = points[last];
  out[(*outCount)++] = Point2us{0xFFFF, 0};
  OnLBRelease_RTSF();
}

// Follows each stroke on its own, with the state reset in between. The output can outgrow the
// input: one point with its marker comes back as three entries, so out needs room for up to two
// more points per stroke.
void RealTimeStrokeFollowing::StrokeFollowing(const uint8_t* list, int lengthBytes, uint8_t* out,
                                              int* outLengthBytes, float scale, float blend) {
  *outLengthBytes = 0;
  if (lengthBytes < 4) return;
  const int count = lengthBytes / 4;
  const Point2us* points = asPoints(list);
  myVector<Point2us> result;
  myVector<Point2us> buffer;
  int start = 0, next = 0;
  while (HBLib_GetNextStrokePos_US(&next, points, start, count) == 0 && start < count) {
    // The stroke's points with its end marker (when the list has one).
    const int n = next <= count ? next - start : count - start;
    reset(mDefaultWidth);
    // Each stroke appends at most its points, its last point again and a marker.
    buffer.clear();
    for (int i = 0; i < n + 2; ++i) buffer.push_back(Point2us{0, 0});
    int written = 0;
    StrokeFollowing_Concreate(buffer.data, &written, points + start, n, scale, blend);
    for (int i = 0; i < written; ++i) result.push_back(buffer.data[i]);
    start = next;
  }
  // Written in one go after the whole list has been read.
  if (result.count > 0) std::memcpy(out, result.data, 4u * unsigned(result.count));
  *outLengthBytes = 4 * result.count;
}

// Appends the stroke shifted to one side, a marker, the stroke shifted to the other side and
// another marker, both sides in the stroke's own direction. *outCount must lie beyond the stroke,
// because its points are read again for the second side. widths[0] belongs to points[start].
void RealTimeStrokeFollowing::CalOffsetContour(const float* widths, Point2us* points, int start, int count,
                                               int* outCount) {
  const Point2us marker{0xFFFF, 0};
  if (count < 1) {
    points[(*outCount)++] = marker;
    points[(*outCount)++] = marker;
    return;
  }
  if (points[start].x == 0xFFFF) return;
  // The walk's length is fixed before any appends, since they land in the same list.
  int length = 0;
  while (length < count && points[start + length].x != 0xFFFF) ++length;
  for (int side = 1; side >= -1; side -= 2) {
    for (int i = 0; i < length; ++i) {
      const Point2us p = points[start + i];
      Point2us from = p, to = p;
      // Index count - 2 is the last point when count includes the end marker; it has no successor,
      // so its direction comes from the point before.
      if (i == count - 2 && i > 0) from = points[start + i - 1];
      else if (i + 1 < length) to = points[start + i + 1];
      else if (i > 0) from = points[start + i - 1];
      float dx = float(to.x) - float(from.x), dy = float(to.y) - float(from.y);
      HBLib_normalizeVec2(&dx, &dy);
      const float w = widths[i] * float(side);
      // (-dy, dx) is the unit direction turned by a right angle: at (10, 10), heading along +x
      // with width 3, the two sides get (10, 13) and (10, 7).
      points[(*outCount)++] = toUs(Point2f{p.x + w * -dy, p.y + w * dx});
    }
    points[(*outCount)++] = marker;
  }
}
