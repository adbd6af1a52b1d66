// Joining, trimming and building of segment lists and outline lists.
#include "segment_list_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calligraphy/engine/bezier_curve.h"
#include "calligraphy/engine/engine_block.h"
#include "matrix.h"
#include "calligraphy/engine/mem_pool.h"
#include "point_utils.h"
#include "segmentation.h"

int g_firstStrokeIdUnused = 0;

namespace {

// Turns up to this angle (radians, about 14.94 degrees) are joined.
constexpr double kJoinAngle = 0.2607521975040436;
constexpr double kJoinCut = 0.2;                 // share of each cubic given to the joint
constexpr unsigned long kSegmentAreaBytes = 393216;
constexpr unsigned long kContourAreaBytes = 131072;
constexpr float kRedundantShare = 0.15f;

bool joinable(const Point2us& a, const Point2us& b, const Point2us& c) {
  const double angle = CalculateRotateAngle(a.x, a.y, b.x, b.y, c.x, c.y);
  return angle > -kJoinAngle && angle <= kJoinAngle;
}

// The pieces of a joint between cubics a (kept up to 0.8) and b (kept from 0.2): a's [0, 0.8],
// the joining cubic (a's [0.8, 1] handles in, b's [0, 0.2] handles out) and b's [0.2, 1].
void joinCubics(uint16_t a[8], uint16_t joint[8], uint16_t b[8]) {
  uint16_t aTail[8], bHead[8];
  ShortenBezierCurveAtFront(a, aTail, 1.0 - kJoinCut);
  ShortenBezierCurveAtBack(b, bHead, 1.0 - kJoinCut);
  uint16_t aKept[8], bKept[8];
  ShortenBezierCurveAtBack(a, aKept, kJoinCut);
  ShortenBezierCurveAtFront(b, bKept, kJoinCut);
  std::memcpy(joint, aTail, 4 * sizeof(uint16_t));
  std::memcpy(joint + 4, bHead + 4, 4 * sizeof(uint16_t));
  std::memcpy(a, aKept, sizeof aKept);
  std::memcpy(b, bKept, sizeof bKept);
}

uint16_t* cubicValues(stStrokeSegmentCbe& s) { return reinterpret_cast<uint16_t*>(s.bezier.pt); }

class PoolArea {
 public:
  explicit PoolArea(unsigned long bytes) { taken_ = static_cast<unsigned>(cb_malloc_new(&data_, bytes)); }
  ~PoolArea() { cb_free(taken_); }
  PoolArea(const PoolArea&) = delete;
  PoolArea& operator=(const PoolArea&) = delete;
  void* data() const { return data_; }

 private:
  void* data_ = nullptr;
  unsigned taken_ = 0;
};

}  // namespace

double CalculateRotateAngle(unsigned short ax, unsigned short ay, unsigned short bx,
                            unsigned short by, unsigned short cx, unsigned short cy) {
  stVector3fCbe u{static_cast<double>(bx) - ax, static_cast<double>(by) - ay, 0.0};
  stVector3fCbe v{static_cast<double>(cx) - bx, static_cast<double>(cy) - by, 0.0};
  NormalizeVector(&u);
  NormalizeVector(&v);
  // Rounding can carry the cross product of two unit vectors a hair past 1.
  return std::asin(std::clamp(u.x * v.y - u.y * v.x, -1.0, 1.0));
}

int CalcDistToStrokeEnd(const uint16_t* p) {
  int values = 0;
  while (p[values] != kCbMarkerX) values += 2;
  return values;
}

int ConnectStrokeSegments(stStrokeSegmentCbe* segments, int* count) {
  PoolArea area(kSegmentAreaBytes);
  if (area.data() == nullptr) return kCbPoolExhausted;
  auto* out = static_cast<stStrokeSegmentCbe*>(area.data());
  // The result goes back into the segment array, so it may not hold more than that does.
  const int limit = static_cast<int>(
      std::min<unsigned long>(kSegmentAreaBytes / sizeof(stStrokeSegmentCbe), kCbSegmentCapacity));
  int n = 0;
  for (int i = 0; i < *count; ++i) {
    stStrokeSegmentCbe q = segments[i];
    if (q.location < 1 || q.location > 4) continue;
    // A middle or last piece joins the piece before it; as the first record it has none.
    if ((q.location == 2 || q.location == 3) && n > 0 &&
        joinable(out[n - 1].bezier.pt[0], out[n - 1].bezier.pt[3], q.bezier.pt[3])) {
      if (n + 2 > limit) return kCbTooManySegments;
      stStrokeSegmentCbe joint{};
      joint.location = 2;
      joinCubics(cubicValues(out[n - 1]), cubicValues(joint), cubicValues(q));
      out[n++] = joint;
    }
    if (n + 1 > limit) return kCbTooManySegments;
    out[n++] = q;
  }
  std::memcpy(segments, out, static_cast<size_t>(n) * sizeof *out);
  *count = n;
  return kCbOk;
}

int ConnectStrokeContours(uint16_t* outline, int* size) {
  PoolArea area(kContourAreaBytes);
  if (area.data() == nullptr) return kCbNoBlock;
  auto* out = static_cast<uint16_t*>(area.data());
  const long room = static_cast<long>(kContourAreaBytes / sizeof(uint16_t));
  const long limit = *size > 0 ? *size / 2 : 0;  // u16 values of the input
  long written = 0;
  bool overflow = false;
  auto put = [&](const uint16_t* values, long n) {
    if (written + n > room) {
      overflow = true;
      return;
    }
    std::memcpy(out + written, values, static_cast<size_t>(n) * sizeof(uint16_t));
    written += n;
  };
  uint16_t held[8];
  bool holding = false;
  long pos = 0;
  while (pos + 2 <= limit && !overflow) {
    if (outline[pos] == kCbMarkerX) {
      const uint16_t y = outline[pos + 1];
      if (y != kCbStrokeEndY && y != kCbListEndY) break;  // unknown marker: leave the list
      put(outline + pos, 2);
      pos += 2;
      if (y == kCbStrokeEndY) continue;
      if (overflow) break;
      std::memcpy(outline, out, static_cast<size_t>(written) * sizeof(uint16_t));
      *size = static_cast<int>(2 * written);
      return kCbOk;
    }
    long toMarker = 0;  // values of this outline from pos on, within the input
    while (pos + toMarker < limit && outline[pos + toMarker] != kCbMarkerX) toMarker += 2;
    if (toMarker < 8 || pos + toMarker >= limit) break;  // a cut-off cubic or no marker after it
    uint16_t next[8];
    std::memcpy(next, outline + pos, sizeof next);
    if (holding) {
      const auto* h = reinterpret_cast<const Point2us*>(held);
      const auto* x = reinterpret_cast<const Point2us*>(next);
      if (joinable(h[0], h[3], x[3])) {
        uint16_t joint[8];
        joinCubics(held, joint, next);
        put(held, 8);
        put(joint, 8);
      } else {
        put(held, 8);
      }
      holding = false;
    }
    if (toMarker == 8) {
      put(next, 8);  // the last cubic of its outline
    } else {
      std::memcpy(held, next, sizeof held);
      holding = true;
    }
    pos += 8;
  }
  return overflow ? kCbListFull : kCbOk;
}

void RemoveRedundantSegment(stStrokeSegmentCbe* segments, int* count) {
  const int n = *count;
  if (n < 2) return;
  if (!(segments[n - 1].length < kRedundantShare * segments[n - 2].length)) return;
  *count = n - 1;
  segments[n - 2].location = n - 1 == 1 ? 4 : 3;
}

int CreateStrokeSegmentsFromFittedBeziers(const uint16_t* cubics, int /*unused1*/,
                                          const STROKETURNPOINTS_* turns, int strokeCount,
                                          const uint16_t* points, unsigned short /*unused2*/,
                                          stStrokeSegmentCbe* segments, int* count,
                                          float /*unused3*/) {
  const uint16_t* stroke = points;
  const uint16_t* cubic = cubics;
  for (int s = 0; s < strokeCount; ++s) {
    const int length = CbeGetStrokePointNum(stroke);
    const int n = std::min<int>(turns[s].count, 256);
    for (int k = 1; k < n; ++k) {
      const int t0 = turns[s].index[k], t1 = turns[s].index[k + 1];
      if (t0 <= t1 && t1 < length) {
        if (*count >= static_cast<int>(kCbSegmentCapacity)) return kCbTooManySegments;
        stStrokeSegmentCbe& r = segments[(*count)++];
        r.points = reinterpret_cast<Point2us*>(const_cast<uint16_t*>(stroke + 2 * t0));
        r.pointCount = static_cast<uint16_t>(t1 - t0 + 1);
        r.length = CalChordLength(stroke + 2 * t0, r.pointCount);
        std::memcpy(r.bezier.pt, cubic, sizeof r.bezier);
        r.strokeWord = static_cast<uint16_t>((r.strokeWord & 0xC000) | (g_firstStrokeIdUnused & 0x3FFF));
        ++g_firstStrokeIdUnused;
        r.flags = 0;
        ClassifyStroke(&r);
      }
      cubic += 8;
    }
    cubic += 2;  // the stroke's marker
    stroke += 2 * (length + 1);
  }
  return kCbOk;
}
