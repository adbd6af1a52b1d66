// The pen side shared by the stamp brushes (GL pens whose stamps travel in one vertex buffer per
// event): the state record's life and the settings every such pen keeps alike, the event dispatch of
// Draw, SetBitmap, the eraser switch and the redraw flag, posted to the brush's GL object GL.
#ifndef PENBRUSH_FRAMEWORK_STAMP_PEN_H
#define PENBRUSH_FRAMEWORK_STAMP_PEN_H

#include <algorithm>
#include <new>
#include <string>

#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"
#include "platform/penengine/pen.h"
#include "platform/penengine/zq_path.h"
#include "penbrush/framework/render_msg.h"

namespace Quill {

// Operations that need the pen's state record `m` report its absence with error 6 and a log line.
#define QUILL_NEED_RECORD(result)                                                                 \
  if (m == nullptr) {                                                                             \
    Error::SetError(6);                                                                           \
    platform_log::print(ANDROID_LOG_DEBUG, kLibraryTag, "%s m is NULL", __PRETTY_FUNCTION__);    \
    return result;                                                                                \
  }

// What every stamp pen's state record holds alike: the advanced setting, an empty string, and the path
// of the segment being drawn, with room for the three points of a quadratic piece.
struct StampPenRecord {
  StampPenRecord() {
    advanced.Construct();
    path.incReserve(3);
  }

  String advanced;
  ZqPath path;
};

// What every stamp pen does alike around its GL object GL: the event dispatch of Draw, taking a GL
// bitmap, the eraser switch and the redraw flag.
template <class GL>
class StampPenBase : public IGLBasedPen {
 public:
  using ReturnCallback = StampReturnCallback<GL>;

  GL* gl() const { return static_cast<GL*>(m_glImpl); }

 protected:
  // Draw after its checks: the event's buffer is made, the action dispatched (down starts a stroke; up
  // and move continue one begun by a down or move, anything else is ignored), and the rectangle goes to
  // the scope object and the GL object; the scope object posts when this returns.
  template <class Start, class Move, class End>
  bool DispatchEvent(const PenEvent* event, RectF* rect, int* lastAction, Start start, Move move, End end) {
    ReturnCallback scope(gl(), m_glBitmap);
    bool result = false;
    const int action = event->getAction();
    if (action == PenEvent::ACTION_DOWN) {
      *lastAction = 0;
      result = start();
    } else if ((action == PenEvent::ACTION_UP || action == PenEvent::ACTION_MOVE) &&
               (*lastAction == 0 || *lastAction == 2)) {
      *lastAction = action;
      result = action == PenEvent::ACTION_UP ? end() : move();
    }
    scope.SetRect(*rect);
    _SetGLPenRect(*rect);
    return result;
  }

  // The first part of SetBitmap: a null bitmap is let go (true); one that is not a GL bitmap is
  // refused (error 7, false); a GL bitmap is taken (true). The pen then records its size.
  bool TakeGLBitmap(const Bitmap* bitmap) {
    if (bitmap != nullptr && bitmap->GetType() != 1) {
      Error::SetError(7);
      _SetGLBitmap(nullptr);
      return false;
    }
    _SetGLBitmap(bitmap);
    return true;
  }

  void PostEraser(bool on, const RectF& bounds) {
    if (!hasQueueAndGL()) return;
    const int width = static_cast<int>(bounds.right - bounds.left);
    const int height = static_cast<int>(bounds.bottom - bounds.top);
    GLRenderMsgQueue(m_queue).enQueueFunc<GL, void (GL::*)(bool, int, int)>(gl(), &GL::setEraserEnabled, on, width, height);
  }

  void PostRedrawState() {
    if (hasQueueAndGL()) GLRenderMsgQueue(m_queue).enQueueFunc<IPenGLImpl>(m_glImpl, &IPenGLImpl::setRedrawState, true);
  }

  bool hasQueueAndGL() const { return m_queue != nullptr && m_glImpl != nullptr; }

  // False, with error 7, when the event or the rectangle is missing.
  static bool HaveArguments(const PenEvent* event, const RectF* rect) {
    if (event != nullptr && rect != nullptr) return true;
    Error::SetError(7);
    return false;
  }

  // Keeps the rectangle within the bounds.
  static void ClampToBounds(RectF* rect, const RectF& bounds) {
    rect->left = std::max(rect->left, bounds.left);
    rect->top = std::max(rect->top, bounds.top);
    rect->right = std::min(rect->right, bounds.right);
    rect->bottom = std::min(rect->bottom, bounds.bottom);
  }
};

// Record: the pen's state record with the fields colour, size, advanced, curveEnabled, eraser and
// bounds. Derived::kClassName names the pen in the log line of a missing record.
template <class Derived, class GL, class Record>
class StampGLPen : public StampPenBase<GL> {
 public:
  using Base = StampPenBase<GL>;

  ~StampGLPen() override { delete m; }

  // What the stamp pens answer alike where they have nothing of their own to do.
  void OnLoad(void*) override {}
  void OnUnload() override {}
  bool SetProperty(const Bundle*) override { return true; }
  bool GetProperty(Bundle*) override { return true; }
  bool RedrawPen(const List*, RectF*) override { return true; }
  bool SetReferenceBitmap(const Bitmap*) override { return true; }
  int GetReferenceBitmapType() override { return 0; }
  bool SetAdvancedSetting(const String*) override { return false; }
  bool SetScreenResolution(int, int) override { return true; }
  // A pen without a fixed-width mode takes its settings and reports none.
  bool SetFixedWidthEnabled(bool) override { return true; }
  bool IsFixedWidthEnabled() override { return true; }
  bool SetFixedWidth(float) override { return true; }
  float GetFixedWidth() override { return 0.0f; }

  // A second call returns false; the GL object is made when the pen has none yet.
  bool Construct() override {
    if (m != nullptr) return false;
    m = new (std::nothrow) Record();
    if (m == nullptr) return false;
    if (this->m_glImpl == nullptr) this->m_glImpl = new GL();
    return true;
  }

  // A negative size is taken as 0.
  bool SetSize(float size) override {
    if (m == nullptr) return missing("virtual bool Quill::%s::SetSize(float)", false);
    m->size = size < 0 ? 0 : size;
    return true;
  }
  float GetSize() override {
    if (m == nullptr) return missing("virtual float Quill::%s::GetSize()", -1.0f);
    return m->size;
  }
  bool SetColor(int color) override {
    if (m == nullptr) return missing("virtual bool Quill::%s::SetColor(int)", false);
    m->colour = static_cast<int>(static_cast<unsigned>(color) | 0xFF000000u);
    this->_SetGLPenColor(color);
    return true;
  }
  int GetColor() override {
    if (m == nullptr) return missing("virtual int Quill::%s::GetColor()", 0);
    return static_cast<int>(static_cast<unsigned>(m->colour) | 0xFF000000u);
  }
  bool SetCurveEnabled(bool enabled) override {
    if (m == nullptr) return missing("virtual bool Quill::%s::SetCurveEnabled(bool)", false);
    m->curveEnabled = enabled;
    return true;
  }
  bool IsCurveEnabled() override {
    if (m == nullptr) return missing("virtual bool Quill::%s::IsCurveEnabled()", false);
    return m->curveEnabled;
  }
  bool SetEraserEnabled(bool enabled) override {
    if (m == nullptr) return missing("virtual bool Quill::%s::SetEraserEnabled(bool)", false);
    m->eraser = enabled;
    static_cast<Derived*>(this)->PostEraserSwitch(enabled);
    return true;
  }
  bool IsEraserEnabled() override {
    if (m == nullptr) return missing("virtual bool Quill::%s::IsEraserEnabled()", false);
    return m->eraser;
  }
  const String* GetAdvancedSetting() override {
    if (m == nullptr) return missing<const String*>("virtual const Quill::String* Quill::%s::GetAdvancedSetting()", nullptr);
    return &m->advanced;
  }
  // Only GL bitmaps: the bounds become the bitmap's rectangle and the colour is applied again.
  bool SetBitmap(const Bitmap* bitmap) override {
    if (!this->TakeGLBitmap(bitmap)) return false;
    if (bitmap == nullptr) return true;
    if (m == nullptr) return missing("virtual bool Quill::%s::SetBitmap(const Quill::Bitmap*)", false);
    SetRect(&m->bounds, 0, 0, static_cast<float>(bitmap->GetWidth()), static_cast<float>(bitmap->GetHeight()));
    SetColor(m->colour);
    return true;
  }

  const Record* GetState() const { return m; }

  // Tells the GL object of the eraser switch, with the bitmap's size; a pen whose GL object takes the
  // switch otherwise declares its own (public) PostEraserSwitch.
  void PostEraserSwitch(bool on) { this->PostEraser(on, m->bounds); }

 protected:
  // Error 6 and the log line of an operation (its signature, with %s for the pen's class name) that
  // needs the record; returns `result`.
  template <class T>
  static T missing(const char* signature, T result) {
    std::string text = signature;
    text.replace(text.find("%s"), 2, Derived::kClassName);
    Error::SetError(6);
    platform_log::print(ANDROID_LOG_DEBUG, kLibraryTag, "%s m is NULL", text.c_str());
    return result;
  }

  // Keeps the rectangle within the bitmap's bounds.
  void ClampToBounds(RectF* rect) const { Base::ClampToBounds(rect, m->bounds); }

  // MovePen's walk over an event's samples, the historical ones and then the current one (index -1):
  // `sample(i, x, y)` is true when the sample drew. The rectangle spans the segment's start, the last
  // point and every sample that drew, grown by `grow(rect)` and kept within the bounds; when none drew
  // it is the segment's start alone. Needs the record fields segmentStart and lastPoint.
  template <class Sample, class Grow>
  bool WalkMoveSamples(const PenEvent* event, RectF* rect, Sample sample, Grow grow) {
    MakeRect(rect, m->segmentStart.x, m->segmentStart.y);
    JoinRect(rect, m->lastPoint.x, m->lastPoint.y);
    bool drew = false;
    for (int i = 0; i < event->getHistorySize(); ++i) {
      const float x = event->getHistoricalX(i), y = event->getHistoricalY(i);
      if (sample(i, x, y)) {
        JoinRect(rect, x, y);
        drew = true;
      }
    }
    if (sample(-1, event->getX(), event->getY())) {
      JoinRect(rect, event->getX(), event->getY());
      drew = true;
    }
    if (!drew) {
      MakeRect(rect, m->segmentStart.x, m->segmentStart.y);
      return true;
    }
    grow(rect);
    ClampToBounds(rect);
    return true;
  }

  // EndPen's rectangle before it grows: the segment's start, the last point and the up point (x, y).
  // Needs the record fields segmentStart and lastPoint.
  void SpanTail(RectF* rect, float x, float y) const {
    MakeRect(rect, m->segmentStart.x, m->segmentStart.y);
    JoinRect(rect, m->lastPoint.x, m->lastPoint.y);
    JoinRect(rect, x, y);
  }

  // The stroke's tail in the record's path, measured and ready to stamp: the quadratic from the
  // segment's start through the last point to the up point (x, y).
  void TraceTail(float x, float y) {
    m->path.rewind();
    m->path.moveTo(m->segmentStart.x, m->segmentStart.y);
    m->path.quadTo(m->lastPoint.x, m->lastPoint.y, x, y);
    m->path.resetPath(false);
  }

  // EndPen of a pen that draws a tap as one disc of half its size (Derived::drawPoint): the
  // rectangle spans the tail; a stroke that is still a tap draws its disc at the last point, and any
  // other traces its tail and stamps it with `stampTail()`; the rectangle then grows by half the size
  // and 4 pixels. Needs the record fields segmentStart, lastPoint, path and size.
  template <class StampTail>
  void EndTapOrTail(const PenEvent* event, RectF* rect, bool tap, StampTail stampTail) {
    const float x = event->getX(), y = event->getY();
    SpanTail(rect, x, y);
    if (tap) {
      static_cast<Derived*>(this)->drawPoint(&m->lastPoint, m->size * 0.5f);
    } else {
      TraceTail(x, y);
      stampTail();
    }
    IncreaseRect(rect, m->size * 0.5f + 4.0f);
  }

  Record* m = nullptr;
};

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_STAMP_PEN_H
