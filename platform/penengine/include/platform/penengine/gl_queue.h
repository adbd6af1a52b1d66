// The GL thread's message queue as the plug-ins see it: tasks, render messages, the queue interface,
// the managed queue with its release/restore notifier, and the calling thread's queue.
#ifndef PLATFORM_PENENGINE_GL_QUEUE_H
#define PLATFORM_PENENGINE_GL_QUEUE_H

#include <cstdint>

namespace Quill {

template <class T>
class QueueItemBase {
 public:
  T* m_next = nullptr;  // the queue's link
};

class ITask : public QueueItemBase<ITask> {
 public:
  virtual ~ITask() {}
  virtual void run() = 0;
};

// A task with a message type code. The engine builds this part; the poster writes the code after.
class IRenderMsg : public ITask {
 public:
  explicit IRenderMsg(int type = 0) : m_type(type) {}
  int m_type;
};

// Interface of objects that want to hear about GL context loss.
class IManagedObject {
 public:
  virtual ~IManagedObject() {}
  virtual void OnRelease() = 0;
  virtual void OnRestore() = 0;
};

class IGLMsgQueue {
 public:
  virtual ~IGLMsgQueue() {}
  // Queues the message; true hands it to the queue, false leaves it with the caller.
  virtual bool Post(IRenderMsg* msg) = 0;
  // True on the queue's GL thread.
  virtual bool IsGLThread() const = 0;
  // Number of messages accepted and not yet run.
  virtual int GetPendingCount() const = 0;
};

// Calls OnRelease on its subscribers before the GL context is lost and OnRestore after a new one exists.
class IReleaseRestoreNotifier {
 public:
  virtual ~IReleaseRestoreNotifier() {}
  virtual unsigned Subscribe(IManagedObject* object) = 0;
  virtual void Unsubscribe(unsigned id) = 0;
};

class IGLManagedMsgQueue : public IGLMsgQueue {
 public:
  virtual void* GetUserData() const = 0;
  virtual IReleaseRestoreNotifier* GetNotifier() = 0;
};

// The queue of the calling thread's GL thread, or null off every GL thread.
IGLMsgQueue* GetCurrentMsgQueue();

class Thread {
 public:
  // An id of the calling thread, unique among live threads.
  static uintptr_t self();
};

}  // namespace Quill

#endif  // PLATFORM_PENENGINE_GL_QUEUE_H
