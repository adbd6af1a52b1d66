// The GL eraser on the pen thread.
#include "eraser_gl_pen.h"

#include <cmath>

#include "penbrush/framework/replay_up_event.h"

#include "eraser_repeat.h"
#include "penbrush/framework/stamp_reach.h"

namespace Quill {

// The alpha byte is raised to at least 1 before it is stored, so GetColor can return another value
// than was set: 0x00123456 is kept as 0x01123456. The same alpha goes to the GL object, which
// keeps the record and the erasing strength in step.
bool EraserGL::SetColor(int color) {
  QUILL_NEED_RECORD(false);
  unsigned alpha = static_cast<unsigned>(color) >> 24;
  if (alpha == 0) alpha = 1;
  m->colour = static_cast<int>((static_cast<unsigned>(color) & 0xFFFFFFu) | (alpha << 24));
  _SetGLPenAlpha(static_cast<int>(alpha));  // the GL object's alpha becomes alpha / 255
  return true;
}

int EraserGL::GetColor() {
  QUILL_NEED_RECORD(0);
  return m->colour;
}

bool EraserGL::GetPenAttribute(PenAttribute attribute) {
  QUILL_NEED_RECORD(false);
  const int a = static_cast<int>(attribute);
  return a >= 0 && a <= 2;
}

bool EraserGL::SetBitmap(const Bitmap* bitmap) {
  if (!StampGLPen::SetBitmap(bitmap)) return false;
  // The GL object needs the bitmap's size to make its layer copy and stroke mask, so the call is
  // queued for it with the width and height. With a null bitmap nothing is queued.
  if (bitmap != nullptr && hasQueueAndGL() && m_glBitmap != nullptr && m_glBitmap->GetFBOCount() > 0)
    GLRenderMsgQueue(m_queue).enQueueFunc(gl(), &GLEraser::setBitmap, m_glBitmap->GetFBO(0), bitmap->GetWidth(),
                                          bitmap->GetHeight());
  return true;
}

int EraserGL::getRepeat(float length, float size) { return EraserRepeat(length, size); }

// At least radius 1; a size that is not a number (SetSize stores it) erases as its fallback, size 0.
static float stampRadius(float radius) { return std::fmax(radius, 1.0f); }

void EraserGL::drawPoint(const ZqPoint* position, float radius) {
  gl()->addPoint(Vector2<float>(position->x, position->y), stampRadius(radius));
}

// Stamps stand at i * length / n for i from 0 to n - 1, so the segment's end gets none: the next
// segment starts there. With length 70 and size 40 the count is 70 / 7 + 1 = 11, about 6.4 pixels
// apart.
void EraserGL::stampPath(RectF* rect) {
  const float length = m->path.getLength();
  const int n = getRepeat(length, m->size);
  // A stamp is a disc sprite 2r + 1 wide.
  const StampReach reach(m->path, m->bounds, SpriteReach(2 * stampRadius(m->size * 0.5f) + 1, 0) + 2.0f);
  ZqPoint position;
  for (int i = 0; i < n && m->path.getPosTan(static_cast<float>(i) * length / static_cast<float>(n), &position, nullptr); ++i) {
    const float next = reach.Next(static_cast<float>(i) * length / static_cast<float>(n), position);
    if (next == StampReach::kNever) break;
    if (next > static_cast<float>(i) * length / static_cast<float>(n)) {
      // The loop's ++i follows the continue, so one is taken off to land exactly on the returned
      // index.
      i = FirstStampFrom(next, i, n, length) - 1;  // the stamps out of reach are left out
      continue;
    }
    drawPoint(&position, m->size * 0.5f);
    if (rect != nullptr) JoinRect(rect, position.x, position.y);
  }
}

// Accepted samples are joined by quadratic curves that run from midpoint to midpoint with the
// previous sample as control point. From (0,0) through (10,0) to (10,10), the first step only
// clears noSegmentYet; the second stamps a curve from (0,0) to (10,5), bent towards (10,0).
void EraserGL::drawLine(float x, float y) {
  float d = std::hypot(x - m->lastPoint.x, y - m->lastPoint.y);
  if (!std::isfinite(d))
    d = static_cast<float>(std::hypot(static_cast<double>(x) - m->lastPoint.x, static_cast<double>(y) - m->lastPoint.y));
  // lastPoint stays put here, so slow movement adds up over several samples until it is far enough
  // to count.
  if (d < 1.5f) return;
  // Steps shorter than minStep are taken in turn: with minStep 5, three steps of 3 are accepted,
  // skipped, accepted. A skipped sample still becomes lastPoint and so the control point of the
  // next curve.
  m->acceptToggle = d < m->minStep ? !m->acceptToggle : true;
  if (m->acceptToggle) {
    if (m->noSegmentYet) {
      m->noSegmentYet = false;
    } else {
      m->path.rewind();
      m->path.moveTo(m->segmentStart.x, m->segmentStart.y);
      m->segmentStart = {(x + m->lastPoint.x) / 2, (y + m->lastPoint.y) / 2};
      m->path.quadTo(m->lastPoint.x, m->lastPoint.y, m->segmentStart.x, m->segmentStart.y);
      m->path.resetPath(false);
      stampPath(nullptr);
    }
  }
  m->lastPoint = {x, y};
}

void EraserGL::postCopyCurrentLayer() {
  // The GL object clears its mask and marks the layer for copying at its next draw, so this has to
  // be posted before a new stroke is drawn.
  if (hasQueueAndGL()) GLRenderMsgQueue(m_queue).enqueMsgOrDiscard(MakeTask(gl(), &GLEraser::copyCurrentLayer));
}

bool EraserGL::StartPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (gl() != nullptr) gl()->resetPointOffset();
  m->minStep = EraserMinStep(event->getToolType(), event->getSource());
  m->lastPoint = m->segmentStart = {event->getX(), event->getY()};
  m->noSegmentYet = true;
  m->acceptToggle = false;
  MakeRect(rect, event->getX(), event->getY());
  postCopyCurrentLayer();
  return true;
}

bool EraserGL::MovePen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  // The next curve begins at segmentStart and bends at lastPoint, both from earlier events, so the
  // changed area has to include them.
  MakeRect(rect, m->segmentStart.x, m->segmentStart.y);
  JoinRect(rect, m->lastPoint.x, m->lastPoint.y);
  for (int i = 0; i < event->getHistorySize(); ++i) {
    drawLine(event->getHistoricalX(i), event->getHistoricalY(i));
    JoinRect(rect, event->getHistoricalX(i), event->getHistoricalY(i));
  }
  drawLine(event->getX(), event->getY());
  JoinRect(rect, event->getX(), event->getY());
  IncreaseRect(rect, 4 + m->size * 0.5f);
  ClampToBounds(rect);
  return true;
}

bool EraserGL::EndPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  // Unlike drawLine, this hands stampPath the rect, so each stamp placed on the tail widens the
  // reported area.
  EndTapOrTail(event, rect, m->noSegmentYet, [&] { stampPath(rect); });
  return true;
}

bool EraserGL::Draw(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (m_glImpl == nullptr || m_glBitmap == nullptr) return false;
  return DispatchEvent(
      event, rect, &m->lastAction, [&] { return StartPen(event, rect); }, [&] { return MovePen(event, rect); },
      [&] { return EndPen(event, rect); });
}

bool EraserGL::RedrawPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (m_glImpl == nullptr || m_glBitmap == nullptr) return false;
  m->minStep = EraserMinStep(event->getToolType(), event->getSource());
  postCopyCurrentLayer();
  PostRedrawState();
  gl()->resetPointOffset();
  EraserReturnCallback scope(gl(), m_glBitmap);
  const int n = event->getHistorySize();
  if (n <= 0) {
    Error::SetError(7);
    return false;
  }
  m->lastPoint = m->segmentStart = {event->getHistoricalX(0), event->getHistoricalY(0)};
  m->noSegmentYet = true;
  m->acceptToggle = false;
  RectF dirty;
  MakeRect(&dirty, m->lastPoint.x, m->lastPoint.y);
  // Sample 0 equals lastPoint, so its distance is 0 and drawLine drops it; starting at 0 adds no
  // stamp.
  for (int i = 0; i < n; ++i) {
    drawLine(event->getHistoricalX(i), event->getHistoricalY(i));
    JoinRect(&dirty, event->getHistoricalX(i), event->getHistoricalY(i));
  }
  const PenEvent up = ReplayUpEvent(*event, event->getPressure());
  RectF scratch = {0, 0, 0, 0};
  EndPen(&up, &scratch);
  JoinRect(&dirty, scratch);
  IncreaseRect(&dirty, 4 + m->size * 0.5f);
  _SetGLPenRect(dirty);
  scope.SetRect(dirty);
  // The caller learns the whole area the replay may change.
  *rect = dirty;
  return true;
}

}  // namespace Quill
