// Smoothing, hook removal, cubic sampling and segment tests on stroke point lists.
#include "stroke_smoothing.h"

#include <cmath>

namespace {

// Cleans stroke point lists by averaging points and cutting hooks at the stroke ends, flattens
// cubic control points into a polyline, and answers small crossing and closeness questions. The
// list routines split their input into strokes, run a single-stroke routine on each and write a
// marker after it. Smoothing splits at points with both coordinates equal to kNoPointCoord, hook
// removal at x == 0xFFFF, so a list prepared for one is not split by the other. No state is kept
// between calls.
constexpr int kMaxPolylinePoints = 1024;
constexpr float kMinHookedStrokeLength = 64.0f;

bool isRunMarker(const ssTagPOINT& p) { return p.x == kNoPointCoord && p.y == kNoPointCoord; }

// Index i counted from the head, or from the tail when mirrored.
int at(int i, int n, bool fromTail) { return fromTail ? n - 1 - i : i; }

// The first index, counted from the chosen end, at which the running length reaches length.
int pointNumLongerThan(const ssTagPOINT* p, int n, int length, bool fromTail) {
  if (n < 2) return 1;
  float run = 0.0f;
  for (int i = 1; i < n; ++i) {
    run += get_Distance(p[at(i - 1, n, fromTail)], p[at(i, n, fromTail)]);
    if (run >= float(length)) return i;
  }
  return n;
}

// The hook corner among the m points at the chosen end: the inner point farthest from their
// chord, when their path is at least ratio times the chord; -1 otherwise.
int checkHook(const ssTagPOINT* p, int n, int m, float ratio, bool fromTail) {
  // Needs at least one inner point between the chord's ends, and a stretch shorter than the whole
  // stroke.
  if (m >= n || m - 1 <= 1) return -1;
  float path = 0.0f;
  for (int i = 1; i < m; ++i) path += get_Distance(p[at(i - 1, n, fromTail)], p[at(i, n, fromTail)]);
  const ssTagPOINT a = p[at(0, n, fromTail)], b = p[at(m - 1, n, fromTail)];
  const float chord = get_Distance(a, b);
  // A chord of length 0 skips the ratio test, which avoids the division and lets a stretch that
  // returns to its start count as a hook.
  if (chord > 0.0f && path / chord < ratio) return -1;
  int best = 1;
  float bestDistance = -1.0f;
  for (int i = 1; i <= m - 2; ++i) {
    const ssTagPOINT q = p[at(i, n, fromTail)];
    const float d = calPointDistanceToLine(float(a.x), float(a.y), float(b.x), float(b.y), float(q.x), float(q.y));
    if (d > bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  // Turns the position counted from the chosen end back into an ordinary array index.
  return at(best, n, fromTail);
}

}  // namespace

void SmoothSingleStroke(const ssTagPOINT* in, int n, unsigned short halfWindow, ssTagPOINT* out, int* outCount) {
  *outCount = 0;
  // Averages read in while results go to out, so the two must not overlap: a window has to see
  // unsmoothed neighbours.
  const int h = halfWindow;
  for (int j = 0; j < n; ++j) {
    if (j < 2 || j < h || j >= n - h) {
      out[(*outCount)++] = in[j];
      continue;
    }
    const float ux = float(in[j].x - in[j - 1].x), uy = float(in[j].y - in[j - 1].y);
    const float vx = float(in[j + 1].x - in[j].x), vy = float(in[j + 1].y - in[j].y);
    const float lengths = std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy);
    // One empty edge is enough to make the product 0, which leaves no angle to measure.
    if (lengths < 0.00001f) continue;
    float c = (ux * vx + uy * vy) / lengths;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    const float degrees = std::acos(c) * 180.0f / 3.14159f;
    // A straight run has u = 0, so the point is replaced by the average of its neighbours alone. A
    // right angle gives u = 4; with h = 2 that equals the weight of the four neighbours together,
    // so the point moves only halfway to their average.
    const float u = (degrees / 45.0f) * (degrees / 45.0f);
    float sx = 0.0f, sy = 0.0f;
    for (int k = j - h; k <= j + h; ++k) {
      const float weight = k == j ? u : 1.0f;
      sx += weight * in[k].x;
      sy += weight * in[k].y;
    }
    out[(*outCount)++] = {int(sx / (2 * h + u)), int(sy / (2 * h + u)), in[j].width, in[j].pressure};
  }
}

// A final stroke without a marker gets one, so out needs n + 1 entries. The output position
// advances by what was written, as smoothing may drop points.
void SmoothHandwriting(const ssTagPOINT* in, int n, unsigned short halfWindow, ssTagPOINT* out, int* outCount) {
  *outCount = 0;
  int start = 0;
  while (start < n) {
    int end = start;
    while (end < n && !isRunMarker(in[end])) ++end;
    int written = 0;
    SmoothSingleStroke(in + start, end - start, halfWindow, out + *outCount, &written);
    *outCount += written;
    out[(*outCount)++] = {kNoPointCoord, kNoPointCoord, 0.0f, 0.0f};
    start = end + 1;
  }
}

int getPointNumLongerThanBefore_rtbPoint(const ssTagPOINT* points, int n, int length) {
  return pointNumLongerThan(points, n, length, false);
}
int getPointNumLongerThanAfter_rtbPoint(const ssTagPOINT* points, int n, int length) {
  return pointNumLongerThan(points, n, length, true);
}
int checkHeadHook_rtbPoint(const ssTagPOINT* points, int n, int m, float ratio) {
  return checkHook(points, n, m, ratio, false);
}
int checkTailHook_rtbPoint(const ssTagPOINT* points, int n, int m, float ratio) {
  return checkHook(points, n, m, ratio, true);
}

// Closes the gap by moving the later points down; the caller must lower its own count. A range
// that is empty, starts below 0 or reaches the last point changes nothing.
void RemoveElementAt_rtbPoint(ssTagPOINT* points, int first, int last, int n) {
  if (first < 0 || first > last || last >= n - 1) return;
  const int removed = last - first + 1;
  for (int i = last + 1; i < n; ++i) points[i - removed] = points[i];
}

// Works in place. The head goes first and its corner becomes the new first point, so the tail is
// searched in the shortened stroke and cut behind its own corner. With 20 points, a head corner at
// 3 leaves 17, and a tail corner at 14 then leaves 15.
int removeHook_rtbPoint(ssTagPOINT* points, int n, int length, float ratio) {
  if (int(HBLib_GetTotalLength_rtbPoint(points, n)) < int(kMinHookedStrokeLength)) return n;
  const int head = checkHeadHook_rtbPoint(points, n, getPointNumLongerThanBefore_rtbPoint(points, n, length), ratio);
  if (head > 0) {
    RemoveElementAt_rtbPoint(points, 0, head - 1, n);
    n -= head;
  }
  const int tail = checkTailHook_rtbPoint(points, n, getPointNumLongerThanAfter_rtbPoint(points, n, length), ratio);
  if (tail >= 0) n = tail + 1;
  return n;
}

int HBLib_GetNxtPrefixFlagIdx_rtbPoint(const ssTagPOINT* points, int n, int from) {
  int i = from;
  while (i < n && points[i].x != 0xFFFF) ++i;
  return i;
}

float HBLib_GetTotalLength_rtbPoint(const ssTagPOINT* points, int n) {
  float total = 0.0f;
  for (int i = 1; i < n; ++i) total += get_Distance(points[i - 1], points[i]);
  return total;
}
float CalStrokeLength(const ssTagPOINT* points, int n) { return HBLib_GetTotalLength_rtbPoint(points, n); }

void RemoveHookAtHeadAndTail_rtbPoint(const ssTagPOINT* in, int n, ssTagPOINT* out, int* outCount, int length,
                                      float ratio) {
  *outCount = 0;
  int start = 0;
  while (start < n) {
    const int end = HBLib_GetNxtPrefixFlagIdx_rtbPoint(in, n, start);
    // Each stroke is copied to its place in out and trimmed there, so in stays unchanged. As the
    // last stroke gets a marker even if it had none, out needs n + 1 entries.
    ssTagPOINT* stroke = out + *outCount;
    for (int i = start; i < end; ++i) stroke[i - start] = in[i];
    *outCount += removeHook_rtbPoint(stroke, end - start, length, ratio);
    out[(*outCount)++] = {0xFFFF, 0, 0.0f, 0.0f};
    start = end + 1;
  }
}

// Weights the four control points with the cubic Bernstein polynomials; width and pressure are
// blended like the position, whose coordinates are cut to ints.
ssTagPOINT bezier4Interpolation(ssTagPOINT p0, ssTagPOINT p1, ssTagPOINT p2, ssTagPOINT p3, double t) {
  const double u = 1.0 - t;
  const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
  return {int(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x), int(b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y),
          float(b0 * p0.width + b1 * p1.width + b2 * p2.width + b3 * p3.width),
          float(b0 * p0.pressure + b1 * p1.pressure + b2 * p2.pressure + b3 * p3.pressure)};
}

void bezierToApproximatedPolyline(ssTagPOINT* out, int* outCount, const ssTagPOINT* controls, int m, int steps,
                                  float minDistance, int) {
  *outCount = 0;
  if (m < 1) return;
  out[(*outCount)++] = controls[0];
  auto farEnough = [&](const ssTagPOINT& p) { return get_Distance(p, out[*outCount - 1]) > minDistance; };
  for (int g = 0; g + 3 < m && *outCount < kMaxPolylinePoints; g += 4) {
    const ssTagPOINT* c = controls + g;
    if (farEnough(c[0])) out[(*outCount)++] = c[0];
    // Covers only the inner parameters: 4 steps give t = 0.25, 0.5 and 0.75. A cubic's end point
    // comes in as the start of the next group or, for the last one, through the final line of the
    // function.
    for (int i = 1; i < steps && *outCount < kMaxPolylinePoints; ++i) {
      const ssTagPOINT p = bezier4Interpolation(c[0], c[1], c[2], c[3], double(i) / steps);
      if (farEnough(p) && IsSamePoint(p, out[*outCount - 1])) out[(*outCount)++] = p;
    }
  }
  if (*outCount < kMaxPolylinePoints && farEnough(controls[m - 1])) out[(*outCount)++] = controls[m - 1];
}

// Solves for the crossing in 64-bit integers, so any fraction in direction is cut. For the
// horizontal through (0, 5) and a segment from (2, 0) to (2, 10), denom is -10 and num is -5,
// which puts the crossing halfway, at (2, 5). *out is written only when 1 is returned.
int GetLineSegmentIntersectPoint(ssTagPOINT point, stVector direction, ssTagPOINT a, ssTagPOINT b, ssTagPOINT* out) {
  const long long sx = b.x - a.x, sy = b.y - a.y;
  const long long dx = (long long)direction.x, dy = (long long)direction.y;
  const bool lineVertical = dx == 0, segmentVertical = sx == 0;
  if (lineVertical && segmentVertical) return 0;
  // Slopes less than 0.001 apart count as parallel; verticals are kept out of this test because
  // their slope would divide by zero.
  if (!lineVertical && !segmentVertical && std::fabs(double(dy) / dx - double(sy) / sx) < 0.001) return 0;
  const long long denom = sx * dy - sy * dx;
  if (denom == 0) return 0;
  const long long num = (long long)(point.x - a.x) * dy - (long long)(point.y - a.y) * dx;
  // Crossing at a + (num / denom)(b - a); outside the segment unless 0 <= num / denom <= 1.
  if ((denom > 0 && (num < 0 || num > denom)) || (denom < 0 && (num > 0 || num < denom))) return 0;
  if (num == 0) *out = {a.x, a.y, 0.0f, 0.0f};
  else if (num == denom) *out = {b.x, b.y, 0.0f, 0.0f};
  else *out = {int(a.x + sx * num / denom), int(a.y + sy * num / denom), 0.0f, 0.0f};
  return 1;
}

// Compares the signs of two cross products, so a point exactly on the line gives 0. Only the line
// through p1 and p2 is tested, not its extent: showing that two segments cross takes a second call
// with the pairs swapped.
int isIntersectNoEndPoint(ssTagPOINT p1, ssTagPOINT p2, ssTagPOINT q1, ssTagPOINT q2) {
  const long long ex = p2.x - p1.x, ey = p2.y - p1.y;
  const long long c1 = ex * (q1.y - p1.y) - ey * (q1.x - p1.x);
  const long long c2 = ex * (q2.y - p1.y) - ey * (q2.x - p1.x);
  return (c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0) ? 1 : 0;
}

int canAsTheSamePoint(ssTagPOINT p, ssTagPOINT q) {
  const long long dx = p.x - q.x, dy = p.y - q.y;
  return dx * dx < 5 && dy * dy < 5 ? 1 : 0;
}
