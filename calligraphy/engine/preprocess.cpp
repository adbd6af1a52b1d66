// Resampling of handwriting strokes.
#include "preprocess.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "calligraphy/engine/coordinate.h"
#include "calligraphy/engine/engine_block.h"
#include "matrix.h"
#include "calligraphy/engine/mem_pool.h"
#include "point_utils.h"
#include "point_writer.h"

namespace {

// Passed as the curve threshold, it lies beyond every 16-bit coordinate distance (at most 65535),
// so resampleInto fills each gap wider than the step linearly.
constexpr unsigned kNoCurveFill = std::numeric_limits<unsigned>::max();
// Fixed-step resampling of PreProc2 and InterpolatePointsDirect, in pixels.
constexpr unsigned kFixedMinGap = 2;
constexpr unsigned kFixedStep = 4;

// Views a flat x, y, x, y list as points; index i of the result is values 2i and 2i + 1 of the
// list.
const Point2us* asPoints(const uint16_t* list) { return reinterpret_cast<const Point2us*>(list); }

// The larger of the two axis distances: (10, 10) to (13, 17) gives 7. Widening to int first lets
// the differences go negative.
int chebyshev(Point2us a, Point2us b) {
  return std::max(std::abs(int{a.x} - int{b.x}), std::abs(int{a.y} - int{b.y}));
}

float length2f(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

// The sums are taken in unsigned, so two large coordinates do not wrap at 16 bits; halves round
// down, so 3 and 6 give 4.
Point2us mid(Point2us a, Point2us b) {
  return {static_cast<uint16_t>((unsigned{a.x} + b.x) / 2),
          static_cast<uint16_t>((unsigned{a.y} + b.y) / 2)};
}

// Calls strokeFn(points, n) for every run of points among the first pairCount pairs; marker
// pairs only separate the runs. Stops early when strokeFn returns false.
template <typename StrokeFn>
void forEachStroke(const uint16_t* in, unsigned pairCount, StrokeFn strokeFn) {
  const Point2us* p = asPoints(in);
  unsigned i = 0;
  while (i < pairCount) {
    if (IsCbMarker(p[i])) {
      ++i;
      continue;
    }
    // A run found here holds at least one point, so strokeFn is not called with n = 0, even for
    // adjacent markers or an empty list.
    const unsigned start = i;
    while (i < pairCount && !IsCbMarker(p[i])) ++i;
    if (!strokeFn(p + start, i - start)) return;
  }
}

// The pixel density that the curve fill measures its sampling with; at least 1 so that an
// unset block cannot divide by 0.
double curveDensity() {
  const uint16_t d = CbeGetPixelDensity();
  return d == 0 ? 1.0 : d;
}

// Cubic from a to p sampled at 0, h, 2h, ...: the fill of a gap too wide for a straight line.
void curveFill(const Point2us* p, int n, int anchor, int next, int dist, CbePointWriter& w) {
  const Point2us a = p[anchor], b = p[next];
  const Point2us m = mid(a, b);
  const bool first = anchor == 0;
  const bool hasQ = anchor + 2 <= n - 1;
  // Handles left on the ends give a straight line; a stroke of only two points keeps them there,
  // having no neighbour to bend toward.
  double c1x = a.x, c1y = a.y, c2x = b.x, c2y = b.y;
  if (hasQ) {
    const Point2us pq = mid(b, p[anchor + 2]);
    if (!first) {
      c1x = a.x + 0.6 * (m.x - a.x);
      c1y = a.y + 0.6 * (m.y - a.y);
      c2x = b.x + (static_cast<double>(m.x) - pq.x);
      c2y = b.y + (static_cast<double>(m.y) - pq.y);
    } else {
      c1x = c2x = b.x + 0.2 * (static_cast<double>(m.x) - pq.x);
      c1y = c2y = b.y + 0.2 * (static_cast<double>(m.y) - pq.y);
    }
  } else if (!first) {
    c1x = c2x = a.x + 0.2 * (m.x - a.x);
    c1y = c2y = a.y + 0.2 * (m.y - a.y);
  }
  // A gap of 57 at density 38 gives q = 4: samples at t = 0, 0.25, 0.5 and 0.75. The end b is left
  // out because it becomes the next anchor and is written then.
  const double q = 2.0 * dist / curveDensity() + 1.0;
  const int k = static_cast<int>(q);
  const double h = 1.0 / q;
  for (int i = 0; i < k; ++i) {
    const double t = i * h, s = 1.0 - t;
    const double b0 = s * s * s, b1 = 3.0 * t * s * s, b2 = 3.0 * t * t * s, b3 = t * t * t;
    const double x = b0 * a.x + b1 * c1x + b2 * c2x + b3 * b.x;
    const double y = b0 * a.y + b1 * c1y + b2 * c2y + b3 * b.y;
    if (!w.put(CbeStoreCoordinate(x), CbeStoreCoordinate(y))) return;
  }
}

// Points from a toward b every step pixels along the major axis while more than step short of b,
// the other coordinate on the line a-b; the first is a itself.
void linearFill(Point2us a, Point2us b, int dist, unsigned step, CbePointWriter& w) {
  const int dx = int{b.x} - a.x, dy = int{b.y} - a.y;
  const bool alongX = std::abs(dx) >= std::abs(dy);
  const int major = alongX ? dx : dy, minor = alongX ? dy : dx;
  const int sign = major < 0 ? -1 : 1;
  // From (0, 0) to (10, 5) with step 4 this writes (0, 0) and (4, 2), then stops, since 10 - 8 is
  // not above 4. The caller comes here only with dist above step, so the division by the major
  // length cannot be by 0.
  for (long t = 0; dist - t > static_cast<long>(step); t += step) {
    const long along = sign * t;
    const long across = minor * t / std::abs(major);
    const long x = a.x + (alongX ? along : across);
    const long y = a.y + (alongX ? across : along);
    if (!w.put(static_cast<uint16_t>(x), static_cast<uint16_t>(y))) return;
  }
}

// The point that lengthens a stroke that resampled to only two points before its final anchor f,
// away from f in the direction of the stroke's last input point z.
Point2us extensionPoint(Point2us f, Point2us z, unsigned b) {
  // Clamps at 0, since an unsigned subtraction near the canvas edge would wrap to a huge
  // coordinate: 3 moved back by 12 gives 0.
  auto back = [b](uint16_t v) { return static_cast<uint16_t>(v <= b ? 0 : v - b); };
  auto ahead = [](uint16_t v, unsigned by) { return static_cast<uint16_t>(v + by); };
  if (f.y < z.y) {
    const uint16_t x = f.x < z.x ? ahead(f.x, b) : (f.x == z.x ? f.x : back(f.x));
    return {x, ahead(f.y, b)};
  }
  if (f.y > z.y) {
    const uint16_t x = f.x < z.x ? ahead(f.x, 4) : (f.x == z.x ? f.x : back(f.x));
    return {x, back(f.y)};
  }
  if (f.x < z.x) return {ahead(f.x, b), f.y};
  if (f.x > z.x) return {back(f.x), f.y};
  // Reached when f and z coincide, as they do whenever the last input point became the final
  // anchor; with no direction to follow, the point goes diagonally.
  return {ahead(f.x, 4), ahead(f.y, 4)};
}

// Walks from anchor to anchor: a point at least minGap from the current anchor closes the gap and
// becomes the next anchor. Each gap writes its start but not its end, so no anchor is written
// twice, and the final one is written after the loop.
void resampleInto(const Point2us* p, int n, unsigned minGap, unsigned step, unsigned maxLinear,
                  CbePointWriter& w) {
  if (n <= 0) return;
  // A step of 0 (a density of 0 handed in) would fill a gap with endless points.
  if (step == 0) step = 1;
  // The writer may already hold earlier strokes, so the short-stroke tests below need the count
  // relative to this start.
  const unsigned before = w.count;
  int anchor = 0;
  for (int k = 1; k < n && !w.full; ++k) {
    const int dist = chebyshev(p[anchor], p[k]);
    const unsigned d = static_cast<unsigned>(dist);
    if (d < minGap) continue;
    // With minGap 6, step 12 and maxLinear 57, a gap of 8 writes the anchor alone, 30 is filled
    // linearly with two points and 60 gets the curve. A gap of exactly 57 meets neither strict
    // comparison and also writes the anchor alone.
    if (d > step && d < maxLinear) {
      linearFill(p[anchor], p[k], dist, step, w);
    } else if (d > maxLinear) {
      curveFill(p, n, anchor, k, dist, w);
    } else {
      w.put(p[anchor]);
    }
    anchor = k;
  }
  const Point2us f = p[anchor];
  const unsigned emitted = w.count - before;
  w.put(f);
  // No gap was closed, so the stroke shrank to one point; a second one, step away on both axes,
  // gives it a length.
  if (emitted == 0) {
    w.put(static_cast<uint16_t>(f.x + step), static_cast<uint16_t>(f.y + step));
  } else if (emitted == 2) {
    w.put(extensionPoint(f, p[n - 1], step));
  }
}

// Rounds up so that a small nonzero density does not yield a distance of 0: ceilDiv(5, 10) is 1.
// Only a = 0 gives 0, and b must not be 0.
unsigned ceilDiv(unsigned a, unsigned b) { return (a + b - 1) / b; }

// One writer serves all the strokes, so the output bound applies to the list as a whole; a full
// writer ends the iteration.
uint16_t resampleAll(const uint16_t* in, unsigned pairCount, unsigned minGap, unsigned step,
                     unsigned maxLinear, uint16_t* out, uint16_t* outCount) {
  CbePointWriter w(out);
  forEachStroke(in, pairCount, [&](const Point2us* p, unsigned n) {
    resampleInto(p, static_cast<int>(n), minGap, step, maxLinear, w);
    w.strokeEnd();
    return !w.full;
  });
  *outCount = static_cast<uint16_t>(w.count);
  return w.result();
}

uint16_t scaledResample(uint16_t* in, unsigned pairCount, unsigned d, unsigned minGap,
                        unsigned step, unsigned maxLinear, uint16_t* out, uint16_t* outCount) {
  CbePointWriter w(out);
  forEachStroke(in, pairCount, [&](const Point2us* points, unsigned n) {
    auto* stroke = const_cast<uint16_t*>(reinterpret_cast<const uint16_t*>(points));
    uint16_t minX, minY, maxX, maxY;
    CbeCalBoundingBox(stroke, n, &minX, &minY, &maxX, &maxY);
    const int extent = std::max(int{maxX} - minX, int{maxY} - minY);
    // At d = 38 an extent of 100 gives s = 2.28, which enlarges the stroke to 228. Extents of 0
    // and 1 keep the scale 1, which also avoids dividing by 0.
    const float s = extent >= 2 ? 6.0f * static_cast<float>(d) / static_cast<float>(extent) : 1.0f;
    stMatrix3x3Cbe m;
    IdentityMatrix(&m);
    // Scaling about the minimum corner keeps that corner in place, so no coordinate of the stroke
    // drops below it.
    MatrixDoScaleWithCenter(&m, minX, minY, s, s);
    ApplyMatrix(stroke, static_cast<long>(n) * 4, &m);

    // Marks where this stroke's output begins, so that scaling back touches only its own pairs.
    // That must happen before strokeEnd, or the closing marker would be scaled as a point.
    const unsigned first = w.count;
    resampleInto(points, static_cast<int>(n), minGap, step, maxLinear, w);
    IdentityMatrix(&m);
    MatrixDoScaleWithCenter(&m, minX, minY, 1.0 / s, 1.0 / s);
    ApplyMatrix(out + 2 * first, static_cast<long>(w.count - first) * 4, &m);
    w.strokeEnd();
    return !w.full;
  });
  *outCount = static_cast<uint16_t>(w.count);
  return w.result();
}

}  // namespace

uint16_t CbePreProc_New(const uint16_t* in, unsigned pairCount, int pixelDensity, uint16_t* out,
                        uint16_t* outCount) {
  // A density below 1 would make every step infinitely long; the engine never sets one.
  const float d = pixelDensity < 1 ? 1.0f : static_cast<float>(pixelDensity);
  // At density 38 the walk is 15.2 and the spacing 30.4.
  const float walk = 0.4f * d;     // Chebyshev distance walked before a point is placed
  const float spacing = 0.8f * d;  // distance between placed points
  CbePointWriter w(out);
  forEachStroke(in, pairCount, [&](const Point2us* p, unsigned n) {
    if (n <= 2) {
      for (unsigned k = 0; k < n; ++k) w.put(p[k]);
    } else {
      // The start of the current curve: the first input point, later the midpoint where the
      // previous curve ended, so consecutive curves join.
      Point2us a = p[0];
      uint16_t walked = 0;  // 16-bit, as the walk has always counted
      for (unsigned k = 1; k <= n - 2 && !w.full; ++k) {
        const Point2us c = p[k];
        // Adds the distance from the curve's start, not from the previous input point: points 6
        // and then 10 away from a count as 16, enough at density 38.
        walked = static_cast<uint16_t>(walked + chebyshev(a, c));
        const bool last = k == n - 2;
        // The last inner point is drawn however short the walk, otherwise the end of the stroke
        // would be lost.
        if (static_cast<float>(walked) < walk && !last) continue;
        const Point2us m = mid(c, p[k + 1]);
        const float ca = length2f(static_cast<float>(c.x) - a.x, static_cast<float>(c.y) - a.y);
        const float mc = length2f(static_cast<float>(m.x) - c.x, static_cast<float>(m.y) - c.y);
        const float length = (ca + mc) / spacing;
        if (length > 1.0f) {
          // A length of 2.5 gives steps = 2 and three points, at dj = 0, 1/3 and 2/3. The end m is
          // left to the next curve or to the closing put.
          const unsigned steps = static_cast<unsigned>(length);
          for (unsigned j = 0; j <= steps; ++j) {
            const float dj = static_cast<float>(j) / static_cast<float>(steps + 1);
            const float e = 1.0f - dj;
            // The weights e, dj * e and dj * dj add up to 1; at dj = 0.5 they are 0.5, 0.25 and
            // 0.25. The result is a quadratic curve from a to m whose control point lies halfway
            // between a and c.
            const float x = e * a.x + dj * e * c.x + dj * dj * m.x;
            const float y = e * a.y + dj * e * c.y + dj * dj * m.y;
            if (!w.put(CbeStoreCoordinate(x), CbeStoreCoordinate(y))) break;
          }
        } else {
          w.put(a);
          w.put(c);
        }
        if (last) {
          w.put(m);
        } else {
          a = m;
          walked = 0;
        }
      }
    }
    w.strokeEnd();
    return !w.full;
  });
  *outCount = static_cast<uint16_t>(w.count);
  return w.result();
}

uint16_t CbePreProc4LittleStroke(const uint16_t* in, unsigned pairCount, int pixelDensity,
                                 uint16_t* out, uint16_t* outCount) {
  // A negative density becomes 0 before the conversion, which would otherwise turn it into a huge
  // unsigned value.
  const unsigned six = 6u * static_cast<unsigned>(pixelDensity < 0 ? 0 : pixelDensity);
  return resampleAll(in, pairCount, ceilDiv(six, 40), ceilDiv(six, 20), ceilDiv(six, 4), out,
                     outCount);
}

uint16_t CbePreProc(uint16_t* in, unsigned pairCount, unsigned pixelDensity, uint16_t* out,
                    uint16_t* outCount) {
  const unsigned d = pixelDensity;
  // At d = 38 these are 4, 4 and 19, applied to the stroke after its enlargement.
  return scaledResample(in, pairCount, d, ceilDiv(d, 10), ceilDiv(d, 10), ceilDiv(d, 2), out,
                        outCount);
}

uint16_t CbePreProcForTTH(uint16_t* in, unsigned pairCount, unsigned pixelDensity, uint16_t* out,
                          uint16_t* outCount) {
  const unsigned d = pixelDensity;
  // At d = 38 these are 18, 36 and 53.
  return scaledResample(in, pairCount, d, ceilDiv(6 * d, 13), ceilDiv(12 * d, 13),
                        ceilDiv(18 * d, 13), out, outCount);
}

// Takes the whole input as a single stroke: it must hold no marker pairs, and no closing marker is
// added.
uint16_t ResampleStroke(const uint16_t* stroke, int n, unsigned minGap, unsigned step,
                        unsigned maxLinear, uint16_t* out, uint16_t* outCount, unsigned room) {
  CbePointWriter w(out, room);
  resampleInto(asPoints(stroke), n, minGap, step, maxLinear, w);
  *outCount = static_cast<uint16_t>(w.count);
  return w.result();
}

uint16_t TruncateStroke(const uint16_t* in, unsigned pairCount, int /*ignored*/, uint16_t* out,
                        uint16_t* outCount) {
  CbePointWriter w(out);
  unsigned points = 0;
  forEachStroke(in, pairCount, [&](const Point2us* p, unsigned n) {
    // The put is part of the loop condition, so a point that did not fit is not counted.
    for (unsigned k = 0; k < n && w.put(p[k]); ++k) ++points;
    w.strokeEnd();
    return !w.full;
  });
  *outCount = static_cast<uint16_t>(points);
  return w.result();
}

uint16_t PreProc2(const uint16_t* in, unsigned pairCount, int ignored, float* scale, uint16_t* out,
                  uint16_t* outCount) {
  // Written as a negation so that a NaN scale also goes the undoubled way; *scale is left as it
  // was.
  if (!(*scale > 0.0001f)) return InterpolatePointsDirect(in, pairCount, ignored, out, outCount);
  void* copyBlock = nullptr;
  const unsigned taken =
      static_cast<unsigned>(cb_malloc_new(&copyBlock, kCbPointListPairs * sizeof(Point2us)));
  if (copyBlock == nullptr) {
    *scale = 1.0f;
    *outCount = 0;
    return 1;
  }
  // The doubled copy with its end marker must fit the copy area too.
  if (pairCount >= kCbPointListPairs) {
    cb_free(taken);
    *outCount = 0;
    return kCbListFull;
  }
  auto* copy = static_cast<uint16_t*>(copyBlock);
  for (unsigned i = 0; i < pairCount; ++i) {
    // Marker pairs are copied unchanged: doubling 0xFFFF in 16 bits gives 0xFFFE, which would no
    // longer separate the strokes.
    const bool marker = in[2 * i] == kCbMarkerX;
    copy[2 * i] = marker ? in[2 * i] : static_cast<uint16_t>(in[2 * i] * 2);
    copy[2 * i + 1] = marker ? in[2 * i + 1] : static_cast<uint16_t>(in[2 * i + 1] * 2);
  }
  copy[2 * pairCount] = kCbMarkerX;
  copy[2 * pairCount + 1] = kCbListEndY;
  *scale = 2.0f;
  const uint16_t result =
      resampleAll(copy, pairCount + 1, kFixedMinGap, kFixedStep, kNoCurveFill, out, outCount);
  // The copy goes back only after the resampling has read it.
  cb_free(taken);
  return result;
}

uint16_t InterpolatePointsDirect(const uint16_t* in, unsigned pairCount, int /*ignored*/,
                                 uint16_t* out, uint16_t* outCount) {
  return resampleAll(in, pairCount, kFixedMinGap, kFixedStep, kNoCurveFill, out, outCount);
}
