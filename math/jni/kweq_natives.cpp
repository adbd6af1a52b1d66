// The JNI entry of libinkmath: five natives of MathRecognizerLib, registered at load time, and
// KWEQ_GetCharInfo, which native callers use to turn the last symbol report into Java objects.
#include <jni.h>

#include <algorithm>
#include <memory>
#include <new>

#include "math/jni/eq_rec_stub.h"
#include "math/interface/hmc_interface.h"
#include "math/core/hmc_preproc.h"
#include "platform/log/platform_log.h"
#include "platform/jni/scoped_local_ref.h"

namespace {

constexpr const char* kClass = "com/velmora/android/sdk/handwriting/math/impl/MathRecognizerLib";
constexpr const char* kCharInfoClass = "com/velmora/kwib/engine/KWEqCharInfo";
constexpr const char* kRectClass = "android/graphics/Rect";
constexpr int32_t kEngineBytes = HMC_ENGINE_BYTES;
constexpr int32_t kDefaultDotsPerCm = 189;

void logError(const char* message) { platform_log::write(ANDROID_LOG_ERROR, eqrec::kTag, message); }

int32_t dotsPerCm(jint dpi) { return static_cast<int32_t>(dpi / 2.54 + 0.5); }

// Modified UTF-8 characters of a Java string, released on scope exit; null for a null string.
class ScopedUtfChars {
 public:
  ScopedUtfChars(JNIEnv* env, jstring s) : env_(env), s_(s), chars_(s != nullptr ? env->GetStringUTFChars(s, nullptr) : nullptr) {}
  ~ScopedUtfChars() {
    if (chars_ != nullptr) env_->ReleaseStringUTFChars(s_, chars_);
  }
  ScopedUtfChars(const ScopedUtfChars&) = delete;
  ScopedUtfChars& operator=(const ScopedUtfChars&) = delete;
  const char* c_str() const { return chars_; }

 private:
  JNIEnv* env_;
  jstring s_;
  const char* chars_;
};

// int KWEQ_Init(String directory, int ignored, int width, int height)
jint KWEQ_Init(JNIEnv* env, jobject, jstring directory, jint, jint width, jint height) {
  const ScopedUtfChars chars(env, directory);
  return EqRecStub_Init(chars.c_str(), kEngineBytes, width, height, kDefaultDotsPerCm);
}

// int KWEQ_InitWithScreenInfo(String directory, int ignored, int width, int height, int dpi)
jint KWEQ_InitWithScreenInfo(JNIEnv* env, jobject, jstring directory, jint, jint width, jint height, jint dpi) {
  const ScopedUtfChars chars(env, directory);
  return EqRecStub_Init(chars.c_str(), kEngineBytes, width, height, dotsPerCm(dpi));
}

// int KWEQ_InitWithDataScreenInfo(byte[] data, int ignored, int width, int height, int dpi)
jint KWEQ_InitWithDataScreenInfo(JNIEnv* env, jobject, jbyteArray data, jint, jint width, jint height, jint dpi) {
  if (data == nullptr) return EqRecStub_InitWithData(nullptr, 0, kEngineBytes, width, height, dotsPerCm(dpi));
  const jsize length = env->GetArrayLength(data);
  jbyte* elements = env->GetByteArrayElements(data, nullptr);
  if (elements == nullptr) return HMC_ERR_NO_IMAGE;
  // The stub copies the bytes: the Java array is never kept.
  const int r = EqRecStub_InitWithData(elements, length, kEngineBytes, width, height, dotsPerCm(dpi));
  env->ReleaseByteArrayElements(data, elements, JNI_ABORT);
  return r;
}

// void KWEQ_Close()
void KWEQ_Close(JNIEnv*, jobject) { EqRecStub_Close(); }

// String KWEQ_Recog(int[] points, int count)
jstring KWEQ_Recog(JNIEnv* env, jobject, jintArray points, jint count) {
  // The array must hold 2 x count values; nothing is read from a shorter one.
  if (points == nullptr || count < 0 || 2 * static_cast<int64_t>(count) > env->GetArrayLength(points)) return nullptr;
  int r;
  if (count > HMC_MAX_POINTS) {
    // The engine refuses it before reading a point; no copy is made of what it would not read.
    r = EqRecStub_Recog(eqrec::outputBuffer(), nullptr, count);
  } else {
    std::unique_ptr<uint16_t[]> copy(new (std::nothrow) uint16_t[2 * static_cast<size_t>(count) + 1]);
    if (copy == nullptr) return nullptr;
    if (count > 0) {
      jint* elements = env->GetIntArrayElements(points, nullptr);
      if (elements == nullptr) return nullptr;
      for (jint i = 0; i < 2 * count; ++i) copy[i] = static_cast<uint16_t>(elements[i]);  // -1 becomes 0xFFFF
      env->ReleaseIntArrayElements(points, elements, JNI_ABORT);
    }
    r = EqRecStub_Recog(eqrec::outputBuffer(), copy.get(), count);
  }
  if (r != 0) {
    platform_log::print(ANDROID_LOG_ERROR, eqrec::kTag, "EqRecStub_Recog error : %d", r);
    return nullptr;
  }
  const uint16_t* output = eqrec::outputBuffer();
  return env->NewString(reinterpret_cast<const jchar*>(output), EqStrLenUni(output));
}

const JNINativeMethod kMethods[] = {
    {const_cast<char*>("KWEQ_Init"), const_cast<char*>("(Ljava/lang/String;III)I"),
     reinterpret_cast<void*>(KWEQ_Init)},
    {const_cast<char*>("KWEQ_InitWithScreenInfo"), const_cast<char*>("(Ljava/lang/String;IIII)I"),
     reinterpret_cast<void*>(KWEQ_InitWithScreenInfo)},
    {const_cast<char*>("KWEQ_InitWithDataScreenInfo"), const_cast<char*>("([BIIII)I"),
     reinterpret_cast<void*>(KWEQ_InitWithDataScreenInfo)},
    {const_cast<char*>("KWEQ_Close"), const_cast<char*>("()V"), reinterpret_cast<void*>(KWEQ_Close)},
    {const_cast<char*>("KWEQ_Recog"), const_cast<char*>("([II)Ljava/lang/String;"),
     reinterpret_cast<void*>(KWEQ_Recog)},
};

}  // namespace

// The symbol report of the last recognition as KWEqCharInfo objects. A failed Java allocation or
// lookup leaves its exception pending and gives null.
extern "C" JNIEXPORT jobjectArray KWEQ_GetCharInfo(JNIEnv* env, jobject) {
  const HMC_CHAR_INFO* report = eqrec::symbolReport();
  if (report == nullptr) {
    logError("g_pOutChar is NULL!");
    return nullptr;
  }
  const ScopedLocalRef<jclass> infoClass(env, env->FindClass(kCharInfoClass));
  if (infoClass.get() == nullptr) return nullptr;
  const ScopedLocalRef<jclass> rectClass(env, env->FindClass(kRectClass));
  if (rectClass.get() == nullptr) return nullptr;
  const jmethodID rectInit = env->GetMethodID(rectClass.get(), "<init>", "(IIII)V");
  const jmethodID infoInit = env->GetMethodID(infoClass.get(), "<init>", "([IILandroid/graphics/Rect;)V");
  if (rectInit == nullptr || infoInit == nullptr) return nullptr;
  // The engine reports a negative count for a hypothesis without symbols: no records.
  const int n = eqrec::symbolCount() < 0 ? 0 : std::min<int>(eqrec::symbolCount(), HMC_REPORT_SYMBOLS);
  jobjectArray out = env->NewObjectArray(n, infoClass.get(), nullptr);
  if (out == nullptr) {
    logError("Out of memory error thrown!");
    return nullptr;
  }
  for (int i = 0; i < n; ++i) {
    const HMC_CHAR_INFO& r = report[i];
    jint strokes[HMC_REPORT_STROKES];
    for (int k = 0; k < HMC_REPORT_STROKES; ++k) strokes[k] = r.strokes[k];
    const ScopedLocalRef<jintArray> array(env, env->NewIntArray(HMC_REPORT_STROKES));
    if (array.get() == nullptr) return nullptr;
    env->SetIntArrayRegion(array.get(), 0, HMC_REPORT_STROKES, strokes);
    const ScopedLocalRef<jobject> rect(env, env->NewObject(rectClass.get(), rectInit, jint{r.left}, jint{r.top},
                                                           jint{r.right}, jint{r.bottom}));
    if (rect.get() == nullptr) return nullptr;
    const ScopedLocalRef<jobject> info(
        env, env->NewObject(infoClass.get(), infoInit, array.get(), jint{r.strokeCount}, rect.get()));
    if (info.get() == nullptr) return nullptr;
    env->SetObjectArrayElement(out, i, info.get());
  }
  return out;
}

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_2) != JNI_OK) {
    logError("Fatal error: unable to get environment");
    return 0;
  }
  jclass recognizer = env->FindClass(kClass);
  if (recognizer == nullptr) {
    env->ExceptionClear();
    logError("Fatal error: unable to get class");
    return 0;
  }
  const jint registered = env->RegisterNatives(recognizer, kMethods, sizeof kMethods / sizeof kMethods[0]);
  env->DeleteLocalRef(recognizer);
  if (registered < 0) {
    env->ExceptionClear();
    logError("Fatal error: unable to register native apis");
    return 0;
  }
  return JNI_VERSION_1_2;
}
