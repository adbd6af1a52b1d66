// Engine side of the pens: GL object defaults, pen defaults, the GL pen's bookkeeping messages, the
// selector's forwarding and pen ownership, and the selector handle table.
#include "platform/penengine/pen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace Quill {
namespace {

// Engine messages about a pen's GL object; like the plug-ins' messages they run on the GL thread in
// posting order and are deleted by the queue afterwards, or by the poster when refused.
class InitTask : public IRenderMsg {
 public:
  // Keeps a bare pointer. The object stays alive until this runs because ~IGLBasedPen() sends its
  // deletion through a DisposeTask posted later.
  explicit InitTask(IPenGLImpl* impl) : IRenderMsg(1), impl_(impl) {}
  void run() override {
    // Marked first: a GL object whose init() failed half-way still gets its release().
    impl_->m_engineInitialized = true;
    impl_->init();
  }

 private:
  IPenGLImpl* impl_;
};

// Ends a GL object's life. Once this message is accepted by the queue the pen has given up its
// pointer, and run() does both the GL release and the delete.
class DisposeTask : public IRenderMsg {
 public:
  explicit DisposeTask(IPenGLImpl* impl) : IRenderMsg(2), impl_(impl) {}
  void run() override {
    // With no InitTask run before this one, the object holds nothing made by init(), so release()
    // is skipped and the object is just deleted.
    if (impl_->m_engineInitialized) impl_->release();
    // The object goes here, not in a destructor of the task: deleting a refused DisposeTask leaves
    // impl_ alone, and ~IGLBasedPen() then deletes it itself.
    delete impl_;
  }

 private:
  IPenGLImpl* impl_;
};

// Carries a copy of the rectangle, so the pen may change its own m_penRect while the message
// waits.
class SetRectTask : public IRenderMsg {
 public:
  SetRectTask(IPenGLImpl* impl, const RectF& rect) : IRenderMsg(4), impl_(impl), rect_(rect) {}
  void run() override { impl_->setRedrawRect(rect_); }

 private:
  IPenGLImpl* impl_;
  RectF rect_;
};

class SetColorTask : public IRenderMsg {
 public:
  // alphaOnly marks a change that must leave the object's colour components as they are; color
  // then matters just for its top byte.
  SetColorTask(IPenGLImpl* impl, unsigned color, bool alphaOnly)
      : IRenderMsg(5), impl_(impl), color_(color), alphaOnly_(alphaOnly) {}
  void run() override {
    if (!alphaOnly_) impl_->setColor(color_);
    // Sent in both cases, after setColor(). The shift is on an unsigned value, so the top byte
    // comes out as 0..255: 0x80FF0000 gives 128 / 255, about 0.502.
    impl_->setAlpha(static_cast<float>(color_ >> 24) / 255.0f);
  }

 private:
  IPenGLImpl* impl_;
  unsigned color_;
  bool alphaOnly_;
};

// Takes ownership of msg whatever happens: an accepted message belongs to the queue, a refused one
// is deleted here, and a null queue counts as a refusal. The caller must not touch msg afterwards.
bool postOrDelete(IGLMsgQueue* queue, IRenderMsg* msg) {
  if (queue != nullptr && queue->Post(msg)) return true;
  delete msg;
  return false;
}

// Guards both g_handles and g_lastHandle; the three handle functions hold it for their whole body.
std::mutex g_handleMutex;
// Maps a handle to its selector without owning it: erasing an entry does not delete the selector.
std::map<int32_t, IPenSelecter*> g_handles;
// The last handle given out. It is incremented before use, so the first handle is 1 and 0 stays
// free to mean "no handle".
int32_t g_lastHandle = 0;

}  // namespace

// ---- IPenGLImpl

IPenGLImpl::IPenGLImpl() = default;
IPenGLImpl::~IPenGLImpl() = default;
// The base version ignores the frame buffer.
void IPenGLImpl::setReferenceBitmap(FrameBuffer*) {}
void IPenGLImpl::ReleaseGLObject() {}
void IPenGLImpl::RestoreGLObject() {}

// Splits 0xAARRGGBB into components of 0..1 without premultiplying: 0x80FF0000 gives a = 0.502, r
// = 1, g = 0, b = 0. All four outputs are written unconditionally, so none may be null.
void IPenGLImpl::converToRGBA(unsigned color, float* r, float* g, float* b, float* a) {
  *a = static_cast<float>((color >> 24) & 0xFF) / 255.0f;
  *r = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
  *g = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
  *b = static_cast<float>(color & 0xFF) / 255.0f;
}

// Does not nest: a second call replaces the offsets, and one stopTiledRendering() ends tiling.
void IPenGLImpl::startTiledRendering(int x, int y) {
  m_tiled = true;
  m_tileOffsetX = x;
  m_tileOffsetY = y;
}

// Clears the offsets along with the flag, so code that adds them without testing m_tiled gets no
// shift from the last tile.
void IPenGLImpl::stopTiledRendering() {
  m_tiled = false;
  m_tileOffsetX = 0;
  m_tileOffsetY = 0;
}

// Kept apart from the tile offsets; stopTiledRendering() leaves these values in place.
void IPenGLImpl::setBackgroundOffset(int x, int y) {
  m_backgroundOffsetX = x;
  m_backgroundOffsetY = y;
}

// ---- Pen defaults

Pen::Pen() = default;
Pen::~Pen() = default;
// The base defaults follow a pattern: construction, property calls and the screen resolution
// succeed without doing anything, while drawing and optional settings report false, zero or null.
bool Pen::Construct() { return true; }
void Pen::OnLoad(void*) {}
void Pen::OnUnload() {}
bool Pen::SetProperty(const Bundle*) { return true; }
bool Pen::GetProperty(Bundle*) { return true; }
// Returns false without writing the rectangle, so a caller must not read it after a false result.
bool Pen::Draw(const PenEvent*, RectF*) { return false; }
bool Pen::RedrawPen(const PenEvent*, RectF*) { return false; }
bool Pen::RedrawPen(const List*, RectF*) { return false; }
bool Pen::SetBitmap(const Bitmap*) { return false; }
const void* Pen::GetBitmap() { return nullptr; }
bool Pen::SetReferenceBitmap(const Bitmap*) { return false; }
bool Pen::SetSize(float) { return false; }
// IPenSelecter::activate() copies this value to the next pen, so a pen that keeps the default
// hands over a size of 0.
float Pen::GetSize() { return 0; }
float Pen::GetMinSettingValue() { return 0; }
float Pen::GetMaxSettingValue() { return 0; }
bool Pen::SetColor(int) { return false; }
int Pen::GetColor() { return 0; }
bool Pen::SetCurveEnabled(bool) { return false; }
bool Pen::IsCurveEnabled() { return false; }
bool Pen::SetEraserEnabled(bool) { return false; }
bool Pen::IsEraserEnabled() { return false; }
bool Pen::SetScreenResolution(int, int) { return true; }
RectF Pen::GetStrokeRect(PointF*, float*, int32_t*, int, float, bool, String*) { return {0, 0, 0, 0}; }
bool Pen::SetAdvancedSetting(const String*) { return false; }
const String* Pen::GetAdvancedSetting() { return nullptr; }
bool Pen::SetFixedWidthEnabled(bool) { return false; }
bool Pen::IsFixedWidthEnabled() { return false; }
bool Pen::SetFixedWidth(float) { return false; }
float Pen::GetFixedWidth() { return 0; }
int Pen::GetBitmapType() { return 0; }
int Pen::GetReferenceBitmapType() { return 0; }
bool Pen::GetPenAttribute(PenAttribute) { return false; }

// ---- IGLBasedPen

IGLBasedPen::IGLBasedPen() = default;

// Hands the GL object to the queue if there is one. glQueue() may have to ask m_glBitmap for it,
// so a pen without a queue of its own needs that bitmap object still alive here.
IGLBasedPen::~IGLBasedPen() {
  if (m_glImpl == nullptr) return;
  // Draw messages that name the GL object may still wait in the queue; its disposal goes behind them.
  IGLMsgQueue* queue = glQueue();
  // postOrDelete() would not do: after a refusal the GL object has to be deleted as well as the
  // task.
  auto* task = new DisposeTask(m_glImpl);
  if (queue == nullptr || !queue->Post(task)) {
    delete task;
    delete m_glImpl;  // never reached a GL thread, or that thread refuses work: no GL release possible
  }
  m_glImpl = nullptr;
}

// The queue set through SetMsgQueue() wins; otherwise the GL bitmap's queue is used. Null means
// there is nowhere to post, and postOrDelete() then drops the message.
IGLMsgQueue* IGLBasedPen::glQueue() const {
  if (m_queue != nullptr) return m_queue;
  return m_glBitmap != nullptr ? m_glBitmap->GetQueue() : nullptr;
}

// Bounds of the points, grown by half the size on each side. Points (10, 20) and (30, 5) with size
// 4 join to {10, 5, 30, 20} and give {8, 3, 32, 22}. No points give the zero rectangle, without
// the growth.
RectF IGLBasedPen::GetStrokeRect(PointF* points, float*, int32_t*, int count, float size, bool, String*) {
  RectF rect = {0, 0, 0, 0};
  if (points == nullptr || count <= 0) return rect;
  // Seeded with the first point; starting from the zero rectangle would pull the origin into the
  // bounds.
  MakeRect(&rect, points[0].x, points[0].y);
  for (int i = 1; i < count; ++i) JoinRect(&rect, points[i].x, points[i].y);
  // A negative size counts as 0, since a negative amount would shrink the rectangle.
  IncreaseRect(&rect, std::max(size, 0.0f) * 0.5f);
  return rect;
}

// The GL object must exist before this call, because without one no InitTask is posted. A null
// queue just clears the pen's own queue, and glQueue() falls back to the bitmap's.
void IGLBasedPen::SetMsgQueue(IGLMsgQueue* queue) {
  m_queue = queue;
  if (queue != nullptr && m_glImpl != nullptr) postOrDelete(queue, new InitTask(m_glImpl));
}

// Keeps just the GL side of the bitmap, which glQueue() reads later; it must stay valid while the
// pen can still post. A null bitmap clears it.
void IGLBasedPen::_SetGLBitmap(const Bitmap* bitmap) {
  m_glBitmap = bitmap != nullptr ? bitmap->GetBitmapGL() : nullptr;
}

// The pen remembers the colour even when there is no GL object or the message is refused, so a
// later _SetGLPenAlpha() builds on it.
void IGLBasedPen::_SetGLPenColor(int color) {
  m_penColor = color;
  if (m_glImpl != nullptr) postOrDelete(glQueue(), new SetColorTask(m_glImpl, static_cast<unsigned>(color), false));
}

// Replaces the top byte and keeps the colour: 0xFF112233 with alpha 0x40 becomes 0x40112233. Just
// the low eight bits of alpha count, so 256 acts as 0.
void IGLBasedPen::_SetGLPenAlpha(int alpha) {
  m_penColor = static_cast<int>((static_cast<unsigned>(m_penColor) & 0x00FFFFFFu) | (unsigned(alpha & 0xFF) << 24));
  if (m_glImpl != nullptr)
    postOrDelete(glQueue(), new SetColorTask(m_glImpl, static_cast<unsigned>(m_penColor), true));
}

void IGLBasedPen::_SetGLPenRect(const RectF& rect) {
  m_penRect = rect;
  if (m_glImpl != nullptr) postOrDelete(glQueue(), new SetRectTask(m_glImpl, rect));
}

// ---- IPenSelecter

IPenSelecter::IPenSelecter() = default;

// Deletes every pen the selector holds, including those retired by AttachGL().
IPenSelecter::~IPenSelecter() {
  std::vector<Pen*> pens = m_retiredPens;
  for (Pen* pen : {m_cpuPen, m_activePen, m_glPen})
    if (pen != nullptr) pens.push_back(pen);
  // The active pen is normally the CPU or the GL pen too, so the same pointer can be listed twice.
  // Sorting puts equal pointers side by side for unique(), and each pen is deleted once.
  std::sort(pens.begin(), pens.end());
  pens.erase(std::unique(pens.begin(), pens.end()), pens.end());
  for (Pen* pen : pens) delete pen;
}

// Makes pen the active one and carries the user's settings over. A null pen is ignored, so a
// selector that has an active pen does not lose it here.
void IPenSelecter::activate(Pen* pen) {
  if (pen == nullptr || pen == m_activePen) return;
  if (m_activePen != nullptr) {
    // Size, colour and eraser state move to the new pen; settings such as curve, fixed width and
    // advanced setting stay with the pen they were made on.
    pen->SetSize(m_activePen->GetSize());
    pen->SetColor(m_activePen->GetColor());
    pen->SetEraserEnabled(m_activePen->IsEraserEnabled());
  }
  m_activePen = pen;
}

// Builds the GL pen through ConstructGL() and switches to it unless the CPU pen is in use.
// Replaced pens go to m_retiredPens and live until the selector's destructor. The result is
// ConstructGL()'s, whether or not the active pen changed.
bool IPenSelecter::AttachGL(IGLMsgQueue* queue) {
  Pen* previousActive = m_activePen;
  Pen* previousGL = m_glPen;
  const bool result = ConstructGL(queue);
  // A replaced GL pen that was not active is retired here; one that was active is left to the
  // block below, so it is not listed twice.
  if (previousGL != nullptr && previousGL != m_glPen && previousGL != previousActive)
    m_retiredPens.push_back(previousGL);
  // A selector drawing with its CPU pen keeps it until it is given a GL bitmap (SetBitmap).
  if (m_glPen != nullptr && m_glPen != previousActive && (m_cpuPen == nullptr || previousActive != m_cpuPen)) {
    // Must come before the old pen is forgotten: activate() reads the settings from m_activePen,
    // which is still the previous pen.
    activate(m_glPen);
    if (previousActive != nullptr) m_retiredPens.push_back(previousActive);
  }
  return result;
}

// Forms the whole body of a forwarding method, or its last statement: both paths return. With no
// active pen it sets the thread's error code and returns the fallback, which is not evaluated
// otherwise.
#define QUILL_FORWARD(call, fallback)  \
  if (m_activePen == nullptr) {        \
    Error::SetError(6);                \
    return fallback;                   \
  }                                    \
  return m_activePen->call

// Unlike the forwarded calls, a missing pen is no error here. Just the pen active at this moment
// is told.
void IPenSelecter::OnLoad(void* context) {
  if (m_activePen != nullptr) m_activePen->OnLoad(context);
}
void IPenSelecter::OnUnload() {
  if (m_activePen != nullptr) m_activePen->OnUnload();
}
bool IPenSelecter::SetProperty(const Bundle* bundle) { QUILL_FORWARD(SetProperty(bundle), false); }
bool IPenSelecter::GetProperty(Bundle* bundle) { QUILL_FORWARD(GetProperty(bundle), false); }
bool IPenSelecter::Draw(const PenEvent* event, RectF* rect) { QUILL_FORWARD(Draw(event, rect), false); }
bool IPenSelecter::RedrawPen(const PenEvent* event, RectF* rect) { QUILL_FORWARD(RedrawPen(event, rect), false); }
bool IPenSelecter::RedrawPen(const List* events, RectF* rect) { QUILL_FORWARD(RedrawPen(events, rect), false); }
// If the matching pen does not exist, activate() ignores the null and the bitmap goes to the pen
// already active. A null bitmap also goes to the active pen.
bool IPenSelecter::SetBitmap(const Bitmap* bitmap) {
  // A GL bitmap goes to the GL pen, a CPU bitmap to the CPU pen, whichever is then active.
  if (bitmap != nullptr) activate(bitmap->GetType() == 1 ? m_glPen : m_cpuPen);
  QUILL_FORWARD(SetBitmap(bitmap), false);
}
const void* IPenSelecter::GetBitmap() { QUILL_FORWARD(GetBitmap(), nullptr); }
bool IPenSelecter::SetReferenceBitmap(const Bitmap* bitmap) { QUILL_FORWARD(SetReferenceBitmap(bitmap), false); }
// Reaches the active pen alone; the other one receives the size when activate() switches to it.
bool IPenSelecter::SetSize(float size) { QUILL_FORWARD(SetSize(size), false); }
float IPenSelecter::GetSize() { QUILL_FORWARD(GetSize(), 0.0f); }
float IPenSelecter::GetMinSettingValue() { QUILL_FORWARD(GetMinSettingValue(), 0.0f); }
float IPenSelecter::GetMaxSettingValue() { QUILL_FORWARD(GetMaxSettingValue(), 0.0f); }
bool IPenSelecter::SetColor(int color) { QUILL_FORWARD(SetColor(color), false); }
int IPenSelecter::GetColor() { QUILL_FORWARD(GetColor(), 0); }
bool IPenSelecter::SetCurveEnabled(bool enabled) { QUILL_FORWARD(SetCurveEnabled(enabled), false); }
bool IPenSelecter::IsCurveEnabled() { QUILL_FORWARD(IsCurveEnabled(), false); }
bool IPenSelecter::SetEraserEnabled(bool enabled) { QUILL_FORWARD(SetEraserEnabled(enabled), false); }
bool IPenSelecter::IsEraserEnabled() { QUILL_FORWARD(IsEraserEnabled(), false); }
bool IPenSelecter::SetScreenResolution(int width, int height) {
  QUILL_FORWARD(SetScreenResolution(width, height), false);
}
RectF IPenSelecter::GetStrokeRect(PointF* points, float* pressures, int32_t* times, int count, float size,
                                  bool flag, String* advanced) {
  // The parentheses round the fallback are needed: the preprocessor would take the commas inside
  // the braces as separators between macro arguments.
  QUILL_FORWARD(GetStrokeRect(points, pressures, times, count, size, flag, advanced), (RectF{0, 0, 0, 0}));
}
bool IPenSelecter::SetAdvancedSetting(const String* setting) { QUILL_FORWARD(SetAdvancedSetting(setting), false); }
const String* IPenSelecter::GetAdvancedSetting() { QUILL_FORWARD(GetAdvancedSetting(), nullptr); }
bool IPenSelecter::SetFixedWidthEnabled(bool enabled) { QUILL_FORWARD(SetFixedWidthEnabled(enabled), false); }
bool IPenSelecter::IsFixedWidthEnabled() { QUILL_FORWARD(IsFixedWidthEnabled(), false); }
bool IPenSelecter::SetFixedWidth(float width) { QUILL_FORWARD(SetFixedWidth(width), false); }
float IPenSelecter::GetFixedWidth() { QUILL_FORWARD(GetFixedWidth(), 0.0f); }
int IPenSelecter::GetBitmapType() { QUILL_FORWARD(GetBitmapType(), 0); }
int IPenSelecter::GetReferenceBitmapType() { QUILL_FORWARD(GetReferenceBitmapType(), 0); }
bool IPenSelecter::GetPenAttribute(Pen::PenAttribute attribute) {
  QUILL_FORWARD(GetPenAttribute(attribute), false);
}

#undef QUILL_FORWARD

// Returns 0 for a null selector or when the handles are used up. Registering the same selector
// twice gives two independent handles.
int32_t IPenSelecter::RegisterHandle(IPenSelecter* selector) {
  if (selector == nullptr) return 0;
  std::lock_guard<std::mutex> lock(g_handleMutex);
  if (g_lastHandle == INT32_MAX) return 0;  // handles are never reused: none left
  g_handles[++g_lastHandle] = selector;
  return g_lastHandle;
}

// Unknown handles, 0 among them, give null. The lock ends on return and the table keeps nothing
// alive, so the caller must make sure the selector is not deleted while it uses the pointer.
IPenSelecter* IPenSelecter::FromHandle(int32_t handle) {
  std::lock_guard<std::mutex> lock(g_handleMutex);
  auto it = g_handles.find(handle);
  return it == g_handles.end() ? nullptr : it->second;
}

// Finds and erases under one lock, so of two threads passing the same handle just one gets the
// pointer; the other gets null. The selector is returned undeleted, for the caller to dispose of.
IPenSelecter* IPenSelecter::UnregisterHandle(int32_t handle) {
  std::lock_guard<std::mutex> lock(g_handleMutex);
  auto it = g_handles.find(handle);
  if (it == g_handles.end()) return nullptr;
  IPenSelecter* selector = it->second;
  g_handles.erase(it);
  return selector;
}

}  // namespace Quill
