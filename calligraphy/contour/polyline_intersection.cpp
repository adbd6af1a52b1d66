// Monotone chains, box and segment tests, and the chain-against-chain crossing search.
#include "calligraphy/contour/polyline_intersection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "pool_scratch.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

float crossf(float ux, float uy, float vx, float vy) { return ux * vy - uy * vx; }

bool inRange(float v, float lo, float hi) { return (v - lo) * (hi - v) >= 0.0f; }

bool rangesOverlap(float aLo, float aHi, float bLo, float bHi) {
  return inRange(aLo, bLo, bHi) || inRange(aHi, bLo, bHi) || inRange(bLo, aLo, aHi) || inRange(bHi, aLo, aHi);
}

bool samePoint(const ssTagPOINTf& a, const ssTagPOINTf& b) { return a.x == b.x && a.y == b.y; }

inline bool boxesOverlap(const Rectf& a, const Rectf& b) {
  return rangesOverlap(a.xMin, a.xMax, b.xMin, b.xMax) && rangesOverlap(a.yMin, a.yMax, b.yMin, b.yMax);
}

// Whether point r, lying on the line of a -> b, is strictly between a and b.
bool strictlyInside(const ssTagPOINTf& r, const ssTagPOINTf& a, const ssTagPOINTf& b) {
  const double ex = double(b.x) - a.x, ey = double(b.y) - a.y;
  const double squared = ex * ex + ey * ey;
  if (squared == 0.0) return false;
  const double t = ((double(r.x) - a.x) * ex + (double(r.y) - a.y) * ey) / squared;
  return t > 0.0 && t < 1.0;
}

#if defined(__GNUC__)
#define CONTOUR_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define CONTOUR_ALWAYS_INLINE inline
#endif

// is2SegmentCrossing's answer from the four end points and their four cross products (d1, d2: b0
// and b1 against a's line; d3, d4: a0 and a1 against b's line). Ordered so that the common answers
// come first: two end points on one strict side of the other's line (both cross products
// non-zero, of one sign) rule out a shared end point (which makes one of them exactly 0: for a0 ==
// b1, d3 is bx * by - by * bx) and a proper crossing, leaving only the end-point-inside tests.
CONTOUR_ALWAYS_INLINE bool crossDecision(const ssTagPOINTf& a0, const ssTagPOINTf& a1, const ssTagPOINTf& b0,
                                         const ssTagPOINTf& b1, float d1, float d2, float d3, float d4) {
  const bool oneSide = (d1 > 0.0f && d2 > 0.0f) || (d1 < 0.0f && d2 < 0.0f);
  if (!oneSide) {
    if ((d3 > 0.0f && d4 > 0.0f) || (d3 < 0.0f && d4 < 0.0f))
      return (d1 == 0.0f && strictlyInside(b0, a0, a1)) || (d2 == 0.0f && strictlyInside(b1, a0, a1));
    if (samePoint(a0, b0) || samePoint(a0, b1) || samePoint(a1, b0) || samePoint(a1, b1)) return true;
    if (d1 * d2 < 0.0f && d3 * d4 < 0.0f) return true;
    if ((d1 == 0.0f && strictlyInside(b0, a0, a1)) || (d2 == 0.0f && strictlyInside(b1, a0, a1))) return true;
  }
  return (d3 == 0.0f && strictlyInside(a0, b0, b1)) || (d4 == 0.0f && strictlyInside(a1, b0, b1));
}

// The common answer "no crossing", decided from the cross products alone and without a branch on
// their signs (which fall either way as often): the two ends of one segment strictly on one side
// of the other's line (a positive product of their two cross products, never NaN), neither end of
// the other on the first one's line. It leaves crossDecision (which finds the same) only the
// rest, including products too small to be told from 0.
CONTOUR_ALWAYS_INLINE bool commonNo(float d1, float d2, float d3, float d4) {
  return ((d1 * d2 > 0.0f) & (d3 != 0.0f) & (d4 != 0.0f)) | ((d3 * d4 > 0.0f) & (d1 != 0.0f) & (d2 != 0.0f));
}

// is2SegmentCrossing on the four end points, inlined into the searches, which test far more
// segment pairs than cross.
CONTOUR_ALWAYS_INLINE bool segmentsCross(const ssTagPOINTf& a0, const ssTagPOINTf& a1, const ssTagPOINTf& b0,
                                         const ssTagPOINTf& b1) {
  const float ax = a1.x - a0.x, ay = a1.y - a0.y, bx = b1.x - b0.x, by = b1.y - b0.y;
  const float d1 = crossf(ax, ay, b0.x - a0.x, b0.y - a0.y);
  const float d2 = crossf(ax, ay, b1.x - a0.x, b1.y - a0.y);
  const float d3 = crossf(bx, by, a0.x - b0.x, a0.y - b0.y);
  const float d4 = crossf(bx, by, a1.x - b0.x, a1.y - b0.y);
  if (commonNo(d1, d2, d3, d4)) return false;
  return crossDecision(a0, a1, b0, b1, d1, d2, d3, d4);
}

// Where found crossings go: every one is counted, those within the room are stored. A search of a
// polyline against itself orders each pair and leaves out neighbouring segments as it goes, so they
// take no room.
struct CrossingSink {
  Line_Intersection_Point* out;
  int* count;
  int capacity;
  bool self;

  void record(int s1, int s2) const {
    if (self) {
      if (s1 > s2) {
        const int t = s1;
        s1 = s2;
        s2 = t;
      }
      if (s2 - s1 == 1) return;
    }
    if (*count < capacity) out[*count] = {s1, s2};
    ++*count;
  }
};

// A point's coordinate along a chain's monotone axis, the axis fixed when compiled: the walks
// below read it at every step.
template <bool X>
float coord(const ssTagPOINTf& p) {
  return X ? p.x : p.y;
}

// Both chains monotone in the same axis: walk both from their low end, always advancing the one
// whose current segment ends first.
template <bool X, typename Sink>
void mergeWalkAlong(const ssTagPOINTf* p, const ssTagPOINTf* q, const Monotone_Chain& c1, const Monotone_Chain& c2,
                    const Sink& sink) {
  const int step1 = c1.increasing ? 1 : -1, step2 = c2.increasing ? 1 : -1;
  int g = c1.increasing ? c1.start : c1.end;
  const int gEnd = c1.increasing ? c1.end : c1.start;
  int f = c2.increasing ? c2.start : c2.end;
  const int fEnd = c2.increasing ? c2.end : c2.start;
  while (g != gEnd && f != fEnd) {
    const int l = g + step1, h = f + step2;
    if (coord<X>(p[g]) > coord<X>(q[h])) {
      // The second chain's segments that end below p[g] are passed over in one loop: while g
      // stays, each step makes the first test again, as the outer loop would.
      const float low = coord<X>(p[g]);
      f = h;
      while (f != fEnd && low > coord<X>(q[f + step2])) f += step2;
    } else if (coord<X>(q[f]) > coord<X>(p[l])) {
      // Likewise the first chain's segments that end below q[f]: while f stays, the outer loop
      // would test p[g] against q[h] first, then q[f] against the next point of the first chain.
      const float fLow = coord<X>(q[f]), hLow = coord<X>(q[h]);
      g = l;
      while (g != gEnd && !(coord<X>(p[g]) > hLow) && fLow > coord<X>(p[g + step1])) g += step1;
    } else {
      if (segmentsCross(p[g], p[l], q[f], q[h])) sink.record(g < l ? g : l, f < h ? f : h);
      if (coord<X>(q[h]) < coord<X>(p[l])) f = h;
      else g = l;
    }
  }
}

template <typename Sink>
void mergeWalk(const ssTagPOINTf* p, const ssTagPOINTf* q, const Monotone_Chain& c1, const Monotone_Chain& c2,
               const Sink& sink) {
  if (c1.xMonotone == 1) mergeWalkAlong<true>(p, q, c1, c2, sink);
  else mergeWalkAlong<false>(p, q, c1, c2, sink);
}

// Cuts a chain's index range [*a, *b] to the part that can meet [lo, hi] along its monotone axis,
// keeping the segments that enter and leave it. False when no segment is left.
template <bool X>
CONTOUR_ALWAYS_INLINE bool cutRangeAlong(const ssTagPOINTf* p, const Monotone_Chain& c, float lo, float hi, int* a, int* b) {
  *a = c.start;
  *b = c.end;
  if (c.increasing) {
    while (*a < *b && coord<X>(p[*a + 1]) < lo) ++*a;
    while (*b > *a && coord<X>(p[*b - 1]) > hi) --*b;
  } else {
    while (*b > *a && coord<X>(p[*b - 1]) < lo) --*b;
    while (*a < *b && coord<X>(p[*a + 1]) > hi) ++*a;
  }
  return *a < *b;
}
CONTOUR_ALWAYS_INLINE bool cutRange(const ssTagPOINTf* p, const Monotone_Chain& c, float lo, float hi, int* a, int* b) {
  return c.xMonotone == 1 ? cutRangeAlong<true>(p, c, lo, hi, a, b) : cutRangeAlong<false>(p, c, lo, hi, a, b);
}

void crossChains(const ssTagPOINTf* p, const ssTagPOINTf* q, const Monotone_Chain& c1, const Monotone_Chain& c2,
                 const CrossingSink& sink) {
  if (!is2RectsOverlapping(c1.bounds, c2.bounds)) return;
  if (c1.xMonotone == c2.xMonotone) {
    mergeWalk(p, q, c1, c2, sink);
    return;
  }
  int a1, b1, a2, b2;
  const Rectf& r1 = c1.bounds;
  const Rectf& r2 = c2.bounds;
  if (!cutRange(p, c1, c1.xMonotone ? r2.xMin : r2.yMin, c1.xMonotone ? r2.xMax : r2.yMax, &a1, &b1)) return;
  if (!cutRange(q, c2, c2.xMonotone ? r1.xMin : r1.yMin, c2.xMonotone ? r1.xMax : r1.yMax, &a2, &b2)) return;
  for (int i = a1; i < b1; ++i)
    for (int k = a2; k < b2; ++k)
      if (segmentsCross(p[i], p[i + 1], q[k], q[k + 1])) sink.record(i, k);
}

// Self-crossings appended to a list as crossChains finds them: each pair ordered, neighbouring
// segments left out.
struct AppendSink {
  ScratchVector<Line_Intersection_Point>* list;
  void record(int s1, int s2) const {
    if (s1 > s2) std::swap(s1, s2);
    if (s2 - s1 != 1) list->push_back({s1, s2});
  }
};

#if defined(__GNUC__)
// Four floats, and four comparisons (all bits set where true), worked on at once.
typedef float Lanes __attribute__((vector_size(16)));
typedef int LaneTests __attribute__((vector_size(16)));

// The widest block crossBlockByLanes takes, in columns.
constexpr int kLaneColumns = 8;

// commonNo on four pairs at once: bit j set where pair j is not the common "no crossing".
inline unsigned mayCross(Lanes d1, Lanes d2, Lanes d3, Lanes d4) {
  const Lanes zero = {0.0f, 0.0f, 0.0f, 0.0f};
  const LaneTests no =
      ((d1 * d2 > zero) & (d3 != zero) & (d4 != zero)) | ((d3 * d4 > zero) & (d1 != zero) & (d2 != zero));
#if defined(__SSE__)
  return ~unsigned(_mm_movemask_ps(__m128(no))) & 15u;
#else
  return unsigned((~no[0] & 1) | (~no[1] & 2) | (~no[2] & 4) | (~no[3] & 8));
#endif
}

// The block of segments [a1, b1) against [a2, b2) (at most kLaneColumns of them) of a polyline
// against itself, row by row, four columns at a time. Each lane works out one pair's cross
// products with the multiplications and subtractions of crossf, in its order (none fused), so
// they are those of the pair-by-pair loop below bit for bit; the pairs they leave open are
// decided in row order, the crossings found in the same order. Most blocks are a few segments
// square, and a row then costs one pass without a branch per pair.
template <typename Sink>
void crossBlockByLanes(const ssTagPOINTf* p, int a1, int b1, int a2, int b2, const Sink& sink) {
  constexpr int kGroups = kLaneColumns / 4;
  const int columns = b2 - a2, groups = (columns + 3) / 4;
  Lanes x0[kGroups] = {}, y0[kGroups] = {}, x1[kGroups] = {}, y1[kGroups] = {}, bx[kGroups] = {}, by[kGroups] = {};
  for (int c = 0; c < columns; ++c) {
    const ssTagPOINTf &b0 = p[a2 + c], &b1p = p[a2 + c + 1];
    x0[c / 4][c % 4] = b0.x;
    y0[c / 4][c % 4] = b0.y;
    x1[c / 4][c % 4] = b1p.x;
    y1[c / 4][c % 4] = b1p.y;
    bx[c / 4][c % 4] = b1p.x - b0.x;
    by[c / 4][c % 4] = b1p.y - b0.y;
  }
  for (int i = a1; i < b1; ++i) {
    const ssTagPOINTf a0 = p[i], a1p = p[i + 1];
    const float ax = a1p.x - a0.x, ay = a1p.y - a0.y;
    const Lanes vax = {ax, ax, ax, ax}, vay = {ay, ay, ay, ay};
    const Lanes a0x = {a0.x, a0.x, a0.x, a0.x}, a0y = {a0.y, a0.y, a0.y, a0.y};
    const Lanes a1x = {a1p.x, a1p.x, a1p.x, a1p.x}, a1y = {a1p.y, a1p.y, a1p.y, a1p.y};
    for (int g = 0; g < groups; ++g) {
      const Lanes d1 = vax * (y0[g] - a0y) - vay * (x0[g] - a0x);
      const Lanes d2 = vax * (y1[g] - a0y) - vay * (x1[g] - a0x);
      const Lanes d3 = bx[g] * (a0y - y0[g]) - by[g] * (a0x - x0[g]);
      const Lanes d4 = bx[g] * (a1y - y0[g]) - by[g] * (a1x - x0[g]);
      const int left = columns - 4 * g;
      unsigned open = mayCross(d1, d2, d3, d4) & (left >= 4 ? 15u : (1u << left) - 1u);
      for (; open != 0; open &= open - 1) {
        const int j = __builtin_ctz(open), k = a2 + 4 * g + j;
        if (crossDecision(a0, a1p, p[k], p[k + 1], d1[j], d2[j], d3[j], d4[j])) sink.record(i, k);
      }
    }
  }
}
#endif

// crossChains of a polyline against itself for chains c1 < c2. Chains monotone in different
// axes test every segment of c1's cut range against every one of c2's, row by row: the side of
// c2's point k against a segment of c1 is the same cross product for the segment ending at k and
// the one starting there, so it is computed once. The pairs tested, the arithmetic and the order
// are crossChains', so the crossings are too.
template <typename Sink>
void crossChainsSelf(const ssTagPOINTf* p, const Monotone_Chain& c1, const Monotone_Chain& c2, const Sink& sink,
                     bool boxesKnownToOverlap = false) {
  if (!boxesKnownToOverlap && !boxesOverlap(c1.bounds, c2.bounds)) return;
  if (c1.xMonotone == c2.xMonotone) {
    mergeWalk(p, p, c1, c2, sink);
    return;
  }
  int a1, b1, a2, b2;
  const Rectf& r1 = c1.bounds;
  const Rectf& r2 = c2.bounds;
  if (!cutRange(p, c1, c1.xMonotone ? r2.xMin : r2.yMin, c1.xMonotone ? r2.xMax : r2.yMax, &a1, &b1)) return;
  if (!cutRange(p, c2, c2.xMonotone ? r1.xMin : r1.yMin, c2.xMonotone ? r1.xMax : r1.yMax, &a2, &b2)) return;
#if defined(__GNUC__)
  if (b2 - a2 <= kLaneColumns) {
    crossBlockByLanes(p, a1, b1, a2, b2, sink);
    return;
  }
#endif
  for (int i = a1; i < b1; ++i) {
    const ssTagPOINTf a0 = p[i], a1p = p[i + 1];
    const float ax = a1p.x - a0.x, ay = a1p.y - a0.y;
    float side = crossf(ax, ay, p[a2].x - a0.x, p[a2].y - a0.y);
    for (int k = a2; k < b2; ++k) {
      const ssTagPOINTf& b0 = p[k];
      const ssTagPOINTf& b1p = p[k + 1];
      const float d1 = side;
      const float d2 = crossf(ax, ay, b1p.x - a0.x, b1p.y - a0.y);
      side = d2;
      const float bx = b1p.x - b0.x, by = b1p.y - b0.y;
      const float d3 = crossf(bx, by, a0.x - b0.x, a0.y - b0.y);
      const float d4 = crossf(bx, by, a1p.x - b0.x, a1p.y - b0.y);
      if (commonNo(d1, d2, d3, d4)) continue;
      if (crossDecision(a0, a1p, b0, b1p, d1, d2, d3, d4)) sink.record(i, k);
    }
  }
}

// Crossings found chain pair by chain pair, in any order of the pairs, put back into the order of
// the loop over all pairs (first chain, then second chain, each pair's crossings as found).
// Sorting the pairs that crossed is far cheaper than sorting every pair that was compared.
class FoundCrossings {
 public:
  // Where the crossings of a chain pair are appended, before its group is closed.
  ScratchVector<Line_Intersection_Point>* list() { return &crossings_; }
  int size() const { return int(crossings_.size()); }

  // Closes the group of chains first < second: the crossings appended from begin on that keep
  // says to keep.
  template <typename Keep>
  void close(int first, int second, int begin, Keep keep) {
    int end = begin;
    for (int k = begin; k < int(crossings_.size()); ++k)
      if (keep(crossings_[size_t(k)])) crossings_[size_t(end++)] = crossings_[size_t(k)];
    crossings_.resize(size_t(end));
    if (end > begin) groups_.push_back({first, second, begin, end});
  }
  void close(int first, int second, int begin) {
    if (int(crossings_.size()) > begin) groups_.push_back({first, second, begin, int(crossings_.size())});
  }

  // Visits the crossings in the order of the loop over all pairs. The pairs are put in that order
  // by two counting passes over chain numbers (below chains): by second chain, then, keeping
  // that order, by first.
  template <typename Visit>
  void inSearchOrder(int chains, Visit visit) {
    ScratchVector<Group> bySecond(groups_.size());
    countingPass(groups_, bySecond, chains, [](const Group& g) { return g.second; });
    countingPass(bySecond, groups_, chains, [](const Group& g) { return g.first; });
    for (const Group& g : groups_)
      for (int k = g.begin; k < g.end; ++k) visit(crossings_[size_t(k)]);
  }

 private:
  struct Group {
    int first, second, begin, end;
  };
  template <typename Key>
  static void countingPass(const ScratchVector<Group>& from, ScratchVector<Group>& to, int keys, Key key) {
    ScratchVector<int> start(size_t(keys) + 1, 0);
    for (const Group& g : from) ++start[size_t(key(g)) + 1];
    for (int k = 0; k < keys; ++k) start[size_t(k) + 1] += start[size_t(k)];
    for (const Group& g : from) to[size_t(start[size_t(key(g))]++)] = g;
  }
  ScratchVector<Line_Intersection_Point> crossings_;
  ScratchVector<Group> groups_;
};

// Chains whose bounds are not all finite cannot be ordered by their left edge.
bool finiteBounds(const Monotone_Chain* chains, int n) {
  for (int i = 0; i < n; ++i) {
    const Rectf& r = chains[i].bounds;
    if (!std::isfinite(r.xMin) || !std::isfinite(r.xMax) || !std::isfinite(r.yMin) || !std::isfinite(r.yMax))
      return false;
  }
  return true;
}

// The chains' order for the sweep: by left edge.
ScratchVector<int> byLeftEdge(const Monotone_Chain* chains, int n) {
  ScratchVector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[size_t(i)] = i;
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return chains[a].bounds.xMin < chains[b].bounds.xMin; });
  return order;
}

// Two chains whose y ranges lie further apart than this never overlap under
// is2RectsOverlapping: each of its range tests multiplies two differences of opposite signs that
// are then at least this large, so the product is negative and too large to round to zero.
constexpr double kApartInY = 1e-18;

// Chains whose bounds overlap exactly also overlap under is2RectsOverlapping when no coordinate
// reaches this: an end of one range lies within the other, so its two differences are of one
// sign (or zero) and their product, below 4e36, neither overflows nor turns into NaN.
constexpr float kModerate = 1e18f;

bool moderateBounds(const Monotone_Chain* chains, int n) {
  for (int i = 0; i < n; ++i) {
    const Rectf& r = chains[i].bounds;
    if (!(std::fabs(r.xMin) < kModerate && std::fabs(r.xMax) < kModerate && std::fabs(r.yMin) < kModerate &&
          std::fabs(r.yMax) < kModerate))
      return false;
  }
  return true;
}

// The self-crossings of the chain pairs whose boxes overlap, visited in the order of the loop
// over all pairs (i < j) that checks every pair's boxes; returns their number. Chains sorted by
// their left edge are swept once, so only chains overlapping in x are compared (whatever the
// order of chains with equal left edges, the same pairs are); a scribble's chains overlap each
// other far more often than they cross, so the crossings found are put in that order rather than
// the pairs.
template <typename Visit>
int sweepSelfCrossings(const ssTagPOINTf* points, const Monotone_Chain* chains, int n, Visit visit) {
  struct Swept {
    float xMin, xMax;
    double yLo, yHi;
    int chain;
  };
  const ScratchVector<int> order = byLeftEdge(chains, n);
  const bool moderate = moderateBounds(chains, n);
  ScratchVector<Swept> swept(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const Rectf& r = chains[order[size_t(k)]].bounds;
    swept[size_t(k)] = {r.xMin, r.xMax, std::min(double(r.yMin), double(r.yMax)),
                        std::max(double(r.yMin), double(r.yMax)), order[size_t(k)]};
  }
  FoundCrossings found;
  const AppendSink sink{found.list()};
  for (int a = 0; a < n; ++a) {
    const Swept& sa = swept[size_t(a)];
    for (int b = a + 1; b < n && swept[size_t(b)].xMin <= sa.xMax; ++b) {
      const Swept& sb = swept[size_t(b)];
      if (sb.yLo - sa.yHi > kApartInY || sa.yLo - sb.yHi > kApartInY) continue;
      const std::pair<int, int> pair = std::minmax(sa.chain, sb.chain);
      const int begin = found.size();
      // The sweep's order puts sb's left edge within sa's x range; the box test is needed only
      // where the y ranges do not overlap exactly (or coordinates are huge).
      const bool overlap = moderate && sb.yLo <= sa.yHi && sa.yLo <= sb.yHi;
      crossChainsSelf(points, chains[pair.first], chains[pair.second], sink, overlap);
      found.close(pair.first, pair.second, begin);
    }
  }
  found.inSearchOrder(n, visit);
  return found.size();
}

}  // namespace

void getMonotoneChain(const ssTagPOINTf* points, int count, Monotone_Chain* chains, int* chainCount) {
  if (count < 2) return;
  *chainCount = 0;
  int start = 0;
  bool xMono = true, yMono = true;
  float dx = 0.0f, dy = 0.0f;
  int rememberedX = 0, rememberedIncreasing = 0;
  auto emit = [&](int end, int xMonotone, int increasing) {
    Monotone_Chain c;
    c.start = start;
    c.end = end;
    c.xMonotone = xMonotone;
    c.increasing = increasing;
    const ssTagPOINTf& lo = increasing ? points[start] : points[end];
    const ssTagPOINTf& hi = increasing ? points[end] : points[start];
    float otherMin = xMonotone ? points[start].y : points[start].x, otherMax = otherMin;
    for (int i = start + 1; i <= end; ++i) {
      const float v = xMonotone ? points[i].y : points[i].x;
      if (v < otherMin) otherMin = v;
      if (v > otherMax) otherMax = v;
    }
    if (xMonotone) c.bounds = {lo.x, hi.x, otherMax, otherMin};
    else c.bounds = {otherMin, otherMax, hi.y, lo.y};
    chains[(*chainCount)++] = c;
  };
  for (int i = 1; i < count; ++i) {
    const float sx = points[i].x - points[i - 1].x, sy = points[i].y - points[i - 1].y;
    if (xMono) {
      if (sx * dx < 0.0f) {
        xMono = false;
        rememberedX = 1;
        rememberedIncreasing = dx > 0.0f;
      } else {
        dx += sx;
      }
    }
    if (yMono) {
      if (sy * dy < 0.0f) {
        yMono = false;
        rememberedX = 0;
        rememberedIncreasing = dy > 0.0f;
      } else {
        dy += sy;
      }
    }
    if (!xMono && !yMono) {
      emit(i - 1, rememberedX, rememberedIncreasing);
      start = i - 1;
      xMono = yMono = true;
      dx = sx;
      dy = sy;
    }
  }
  if (yMono) emit(count - 1, 0, dy > 0.0f);
  else if (xMono) emit(count - 1, 1, dx > 0.0f);
  else emit(count - 1, rememberedX, rememberedIncreasing);
}

bool is2RectsOverlapping(Rectf a, Rectf b) { return boxesOverlap(a, b); }

bool is2SegmentCrossing(const ssTagPOINTf* p, int i, int j, const ssTagPOINTf* q, int k, int l) {
  return segmentsCross(p[i], p[j], q[k], q[l]);
}


void getCrossPointBetween2MonotoneChain(const ssTagPOINTf* p, const ssTagPOINTf* q, const Monotone_Chain& c1,
                                        const Monotone_Chain& c2, Line_Intersection_Point* out, int* count,
                                        int capacity) {
  crossChains(p, q, c1, c2, CrossingSink{out, count, capacity, false});
}

int getLineSelfIntersectPoint(const ssTagPOINTf* points, int count, Line_Intersection_Point* out, int* outCount,
                              int capacity) {
  *outCount = 0;
  if (count < 2) return 0;
  PoolScratch scratch;
  Monotone_Chain* chains = scratch.take<Monotone_Chain>(unsigned(count));
  int chainCount = 0;
  getMonotoneChain(points, count, chains, &chainCount);
  int found = 0;
  if (finiteBounds(chains, chainCount)) {
    found = sweepSelfCrossings(points, chains, chainCount, [&](const Line_Intersection_Point& c) {
      if (found < capacity) out[found] = c;
      ++found;
    });
  } else {
    const CrossingSink sink{out, &found, capacity, true};
    for (int i = 0; i < chainCount; ++i)
      for (int j = i + 1; j < chainCount; ++j) crossChains(points, points, chains[i], chains[j], sink);
  }
  *outCount = found < capacity ? found : capacity;
  return found;
}

ScratchVector<Line_Intersection_Point> getAllLineSelfIntersectPoints(const ssTagPOINTf* points, int count) {
  ScratchVector<Line_Intersection_Point> all;
  if (count < 2) return all;
  PoolScratch scratch;
  Monotone_Chain* chains = scratch.take<Monotone_Chain>(unsigned(count));
  int chainCount = 0;
  getMonotoneChain(points, count, chains, &chainCount);
  if (finiteBounds(chains, chainCount)) {
    sweepSelfCrossings(points, chains, chainCount, [&](const Line_Intersection_Point& c) { all.push_back(c); });
    return all;
  }
  scratch.release();
  int stored = 0;
  all.resize(static_cast<size_t>(2 * count));
  const int found = getLineSelfIntersectPoint(points, count, all.data(), &stored, int(all.size()));
  if (found > stored) {
    all.resize(static_cast<size_t>(found));
    getLineSelfIntersectPoint(points, count, all.data(), &stored, found);
  }
  all.resize(static_cast<size_t>(stored));
  return all;
}

std::vector<Line_Intersection_Point> getLineLocalSelfIntersectPoint(const ssTagPOINTf* points, int count,
                                                                     int nearSpan, int farSpan) {
  std::vector<Line_Intersection_Point> local;
  auto wanted = [&](const Line_Intersection_Point& c) {
    return c.segment2 - c.segment1 <= nearSpan || c.segment2 - c.segment1 >= farSpan;
  };
  if (count < 2) return local;
  PoolScratch scratch;
  Monotone_Chain* chains = scratch.take<Monotone_Chain>(unsigned(count));
  int chainCount = 0;
  getMonotoneChain(points, count, chains, &chainCount);
  if (!finiteBounds(chains, chainCount)) {  // the plain search, filtered
    ScratchVector<Line_Intersection_Point> all(static_cast<size_t>(2 * count));
    int stored = 0;
    const int found = getLineSelfIntersectPoint(points, count, all.data(), &stored, int(all.size()));
    if (found > stored) {
      all.resize(static_cast<size_t>(found));
      getLineSelfIntersectPoint(points, count, all.data(), &stored, found);
    }
    for (int k = 0; k < stored; ++k)
      if (wanted(all[size_t(k)])) local.push_back(all[size_t(k)]);
    return local;
  }
  // Each segment's chain (consecutive chains share their joint point, not a segment).
  const int segments = count - 1;
  ScratchVector<int> chainOf(static_cast<size_t>(segments), 0);
  for (int c = 0; c < chainCount; ++c)
    for (int s = chains[c].start; s < chains[c].end && s < segments; ++s) chainOf[size_t(s)] = c;
  // The chain pairs holding a wanted segment pair; a chain is never searched against itself.
  // Near pairs come with the first chain never decreasing, so a pair is new unless its second
  // chain was last paired with this same first chain.
  ScratchVector<std::pair<int, int>> pairs, far;
  ScratchVector<int> pairedWith(static_cast<size_t>(chainCount), -1);
  for (int s1 = 0; s1 < segments; ++s1) {
    const int a = chainOf[size_t(s1)];
    for (int s2 = s1 + 2; s2 < segments && s2 - s1 <= nearSpan; ++s2) {
      const int b = chainOf[size_t(s2)];
      if (b == a || pairedWith[size_t(b)] == a) continue;
      pairedWith[size_t(b)] = a;
      pairs.push_back({a, b});
    }
    for (int s2 = std::max(s1 + std::max(farSpan, nearSpan + 1), s1 + 2); s2 < segments; ++s2)
      if (chainOf[size_t(s2)] != a) far.push_back({a, chainOf[size_t(s2)]});
  }
  // The few pairs around the ends, unless already there (near pairs are grouped by first chain).
  std::sort(far.begin(), far.end());
  far.erase(std::unique(far.begin(), far.end()), far.end());
  const size_t nearCount = pairs.size();
  for (const std::pair<int, int>& f : far) {
    auto from = std::lower_bound(pairs.begin(), pairs.begin() + std::ptrdiff_t(nearCount), std::make_pair(f.first, -1),
                                 [](const std::pair<int, int>& l, const std::pair<int, int>& r) { return l.first < r.first; });
    bool known = false;
    for (auto it = from; it != pairs.begin() + std::ptrdiff_t(nearCount) && it->first == f.first; ++it)
      known = known || it->second == f.second;
    if (!known) pairs.push_back(f);
  }
  // The sweep compares two chains when the later one by left edge starts at or before the earlier
  // one's right edge; the same sort gives the same order, ties included.
  const ScratchVector<int> order = byLeftEdge(chains, chainCount);
  ScratchVector<int> position(static_cast<size_t>(chainCount));
  for (int k = 0; k < chainCount; ++k) position[size_t(order[size_t(k)])] = k;
  FoundCrossings found;
  const AppendSink sink{found.list()};
  for (const std::pair<int, int>& pair : pairs) {
    const Monotone_Chain &c1 = chains[pair.first], &c2 = chains[pair.second];
    const bool firstEarlier = position[size_t(pair.first)] < position[size_t(pair.second)];
    const Monotone_Chain &earlier = firstEarlier ? c1 : c2, &later = firstEarlier ? c2 : c1;
    if (!(later.bounds.xMin <= earlier.bounds.xMax) || !is2RectsOverlapping(c1.bounds, c2.bounds)) continue;
    const int begin = found.size();
    crossChainsSelf(points, c1, c2, sink);
    found.close(pair.first, pair.second, begin, wanted);
  }
  local.reserve(size_t(found.size()));
  found.inSearchOrder(chainCount, [&](const Line_Intersection_Point& c) { local.push_back(c); });
  return local;
}

int get2LinesIntersectPoint(const ssTagPOINTf* p, int pCount, const ssTagPOINTf* q, int qCount,
                            Line_Intersection_Point* out, int* outCount, int capacity) {
  *outCount = 0;
  if (pCount < 2 || qCount < 2) return 0;
  PoolScratch scratch;
  Monotone_Chain* chains1 = scratch.take<Monotone_Chain>(unsigned(pCount));
  Monotone_Chain* chains2 = scratch.take<Monotone_Chain>(unsigned(qCount));
  int n1 = 0, n2 = 0;
  getMonotoneChain(p, pCount, chains1, &n1);
  getMonotoneChain(q, qCount, chains2, &n2);
  int found = 0;
  const CrossingSink sink{out, &found, capacity, false};
  for (int i = 0; i < n1; ++i)
    for (int j = 0; j < n2; ++j) crossChains(p, q, chains1[i], chains2[j], sink);
  *outCount = found < capacity ? found : capacity;
  return found;
}
