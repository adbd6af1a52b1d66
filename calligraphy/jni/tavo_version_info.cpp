// The engine version reported to the settings screen (TavoVersionInfo.nativeGetHwVersion).
#include <jni.h>

// static native String nativeGetHwVersion();
extern "C" JNIEXPORT jstring JNICALL
Java_com_velmora_inputmethod_setting_TavoVersionInfo_nativeGetHwVersion(JNIEnv* env, jclass) {
  return env->NewStringUTF("2.0.4");
}
