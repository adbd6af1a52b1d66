// The contour editing operations. A contour's points are read as u16 pairs up to the marker that
// closes it, which always stands where a cubic would start.
#include "contour_editing.h"

#include <cstring>

#include "calligraphy/engine/bezier_curve.h"
#include "calligraphy/engine/coordinate.h"
#include "pool_scratch.h"

namespace {

// Only the x value is compared, and only at points that start a cubic, so such a point can't have
// x = 0xFFFF without ending the contour there.
constexpr uint16_t kMarker = 0xFFFF;

// Number of points before the contour's marker (a multiple of 4).
int pointCountOf(const uint16_t* contour) {
  // Steps over whole cubics, eight u16 values at a time: a marker at contour[16] gives 8 points.
  // The loop has no other bound, so the marker must be present.
  int n = 0;
  while (contour[2 * n] != kMarker) n += 4;
  return n;
}

Point2us pointAt(const uint16_t* contour, int index) { return {contour[2 * index], contour[2 * index + 1]}; }

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Which side of the line (p0, p1) q lies on: the sign of the cross product.
double side(Point2us p0, Point2us p1, Point2us q) {
  // The differences are taken in double because u16 coordinates can differ by up to 65535 either
  // way, and a product of two such differences would not fit in an int.
  return cross(double(p1.x) - p0.x, double(p1.y) - p0.y, double(q.x) - p0.x, double(q.y) - p0.y);
}

// A point exactly on the line gives 0 and so fails both tests, which lets pieces that merely touch
// count as meeting.
bool strictlyOneSide(Point2us p0, Point2us p1, Point2us q0, Point2us q1) {
  const double s0 = side(p0, p1, q0), s1 = side(p0, p1, q1);
  return (s0 > 0 && s1 > 0) || (s0 < 0 && s1 < 0);
}

// The order of the arguments matters: the crossing is computed on the second line and clamped to
// its ends, then stored through the engine's coordinate conversion.
Point2us crossingOf(Point2us a0, Point2us a1, Point2us b0, Point2us b1) {
  float x, y;
  CalInterpolatePoint(&x, &y, a0, a1, b0, b1);
  return {CbeStoreCoordinate(x), CbeStoreCoordinate(y)};
}

}  // namespace

void ResamplingContour(stPointCbe* out, int* count, const stPointCbe* in, int inputPointCount) {
  int written = 0;
  for (int c = 0; c < inputPointCount / 4; ++c) {
    float legs[3];
    calBezierLineLength(legs, &in[c]);
    // Each leg is truncated before adding: legs of 12.7, 15.2 and 9.9 give 12 + 15 + 9 = 36, hence
    // 3 pieces. The loop then cuts at t = 1/3, 1/2 and 1, which are equal thirds of the original
    // parameter range.
    const int sum = int(legs[0]) + int(legs[1]) + int(legs[2]);
    const int pieces = sum / 10 > 1 ? sum / 10 : 1;
    stPointCbe rest = in[c];
    for (int k = 0; k < pieces; ++k) {
      // The first 1 / (pieces - k) of what is left; the rest keeps its truncated points.
      const double t = 1.0 / (pieces - k);
      // The front piece is cut from a copy, since the second call still needs the undivided rest.
      stPointCbe piece = rest;
      DivideBezier(t, reinterpret_cast<uint16_t*>(piece.pt), 1);
      DivideBezier(t, reinterpret_cast<uint16_t*>(rest.pt), 0);
      out[written++] = piece;
    }
  }
  *count = written;
}

int GetLeftMostCPIdxInContour(const stPointCbe* cubics, int n) {
  if (n < 2) return -1;
  int best = 0;
  // One above the largest u16, so the first point examined is always taken; the strict comparison
  // below then keeps the earlier cubic on ties.
  int smallest = 0x10000;
  for (int i = 0; i < n - 1; ++i) {
    for (const Point2us& p : cubics[i].pt) {
      if (p.x < smallest) {
        smallest = p.x;
        best = i;
      }
    }
  }
  return n - 1 - best;
}

int IsInterpolatingPoint(int* offset, Point2us point, const uint16_t* contour) {
  // Advances by whole cubics, so a match on an inner control point or an end point is not
  // reported. The offset divided by 8 is the cubic's index.
  for (int v = 0; contour[v] != kMarker; v += 8) {
    if (contour[v] == point.x && contour[v + 1] == point.y) {
      *offset = v;
      return 0;
    }
  }
  return 1;
}

void GetLRBTMostPointIndex(MostIndex* most, const uint16_t* contour) {
  *most = {0, 0, 0, 0};
  const int n = pointCountOf(contour);
  // Point 0 is the starting candidate for all four extremes, and the strict comparisons keep the
  // lowest index on ties. An empty contour leaves all four at 0.
  for (int i = 1; i < n; ++i) {
    const Point2us p = pointAt(contour, i);
    if (p.x < contour[2 * most->left]) most->left = i;
    if (p.x > contour[2 * most->right]) most->right = i;
    if (p.y < contour[2 * most->top + 1]) most->top = i;
    if (p.y > contour[2 * most->bottom + 1]) most->bottom = i;
  }
}

void GetLRBTBezierIndex(MostIndex* most) {
  // Clearing the two low bits rounds down to a multiple of 4: point 6 becomes 4, the start of the
  // second cubic.
  most->left &= ~3;
  most->right &= ~3;
  most->top &= ~3;
  most->bottom &= ~3;
}

void GetReasonableMostPointIdx(int* index, const MostIndex* most, const uint16_t*) { *index = most->left; }

// Looks at the turn at one extreme point, where the outline has to bend the way it runs as a
// whole. The first extreme with a nonzero index is used; when all four are 0 the answer is 1.
int GetLoopOrderOfContour(const MostIndex* most, const uint16_t* contour) {
  enum Extreme { kLeft, kRight, kTop, kBottom };
  const int indices[4] = {most->left, most->right, most->top, most->bottom};
  int used = -1;
  for (int e = 0; e < 4 && used < 0; ++e) {
    if (indices[e] != 0) used = e;
  }
  if (used < 0) return 1;
  const int n = pointCountOf(contour);
  const int i = indices[used];
  // The last point repeats the first: the first point's predecessor is the one before the
  // closing point, whose successor is point 1.
  const Point2us p = pointAt(contour, i);
  const Point2us a = pointAt(contour, i == 0 ? n - 2 : i - 1);
  const Point2us c = pointAt(contour, i == n - 2 ? 1 : i + 1);
  // This is the cross product of the leg arriving at p and the leg leaving it. With a = (5, 10), p
  // = (0, 5) and c = (5, 0), s is 5 * 5 + (-5) * (-5) = 50, so the result is 1. The coordinates
  // are integers, so only s = 0 gets past the two tests.
  const double s = (double(a.y) - p.y) * (double(c.x) - p.x) + (double(c.y) - p.y) * (double(p.x) - a.x);
  if (s >= 1) return 1;
  if (s < 0) return 2;
  // The legs are in line here, so the direction of travel past the extreme decides: going up at
  // the left edge or rightwards at the top means 1.
  switch (used) {
    case kLeft: return c.y < a.y ? 1 : 2;
    case kRight: return c.y < a.y ? 2 : 1;
    case kTop: return c.x < a.x ? 2 : 1;
    default: return c.x < a.x ? 1 : 2;
  }
}

void ReorderContourBeginWithIdx(int index, uint16_t* contour, uint8_t* flags) {
  const int n = pointCountOf(contour);
  // Index 0 needs no rotation, and an empty contour leaves here too, before any scratch is taken.
  if (index <= 0 || index >= n) return;
  CbePoolScratch pool;
  auto* points = static_cast<uint16_t*>(pool.take(4 * static_cast<unsigned long>(n)));
  auto* bytes = static_cast<uint8_t*>(pool.take(static_cast<unsigned long>(n)));
  if (points == nullptr || bytes == nullptr) return;
  for (int i = 0; i < n; ++i) {
    // With n = 8 and index = 4 the new order is 4, 5, 6, 7, 0, 1, 2, 3. The index should be a
    // multiple of 4, or the groups of four no longer match the cubics. The marker keeps its place.
    const int from = (index + i) % n;
    points[2 * i] = contour[2 * from];
    points[2 * i + 1] = contour[2 * from + 1];
    if (flags != nullptr) bytes[i] = flags[from];
  }
  std::memcpy(contour, points, 4 * static_cast<size_t>(n));
  if (flags != nullptr) std::memcpy(flags, bytes, static_cast<size_t>(n));
}

int MergeTwoContours(uint16_t* out, int* position, uint16_t* a, uint16_t* b, uint8_t* flagsA,
                     uint8_t* flagsB) {
  MostIndex mostA, mostB;
  GetLRBTMostPointIndex(&mostA, a);
  GetLRBTMostPointIndex(&mostB, b);
  // The orientations must be read before the rotation below, because the extreme indices refer to
  // the points in their present order.
  const int orderA = GetLoopOrderOfContour(&mostA, a), orderB = GetLoopOrderOfContour(&mostB, b);
  GetLRBTBezierIndex(&mostA);
  GetLRBTBezierIndex(&mostB);
  // Rotates the caller's contour in place, so a and b start at the cubic holding their leftmost
  // point when the merge walks them.
  ReorderContourBeginWithIdx(mostA.left, a, flagsA);
  ReorderContourBeginWithIdx(mostB.left, b, flagsB);
  if (orderA != 1 && orderA != 2) return orderA - 1;
  if (orderB != 1 && orderB != 2) return orderB - 1;
  if (orderA == 1 && orderB == 1) return MergeTwoContours_CCW_CCW(out, position, a, b, flagsA, flagsB);
  if (orderA == 1) return MergeTwoContours_CCW_CW(out, position, a, b, flagsA, flagsB);
  if (orderB == 1) return MergeTwoContours_CW_CCW(out, position, a, b, flagsA, flagsB);
  return MergeTwoContours_CW_CW(out, position, a, b, flagsA, flagsB);
}

int MergeTwoContours_CCW_CCW(uint16_t* out, int* position, uint16_t* a, uint16_t* b, uint8_t*, uint8_t*) {
  const int cubicsA = pointCountOf(a) / 4, cubicsB = pointCountOf(b) / 4;
  uint16_t* contours[2] = {a, b};
  const int cubics[2] = {cubicsA, cubicsB};
  int current = 0, i = 0;
  // Each cubic is taken once at most: contours meeting in a cycle of crossings still end.
  for (int taken = 0; taken < cubicsA + cubicsB && !(current == 0 && i >= cubicsA); ++taken) {
    const auto* cubic = reinterpret_cast<const stPointCbe*>(contours[current] + 8 * i);
    AddBezier(out, position, cubic);
    int offset = 0;
    // The end of the cubic just added is looked up among the cubic starts of the other contour; a
    // hit switches contours and continues with the cubic found.
    if (IsInterpolatingPoint(&offset, cubic->pt[3], contours[1 - current]) == 0) {
      current = 1 - current;
      i = offset / 8;
    } else {
      // b may be entered at any cubic, so its index wraps round. The index in a doesn't wrap,
      // because running past a's last cubic is what ends the walk.
      i = current == 1 ? (i + 1) % cubics[1] : i + 1;
    }
  }
  // *position counts points, so it is doubled to index u16 values: at position 8 the marker goes
  // to out[16] and out[17].
  out[2 * *position] = kMarker;
  out[2 * *position + 1] = 0;
  ++*position;
  return 0;
}

int MergeTwoContours_CCW_CW(uint16_t*, int*, uint16_t*, uint16_t*, uint8_t*, uint8_t*) { return 0; }
int MergeTwoContours_CW_CCW(uint16_t*, int*, uint16_t*, uint16_t*, uint8_t*, uint8_t*) { return 0; }
int MergeTwoContours_CW_CW(uint16_t*, int*, uint16_t*, uint16_t*, uint8_t*, uint8_t*) { return 0; }
void SplitBezierByLine(stPointCbe*, const Point2us*) {}
void DeleteBeziers(uint16_t*, int, int) {}
void InsertBeziers(uint16_t*, int, const stPointCbe*, int) {}

void CalBoundingBoxOfContour(BBox*, const uint16_t* contour) { (void)pointCountOf(contour); }

int IsOverlapOfBoundingBox(const BBox* a, const BBox* b) {
  const int left = a->left < b->left ? a->left : b->left;
  const int right = a->right > b->right ? a->right : b->right;
  const int top = a->top < b->top ? a->top : b->top;
  const int bottom = a->bottom > b->bottom ? a->bottom : b->bottom;
  // Two ranges overlap when their joint extent is shorter than their lengths added. For 0..10 and
  // 8..20 that is 20 < 22; for 0..10 and 10..20 it is 20 < 20, so touching boxes don't count.
  const bool inX = right - left < (a->right - a->left) + (b->right - b->left);
  const bool inY = bottom - top < (a->bottom - a->top) + (b->bottom - b->top);
  return inX && inY ? 1 : 0;
}

void SplitBezier(const stPointCbe* cubic, const Point2us*, stPointCbe* out, int* count) {
  *out = *cubic;
  *count = 1;
}

void SplitBeziersByLineSegment(const stPointCbe* cubics, int n, const Point2us*, stPointCbe* out, int* count) {
  for (int i = 0; i < n; ++i) out[i] = cubics[i];
  *count = n > 0 ? n : 0;
}

void InterpolateTwoBezierCurves(const stPointCbe* a, const stPointCbe* b, stPointCbe* outA, int* countA,
                                stPointCbe* outB, int* countB) {
  *outA = *a;
  *countA = 1;
  *outB = *b;
  *countB = 1;
}

int SplitContourAtInterpolatePoints(uint16_t* out, uint8_t* flags, const uint16_t* contour, const Point2us*, int) {
  const int n = pointCountOf(contour);
  // Four bytes a point, and four more for the marker, so out needs room for n + 1 points.
  std::memcpy(out, contour, 4 * static_cast<size_t>(n) + 4);
  // Every copied cubic is marked as not split.
  std::memset(flags, 0, static_cast<size_t>(n / 4));
  return 0;
}

void CalInterpolatePoint(float* x, float* y, Point2us a0, Point2us a1, Point2us b0, Point2us b1) {
  const double ax = double(a1.x) - a0.x, ay = double(a1.y) - a0.y;
  const double bx = double(b1.x) - b0.x, by = double(b1.y) - b0.y;
  const double det = cross(ax, ay, bx, by);
  // An exact comparison works because the coordinates are integers and their products are exact in
  // double. It also covers a piece whose two points coincide.
  if (det == 0.0) {
    *x = static_cast<float>((double(a0.x) + a1.x + b0.x + b1.x) / 4.0);
    *y = static_cast<float>((double(a0.y) + a1.y + b0.y + b1.y) / 4.0);
    return;
  }
  // a0 + s a = b0 + t b: t = ((b0 - a0) x a) / (a x b).
  double t = cross(double(b0.x) - a0.x, double(b0.y) - a0.y, ax, ay) / det;
  // Clamping keeps the result on the piece b0 to b1. For a = (0, 5)-(10, 5) and b = (4, 0)-(4,
  // 20), t is 50 / 200 = 0.25 and the crossing is (4, 5).
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  *x = static_cast<float>(b0.x + t * bx);
  *y = static_cast<float>(b0.y + t * by);
}

int IsInterpolateOfTwoLine(float* x, float* y, Point2us a0, Point2us a1, Point2us b0, Point2us b1) {
  // Both directions are tested, since one piece may straddle the other's line and still end short
  // of the piece itself.
  if (strictlyOneSide(a0, a1, b0, b1) || strictlyOneSide(b0, b1, a0, a1)) return 0;
  CalInterpolatePoint(x, y, a0, a1, b0, b1);
  return 1;
}

int RemoveTailPartOfLinesByInterpolatedLine(Point2us* points, int n, const Point2us line[2]) {
  for (int i = 0; i + 1 < n; ++i) {
    float x, y;
    if (IsInterpolateOfTwoLine(&x, &y, points[i], points[i + 1], line[0], line[1]) == 1) {
      // With n = 4 and a crossing in leg 1, points 0 and 1 stay, point 2 becomes the crossing and
      // 3 is returned. A crossing in the last leg moves the end point and keeps all n.
      points[i + 1] = crossingOf(points[i], points[i + 1], line[0], line[1]);
      return i + 2;
    }
  }
  return n;
}

int RemoveHeadPartOfLinesByInterpolatedLine(Point2us* points, int n, const Point2us line[2]) {
  // Searches from the end, so the shortest remaining tail is kept. With n = 4 and a crossing in
  // leg 1, the crossing and points 2 and 3 move to the front and 3 is returned.
  for (int i = n - 2; i >= 0; --i) {
    float x, y;
    if (IsInterpolateOfTwoLine(&x, &y, points[i], points[i + 1], line[0], line[1]) == 1) {
      points[i] = crossingOf(points[i], points[i + 1], line[0], line[1]);
      for (int k = i; k < n; ++k) points[k - i] = points[k];
      return n - i;
    }
  }
  return n;
}

void RemoveBezierOverlapPart(stPointCbe* a, stPointCbe* b) {
  Point2us pa[4], pb[4];
  std::memcpy(pa, a->pt, sizeof pa);
  std::memcpy(pb, b->pt, sizeof pb);
  int keptA = 4, keptB = 4;
  // The cuts work on the copies, so both polygons are tested against the other's uncut legs. Each
  // pass starts from what the previous one kept.
  for (int leg = 0; leg < 3; ++leg) keptA = RemoveTailPartOfLinesByInterpolatedLine(pa, keptA, &b->pt[leg]);
  for (int leg = 0; leg < 3; ++leg) keptB = RemoveHeadPartOfLinesByInterpolatedLine(pb, keptB, &a->pt[leg]);
  // Both polygons must have lost at least one point; otherwise a and b stay as they were.
  if (keptA >= 4 || keptB >= 4) return;
  // Cutting the head never changes the last point, so q is b's own end.
  const Point2us p = a->pt[0], q = pb[keptB - 1];
  const int dx = int(q.x) - p.x, dy = int(q.y) - p.y;
  // Takes eighths of the way from p to q in int, so q may lie on either side of p. From (0, 0) to
  // (80, 40), a becomes (0, 0), (10, 5), (30, 15), (40, 20), and b continues from (40, 20) through
  // (50, 25) and (70, 35) to (80, 40).
  auto along = [&](int numerator) {
    return Point2us{static_cast<uint16_t>(p.x + numerator * dx / 8), static_cast<uint16_t>(p.y + numerator * dy / 8)};
  };
  *a = {{p, along(1), along(3), along(4)}};
  *b = {{along(4), along(5), along(7), q}};
}
