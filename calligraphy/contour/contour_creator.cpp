// The contour creator: the per-stroke pipeline (widths, resampling, thinning, the dot shortcut,
// sweep, repair, loops, rounding) and the Bezier output with its head and tail models.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "border_corrector.h"
#include "calligraphy/contour/brush_sweep.h"
#include "contour_creator.h"
#include "loop_output.h"
#include "pool_scratch.h"
#include "calligraphy/contour/signature_resampling.h"
#include "calligraphy/contour/stroke_following.h"
#include "calligraphy/contour/width_calculator.h"
#include "calligraphy/engine/scratch_heap.h"

CBorderCorrector CContourCreator::g_BorderCorrector;

namespace {

constexpr int kMaxOutputPoints = 1022;  // fitted points; the loop markers fit in the 1024 entries
constexpr int kOutputRoom = 1024;
// Doublings of the fit's error bound tried when an outline overruns its cap: from 100 (10 pixels)
// up to 100 x 2^16, about 2,560 pixels, beyond which every part is one cubic already.
constexpr int kCoarserFits = 16;
constexpr int kMinResamplingBudget = 1024;
constexpr float kDotSize = 0.05f;  // pixel densities
constexpr float kDegreesPerRadian = 180.0f / 3.14159f;

const ssTagPOINT kBodyMarker = {kBodyPartMarker, kBodyPartMarker, 0.0f, 0.0f};
const ssTagPOINT kHeadMarker = {kHeadTailMarker, kHeadTailMarker, 0.0f, 0.0f};
const ssTagPOINT kLoopEnd = {kNoPointCoord, kNoPointCoord, 0.0f, 0.0f};

bool isAt(const ssTagPOINT& p, int marker) { return p.x == marker && p.y == marker; }

void push(MyArray<ssTagPOINT>& list, int* count, const ssTagPOINT& p) { list[unsigned((*count)++)] = p; }

// Degrees between u = b - a and v = d - c; negative when either has no length.
float turnDegrees(const ssTagPOINT& a, const ssTagPOINT& b, const ssTagPOINT& c, const ssTagPOINT& d, float* cosine) {
  const float ux = float(b.x - a.x), uy = float(b.y - a.y), vx = float(d.x - c.x), vy = float(d.y - c.y);
  const float lengths = std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy);
  if (lengths == 0.0f) return -1.0f;
  *cosine = (ux * vx + uy * vy) / lengths;
  const float clamped = *cosine < -1.0f ? -1.0f : (*cosine > 1.0f ? 1.0f : *cosine);
  return std::acos(clamped) * kDegreesPerRadian;
}

ssTagPOINT midpoint(const ssTagPOINT& a, const ssTagPOINT& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, b.width, 0.0f}; }

int roundHalfAway(float v) { return v > 0.0f ? int(double(v) + 0.5) : int(double(v) - 0.5); }

// Rotates list[0..count-1] so that it starts at index first.
void rotate(MyArray<ssTagPOINT>& list, int count, int first) {
  std::vector<ssTagPOINT> copy(list.data, list.data + count);
  for (int i = 0; i < count; ++i) list.data[i] = copy[size_t((first + i) % count)];
}

// Drops the points of piece[0..n-1] that lie within tolerance of the chord of the stretch they are
// in, splitting each stretch at its farthest point (the first and the last point stay); returns
// the new count. A chord of no length (a closed piece) measures distance to its end point.
int simplifyPiece(MyArray<ssTagPOINT>& piece, int n, double tolerance) {
  if (n <= 2) return n;
  const ssTagPOINT* p = piece.data;
  std::vector<char> keep(static_cast<size_t>(n), 0);
  keep[0] = keep[size_t(n - 1)] = 1;
  std::vector<std::pair<int, int>> stretches{{0, n - 1}};
  while (!stretches.empty()) {
    const auto [a, b] = stretches.back();
    stretches.pop_back();
    const double cx = double(p[b].x) - p[a].x, cy = double(p[b].y) - p[a].y, chord = std::hypot(cx, cy);
    double farthest = -1.0;
    int at = -1;
    for (int i = a + 1; i < b; ++i) {
      const double dx = double(p[i].x) - p[a].x, dy = double(p[i].y) - p[a].y;
      const double d = chord > 0.0 ? std::fabs(cx * dy - cy * dx) / chord : std::hypot(dx, dy);
      if (d > farthest) {
        farthest = d;
        at = i;
      }
    }
    if (at < 0 || farthest <= tolerance) continue;
    keep[size_t(at)] = 1;
    stretches.push_back({a, at});
    stretches.push_back({at, b});
  }
  int m = 0;
  for (int i = 0; i < n; ++i)
    if (keep[size_t(i)] != 0) piece.data[m++] = piece.data[i];
  return m;
}

}  // namespace

int ResamplingBudget(const ssTagPOINT* points, int n) {
  int budget = kMinResamplingBudget;
  if (n >= 2) {
    float length = 0.0f;
    for (int i = 1; i < n; ++i) length += get_Distance(points[i - 1], points[i]);
    if (4 * int(length) > budget) budget = 4 * int(length);
  }
  return budget;
}

int ThinResampledPoints(const ssTagPOINT* in, int count, ssTagPOINT* out) {
  if (count <= 0) return 0;
  int m = 0;
  out[m++] = in[0];
  for (int i = 1; i < count; ++i) {
    const int dx = std::abs(in[i].x - out[m - 1].x), dy = std::abs(in[i].y - out[m - 1].y);
    const bool close = (dx == 0 && dy <= 1) || (dy == 0 && dx <= 1) || (dx > 0 && dy > 0 && (dy <= 1 || dx <= 1));
    if (!close) out[m++] = in[i];
  }
  if (!pointsEqual(in[count - 1], out[m - 1]) && m < count) out[m++] = in[count - 1];
  return m;
}

CContourCreator::CContourCreator(Polygon* brush, CWidthCalulator* widthCalculator, E_HeadTailModel_Style headTail,
                                 REAL_TIME_FONT_STYLE fontStyle)
    : mBrush(brush), mHeadTailStyle(headTail), mFontStyle(fontStyle), mWidthCalculator(widthCalculator) {
  mPointCount = 0;
  SetParameters(20, 10.0f, 100);
}

void CContourCreator::SetParameters(int a, float b, int fitErrorBound) {
  mParamA = a;
  mParamB = b;
  mFitErrorBound = fitErrorBound;
}

void CContourCreator::SetPixelDensity(int density) { mPixelDensity = density; }

int CContourCreator::DealWithDot(ssTagPOINT* points, int n, MyArray<ssTagPOINTf>& outline, int* outlineCount,
                                 E_HeadTailModel_Style headTail, float width) {
  int minX = 65535, minY = 65535, maxX = 0, maxY = 0;
  for (int i = 0; i < n; ++i) {
    if (isAt(points[i], kNoPointCoord)) continue;
    if (points[i].x < minX) minX = points[i].x;
    if (points[i].x > maxX) maxX = points[i].x;
    if (points[i].y < minY) minY = points[i].y;
    if (points[i].y > maxY) maxY = points[i].y;
  }
  const float limit = kDotSize * float(mPixelDensity);
  if (float(maxX - minX) > limit || float(maxY - minY) > limit) return 0;
  const int cx = (maxX + minX) / 2, cy = (maxY + minY) / 2;
  const ssTagPOINTf marker = {float(kNoPointCoord), float(kNoPointCoord), 0.0f, 0.0f};
  const bool broad = mFontStyle == 101 || mFontStyle == 102;
  if (headTail == CIRCLE_HEAD_TAIL) {
    const float r = broad ? 2.0f * width : width;
    EnsureArrayRoom(outline, 51u);
    for (int j = 0; j < 50; ++j) {
      const float a = float(j) * 6.283f / 50.0f;
      outline.data[j] = {float(int(float(cx) + std::cos(a) * r + 0.5f)), float(int(float(cy) + std::sin(a) * r + 0.5f)),
                         0.0f, 0.0f};
    }
    if (outline.data[49].x != outline.data[0].x || outline.data[49].y != outline.data[0].y)
      outline.data[49] = outline.data[0];
    outline.data[50] = marker;
    *outlineCount = 51;
  } else {
    const float r = broad ? 2.0f * width : (mFontStyle == 103 ? 1.5f * width : width);
    EnsureArrayRoom(outline, 6u);
    const float x = float(cx), y = float(cy);
    const ssTagPOINTf square[6] = {{x + r, y + r, 0, 0}, {x - r, y + r, 0, 0}, {x - r, y - r, 0, 0},
                                   {x + r, y - r, 0, 0}, {x + r, y + r, 0, 0}, marker};
    for (int i = 0; i < 6; ++i) outline.data[i] = square[i];
    *outlineCount = 6;
  }
  return 1;
}

int CContourCreator::UpdateSegmentArray(MyArray<int>& breakIndices, int* breakCount, int removedIndex) {
  const int n = *breakCount;
  if (n <= 0) return 1;
  PoolScratch scratch;
  int* before = scratch.take<int>(unsigned(n));
  for (int i = 0; i < n; ++i) {
    int& b = breakIndices.data[i];
    if (b != -1 && b >= removedIndex) --b;
    before[i] = b;
  }
  int kept = 1;
  for (int j = 1; j < n; ++j)
    if (before[j] != before[j - 1] && before[j] != before[j - 1] + 1) breakIndices.data[kept++] = before[j];
  *breakCount = kept;
  return 1;
}

int CContourCreator::RemoveDuplicatePoints(MyArray<ssTagPOINT>& destination, MyArray<ssTagPOINTf>& source,
                                           int& count, MyArray<int>& breakIndices, int* breakCount) {
  if (count <= 0) {
    count = 0;
    return 1;
  }
  EnsureArrayRoom(destination, unsigned(count));
  PoolScratch scratch;
  int* removed = scratch.take<int>(unsigned(count));
  int removedCount = 0;
  auto rounded = [&](const ssTagPOINTf& p) {
    return ssTagPOINT{roundHalfAway(p.x), roundHalfAway(p.y), p.width, p.pressure};
  };
  int kept = 1;
  destination.data[0] = rounded(source.data[0]);
  for (int i = 1; i < count; ++i) {
    const ssTagPOINT r = rounded(source.data[i]);
    if (pointsEqual(r, destination.data[kept - 1])) removed[removedCount++] = i;
    else destination.data[kept++] = r;
  }
  count = kept;
  for (int k = removedCount - 1; k >= 0; --k) UpdateSegmentArray(breakIndices, breakCount, removed[k]);
  return 1;
}

void CContourCreator::DivideLoop(MyArray<ssTagPOINT>& out, int* outCount, const ssTagPOINT* Q, int n, float,
                                 Outpoint*) {
  push(out, outCount, kBodyMarker);
  if (n <= 2) {
    for (int i = 0; i < n; ++i) push(out, outCount, Q[i]);
    push(out, outCount, kBodyMarker);
    return;
  }
  const float sharp = mFontStyle == 103 ? 150.0f : 120.0f;
  const float blunt = mFontStyle == 103 ? 120.0f : 95.0f;
  push(out, outCount, Q[0]);
  push(out, outCount, Q[1]);
  for (int i = 1; i <= n - 2; ++i) {
    float cosine = 0.0f;
    const float a = turnDegrees(Q[i - 1], Q[i], Q[i], Q[i + 1], &cosine);
    if (a >= 0.0f && cosine != 0.0f) {
      if (a >= sharp) {
        push(out, outCount, kBodyMarker);
        push(out, outCount, Q[i]);
      } else if (a > blunt) {
        // A blunt corner becomes a short part of its own between the edges' midpoints.
        const ssTagPOINT before = midpoint(Q[i - 1], Q[i]), after = midpoint(Q[i], Q[i + 1]);
        out.data[*outCount - 1] = before;
        push(out, outCount, kBodyMarker);
        push(out, outCount, before);
        push(out, outCount, Q[i]);
        push(out, outCount, after);
        push(out, outCount, kBodyMarker);
        push(out, outCount, after);
      }
    }
    push(out, outCount, Q[i + 1]);
  }
  push(out, outCount, kBodyMarker);
}

void CContourCreator::DetectPlaneHeadTail(MyArray<ssTagPOINT>& out, int* outCount, const ssTagPOINT* Q, int n, float,
                                          int, bool closed, Outpoint*) {
  *outCount = 0;
  int firstFlat = -1;
  auto unchanged = [&]() {
    *outCount = 0;
    for (int i = 0; i < n; ++i) push(out, outCount, Q[i]);
  };
  for (int i = 0; i < n; ++i) {
    if (*outCount + 5 > kDetectorListPoints) {
      unchanged();  // too long for the list: the piece stays as it is
      return;
    }
    if (i == n - 1 || (i == 0 && !closed)) {
      push(out, outCount, Q[i]);
      continue;
    }
    float cosine = 0.0f;
    const float a = turnDegrees(Q[(i - 1 + n) % n], Q[i], Q[(i + 1) % n], Q[(i + 2) % n], &cosine);
    if (a < 0.0f) {
      if (closed && i == n - 2) push(out, outCount, Q[i]);
      continue;
    }
    if (cosine < -1.0f || a > 160.0f) {
      if (firstFlat < 0) firstFlat = *outCount + 1;
      push(out, outCount, Q[i]);
      push(out, outCount, kHeadMarker);
      push(out, outCount, Q[i]);
      push(out, outCount, Q[(i + 1) % n]);
      push(out, outCount, kHeadMarker);
    } else {
      push(out, outCount, Q[i]);
    }
  }
  if (closed && firstFlat >= 0) rotate(out, *outCount, firstFlat + 1);
}

void CContourCreator::DetectCircleHeadTail(MyArray<ssTagPOINT>& out, int* outCount, const ssTagPOINT* Q, int n,
                                           float width, int, bool closed, Outpoint*) {
  *outCount = 0;
  auto unchanged = [&]() {
    *outCount = 0;
    for (int i = 0; i < n; ++i) push(out, outCount, Q[i]);
  };
  if (n <= 2) {
    unchanged();
    return;
  }
  const bool narrow = mFontStyle == 104;
  const float reach = (narrow ? 2.5f : 8.0f) * width, stepLimit = (narrow ? 1.5f : 2.4f) * width;
  int firstStretch = -1;
  int lastStretchEnd = -1;
  auto write = [&](const ssTagPOINT& p) {
    if (*outCount + 1 >= kDetectorListPoints) return false;
    push(out, outCount, p);
    return true;
  };
  for (int b = 1; b <= n - 2;) {
    const float ux = float(Q[b].x - Q[b - 1].x), uy = float(Q[b].y - Q[b - 1].y);
    const float uLength = std::sqrt(ux * ux + uy * uy);
    int end = -1;
    for (int i = b + 1; i < n; ++i) {
      const int j = i - b;
      if (get_Distance(Q[b - 1], Q[i]) > reach) break;
      const float sx = float(Q[i].x - Q[i - 1].x), sy = float(Q[i].y - Q[i - 1].y);
      const float sLength = std::sqrt(sx * sx + sy * sy);
      if (sLength > stepLimit) break;
      if (uLength == 0.0f || sLength == 0.0f) continue;
      const float c = (sx * ux + sy * uy) / (sLength * uLength);
      if (c < 0.0f && std::fabs(c + 1.0f) < 0.45f && j > 4 && IsCircleArc(Q + b - 1, j) == 1) {
        end = i;
        break;
      }
    }
    bool fits = true;
    if (end < 0) {
      if (b == 1) fits = write(Q[0]);
      fits = fits && write(Q[b]);
      ++b;
    } else {
      if (*outCount > 0) {
        if (!pointsEqual(Q[b - 1], out.data[*outCount - 1])) fits = write(Q[b - 1]);
        fits = fits && write(Q[b]);
      }
      if (firstStretch < 0) firstStretch = *outCount;
      fits = fits && write(kHeadMarker);
      for (int k = b; k <= end && fits; ++k) fits = write(Q[k]);
      if (end == n - 1 && closed) fits = fits && write(Q[0]);
      fits = fits && write(kHeadMarker) && write(Q[end]);
      lastStretchEnd = end;
      b = end + 1;
    }
    if (!fits) {
      unchanged();
      return;
    }
  }
  if (lastStretchEnd != n - 1 && !write(Q[n - 1])) {
    unchanged();
    return;
  }
  if (closed && firstStretch >= 0) rotate(out, *outCount, firstStretch == 0 ? 1 : firstStretch);
}

namespace {

using Detector = void (CContourCreator::*)(MyArray<ssTagPOINT>&, int*, const ssTagPOINT*, int, float, int, bool,
                                           Outpoint*);

void divideWith(CContourCreator& creator, Detector detect, MyArray<ssTagPOINT>& out, int* outCount,
                MyArray<ssTagPOINT>& piece, int n, float width, int density, bool closed, Outpoint* outpoint) {
  *outCount = 0;
  if (n <= 2) {
    creator.DivideLoop(out, outCount, piece.data, n, width, outpoint);
    return;
  }
  MyArray<ssTagPOINT> detected;
  int count = 0;
  (creator.*detect)(detected, &count, piece.data, n, width, density, closed, outpoint);
  if (count <= 2) {
    creator.DivideLoop(out, outCount, detected.data, count, width, outpoint);
    return;
  }
  int stretch = 0;  // start of the body stretch being gathered
  for (int i = 0; i < count;) {
    if (!isAt(detected.data[i], kHeadTailMarker)) {
      ++i;
      continue;
    }
    if (i > stretch) creator.DivideLoop(out, outCount, detected.data + stretch, i - stretch, width, outpoint);
    int close = i + 1;
    while (close < count && !isAt(detected.data[close], kHeadTailMarker)) ++close;
    for (int k = i; k <= close && k < count; ++k) push(out, outCount, detected.data[k]);
    i = close + 1;
    stretch = i;
  }
  if (stretch < count) creator.DivideLoop(out, outCount, detected.data + stretch, count - stretch, width, outpoint);
}

void fitParts(MyArray<ssTagPOINT>& divided, int dividedCount, ssTagPOINT* out, int* outCount, float errorBound,
              bool smoothOnly, int capacity) {
  for (int i = 0; i < dividedCount;) {
    if (isAt(divided.data[i], kBodyPartMarker) || isAt(divided.data[i], kHeadTailMarker)) {
      ++i;
      continue;
    }
    int end = i;
    while (end < dividedCount && !isAt(divided.data[end], kBodyPartMarker) &&
           !isAt(divided.data[end], kHeadTailMarker))
      ++end;
    int n = end - i;
    PoolScratch scratch;
    ssTagPOINT* part = scratch.take<ssTagPOINT>(unsigned(n + 1));
    for (int k = 0; k < n; ++k) part[k] = divided.data[i + k];
    if (n >= 2 && pointsEqual(part[n - 1], part[0])) --n;
    ScratchVector<ssTagPOINT> fitted(static_cast<size_t>(4 * n + 1024));
    int fittedCount = 0;
    if (smoothOnly) DirectSmoothLinesToBezier(fitted.data(), &fittedCount, part, n);
    else CubicBezierFitting(fitted.data(), &fittedCount, part, n, errorBound);
    for (int k = 0; k < fittedCount && *outCount < capacity; ++k) out[(*outCount)++] = fitted[size_t(k)];
    i = end;
  }
}

}  // namespace

void CContourCreator::DivideLoopWithCircleHeadTail(MyArray<ssTagPOINT>& out, int* outCount, MyArray<ssTagPOINT>& piece,
                                                   int n, float width, int density, bool closed, Outpoint* outpoint) {
  divideWith(*this, &CContourCreator::DetectCircleHeadTail, out, outCount, piece, n, width, density, closed, outpoint);
}

void CContourCreator::DivideLoopWithPlaneHeadTail(MyArray<ssTagPOINT>& out, int* outCount, MyArray<ssTagPOINT>& piece,
                                                  int n, float width, int density, bool closed, Outpoint* outpoint) {
  divideWith(*this, &CContourCreator::DetectPlaneHeadTail, out, outCount, piece, n, width, density, closed, outpoint);
}

void CContourCreator::FitBezier4OneSegment_circleHeadTail(ssTagPOINT* out, int* outCount, MyArray<ssTagPOINT>& piece,
                                                          int n, float width, int density, float errorBound, bool closed,
                                                          Outpoint* outpoint, bool smoothOnly, int capacity) {
  MyArray<ssTagPOINT> divided;
  int count = 0;
  DivideLoopWithCircleHeadTail(divided, &count, piece, n, width, density, closed, outpoint);
  fitParts(divided, count, out, outCount, errorBound, smoothOnly, capacity);
}

void CContourCreator::FitBezier4OneSegment_planeHeadTail(ssTagPOINT* out, int* outCount, MyArray<ssTagPOINT>& piece,
                                                         int n, float width, int density, float errorBound, bool closed,
                                                         Outpoint* outpoint, bool smoothOnly, int capacity) {
  MyArray<ssTagPOINT> divided;
  int count = 0;
  DivideLoopWithPlaneHeadTail(divided, &count, piece, n, width, density, closed, outpoint);
  fitParts(divided, count, out, outCount, errorBound, smoothOnly, capacity);
}

void CContourCreator::getOutputBezier(Outpoint* out, bool smoothOnly) {
  const int total = out->loopPointCount;
  PoolScratch scratch;
  const int room = total < 257 ? 1024 : 4 * total;  // 16 bytes a point
  ssTagPOINT* fitted = scratch.take<ssTagPOINT>(unsigned(room));
  EnsureArrayRoom(out->outputPoints, unsigned(kOutputRoom));
  const float width = mWidthCalculator != nullptr ? mWidthCalculator->defaultWidth : 0.0f;
  const ssTagPOINT* P = out->loopPointsInt.data;
  const bool breaksRight = IsSegmentRight(out->loopPointsInt, total, out->breakIndices.data, out->breakIndexCount) == 1;
  bool byBreaks = breaksRight;

  // Fits the loops (those marked in only, when given) with the given error bound, each piece first
  // simplified to within simplify pixels when that is above 0; false when the output filled up,
  // which then holds the loops that fitted (and the pieces of the loop that did not, before the
  // one that overran).
  auto fitLoops = [&](float errorBound, double simplify, const std::vector<char>* only) {
    out->outputCount = 0;
    // Fits one piece and appends it; false once the output is full.
    auto fitPiece = [&](MyArray<ssTagPOINT>& piece, int n, bool closed) {
      if (simplify > 0.0) n = simplifyPiece(piece, n, simplify);
      int count = 0;
      if (mHeadTailStyle == PLANE_HEAD_TAIL)
        FitBezier4OneSegment_planeHeadTail(fitted, &count, piece, n, width, mPixelDensity, errorBound, closed, out,
                                           smoothOnly, room);
      else
        FitBezier4OneSegment_circleHeadTail(fitted, &count, piece, n, width, mPixelDensity, errorBound, closed, out,
                                            smoothOnly, room);
      if (out->outputCount + count > kMaxOutputPoints) return false;
      for (int k = 0; k < count; ++k) out->outputPoints.data[out->outputCount++] = fitted[k];
      return true;
    };
    int loopStart = 0, b = 0;
    for (size_t loop = 0; loopStart < total; ++loop) {
      int marker = loopStart;
      while (marker < total && !isAt(P[marker], kNoPointCoord)) ++marker;
      const bool wanted = only == nullptr || (loop < only->size() && (*only)[loop] != 0);
      MyArray<ssTagPOINT> piece;
      int n = 0;
      if (byBreaks) {
        const int firstBreak = b;
        while (b < out->breakIndexCount && out->breakIndices.data[b] != -1) ++b;
        const int breaks = b - firstBreak;
        const int* br = out->breakIndices.data + firstBreak;
        ++b;  // past the -1
        for (int j = 1; j < breaks && wanted; ++j) {
          n = 0;
          for (int k = br[j - 1]; k <= br[j]; ++k) push(piece, &n, P[k]);
          if (!fitPiece(piece, n, false)) return false;
        }
        if (wanted) {
          n = 0;
          for (int k = br[breaks - 1]; k < marker; ++k) push(piece, &n, P[k]);
          for (int k = loopStart; k <= br[0]; ++k) push(piece, &n, P[k]);
          if (!fitPiece(piece, n, breaks == 1)) return false;
        }
      } else if (wanted) {
        for (int k = loopStart; k < marker; ++k) push(piece, &n, P[k]);
        if (!fitPiece(piece, n, true)) return false;
      }
      if (wanted) out->outputPoints.data[out->outputCount++] = kLoopEnd;
      loopStart = marker + 1;
    }
    return true;
  };

  float errorBound = float(mFitErrorBound);
  if (fitLoops(errorBound, 0.0, nullptr) || smoothOnly) return;  // the smoothing output has no error to relax

  // A coarser fit: each doubling of the bound (a squared distance) lets the curves stray sqrt(2)
  // times farther from the loop points, and the pieces are first thinned to within half that
  // distance, which also takes away the pixel steps that would otherwise split a piece at every
  // small corner. The first bound whose fit holds every loop is kept. Every piece between breaks
  // takes at least one cubic; where those alone would overrun the output, the loops are fitted
  // whole instead.
  int loops = 0, breakPieces = 0;
  for (int i = 0; i < total; ++i) loops += isAt(P[i], kNoPointCoord) ? 1 : 0;
  for (int i = 0; i < out->breakIndexCount; ++i) breakPieces += out->breakIndices.data[i] != -1 ? 1 : 0;
  if (byBreaks && 4 * breakPieces + loops > kMaxOutputPoints + 1) byBreaks = false;
  auto simplifyFor = [](float bound) { return 0.5 * std::sqrt(double(bound)); };
  for (int round = 0; round < kCoarserFits; ++round) {
    errorBound *= 2.0f;
    if (fitLoops(errorBound, simplifyFor(errorBound), nullptr)) return;
  }
  // More loops than the output can hold, even one cubic each: the largest loops (by their points)
  // are kept whole, as many as fit, in their own order. They are fitted with the finest bound at
  // which the largest loop fits by itself (small loops thinned at a coarse bound would collapse);
  // when it fits at none, it alone is drawn, as far as it fits.
  byBreaks = false;
  std::vector<int> loopSizes;
  for (int i = 0, start = 0; i < total; ++i)
    if (isAt(P[i], kNoPointCoord)) {
      loopSizes.push_back(i - start);
      start = i + 1;
    }
  std::vector<int> order(loopSizes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return loopSizes[size_t(a)] > loopSizes[size_t(b)]; });
  std::vector<char> chosen(loopSizes.size(), 0);
  if (order.empty()) return;
  std::vector<char> alone(loopSizes.size(), 0);
  alone[size_t(order[0])] = 1;
  errorBound = float(mFitErrorBound);
  double simplify = 0.0;
  for (int round = 0; !fitLoops(errorBound, simplify, &alone); ++round) {
    if (round == kCoarserFits) {
      fitLoops(errorBound, simplify, &alone);
      return;
    }
    errorBound *= 2.0f;
    simplify = simplifyFor(errorBound);
  }
  int used = 0;
  for (int loop : order) {
    std::fill(alone.begin(), alone.end(), 0);
    alone[size_t(loop)] = 1;
    if (!fitLoops(errorBound, simplify, &alone)) continue;
    if (used + out->outputCount > kMaxOutputPoints + 1) continue;  // the last marker may take entry 1023
    chosen[size_t(loop)] = 1;
    used += out->outputCount;
  }
  fitLoops(errorBound, simplify, &chosen);
}

int CContourCreator::getOutputBezierInterpolation(Outpoint* out) {
  EnsureArrayRoom(out->outputPoints, unsigned(kOutputRoom));
  int points = 0;
  for (int i = 0; i < out->loopPointCount; ++i)
    if (!isAt(out->loopPointsInt.data[i], kNoPointCoord)) ++points;
  out->outputCount = 0;
  return points;
}

void CContourCreator::GetContour(ssTagPOINT* points, int n, float variation, Outpoint& out, bool) {
  out.outputCount = 0;
  if (n <= 0) return;
  EnsureArrayRoom(out.inputPoints, unsigned(n));
  for (int i = 0; i < n; ++i) out.inputPoints.data[i] = points[i];
  out.inputCount = n;

  // Work buffers that the pool cannot hold come from the heap, so that a long stroke still gets
  // its outline; all of them go back before the loops are extracted.
  const unsigned long heapServedBefore = PoolScratch::heapServed();
  PoolScratch scratch;
  ssTagPOINT* A = scratch.take<ssTagPOINT>(unsigned(n + 1));
  ssTagPOINT* B = scratch.take<ssTagPOINT>(unsigned(n + 1));
  for (int i = 0; i < n; ++i) A[i] = points[i];
  A[n] = {65535, 0, 0.0f, 0.0f};
  for (int i = 0; i <= n; ++i) B[i] = A[i];
  Point2us* C = scratch.take<Point2us>(unsigned(n + 2));
  for (int i = 0; i <= n; ++i) C[i] = {uint16_t(uint32_t(B[i].x) & 0xFFFFu), uint16_t(uint32_t(B[i].y) & 0xFFFFu)};
  C[n] = {0xFFFF, 0};
  C[n + 1] = {0xFFFF, 0xFFFF};
  float* D = scratch.take<float>(unsigned(n + 2));
  const float defaultWidth = mWidthCalculator->defaultWidth;
  RealTimeStrokeFollowing::reset(defaultWidth);
  RealTimeStrokeFollowing::CalWidth(reinterpret_cast<const uint8_t*>(C), (n + 2) * 4, false, D, variation,
                                    mPixelDensity);
  float* E = scratch.take<float>(unsigned(n + 2));
  int widthCount = 0;
  // CalWidth gives n + 2 widths for one stroke; more only if the points held a marker.
  if (RealTimeStrokeFollowing::mWidth.count > n + 2) {
    RealTimeStrokeFollowing::ReleaseWidths();
    return;
  }
  RealTimeStrokeFollowing::CopyWidth(E, &widthCount);
  RealTimeStrokeFollowing::ReleaseWidths();
  for (int i = 0; i < n; ++i) B[i].width = E[i];

  const int budget = ResamplingBudget(B, n);
  ssTagPOINT* F = scratch.take<ssTagPOINT>(unsigned(budget));
  int count = 0;
  SignatureResampling(B, n, F, count, budget, 2);
  if (count <= 0) return;

  ScratchVector<ssTagPOINT> K(static_cast<size_t>(count), ssTagPOINT{0, 0, 0.0f, 0.0f});
  const int m = ThinResampledPoints(F, count, K.data());
  mPointCount = m;

  if (DealWithDot(K.data(), m, out.wholeBorder, &out.wholeBorderCount, mHeadTailStyle, defaultWidth) == 1) {
    loopExtract(out.wholeBorder, out.wholeBorderCount, out.loopPoints, &out.loopPointCount, &out.loopCount,
                out.crossPoints, out.crossPointCount, out.breakIndices, &out.breakIndexCount);
    RemoveDuplicatePoints(out.loopPointsInt, out.loopPoints, out.loopPointCount, out.breakIndices,
                          &out.breakIndexCount);
    getOutputBezier(&out, false);
    return;
  }
  EnsureArrayRoom(out.keptPoints, unsigned(m));
  for (int i = 0; i < m; ++i) out.keptPoints.data[i] = K[size_t(i)];
  out.keptCount = m;

  float* G = scratch.take<float>(unsigned(m));
  // A stroke whose buffers so far (these and the resampler's) outgrew the pool is beyond what the
  // piece-by-piece repair was ever given: it cuts the border at every self-crossing and tests each
  // piece, which a long scribble (a hundred thousand crossings) cannot afford within a frame.
  // Such a stroke gets the outline of the region its border fills, traced at a resolution of an
  // eighth of the fit's error; every stroke within the pool keeps the exact repair.
  const bool beyondPool = PoolScratch::heapServed() != heapServedBefore;
  mWidthCalculator->GetPolylineWidth(K.data(), m, G, mPixelDensity);
  {
    Border border;
    const unsigned room = unsigned(mBrush->count / 2) * unsigned(m + 10) + unsigned(m + 10);
    EnsureArrayRoom(border.side1Points, room);
    EnsureArrayRoom(border.side2Points, room);
    EnsureArrayRoom(border.side1Flags, room);
    EnsureArrayRoom(border.side2Flags, room);
    polylinesToBorder(&border, K.data(), m, mBrush, G, mHeadTailStyle == PLANE_HEAD_TAIL ? 1 : 0);
    struct Side {
      MyArray<ssTagPOINTf>& points;
      MyArray<int>& flags;
      int& count;
      MyArray<ssTagPOINTf>& outPoints;
      MyArray<int>& outFlags;
      int& outCount;
    } sides[2] = {{border.side1Points, border.side1Flags, border.side1Count, out.side1Points, out.side1Flags,
                   out.side1Count},
                  {border.side2Points, border.side2Flags, border.side2Count, out.side2Points, out.side2Flags,
                   out.side2Count}};
    for (Side& s : sides) {
      s.outCount = 0;
      if (s.count <= 0) continue;
      EnsureArrayRoom(s.outPoints, unsigned(s.count));
      EnsureArrayRoom(s.outFlags, unsigned(s.count));
      for (int i = 0; i < s.count; ++i) {
        const ssTagPOINTf& p = s.points.data[i];
        if (s.outCount > 0 && p.x == s.outPoints.data[s.outCount - 1].x && p.y == s.outPoints.data[s.outCount - 1].y)
          continue;
        s.outPoints.data[s.outCount] = p;
        s.outFlags.data[s.outCount] = s.flags.data[i];
        ++s.outCount;
      }
      for (int i = 0; i < s.outCount; ++i) {
        s.points.data[i] = s.outPoints.data[i];
        s.flags.data[i] = s.outFlags.data[i];
      }
      s.count = s.outCount;
    }
    if (beyondPool) g_BorderCorrector.TraceBorderRegion(&border, &out, std::sqrt(float(mFitErrorBound)));
    else g_BorderCorrector.FixBorder(&border, &out);
  }
  scratch.release();
  if (!beyondPool) {
    BorderClosure closure;
    loopExtract(out.repairedBorder, out.repairedBorderCount, out.loopPoints, &out.loopPointCount, &out.loopCount,
                out.crossPoints, out.crossPointCount, out.breakIndices, &out.breakIndexCount, &closure);
    // Some loops closed but a large part of the outline did not: where the sweep folds back along
    // its own edge, a stretch of the outer outline can be cut out as inner, and the rest of that
    // loop then ends in dead ends and is dropped while the holes still close. Drawing only the
    // holes would lose the ink round them, so the stroke gets the traced outline of the region
    // its whole border fills, as a stroke beyond the pool does. (A border that closes no loop at
    // all draws its whole border below.)
    if (out.loopCount > 0 && closure.leftOpen())
      g_BorderCorrector.TraceWholeBorder(&out, std::sqrt(float(mFitErrorBound)));
  }
  RemoveDuplicatePoints(out.loopPointsInt, out.loopPoints, out.loopPointCount, out.breakIndices, &out.breakIndexCount);
  getOutputBezier(&out, false);
  if (out.outputCount > 0 || out.wholeBorderCount < 3) return;
  // No loop of the repaired border closed, so the stroke would draw nothing. That happens where
  // the sweep folds back along its own edge (border edges that overlap exactly have no crossing
  // point to cut the fold at, and the fold's pieces are then cut out as inner ones, leaving the
  // outline open), or where nearly coinciding edges cross at points a little further apart than
  // they can be joined at. The whole border, the swept outline before its inner pieces were cut
  // out, is one closed loop: filled by the non-zero rule it covers the same ink, with its folds
  // and overlaps left in. It is drawn as that one loop, fitted whole.
  int loop = out.wholeBorderCount;
  if (pointsEqual(out.wholeBorder.data[loop - 1], out.wholeBorder.data[0])) --loop;  // closed anyway
  EnsureArrayRoom(out.loopPoints, unsigned(loop + 1));
  for (int i = 0; i < loop; ++i) out.loopPoints.data[i] = out.wholeBorder.data[i];
  out.loopPoints.data[loop] = {float(kNoPointCoord), float(kNoPointCoord), 0.0f, 0.0f};
  out.loopPointCount = loop + 1;
  out.loopCount = 1;
  out.breakIndexCount = 0;
  RemoveDuplicatePoints(out.loopPointsInt, out.loopPoints, out.loopPointCount, out.breakIndices, &out.breakIndexCount);
  getOutputBezier(&out, false);
}
