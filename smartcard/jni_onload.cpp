// Entry point of libsmartcardjni: registers the PcscLite natives and looks the Java holder classes up.
#include <jni.h>

#include "cbyte_array.h"
#include "clpdword.h"
#include "cscard_io_request.h"
#include "cscard_readerstates.h"
#include "pcsclite_jni.h"
#include "smartcard_log.h"

namespace {
constexpr const char* kFunction = "jint JNI_OnLoad(JavaVM*, void*)";
constexpr const char* kMarker = "[native]";
constexpr int kLoadFailureVerbosity = ANDROID_LOG_WARN;
}  // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return -1;
  jclass pcscLite = env->FindClass(smartcard::kPcscLiteClassName);
  if (pcscLite == nullptr) {
    if (MaxLogVerbosity <= kLoadFailureVerbosity)
      log_message(ANDROID_LOG_WARN, "%s %s FindClass(%s) returned NULL !!!", kFunction, kMarker,
                  smartcard::kPcscLiteClassName);
    return -1;
  }
  if (smartcard::registerPcscLiteNatives(env, pcscLite) < 0) {
    if (MaxLogVerbosity <= kLoadFailureVerbosity)
      log_message(ANDROID_LOG_WARN, "%s %s RegisterNatives(%s) returned error !!!", kFunction, kMarker,
                  smartcard::kPcscLiteClassName);
    env->DeleteLocalRef(pcscLite);
    return -1;
  }
  env->DeleteLocalRef(pcscLite);
  // In this order; the first holder class that cannot be looked up fails the load.
  if (!CLPDWORD::initialize(vm) || !CBYTE_ARRAY::initialize(vm) || !CSCARD_READERSTATES::initialize(vm) ||
      !CSCARD_IO_REQUEST::initialize(vm))
    return -1;
  return JNI_VERSION_1_4;
}
