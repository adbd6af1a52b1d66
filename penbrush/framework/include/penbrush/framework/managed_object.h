// The GL object's class chain: ManagedObject subscribes a GL object to its GL thread's release/restore
// notifier so that it hears of GL context loss, and IPenGL is the base every brush's GL object derives
// from.
#ifndef PENBRUSH_FRAMEWORK_MANAGED_OBJECT_H
#define PENBRUSH_FRAMEWORK_MANAGED_OBJECT_H

#include "platform/penengine/gl_queue.h"
#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"
#include "platform/penengine/pen.h"

namespace Quill {

template <class Impl>
class ManagedObject : public Impl, public IManagedObject {
 public:
  ~ManagedObject() override {
    if (m_notifier != nullptr) Unregister();
  }

  // Subscribes on the calling GL thread's managed queue; must run on the GL thread.
  virtual void Register() {
    if (m_notifier != nullptr) {
      platform_log::print(ANDROID_LOG_ERROR, kGLTag, "%s Object Already subscribed to obtain Release/Restore calls!",
                          __PRETTY_FUNCTION__);
      return;
    }
    IGLMsgQueue* queue = GetCurrentMsgQueue();
    if (queue == nullptr) {
      platform_log::print(ANDROID_LOG_ERROR, kGLTag,
                          "%s - GL thread NOT found. This function should be called on GL thread", __PRETTY_FUNCTION__);
      return;
    }
    auto* managed = dynamic_cast<IGLManagedMsgQueue*>(queue);
    if (managed == nullptr) return;
    IReleaseRestoreNotifier* notifier = managed->GetNotifier();
    if (notifier == nullptr) return;
    m_subscriptionId = notifier->Subscribe(static_cast<IManagedObject*>(this));
    m_notifier = notifier;
  }

  virtual void Unregister() {
    if (m_notifier == nullptr) return;
    m_notifier->Unsubscribe(m_subscriptionId);
    m_notifier = nullptr;
  }

  void OnRelease() override {
    if (m_released) return;
    this->ReleaseGLObject();
    m_released = true;
  }

  void OnRestore() override {
    if (!m_released) return;
    this->RestoreGLObject();
    m_released = false;
  }

  bool IsSubscribed() const { return m_notifier != nullptr; }

 protected:
  unsigned m_subscriptionId = 0;
  IReleaseRestoreNotifier* m_notifier = nullptr;
  bool m_released = false;
};

class IPenGL : public ManagedObject<IPenGLImpl> {};

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_MANAGED_OBJECT_H
