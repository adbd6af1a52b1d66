// Small JNI helpers of libinkcalli: lookups that fail the library load naming what is missing,
// and a local reference released with its scope.
#ifndef CALLIGRAPHY_JNI_JNI_SUPPORT_H
#define CALLIGRAPHY_JNI_JNI_SUPPORT_H

#include <jni.h>

template <typename T>
class ScopedLocalRef {
 public:
  ScopedLocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  ~ScopedLocalRef() {
    if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
  }
  ScopedLocalRef(const ScopedLocalRef&) = delete;
  ScopedLocalRef& operator=(const ScopedLocalRef&) = delete;
  T get() const { return ref_; }

 private:
  JNIEnv* env_;
  T ref_;
};

// Registers the natives of RokhHwCb on its class; false when the class or a method is missing.
bool RegisterRokhHwCbNatives(JNIEnv* env);

#endif  // CALLIGRAPHY_JNI_JNI_SUPPORT_H
