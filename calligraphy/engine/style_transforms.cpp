// QingBi, slant and width-variation transforms.
#include "style_transforms.h"

#include <cmath>

#include "calligraphy/engine/coordinate.h"
#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/mem_pool.h"

namespace {

constexpr float kQingBiCrowded = 0.2f;    // share of points near the mean that keeps a stroke whole
constexpr double kSlantPull = 0.02;       // share of the way toward the mean x
constexpr double kSlantShear = 0.15;
constexpr double kRunTurnCosine = -0.70710678;  // turns of more than 135 degrees end a run

bool isMarker(const uint16_t* list, unsigned pair) { return list[2 * pair] == kCbMarkerX; }

double segmentLength(const uint16_t* p, unsigned k) {
  // Doubles matter for the squares: a difference of 65535 squared would not fit a 32-bit int.
  const double dx = static_cast<double>(p[2 * k + 2]) - p[2 * k];
  const double dy = static_cast<double>(p[2 * k + 3]) - p[2 * k + 1];
  return std::sqrt(dx * dx + dy * dy);
}

// The point at distance `at` along the stroke (pieces of the given lengths), walking from the
// start.
void pointAlong(const uint16_t* p, const double* pieces, unsigned n, double at, uint16_t* x,
                uint16_t* y) {
  for (unsigned k = 0; k + 1 < n; ++k) {
    // With pieces 3 and 4 and at = 5, the first piece leaves 2, and f = 2 / 4 puts the point
    // halfway along the second. Pieces of length 0 (repeated points) are passed over, as they
    // would divide by zero.
    if (at <= pieces[k] && pieces[k] > 0.0) {
      const double f = at / pieces[k];
      *x = CbeStoreCoordinate(p[2 * k] + f * (static_cast<double>(p[2 * k + 2]) - p[2 * k]));
      *y = CbeStoreCoordinate(p[2 * k + 1] + f * (static_cast<double>(p[2 * k + 3]) - p[2 * k + 1]));
      return;
    }
    at -= pieces[k];
  }
  *x = p[2 * (n - 1)];
  *y = p[2 * (n - 1) + 1];
}

// Shortens one stroke of n > 3 points by cut at each end into out; returns the pairs written.
unsigned shortenStroke(const uint16_t* p, unsigned n, const double* pieces, double cut,
                       uint16_t* out) {
  double total = 0.0;
  for (unsigned k = 0; k + 1 < n; ++k) total += pieces[k];
  unsigned written = 0;
  auto put = [&](uint16_t x, uint16_t y) {
    out[2 * written] = x;
    out[2 * written + 1] = y;
    ++written;
  };
  uint16_t x, y;
  pointAlong(p, pieces, n, cut, &x, &y);
  put(x, y);
  double at = 0.0;
  for (unsigned k = 1; k + 1 < n; ++k) {
    at += pieces[k - 1];
    // Strict comparisons drop a point lying exactly on a cut, which the two end points already
    // supply. At most n - 2 inner points plus two ends are written, so a stroke never grows.
    if (at > cut && at < total - cut) put(p[2 * k], p[2 * k + 1]);
  }
  // From the end: the same walk over the reversed stroke is the point at total - cut.
  pointAlong(p, pieces, n, total - cut, &x, &y);
  put(x, y);
  return written;
}

struct Widths {
  int v[4];
};

// Halves all four values (20 below 41) for a piece too short at a chain end or a long rising
// stroke or hook inside a chain.
void endAdjust(const stStrokeSegmentCbe& s, double averageLength, bool middleRule, Widths* w) {
  const bool shortEnd = (s.location == 1 || s.location == 3) && s.length < averageLength / 10.0;
  const bool longInner = middleRule && s.location == 2 &&
                         (s.kind == kStrokeTi || s.kind == kStrokeGou) && s.length > averageLength;
  if (!shortEnd && !longInner) return;
  // Rounds halves up and never goes below 20: 100 becomes 50, 41 becomes 21, and a value of 10 is
  // raised to 20.
  for (int& v : w->v) v = v < 41 ? 20 : (v + 1) / 2;
}

void store(stStrokeSegmentCbe* s, const Widths& w) {
  // Each value must lie in 0 to 255, since the cast keeps only the low eight bits.
  for (int k = 0; k < 4; ++k) s->widthPercent[k] = static_cast<uint8_t>(w.v[k]);
}

void storeAll(stStrokeSegmentCbe* s, int count, int value) {
  for (int i = 0; i < count; ++i) store(&s[i], Widths{{value, value, value, value}});
}

Widths truncated(double a, double b, double c, double d) {
  return Widths{{static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d)}};
}

// Only the low 14 bits are compared, so segments whose words differ above them still belong to one
// stroke.
int strokeOf(const stStrokeSegmentCbe& s) { return s.strokeWord & 0x3FFF; }
bool hasBit0(const stStrokeSegmentCbe& s) { return (s.flags & 1u) != 0; }

// Cosine between a's end direction (P3 - P2) and b's start direction (P1 - P0); 1 when either
// has no length.
double joinCosine(const stStrokeSegmentCbe& a, const stStrokeSegmentCbe& b) {
  const double ax = static_cast<double>(a.bezier.pt[3].x) - a.bezier.pt[2].x;
  const double ay = static_cast<double>(a.bezier.pt[3].y) - a.bezier.pt[2].y;
  const double bx = static_cast<double>(b.bezier.pt[1].x) - b.bezier.pt[0].x;
  const double by = static_cast<double>(b.bezier.pt[1].y) - b.bezier.pt[0].y;
  const double norms = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
  // A piece without direction counts as going straight on, so it does not break a run.
  return norms == 0.0 ? 1.0 : (ax * bx + ay * by) / norms;
}

// Length of the run of smoothly joined segments of one stroke from j; 0 when there is none.
int runLength(const stStrokeSegmentCbe* s, int count, int j) {
  // The caller has checked that s[j + 1] exists and belongs to the same stroke. The result is 0 or
  // at least 2, because a sharp first join leaves no run. A segment with bit 0 set ends the run
  // but is still counted in it.
  int r = 1;
  for (int k = j;; ++k) {
    if (joinCosine(s[k], s[k + 1]) < kRunTurnCosine) return r == 1 ? 0 : r;
    ++r;
    if (k + 2 >= count || strokeOf(s[k + 2]) != strokeOf(s[k + 1]) || hasBit0(s[k + 1])) return r;
  }
}

void widthsOfBrushStyles(stStrokeSegmentCbe* s, int count, double averageLength, double a,
                         uint16_t styleId) {
  // g is the width a stroke thins down to at its far end: a = 50 gives 60. The bit 0 pieces and
  // the starts that follow them are scaled from it.
  const double g = 100.0 - 0.8 * a;
  const bool runMiddleRule = !(styleId >= 17 && styleId <= 20);
  for (int j = 0; j < count;) {
    if (hasBit0(s[j])) {
      store(&s[j], truncated(0.5 * g, 0.3 * g, 0.1 * g, 0.05 * g));
      ++j;
      continue;
    }
    const bool afterBit0 = j > 0 && hasBit0(s[j - 1]);
    const int r = j + 1 < count && strokeOf(s[j + 1]) == strokeOf(s[j]) ? runLength(s, count, j) : 0;
    if (r > 0) {
      // The thinning of 0.8 a is shared evenly over the run, so each segment starts at the width
      // where the one before ended. For a = 50 and r = 2, f is 20: the first gets 100, 93, 86, 80
      // and the second 80, 73, 66, 60, before endAdjust.
      const double f = 0.8 * a / r;
      for (int k = 0; k < r; ++k) {
        const double top = 100.0 - k * f;
        Widths w = truncated(top, top - f / 3.0, top - 2.0 * f / 3.0, top - f);
        // Set before endAdjust, so that a halved segment has this start width halved too.
        if (k == 0 && afterBit0) w.v[0] = static_cast<int>(1.2 * g);
        endAdjust(s[j + k], averageLength, runMiddleRule, &w);
        store(&s[j + k], w);
      }
      j += r;
      continue;
    }
    // For a = 50 a kStrokeHeng piece gets 90, 75, 75, 80, narrowest in the middle, and the other
    // kinds 100, 86, 73, 60.
    Widths w = s[j].kind == kStrokeHeng
                   ? truncated(90.0, 100.0 - 0.5 * a, 100.0 - 0.5 * a, 100.0 - 0.4 * a)
                   : truncated(100.0, 100.0 - 0.8 * a / 3.0, 100.0 - 2.0 * 0.8 * a / 3.0,
                               100.0 - 0.8 * a);
    if (afterBit0) w.v[0] = static_cast<int>(g);
    // A lone segment keeps the middle rule for every style; styles 17 to 20 drop it only inside
    // runs.
    endAdjust(s[j], averageLength, true, &w);
    store(&s[j], w);
    ++j;
  }
}

}  // namespace

float CalQingBiFactor(const uint16_t* points, int n, int pixelDensity) {
  if (n <= 0) return 1.0f;
  float mx = 0.0f, my = 0.0f;
  for (int k = 0; k < n; ++k) {
    mx += points[2 * k];
    my += points[2 * k + 1];
  }
  mx /= static_cast<float>(n);
  my /= static_cast<float>(n);
  // The integer division rounds the density to the nearest ten: 96 gives 10 and a reach of 20.
  const float reach = 2.0f * static_cast<float>((pixelDensity + 5) / 10);
  auto near = [reach](float v, float mean) {
    const float low = mean <= reach ? 0.0f : mean - reach;
    return v > low && v < mean + reach;
  };
  int nx = 0, ny = 0;
  for (int k = 0; k < n; ++k) {
    if (near(points[2 * k], mx)) ++nx;
    if (near(points[2 * k + 1], my)) ++ny;
  }
  const float fn = static_cast<float>(n);
  // This test comes first, so the counts below matter only for longer strokes: with each share at
  // most a fifth, a sum of 9 needs at least 25 points and a sum of 17 at least 45. A point near
  // both means counts twice.
  if (static_cast<float>(nx) / fn > kQingBiCrowded || static_cast<float>(ny) / fn > kQingBiCrowded) {
    return 1.0f;
  }
  if (nx + ny > 16) return 0.25f;
  if (nx + ny >= 9) return 0.5f;
  return 1.0f;
}

uint16_t TransformParamQB(const uint16_t* in, uint16_t count, uint16_t p2, uint16_t* out,
                          uint16_t* outCount) {
  if (p2 == 0) {
    for (unsigned i = 0; i < 2u * count; ++i) out[i] = in[i];
    *outCount = count;
    return kCbOk;
  }
  // Both branches meet at 0.25 for p2 = 10. As g is at most 1, the two cuts together take at most
  // half the length and cannot cross. With p2 = 4 and g = 0.5, each end loses 5 %.
  const double c = p2 > 10 ? 0.25 : p2 * 0.025;
  const int density = CbeGetPixelDensity();
  unsigned written = 0;
  unsigned i = 0;
  while (i < count) {
    const unsigned start = i;
    while (i < count && !isMarker(in, i)) ++i;
    const unsigned n = i - start;
    const uint16_t* p = in + 2 * start;
    if (n <= 3) {
      for (unsigned k = 0; k < 2 * n; ++k) out[2 * written + k] = p[k];
      written += n;
    } else {
      const float g = CalQingBiFactor(p, static_cast<int>(n), density);
      void* block = nullptr;
      // One double for each of the n - 1 legs. The block is given back before the next stroke, so
      // this function holds at most one at a time.
      const int taken = cb_malloc_new(&block, (n - 1) * sizeof(double));
      if (block == nullptr) {
        *outCount = static_cast<uint16_t>(written);
        return kCbPoolExhausted;
      }
      auto* pieces = static_cast<double*>(block);
      double total = 0.0;
      for (unsigned k = 0; k + 1 < n; ++k) total += pieces[k] = segmentLength(p, k);
      written += shortenStroke(p, n, pieces, g * c * total, out + 2 * written);
      cb_free(static_cast<unsigned>(taken));
    }
    // A last stroke without a marker is accepted, and none is added for it.
    if (i < count) {  // the stroke's marker
      out[2 * written] = in[2 * i];
      out[2 * written + 1] = in[2 * i + 1];
      ++written;
      ++i;
    }
  }
  *outCount = static_cast<uint16_t>(written);
  return kCbOk;
}

uint16_t TransformParamSTR(const uint16_t* in, uint16_t count, int slant, uint16_t* out,
                           uint16_t* outCount) {
  unsigned written = 0;
  unsigned i = 0;
  while (i < count) {
    const unsigned start = i;
    while (i < count && !isMarker(in, i)) ++i;
    const unsigned n = i - start;
    const uint16_t* p = in + 2 * start;
    double mx = 0.0;
    for (unsigned k = 0; k < n; ++k) mx += p[2 * k];
    // The guard keeps an empty stroke from dividing by zero.
    if (n > 0) mx /= n;
    for (unsigned k = 0; k < n; ++k) {
      const double x = p[2 * k], y = p[2 * k + 1];
      if (slant == 1 || slant == 2) {
        // The shear uses x before the pull. With mx = 100 and slant 1, the point (200, 50) goes to
        // x = 2 + 196 = 198 and y = 50 - 15 = 35.
        const double shear = slant == 1 ? mx - x : x - mx;
        out[2 * written] = CbeStoreCoordinate(kSlantPull * mx + (1.0 - kSlantPull) * x);
        out[2 * written + 1] = CbeStoreCoordinate(y + kSlantShear * shear);
      } else {
        out[2 * written] = p[2 * k];
        out[2 * written + 1] = p[2 * k + 1];
      }
      ++written;
    }
    if (i < count) {
      if (n > 0) {  // an empty stroke's marker is dropped
        out[2 * written] = in[2 * i];
        out[2 * written + 1] = in[2 * i + 1];
        ++written;
      }
      ++i;
    }
  }
  *outCount = static_cast<uint16_t>(written);
  return kCbOk;
}

uint16_t TransformParamYY(stStrokeSegmentCbe* segments, int count, double averageLength,
                          uint16_t p5, uint16_t styleId) {
  const double a = p5;
  if (styleId >= 1 && styleId <= 20) {
    if (p5 == 0) {
      storeAll(segments, count, 100);
    } else {
      widthsOfBrushStyles(segments, count, averageLength, a, styleId);
    }
  } else if (styleId == 21) {
    // Handled apart because p5 = 0 gives every segment a flat 80, whatever its kind or location.
    if (p5 == 0) {
      storeAll(segments, count, 80);
      return kCbOk;
    }
    for (int j = 0; j < count; ++j) {
      stStrokeSegmentCbe& s = segments[j];
      if (s.kind == kStrokeHeng && s.location != 2) {
        // For a = 50 this gives 90, 75, 75, 90.
        store(&s, truncated(90.0, 100.0 - 0.5 * a, 100.0 - 0.5 * a, 100.0 - 0.2 * a));
      } else if (s.kind == kStrokeShu && s.location == 4) {
        store(&s, Widths{{85, 80, 80, 85}});
      } else {
        store(&s, Widths{{80, 80, 80, 80}});
      }
    }
  } else {
    storeAll(segments, count, 100);
  }
  return kCbOk;
}
