// Holds the elements of a Java primitive array for the length of a native call and hands them back on
// every exit, copying changes back to Java (release mode 0).
#ifndef LENSASSIST_JNI_SCOPED_ARRAY_ELEMENTS_H
#define LENSASSIST_JNI_SCOPED_ARRAY_ELEMENTS_H

#include <jni.h>

namespace lensassist {

template <typename Array>
struct ArrayAccess;

template <>
struct ArrayAccess<jbyteArray> {
  using Element = jbyte;
  static jbyte* get(JNIEnv* env, jbyteArray array) { return env->GetByteArrayElements(array, nullptr); }
  static void release(JNIEnv* env, jbyteArray array, jbyte* elements) {
    env->ReleaseByteArrayElements(array, elements, 0);
  }
};

template <>
struct ArrayAccess<jintArray> {
  using Element = jint;
  static jint* get(JNIEnv* env, jintArray array) { return env->GetIntArrayElements(array, nullptr); }
  static void release(JNIEnv* env, jintArray array, jint* elements) {
    env->ReleaseIntArrayElements(array, elements, 0);
  }
};

template <typename Array>
class ScopedArrayElements {
 public:
  using Element = typename ArrayAccess<Array>::Element;

  // Takes the elements of a non-null array; check ok().
  ScopedArrayElements(JNIEnv* env, Array array)
      : env_(env), array_(array), elements_(ArrayAccess<Array>::get(env, array)) {}
  ~ScopedArrayElements() {
    if (elements_ != nullptr) ArrayAccess<Array>::release(env_, array_, elements_);
  }
  ScopedArrayElements(const ScopedArrayElements&) = delete;
  ScopedArrayElements& operator=(const ScopedArrayElements&) = delete;

  bool ok() const { return elements_ != nullptr; }
  Element* get() const { return elements_; }

 private:
  JNIEnv* env_;
  Array array_;
  Element* elements_;
};

// True when the array is not null and holds at least `needed` elements.
inline bool arrayHolds(JNIEnv* env, jarray array, long long needed) {
  return array != nullptr && static_cast<long long>(env->GetArrayLength(array)) >= needed;
}

}  // namespace lensassist

#endif  // LENSASSIST_JNI_SCOPED_ARRAY_ELEMENTS_H
