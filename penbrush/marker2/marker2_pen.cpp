// The highlighter on the pen thread: settings, smoothing, stamp spacing and the stroke rectangle.
#include "penbrush/marker2/marker2_pen.h"

#include <algorithm>
#include <cmath>

#include "penbrush/framework/replay_up_event.h"
#include "penbrush/framework/stamp_reach.h"

namespace Quill {

// Turns pen events into discs whose spacing depends on the stamp size. Draw hands an event to
// StartPen, MovePen or EndPen; MovePen passes its samples to drawLine, which drops some that lie
// close together, bends the others into a quadratic in m->path and lets stampPath place the discs.
// RedrawPen runs a whole history through the same drawLine and EndPen. The record m carries
// lastPoint, segmentStart and two flags from one event to the next, so StartPen, or RedrawPen's
// own setup, has to come before drawLine. The eraser switch, the mask and the layer copy reach the
// GL object through the message queue.
bool Marker2GL::Construct() {
  if (!StampGLPen::Construct()) return false;
  m->thinningDistance = m->resolution * 1.25f;
  return true;
}

// ---- Settings

bool Marker2GL::SetColor(int color) {
  QUILL_NEED_RECORD(false);
  unsigned alpha = static_cast<unsigned>(color) >> 24;
  if (alpha == 0) alpha = 1;  // a highlighter is never wholly transparent
  m->colour = static_cast<int>((static_cast<unsigned>(color) & 0xFFFFFFu) | (alpha << 24));
  // The colour goes in with the alpha byte it was given, so the alpha call follows with the raised
  // value: 0x00FF0000 is stored as 0x01FF0000 and sent with alpha 1.
  _SetGLPenColor(color);
  _SetGLPenAlpha(static_cast<int>(alpha));  // the GL object's alpha becomes alpha / 255
  return true;
}

int Marker2GL::GetColor() {
  QUILL_NEED_RECORD(0);
  return m->colour;
}

void Marker2GL::PostEraserSwitch(bool on) {
  if (hasQueueAndGL()) GLRenderMsgQueue(m_queue).enQueueFunc(gl(), &GLMarker2::setEraserEnabled, on);
}

bool Marker2GL::SetScreenResolution(int width, int height) {
  QUILL_NEED_RECORD(false);
  // The shorter side decides, so 1080 x 1920 gives 3 in either orientation. thinningDistance keeps
  // its old value until the next StartPen or RedrawPen computes it again.
  m->resolution = static_cast<float>(std::min(width, height) / 360.0);
  return true;
}

bool Marker2GL::GetPenAttribute(PenAttribute attribute) {
  const int a = static_cast<int>(attribute);
  return a == 0 || a == 1 || a == 2 || a == 6;
}

bool Marker2GL::SetBitmap(const Bitmap* bitmap) {
  if (!StampGLPen::SetBitmap(bitmap)) return false;
  // Without a bitmap, queue, GL object or frame buffer no mask is posted, and the call still
  // succeeds.
  if (bitmap != nullptr && hasQueueAndGL() && m_glBitmap != nullptr && m_glBitmap->GetFBOCount() > 0)
    GLRenderMsgQueue(m_queue).enQueueFunc(gl(), &GLMarker2::setBitmap, m_glBitmap->GetFBO(0), bitmap->GetWidth(),
                                          bitmap->GetHeight());
  return true;
}

// ---- Stroke rules

float Marker2GL::thinningFor(const PenEvent* event) const {
  const bool touch = event->getToolType() == 1 || (event->getToolType() == 2 && event->getSource() == 0x1002);
  return m->resolution * (touch ? 12.5f : 1.25f);
}

// The divisor grows with the size from 0.4 to 10. A length of 15 at size 4 gives 13.5 * 0.5 =
// 6.75, cut to 6, plus 1 = 7 stamps; a length of 0 gives 3.
int Marker2GL::getRepeat(float length, float size) {
  const float base = length * 0.9f;
  float q;
  if (size <= 3)
    q = base / 0.4f;
  else if (size <= 5)
    q = base * 0.5f;
  else if (size <= 10)
    q = base / 3;
  else if (size <= 15)
    q = base * 0.25f;
  else if (size <= 20)
    q = base / 5;
  else if (size <= 30)
    q = base / 6;
  else if (size <= 40)
    q = base / 7;
  else if (size <= 55)
    q = base * 0.125f;
  else
    q = base / 10;
  // A count beyond int (a path of billions of pixels) gets the smallest count, 3.
  if (!(q < 2147483648.0f)) return 3;
  return std::max(static_cast<int>(q), 2) + 1;
}

// At least radius 1; a size that is not a number (SetSize stores it) draws as its fallback, size 0.
static float stampRadius(float radius) { return std::fmax(radius, 1.0f); }

void Marker2GL::drawPoint(const ZqPoint* centre, float radius) {
  gl()->addPoint(Vector2<float>(centre->x, centre->y), stampRadius(radius));
}

// Stamps run from i = 0 to n - 1, so the end of the path gets none; the next segment starts there
// and stamps it.
bool Marker2GL::stampPath(RectF* rect) {
  const float length = m->path.getLength();
  const int n = getRepeat(length, m->size);
  // A stamp is a disc sprite 2r + 1 wide.
  const StampReach reach(m->path, m->bounds, SpriteReach(2 * stampRadius(m->size * 0.5f) + 1, 0) + 2.0f);
  bool drew = false;
  ZqPoint position;
  for (int i = 0; i < n && m->path.getPosTan(static_cast<float>(i) * length / static_cast<float>(n), &position, nullptr);
       ++i) {
    // Set before the reach test, so a segment whose stamps are all out of reach still counts as
    // drawn.
    drew = true;
    const float next = reach.Next(static_cast<float>(i) * length / static_cast<float>(n), position);
    if (next == StampReach::kNever) break;
    if (next > static_cast<float>(i) * length / static_cast<float>(n)) {
      // The minus one cancels the loop's ++i, so the next pass handles exactly the stamp that
      // FirstStampFrom returned.
      i = FirstStampFrom(next, i, n, length) - 1;  // the stamps out of reach are left out
      continue;
    }
    drawPoint(&position, m->size * 0.5f);
    if (rect != nullptr) JoinRect(rect, position.x, position.y);
  }
  return drew;
}

bool Marker2GL::drawLine(float x, float y) {
  float d = std::hypot(x - m->lastPoint.x, y - m->lastPoint.y);
  // The difference of two finite but far apart floats can overflow; in double it cannot.
  if (!std::isfinite(d))
    d = static_cast<float>(std::hypot(static_cast<double>(x) - m->lastPoint.x, static_cast<double>(y) - m->lastPoint.y));
  if (d < m->minimumStepFactor * m->resolution) return false;
  // Close points are taken in turn, far ones regardless. With a threshold of 5, distances 2, 2, 2
  // after pen-down are taken, dropped, taken; a close point right after a far one is dropped.
  m->takeClosePoint = d < m->thinningDistance ? !m->takeClosePoint : true;
  if (!m->takeClosePoint) return false;
  if (m->firstPoint) {
    // The first accepted move point only steers the first segment, which still starts at the down point.
    m->lastPoint = {x, y};
    m->firstPoint = false;
    return false;
  }
  m->path.rewind();
  m->path.moveTo(m->segmentStart.x, m->segmentStart.y);
  // moveTo has already used the old start, so the field can now take the new midpoint. Points 10,
  // 20, 30 on a line give a curve from 10 to 25 with its control point at 20; neighbouring curves
  // share their tangent at the midpoint.
  m->segmentStart = {(m->lastPoint.x + x) / 2, (m->lastPoint.y + y) / 2};
  m->path.quadTo(m->lastPoint.x, m->lastPoint.y, m->segmentStart.x, m->segmentStart.y);
  m->path.resetPath(false);
  const bool drew = stampPath(nullptr);
  m->lastPoint = {x, y};
  return drew;
}

bool Marker2GL::StartPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  gl()->resetPointOffset();
  m->thinningDistance = thinningFor(event);
  m->lastPoint = m->segmentStart = {event->getX(), event->getY()};
  m->firstPoint = true;
  // Starting from false lets even a very close first move flip the flag to true and be accepted.
  m->takeClosePoint = false;
  if (hasQueueAndGL()) GLRenderMsgQueue(m_queue).enqueMsgOrDiscard(MakeTask(gl(), &GLMarker2::copyCurrentLayer));
  MakeRect(rect, event->getX(), event->getY());
  return true;
}

bool Marker2GL::MovePen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  return WalkMoveSamples(
      event, rect, [this](int, float x, float y) { return drawLine(x, y); },
      [this](RectF* r) { IncreaseRect(r, m->size * 0.5f + 4.0f); });
}

// firstPoint still being set means that no move was accepted, so the stroke is a tap and gets a
// single stamp.
bool Marker2GL::EndPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  // The tail ends at the up point itself; the record is left as it is.
  EndTapOrTail(event, rect, m->firstPoint, [this] { stampPath(nullptr); });
  SetCorrectRect(rect);
  return true;
}

bool Marker2GL::Draw(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (m_glImpl == nullptr || m_glBitmap == nullptr) return false;
  // Whatever the event, the rectangle reported is the whole stroke's.
  *rect = m->strokeRect;
  auto grow = [&](bool (Marker2GL::*step)(const PenEvent*, RectF*)) {
    RectF piece = {0, 0, 0, 0};
    const bool result = (this->*step)(event, &piece);
    JoinRect(&m->strokeRect, piece);
    *rect = m->strokeRect;
    return result;
  };
  return DispatchEvent(
      event, rect, &m->lastAction,
      [&] {
        // StartPen overwrites strokeRect directly, which begins a new stroke's rectangle; moves
        // and the up only join theirs to it.
        const bool result = StartPen(event, &m->strokeRect);
        *rect = m->strokeRect;
        return result;
      },
      [&] { return grow(&Marker2GL::MovePen); }, [&] { return grow(&Marker2GL::EndPen); });
}

bool Marker2GL::RedrawPen(const PenEvent* event, RectF* rect) {
  QUILL_NEED_RECORD(false);
  if (!HaveArguments(event, rect)) return false;
  if (m_glImpl == nullptr || m_glBitmap == nullptr) return false;
  m->thinningDistance = thinningFor(event);
  if (hasQueueAndGL()) GLRenderMsgQueue(m_queue).enqueMsgOrDiscard(MakeTask(gl(), &GLMarker2::copyCurrentLayer));
  PostRedrawState();
  gl()->resetPointOffset();
  Marker2ReturnCallback scope(gl(), m_glBitmap);
  const int n = event->getHistorySize();
  if (n < 1) {
    Error::SetError(7);
    return false;
  }
  m->lastPoint = m->segmentStart = {event->getHistoricalX(0), event->getHistoricalY(0)};
  m->firstPoint = true;
  m->takeClosePoint = true;
  MakeRect(rect, m->lastPoint.x, m->lastPoint.y);
  // Entry 0 lies on the last point: it only flips take-close-point to false.
  for (int i = 0; i < n; ++i) {
    // A point that drawLine drops still joins the rectangle below, so the result covers the whole
    // history.
    drawLine(event->getHistoricalX(i), event->getHistoricalY(i));
    JoinRect(rect, event->getHistoricalX(i), event->getHistoricalY(i));
  }
  const PenEvent up = ReplayUpEvent(*event, event->getPressure());
  RectF tail = {0, 0, 0, 0};
  EndPen(&up, &tail);
  JoinRect(rect, tail);
  // The history points were joined without the stamp's reach, so it is added here. The tail
  // already had it and grows twice: at size 8 an up at x = 60 ends at 60 + 8 + 8 = 76 before
  // clamping.
  IncreaseRect(rect, m->size * 0.5f + 4.0f);
  SetCorrectRect(rect);
  _SetGLPenRect(*rect);
  scope.SetRect(*rect);
  return true;
}

}  // namespace Quill
