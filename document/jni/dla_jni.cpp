// The natives of the Java class com.velmora.android.sdk.handwriting.document.impl.tools.DLAJNI,
// bound by their exported names. Native objects cross as 64-bit handles holding their addresses; a
// method on an object takes the handle and then the Java proxy, which is not used here.
#include <jni.h>

#include <cstdint>
#include <string>

#include "document/core/group.h"
#include "document/core/stroke.h"
#include "document/dla/dla_classifier.h"

#define DLA_JNI(name) Java_com_velmora_android_sdk_handwriting_document_impl_tools_DLAJNI_##name

namespace {

void throwNullPointer(JNIEnv* env, const char* message) {
  env->ExceptionClear();
  jclass npe = env->FindClass("java/lang/NullPointerException");
  if (npe != nullptr) env->ThrowNew(npe, message);
}

// Handles come from Java unchecked; 0 (a deleted or never-made object on the Java side) is refused
// with an exception instead of being dereferenced.
template <typename T>
T* fromHandle(JNIEnv* env, jlong handle) {
  if (handle == 0) throwNullPointer(env, "null handle");
  return reinterpret_cast<T*>(static_cast<std::intptr_t>(handle));
}

template <typename T>
jlong toHandle(T* object) {
  return static_cast<jlong>(reinterpret_cast<std::intptr_t>(object));
}

// The elements of a primitive Java array for the length of a scope, released with the given mode.
template <typename Array, typename Element, Element* (JNIEnv::*Get)(Array, jboolean*),
          void (JNIEnv::*Release)(Array, Element*, jint)>
class ScopedElements {
 public:
  ScopedElements(JNIEnv* env, Array array, jint releaseMode) : env_(env), array_(array), mode_(releaseMode) {
    if (array_ != nullptr) {
      length_ = env_->GetArrayLength(array_);
      elements_ = (env_->*Get)(array_, nullptr);
    }
  }
  ~ScopedElements() {
    if (elements_ != nullptr) (env_->*Release)(array_, elements_, mode_);
  }
  ScopedElements(const ScopedElements&) = delete;
  ScopedElements& operator=(const ScopedElements&) = delete;

  const Element* get() const { return elements_; }
  jsize length() const { return length_; }

 private:
  JNIEnv* env_;
  Array array_;
  jint mode_;
  jsize length_ = 0;
  Element* elements_ = nullptr;
};

using ScopedFloats = ScopedElements<jfloatArray, jfloat, &JNIEnv::GetFloatArrayElements, &JNIEnv::ReleaseFloatArrayElements>;
using ScopedLongs = ScopedElements<jlongArray, jlong, &JNIEnv::GetLongArrayElements, &JNIEnv::ReleaseLongArrayElements>;
using ScopedBytes = ScopedElements<jbyteArray, jbyte, &JNIEnv::GetByteArrayElements, &JNIEnv::ReleaseByteArrayElements>;

// A local reference deleted at the end of its scope.
class ScopedLocal {
 public:
  ScopedLocal(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
  ~ScopedLocal() {
    if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
  }
  ScopedLocal(const ScopedLocal&) = delete;
  ScopedLocal& operator=(const ScopedLocal&) = delete;
  jobject get() const { return ref_; }

 private:
  JNIEnv* env_;
  jobject ref_;
};

// The array in a field of the stroke object, or null when the field is null or the class has no
// such field: strokes are never rejected, they just carry fewer data.
jobject arrayField(JNIEnv* env, jobject object, jclass cls, const char* name, const char* signature) {
  jfieldID field = env->GetFieldID(cls, name, signature);
  if (field == nullptr) {
    env->ExceptionClear();
    return nullptr;
  }
  return env->GetObjectField(object, field);
}

DLA::Stroke strokeFromJava(JNIEnv* env, jobject object) {
  DLA::Stroke stroke;
  ScopedLocal cls(env, env->GetObjectClass(object));
  jclass strokeClass = static_cast<jclass>(cls.get());
  ScopedLocal xRef(env, arrayField(env, object, strokeClass, "x", "[F"));
  ScopedLocal yRef(env, arrayField(env, object, strokeClass, "y", "[F"));
  if (xRef.get() == nullptr || yRef.get() == nullptr) return stroke;
  ScopedFloats x(env, static_cast<jfloatArray>(xRef.get()), 0);
  ScopedFloats y(env, static_cast<jfloatArray>(yRef.get()), 0);
  if (x.get() == nullptr || y.get() == nullptr) return stroke;
  const jsize n = x.length();
  if (y.length() == n) stroke.addXY(x.get(), y.get(), static_cast<unsigned>(n));

  ScopedLocal tRef(env, arrayField(env, object, strokeClass, "t", "[J"));
  ScopedLongs t(env, static_cast<jlongArray>(tRef.get()), 0);
  if (t.get() != nullptr && t.length() == n) stroke.addTimeStamp(reinterpret_cast<const std::int64_t*>(t.get()));
  ScopedLocal pRef(env, arrayField(env, object, strokeClass, "p", "[F"));
  ScopedFloats p(env, static_cast<jfloatArray>(pRef.get()), 0);
  if (p.get() != nullptr && p.length() == n) stroke.addPressuare(p.get());
  ScopedLocal tiltRef(env, arrayField(env, object, strokeClass, "tilt", "[F"));
  ScopedFloats tilt(env, static_cast<jfloatArray>(tiltRef.get()), 0);
  if (tilt.get() != nullptr && tilt.length() == n) stroke.addTilt(tilt.get());
  return stroke;
}

}  // namespace

extern "C" {

// public final static native int Group_GT_TEXT_get();
JNIEXPORT jint JNICALL DLA_JNI(Group_1GT_1TEXT_1get)(JNIEnv*, jclass) { return DLA::Group::GT_TEXT; }

// public final static native int Group_getChildCount(long jarg1, Group jarg1_);
JNIEXPORT jint JNICALL DLA_JNI(Group_1getChildCount)(JNIEnv* env, jclass, jlong handle, jobject) {
  const DLA::Group* group = fromHandle<DLA::Group>(env, handle);
  return group ? group->getChildCount() : 0;
}

// public final static native long Group_getChild(long jarg1, Group jarg1_, int jarg2);
JNIEXPORT jlong JNICALL DLA_JNI(Group_1getChild)(JNIEnv* env, jclass, jlong handle, jobject, jint index) {
  const DLA::Group* group = fromHandle<DLA::Group>(env, handle);
  return group ? toHandle(group->getChild(index)) : 0;
}

// public final static native int Group_getStrokeCount(long jarg1, Group jarg1_);
JNIEXPORT jint JNICALL DLA_JNI(Group_1getStrokeCount)(JNIEnv* env, jclass, jlong handle, jobject) {
  const DLA::Group* group = fromHandle<DLA::Group>(env, handle);
  return group ? group->getStrokeCount() : 0;
}

// public final static native int Group_getStroke(long jarg1, Group jarg1_, int jarg2);
JNIEXPORT jint JNICALL DLA_JNI(Group_1getStroke)(JNIEnv* env, jclass, jlong handle, jobject, jint index) {
  const DLA::Group* group = fromHandle<DLA::Group>(env, handle);
  return group ? group->getStroke(index) : -1;
}

// public final static native int Group_getLabel(long jarg1, Group jarg1_);
JNIEXPORT jint JNICALL DLA_JNI(Group_1getLabel)(JNIEnv* env, jclass, jlong handle, jobject) {
  const DLA::Group* group = fromHandle<DLA::Group>(env, handle);
  return group ? group->getLabel() : -1;
}

// public final static native int DLAClassifier_EC_SUCCESS_get();
JNIEXPORT jint JNICALL DLA_JNI(DLAClassifier_1EC_1SUCCESS_1get)(JNIEnv*, jclass) {
  return DLA::DLAClassifier::EC_SUCCESS;
}

// public final static native int DLAClassifier_EC_FAIL_get();
JNIEXPORT jint JNICALL DLA_JNI(DLAClassifier_1EC_1FAIL_1get)(JNIEnv*, jclass) { return DLA::DLAClassifier::EC_FAIL; }

// public final static native long DLAClassifier_init__SWIG_0(String jarg1);
JNIEXPORT jlong JNICALL DLA_JNI(DLAClassifier_1init_1_1SWIG_10)(JNIEnv* env, jclass, jstring path) {
  if (path == nullptr) {
    throwNullPointer(env, "null string");
    return 0;
  }
  const char* chars = env->GetStringUTFChars(path, nullptr);
  if (chars == nullptr) return 0;
  const std::string copy(chars);
  env->ReleaseStringUTFChars(path, chars);
  return toHandle(DLA::DLAClassifier::init(copy));
}

// public final static native long DLAClassifier_init__SWIG_1(byte[] jarg1);
JNIEXPORT jlong JNICALL DLA_JNI(DLAClassifier_1init_1_1SWIG_11)(JNIEnv* env, jclass, jbyteArray model) {
  if (model == nullptr) {
    throwNullPointer(env, "null array");
    return 0;
  }
  // The model is read during the call; nothing is written back.
  ScopedBytes bytes(env, model, JNI_ABORT);
  if (bytes.get() == nullptr) return 0;
  return toHandle(DLA::DLAClassifier::init(reinterpret_cast<const signed char*>(bytes.get()),
                                           static_cast<unsigned>(bytes.length())));
}

// public final static native void delete_DLAClassifier(long jarg1);
JNIEXPORT void JNICALL DLA_JNI(delete_1DLAClassifier)(JNIEnv*, jclass, jlong handle) {
  delete reinterpret_cast<DLA::DLAClassifier*>(static_cast<std::intptr_t>(handle));
}

// public final static native int DLAClassifier_addStroke(long jarg1, DLAClassifier jarg1_, Object jarg2);
JNIEXPORT jint JNICALL DLA_JNI(DLAClassifier_1addStroke)(JNIEnv* env, jclass, jlong handle, jobject,
                                                          jobject stroke) {
  DLA::DLAClassifier* classifier = fromHandle<DLA::DLAClassifier>(env, handle);
  if (classifier == nullptr) return -1;
  if (stroke == nullptr) {
    throwNullPointer(env, "null stroke");
    return -1;
  }
  return classifier->addStroke(strokeFromJava(env, stroke));
}

// public final static native int DLAClassifier_removeStroke(long jarg1, DLAClassifier jarg1_, int jarg2);
JNIEXPORT jint JNICALL DLA_JNI(DLAClassifier_1removeStroke)(JNIEnv* env, jclass, jlong handle, jobject, jint id) {
  DLA::DLAClassifier* classifier = fromHandle<DLA::DLAClassifier>(env, handle);
  return classifier ? classifier->removeStroke(id) : 0;
}

// public final static native int DLAClassifier_analyze(long jarg1, DLAClassifier jarg1_, boolean jarg2);
JNIEXPORT jint JNICALL DLA_JNI(DLAClassifier_1analyze)(JNIEnv* env, jclass, jlong handle, jobject, jboolean flag) {
  DLA::DLAClassifier* classifier = fromHandle<DLA::DLAClassifier>(env, handle);
  return classifier ? classifier->analyze(flag == JNI_TRUE) : DLA::DLAClassifier::EC_FAIL;
}

// public final static native long DLAClassifier_getResult(long jarg1, DLAClassifier jarg1_);
JNIEXPORT jlong JNICALL DLA_JNI(DLAClassifier_1getResult)(JNIEnv* env, jclass, jlong handle, jobject) {
  DLA::DLAClassifier* classifier = fromHandle<DLA::DLAClassifier>(env, handle);
  return classifier ? toHandle(classifier->getResult()) : 0;
}

// public final static native void DLAClassifier_reset(long jarg1, DLAClassifier jarg1_, boolean jarg2);
JNIEXPORT void JNICALL DLA_JNI(DLAClassifier_1reset)(JNIEnv* env, jclass, jlong handle, jobject, jboolean all) {
  DLA::DLAClassifier* classifier = fromHandle<DLA::DLAClassifier>(env, handle);
  if (classifier) classifier->reset(all == JNI_TRUE);
}

}  // extern "C"
