// Joints between touching segments and the walk that welds their outlines.
#include "calligraphy/engine/segment_joints.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calligraphy/engine/bezier_curve.h"
#include "calligraphy/engine/bezier_fit.h"
#include "bezier_lines.h"
#include "calligraphy/engine/coordinate.h"
#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/linear_solvers.h"
#include "calligraphy/engine/mem_pool.h"
#include "point_utils.h"

namespace {

// About 40 units of each skeleton make up the joint region; a skeleton of 80 or less gives half.
constexpr float kJointReach = 40.0f;
constexpr float kShortSkeleton = 80.0f;
constexpr float kSharpTurnCosine = 0.5f;          // more than 120 degrees
constexpr double kReversalCosine = -0.8660254;    // more than 150 degrees
constexpr double kTinyLength = 0.0001;

uint16_t* valuesOf(stPointCbe& c) { return reinterpret_cast<uint16_t*>(c.pt); }

struct Vec {
  double x, y;
};
Vec between(Point2us from, Point2us to) {
  return {static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y};
}
double length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }
Vec unit(Vec v) {
  const double l = std::max(length(v), kTinyLength);
  return {v.x / l, v.y / l};
}
Point2us moved(Point2us p, double scale, Vec v) {
  return {CbeStoreCoordinate(p.x + scale * v.x), CbeStoreCoordinate(p.y + scale * v.y)};
}

// Index of the left side in an entry of count cubics: the head count the calculator left in the
// segment's flags, kept inside the entry.
int leftSideIndex(const stStrokeSegmentCbe* segment, int count) {
  return std::min(segment->flags >> 12, std::max(count - 1, 0));
}

// Solves a.P + x0 (a.P - a.Q) = b.P + x1 (b.P - b.Q): where the extensions of two sides beyond
// their ends meet. Returns false for parallel extensions.
bool meeting(Point2us aEnd, Point2us aInner, Point2us bEnd, Point2us bInner, double x[2]) {
  const Vec u = between(aInner, aEnd), v = between(bInner, bEnd), r = between(aEnd, bEnd);
  const double m[4] = {u.x, -v.x, u.y, -v.y};
  const double rhs[2] = {r.x, r.y};
  return Cramer(m, rhs, x) == 0;
}

// A bridge from start to end whose handles, half the gap long, continue the sides.
stPointCbe bridge(Point2us start, Vec startDirection, Point2us end, Vec endDirection) {
  const double g = length(between(start, end));
  return {{start, moved(start, 0.5 * g, unit(startDirection)),
           moved(end, 0.5 * g, unit(endDirection)), end}};
}

}  // namespace

int IsSharpCornerBetweenStrokeSegment(const stPointCbe* previous, const stPointCbe* current) {
  float ax = static_cast<float>(previous->pt[0].x) - previous->pt[3].x;
  float ay = static_cast<float>(previous->pt[0].y) - previous->pt[3].y;
  float bx = static_cast<float>(current->pt[3].x) - current->pt[0].x;
  float by = static_cast<float>(current->pt[3].y) - current->pt[0].y;
  normalized2f(&ax, &ay);
  normalized2f(&bx, &by);
  return ax * bx + ay * by > kSharpTurnCosine ? 1 : 0;
}

void CalJointRegionRatio(float* r1, float* r2, const stPointCbe* previous, const stPointCbe* current) {
  const float lp = calBezierLength(previous), lc = calBezierLength(current);
  *r1 = 1.0f - (lp > kShortSkeleton ? kJointReach / lp : 0.5f);
  *r2 = lc > kShortSkeleton ? kJointReach / lc : 0.5f;
}

int CalJointRegionRatioFromStrokes(float* r1, float* r2, stPointCbe* model,
                                   const stPointCbe* previous, const stPointCbe* current) {
  CalJointRegionRatio(r1, r2, previous, current);
  stPointCbe tail{}, head{};
  SplitCubieBezierCurve2(&tail, *r1, previous, 2);
  SplitCubieBezierCurve2(&head, *r2, current, 1);
  const int nP = std::max(static_cast<int>(calBezierLength(&tail)) / 4, 1);
  const int nC = std::max(static_cast<int>(calBezierLength(&head)) / 4, 1);
  // The fit counts its points in 16 bits; a region that would need more is not fitted.
  const long n = static_cast<long>(nP) + nC + 1;
  if (n > 0xFFFF) return 1;
  void* block = nullptr;
  const int taken = cb_malloc_new(&block, static_cast<unsigned long>(n) * 4);
  if (block == nullptr) return 1;
  auto* points = static_cast<uint16_t*>(block);
  int k = 0;
  auto sample = [&](const stPointCbe& c, int steps) {
    for (int i = 0; i < steps; ++i) {
      const float t = static_cast<float>(i) / steps;
      points[k++] = CbeStoreCoordinate(CalBezierCoordinate(t, c.pt[0].x, c.pt[1].x, c.pt[2].x, c.pt[3].x));
      points[k++] = CbeStoreCoordinate(CalBezierCoordinate(t, c.pt[0].y, c.pt[1].y, c.pt[2].y, c.pt[3].y));
    }
  };
  sample(tail, nP);
  sample(head, nC);
  points[k++] = head.pt[3].x;
  points[k++] = head.pt[3].y;
  stPointCbe fitted{};
  const int result = FitBesierCurve(points, static_cast<uint16_t>(n), &fitted);
  cb_free(static_cast<unsigned>(taken));
  if (result != 0) return 1;
  *model = fitted;
  return 0;
}

void DeformCubicBezier(stPointCbe* out, const stPointCbe* model, Point2us start, Point2us end,
                       float ax, float ay, float bx, float by) {
  const Vec d = between(model->pt[0], model->pt[3]);
  const double h2 = d.x * d.x + d.y * d.y;
  const Vec chord = between(start, end);
  stPointCbe o{{start, start, end, end}};
  for (int i = 1; i <= 2; ++i) {
    // A model whose ends coincide has no chord to measure against; its inner points then start
    // on the new start point and only the handle lengths below shape the joint.
    const Vec p = between(model->pt[0], model->pt[i]);
    const double along = h2 > 0.0 ? (p.x * d.x + p.y * d.y) / h2 : 0.0;
    const double across = h2 > 0.0 ? (d.x * p.y - d.y * p.x) / h2 : 0.0;
    o.pt[i] = {CbeStoreCoordinate(start.x + along * chord.x - across * chord.y),
               CbeStoreCoordinate(start.y + along * chord.y + across * chord.x)};
  }
  const double polygon = calBezierLength(&o);
  const bool startFlat = o.pt[1].x == o.pt[0].x && o.pt[1].y == o.pt[0].y;
  const bool endFlat = o.pt[2].x == o.pt[3].x && o.pt[2].y == o.pt[3].y;
  const double a1 = startFlat ? polygon / 3.0 : length(between(o.pt[0], o.pt[1]));
  const double a2 = endFlat ? polygon / 3.0 : length(between(o.pt[3], o.pt[2]));
  o.pt[1] = moved(o.pt[0], a1, {ax, ay});
  o.pt[2] = moved(o.pt[3], a2, {bx, by});
  *out = o;
}

void RemoveXShapeBezier(stPointCbe* cubic) {
  const Point2us* a = &cubic->pt[0];
  const Point2us* b = &cubic->pt[2];
  if (IsLineOverlapping(a, b) != 0) return;
  float ta = 0.0f, tb = 0.0f;
  if (CalIntersetionPointOfLine(&ta, &tb, a, b) != 0) return;
  const Point2us cross = moved(a[0], ta, between(a[0], a[1]));
  cubic->pt[1] = cross;
  cubic->pt[2] = cross;
}

int CalJointContour(stPointCbe* previousEntry, stPointCbe* currentEntry, int pc, int d,
                    const stStrokeSegmentCbe* previous, const stStrokeSegmentCbe* current,
                    stPointCbe* joint, double minGap) {
  const int k = (CbeGetPixelDensity() + 5) / 5;
  const Vec chordP = unit(between(previous->bezier.pt[0], previous->bezier.pt[3]));
  const Vec chordC = unit(between(current->bezier.pt[0], current->bezier.pt[3]));
  const bool reversal = chordP.x * chordC.x + chordP.y * chordC.y < kReversalCosine;
  const double cutP = std::min(k / previous->length, 1.0);
  const double cutC = std::min(k / current->length, 1.0);
  double x[2];

  // Right sides run backwards: Rq starts at the previous segment's end, Re ends at the current
  // segment's start.
  stPointCbe& rq = previousEntry[pc - 1];
  stPointCbe& re = currentEntry[d - 1];
  bool solved = meeting(rq.pt[0], rq.pt[1], re.pt[3], re.pt[2], x);
  if ((solved && x[0] < 0.0) || reversal) DivideBezier(cutP, valuesOf(rq), 0);
  if ((solved && x[1] < 0.0) || reversal) DivideBezier(1.0 - cutC, valuesOf(re), 1);
  joint[1] = bridge(re.pt[3], between(re.pt[2], re.pt[3]), rq.pt[0], between(rq.pt[1], rq.pt[0]));

  stPointCbe& lq = previousEntry[leftSideIndex(previous, pc)];
  stPointCbe& le = currentEntry[leftSideIndex(current, d)];
  solved = meeting(lq.pt[3], lq.pt[2], le.pt[0], le.pt[1], x);
  if ((solved && x[0] < 0.0) || reversal) DivideBezier(1.0 - cutP, valuesOf(lq), 1);
  if ((solved && x[1] < 0.0) || reversal) DivideBezier(cutC, valuesOf(le), 0);
  const double gap = length(between(lq.pt[3], le.pt[0]));
  if (gap < minGap) {
    joint[0] = {{lq.pt[3], lq.pt[3], le.pt[0], le.pt[0]}};
  } else {
    joint[0] = bridge(lq.pt[3], between(lq.pt[2], lq.pt[3]), le.pt[0], between(le.pt[1], le.pt[0]));
  }
  return 0;
}

int CalJointContour_new(stPointCbe* previousEntry, stPointCbe* currentEntry, int pc, int d,
                        const stStrokeSegmentCbe* previous, const stStrokeSegmentCbe* current,
                        stPointCbe* joint, double minGap) {
  const stPointCbe* sp = &previous->bezier;
  const stPointCbe* sc = &current->bezier;
  float r1 = 0.0f, r2 = 0.0f;
  stPointCbe model{};
  // Without a model cubic there is nothing to bend onto the gaps: the sharp joint needs none.
  if (IsSharpCornerBetweenStrokeSegment(sp, sc) ||
      CalJointRegionRatioFromStrokes(&r1, &r2, &model, sp, sc) != 0) {
    return CalJointContour(previousEntry, currentEntry, pc, d, previous, current, joint, minGap);
  }
  stPointCbe lq = previousEntry[leftSideIndex(previous, pc)];
  stPointCbe le = currentEntry[leftSideIndex(current, d)];
  stPointCbe rq = previousEntry[pc - 1];
  stPointCbe re = currentEntry[d - 1];
  SplitCubieBezierCurve(r1, &lq, 1);
  SplitCubieBezierCurve(r2, &le, 2);
  SplitCubieBezierCurve(1.0f - r1, &rq, 2);
  SplitCubieBezierCurve(1.0f - r2, &re, 1);

  const Vec a1 = unit(between(lq.pt[2], lq.pt[3])), b1 = unit(between(le.pt[1], le.pt[0]));
  DeformCubicBezier(&joint[0], &model, lq.pt[3], le.pt[0], static_cast<float>(a1.x),
                    static_cast<float>(a1.y), static_cast<float>(b1.x), static_cast<float>(b1.y));
  const Vec a2 = unit(between(rq.pt[1], rq.pt[0])), b2 = unit(between(re.pt[2], re.pt[3]));
  DeformCubicBezier(&joint[1], &model, rq.pt[0], re.pt[3], static_cast<float>(a2.x),
                    static_cast<float>(a2.y), static_cast<float>(b2.x), static_cast<float>(b2.y));
  reverseCubicBezier(&joint[1]);
  RemoveXShapeBezier(&joint[0]);
  RemoveXShapeBezier(&joint[1]);

  previousEntry[leftSideIndex(previous, pc)] = lq;
  currentEntry[leftSideIndex(current, d)] = le;
  previousEntry[pc - 1] = rq;
  currentEntry[d - 1] = re;
  return 0;
}

namespace {

// Output of the walk: whole outlines only. Once a value does not fit, the writer keeps what was
// closed before and refuses everything after.
class OutlineWriter {
 public:
  OutlineWriter(uint16_t* out, size_t capacity) : out_(out), capacity_(capacity) {}
  void cubic(const stPointCbe& c) {
    if (full_ || capacity_ - used_ < 8) {
      full_ = true;
      return;
    }
    std::memcpy(out_ + used_, c.pt, sizeof c.pt);
    used_ += 8;
  }
  void close() {
    if (full_ || capacity_ - used_ < 2) {
      full_ = true;
      return;
    }
    out_[used_++] = kCbMarkerX;
    out_[used_++] = kCbStrokeEndY;
    closed_ = used_;
  }
  bool full() const { return full_; }
  size_t kept() const { return full_ ? closed_ : used_; }

 private:
  uint16_t* out_;
  size_t capacity_;
  size_t used_ = 0;
  size_t closed_ = 0;
  bool full_ = false;
};

class PendingStack {
 public:
  PendingStack(stPointCbe* cubics, int capacity) : cubics_(cubics), capacity_(capacity) {}
  bool hasRoomForPair() const { return capacity_ - size_ >= 2; }
  void push(const stPointCbe& c) { cubics_[size_++] = c; }
  void popAll(OutlineWriter* w) {
    while (size_ > 0) w->cubic(cubics_[--size_]);
  }

 private:
  stPointCbe* cubics_;
  int capacity_;
  int size_ = 0;
};

struct Entry {
  stPointCbe* cubics = nullptr;
  int count = 0;
};

// Reads the entry at *position and moves past its marker; without a marker inside the list the
// entry is empty and *position moves to the end.
Entry readEntry(uint16_t* entries, size_t entryValues, size_t* position) {
  size_t p = *position;
  int n = 0;
  while (p + 2 <= entryValues) {
    if (entries[p] == kCbMarkerX && entries[p + 1] == kCbStrokeEndY) {
      Entry e{reinterpret_cast<stPointCbe*>(entries + *position), n};
      *position = p + 2;
      return e;
    }
    if (p + 8 > entryValues) break;
    p += 8;
    ++n;
  }
  *position = entryValues;
  return Entry{};
}

// Emits a segment's entry by its location: alone, all of it; first, head and left side before the
// left joint, its right side and the right joint pushed; middle, its left side and the left
// joint; last, all but the head and then the chain's pending cubics, top first.
void emit(const Entry& e, int location, int leftIndex, const stPointCbe* joint, PendingStack* stack,
          OutlineWriter* w) {
  switch (location) {
    case 4:
      for (int k = 0; k < e.count; ++k) w->cubic(e.cubics[k]);
      w->close();
      return;
    case 1:
      for (int k = 0; k <= leftIndex; ++k) w->cubic(e.cubics[k]);
      w->cubic(joint[0]);
      stack->push(e.cubics[e.count - 1]);
      stack->push(joint[1]);
      return;
    case 2:
      w->cubic(e.cubics[std::min(1, e.count - 1)]);
      w->cubic(joint[0]);
      stack->push(e.cubics[e.count - 1]);
      stack->push(joint[1]);
      return;
    case 3:
      for (int k = 1; k < e.count; ++k) w->cubic(e.cubics[k]);
      stack->popAll(w);
      w->close();
      return;
    default:
      return;
  }
}

}  // namespace

int CbeWeldSegmentOutlines(uint16_t* entries, size_t entryValues,
                           const stStrokeSegmentCbe* segments, int count, CbeJointBuilder builder,
                           double minGap, stPointCbe* joint, stPointCbe* stack, int stackCapacity,
                           uint16_t* out, size_t outCapacity, size_t* outUsed) {
  OutlineWriter writer(out, outCapacity);
  PendingStack pending(stack, stackCapacity);
  size_t position = 0;
  Entry previous;
  bool havePrevious = false;  // segment i - 1 has an outline
  int previousLocation = 0;   // as the walk treats it (see closeChain and openChain)
  // A chain that cannot be welded on (an empty entry, a full stack) is closed at the segment
  // before the break, and the segment after it starts a new chain, so that every outline drawn
  // is closed and none is lost.
  auto closeChain = [](int location) { return location == 2 ? 3 : (location == 1 ? 4 : location); };
  auto openChain = [](int location) { return location == 2 ? 1 : (location == 3 ? 4 : location); };
  for (int i = 0; i < count && !writer.full(); ++i) {
    const Entry current = readEntry(entries, entryValues, &position);
    const stStrokeSegmentCbe* c = &segments[i];
    int currentLocation = c->location;
    const stStrokeSegmentCbe* p = i > 0 ? &segments[i - 1] : nullptr;
    if (current.count == 0) {
      if (havePrevious) {
        emit(previous, closeChain(previousLocation), leftSideIndex(p, previous.count), joint,
             &pending, &writer);
      }
      havePrevious = false;
      continue;
    }
    if (!havePrevious) {
      if (i > 0) currentLocation = openChain(currentLocation);
    } else {
      const bool joined = previousLocation == 1 || previousLocation == 2;
      if (joined && !pending.hasRoomForPair()) {
        previousLocation = closeChain(previousLocation);
        currentLocation = openChain(currentLocation);
      } else if (joined) {
        builder(previous.cubics, current.cubics, previous.count, current.count, p, c, joint, minGap);
      }
      emit(previous, previousLocation, leftSideIndex(p, previous.count), joint, &pending, &writer);
    }
    if (i == count - 1 && (currentLocation == 3 || currentLocation == 4)) {
      emit(current, currentLocation, leftSideIndex(c, current.count), joint, &pending, &writer);
    }
    previous = current;
    previousLocation = currentLocation;
    havePrevious = true;
  }
  *outUsed = writer.kept();
  return writer.full() ? kCbListFull : kCbOk;
}
