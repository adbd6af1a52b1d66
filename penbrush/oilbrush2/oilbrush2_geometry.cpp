// The oil brush's stroke geometry, on the GL thread: point and midpoint histories, quadratic curves
// through the midpoints sampled adaptively, a band of half the brush size around them with a tapered
// start, caps at the ends and at sharp reversals, the cut at a reversal, and the repair of folds on the
// inner side of tight turns. Its only outputs are the stroke vertices and the reversal and dab state.
//
// Curves lag six points behind the newest: the curve built at point n runs from midpoint 6 to
// midpoint 5 with point 6 as control point, so that the turning of the next points is known when its
// end normal is chosen. endPen draws what is held back.
#include <algorithm>
#include <cmath>

#include "penbrush/oilbrush2/gl_oilbrush2.h"

namespace Quill {
namespace {

constexpr float kReversalCosine = -0.2f;  // about 101.5 degrees
constexpr int kHistory = 15;

float taperWidth(float halfSize, float taper) {
  if (taper >= 1.0f) return halfSize;
  return halfSize * std::sqrt(1.0f - (1.0f - taper) * (1.0f - taper));
}

Vec4 rung(const Vec2& p, float distance, float side) { return Vec4(p.x, p.y, distance, side); }
Vec2 xy(const Vec4& v) { return Vec2(v.x, v.y); }
float distanceXY(const Vec4& a, const Vec4& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

float GLOilBrush2::taperedWidth() const { return taperWidth(m_halfSize, m_taper); }

void GLOilBrush2::pushVertex(const Vec2& p, float column, float distance, float cap, float side) {
  m_strokeVertices.insert(m_strokeVertices.end(), {p.x, p.y, column, distance, cap, side});
}

void GLOilBrush2::startPen(Vector2<float> point) {
  m_firstSegment = true;
  m_points[0] = point;
  m_midpoints[0] = point;
  m_cutPending = false;
  m_foldCloseness = 0;
  m_foldCount = 0;
  m_pointCount = 1;
  m_dabPending = false;
  m_taper = 0;
  m_distance = 0;
  m_strokeVertices.clear();
  m_path.clear();
  m_leftRungs.clear();
  m_rightRungs.clear();
  m_leftHistory.clear();
  m_rightHistory.clear();
}

void GLOilBrush2::movePen(Vector2<float> point) {
  if (m_pointCount <= 0) return;  // no stroke started
  if (m_pointCount == 1) {
    m_points[1] = m_points[0];
    m_points[0] = point;
    m_midpoints[1] = m_midpoints[0];
    m_midpoints[0] = (point + m_points[1]) * 0.5f;
    m_pointCount = 2;
    return;
  }
  for (int k = kHistory - 1; k > 0; --k) {
    m_points[k] = m_points[k - 1];
    m_midpoints[k] = m_midpoints[k - 1];
  }
  m_points[0] = point;
  m_midpoints[0] = (point + m_points[1]) * 0.5f;
  ++m_pointCount;
  // A brush of size 0 paints nothing; its band would divide by the half size.
  if (m_pointCount <= 7 || m_halfSize <= 0) return;

  const Vec2 s = m_midpoints[6];
  const Vec2 e = m_midpoints[5];
  const Vec2 c = m_points[6];
  if (m_firstSegment) {
    const Vec2 n = unit(e - s);
    m_prevNormal = m_curNormal = unit(normalOf(n));
    makeStartVertices(s, e);
    m_firstSegment = false;
  } else {
    const Vec2 d = unit(m_midpoints[3] - m_midpoints[5]) + unit(m_midpoints[5] - m_midpoints[7]);
    m_curNormal = unit(normalOf(d));
    if (m_pointCount > 11 &&
        unit(m_points[6] - m_points[2]).dot(unit(m_points[10] - m_points[6])) < kReversalCosine) {
      m_capState = 1;
      m_cutPending = true;
      cutPen();
    } else if (m_capState == 1) {
      // A new band after a cut: a start cap reaching back from S, then the first body curve.
      const Vec2 n = unit(m_points[6] - s);
      m_prevNormal = unit(normalOf(n));
      const Vec2 q = s - n * (0.4f * m_halfSize);
      for (int k = 7; k <= 9; ++k) m_midpoints[k] = q;
      for (int k = 7; k <= 10; ++k) m_points[k] = q;
      const Vec2 saved = m_curNormal;
      m_curNormal = m_prevNormal;
      makeCapVertices(q, s);
      m_curNormal = saved;
      m_cutPending = false;
      calcBezierPath(s, c, e);
      m_capState = 0;
    } else if (m_pointCount > 10 &&
               unit(m_points[5] - m_points[1]).dot(unit(m_points[9] - m_points[5])) < kReversalCosine) {
      // The stroke is about to turn back: end this band with a cap beyond E.
      const Vec2 dir = unit(e - c);
      m_curNormal = unit(normalOf(dir));
      calcBezierPath(s, c, e);
      m_prevNormal = m_curNormal;
      m_capState = 2;
      m_midpoints[4] = e + dir * (0.4f * m_halfSize);
      makeCapVertices(e, m_midpoints[4]);
      m_capState = 0;
    } else {
      calcBezierPath(s, c, e);
      m_capState = 0;
    }
  }
  m_prevNormal = m_curNormal;
}

void GLOilBrush2::cutPen() {
  m_foldCloseness = 0;
  m_foldCount = 0;
  m_reversalPending = true;
  m_reversalCountdown = static_cast<int>(m_strokeVertices.size()) / kStrokeFloats;
}

void GLOilBrush2::endPen(Vector2<float> point, float orientation) {
  if (m_pointCount <= 0 || m_halfSize <= 0) return;  // no stroke started, or a brush of size 0
  if (m_firstSegment) {
    m_dabOrientation = orientation;
    m_dabPending = true;
    makePointStrokeVertices(point);
    return;
  }
  if (m_cutPending) return;
  const float a = 1.2f * m_halfSize;
  int k = 5;
  for (; k >= 1; --k) {
    const Vec2 in = unit(m_points[k] - m_midpoints[k]);
    const Vec2 out = unit(m_midpoints[k - 1] - m_points[k]);
    if (getLength(m_points[k] - point) < a || out.dot(in) < 0.95f) break;
    const Vec2 dir = unit(out + in);
    m_curNormal = unit(normalOf(dir));
    calcBezierPath(m_midpoints[k], m_points[k], m_midpoints[k - 1]);
    m_prevNormal = m_curNormal;
  }
  Vec2 start = m_midpoints[k];
  if (!m_leftHistory.empty()) {
    // The middle of the last rung, allowing for a folded side.
    const Vec4& l0 = m_leftHistory.front();
    const Vec4& r0 = m_rightHistory.front();
    const float sides = r0.w - l0.w;
    if (std::fabs(sides) > 1e-6f) start = xy(l0) - m_prevNormal * (distanceXY(l0, r0) / sides * (0.5f - l0.w));
  }
  m_capState = 3;
  const Vec2 end = start + Vec2(-m_prevNormal.y, m_prevNormal.x) * a;
  makeCapVertices(start, end);
}

void GLOilBrush2::calcBezierPath(const Vec2& s, const Vec2& c, const Vec2& e) {
  // The control point moves to the middle of the control polygon, so the curve runs evenly.
  const float toC = getLength(c - s);
  const float fromC = getLength(e - c);
  const Vec2 control = toC < fromC ? c + unit(e - c) * (0.5f * (fromC - toC)) : s + unit(c - s) * (0.5f * (toC + fromC));
  const float cosine = m_prevNormal.dot(m_curNormal);
  const int n =
      calcSegmentsNumber(0.5f * (getLength(s - e) + getLength(s - control) + getLength(control - e)), cosine) + 1;
  m_path.assign(static_cast<size_t>(n), Vec2());
  m_path[0] = s;
  m_path[static_cast<size_t>(n - 1)] = e;
  subDivideBezierPath(s, control, e, 0, n - 1);
  if (cosine > 0.998f) m_curNormal = m_prevNormal;

  std::vector<Vec4> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    const Vec2 normal = slerp(m_prevNormal, m_curNormal, t);
    float w = m_halfSize;
    const float d = i > 0 ? getLength(m_path[i] - m_path[i - 1]) : 0.0f;
    if (m_taper < 1.0f) {
      if (i > 0) m_taper = std::min(1.0f, m_taper + 0.6f * d / m_halfSize);
      if (m_taper < 1.0f) w = taperedWidth();
    }
    if (i > 0) m_distance += 0.02f * d / m_halfSize;
    left[i] = rung(m_path[i] + normal * w, m_distance, 0);
    right[i] = rung(m_path[i] - normal * w, m_distance, 1);
  }
  checkIntersectPoints(left, right, checkStrokeDirection(s, control, e));
  mergePoints(left, right);
  m_leftRungs = std::move(left);
  m_rightRungs = std::move(right);
}

void GLOilBrush2::subDivideBezierPath(const Vec2& p0, const Vec2& c, const Vec2& p2, int lo, int hi) {
  if (hi - lo < 2) return;
  const float t = calcDividingParameter(p0, c, p2);
  const Vec2 m = calcQuadBezierPoint(p0, c, p2, t);
  const int mid = (lo + hi) / 2;
  m_path[static_cast<size_t>(mid)] = m;
  subDivideBezierPath(p0, calcQuadBezierCtrlPoint(p0, c, p2, 0.0f, t), m, lo, mid);
  subDivideBezierPath(m, calcQuadBezierCtrlPoint(p0, c, p2, t, 1.0f), p2, mid, hi);
}

void GLOilBrush2::checkIntersectPoints(std::vector<Vec4>& left, std::vector<Vec4>& right, int sign) {
  size_t first = 0;
  if (!m_leftHistory.empty() && !m_rightHistory.empty() && !left.empty()) {
    // Consecutive curves share their joining rung exactly.
    left[0] = m_leftHistory.front();
    right[0] = m_rightHistory.front();
    if (sign == m_lastTurnSign && sign != m_earlierTurnSign) {
      if (m_foldCount > 0) {
        m_leftHistory.clear();
        m_rightHistory.clear();
        m_foldCount = 0;
      }
      m_earlierTurnSign = sign;
    }
    m_lastTurnSign = sign;
    first = 1;
  }
  for (size_t i = first; i < left.size(); ++i) {
    float best = 0.5f;
    float bestResult = 0;
    bool crossing = false;
    bool folded = false;
    Vec4 bestPoint;
    for (size_t k = 0; k < m_leftHistory.size() && !folded; ++k) {
      Vec4 x;
      const float result = checkIntersectLine(m_leftHistory[k], m_rightHistory[k], left[i], right[i], &x);
      const float closeness = std::fabs(result - 0.5f);
      if (!(closeness < best)) continue;
      if (m_foldCount > 0 && closeness < m_foldCloseness) {
        // Deeper inside a fold under way: this rung collapses onto the fold point.
        const float width = distanceXY(left[i], right[i]);
        if (m_foldPoint.w < 0.5f) {
          const Vec4 r = right[i];
          left[i] = m_foldPoint;
          left[i].w = 1.0f - distanceXY(m_foldPoint, r) / width;
        } else {
          const Vec4 l = left[i];
          right[i] = m_foldPoint;
          right[i].w = distanceXY(l, m_foldPoint) / width;
        }
        ++m_foldCount;
        folded = true;
        break;
      }
      best = closeness;
      bestResult = result;
      bestPoint = x;
      crossing = true;
    }
    if (!folded) {
      if (crossing) {
        const float c = bestResult;
        Vec4& moved = c < 0.5f ? left[i] : right[i];
        moved = Vec4(bestPoint.x, bestPoint.y, moved.z, c);
        m_foldPoint = moved;
        if (m_foldCount == 0 && i > 0) {
          // The previous rung's point on that side moves too, its side keeping the texture continuous.
          const float width = distanceXY(left[i - 1], right[i - 1]);
          if (c < 0.5f) {
            const float side = 1.0f - distanceXY(bestPoint, right[i - 1]) / width;
            left[i - 1] = Vec4(bestPoint.x, bestPoint.y, left[i - 1].z, side);
          } else {
            const float side = distanceXY(left[i - 1], bestPoint) / width;
            right[i - 1] = Vec4(bestPoint.x, bestPoint.y, right[i - 1].z, side);
          }
        }
        m_foldCloseness = best;
        ++m_foldCount;
      } else {
        if (m_foldCount == 1 || m_foldCount == 2) {
          if (m_foldPoint.w < 0.5f)
            left[i] = m_lastCleanLeft;
          else
            right[i] = m_lastCleanRight;
        }
        m_lastCleanLeft = left[i];
        m_lastCleanRight = right[i];
        m_foldCount = 0;
        m_foldCloseness = 0;
      }
    }
    m_leftHistory.push_front(left[i]);
    m_rightHistory.push_front(right[i]);
    if (m_leftHistory.size() >= 4) m_leftHistory.pop_back();
    if (m_rightHistory.size() >= 4) m_rightHistory.pop_back();
  }
  if (!left.empty()) m_curNormal = unit(xy(left.back()) - xy(right.back()));
}

void GLOilBrush2::mergePoints(const std::vector<Vec4>& left, const std::vector<Vec4>& right) {
  if (left.size() != right.size()) return;
  for (size_t i = 1; i < left.size(); ++i) {
    const Vec4& l0 = left[i - 1];
    const Vec4& r0 = right[i - 1];
    const Vec4& l1 = left[i];
    const Vec4& r1 = right[i];
    pushVertex(xy(l0), 0.25f, l0.z, 0.5f, l0.w);
    pushVertex(xy(r0), 0.25f, r0.z, 0.5f, r0.w);
    pushVertex(xy(l1), 0.75f, l1.z, 0.5f, l1.w);
    pushVertex(xy(l1), 0.75f, l1.z, 0.5f, l1.w);
    pushVertex(xy(r0), 0.25f, r0.z, 0.5f, r0.w);
    pushVertex(xy(r1), 0.75f, r1.z, 0.5f, r1.w);
  }
}

void GLOilBrush2::makeStartVertices(const Vec2& s, const Vec2& e) {
  const float d = getLength(s - e);
  m_taper = std::min(1.0f, m_taper + 0.6f * d / m_halfSize);
  m_distance += 0.02f * d / m_halfSize;
  const float w = taperedWidth();
  const Vec2 n = m_curNormal;
  pushVertex(s, 0.25f, 0, 0, 0.5f);
  pushVertex(e - n * w, 0.75f, m_distance, 0.5f, 1);
  pushVertex(e + n * w, 0.75f, m_distance, 0.5f, 0);
  m_leftRungs.assign(1, rung(e + n * w, 0, 0));
  m_rightRungs.assign(1, rung(e - n * w, 0, 1));
  m_leftHistory.assign(1, rung(e + n * w, m_distance, 0));
  m_rightHistory.assign(1, rung(e - n * w, m_distance, 1));
  m_lastCleanLeft = m_leftHistory.front();
  m_lastCleanRight = m_rightHistory.front();
}

void GLOilBrush2::makeCapVertices(const Vec2& a, const Vec2& b) {
  const float d = getLength(a - b);
  const float w1 = taperedWidth();
  m_taper = std::min(1.0f, m_taper + 0.6f * d / m_halfSize);
  const float w2 = taperedWidth();
  const float d1 = m_distance;
  const float d2 = d1 + 0.02f * d / m_halfSize;
  m_distance = d2;
  float capA = 0, capB = 0;
  switch (m_capState) {
    case 1: capA = 0.0f, capB = 0.5f; break;
    case 2: capA = 0.5f, capB = 0.0f; break;
    case 3: capA = 0.5f, capB = 1.0f; break;
    default: break;
  }
  const Vec2 p = m_prevNormal;
  const Vec2 q = m_curNormal;
  pushVertex(a + p * w1, 0.25f, d1, capA, 0);
  pushVertex(a - p * w1, 0.25f, d1, capA, 1);
  pushVertex(b + q * w2, 0.75f, d2, capB, 0);
  pushVertex(b + q * w2, 0.75f, d2, capB, 0);
  pushVertex(a - p * w1, 0.25f, d1, capA, 1);
  pushVertex(b - q * w2, 0.75f, d2, capB, 1);
  if (m_capState == 1) {
    m_leftHistory.assign(1, rung(b + q * w2, d2, 0));
    m_rightHistory.assign(1, rung(b - q * w2, d2, 1));
    m_lastCleanLeft = m_leftHistory.front();
    m_lastCleanRight = m_rightHistory.front();
  }
}

void GLOilBrush2::makePointStrokeVertices(const Vec2& p) {
  // Events without an orientation report NaN; such a dab is drawn upright rather than not at all.
  const float angle = std::isnan(m_dabOrientation) ? 0.0f : m_dabOrientation;
  const float sn = std::sin(angle);
  const float cs = std::cos(angle);
  const float h = m_halfSize;
  const float corners[6][4] = {{-h, -h, 0, 1}, {-h, h, 0, 0}, {h, -h, 1, 1}, {h, -h, 1, 1}, {-h, h, 0, 0}, {h, h, 1, 0}};
  for (const auto& corner : corners)
    m_strokeVertices.insert(m_strokeVertices.end(), {corner[0], corner[1], corner[2], corner[3], p.x, p.y, sn, cs});
}

}  // namespace Quill
