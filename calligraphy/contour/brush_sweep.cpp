// Brush scaling, extreme vertices, end caps and the sweep of both sides.
#include "calligraphy/contour/brush_sweep.h"

#include <cmath>

namespace {

// Sweeps a brush polygon along a stroke and writes the outline as two point lists with parallel
// flag lists. At each stroke point the brush is scaled by that point's width, and the vertices
// farthest from the direction line become the extremes that the two sides follow. Each side
// carries its last extreme to the next point, so stroke points must be taken in order. Caps close
// the ends, and reversing the second side makes the two lists read on as one loop.
constexpr float kCapPi = 3.1415f;         // the caps' own constants, not pi to float precision
constexpr float kCapHalfPi = 1.57075f;
constexpr int kCapArcSteps = 8;
constexpr float kHalfPi = 1.5707964f;
constexpr float kQuarterPi = 0.7853982f;
constexpr int kMaxSideMerges = 2;

// A copy of the brush with its vertices scaled by width about its centre.
Polygon scaledBrush(const Polygon* brush, float width) {
  Polygon copy = *brush;
  zoomPointsf(copy.vertices, copy.count, copy.center, width);
  return copy;
}

// The stroke point moved by a scaled vertex's offset from the brush centre.
ssTagPOINTf offsetPoint(float px, float py, const Polygon& brush, int vertex) {
  return {px + brush.vertices[vertex].x - brush.center.x, py + brush.vertices[vertex].y - brush.center.y, 0.0f,
          0.0f};
}

void append(MyArray<ssTagPOINTf>& points, MyArray<int>& flags, int* count, ssTagPOINTf p, int flag) {
  points[unsigned(*count)] = p;
  flags[unsigned(*count)] = flag;
  ++*count;
}

// One coordinate of a product of two differences: x, or y when the x values compared are equal.
float oneAxisProduct(ssTagPOINTf a, ssTagPOINTf b, ssTagPOINTf x, ssTagPOINTf base) {
  // Equal x values would make the x product 0, which passes neither strict sign test, so y
  // decides. With a = base = (0, 0), b = (10, 0) and x = (-3, 0) the result is -10 * -3 = 30.
  if (base.x == x.x) return (a.y - b.y) * (x.y - base.y);
  return (a.x - b.x) * (x.x - base.x);
}

float crossAt(ssTagPOINTf o, ssTagPOINTf a, ssTagPOINTf b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// What one side keeps between calls of extendSide. The pointers lead into the Border and own
// nothing, so a merge that lowers the count takes effect there.
struct SideState {
  MyArray<ssTagPOINTf>* points;
  MyArray<int>* flags;
  int* count;
  int extreme;
  bool first;  // side 1
};

// Extends one side at inner point k from its previous extreme to the new one.
void extendSide(SideState& side, int newExtreme, bool outer, const ssTagPOINT* P, int k, const Polygon& brush,
                const Polygon& nextBrush) {
  const float px = float(P[k].x), py = float(P[k].y);
  const int e = side.extreme;
  if (newExtreme == e) {
    append(*side.points, *side.flags, side.count, offsetPoint(px, py, brush, e), 0);
    if (!side.first) return;
    // A new side segment nearly across the stroke is folded into the point before it.
    const float sx = px - float(P[k - 1].x), sy = py - float(P[k - 1].y);
    // The bound keeps before at index 1 or higher, so the side's first point, where the start cap
    // ends, is never moved.
    for (int merges = 0; merges < kMaxSideMerges && *side.count - 1 >= 2; ++merges) {
      ssTagPOINTf& before = side.points->data[*side.count - 2];
      const ssTagPOINTf& last = side.points->data[*side.count - 1];
      const float ux = last.x - before.x, uy = last.y - before.y;
      const float lengths = std::sqrt(ux * ux + uy * uy) * std::sqrt(sx * sx + sy * sy);
      const float angle = std::acos((ux * sx + uy * sy) / lengths);
      // Merging needs 45 to 135 degrees between segment and stroke: (1, 5) against (10, 0) gives
      // cosine 0.196, or 1.37 radians, and is merged. A zero length gives NaN, which fails the
      // comparison and so ends the loop.
      if (!(std::fabs(angle - kHalfPi) < kQuarterPi)) break;
      before = {(before.x + last.x) / 2.0f, (before.y + last.y) / 2.0f, 0.0f, 0.0f};
      --*side.count;
    }
  } else if (outer) {
    // Adding count - 1 modulo count steps back by one, so side 2 goes round the brush the other
    // way. With 8 vertices, from 1 to 6, it appends 1, 0, 7, 6.
    const int step = side.first ? 1 : brush.count - 1;
    for (int v = e;; v = (v + step) % brush.count) {
      append(*side.points, *side.flags, side.count, offsetPoint(px, py, brush, v), 0);
      if (v == newExtreme) break;
    }
  } else {
    // L to O ends the old edge and N to N1 starts the new one. This needs a point already on the
    // side and a stroke point after k.
    const ssTagPOINTf L = side.points->data[*side.count - 1];
    const ssTagPOINTf O = offsetPoint(px, py, brush, e);
    const ssTagPOINTf N = offsetPoint(px, py, brush, newExtreme);
    const ssTagPOINTf N1 = offsetPoint(float(P[k + 1].x), float(P[k + 1].y), nextBrush, newExtreme);
    int f1 = 0, f2 = 0;
    const ssTagPOINTf X = get_Cross_Point({L, O}, {N, N1}, &f1, &f2);
    // With only f1 set, X must lie on the opposite side of N from N1; with only f2 set, on the
    // same side of L as O.
    const bool accepted = (f1 && f2) || (f1 && !f2 && oneAxisProduct(N, N1, X, N) > 0.0f) ||
                          (!f1 && f2 && oneAxisProduct(L, O, X, L) < 0.0f);
    if (accepted) {
      append(*side.points, *side.flags, side.count, X, 0);
    } else {
      // Without a usable crossing both corners stay, and O gets a non-zero flag for the later loop
      // deletion: 2 when the new edge does not run forward along the old one or L and N1 share a
      // side of line O-N, else 1.
      const bool backwards = (O.x - L.x) * (N1.x - N.x) + (O.y - L.y) * (N1.y - N.y) <= 0.0f;
      const bool sameSide = crossAt(O, N, L) * crossAt(O, N, N1) > 0.0f;
      append(*side.points, *side.flags, side.count, O, backwards || sameSide ? 2 : 1);
      append(*side.points, *side.flags, side.count, N, 0);
    }
  }
  side.extreme = newExtreme;
}

// Reverses a side's points, and its flags over all but the last entry: a flag belongs to the
// segment starting at its point.
void reverseSide(MyArray<ssTagPOINTf>& points, MyArray<int>& flags, int count) {
  for (int i = 0, j = count - 1; i < j; ++i, --j) {
    const ssTagPOINTf t = points.data[i];
    points.data[i] = points.data[j];
    points.data[j] = t;
  }
  // With four points, flags f0 to f3 become f2, f1, f0, f3: the segment between old points 3 and 2
  // still carries f2.
  for (int i = 0, j = count - 2; i < j; ++i, --j) {
    const int t = flags.data[i];
    flags.data[i] = flags.data[j];
    flags.data[j] = t;
  }
}

}  // namespace

// The sign of the cross product with direction picks the side: positive competes for first, the
// rest, zero included, for second. Ties keep the lower index, and a side without vertices gives 0.
void getBrushOutlineDistanceMaxID(int* first, int* second, const Polygon* brush, stVector direction) {
  const ssTagPOINTf c = brush->center;
  const ssTagPOINT through = {int(c.x + direction.x), int(c.y + direction.y), 0.0f, 0.0f};
  float best1 = -1.0f, best2 = -1.0f;
  *first = 0;
  *second = 0;
  for (int i = 0; i < brush->count; ++i) {
    const ssTagPOINTf& v = brush->vertices[i];
    const float side = direction.x * (v.y - c.y) - direction.y * (v.x - c.x);
    const float distance = get_distance_toline(v, c, through);
    if (side > 0.0f) {
      if (distance > best1) {
        best1 = distance;
        *first = i;
      }
    } else if (distance > best2) {
      best2 = distance;
      *second = i;
    }
  }
}

// Runs from the side-2 extreme round behind the stroke point to the side-1 extreme. The caller
// must provide room for 12 points, or 4 when planeCaps is not 0.
void GetStartArc(ssTagPOINTf point, const Polygon* brush, float width, stVector direction, ssTagPOINTf* out,
                 int* outCount, int planeCaps) {
  *outCount = 0;
  const Polygon b = scaledBrush(brush, width);
  int e1, e2;
  getBrushOutlineDistanceMaxID(&e1, &e2, &b, direction);
  float dLength = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // A stroke point repeated at the start has no direction; the cap then faces along x.
  if (dLength == 0.0f) {
    direction = {1.0f, 0.0f};
    dLength = 1.0f;
  }
  const float ux = direction.x / dLength, uy = direction.y / dLength;
  float h = 0.0f;
  for (int i = 0; i < b.count; ++i) {
    const float along = ((b.vertices[i].x - b.center.x) * ux + (b.vertices[i].y - b.center.y) * uy);
    if (along > 0.0f && along > h) h = along;
  }
  const ssTagPOINTf T = {point.x + b.center.x - h * ux, point.y + b.center.y - h * uy, 0.0f, 0.0f};
  // The normal points to side 2: for a direction along +x it is (0, -1), and side 2 holds the
  // smaller y values. Hence r2 goes with +n and r1 with -n.
  const float nx = uy, ny = -ux;
  const ssTagPOINTf S2 = offsetPoint(point.x, point.y, b, e2);
  const ssTagPOINTf S1 = offsetPoint(point.x, point.y, b, e1);
  float r2, r1;
  if (T.x != point.x || T.y != point.y) {
    r2 = get_P_L_Distance({point, T}, S2);
    r1 = get_P_L_Distance({point, T}, S1);
  } else {
    // A zero width puts the cap centre on the stroke point: measure across the direction instead
    // of dividing by a line of no length.
    r2 = std::fabs(ux * (S2.y - point.y) - uy * (S2.x - point.x));
    r1 = std::fabs(ux * (S1.y - point.y) - uy * (S1.x - point.x));
  }
  out[(*outCount)++] = S2;
  out[(*outCount)++] = {T.x + r2 * nx, T.y + r2 * ny, 0.0f, 0.0f};
  if (planeCaps == 0) {
    float a0;
    if (std::fabs(nx) < 0.0001f) a0 = ny >= 0.0f ? kCapHalfPi : -kCapHalfPi;
    else a0 = std::atan(ny / nx);
    if (nx < 0.0f) a0 += kCapPi;
    for (int j = 1; j <= kCapArcSteps; ++j) {
      // Steps of 18 degrees stop at 144 degrees from the normal, with step 5 pointing straight
      // back along the stroke. The opposite point follows separately because it uses r1, side 1's
      // own distance.
      const float a = a0 - float(j) * kCapPi / 10.0f;
      out[(*outCount)++] = {T.x + r2 * std::cos(a), T.y + r2 * std::sin(a), 0.0f, 0.0f};
    }
  }
  out[(*outCount)++] = {T.x - r1 * nx, T.y - r1 * ny, 0.0f, 0.0f};
  out[(*outCount)++] = S1;
}

void GetEndArc(ssTagPOINTf point, const Polygon* brush, float width, stVector direction, ssTagPOINTf* out,
               int* outCount, int planeCaps) {
  GetStartArc(point, brush, width, {-direction.x, -direction.y}, out, outCount, planeCaps);
}

// Side 1 runs start to end and takes the end cap; side 2 is built the same way, reversed, and
// takes the start cap, which leads back to side 1's first point. widths needs n entries. Fewer
// than two points leave the border untouched.
void polylinesToBorder(Border* border, const ssTagPOINT* points, int n, const Polygon* brush, const float* widths,
                       int planeCaps) {
  if (n < 2) return;
  const ssTagPOINT* P = points;
  Polygon b = scaledBrush(brush, widths[0]);
  stVector d = {float(P[1].x - P[0].x), float(P[1].y - P[0].y)};
  int e1, e2;
  getBrushOutlineDistanceMaxID(&e1, &e2, &b, d);
  const float x0 = float(P[0].x), y0 = float(P[0].y);
  append(border->side1Points, border->side1Flags, &border->side1Count, offsetPoint(x0, y0, b, e1), 0);
  append(border->side2Points, border->side2Flags, &border->side2Count, offsetPoint(x0, y0, b, e2), 0);
  ssTagPOINTf startCap[32];
  int startCapCount = 0;
  GetStartArc(rtbPOINT_rtbPOINTf(P[0]), brush, widths[0], d, startCap, &startCapCount, planeCaps);

  SideState side1{&border->side1Points, &border->side1Flags, &border->side1Count, e1, true};
  SideState side2{&border->side2Points, &border->side2Flags, &border->side2Count, e2, false};
  for (int k = 1; k <= n - 2; ++k) {
    b = scaledBrush(brush, widths[k]);
    const Polygon next = scaledBrush(brush, widths[k + 1]);
    const stVector previous = d;
    d = {float(P[k + 1].x - P[k].x), float(P[k + 1].y - P[k].y)};
    // A positive turn bends towards side 1, so side 2 is outer: (10, 0) followed by (0, 10) gives
    // 100. A turn of 0 counts side 1 as outer.
    const float turn = previous.x * d.y - previous.y * d.x;
    int n1, n2;
    getBrushOutlineDistanceMaxID(&n1, &n2, &b, d);
    extendSide(side1, n1, turn <= 0.0f, P, k, b, next);
    extendSide(side2, n2, turn > 0.0f, P, k, b, next);
  }

  b = scaledBrush(brush, widths[n - 1]);
  getBrushOutlineDistanceMaxID(&e1, &e2, &b, d);
  const float xn = float(P[n - 1].x), yn = float(P[n - 1].y);
  append(border->side1Points, border->side1Flags, &border->side1Count, offsetPoint(xn, yn, b, e1), 0);
  append(border->side2Points, border->side2Flags, &border->side2Count, offsetPoint(xn, yn, b, e2), 0);
  ssTagPOINTf endCap[32];
  int endCapCount = 0;
  GetEndArc(rtbPOINT_rtbPOINTf(P[n - 1]), brush, widths[n - 1], d, endCap, &endCapCount, planeCaps);
  for (int i = 1; i < endCapCount; ++i)
    append(border->side1Points, border->side1Flags, &border->side1Count, endCap[i], 0);
  // This must precede the start cap, which is already in reading order. Entry 0 of that cap
  // repeats the side's last point and is skipped.
  reverseSide(border->side2Points, border->side2Flags, border->side2Count);
  for (int i = 1; i < startCapCount; ++i)
    append(border->side2Points, border->side2Flags, &border->side2Count, startCap[i], 0);
}
