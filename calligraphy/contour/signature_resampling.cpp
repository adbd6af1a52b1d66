// The resampler's events and piece sampling, and the midpoint cubic chain.
#include "calligraphy/contour/signature_resampling.h"

#include <cmath>

#include "drawing_hooks.h"
#include "pool_scratch.h"
#include "calligraphy/engine/mem_pool.h"

// Rebuilds a stroke from its points as a chain of quadratic Bezier pieces and samples them into a
// list no longer than a budget. A down event sets the start, each accepted move derives and draws
// one piece, and the up event closes the curve on the last point, in that order. The events hand
// the unfinished curve to one another through the globals here, so two strokes cannot be resampled
// at the same time. Independently of that state, a polyline can also be turned directly into cubic
// control points in groups of four.
bool g_bButtonDown = false;
float g_fmXBezier = 0.0f, g_fmYBezier = 0.0f;
float fmBezierWidth = 0.0f, fmBezierPressure = 0.0f;
float g_mWidth = 0.0f, g_mPressure = 0.0f;
ssTagPOINT lastDrawPoint = {0, 0, 0.0f, 0.0f};
float lastDrawPointWidth = 0.0f, lastDrawPointPressure = 0.0f;
ssTagPOINT g_midControlPoint = {0, 0, 0.0f, 0.0f};
float g_midControlPointWidth = 0.0f, g_midControlPointPressure = 0.0f;
ssTagPOINT g_currentEndPoint = {0, 0, 0.0f, 0.0f};
float g_currentEndPointWidth = 0.0f, g_currentEndPointPressure = 0.0f;
float g_mPrvPointX = 0.0f, g_mPrvPointY = 0.0f;

namespace {

void storeRaw(ResamplingBuffers& b, int& rawCount, ssTagPOINT r) {
  if (rawCount >= b.budget) return;  // beyond the budget: the state still advances
  b.rawPoints[rawCount] = r;
  b.rawWidths[rawCount] = r.width;
  b.rawPressures[rawCount] = r.pressure;
  ++rawCount;
}

// Sets the current piece's control and end points for a raw point (u, v) against the previous
// raw position (qx, qy): far apart, the piece bends at the old point and ends halfway; close,
// it bends halfway and ends on the new point.
void setPiece(int u, int v, float r, float q, float qx, float qy, float mW, float mP, int threshold) {
  // The sum is cut to an int before the integer halving: u = 5 and qx = 2.5 give int(7.5) / 2 = 3.
  // With a threshold of 4, a raw x of 5 after one of 0 is far, so the piece bends at 0 and ends at
  // 2; an x of 3 is close, so it bends at 1 and ends at 3.
  const int hx = int(u + qx) / 2, hy = int(v + qy) / 2;
  if (std::fabs(u - qx) >= threshold || std::fabs(v - qy) >= threshold) {
    g_midControlPoint = {int(qx), int(qy), 0.0f, 0.0f};
    g_midControlPointWidth = mW;
    g_midControlPointPressure = mP;
    g_currentEndPoint = {hx, hy, 0.0f, 0.0f};
    g_currentEndPointWidth = (r + mW) / 2.0f;
    g_currentEndPointPressure = (q + mP) / 2.0f;
  } else {
    g_midControlPoint = {hx, hy, 0.0f, 0.0f};
    g_midControlPointWidth = (r + mW) / 2.0f;
    g_midControlPointPressure = (q + mP) / 2.0f;
    g_currentEndPoint = {u, v, 0.0f, 0.0f};
    g_currentEndPointWidth = r;
    g_currentEndPointPressure = q;
  }
}

// The end of one piece becomes the start of the next, which keeps the chain unbroken. Must run
// after draw, which still needs the old start.
void advancePiece() {
  lastDrawPoint = g_currentEndPoint;
  lastDrawPointWidth = g_currentEndPointWidth;
  lastDrawPointPressure = g_currentEndPointPressure;
}

}  // namespace

// Samples the piece from L, bent by K, to E. The number of steps grows with the length of the path
// L, K, E and every third step is taken, so t stays below 1 and E itself is left out; the next
// piece begins there.
void draw(ResamplingBuffers& b, int& outCount, bool movePiece) {
  const ssTagPOINT L = lastDrawPoint, K = g_midControlPoint, E = g_currentEndPoint;
  float m = float(std::abs(K.x - L.x) + std::abs(K.y - L.y) + std::abs(K.x - E.x) + std::abs(K.y - E.y)) + 0.5f;
  // With L, K and E at x = 0, 10 and 20, m is 20.5; a move piece shrinks it to 7.175, so N = 7
  // gives three samples at t = 0, 0.42 and 0.84.
  if (movePiece) m *= 0.35f;
  // A piece with m below 1 still yields one sample, at t = 0.
  const int N = m < 1.0f ? 1 : int(m);
  const float s = m < 1.0f ? 0.0f : 1.0f / m;
  for (int k = 0; 3 * k < N; ++k) {
    const float t = float(k) * 3.0f * s;
    const float wl = (1 - t) * (1 - t), wk = 2 * t * (1 - t), we = t * t;
    const float x = wl * L.x + wk * K.x + we * E.x;
    const float y = wl * L.y + wk * K.y + we * E.y;
    const float width = wl * lastDrawPointWidth + wk * g_midControlPointWidth + we * g_currentEndPointWidth;
    const float pressure = wl * lastDrawPointPressure + wk * g_midControlPointPressure + we * g_currentEndPointPressure;
    drawLine(g_mPrvPointX, g_mPrvPointY, x, y);
    g_mPrvPointX = x;
    g_mPrvPointY = y;
    const int ix = int(x), iy = int(y);
    // A full list ends only the storing; the drawing and the previous drawn position carry on.
    if (outCount >= b.budget) continue;
    // Compared after the cut to ints, so close samples collapse into one. The test needs two kept
    // samples, so the second may equal the first.
    if (outCount >= 2 && b.out[outCount - 1].x == ix && b.out[outCount - 1].y == iy) continue;
    b.out[outCount].x = ix;
    b.out[outCount].y = iy;
    b.sampleWidths[outCount] = width;
    b.samplePressures[outCount] = pressure;
    ++outCount;
  }
}

// Sets both the piece state and the raw state to the start point, but stores no raw point and
// draws nothing.
void DealTouchDownEvent(float x, float y, float pressure, float width, ResamplingBuffers&, int&, int&) {
  lastDrawPoint = {int(x), int(y), 0.0f, 0.0f};
  lastDrawPointWidth = width;
  lastDrawPointPressure = pressure;
  g_fmXBezier = x;
  g_fmYBezier = y;
  fmBezierWidth = g_mWidth = width;
  fmBezierPressure = g_mPressure = pressure;
  g_bButtonDown = true;
}

void DealTouchMoveEvent(float x, float y, float pressure, float width, ResamplingBuffers& b, int& rawCount,
                        int& outCount, int threshold) {
  // A move that leaves the position unchanged is ignored even when its width or pressure differs.
  if (!g_bButtonDown || (x == g_fmXBezier && y == g_fmYBezier)) return;
  const float qx = g_fmXBezier, qy = g_fmYBezier;
  ssTagPOINT r;
  // Once two raw points are stored, a far move pulls the raw position only halfway: from x = 0, a
  // move to 10 gives 5, with width and pressure averaged likewise.
  if (rawCount > 1 && (std::fabs(x - qx) >= threshold || std::fabs(y - qy) >= threshold)) {
    g_fmXBezier = (qx + x) / 2.0f;
    g_fmYBezier = (qy + y) / 2.0f;
    r = {int(g_fmXBezier), int(g_fmYBezier), (fmBezierWidth + width) / 2.0f, (fmBezierPressure + pressure) / 2.0f};
  } else {
    g_fmXBezier = x;
    g_fmYBezier = y;
    r = {int(x), int(y), width, pressure};
  }
  storeRaw(b, rawCount, r);
  fmBezierWidth = r.width;
  fmBezierPressure = r.pressure;
  // Takes the position from before this move together with g_mWidth and g_mPressure, which belong
  // to the same earlier point; that is why those two are updated only after the piece is drawn.
  setPiece(r.x, r.y, r.width, r.pressure, qx, qy, g_mWidth, g_mPressure, threshold);
  draw(b, outCount, true);
  advancePiece();
  g_mWidth = fmBezierWidth;
  g_mPressure = fmBezierPressure;
}

// Closes the stroke with a piece whose bend and end both lie on the last point, which makes it a
// straight run, sampled without the 0.35 reduction.
void DealTouchUpEvent(float x, float y, float pressure, float width, ResamplingBuffers& b, int& rawCount,
                      int& outCount, int) {
  const ssTagPOINT f = {int(x), int(y), width, pressure};
  storeRaw(b, rawCount, f);
  g_fmXBezier = x;
  g_fmYBezier = y;
  fmBezierWidth = width;
  fmBezierPressure = pressure;
  // Compared against itself the point is never far: the piece bends and ends on it.
  g_midControlPoint = {f.x, f.y, 0.0f, 0.0f};
  g_midControlPointWidth = (width + g_mWidth) / 2.0f;
  g_midControlPointPressure = (pressure + g_mPressure) / 2.0f;
  g_currentEndPoint = {f.x, f.y, 0.0f, 0.0f};
  g_currentEndPointWidth = width;
  g_currentEndPointPressure = pressure;
  draw(b, outCount, false);
  advancePiece();
  // draw stops short of the end, so the last kept sample is moved onto the exact final position;
  // its width stays as sampled.
  if (outCount > 0) {
    b.out[outCount - 1].x = f.x;
    b.out[outCount - 1].y = f.y;
  }
  g_mWidth = fmBezierWidth;
  g_mPressure = fmBezierPressure;
  g_bButtonDown = false;
}

// Runs the events over one stroke. out needs budget entries and must not overlap in, since samples
// are written while later points are still to be read. Without points or budget the result is
// empty.
void SignatureResampling(const ssTagPOINT* in, int n, ssTagPOINT* out, int& outCount, int budget, int threshold) {
  outCount = 0;
  if (n < 1 || budget < 1) return;
  // A lone point is copied whole, pressure included; longer strokes feed 0.0f as pressure, so
  // their samples carry pressure 0.
  if (n == 1) {
    out[0] = in[0];
    outCount = 1;
    return;
  }
  // From the heap where the pool cannot hold them: a long stroke still gets its samples.
  PoolScratch scratch;
  ssTagPOINT* raw = scratch.take<ssTagPOINT>(unsigned(budget));
  float* rawPressures = scratch.take<float>(unsigned(budget));
  float* rawWidths = scratch.take<float>(unsigned(budget));
  float* samplePressures = scratch.take<float>(unsigned(budget));
  float* sampleWidths = scratch.take<float>(unsigned(budget));
  ResamplingBuffers b = {raw, rawPressures, rawWidths, out, samplePressures, sampleWidths, budget};
  for (int i = 0; i < budget; ++i) b.rawPressures[i] = b.rawWidths[i] = 0.0f;
  int rawCount = 0;
  DealTouchDownEvent(float(in[0].x), float(in[0].y), 0.0f, in[0].width, b, rawCount, outCount);
  for (int i = 1; i < n - 1; ++i)
    DealTouchMoveEvent(float(in[i].x), float(in[i].y), 0.0f, in[i].width, b, rawCount, outCount, threshold);
  DealTouchUpEvent(float(in[n - 1].x), float(in[n - 1].y), 0.0f, in[n - 1].width, b, rawCount, outCount, threshold);
  for (int i = 0; i < outCount; ++i) {
    out[i].width = b.sampleWidths[i];
    out[i].pressure = b.samplePressures[i];
  }
}

// The blended coordinates are cut to ints: x from 1 to 4 at t = 0.5 gives 2. The overload for
// ssTagPOINTf keeps the fraction.
ssTagPOINT InterpolateRTBPoint(ssTagPOINT a, ssTagPOINT b, float t) {
  return {int(a.x + float(b.x - a.x) * t), int(a.y + float(b.y - a.y) * t), a.width + (b.width - a.width) * t,
          a.pressure + (b.pressure - a.pressure) * t};
}

ssTagPOINTf InterpolateRTBPoint(ssTagPOINTf a, ssTagPOINTf b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.width + (b.width - a.width) * t,
          a.pressure + (b.pressure - a.pressure) * t};
}

// Each stroke point yields one group of four, so out needs up to 4 * count entries, and in needs a
// writable entry at index count for the closing marker. Markers are not copied, so the groups of
// successive strokes follow each other directly.
void DirectSmoothLinesToBezier(ssTagPOINT* out, int* outCount, ssTagPOINT* in, int count) {
  *outCount = 0;
  if (count < 0) return;
  in[count].x = in[count].y = kNoPointCoord;
  auto isMarker = [](const ssTagPOINT& p) { return p.x == kNoPointCoord && p.y == kNoPointCoord; };
  auto put = [&](ssTagPOINT a, ssTagPOINT b, ssTagPOINT c, ssTagPOINT d) {
    out[(*outCount)++] = a;
    out[(*outCount)++] = b;
    out[(*outCount)++] = c;
    out[(*outCount)++] = d;
  };
  int start = 0;
  while (start < count) {
    if (isMarker(in[start])) {
      ++start;
      continue;
    }
    int end = start;
    while (!isMarker(in[end])) ++end;  // stops at the marker written at in[count] at the latest
    const ssTagPOINT* p = in + start;
    const int m = end - start;
    if (m == 1) {
      put(p[0], p[0], p[0], p[0]);  // a lone point stays a point
    } else {
      const ssTagPOINT m01 = InterpolateRTBPoint(p[0], p[1], 0.5f);
      put(p[0], p[0], m01, m01);
      // Each inner point becomes a cubic between the midpoints of its two edges, with handles on
      // those edges, so neighbouring cubics meet in the same direction. Points at x = 0, 8 and 16
      // give (0, 0, 4, 4), (4, 6, 10, 12) and (12, 12, 16, 16).
      for (int j = 1; j < m - 1; ++j)
        put(InterpolateRTBPoint(p[j - 1], p[j], 0.5f), InterpolateRTBPoint(p[j - 1], p[j], 0.75f),
            InterpolateRTBPoint(p[j], p[j + 1], 0.25f), InterpolateRTBPoint(p[j], p[j + 1], 0.5f));
      const ssTagPOINT mLast = InterpolateRTBPoint(p[m - 2], p[m - 1], 0.5f);
      put(mLast, mLast, p[m - 1], p[m - 1]);
    }
    start = end;
  }
}
