// Entry point of libinkcalli: registers the natives of RokhHwCb for JNI 1.4 and installs the
// contour engine behind the contour styles.
#include <jni.h>

#include "calligraphy/contour/contour_style_drawing.h"
#include "jni_support.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return -1;
  if (!RegisterRokhHwCbNatives(env)) return -1;
  InstallContourStylePath();  // the contour styles 34 to 38 draw with the contour engine
  return JNI_VERSION_1_4;
}
