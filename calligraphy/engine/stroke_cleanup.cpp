// Hook removal and the closing extension point.
#include "stroke_cleanup.h"

#include <cmath>
#include <cstring>

#include "calligraphy/engine/cb_types.h"
#include "calligraphy/engine/coordinate.h"
#include "point_writer.h"

namespace {

// The reach is in coordinate units along the path, not a number of points, so a densely sampled
// stroke has more points examined at each end.
constexpr int kHookReach = 44;
constexpr int kMinHookedLength = 256;  // strokes shorter than this keep their ends
constexpr float kHookPathRatio = 1.5f;
constexpr float kCloseShare = 0.2f;
constexpr float kExtensionShare = 0.15f;
constexpr float kTinyVector = 0.0001f;

// Arguments a and b are pair indices. Converting to float before subtracting keeps a negative
// difference from wrapping as an unsigned value.
float dist(const uint16_t* s, int a, int b) {
  const float dx = static_cast<float>(s[2 * a]) - s[2 * b];
  const float dy = static_cast<float>(s[2 * a + 1]) - s[2 * b + 1];
  return std::sqrt(dx * dx + dy * dy);
}

// The hook corner among the points first..last (a run of at least 3): the point between them
// farthest from the chord first-last, or -1 when the run is nearly straight.
int hookCorner(const uint16_t* s, int first, int last) {
  float path = 0.0f;
  for (int k = first + 1; k <= last; ++k) path += dist(s, k, k - 1);
  const float chord = dist(s, first, last);
  // A path of 60 over a chord of 50 gives 1.2 and no hook; over a chord of 30 it gives 2.0 and the
  // search goes on. A closed run has no chord, so it skips the division and counts as hooked.
  if (chord > 0.0f && path / chord < kHookPathRatio) return -1;
  const float cx = static_cast<float>(s[2 * last]) - s[2 * first];
  const float cy = static_cast<float>(s[2 * last + 1]) - s[2 * first + 1];
  int corner = first + 1;
  // Starting below zero lets the first inner point win even when every cross product is 0, as with
  // a zero chord, so the result is then first + 1.
  float farthest = -1.0f;
  for (int k = first + 1; k < last; ++k) {
    const float px = static_cast<float>(s[2 * k]) - s[2 * first];
    const float py = static_cast<float>(s[2 * k + 1]) - s[2 * first + 1];
    // The cross product is the distance from the chord times the chord's length. That length is
    // the same for every k, so comparing needs no division.
    const float cross = std::fabs(cx * py - cy * px);
    if (cross > farthest) {
      farthest = cross;
      corner = k;
    }
  }
  return corner;
}

// Equal neighbours are allowed, so a coordinate that stays constant passes.
bool monotonic(const float* v) {
  const bool up = v[0] <= v[1] && v[1] <= v[2] && v[2] <= v[3];
  const bool down = v[0] >= v[1] && v[1] >= v[2] && v[2] >= v[3];
  return up || down;
}

}  // namespace

unsigned GetNxtPrefixFlagIdx(const uint16_t* list, unsigned start, unsigned pairCount) {
  // Without a marker the result is pairCount, which callers can use as the end of an unterminated
  // stroke.
  unsigned i = start;
  while (i < pairCount && list[2 * i] != kCbMarkerX) ++i;
  return i;
}

int GetTotalLength(const uint16_t* stroke, int n) {
  int total = 0;
  // Each step is truncated before it is added: ten steps of 1.41 total 10, not 14.
  for (int k = 1; k < n; ++k) total += static_cast<int>(dist(stroke, k, k - 1));
  return total;
}

int getPointNumLongerThanBefore(const uint16_t* stroke, int n, float reach) {
  if (n < 2) return 1;
  float walked = 0.0f;
  for (int k = 1; k < n; ++k) {
    walked += dist(stroke, k, k - 1);
    // The result is a count that includes the point reaching the distance. With points 20 apart
    // and a reach of 44, the third step gets to 60 and the result is 4.
    if (walked >= reach) return k + 1;
  }
  return n;
}

int getPointNumLongerThanAfter(const uint16_t* stroke, int n, float reach) {
  if (n < 2) return 1;
  float walked = 0.0f;
  for (int k = n - 2; k >= 0; --k) {
    walked += dist(stroke, k, k + 1);
    if (walked >= reach) return n - k;
  }
  return n;
}

int checkHeadHook(const uint16_t* stroke, int n, int h) {
  // A count equal to n means the reach covers the whole stroke, which is then left alone; below
  // three points there is no inner point to be a corner.
  if (h >= n || h - 1 <= 1) return -1;
  return hookCorner(stroke, 0, h - 1);
}

int checkTailHook(const uint16_t* stroke, int n, int h) {
  if (h >= n || h - 1 <= 1) return -1;
  return hookCorner(stroke, n - h, n - 1);
}

void RemoveElementAt(uint16_t* list, int first, int last, int count) {
  if (first < 0 || last < first || last + 1 >= count) return;
  // Source and destination overlap, hence memmove. The caller must lower its own count afterwards.
  std::memmove(list + 2 * first, list + 2 * (last + 1),
               static_cast<size_t>(count - last - 1) * 2 * sizeof(uint16_t));
}

int removeHook(uint16_t* stroke, int n, int reach) {
  if (GetTotalLength(stroke, n) < kMinHookedLength) return n;
  const int head = checkHeadHook(stroke, n, getPointNumLongerThanBefore(stroke, n, static_cast<float>(reach)));
  if (head > 0) {
    // The corner itself stays and becomes the first point. The tail is then measured on the
    // shortened stroke, so n must be updated first.
    RemoveElementAt(stroke, 0, head - 1, n);
    n -= head;
  }
  const int tail = checkTailHook(stroke, n, getPointNumLongerThanAfter(stroke, n, static_cast<float>(reach)));
  if (tail >= 0) n = tail + 1;
  return n;
}

uint16_t CbeRemoveHookAtHeadAndTail(const uint16_t* in, unsigned pairCount, uint16_t* out,
                                    uint16_t* outCount) {
  CbePointWriter w(out);
  unsigned i = 0;
  while (i < pairCount && !w.full) {
    const unsigned end = GetNxtPrefixFlagIdx(in, i, pairCount);
    const unsigned n = end - i;
    if (n > 0) {
      // Room is checked for the whole stroke before hooks are removed, because it is copied in
      // full and edited in place in the output.
      if (w.count + n > w.room) {
        w.full = true;
        break;
      }
      uint16_t* stroke = out + 2 * w.count;
      std::memcpy(stroke, in + 2 * i, n * 2 * sizeof(uint16_t));
      // Advancing by the shortened count lets what follows overwrite the points cut from the tail.
      w.count += static_cast<unsigned>(removeHook(stroke, static_cast<int>(n), kHookReach));
      w.strokeEnd();
    }
    i = end + 1;  // past the marker
  }
  *outCount = static_cast<uint16_t>(w.count);
  return w.result();
}

float NormalizeVector2f(float* x, float* y) {
  const float length = std::sqrt(*x * *x + *y * *y);
  // A vector too short to have a direction becomes (1, 0), and the nonzero return keeps a division
  // by the length defined.
  if (length < kTinyVector) {
    *x = 1.0f;
    *y = 0.0f;
    return kTinyVector;
  }
  *x /= length;
  *y /= length;
  return length;
}

void RotateVector2f(float* x, float* y, float cosA, float sinA) {
  const float rx = *x * cosA - *y * sinA;
  const float ry = *y * cosA + *x * sinA;
  *x = rx;
  *y = ry;
}

float GetRotateAngleAndLengthOfBezier(float angles[2], float lengths[3], float bisectors[4],
                                      const short cubic[8]) {
  float ux[3], uy[3], angle[3];
  for (int k = 0; k < 3; ++k) {
    ux[k] = static_cast<float>(cubic[2 * k + 2]) - cubic[2 * k];
    uy[k] = static_cast<float>(cubic[2 * k + 3]) - cubic[2 * k + 1];
    lengths[k] = NormalizeVector2f(&ux[k], &uy[k]);
    // With x as the first argument the angle is measured from the y axis towards the x axis, the
    // opposite sense to RotateVector2f.
    angle[k] = std::atan2(ux[k], uy[k]);
  }
  angles[0] = angle[1] - angle[0];
  angles[1] = angle[2] - angle[1];
  // The sum of two unit vectors points halfway between them; if they cancel out, NormalizeVector2f
  // supplies (1, 0).
  bisectors[0] = ux[0] + ux[1];
  bisectors[1] = uy[0] + uy[1];
  bisectors[2] = ux[1] + ux[2];
  bisectors[3] = uy[1] + uy[2];
  NormalizeVector2f(&bisectors[0], &bisectors[1]);
  return NormalizeVector2f(&bisectors[2], &bisectors[3]);
}

// Counts here are values, two per point. When a point is added, the buffer must have room for two
// values past valueCount.
void AddExtraPoints(uint16_t* stroke, int valueCount, int* newValueCount, unsigned short size) {
  *newValueCount = valueCount;
  const int n = valueCount / 2;
  if (valueCount <= 7) return;
  float path = 0.0f;
  for (int k = 1; k < n; ++k) path += dist(stroke, k, k - 1);
  const float gap = dist(stroke, 0, n - 1);
  // Only a nearly closed stroke is extended: with size 100 the ends must be less than 20 apart and
  // the path more than ten times that gap.
  if (!(gap < kCloseShare * size) || !(gap < path / 10.0f)) return;
  // The last four distinct points, in stroke order.
  int picked[4];
  int found = 0;
  for (int k = n - 1; k >= 0 && found < 4; --k) {
    // Slots fill from 3 down to 0, so this index is the point picked last; only a repeat of that
    // neighbour is skipped.
    if (found > 0 && stroke[2 * k] == stroke[2 * picked[3 - found + 1]] &&
        stroke[2 * k + 1] == stroke[2 * picked[3 - found + 1] + 1]) {
      continue;
    }
    picked[3 - found] = k;
    ++found;
  }
  if (found < 4) return;
  short cubic[8];
  float xs[4], ys[4];
  for (int q = 0; q < 4; ++q) {
    cubic[2 * q] = static_cast<short>(stroke[2 * picked[q]]);
    cubic[2 * q + 1] = static_cast<short>(stroke[2 * picked[q] + 1]);
    xs[q] = stroke[2 * picked[q]];
    ys[q] = stroke[2 * picked[q] + 1];
  }
  if (!monotonic(xs) || !monotonic(ys)) return;
  float angles[2], lengths[3], bisectors[4];
  GetRotateAngleAndLengthOfBezier(angles, lengths, bisectors, cubic);
  float vx = xs[3] - xs[2], vy = ys[3] - ys[2];
  NormalizeVector2f(&vx, &vy);
  // The average of the last two turns is continued past the end, negated to suit RotateVector2f.
  // Directions (0, 1), (0.71, 0.71), (1, 0) turn by 45 degrees each, so (1, 0) is rotated by -45
  // to (0.71, -0.71).
  const float turn = -(angles[0] + angles[1]) / 2.0f;
  RotateVector2f(&vx, &vy, std::cos(turn), std::sin(turn));
  stroke[2 * n] = CbeStoreCoordinate(xs[3] + kExtensionShare * size * vx);
  stroke[2 * n + 1] = CbeStoreCoordinate(ys[3] + kExtensionShare * size * vy);
  *newValueCount = valueCount + 2;
}
