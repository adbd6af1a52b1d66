// Lets Java tests own a headless GLES context on their own thread, make framebuffers and read pixels,
// so GL natives can be driven from real Java classes.
#include <jni.h>

#include <cstdint>
#include <vector>

#include "testsupport/egl/egl_context.h"

namespace {

testsupport::EglContext* fromHandle(jlong handle) {
  return reinterpret_cast<testsupport::EglContext*>(static_cast<intptr_t>(handle));
}

}  // namespace

extern "C" {

// private static native long nativeCreate();
JNIEXPORT jlong JNICALL Java_testsupport_EglContext_nativeCreate(JNIEnv*, jclass) {
  auto* context = new testsupport::EglContext();
  if (!context->ok()) {
    delete context;
    return 0;
  }
  return static_cast<jlong>(reinterpret_cast<intptr_t>(context));
}

// private static native boolean nativeMakeCurrent(long handle);
JNIEXPORT jboolean JNICALL Java_testsupport_EglContext_nativeMakeCurrent(JNIEnv*, jclass, jlong handle) {
  return fromHandle(handle)->makeCurrent() ? JNI_TRUE : JNI_FALSE;
}

// private static native void nativeDestroy(long handle);
JNIEXPORT void JNICALL Java_testsupport_EglContext_nativeDestroy(JNIEnv*, jclass, jlong handle) {
  delete fromHandle(handle);
}

// public static native void releaseCurrent();
JNIEXPORT void JNICALL Java_testsupport_EglContext_releaseCurrent(JNIEnv*, jclass) {
  testsupport::EglContext::releaseCurrent();
}

// public static native int createFramebuffer(int width, int height);
JNIEXPORT jint JNICALL Java_testsupport_EglContext_createFramebuffer(JNIEnv*, jclass, jint width, jint height) {
  GLuint texture = 0, fbo = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glViewport(0, 0, width, height);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return 0;
  return static_cast<jint>(fbo);
}

// public static native void bindFramebuffer(int fbo);
JNIEXPORT void JNICALL Java_testsupport_EglContext_bindFramebuffer(JNIEnv*, jclass, jint fbo) {
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
}

// public static native int[] readPixels(int x, int y, int width, int height);
JNIEXPORT jintArray JNICALL Java_testsupport_EglContext_readPixels(JNIEnv* env, jclass, jint x, jint y,
                                                                    jint width, jint height) {
  if (width <= 0 || height <= 0) return env->NewIntArray(0);
  const std::vector<uint32_t> pixels = testsupport::readPixels(x, y, width, height);
  jintArray result = env->NewIntArray(static_cast<jsize>(pixels.size()));
  if (result == nullptr) return nullptr;
  env->SetIntArrayRegion(result, 0, static_cast<jsize>(pixels.size()),
                         reinterpret_cast<const jint*>(pixels.data()));
  return result;
}

}  // extern "C"
