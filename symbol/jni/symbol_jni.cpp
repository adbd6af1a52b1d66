// The JNI entry of libinksymbol: seven natives of the Java class below, registered at load time.
#include <jni.h>

#include <cstdint>
#include <string>

#include "platform/log/platform_log.h"
#include "symbol/jni/sfinder_handle.h"

namespace {

using HWR::SFinderHandle;
namespace handles = HWR::sfinder_handle;

// Ties the Java class to the handle functions: JNI_OnLoad binds the natives by name and signature,
// and later calls carry the jlong that KWSF_Init returned. All natives but Init and Close turn
// that number back into a block through Find, so one that is not a live handle becomes null and
// yields a fallback result, not a memory access. The expected order is Init, Add_Stroke per
// stroke, Recog, then the index getters, with Clear before new ink and Close last.
constexpr const char* kTag = "KWSF_JNI_DEBUG";
constexpr const char* kClass = "com/velmora/android/sdk/handwriting/symbol/impl/SymbolFinderInternal";

// A failed Init gives 0, which Find answers with null.
jlong KWSF_Init(JNIEnv*, jobject) {
  return static_cast<jlong>(reinterpret_cast<std::intptr_t>(handles::Init()));
}

jint KWSF_Add_Stroke(JNIEnv* env, jobject, jlong address, jshortArray values, jint n) {
  SFinderHandle* handle = handles::Find(address);
  if (handle == nullptr || values == nullptr) return handles::kBadArgument;
  const jsize length = env->GetArrayLength(values);
  // Checked before the elements are taken, so this exit has nothing to release.
  if (n < 0 || n > length) return handles::kBadArgument;
  jshort* elements = env->GetShortArrayElements(values, nullptr);
  if (elements == nullptr) return handles::kBadArgument;
  const int result = handles::AddStroke(handle, elements, length, n);
  // JNI_ABORT frees the elements without copying them back, as they were only read.
  env->ReleaseShortArrayElements(values, elements, JNI_ABORT);
  return result;
}

// Null means no live handle or no buffers; a page without symbols gives an empty string.
jstring KWSF_Recog(JNIEnv* env, jobject, jlong address) {
  SFinderHandle* handle = handles::Find(address);
  if (handle == nullptr) return nullptr;
  std::u16string codes;
  if (!handles::Recog(handle, codes)) return nullptr;
  return env->NewString(reinterpret_cast<const jchar*>(codes.data()), static_cast<jsize>(codes.size()));
}

void KWSF_Clear(JNIEnv*, jobject, jlong address) { handles::Clear(handles::Find(address)); }

void KWSF_Close(JNIEnv*, jobject, jlong address) { handles::Close(address); }

jint KWSF_Get_Start_Index(JNIEnv*, jobject, jlong address, jint i) {
  return handles::StartIndex(handles::Find(address), i);
}

// The end is inclusive: a symbol of 2 strokes from stroke 3 gives 4. A bad index gives 0, also a
// valid stroke, so bound i by Recog's string length.
jint KWSF_Get_End_Index(JNIEnv*, jobject, jlong address, jint i) {
  return handles::EndIndex(handles::Find(address), i);
}

const JNINativeMethod kMethods[] = {
    {const_cast<char*>("KWSF_Init"), const_cast<char*>("()J"), reinterpret_cast<void*>(KWSF_Init)},
    {const_cast<char*>("KWSF_Add_Stroke"), const_cast<char*>("(J[SI)I"), reinterpret_cast<void*>(KWSF_Add_Stroke)},
    {const_cast<char*>("KWSF_Recog"), const_cast<char*>("(J)Ljava/lang/String;"),
     reinterpret_cast<void*>(KWSF_Recog)},
    {const_cast<char*>("KWSF_Clear"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(KWSF_Clear)},
    {const_cast<char*>("KWSF_Close"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(KWSF_Close)},
    {const_cast<char*>("KWSF_Get_Start_Index"), const_cast<char*>("(JI)I"),
     reinterpret_cast<void*>(KWSF_Get_Start_Index)},
    {const_cast<char*>("KWSF_Get_End_Index"), const_cast<char*>("(JI)I"),
     reinterpret_cast<void*>(KWSF_Get_End_Index)},
};

}  // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_2) != JNI_OK) {
    platform_log::write(ANDROID_LOG_ERROR, kTag, "Fatal error: unable to get environment");
    // 0 is no valid JNI version, so the library load fails.
    return 0;
  }
  jclass finder = env->FindClass(kClass);
  if (finder == nullptr) {
    env->ExceptionClear();
    platform_log::write(ANDROID_LOG_ERROR, kTag, "Fatal error: unable to get class");
    return 0;
  }
  const jint registered = env->RegisterNatives(finder, kMethods, sizeof kMethods / sizeof kMethods[0]);
  env->DeleteLocalRef(finder);
  if (registered < 0) {
    env->ExceptionClear();
    platform_log::write(ANDROID_LOG_ERROR, kTag, "Fatal error: unable to register native apis");
    return 0;
  }
  return JNI_VERSION_1_2;
}
