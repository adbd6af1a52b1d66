// Kernel smoothing and stroke linking of the CaoShu transform.
#include "caoshu.h"

#include <cmath>
#include <cstring>

#include "calligraphy/engine/cb_types.h"
#include "calligraphy/engine/coordinate.h"
#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/mem_pool.h"
#include "point_writer.h"

namespace {

constexpr uint16_t kMaxSpread = 6;
constexpr uint16_t kMaxHalf = kCaoShuMaxHalf;
constexpr uint16_t kMaxReach = 20;
constexpr float kMinStrokeUnits = 10.0f;  // shorter strokes are never smoothed nor linked
constexpr double kGapCost = 0.4;          // budget spent per window point, per unit of gap
constexpr double kMarkerCost = 5.0;       // budget spent crossing a pen lift
constexpr double kLinkReach = 10.0;

// The length unit: (density + 5) / 10 pixels, at least 1 so that densities 1 to 4 (and an unset
// block) measure in pixels instead of dividing by 0.
int lengthUnit() {
  const int u = (CbeGetPixelDensity() + 5) / 10;
  return u < 1 ? 1 : u;
}

bool isStrokeEnd(const uint16_t* list, int i) {
  return list[2 * i] == kCbMarkerX && list[2 * i + 1] == kCbStrokeEndY;
}
bool isMarker(const uint16_t* list, int i) { return list[2 * i] == kCbMarkerX; }

Point2us at(const uint16_t* list, int i) { return {list[2 * i], list[2 * i + 1]}; }

Point2us mid(Point2us a, Point2us b) {
  return {static_cast<uint16_t>((unsigned{a.x} + b.x) / 2), static_cast<uint16_t>((unsigned{a.y} + b.y) / 2)};
}

enum class Mode { kCopy, kSmooth, kLink };

// The points of the window around pair i: offsets -half..half, slot kCaoShuMaxHalf + k. A walk
// spends its budget per point with the gap it has crossed; a slot it cannot fill takes the centre.
void fillWindow(const uint16_t* list, int n, int i, int half, uint16_t reach, Point2us* window) {
  const Point2us centre = at(list, i);
  window[kCaoShuMaxHalf] = centre;
  for (int dir = -1; dir <= 1; dir += 2) {
    double budget = reach, gap = 0.0;
    int idx = i + dir;
    for (int slot = 1; slot <= half; ++slot) {
      Point2us chosen = centre;
      while (idx >= 0 && idx < n && isMarker(list, idx)) {
        budget -= kMarkerCost;
        gap = CalStrokeGap(list, static_cast<uint16_t>(n), static_cast<uint16_t>(idx));
        idx += 2 * dir;  // past the marker and the point beside it
      }
      if (idx >= 0 && idx < n) {
        budget -= kGapCost * gap;
        if (budget >= 0.0) chosen = at(list, idx);
        idx += dir;
      }
      window[kCaoShuMaxHalf + dir * slot] = chosen;
    }
  }
}

Point2us smoothed(const Point2us* window, const double* kernel2) {
  double x = 0.0, y = 0.0;
  for (int k = 0; k < kCaoShuTaps; ++k) {
    x += kernel2[k] * window[k].x;
    y += kernel2[k] * window[k].y;
  }
  return {CbeStoreCoordinate(x), CbeStoreCoordinate(y)};
}

struct LinkState {
  Point2us last{}, beforeLast{};  // E and E': the last two points written, in any mode
  int written = 0;
};

// The connecting curve from E to F, bent to leave E along the previous stroke and to reach F
// along the linked one (toward G): its m inner points, then F. False when the pool is short.
bool writeConnection(CbePointWriter& w, LinkState& s, Point2us f, Point2us g, int unit) {
  const Point2us e = s.last;
  const Point2us e0 = s.written >= 2 ? s.beforeLast : e;
  const Point2us mEF = mid(e, f), mE0E = mid(e0, e), mFG = mid(f, g);
  const double c1x = e.x + 0.6 * (static_cast<double>(mEF.x) - mE0E.x);
  const double c1y = e.y + 0.6 * (static_cast<double>(mEF.y) - mE0E.y);
  const double c2x = f.x + (static_cast<double>(mEF.x) - mFG.x);
  const double c2y = f.y + (static_cast<double>(mEF.y) - mFG.y);
  const double distance = std::hypot(static_cast<double>(f.x) - e.x, static_cast<double>(f.y) - e.y);
  const int m = static_cast<int>(distance / unit + 0.5);
  void* block = nullptr;
  const int taken = cb_malloc_new(&block, 4ul * static_cast<unsigned long>(m));
  if (block == nullptr && m > 0) return false;
  auto* inner = static_cast<Point2us*>(block);
  for (int k = 1; k <= m; ++k) {
    const double t = static_cast<double>(k) / (m + 1), u = 1.0 - t;
    const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
    inner[k - 1] = {CbeStoreCoordinate(b0 * e.x + b1 * c1x + b2 * c2x + b3 * f.x),
                    CbeStoreCoordinate(b0 * e.y + b1 * c1y + b2 * c2y + b3 * f.y)};
  }
  for (int k = 0; k < m; ++k) w.put(inner[k]);
  cb_free(static_cast<unsigned>(taken));
  return true;
}

}  // namespace

float CalStrokeLen(const uint16_t* list, uint16_t n, uint16_t index) {
  if (index >= n || isStrokeEnd(list, index)) return 0.0f;
  float length = 0.0f;
  for (int i = index + 1; i < n && !isStrokeEnd(list, i); ++i) {
    if (isMarker(list, i) || isMarker(list, i - 1)) continue;
    const float dx = static_cast<float>(list[2 * i]) - list[2 * i - 2];
    const float dy = static_cast<float>(list[2 * i + 1]) - list[2 * i - 1];
    length += std::sqrt(dx * dx + dy * dy);
  }
  return length / static_cast<float>(lengthUnit());
}

double CalStrokeGap(const uint16_t* list, uint16_t n, uint16_t index) {
  if (index >= n || !isStrokeEnd(list, index)) return -1.0;
  int before = index - 1, after = index + 1;
  while (before >= 0 && isMarker(list, before)) --before;
  while (after < n && isMarker(list, after)) ++after;
  if (before < 0 || after >= n) return 0.0;
  const double dx = static_cast<double>(list[2 * after]) - list[2 * before];
  const double dy = static_cast<double>(list[2 * after + 1]) - list[2 * before + 1];
  return std::sqrt(dx * dx + dy * dy) / lengthUnit();
}

void CalStrokeKernel(int half, const double kernel[kCaoShuTaps], double kernel2[kCaoShuTaps],
                     float length) {
  std::memcpy(kernel2, kernel, kCaoShuTaps * sizeof(double));
  const int r = static_cast<int>(0.4f * length + 0.5f);
  if (r >= half) return;
  for (int k = r + 1; k <= half; ++k) {
    kernel2[kCaoShuMaxHalf] += kernel2[kCaoShuMaxHalf + k] + kernel2[kCaoShuMaxHalf - k];
    kernel2[kCaoShuMaxHalf + k] = kernel2[kCaoShuMaxHalf - k] = 0.0;
  }
}

uint16_t TransformParamCS(const uint16_t* in, uint16_t n, uint16_t p0, uint16_t p1, uint16_t p3,
                          uint16_t* out, uint16_t* outCount) {
  if (p0 > kMaxSpread) p0 = kMaxSpread;
  if (p1 > kMaxHalf) p1 = kMaxHalf;
  if (p3 > kMaxReach) p3 = kMaxReach;
  if (p0 == 0 && p1 == 0 && p3 == 0) {
    std::memcpy(out, in, 4u * n);
    *outCount = n;
    return kCbOk;
  }
  void* blocks[3] = {};
  unsigned taken = static_cast<unsigned>(cb_malloc_new(&blocks[0], kCaoShuTaps * sizeof(double)));
  taken += static_cast<unsigned>(cb_malloc_new(&blocks[1], kCaoShuTaps * sizeof(double)));
  taken += static_cast<unsigned>(cb_malloc_new(&blocks[2], kCaoShuTaps * sizeof(Point2us)));
  if (blocks[0] == nullptr || blocks[1] == nullptr || blocks[2] == nullptr) {
    cb_free(taken);
    return kCbPoolExhausted;
  }
  auto* kernel = static_cast<double*>(blocks[0]);
  auto* kernel2 = static_cast<double*>(blocks[1]);
  auto* window = static_cast<Point2us*>(blocks[2]);
  std::memset(kernel, 0, kCaoShuTaps * sizeof(double));
  std::memset(kernel2, 0, kCaoShuTaps * sizeof(double));
  std::memset(window, 0, kCaoShuTaps * sizeof(Point2us));

  const float spread = static_cast<float>(p0) * 4.0f / 6.0f + 1.0f;
  double sum = 0.0;
  for (int k = -p1; k <= p1; ++k) {
    kernel[kCaoShuMaxHalf + k] = std::exp(-static_cast<double>(k * k) / (2.0 * spread * spread));
    sum += kernel[kCaoShuMaxHalf + k];
  }
  for (int k = -p1; k <= p1; ++k) kernel[kCaoShuMaxHalf + k] /= sum;

  const int unit = lengthUnit();
  CbePointWriter w(out);
  LinkState state;
  auto write = [&](Point2us p) {
    if (!w.put(p)) return;
    state.beforeLast = state.last;
    state.last = p;
    ++state.written;
  };

  Mode mode = Mode::kCopy;
  const float firstLength = CalStrokeLen(in, n, 0);
  if (firstLength >= kMinStrokeUnits) {
    mode = Mode::kSmooth;
    CalStrokeKernel(p1, kernel, kernel2, firstLength);
  }
  int linkStep = 0;      // smoothed points of a linked stroke seen so far (0, 1, then 2 = done)
  Point2us held{};       // the linked stroke's first smoothed point F
  uint16_t result = kCbOk;
  // A linked stroke whose second point never comes still reaches its first one.
  auto flushHeld = [&]() {
    if (mode == Mode::kLink && linkStep == 1) {
      if (!writeConnection(w, state, held, held, unit)) return false;
      write(held);
      linkStep = 2;
    }
    return true;
  };
  for (int i = 0; i < n && !w.full; ++i) {
    if (isStrokeEnd(in, i)) {
      if (!flushHeld()) {
        result = kCbPoolExhausted;
        break;
      }
      const float next = CalStrokeLen(in, n, static_cast<uint16_t>(i + 1));
      if (next < kMinStrokeUnits) {
        mode = Mode::kCopy;
        write(at(in, i));
        continue;
      }
      CalStrokeKernel(p1, kernel, kernel2, next);
      const double gap = CalStrokeGap(in, n, static_cast<uint16_t>(i));
      if (p3 - kGapCost * gap > kLinkReach && state.written > 0) {
        mode = Mode::kLink;
        linkStep = 0;
      } else {
        mode = Mode::kSmooth;
        write(at(in, i));
      }
      continue;
    }
    if (isMarker(in, i) || mode == Mode::kCopy) {
      write(at(in, i));
      continue;
    }
    fillWindow(in, n, i, p1, p3, window);
    const Point2us p = smoothed(window, kernel2);
    if (mode == Mode::kLink && linkStep == 0) {
      held = p;
      linkStep = 1;
    } else if (mode == Mode::kLink && linkStep == 1) {
      if (!writeConnection(w, state, held, p, unit)) {
        result = kCbPoolExhausted;
        break;
      }
      write(held);
      write(p);
      linkStep = 2;
    } else {
      write(p);
    }
  }
  if (result == kCbOk && !flushHeld()) result = kCbPoolExhausted;
  // The end marker lies outside the count; the last of the 65,536 pairs is kept free for it.
  out[2 * w.count] = kCbMarkerX;
  out[2 * w.count + 1] = kCbListEndY;
  *outCount = static_cast<uint16_t>(w.count);
  cb_free(taken);
  if (result == kCbOk && w.full) result = kCbListFull;
  return result;
}
