// Small JNI helpers of libinkcalli: lookups that fail the library load naming what is missing,
// and a local reference released with its scope.
#ifndef CALLIGRAPHY_JNI_JNI_SUPPORT_H
#define CALLIGRAPHY_JNI_JNI_SUPPORT_H

#include <jni.h>

#include "platform/jni/scoped_local_ref.h"

// Registers the natives of RokhHwCb on its class; false when the class or a method is missing.
bool RegisterRokhHwCbNatives(JNIEnv* env);

#endif  // CALLIGRAPHY_JNI_JNI_SUPPORT_H
