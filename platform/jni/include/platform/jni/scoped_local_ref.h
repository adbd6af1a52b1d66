// A JNI local reference released when it goes out of scope, so that natives which look up classes or
// build arrays in a loop never fill the JVM's local reference table.
#ifndef PLATFORM_JNI_SCOPED_LOCAL_REF_H
#define PLATFORM_JNI_SCOPED_LOCAL_REF_H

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

#endif  // PLATFORM_JNI_SCOPED_LOCAL_REF_H
