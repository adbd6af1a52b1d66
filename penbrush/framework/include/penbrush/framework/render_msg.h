// Render messages: the only path from the pen thread to the GL thread. A message carries an object,
// a member function and its arguments by value; the queue owns an accepted message, the poster deletes
// a refused one. PenGLRenderMsg draws a GL object into every tile of a GL bitmap that meets a dirty
// rectangle.
#ifndef PENBRUSH_FRAMEWORK_RENDER_MSG_H
#define PENBRUSH_FRAMEWORK_RENDER_MSG_H

#include <new>
#include <type_traits>
#include <vector>

#include "platform/penengine/bitmap.h"
#include "platform/penengine/gl_queue.h"
#include "platform/penengine/pen.h"
#include "platform/penengine/quill_types.h"

namespace Quill {

enum RenderMsgType {
  MSG_DELETE = 3,
  MSG_MEMBER_FUNC = 6,
  MSG_UNARY_MEMBER_FUNC = 8,
  MSG_BINARY_MEMBER_FUNC = 10,
  MSG_TERNARY_MEMBER_FUNC = 12,
  MSG_PEN_GL_RENDER = 18,
};

template <class T>
struct Identity {
  using type = T;
};

class OrbRenderMsg : public IRenderMsg {};

class PenGLRenderMsg : public OrbRenderMsg {
 public:
  void run() override;

  IPenGLImpl* m_impl = nullptr;
  BitmapGL* m_target = nullptr;
  BitmapGL* m_reference = nullptr;
  float m_referenceOffsetX = 0;
  float m_referenceOffsetY = 0;
  RectF m_dirty = {0, 0, 0, 0};
};

template <class T, class F>
class OrbMemberFuncMsg : public IRenderMsg {
 public:
  OrbMemberFuncMsg(T* object, F function) : m_object(object), m_function(function) {}
  void run() override { (m_object->*m_function)(); }
  T* m_object;
  F m_function;
};

template <class T, class F, class A1>
class OrbUnaryMemberFuncMsg : public IRenderMsg {
 public:
  OrbUnaryMemberFuncMsg(T* object, F function, const A1& a1) : m_object(object), m_a1(a1), m_function(function) {}
  void run() override { (m_object->*m_function)(m_a1); }
  T* m_object;
  A1 m_a1;
  F m_function;
};

template <class T, class F, class A1, class A2>
class OrbBinaryMemberFuncMsg : public IRenderMsg {
 public:
  OrbBinaryMemberFuncMsg(T* object, F function, const A1& a1, const A2& a2)
      : m_object(object), m_a1(a1), m_a2(a2), m_function(function) {}
  void run() override { (m_object->*m_function)(m_a1, m_a2); }
  T* m_object;
  A1 m_a1;
  A2 m_a2;
  F m_function;
};

template <class T, class F, class A1, class A2, class A3>
class OrbTernaryMemberFuncMsg : public IRenderMsg {
 public:
  OrbTernaryMemberFuncMsg(T* object, F function, const A1& a1, const A2& a2, const A3& a3)
      : m_object(object), m_a1(a1), m_a2(a2), m_a3(a3), m_function(function) {}
  void run() override { (m_object->*m_function)(m_a1, m_a2, m_a3); }
  T* m_object;
  A1 m_a1;
  A2 m_a2;
  A3 m_a3;
  F m_function;
};

// Deletes its object on the GL thread; the message itself never deletes it otherwise.
template <class T>
class OrbDeleteMsg : public IRenderMsg {
 public:
  explicit OrbDeleteMsg(T* object) : m_object(object) {}
  void run() override {
    if (m_object != nullptr) {
      delete m_object;
      m_object = nullptr;
    }
  }
  T* m_object;
};

template <class M>
M* withType(M* msg, int type) {
  if (msg != nullptr) msg->m_type = type;
  return msg;
}

// Builds a member-function message without posting it; null when memory is short. The member
// function's class is the object's class (T): Identity keeps it from being deduced from the function.
template <class T, class R>
IRenderMsg* MakeTask(T* object, R (Identity<T>::type::*function)()) {
  using Msg = OrbMemberFuncMsg<T, R (T::*)()>;
  return withType(new (std::nothrow) Msg(object, function), MSG_MEMBER_FUNC);
}

template <class T, class R, class A1>
IRenderMsg* MakeTask(T* object, R (Identity<T>::type::*function)(A1), const typename Identity<A1>::type& a1) {
  using Msg = OrbUnaryMemberFuncMsg<T, R (T::*)(A1), std::decay_t<A1>>;
  return withType(new (std::nothrow) Msg(object, function, a1), MSG_UNARY_MEMBER_FUNC);
}

template <class T, class R, class A1, class A2>
IRenderMsg* MakeTask(T* object, R (Identity<T>::type::*function)(A1, A2), const typename Identity<A1>::type& a1,
                     const typename Identity<A2>::type& a2) {
  using Msg = OrbBinaryMemberFuncMsg<T, R (T::*)(A1, A2), std::decay_t<A1>, std::decay_t<A2>>;
  return withType(new (std::nothrow) Msg(object, function, a1, a2), MSG_BINARY_MEMBER_FUNC);
}

template <class T, class R, class A1, class A2, class A3>
IRenderMsg* MakeTask(T* object, R (Identity<T>::type::*function)(A1, A2, A3), const typename Identity<A1>::type& a1,
                     const typename Identity<A2>::type& a2, const typename Identity<A3>::type& a3) {
  using Msg = OrbTernaryMemberFuncMsg<T, R (T::*)(A1, A2, A3), std::decay_t<A1>, std::decay_t<A2>, std::decay_t<A3>>;
  return withType(new (std::nothrow) Msg(object, function, a1, a2, a3), MSG_TERNARY_MEMBER_FUNC);
}

// Builds the deletion of `object` on the GL thread without posting it; null when memory is short.
template <class T>
IRenderMsg* MakeDeleteTask(T* object) {
  return withType(new (std::nothrow) OrbDeleteMsg<T>(object), MSG_DELETE);
}

// The poster's view of a GL thread's queue; made on the stack for each post, owns nothing.
class GLRenderMsgQueue {
 public:
  explicit GLRenderMsgQueue(IGLMsgQueue* queue) : m_queue(queue) {}

  // Posts the message; a refused one is deleted here. Returns the queue's answer (false without a queue).
  bool enqueMsgOrDiscard(IRenderMsg* msg);

  template <class T, class F, class... Args>
  bool enQueueFunc(T* object, F function, const Args&... args) {
    return enqueMsgOrDiscard(MakeTask<T>(object, function, args...));
  }

  // Posts the deletion of `object` on the GL thread. When the post is refused the object is deleted
  // here, so that it does not leak; only objects that hold no GL resources are handed over this way.
  template <class T>
  bool enQueueDelete(T* object) {
    if (enqueMsgOrDiscard(MakeDeleteTask(object))) return true;
    delete object;
    return false;
  }

  IGLMsgQueue* m_queue;
};

// Posts a PenGLRenderMsg for the GL object into the bitmap's tiles that meet `dirty`, on the bitmap's
// own queue; a refused message is deleted.
bool PostPenGLRenderMsg(IPenGLImpl* impl, BitmapGL* target, const RectF& dirty);

// The Draw scope object of the pens: whatever path an event takes, its draw message is posted when
// the scope ends.
class PenReturnCallback {
 public:
  PenReturnCallback(IPenGLImpl* impl, BitmapGL* target) : m_impl(impl), m_target(target) {}
  ~PenReturnCallback() { PostPenGLRenderMsg(m_impl, m_target, m_rect); }
  PenReturnCallback(const PenReturnCallback&) = delete;
  PenReturnCallback& operator=(const PenReturnCallback&) = delete;
  void SetRect(const RectF& rect) { m_rect = rect; }

 private:
  IPenGLImpl* m_impl;
  BitmapGL* m_target;
  RectF m_rect = {0, 0, 0, 0};
};

// The Draw scope object of the stamp brushes: it makes the event's vertex buffer and gives it to the GL
// object to fill from the pen thread; when the scope ends it hands the buffer over to the GL thread
// (sendDataToGPU), posts the draw message and the buffer's deletion, on the target's queue.
//
// GL provides, pen thread: setBuffer, getPointOffset, KeepUndeletedBuffer, TakeUndeletedBuffers;
// GL thread: sendDataToGPU(std::vector<float>*, float), which must not keep the pointer (it takes the
// vertices out of the buffer), and a destructor that deletes the buffers it was asked to keep.
//
// Any of the three posts may be refused. A buffer whose hand-over was refused never reached the GL
// thread and is deleted here. A buffer whose hand-over was accepted may still be read by the GL thread,
// so when its deletion is refused it is kept and its deletion posted again after a later event (every
// later message runs after the hand-over); the GL object deletes what is left when it goes.
template <class GL>
class StampReturnCallback {
 public:
  StampReturnCallback(GL* gl, BitmapGL* target)
      : m_gl(gl), m_target(target), m_buffer(new (std::nothrow) std::vector<float>()) {
    m_gl->setBuffer(m_buffer);
  }
  ~StampReturnCallback() {
    if (m_buffer == nullptr) return;
    GLRenderMsgQueue queue(m_target != nullptr ? m_target->GetQueue() : nullptr);
    m_gl->setBuffer(nullptr);
    m_pointOffset = m_gl->getPointOffset();
    const bool handedOver = queue.enqueMsgOrDiscard(
        MakeTask<GL, void, std::vector<float>*, float>(m_gl, &GL::sendDataToGPU, m_buffer, m_pointOffset));
    // (GL is also an IPenGLImpl: the draw message names it as that.)
    PostPenGLRenderMsg(m_gl, m_target, m_rect);
    std::vector<std::vector<float>*> earlier = m_gl->TakeUndeletedBuffers();
    if (!handedOver)
      queue.enQueueDelete(m_buffer);  // the GL thread never saw it: deleted here when refused
    else if (!queue.enqueMsgOrDiscard(MakeDeleteTask(m_buffer)))
      m_gl->KeepUndeletedBuffer(m_buffer);
    for (std::vector<float>* buffer : earlier)
      if (!queue.enqueMsgOrDiscard(MakeDeleteTask(buffer))) m_gl->KeepUndeletedBuffer(buffer);
  }
  StampReturnCallback(const StampReturnCallback&) = delete;
  StampReturnCallback& operator=(const StampReturnCallback&) = delete;
  void SetRect(const RectF& rect) { m_rect = rect; }

  GL* m_gl;
  BitmapGL* m_target;
  RectF m_rect = {0, 0, 0, 0};
  std::vector<float>* m_buffer;
  float m_pointOffset = 0;
};

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_RENDER_MSG_H
