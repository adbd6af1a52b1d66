// The segment-level style effects. Points move in single precision and are stored truncated.
#include "segment_effects.h"

#include <cmath>
#include <cstring>

#include "calligraphy/engine/bezier_curve.h"
#include "calligraphy/engine/coordinate.h"
#include "calligraphy/engine/engine_block.h"
#include "pool_scratch.h"
#include "segment_analysis.h"
#include "segmentation.h"
#include "style_transforms.h"

namespace {

struct Vec2 {
  float x, y;
};
// The vector points from q to p, and the callers' signs depend on that order.
Vec2 diff(Point2us p, Point2us q) { return {float(p.x) - float(q.x), float(p.y) - float(q.y)}; }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// A unit vector; below a length of 0.0001 the zero vector.
Vec2 unitOf(Vec2 v) {
  const float n = std::sqrt(v.x * v.x + v.y * v.y);
  return n < 0.0001f ? Vec2{0.0f, 0.0f} : Vec2{v.x / n, v.y / n};
}
Point2us stored(float x, float y) { return {CbeStoreCoordinate(x), CbeStoreCoordinate(y)}; }

// The slant of the point-list transform: a pull toward the mean x and a shear of y.
constexpr float kSlantPull = 0.02f;
constexpr float kSlantShear = 0.15f;

// Cuts the share x off the skeleton's start or end.
void cutSkeleton(stPointCbe* skeleton, double x, bool atStart) {
  // The four points are handed over as eight consecutive values x0, y0 to x3, y3 and are changed
  // in place. The split parameter runs from the start, so cutting 0.25 off the end splits at 0.75.
  auto* values = reinterpret_cast<uint16_t*>(skeleton->pt);
  if (atStart) {
    DivideBezier(x, values, 0);
  } else {
    DivideBezier(1.0 - x, values, 1);
  }
}

double qingBiShare(const Point2us* points, int n, int a) {
  const float factor = points != nullptr && n > 0
                           ? CalQingBiFactor(reinterpret_cast<const uint16_t*>(points), n, CbeGetPixelDensity())
                           : 1.0f;
  // At a = 10 and factor 1 the share is 0.25. The cap of one third keeps at least the middle third
  // of a single segment that is cut at both ends.
  const float x = a / 10.0f * 0.25f * factor;
  return x < 1.0f / 3.0f ? x : 1.0f / 3.0f;
}

}  // namespace

// Relies on up-to-date location values: it counts up to and including the piece marked 3, or to
// the end of the array. The result is at least 1 when a piece is available, so loops that advance
// by it always make progress.
int GetSgmtNumOfAStroke(const stStrokeSegmentCbe* first, int available) {
  if (available <= 0) return 0;
  if (first->location == 3 || first->location == 4) return 1;
  int n = 1;
  while (n < available && first[n - 1].location != 3) ++n;
  return n;
}

// Neighbouring pieces share their joint point, so n - 1 duplicates are taken off: pieces of 5 and
// 4 points give 8.
int GetStrokePointNum(const stStrokeSegmentCbe* first, int n) {
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += first[i].pointCount;
  return sum - n + 1;
}

// Measures the skeleton curves as they are now rather than adding up the stored length fields.
float CalStrokeLengthFromStrokeSgmts(const stStrokeSegmentCbe* first, int available) {
  const int n = GetSgmtNumOfAStroke(first, available);
  float length = 0.0f;
  for (int i = 0; i < n; ++i) length += calBezierLength(&first[i].bezier);
  return length;
}

// Moves both handles toward their projections on the chord P0-P3 by the share x, leaving the ends
// alone. With P0 = (0,0), P3 = (100,0), P1 = (30,40) and x = 0.5, P1 becomes (30,20). On a chord
// without length the direction is zero, so the handles move toward their own end points.
void FlattenCubicBezierCurve(stPointCbe* cubic, float x) {
  Point2us* p = cubic->pt;
  const Vec2 u = unitOf(diff(p[3], p[0]));
  // a is measured forward from P0 and b from P3 along the same direction, so b is negative for a
  // handle that lies before P3.
  const float a = dot(diff(p[1], p[0]), u), b = dot(diff(p[2], p[3]), u);
  const float f1x = p[0].x + u.x * a, f1y = p[0].y + u.y * a;
  const float f2x = p[3].x + u.x * b, f2y = p[3].y + u.y * b;
  p[1] = stored(p[1].x + x * (f1x - p[1].x), p[1].y + x * (f1y - p[1].y));
  p[2] = stored(p[2].x + x * (f2x - p[2].x), p[2].y + x * (f2y - p[2].y));
}

// The handles reach the chord at a = 6; a larger value carries them across to its other side.
void PerformCaoShuEffect(stStrokeSegmentCbe* segments, int count, int a) {
  for (int i = 0; i < count; ++i) FlattenCubicBezierCurve(&segments[i].bezier, a / 6.0f);
}

// Softens the corners between the n pieces of one stroke by moving their joints, without touching
// the handles. The scratch array needs room for n - 1 entries, of which only pt[0] is used.
void FlattenStroke(stStrokeSegmentCbe* segments, int n, float x, stPointCbe* scratch) {
  // All joints first: each reads both neighbours' skeletons as they were.
  for (int k = 0; k + 1 < n; ++k) {
    const Point2us* s = segments[k].bezier.pt;
    const Point2us* t = segments[k + 1].bezier.pt;
    const Point2us e = s[3], f = t[0];
    const Vec2 u = unitOf(diff(s[0], e)), v = unitOf(diff(t[3], f));
    const float h = x * dot(diff(s[2], e), u), g = x * dot(diff(t[1], f), v);
    // The new joint is the mean of three points: the middle of the two old ends, and each end
    // moved along its own piece's chord by x times its handle's projection. With both ends at
    // (100,100), chords to (0,100) and (100,200), handles 30 long on them and x = 1, it is
    // (90,110), inside the bend.
    const float jx = ((float(e.x) + f.x) / 2 + (e.x + h * u.x) + (f.x + g * v.x)) / 3;
    const float jy = ((float(e.y) + f.y) / 2 + (e.y + h * u.y) + (f.y + g * v.y)) / 3;
    scratch[k].pt[0] = stored(jx, jy);
  }
  for (int k = 0; k + 1 < n; ++k) {
    // Both copies of the joint get the same value, because SetStrokeSgmtLocationFlag recognises
    // joined pieces by exact equality.
    segments[k].bezier.pt[3] = scratch[k].pt[0];
    segments[k + 1].bezier.pt[0] = scratch[k].pt[0];
  }
}

void PerformBiMaiEffect(stStrokeSegmentCbe* segments, int n, int b) {
  if (n <= 0) return;
  CbePoolScratch pool;
  // One stPointCbe takes 16 bytes, four points of two 16-bit values. If the pool has no block to
  // give, the stroke keeps its shape.
  auto* scratch = static_cast<stPointCbe*>(pool.take(16ul * static_cast<unsigned long>(n)));
  if (scratch == nullptr) return;
  FlattenStroke(segments, n, b / 8.0f, scratch);
}

// An index outside the list changes nothing. Later records move down by one, so pointers to them
// then refer to a different piece.
void ReMoveStrokeSegmentFromListByIdx(stStrokeSegmentCbe* segments, int index, int* count) {
  if (index < 0 || index >= *count) return;
  std::memmove(&segments[index], &segments[index + 1], sizeof(stStrokeSegmentCbe) * size_t(*count - index - 1));
  --*count;
}

// An index equal to the count appends. On a result of 1 neither the array nor the count has
// changed.
int InsertStrokeSegmentFromListBefore(const stStrokeSegmentCbe* record, stStrokeSegmentCbe* segments,
                                      int index, int* count) {
  // The array holds kCbSegmentCapacity records; a full one takes no more.
  if (*count >= static_cast<int>(kCbSegmentCapacity) || index < 0 || index > *count) return 1;
  const stStrokeSegmentCbe copy = *record;  // record may lie in the part that moves
  std::memmove(&segments[index + 1], &segments[index], sizeof(stStrokeSegmentCbe) * size_t(*count - index));
  segments[index] = copy;
  ++*count;
  return 0;
}

// Builds a cubic from the end of a to the start of b that leaves along a's last handle and arrives
// along b's first, each new handle a third of the gap long: 30 for a gap of 90. If a handle of a
// or b coincides with its end point, the direction is zero and the new handle falls on the end
// itself.
void SmoothConnectTwoBeziers(stPointCbe* out, const stPointCbe* a, const stPointCbe* b) {
  const Point2us from = a->pt[3], to = b->pt[0];
  const Vec2 gap = diff(to, from);
  const float third = std::sqrt(gap.x * gap.x + gap.y * gap.y) / 3.0f;
  const Vec2 outward = unitOf(diff(a->pt[3], a->pt[2])), inward = unitOf(diff(b->pt[0], b->pt[1]));
  out->pt[0] = from;
  out->pt[1] = stored(from.x + third * outward.x, from.y + third * outward.y);
  out->pt[2] = stored(to.x + third * inward.x, to.y + third * inward.y);
  out->pt[3] = to;
}

int CreateLianMianBezier(stStrokeSegmentCbe* record, const stStrokeSegmentCbe* a,
                         const stStrokeSegmentCbe* b, int c) {
  // The link parameter alone decides: strokes are linked from 10 on, whatever their gap.
  if (!(c + 0.4 > 10.0)) return 1;
  SmoothConnectTwoBeziers(&record->bezier, &a->bezier, &b->bezier);
  return 0;
}

// Inserts the link at index b, so the piece that was there moves to b + 1. The pointer handed back
// points into the array and holds only until records move again; on a result of 1 it is not
// written.
int PerformLianMianEffect(stStrokeSegmentCbe** link, stStrokeSegmentCbe* segments, int a, int b,
                          int* count, int c) {
  // Starting from a copy of piece a lets the link inherit the fields not set below; the points are
  // cleared because they belong to a.
  stStrokeSegmentCbe record = segments[a];
  if (CreateLianMianBezier(&record, &segments[a], &segments[b], c) != 0) return 1;
  const Point2us p0 = record.bezier.pt[0], p3 = record.bezier.pt[3];
  // This is the straight distance between the ends, not the length of the curve.
  record.length = std::hypot(double(p3.x) - p0.x, double(p3.y) - p0.y);
  record.flags = 0;
  record.points = nullptr;
  record.pointCount = 0;
  // The top two bits come from piece a and the lower 14 from the next free id. The id counter
  // advances only after a successful insertion, so a refused link uses up no id.
  record.strokeWord = static_cast<uint16_t>((record.strokeWord & 0xC000) | (g_firstStrokeIdUnused & 0x3FFF));
  if (InsertStrokeSegmentFromListBefore(&record, segments, b, count) != 0) return 1;
  ++g_firstStrokeIdUnused;
  ClassifyStroke(&segments[b]);
  *link = &segments[b];
  return 0;
}

// Writes the curve as m + 1 points plus the end pair 0xFFFF, 0, which pointCount leaves out. The
// position counts pairs, not values, and the list needs m + 2 free pairs there. Length 100 with
// step 30 gives m = 3, so 4 points, and the position moves on by 5. The segment keeps a pointer
// into the list, which must therefore outlive it.
void InterpolatePointsOfSegment(stStrokeSegmentCbe* segment, float step, uint16_t* list, int* position) {
  const double ratio = step > 0.0f ? segment->length / step : 1.0;
  // A step of 0 or less, a length below one step or a ratio too large for the 16-bit count leaves
  // just the two end points.
  const int m = ratio >= 1.0 && ratio < 65535.0 ? static_cast<int>(ratio) : 1;
  const Point2us* s = segment->bezier.pt;
  uint16_t* at = list + 2 * *position;
  segment->points = reinterpret_cast<Point2us*>(at);
  for (int i = 0; i <= m; ++i) {
    // The ends are copied rather than calculated, so they match the skeleton exactly; the points
    // between are evenly spaced in the curve parameter, not in distance.
    Point2us p = i == 0 ? s[0] : s[3];
    if (i > 0 && i < m) {
      const float t = float(i) / float(m);
      p = stored(CalBezierCoordinate(t, s[0].x, s[1].x, s[2].x, s[3].x),
                 CalBezierCoordinate(t, s[0].y, s[1].y, s[2].y, s[3].y));
    }
    *at++ = p.x;
    *at++ = p.y;
  }
  *at++ = 0xFFFF;
  *at++ = 0;
  segment->pointCount = static_cast<uint16_t>(m + 1);
  *position += m + 2;
}

// The order matters: handles are flattened first, then the joints within each stroke, and links
// are built last so that they follow the final end points and directions.
void CSFeatureOnBezierCurves(stStrokeSegmentCbe* segments, int* count, int a, int b, int c, float step,
                             uint16_t* list, int* position) {
  PerformCaoShuEffect(segments, *count, a);
  for (int i = 0; i < *count;) {
    const int n = GetSgmtNumOfAStroke(&segments[i], *count - i);
    PerformBiMaiEffect(&segments[i], n, b);
    i += n;
  }
  for (int i = 0; i < *count;) {
    const int n = GetSgmtNumOfAStroke(&segments[i], *count - i);
    const int next = i + n;
    if (next >= *count) break;
    stStrokeSegmentCbe* link = nullptr;
    if (PerformLianMianEffect(&link, segments, next - 1, next, count, c) == 0) {
      InterpolatePointsOfSegment(link, step, list, position);
      // The link touches both strokes exactly, so the three now form one chain. Without new
      // locations, later counts would still stop at the old stroke end.
      SetStrokeSgmtLocationFlag(segments, *count);
    }
    // The next stroke now starts after the link.
    i = next + (link != nullptr ? 1 : 0);
  }
}

void ShortenFreeStroke(stStrokeSegmentCbe* segment, int a) {
  const double x = qingBiShare(segment->points, segment->pointCount, a);
  // The second share refers to what the first cut left: x = 0.25 leaves 0.75, and a quarter of the
  // original is then 0.25 / 0.75, one third of the remainder.
  cutSkeleton(&segment->bezier, x, true);
  cutSkeleton(&segment->bezier, x / (1.0 - x), false);
}

// The first and last pieces differ here, so each loses the share x of its own parameter range and
// needs no correction for the other cut. The factor is read from first->points, which requires the
// points of all n pieces to follow one another there.
void ShortenStroke(stStrokeSegmentCbe* segments, int a, int index, int n, int) {
  stStrokeSegmentCbe* first = &segments[index];
  const double x = qingBiShare(first->points, GetStrokePointNum(first, n), a);
  cutSkeleton(&first->bezier, x, true);
  cutSkeleton(&segments[index + n - 1].bezier, x, false);
}

void QingBiFeatureOnBezierCurves(stStrokeSegmentCbe* segments, int count, int a) {
  if (a <= 0) return;
  if (a > 10) a = 10;
  for (int i = 0; i < count;) {
    const int n = GetSgmtNumOfAStroke(&segments[i], count - i);
    if (n == 1) {
      // A single piece of three or fewer points, such as a dot, keeps its full length.
      if (segments[i].pointCount > 3) ShortenFreeStroke(&segments[i], a);
    } else {
      ShortenStroke(segments, a, i, n, count);
    }
    i += n;
  }
}

// All control points go through the same map, so joints within the stroke stay joined. With a mean
// of 100 and slant 1, (200,100) gets x = 2 + 196 = 198 and y = 100 - 0.15 * 98 = 85.3, stored as
// 85; slant 2 gives 114.
void SlantToRightOfStroke(stStrokeSegmentCbe* segments, int slant, int start, int n) {
  if (slant != 1 && slant != 2) return;
  float mean = 0.0f;
  for (int i = start; i < start + n; ++i) {
    for (const Point2us& p : segments[i].bezier.pt) mean += p.x;
  }
  mean /= 4.0f * n;
  for (int i = start; i < start + n; ++i) {
    for (Point2us& p : segments[i].bezier.pt) {
      const float x = kSlantPull * mean + (1.0f - kSlantPull) * p.x;
      const float shear = slant == 1 ? mean - x : x - mean;
      p = stored(x, p.y + kSlantShear * shear);
    }
  }
}

// Each stroke is slanted about its own mean x, so strokes joined by a link count as one and share
// a mean.
void SlantToRightFeatureOnBezierCurves(stStrokeSegmentCbe* segments, int count, int slant) {
  for (int i = 0; i < count;) {
    const int n = GetSgmtNumOfAStroke(&segments[i], count - i);
    SlantToRightOfStroke(segments, slant, i, n);
    i += n;
  }
}
