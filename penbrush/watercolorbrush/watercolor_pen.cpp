// The watercolour brush on the pen thread: settings, smoothing, stamp spacing, speed and replays.
#include "penbrush/watercolorbrush/watercolor_pen.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "penbrush/framework/replay_up_event.h"
#include "penbrush/framework/stamp_reach.h"

namespace Quill {
namespace {

constexpr int kFinger = 1;

bool isTouchStylus(const PenEvent* event) { return event->getToolType() == 2 && event->getSource() == 0x1002; }

// A finger has no pressure: 0.5. Otherwise the pressure, at most 1.
float pressureOf(float pressure, const PenEvent* event) {
  if (event->getToolType() == kFinger) return 0.5f;
  return pressure > 1.0f ? 1.0f : pressure;
}

// A stylus reported by the touch screen has no usable pressure either: it draws at 0.5.
float drawingPressureOf(float pressure, const PenEvent* event) {
  return isTouchStylus(event) ? 0.5f : pressureOf(pressure, event);
}

// Touch input takes close points only every second time within 50 pixels.
float thinningFor(const PenEvent* event, float minimumStep) {
  return event->getToolType() == kFinger || isTouchStylus(event) ? 50.0f : minimumStep;
}

// The time between two samples as a 32-bit difference, at most 65535.
int32_t timeStep(int64_t now, int64_t last) {
  const auto dt = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(last));
  return std::min(dt, 65535);
}

// Speed over a piece of length L: a time step of 0 gives an infinite (or, for L = 0, NaN) speed, which
// the GL object draws with its lowest opacity.
float speedOf(float length, int32_t dt, float resolutionFactor) {
  return length / static_cast<float>(dt) * resolutionFactor;
}

}  // namespace

// ---- Settings

void WaterColorBrushGL::PostEraserSwitch(bool on) {
  if (hasQueueAndGL()) GLRenderMsgQueue(m_queue).enQueueFunc(gl(), &GLWaterColorBrush::setEraserEnabled, on);
}

bool WaterColorBrushGL::SetScreenResolution(int width, int height) {
  QUILL_NEED_RECORD(false);
  m->resolutionFactor = 1440.0f / static_cast<float>(std::min(width, height));
  return true;
}

bool WaterColorBrushGL::GetPenAttribute(PenAttribute attribute) {
  const int a = static_cast<int>(attribute);
  return a == 0 || a == 2 || a == 5 || a == 6;
}

void WaterColorBrushGL::postClearFrameBuffer() {
  if (hasQueueAndGL())
    GLRenderMsgQueue(m_queue).enqueMsgOrDiscard(MakeTask(gl(), &GLWaterColorBrush::clearFrameBuffer));
}

bool WaterColorBrushGL::SetBitmap(const Bitmap* bitmap) {
  if (!StampGLPen::SetBitmap(bitmap)) return false;
  if (bitmap == nullptr) return true;
  if (hasQueueAndGL())
    GLRenderMsgQueue(m_queue).enQueueFunc(gl(), &GLWaterColorBrush::createFrameBuffer, bitmap->GetWidth(),
                                          bitmap->GetHeight());
  if (!m->eraser) postClearFrameBuffer();
  return true;
}

// ---- Stroke rules

int WaterColorBrushGL::GetRepeat(float length, float d0, float d1) {
  const float spacing = (d0 + d1) * 0.0417f;
  const float q = std::floor((length + spacing / 2) / spacing);
  // A spacing of 0 (size 0) or a count beyond int gives no stamps: the quotient is not a number of
  // stamps one could store.
  if (!(spacing > 0) || !(q >= 0) || q >= static_cast<float>(INT_MAX)) return 0;
  return static_cast<int>(q);
}

float WaterColorBrushGL::GetDp(float d0, float d1, int n) { return (d1 - d0) / static_cast<float>(n); }

void WaterColorBrushGL::DrawPoint(ZqPoint* centre, float diameter, float speed) {
  gl()->addPoint(Vector2<float>(centre->x, centre->y), diameter * 0.5f, speed);
}

bool WaterColorBrushGL::stampPath(int n, float d1, float vEnd, RectF* rect) {
  if (n <= 0) return false;
  const float length = m->path.getLength();
  const float dd = GetDp(m->stampDiameter, d1, n);
  const float dv = (vEnd - m->speed) / static_cast<float>(n);
  // A stamp is a square of the diameter, which runs from the current one to d1, turned by the pattern.
  const StampReach reach(m->path, m->bounds, std::max(std::fabs(m->stampDiameter), std::fabs(d1)) * 0.75f + 2.0f);
  long outOfReach = 0;
  float diameter = m->stampDiameter, v = m->speed;
  bool drew = false;
  ZqPoint position;
  for (int i = 0; i < n && m->path.getPosTan(static_cast<float>(i) * length / static_cast<float>(n), &position, nullptr);
       ++i) {
    diameter += dd;
    v += dv;
    drew = true;
    const float next = reach.Next(static_cast<float>(i) * length / static_cast<float>(n), position);
    if (next > static_cast<float>(i) * length / static_cast<float>(n)) {
      // Out of reach the diameter, opacity and pattern turn still change as ever, so that the stamps
      // where the path comes back are the same; only the stamps themselves are left out.
      const int j = FirstStampFrom(next, i, n, length);
      const int onPath = StampsOnPath(i, j, n, length);
      gl()->turnPattern();
      for (int k = 1; k < onPath; ++k) {
        if (++outOfReach > kMaxStampsOutOfReach) return drew;
        diameter += dd;
        v += dv;
        gl()->turnPattern();
      }
      if (onPath < j - i || ++outOfReach > kMaxStampsOutOfReach) break;
      i = j - 1;
      continue;
    }
    DrawPoint(&position, diameter, v);
    if (rect != nullptr) JoinRect(rect, position.x, position.y);
  }
  return drew;
}

bool WaterColorBrushGL::DrawLine(float x, float y, float pressure, long long time) {
  float d = std::hypot(x - m->lastPoint.x, y - m->lastPoint.y);
  if (!std::isfinite(d))
    d = static_cast<float>(std::hypot(static_cast<double>(x) - m->lastPoint.x, static_cast<double>(y) - m->lastPoint.y));
  if (d < m->minimumStep) return false;
  m->takeClosePoint = d < m->thinningDistance ? !m->takeClosePoint : true;
  if (!m->takeClosePoint) return false;
  m->singlePoint = false;
  m->path.rewind();
  m->path.moveTo(m->segmentStart.x, m->segmentStart.y);
  m->segmentStart = {(m->lastPoint.x + x) / 2, (m->lastPoint.y + y) / 2};
  m->path.quadTo(m->lastPoint.x, m->lastPoint.y, m->segmentStart.x, m->segmentStart.y);
  m->path.resetPath(false);
  const float length = m->path.getLength();
  const float d1 = (pressure + 2) * m->size;
  const float vEnd = speedOf(length, timeStep(time, m->lastTime), m->resolutionFactor);
  const bool drew = stampPath(GetRepeat(length, m->stampDiameter, d1), d1, vEnd, nullptr);
  // A segment too short for a stamp still moves the stroke on.
  m->lastPoint = {x, y};
  m->stampDiameter = d1;
  m->speed = vEnd;
  m->lastTime = time;
  return drew;
}

bool WaterColorBrushGL::StartPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  // Read before a touch-screen stylus is taken as pressure 0.5: the thresholds use the reported one.
  const float p = pressureOf(event->getPressure(), event);
  m->minimumStep = (p + 2) * m->size * 0.0833f;
  m->thinningDistance = thinningFor(event, m->minimumStep);
  m->takeClosePoint = true;
  m->singlePoint = true;
  m->speed = 0;
  m->lastPoint = m->segmentStart = {event->getX(), event->getY()};
  m->lastTime = event->getEventTime(false);
  m->stampDiameter = (p + 2) * m->size;
  MakeRect(rect, event->getX(), event->getY());
  return true;
}

bool WaterColorBrushGL::MovePen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  float maxPressure = 0;
  return WalkMoveSamples(
      event, rect,
      [&](int i, float x, float y) {
        const float p = drawingPressureOf(i < 0 ? event->getPressure() : event->getHistoricalPressure(i), event);
        m->minimumStep = (p + 2) * m->size * 0.0833f;
        maxPressure = std::max(maxPressure, p);
        return DrawLine(x, y, p, i < 0 ? event->getEventTime(false) : event->getHistoricalEventTime(i));
      },
      [&](RectF* r) { IncreaseRect(r, (maxPressure + 2) * m->size * 0.5f); });
}

bool WaterColorBrushGL::EndPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  const float x = event->getX(), y = event->getY();
  SpanTail(rect, x, y);
  if (m->singlePoint) {
    DrawPoint(&m->lastPoint, m->stampDiameter, 0.0f);  // a tap: one resting stamp
  } else {
    // The tail ends at the up point itself; the record keeps the state of the last segment.
    TraceTail(x, y);
    const float length = m->path.getLength();
    const float d1 = (drawingPressureOf(event->getPressure(), event) + 2) * m->size;
    const float vEnd = speedOf(length, timeStep(event->getEventTime(false), m->lastTime), m->resolutionFactor);
    stampPath(GetRepeat(length, m->stampDiameter, d1), d1, vEnd, rect);
  }
  IncreaseRect(rect, m->size * 1.5f);
  SetCorrectRect(rect);
  return true;
}

bool WaterColorBrushGL::Draw(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (m_glImpl == nullptr || m_glBitmap == nullptr) return false;
  return DispatchEvent(
      event, rect, &m->lastAction,
      [&] {
        gl()->resetPatternAngle();
        if (m->eraser) postClearFrameBuffer();  // an erasing stroke starts from the layer as it is now
        return StartPen(event, rect);
      },
      [&] { return MovePen(event, rect); }, [&] { return EndPen(event, rect); });
}

// ---- Replays

float WaterColorBrushGL::startReplay(const PenEvent* event) {
  const float p = pressureOf(event->getHistoricalPressure(0), event);
  m->minimumStep = (p + 2) * m->size * 0.0833f;
  m->thinningDistance = thinningFor(event, m->minimumStep);
  m->takeClosePoint = true;
  m->singlePoint = true;
  m->lastPoint = m->segmentStart = {event->getHistoricalX(0), event->getHistoricalY(0)};
  m->speed = 0;
  m->lastTime = event->getHistoricalEventTime(0);
  m->stampDiameter = (p + 2) * m->size;
  return p;
}

void WaterColorBrushGL::replayStroke(const PenEvent* event, RectF* rect, float* maxPressure) {
  for (int i = 1; i < event->getHistorySize(); ++i) {
    const float p = pressureOf(event->getHistoricalPressure(i), event);
    m->minimumStep = (p + 2) * m->size * 0.0833f;
    *maxPressure = std::max(*maxPressure, p);
    const float x = event->getHistoricalX(i), y = event->getHistoricalY(i);
    DrawLine(x, y, p, event->getHistoricalEventTime(i));
    JoinRect(rect, x, y);
  }
  const float p = pressureOf(event->getPressure(), event);
  *maxPressure = std::max(*maxPressure, p);
  const PenEvent up = ReplayUpEvent(*event, p);
  RectF scratch = {0, 0, 0, 0};
  EndPen(&up, &scratch);
}

bool WaterColorBrushGL::RedrawPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (m_glImpl == nullptr || m_glBitmap == nullptr) return false;
  postClearFrameBuffer();
  PostRedrawState();
  gl()->resetPatternAngle();
  WaterColorBrushPenReturnCallback scope(gl(), m_glBitmap);
  if (event->getHistorySize() < 1) {
    Error::SetError(7);
    return false;
  }
  float maxPressure = startReplay(event);
  MakeRect(rect, event->getHistoricalX(0), event->getHistoricalY(0));
  replayStroke(event, rect, &maxPressure);
  JoinRect(rect, event->getX(), event->getY());
  IncreaseRect(rect, (maxPressure + 2) * m->size * 0.5f);
  SetCorrectRect(rect);
  scope.SetRect(*rect);
  _SetGLPenRect(*rect);
  return true;
}

bool WaterColorBrushGL::RedrawPen(const List* events, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (events == nullptr || rect == nullptr) {
    Error::SetError(7);
    return false;
  }
  if (m_glImpl == nullptr || m_glBitmap == nullptr) return false;
  // An empty list has no first stroke to start the rectangle from: refused before anything is posted.
  if (events->GetCount() < 1) {
    Error::SetError(7);
    return false;
  }
  postClearFrameBuffer();
  PostRedrawState();
  WaterColorBrushPenReturnCallback scope(gl(), m_glBitmap);
  float maxPressure = 0;
  for (int k = 0; k < events->GetCount(); ++k) {
    const auto* event = static_cast<const PenEvent*>(events->Get(k));
    gl()->resetPatternAngle();
    if (event == nullptr || event->getHistorySize() < 1) {
      Error::SetError(7);
      return false;  // what was built so far still goes out, with no dirty rectangle
    }
    maxPressure = std::max(maxPressure, startReplay(event));
    if (k == 0)
      MakeRect(rect, event->getHistoricalX(0), event->getHistoricalY(0));
    else
      JoinRect(rect, event->getHistoricalX(0), event->getHistoricalY(0));
    replayStroke(event, rect, &maxPressure);
    JoinRect(rect, event->getX(), event->getY());
  }
  IncreaseRect(rect, (maxPressure + 2) * m->size * 0.5f);
  SetCorrectRect(rect);
  scope.SetRect(*rect);
  _SetGLPenRect(*rect);
  return true;
}

}  // namespace Quill
