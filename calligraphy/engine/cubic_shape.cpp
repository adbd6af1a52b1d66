// Shape code of a control polygon, in exact integer cross products.
#include "cubic_shape.h"

#include <cstdint>

namespace {

int64_t cross(const Point2us& o, const Point2us& a, const Point2us& b) {
  // Coordinate differences reach 65,535 either way, so one product can pass 4.29 billion; the
  // 64-bit casts keep the sign and the zero test exact.
  return (static_cast<int64_t>(a.x) - o.x) * (static_cast<int64_t>(b.y) - o.y) -
         (static_cast<int64_t>(a.y) - o.y) * (static_cast<int64_t>(b.x) - o.x);
}

bool same(const Point2us& a, const Point2us& b) { return a.x == b.x && a.y == b.y; }

int generalRule(int64_t m, int64_t o) {
  if ((m < 0 && o > 0) || (m > 0 && o < 0)) return 11;
  if (m < 0) return o < 0 ? 9 : 8;
  if (m == 0 || o <= 0) return 8;
  return 10;
}

}  // namespace

int CbeCubicShapeCode(const stPointCbe* cubic) {
  const Point2us* p = cubic->pt;
  // Tested first because four equal points also make both collinearity products zero and would
  // return 2.
  if (same(p[0], p[1]) && same(p[1], p[2]) && same(p[2], p[3])) return 1;
  const int64_t m = cross(p[0], p[3], p[1]);
  const int64_t o = cross(p[0], p[3], p[2]);
  const bool a = cross(p[0], p[1], p[2]) == 0;
  const bool b = cross(p[1], p[2], p[3]) == 0;
  if (a && b) return 2;
  if (a == b) return generalRule(m, o);
  // Exactly one triple is collinear here, yet 4 to 7 also need m and o to share a sign: m = 50
  // with o = -50 ends in 11, and a zero in either gives 8.
  const int start = b ? 4 : 6;
  if (m == 0) return 8;
  if (m > 0 && o > 0) return start + 1;
  if (m < 0 && o < 0) return start;
  return generalRule(m, o);
}
