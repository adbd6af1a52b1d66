// The exported name of a native of RecognitionEngineJNI: the Java virtual machine binds each native by
// this name (its JNI short name), so the library registers nothing at load time.
#ifndef SHAPE_JNI_NATIVES_H
#define SHAPE_JNI_NATIVES_H

#include <jni.h>

#define INKSHAPE_NATIVE(result, name) \
    extern "C" JNIEXPORT result JNICALL Java_com_velmora_android_sdk_handwriting_shape_impl_tools_RecognitionEngineJNI_##name

#endif  // SHAPE_JNI_NATIVES_H
