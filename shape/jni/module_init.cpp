// The module-initialisation native, called once from RecognitionEngineJNI's static initializer.
#include "jni_frame.h"
#include "natives.h"

// private final static native void swig_module_init();
INKSHAPE_NATIVE(void, swig_1module_1init)(JNIEnv* env, jclass cls)
{
    inkshape_jni::initModule(env, cls);
}
