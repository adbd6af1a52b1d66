// The airbrush on the pen thread: settings, smoothing, the resting spray and stamp spacing.
#include "penbrush/airbrushpen/airbrush_pen.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "penbrush/framework/replay_up_event.h"
#include "penbrush/framework/stamp_reach.h"

namespace Quill {
namespace {

// A finger, or a stylus reported by the touch screen, is not pen input.
bool isPenInput(const PenEvent* event) {
  const int tool = event->getToolType();
  return !((tool == 2 && event->getSource() == 0x1002) || tool == 1);
}

}  // namespace

bool AirBrushPenGL::Construct() {
  if (!StampGLPen::Construct()) return false;
  SetColor(0x4B000000);
  SetSize(150.0f);
  return true;
}

// ---- Settings

bool AirBrushPenGL::SetSize(float size) {
  QUILL_NEED_RECORD(false);
  m->size = size < 0 ? 0 : size;
  m->minimumStep = GetSize() / 20;
  return true;
}

bool AirBrushPenGL::SetColor(int color) {
  QUILL_NEED_RECORD(false);
  m->colour = color;
  // The spray's alpha lies between 3 and 50 of 255: a fifth of the colour's at most.
  int alpha = static_cast<int>(static_cast<double>(static_cast<unsigned>(color) >> 24) * 50.0 / 255.0);
  if (alpha <= 2) alpha = 3;
  if (alpha >= 50) alpha = 50;
  _SetGLPenColor(color);
  _SetGLPenAlpha(alpha);  // the GL object's alpha becomes alpha / 255
  return true;
}

int AirBrushPenGL::GetColor() {
  QUILL_NEED_RECORD(0);
  return m->colour;
}

bool AirBrushPenGL::GetPenAttribute(PenAttribute attribute) {
  const int a = static_cast<int>(attribute);
  return a == 0 || a == 1 || a == 2 || a == 6;
}

// ---- Stroke rules

int AirBrushPenGL::GetRepeat(float length, float size) {
  const float spacing = (size + size) / 20;
  // Size 0 gives a spacing of 0: one stamp a segment, as for any segment shorter than the spacing.
  if (!(spacing > 0)) return 1;
  const float q = std::floor(length / spacing);
  if (!(q >= 1)) return 1;
  return q >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(q);
}

void AirBrushPenGL::DrawPoint(ZqPoint* centre, float size) {
  const float s = m->minimumStep;
  if (m->resting && std::hypot(centre->x - m->lastPoint.x, centre->y - m->lastPoint.y) < s) {
    // A resting pen sprays around its point, in a cycle of eight directions.
    static constexpr int kDx[8] = {0, 0, 1, -1, -1, 1, -1, 1};
    static constexpr int kDy[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
    const int k = m->stampCounter % 8;
    if (k >= 0) {
      centre->x += static_cast<float>(kDx[k]) * s;
      centre->y += static_cast<float>(kDy[k]) * s;
    }
  }
  gl()->addPoint(Vector2<float>(centre->x, centre->y), size * 0.5f, static_cast<float>(m->stampCounter) * 137.0f);
  ++m->stampCounter;
}

bool AirBrushPenGL::stampPath() {
  const float length = m->path.getLength();
  const int n = GetRepeat(length, m->size);
  // A stamp is a square of the size, turned, around its point or a resting spray step away from it.
  const StampReach reach(m->path, m->bounds, (m->size * 0.5f + m->minimumStep) * 1.5f + 2.0f);
  bool drew = false;
  ZqPoint position;
  for (int i = 0; i < n && m->path.getPosTan(static_cast<float>(i) * length / static_cast<float>(n), &position, nullptr);
       ++i) {
    drew = true;
    const float next = reach.Next(static_cast<float>(i) * length / static_cast<float>(n), position);
    if (next > static_cast<float>(i) * length / static_cast<float>(n)) {
      // The stamps out of reach are left out; each still takes its turn of the spray's rotation.
      const int j = FirstStampFrom(next, i, n, length);
      const int onPath = StampsOnPath(i, j, n, length);
      m->stampCounter += onPath;
      if (onPath < j - i) break;
      i = j - 1;
      continue;
    }
    DrawPoint(&position, m->size);
  }
  return drew;
}

bool AirBrushPenGL::DrawLine(float x, float y) {
  const float d = static_cast<float>(
      std::hypot(static_cast<double>(x) - m->lastPoint.x, static_cast<double>(y) - m->lastPoint.y));
  if (!m->penInput) {
    m->takeClosePoint = d < 50.0f ? !m->takeClosePoint : true;
    if (!m->takeClosePoint) return false;
  }
  if (d < m->minimumStep) {
    if (++m->restingCounter < 3) return false;
    m->restingCounter = 0;
    m->drawNext = true;
    m->resting = true;
  } else {
    m->resting = false;
    m->restingCounter = 0;
  }
  if (m->penInput && !m->drawNext) {
    // This sample only steers the next segment.
    m->lastPoint = {x, y};
    m->drawNext = true;
    return false;
  }
  m->singlePoint = false;
  m->path.rewind();
  m->path.moveTo(m->segmentStart.x, m->segmentStart.y);
  m->segmentStart = {(m->lastPoint.x + x) / 2, (m->lastPoint.y + y) / 2};
  m->path.quadTo(m->lastPoint.x, m->lastPoint.y, m->segmentStart.x, m->segmentStart.y);
  m->path.resetPath(false);
  const bool drew = stampPath();
  m->lastPoint = {x, y};
  m->drawNext = false;
  return drew;
}

bool AirBrushPenGL::StartPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  m->penInput = isPenInput(event);
  m->lastPoint = m->segmentStart = {event->getX(), event->getY()};
  m->takeClosePoint = false;
  m->resting = false;
  m->restingCounter = 0;
  m->stampCounter = 0;
  m->singlePoint = true;
  m->drawNext = true;
  MakeRect(rect, event->getX(), event->getY());
  return true;
}

bool AirBrushPenGL::MovePen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  return WalkMoveSamples(
      event, rect, [this](int, float x, float y) { return DrawLine(x, y); },
      [this](RectF* r) { IncreaseRect(r, m->size); });
}

bool AirBrushPenGL::EndPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  const float x = event->getX(), y = event->getY();
  SpanTail(rect, x, y);
  IncreaseRect(rect, m->size);
  if (m->singlePoint) {
    DrawPoint(&m->lastPoint, m->size);
    return true;
  }
  // The tail ends at the up point itself; the record keeps its state.
  TraceTail(x, y);
  stampPath();
  return true;
}

bool AirBrushPenGL::Draw(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (m_glImpl == nullptr || m_glBitmap == nullptr) return false;
  // Every handled event is drawn, whatever its step made of it.
  DispatchEvent(
      event, rect, &m->lastAction, [&] { return StartPen(event, rect); }, [&] { return MovePen(event, rect); },
      [&] { return EndPen(event, rect); });
  return true;
}

bool AirBrushPenGL::RedrawPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (m_glImpl == nullptr || m_glBitmap == nullptr) return false;
  m->penInput = isPenInput(event);
  PostRedrawState();
  AirBrushPenReturnCallback scope(gl(), m_glBitmap);
  const int n = event->getHistorySize();
  if (n < 1) {
    Error::SetError(7);
    return false;
  }
  m->lastPoint = m->segmentStart = {event->getHistoricalX(0), event->getHistoricalY(0)};
  m->singlePoint = true;
  m->drawNext = true;
  m->takeClosePoint = false;
  m->resting = false;
  m->restingCounter = m->stampCounter = 0;
  MakeRect(rect, m->lastPoint.x, m->lastPoint.y);
  for (int i = 1; i < n; ++i) {
    DrawLine(event->getHistoricalX(i), event->getHistoricalY(i));
    JoinRect(rect, event->getHistoricalX(i), event->getHistoricalY(i));
  }
  const PenEvent up = ReplayUpEvent(*event, event->getPressure());
  RectF scratch = {0, 0, 0, 0};
  EndPen(&up, &scratch);
  JoinRect(rect, event->getX(), event->getY());
  IncreaseRect(rect, m->size);
  ClampToBounds(rect);
  _SetGLPenRect(*rect);
  scope.SetRect(*rect);
  return true;
}

}  // namespace Quill
