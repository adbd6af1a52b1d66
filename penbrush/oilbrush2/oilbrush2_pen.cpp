// The oil brush's pen: settings, point thinning and densifying, dirty rectangles and render messages.
#include "penbrush/oilbrush2/oilbrush2_pen.h"

#include <cmath>

#include "penbrush/oilbrush2/gl_oilbrush2.h"
#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"
#include "penbrush/framework/render_msg.h"

namespace Quill {
namespace {

// Pen attributes 0 to 6: pressure, GL bitmap and replay are supported.
constexpr bool kAttributes[7] = {true, false, true, false, false, false, true};

}  // namespace

OilBrush2GL::OilBrush2GL() = default;

OilBrush2GL::~OilBrush2GL() = default;

bool OilBrush2GL::Construct() {
  if (!StampGLPen::Construct()) return false;
  m->advanced.Construct();
  // The cast is needed because 0xFF000000 does not fit a signed int; the value is opaque black.
  SetColor(static_cast<int>(0xFF000000u));
  SetSize(10.0f);
  return true;
}

bool OilBrush2GL::SetSize(float size) {
  QUILL_NEED_RECORD(false);
  m->size = size < 0 ? 0 : size;
  // The step is both the least distance and the spacing in AddPoint: size 10 gives 0.7 pixels.
  m->step = m->size * 0.07f;
  if (hasQueueAndGL()) GLRenderMsgQueue(m_queue).enQueueFunc(gl(), &GLOilBrush2::setSize, m->size);
  return true;
}

bool OilBrush2GL::SetColor(int color) {
  if (!StampGLPen::SetColor(color)) return false;
  if (hasQueueAndGL()) GLRenderMsgQueue(m_queue).enQueueFunc(gl(), &GLOilBrush2::setBrushColor);
  return true;
}

bool OilBrush2GL::GetPenAttribute(PenAttribute attribute) {
  QUILL_NEED_RECORD(false);
  const int a = static_cast<int>(attribute);
  // The range test comes first, so an attribute outside 0 to 6 is answered false without reading
  // the table.
  return a >= 0 && a <= 6 && kAttributes[a];
}

float OilBrush2GL::GetLength(const PointF* a, const PointF* b) { return std::hypot(a->x - b->x, a->y - b->y); }

void OilBrush2GL::growAndClamp(RectF* rect) const {
  // The points bound only the stroke's centre line, so the rectangle grows before SetCorrectRect
  // sees its final extent.
  IncreaseRect(rect, m->size + 4.0f);
  SetCorrectRect(rect);
}

// Measures from the newest ring point and drops a point nearer than the step. first stays true
// until this event has put something in rect, and the callers share it across their calls.
void OilBrush2GL::AddPoint(const PointF& point, RectF* rect, bool& first) {
  const PointF last = m->ring[m->ringIndex];
  const float d = GetLength(&point, &last);
  // With a step of 0 (size 0) every distinct point is taken as it is: densifying by a step of 0
  // would never end.
  if (d < m->step || (m->step <= 0 && d <= 0)) return;
  // Only the start of a stroke is densified, which fills the ring quickly; later points go in as
  // they come.
  const bool densify = m->pointCount <= 9 && m->step > 0;
  // A distance of no number, or of more steps than int holds (a NaN, infinite or far coordinate), is
  // not densified: it adds no point.
  const float steps = d / m->step;
  // The cast truncates: with step 0.7 and distance 3, steps is about 4.29, so four points are
  // added at 0.7, 1.4, 2.1 and 2.8, and the incoming point itself is not stored.
  const int n = !densify ? 1 : steps < 2147483648.0f ? static_cast<int>(steps) : 0;
  // d is above 0 here, since the early return took every zero distance.
  const PointF u = {(point.x - last.x) / d, (point.y - last.y) / d};
  for (int k = 1; k <= n; ++k) {
    PointF added = densify ? PointF{last.x + u.x * m->step * k, last.y + u.y * m->step * k} : point;
    // Densifying can run out in mid-loop. From a count of 1 with n = 20, nine spaced points raise
    // the count to 10, then the tenth pass stores the incoming point itself and stops.
    const bool stop = densify && m->pointCount > 9;
    if (stop) added = point;
    ++m->pointCount;
    m->ringIndex = (m->ringIndex + 1) % 8;
    m->ring[m->ringIndex] = added;
    if (hasQueueAndGL())
      GLRenderMsgQueue(m_queue).enQueueFunc(gl(), &GLOilBrush2::movePen, Vector2<float>(added.x, added.y));
    // From the eighth point on the ring is full, so the slot after the newest holds the oldest.
    if (m->pointCount > 7) {
      if (first) {
        const PointF& oldest = m->ring[(m->ringIndex + 1) % 8];
        MakeRect(rect, oldest.x, oldest.y);
        first = false;
      }
      // This is the point five before the newest: with ringIndex 7 it is slot 2. The rectangle of
      // a move therefore trails the pen.
      const PointF& older = m->ring[(m->ringIndex + 3) % 8];
      JoinRect(rect, older.x, older.y);
    }
    if (stop) break;
  }
}

bool OilBrush2GL::StartPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  const PointF p = {event->getX(), event->getY()};
  m->ring[0] = p;
  m->ringIndex = 0;
  if (hasQueueAndGL()) GLRenderMsgQueue(m_queue).enQueueFunc(gl(), &GLOilBrush2::startPen, Vector2<float>(p.x, p.y));
  MakeRect(rect, p.x, p.y);
  // Slots 1 to 7 still hold the previous stroke's points; the count keeps them from being used
  // until they are overwritten.
  m->pointCount = 1;
  return true;
}

bool OilBrush2GL::MovePen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  bool first = true;
  for (int i = 0; i < event->getHistorySize(); ++i)
    AddPoint({event->getHistoricalX(i), event->getHistoricalY(i)}, rect, first);
  AddPoint({event->getX(), event->getY()}, rect, first);
  // first is still true when every point was too near or the stroke has fewer than eight points;
  // the event then reports an empty rectangle.
  if (first)
    SetRect(rect, 0, 0, 0, 0);
  else
    growAndClamp(rect);
  return true;
}

void OilBrush2GL::finishStroke(const PenEvent* event, const PointF& point) {
  // The end point counts too, so after seven accepted points it is the eighth and the callers'
  // test finds a full ring.
  ++m->pointCount;
  m->ringIndex = (m->ringIndex + 1) % 8;
  m->ring[m->ringIndex] = point;
  if (hasQueueAndGL()) {
    IRenderMsg* msg =
        MakeTask(gl(), &GLOilBrush2::endPen, Vector2<float>(point.x, point.y), event->getOrientation());
    GLRenderMsgQueue(m_queue).enqueMsgOrDiscard(msg);
  }
}

bool OilBrush2GL::EndPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  const PointF p = {event->getX(), event->getY()};
  finishStroke(event, p);
  if (m->pointCount <= 7) {
    MakeRect(rect, p.x, p.y);
  } else {
    MakeRect(rect, m->ring[0].x, m->ring[0].y);
    for (const PointF& q : m->ring) JoinRect(rect, q.x, q.y);
  }
  growAndClamp(rect);
  return true;
}

bool OilBrush2GL::Draw(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (m_glImpl == nullptr || m_glBitmap == nullptr) return false;
  OilBrush2PenReturnCallback scope(m_glImpl, m_glBitmap);  // posts this event's draw message on every path
  bool result = false;
  switch (event->getAction()) {
    case PenEvent::ACTION_DOWN:
      m->lastAction = 0;
      if (hasQueueAndGL()) GLRenderMsgQueue(m_queue).enQueueFunc(gl(), &GLOilBrush2::setBrushColor);
      result = StartPen(event, rect);
      break;
    case PenEvent::ACTION_MOVE:
    case PenEvent::ACTION_UP:
      if (m->lastAction == 1) return false;  // no stroke under way
      // Recorded before the handler runs, so an up event closes the stroke whatever EndPen
      // returns, and further moves are refused until the next down.
      m->lastAction = event->getAction();
      result = event->getAction() == PenEvent::ACTION_MOVE ? MovePen(event, rect) : EndPen(event, rect);
      break;
    default:
      return false;
  }
  // The scope object must have the rectangle before it is destroyed at the return.
  scope.SetRect(*rect);
  _SetGLPenRect(*rect);
  return result;
}

bool OilBrush2GL::RedrawPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (m_glImpl == nullptr || m_glBitmap == nullptr) return false;
  PostRedrawState();
  OilBrush2PenReturnCallback scope(m_glImpl, m_glBitmap);
  const int n = event->getHistorySize();
  if (n <= 0) {
    Error::SetError(7);
    return false;
  }
  const PointF start = {event->getHistoricalX(0), event->getHistoricalY(0)};
  // The replay uses the same ring and count as a live stroke, so it starts with the reset that
  // StartPen does. History entry 0 is the start, the others are moves, and the event's own
  // position is the end.
  m->ring[0] = start;
  m->ringIndex = 0;
  m->pointCount = 1;
  if (hasQueueAndGL()) GLRenderMsgQueue(m_queue).enQueueFunc(gl(), &GLOilBrush2::startPen, Vector2<float>(start.x, start.y));
  // Needed when the end point is the eighth: AddPoint has then not started the rectangle, yet the
  // joins below extend it.
  MakeRect(rect, start.x, start.y);
  bool first = true;
  for (int i = 1; i < n; ++i) AddPoint({event->getHistoricalX(i), event->getHistoricalY(i)}, rect, first);
  const PointF end = {event->getX(), event->getY()};
  finishStroke(event, end);
  if (m->pointCount <= 7) {
    MakeRect(rect, end.x, end.y);
  } else {
    const PointF& older = m->ring[(m->ringIndex + 3) % 8];
    JoinRect(rect, older.x, older.y);
    // The replay also draws the curves held back for the end and the end cap, up to the end point: the
    // rectangle takes in the whole ring, as an up event's does, or the stroke's end would not be redrawn.
    for (const PointF& q : m->ring) JoinRect(rect, q.x, q.y);
  }
  growAndClamp(rect);
  _SetGLPenRect(*rect);
  scope.SetRect(*rect);
  return true;
}

bool OilBrush2GL::SetBitmap(const Bitmap* bitmap) {
  if (!TakeGLBitmap(bitmap)) return false;
  if (bitmap == nullptr) return true;
  QUILL_NEED_RECORD(false);
  SetRect(&m->bounds, 0, 0, static_cast<float>(bitmap->GetWidth()), static_cast<float>(bitmap->GetHeight()));
  // Setting the kept size and colour again posts them to the GL brush ahead of
  // makeBrushFrameBuffer.
  SetSize(m->size);
  SetColor(m->colour);
  if (hasQueueAndGL()) GLRenderMsgQueue(m_queue).enQueueFunc(gl(), &GLOilBrush2::makeBrushFrameBuffer);
  return true;
}

}  // namespace Quill
