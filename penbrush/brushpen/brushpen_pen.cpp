// The brush pen on the pen thread: settings, stroke smoothing, speed and tilt, stamping.
#include "penbrush/brushpen/brushpen_pen.h"

#include <algorithm>
#include <cmath>

#include "penbrush/framework/replay_up_event.h"
#include "penbrush/framework/safe_convert.h"
#include "penbrush/framework/stamp_reach.h"

namespace Quill {
namespace {

constexpr int kFinger = 1;
constexpr int kMouse = 3;

// Pen attributes 0 to 6: pressure, GL bitmap, curves and replay.
constexpr bool kAttributes[7] = {true, false, true, true, false, false, true};

}  // namespace

bool BrushPenGL::SetScreenResolution(int width, int height) {
  QUILL_NEED_RECORD(false);
  const float shorter = static_cast<float>(std::min(width, height));
  m->minDistance = shorter / 360.0f;
  m->speedScale = 1440.0f / shorter;
  return true;
}

bool BrushPenGL::SetFixedWidthEnabled(bool enabled) {
  QUILL_NEED_RECORD(false);
  m->fixedWidthEnabled = enabled;
  return true;
}

bool BrushPenGL::IsFixedWidthEnabled() {
  QUILL_NEED_RECORD(false);
  return m->fixedWidthEnabled;
}

bool BrushPenGL::SetFixedWidth(float width) {
  QUILL_NEED_RECORD(false);
  m->fixedWidth = width < 0 ? 0 : width;
  return true;
}

float BrushPenGL::GetFixedWidth() {
  QUILL_NEED_RECORD(0.0f);
  return m->fixedWidth;
}

bool BrushPenGL::GetPenAttribute(PenAttribute attribute) {
  QUILL_NEED_RECORD(false);
  const int a = static_cast<int>(attribute);
  return a >= 0 && a <= 6 && kAttributes[a];
}

// ---- Stroke rules

float BrushPenGL::pressureOf(float pressure, int toolType) const {
  if (toolType == kFinger || std::isnan(pressure)) return 0.5f;
  return pressure > 1 ? 1.0f : pressure;
}

void BrushPenGL::setTilt(float orientation, float tilt) {
  double o = std::isnan(orientation) ? 0.0 : orientation;
  double t = std::isnan(tilt) ? 0.0 : tilt;
  if ((o == 0 || std::fabs(o + 1.570796) < 1e-4) && t == 0) {
    // No tilt reported: a pen held slightly to the side.
    o = -0.05;
    t = 0.68;
  } else {
    t = std::max(t, 1e-4);
  }
  m->tilt = {static_cast<float>(-std::sin(o) * t), static_cast<float>(std::cos(o) * t)};
}

int64_t BrushPenGL::timeStep(int64_t time) {
  if (m->lastTime == 0 || time < m->lastTime) {
    // No usable time: each guess is a shorter step than the one before.
    m->timeGuess *= 1.23f;
    return static_cast<int64_t>(50000.0f / m->timeGuess);
  }
  // Times that jump further than int64_t holds (from before 0 to far after it) give the longest step.
  int64_t dt;
  if (__builtin_sub_overflow(time, m->lastTime, &dt)) return INT64_MAX;
  return dt;
}

double BrushPenGL::speedFactor(double v) {
  const double e = std::exp((v - 50.0) / 30.0);
  return 2.0 / ((e + 1.0) * 3.0) + 0.34;
}

int BrushPenGL::getAlpha(float speed) {
  const float v = std::min(145.0f, std::max(25.0f, speed));
  return static_cast<int>(65.0f + (v - 145.0f) * -1.5833334f);
}

void BrushPenGL::drawPattern(const ZqPoint* position, int alpha, float radius, ZqPoint* direction) {
  const int k = m->stampCounter++;
  const ZqPoint& d = direction != nullptr ? *direction : m->tilt;
  gl()->addPoint(Vector4<float>(position->x + radius * m->tilt.x, position->y + radius * m->tilt.y, radius,
                                static_cast<float>(k % 7)),
                 static_cast<float>(alpha), Vector2<float>(m->tilt.x, m->tilt.y), Vector2<float>(d.x, d.y),
                 Vector2<float>(m->grainOrigin.x, m->grainOrigin.y));
}

StampReach BrushPenGL::reachOf(float targetWidth, bool swell) const {
  // The radius runs from the current width's half towards the target's, never past it; a swell widens
  // it by up to a 240th of the path's length. A stamp is drawn at its path point moved by radius times
  // the tilt, and paints within its radius of there (a sprite is never wider than the GL draws it).
  const float r0 = m->width * 0.5f, r1 = targetWidth * 0.5f;
  const float rMin = std::min(r0, r1);
  const float rMax = std::max(r0, r1) * (swell ? 1.0f + m->path.getLength() / 240.0f : 1.0f);
  const float half = SpriteReach(2 * rMin, 2 * rMax) + 1.0f;
  const float dx0 = rMin * m->tilt.x, dx1 = rMax * m->tilt.x;
  const float dy0 = rMin * m->tilt.y, dy1 = rMax * m->tilt.y;
  return StampReach(m->path, m->bounds, half + std::max(dx0, dx1), half + std::max(dy0, dy1),
                    half - std::min(dx0, dx1), half - std::min(dy0, dy1));
}

bool BrushPenGL::stampPath(float targetWidth, int targetAlpha, bool swell, ZqPoint* lastPosition) {
  const float length = m->path.getLength();
  ZqPoint position, tangent;
  if (!m->path.getPosTan(0, &position, &tangent)) return false;
  *lastPosition = position;
  const StampReach reach = reachOf(targetWidth, swell);
  float next = reach.Next(0, position);  // stamps short of this arc length paint nothing into the bitmap
  long outOfReach = 0;
  float lastWalked = -1;  // the last arc length walked out of reach, when after the last stamp drawn
  float w = m->width * 0.5f;
  int a = m->alpha;
  float s = 0;
  bool first = true;
  do {
    if (s >= next) {
      const float radius = swell && !first ? w * (1.0f + s * (length - s) / (length * 60.0f)) : w;
      drawPattern(&position, a, radius, &tangent);
    } else {
      // Out of reach the width, opacity and tip still change from stamp to stamp as ever, so that the
      // stamps where the path comes back are the same; only the stamp itself is left out.
      ++m->stampCounter;
      if (++outOfReach > kMaxStampsOutOfReach) break;
    }
    first = false;
    const float step = w * 0.25f;
    w += (targetWidth * 0.5f - w) / (length - s) * step;
    a = SaturatedInt(static_cast<float>(a) + static_cast<float>(targetAlpha - a) / (length - s) * step, a);
    // Stamps are a quarter radius apart; a radius of 0 (size 0) would never move on, so one stamp is
    // all such a path gets.
    if (!(s + step > s)) break;
    s += step;
    if (s >= next) {
      if (!m->path.getPosTan(s, &position, &tangent)) break;
      *lastPosition = position;
      lastWalked = -1;
      next = reach.Next(s, position);
    } else {
      if (!(s <= length)) break;  // where the path's point could not be looked up
      lastWalked = s;
    }
  } while (s + w * 0.25f < length);
  if (lastWalked >= 0) m->path.getPosTan(lastWalked, lastPosition, nullptr);
  return true;
}

bool BrushPenGL::drawLine(float x, float y, float pressure, long long time) {
  if (pressure < 0.001f) return false;
  const double d = std::hypot(static_cast<double>(x) - m->lastPoint.x, static_cast<double>(y) - m->lastPoint.y);
  if (d < m->minDistance) return false;
  m->acceptToggle = d < m->minStep ? !m->acceptToggle : true;
  if (!m->acceptToggle) return false;
  const int64_t dt = timeStep(time);
  m->lastTime = time;
  const float pr = pressure * (2.0f - pressure);
  // A time step of 0 says nothing about the speed: the last speed stands.
  const double instant = dt > 0 ? d * 10000.0 / static_cast<double>(dt) * 0.5 * m->speedScale : m->speed;
  const double v = (instant + m->speed) * 0.5;
  m->speed = static_cast<float>(instant);
  if (m->firstMovePending) {
    m->widthRamp = 0.77f;
    m->lastPoint = m->lastStamp = {x, y};
    m->alpha = 255;
    m->firstMovePending = false;
    m->width = static_cast<float>(pr * m->size * speedFactor(v) * 0.77f);
    return false;
  }
  m->midpoint = {(x + m->lastPoint.x) / 2, (y + m->lastPoint.y) / 2};
  m->path.rewind();
  m->path.moveTo(m->segmentStart.x, m->segmentStart.y);
  m->path.quadTo(m->lastPoint.x, m->lastPoint.y, m->midpoint.x, m->midpoint.y);
  m->path.resetPath(false);
  const float q = std::min(pr * 1.6666666f, 1.0f);
  m->widthRamp = m->widthRamp == 0.77f ? 0.88f : 1.0f;
  const float ratio = static_cast<float>(q * speedFactor(v) * m->widthRamp);
  const float target = ratio * m->size;
  const int alphaTarget = getAlpha(static_cast<float>(v / ratio));
  ZqPoint last = m->lastStamp;
  const bool drawn = stampPath(target, alphaTarget, false, &last);
  m->lastPoint = {x, y};
  m->width = target;
  m->alpha = alphaTarget;
  m->segmentStart = m->midpoint;
  m->noSegmentYet = false;
  m->lastStamp = last;
  return drawn;
}

bool BrushPenGL::StartPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (gl() != nullptr) gl()->resetPointOffset();
  m->minStep = event->getToolType() == kFinger ? m->minDistance * 12.5f : m->minDistance;
  const ZqPoint p = {event->getX(), event->getY()};
  m->segmentStart = m->lastPoint = m->midpoint = m->lastStamp = m->grainOrigin = p;
  m->noSegmentYet = m->firstMovePending = m->acceptToggle = true;
  m->stampCounter = 0;
  m->speed = 0;
  m->timeGuess = 1.0f;
  m->lastTime = event->getEventTime(false);
  MakeRect(rect, p.x, p.y);
  return true;
}

bool BrushPenGL::MovePen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  MakeRect(rect, m->segmentStart.x, m->segmentStart.y);
  JoinRect(rect, m->lastPoint.x, m->lastPoint.y);
  JoinRect(rect, m->midpoint.x, m->midpoint.y);
  const int tool = event->getToolType();
  bool drew = false;
  for (int i = 0; i < event->getHistorySize(); ++i) {
    setTilt(event->getHistoricalOrientation(i), event->getHistoricalTilt(i));
    const float hx = event->getHistoricalX(i), hy = event->getHistoricalY(i);
    if (drawLine(hx, hy, pressureOf(event->getHistoricalPressure(i), tool), event->getHistoricalEventTime(i))) {
      JoinRect(rect, hx, hy);
      drew = true;
    }
  }
  setTilt(event->getOrientation(), event->getTilt());
  if (drawLine(event->getX(), event->getY(), pressureOf(event->getPressure(), tool), event->getEventTime(false))) {
    JoinRect(rect, event->getX(), event->getY());
  } else if (!drew) {
    MakeRect(rect, m->lastStamp.x, m->lastStamp.y);
    return true;
  }
  IncreaseRect(rect, m->size);
  ClampToBounds(rect);
  return true;
}

bool BrushPenGL::EndPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  const float x = event->getX(), y = event->getY();
  const double d = std::hypot(static_cast<double>(x) - m->lastPoint.x, static_cast<double>(y) - m->lastPoint.y);
  int64_t dt = timeStep(event->getEventTime(false));
  if (dt == 0) dt = 1;
  double v = (m->speed + d * 10000.0 / static_cast<double>(dt) * 0.5 * m->speedScale) * 0.5;
  if (std::isnan(v)) v = 0.5;
  const int tool = event->getToolType();
  float p;
  if (tool == kFinger) {
    v *= 3;
    p = 0.5f;
  } else {
    p = event->getPressure();
    if (std::isnan(p)) p = 0.5f;
    if (p < 0.001f && !m->noSegmentYet) return true;
    if (p > 1) p = 1;
  }
  MakeRect(rect, m->segmentStart.x, m->segmentStart.y);
  JoinRect(rect, m->lastPoint.x, m->lastPoint.y);
  JoinRect(rect, m->midpoint.x, m->midpoint.y);
  JoinRect(rect, x, y);
  IncreaseRect(rect, m->size);
  if (m->noSegmentYet) {
    // A tap, or a stroke in which nothing was stamped: two stamps where it started.
    m->width = tool == kFinger || tool == kMouse ? m->size * 0.5f : std::max(p, 0.01f) * m->size * 5;
    drawPattern(&m->lastStamp, 255, m->width * 0.5f, nullptr);
    drawPattern(&m->lastStamp, 255, m->width * 0.5f, nullptr);
    return true;
  }
  m->path.rewind();
  m->path.moveTo(m->segmentStart.x, m->segmentStart.y);
  if (m->acceptToggle) {
    m->midpoint = {(m->lastPoint.x + x) / 2, (m->lastPoint.y + y) / 2};
    m->path.cubicTo(m->lastPoint.x, m->lastPoint.y, m->midpoint.x, m->midpoint.y, x, y);
  } else {
    m->path.quadTo(m->lastPoint.x, m->lastPoint.y, x, y);
  }
  m->path.resetPath(false);
  if (tool != kFinger && m->path.getLength() < 100 && v < 76) return true;  // a short slow tail is left out
  const float target = static_cast<float>(p * m->size * speedFactor(v));
  ZqPoint last;
  stampPath(target, getAlpha(static_cast<float>(v)), tool == kFinger, &last);
  return true;
}

bool BrushPenGL::Draw(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (m_glImpl == nullptr || m_glBitmap == nullptr) return false;
  return DispatchEvent(
      event, rect, &m->lastAction, [&] { return StartPen(event, rect); }, [&] { return MovePen(event, rect); },
      [&] { return EndPen(event, rect); });
}

bool BrushPenGL::RedrawPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (m_glImpl == nullptr || m_glBitmap == nullptr) return false;
  const int tool = event->getToolType();
  m->minStep = tool == kFinger ? m->minDistance * 12.5f : m->minDistance;
  PostRedrawState();
  gl()->resetPointOffset();
  BrushPenReturnCallback scope(gl(), m_glBitmap);
  const int n = event->getHistorySize();
  if (n <= 0) {
    Error::SetError(7);
    return false;
  }
  const ZqPoint start = {event->getHistoricalX(0), event->getHistoricalY(0)};
  m->segmentStart = m->lastPoint = m->midpoint = m->lastStamp = start;
  m->grainOrigin = {start.x - event->getDeltaXPosition(), start.y - event->getDeltaYPosition()};
  m->noSegmentYet = m->firstMovePending = m->acceptToggle = true;
  m->stampCounter = 0;
  m->lastTime = event->getEventTime(false);
  m->timeGuess = 1.0f;
  m->speed = 0;
  MakeRect(rect, start.x, start.y);
  for (int i = 1; i < n; ++i) {
    setTilt(event->getHistoricalOrientation(i), event->getHistoricalTilt(i));
    const float hx = event->getHistoricalX(i), hy = event->getHistoricalY(i);
    drawLine(hx, hy, pressureOf(event->getHistoricalPressure(i), tool), event->getHistoricalEventTime(i));
    JoinRect(rect, hx, hy);
  }
  const PenEvent up = ReplayUpEvent(*event, event->getPressure());
  RectF tail = {0, 0, 0, 0};
  EndPen(&up, &tail);
  JoinRect(rect, tail);
  IncreaseRect(rect, m->size);
  _SetGLPenRect(*rect);
  scope.SetRect(*rect);
  return true;
}

}  // namespace Quill
