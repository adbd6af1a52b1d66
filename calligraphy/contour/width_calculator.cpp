// The three width models and their two helpers.
#include "calligraphy/contour/width_calculator.h"

#include <cmath>

#include "calligraphy/engine/mem_pool.h"

namespace {

// Fills in one width per polyline point by one of three rules: the direction of travel against a
// nib angle, a blend of the widths stored in the points, or one constant. A separate helper
// produces a run of widths that passes from one end value through a middle value to another. The
// caller provides the output arrays.
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kThreePi = 9.424778f;

float clampWidth(float w) { return w < 2.0f ? 2.0f : (w > 50.0f ? 50.0f : w); }

}  // namespace

// Shifts the result of atan2 into 0 to 2 pi; coinciding points give 0.
float GetAngleByTwoPoints(ssTagPOINT from, ssTagPOINT to) {
  if (from.x == to.x) {
    if (from.y == to.y) return 0.0f;
    return to.y > from.y ? 1.5707964f : 4.712389f;
  }
  float a = std::atan2(float(to.y - from.y), float(to.x - from.x));
  if (a < 0.0f) a += kTwoPi;
  return a;
}

void COrientToWidthCalulator::GetPolylineWidth(const ssTagPOINT* points, int count, float* widths, int) {
  if (count <= 0) return;
  widths[0] = (minWidth + maxWidth) / 2.0f;
  for (int i = 1; i < count; ++i) {
    const float d = GetAngleByTwoPoints(points[i - 1], points[i]) + nibAngle;
    // m is the distance of d from pi, with d wrapped past 2 pi, so d = pi gives maxWidth and d = 0
    // or 2 pi gives minWidth. A nibAngle from 0 to pi keeps the result between the two.
    const float m = d <= kTwoPi ? std::fabs(kPi - d) : kThreePi - d;
    const float raw = minWidth + (kPi - m) / kPi * (maxWidth - minWidth);
    // Eases towards the new width: from 6, a raw width of 10 gives 7.8.
    widths[i] = 0.45f * raw + 0.55f * widths[i - 1];
  }
  void* buffer = nullptr;
  const int taken = cb_malloc_new(&buffer, sizeof(float) * static_cast<unsigned long>(count));
  if (buffer == nullptr) return;  // pool exhausted: the eased widths stand unsmoothed
  float* smoothed = static_cast<float*>(buffer);
  static const float kKernel[5] = {1.0f, 2.0f, 3.0f, 2.0f, 1.0f};
  // Results go to a separate buffer, since writing in place would feed smoothed values into later
  // sums. At the ends the sum is divided by the weights actually used, 6 instead of 9 at the first
  // of many points.
  for (int i = 0; i < count; ++i) {
    float sum = 0.0f, weight = 0.0f;
    for (int k = -2; k <= 2; ++k) {
      if (i + k < 0 || i + k >= count) continue;
      sum += kKernel[k + 2] * widths[i + k];
      weight += kKernel[k + 2];
    }
    smoothed[i] = sum / weight;
  }
  for (int i = 0; i < count; ++i) widths[i] = smoothed[i];
  cb_free(static_cast<unsigned>(taken));
}

void COrientToWidthCalulator::setDefaultWidth(float width) { defaultWidth = width; }

void CSpeedToWidthCalulator::GetPolylineWidth(const ssTagPOINT* points, int count, float* widths, int) {
  if (count <= 0) return;
  auto w = [points](int i) { return points[i].width; };
  for (int i = 0; i < count; ++i) {
    float v;
    // The first two points keep their own width and the last two lean on their predecessor, as the
    // five-point window does not fit there.
    if (count <= 2 || i < 2) v = w(i);
    else if (i < count - 2) v = 0.05f * w(i - 2) + 0.15f * w(i - 1) + 0.6f * w(i) + 0.15f * w(i + 1) + 0.05f * w(i + 2);
    else v = 0.6f * w(i - 1) + 0.4f * w(i);
    widths[i] = clampWidth(v);
  }
}

void CSpeedToWidthCalulator::setDefaultWidth(float width) { defaultWidth = clampWidth(width); }

void CConstantWidthCalulator::GetPolylineWidth(const ssTagPOINT*, int count, float* widths, int) {
  for (int i = 0; i < count; ++i) widths[i] = defaultWidth;
}

void CConstantWidthCalulator::setDefaultWidth(float width) { defaultWidth = clampWidth(width); }

// Appends count widths at position and advances it. Six entries give first, the mean of first and
// middle, middle, middle, the mean of middle and last, then last. A half with a single entry has
// den = 0 and takes middle.
void calGradualWidth(float middle, float first, float last, float* out, int& position, int count) {
  const int h = count / 2;
  for (int i = 0; i < count; ++i) {
    float num, den;
    if (i < h) {
      const float g = float(h - i - 1), fi = float(i);
      num = middle * fi * fi + first * g * g;
      den = fi * fi + g * g;
    } else {
      const float e = float(i - h), f = float(count - i - 1);
      num = last * e * e + middle * f * f;
      den = e * e + f * f;
    }
    out[position++] = den == 0.0f ? middle : num / den;
  }
}
