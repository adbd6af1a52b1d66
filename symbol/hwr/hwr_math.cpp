// Integer angles from the engine's table of round(256 tan(45 + k)) degrees.
#include "symbol/hwr/hwr_math.h"

#include <algorithm>
#include <cstdlib>

#include "charengine/mhw_features.h"
#include "charengine/mhw_math.h"
#include "symbol/hwr/last_error.h"

namespace HWR {

// Turns coordinate differences into whole-degree angles by searching a slope table, and measures
// how two intervals overlap. The search gives a first-quadrant angle, CalcTan2Value spreads it
// over four quadrants by sign, and CheckCurveSmooth1 compares the results of neighbouring
// segments. No state is kept between calls except the error that CalcOvlpLen records.
short HWRMath::CalcTangentValue(unsigned short a, unsigned short b) {
  if (a == b) return 45;
  if (a == 0) return 90;
  if (b == 0) return 0;
  // Both sides are non-zero here, so the division below is defined.
  const unsigned larger = std::max(a, b), smaller = std::min(a, b);
  const unsigned r = static_cast<unsigned short>((larger << 8) / smaller);
  // The largest k in 0..43 with 256 tan(45 + k) < r; the search never reaches 44.
  int lo = 0, hi = 44, mid = 22;
  for (;;) {
    if (static_cast<unsigned>(g_mhwSlope[mid]) < r)
      lo = mid;
    else
      hi = mid;
    // The midpoint equals lo once hi is lo + 1, which ends the search.
    const int next = (lo + hi) / 2;
    if (next == lo) break;
    mid = next;
  }
  // For a = 100, b = 50, r is 512, between 502 (k = 18) and 525 (k = 19), giving 45 - 18 = 27.
  return static_cast<short>(a > b ? 45 - lo : 45 + lo);
}

short HWRMath::CalcTan2Value(short dx, short dy) {
  const short t = CalcTangentValue(static_cast<unsigned short>(std::abs(dx)), static_cast<unsigned short>(std::abs(dy)));
  if (dx >= 0) return dy >= 0 ? t : static_cast<short>(-t);
  // With t = 27, (-100, 50) gives 153 and (-100, -50) gives -153.
  return static_cast<short>(dy >= 0 ? 180 - t : t - 180);
}

short HWRMath::CheckCurveSmooth1(const unsigned short* points, unsigned short first, unsigned short last,
                                 unsigned short maxTurn) {
  if (last - first < 2 || last < 2) return 200;
  auto direction = [points](int k) {
    // Segment k joins points k and k + 1, so the loop stops below last.
    return CalcTan2Value(static_cast<short>(points[2 * k + 2] - points[2 * k]),
                         static_cast<short>(points[2 * k + 3] - points[2 * k + 1]));
  };
  int previous = direction(first);
  for (int k = first + 1; k < last; ++k) {
    const int current = direction(k);
    if (std::abs(current - previous) > maxTurn) return -10;
    previous = current;
  }
  return 100;
}

short HWRMath::CalcOvlpLen(unsigned short a1, unsigned short a2, unsigned short b1, unsigned short b2,
                           unsigned short* overlap, unsigned short* span) {
  if (a1 > a2 || b1 > b2 || overlap == nullptr || span == nullptr) {
    LastError::Record(LastError::kInvalidArgument, "HWRMath::CalcOvlpLen");
    return -10;
  }
  // Intervals that only touch count as disjoint; the span then includes the gap: [0, 10] and [20,
  // 30] give 0 and 30.
  if (b1 >= a2 || a1 >= b2) {
    *overlap = 0;
    *span = static_cast<unsigned short>(b1 >= a2 ? b2 - a1 : a2 - b1);
  } else {
    *overlap = static_cast<unsigned short>(std::min(a2, b2) - std::max(a1, b1));
    *span = static_cast<unsigned short>(std::max(a2, b2) - std::min(a1, b1));
  }
  return 100;
}

// The leading :: selects the engine's function; without it the member would call itself.
unsigned short HWRMath::FastSqrt(unsigned int value) { return ::FastSqrt(value); }

unsigned short HWRMath::FastSqrt2(unsigned int value) { return ::FastSqrt2(value); }

}  // namespace HWR
