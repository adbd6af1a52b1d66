// The natives of the Java test host penengine.GLPenEngine: start and stop a GL thread, make GL bitmaps,
// attach a pen selector to the GL thread, replay a list of recorded strokes on it, wait for the queue, read tiles, count the cached shaders, refuse posts and lose the
// context. Selectors are reached through the engine's handle table, like the plug-ins' natives do.
#include <jni.h>

#include <cstdint>
#include <vector>

#include "platform/penengine/gl_engine.h"
#include "platform/penengine/pen.h"
#include "platform/penengine/shader_manager.h"

namespace {

Quill::GLPenEngine* engineOf(jlong handle) {
  return reinterpret_cast<Quill::GLPenEngine*>(static_cast<intptr_t>(handle));
}

Quill::BitmapGL* bitmapOf(jlong handle) { return reinterpret_cast<Quill::BitmapGL*>(static_cast<intptr_t>(handle)); }

}  // namespace

extern "C" {

// private static native long nativeStart();
JNIEXPORT jlong JNICALL Java_penengine_GLPenEngine_nativeStart(JNIEnv*, jclass) {
  auto* engine = new Quill::GLPenEngine();
  if (!engine->ok()) {
    delete engine;
    return 0;
  }
  return static_cast<jlong>(reinterpret_cast<intptr_t>(engine));
}

// private static native void nativeStop(long engine);
JNIEXPORT void JNICALL Java_penengine_GLPenEngine_nativeStop(JNIEnv*, jclass, jlong engine) { delete engineOf(engine); }

// private static native long nativeCreateBitmap(long engine, int width, int height, int tileWidth, int tileHeight);
JNIEXPORT jlong JNICALL Java_penengine_GLPenEngine_nativeCreateBitmap(JNIEnv*, jclass, jlong engine, jint width,
                                                                     jint height, jint tileWidth, jint tileHeight) {
  return static_cast<jlong>(
      reinterpret_cast<intptr_t>(engineOf(engine)->CreateBitmap(width, height, tileWidth, tileHeight)));
}

// private static native void nativeDestroyBitmap(long engine, long bitmap);
JNIEXPORT void JNICALL Java_penengine_GLPenEngine_nativeDestroyBitmap(JNIEnv*, jclass, jlong engine, jlong bitmap) {
  engineOf(engine)->DestroyBitmap(bitmapOf(bitmap));
}

// private static native int nativeTileCount(long bitmap);
JNIEXPORT jint JNICALL Java_penengine_GLPenEngine_nativeTileCount(JNIEnv*, jclass, jlong bitmap) {
  return bitmapOf(bitmap)->GetFBOCount();
}

// private static native boolean nativeAttach(long engine, int selector);
JNIEXPORT jboolean JNICALL Java_penengine_GLPenEngine_nativeAttach(JNIEnv*, jclass, jlong engine, jint selector) {
  Quill::IPenSelecter* target = Quill::IPenSelecter::FromHandle(selector);
  if (target == nullptr) return JNI_FALSE;
  return target->AttachGL(engineOf(engine)->GetQueue()) ? JNI_TRUE : JNI_FALSE;
}

// private static native boolean nativeRedrawList(int selector, MotionEvent[] events, RectF rect);
JNIEXPORT jboolean JNICALL Java_penengine_GLPenEngine_nativeRedrawList(JNIEnv* env, jclass, jint selector,
                                                                     jobjectArray events, jobject rect) {
  Quill::IPenSelecter* target = Quill::IPenSelecter::FromHandle(selector);
  if (target == nullptr || events == nullptr) return JNI_FALSE;
  const jsize count = env->GetArrayLength(events);
  std::vector<Quill::PenEvent> items(static_cast<size_t>(count));
  Quill::List list;
  for (jsize i = 0; i < count; ++i) {
    jobject event = env->GetObjectArrayElement(events, i);
    const bool read = Quill::getPenEvent(env, event, &items[static_cast<size_t>(i)], 0);
    env->DeleteLocalRef(event);
    if (!read) return JNI_FALSE;
    list.Add(&items[static_cast<size_t>(i)]);
  }
  Quill::RectF result = {0, 0, 0, 0};
  const bool drawn = target->RedrawPen(&list, &result);
  if (rect != nullptr) {
    jclass cls = env->GetObjectClass(rect);
    env->SetFloatField(rect, env->GetFieldID(cls, "left", "F"), result.left);
    env->SetFloatField(rect, env->GetFieldID(cls, "top", "F"), result.top);
    env->SetFloatField(rect, env->GetFieldID(cls, "right", "F"), result.right);
    env->SetFloatField(rect, env->GetFieldID(cls, "bottom", "F"), result.bottom);
    env->DeleteLocalRef(cls);
  }
  return drawn ? JNI_TRUE : JNI_FALSE;
}

// private static native void nativeWaitIdle(long engine);
JNIEXPORT void JNICALL Java_penengine_GLPenEngine_nativeWaitIdle(JNIEnv*, jclass, jlong engine) {
  engineOf(engine)->WaitIdle();
}

// private static native int[] nativeReadTile(long engine, long bitmap, int tile);
JNIEXPORT jintArray JNICALL Java_penengine_GLPenEngine_nativeReadTile(JNIEnv* env, jclass, jlong engine,
                                                                     jlong bitmap, jint tile) {
  const std::vector<uint32_t> pixels = engineOf(engine)->ReadTile(bitmapOf(bitmap), tile);
  jintArray result = env->NewIntArray(static_cast<jsize>(pixels.size()));
  if (result != nullptr && !pixels.empty())
    env->SetIntArrayRegion(result, 0, static_cast<jsize>(pixels.size()), reinterpret_cast<const jint*>(pixels.data()));
  return result;
}

// private static native void nativeFillBitmap(long engine, long bitmap, int rgba);
JNIEXPORT void JNICALL Java_penengine_GLPenEngine_nativeFillBitmap(JNIEnv*, jclass, jlong engine, jlong bitmap,
                                                                  jint rgba) {
  engineOf(engine)->FillBitmap(bitmapOf(bitmap), static_cast<uint32_t>(rgba));
}

// private static native void nativeSetRefuseAll(long engine, boolean refuse);
JNIEXPORT void JNICALL Java_penengine_GLPenEngine_nativeSetRefuseAll(JNIEnv*, jclass, jlong engine, jboolean refuse) {
  engineOf(engine)->SetRefuseAll(refuse != JNI_FALSE);
}

// private static native void nativeLoseContext(long engine);
JNIEXPORT void JNICALL Java_penengine_GLPenEngine_nativeLoseContext(JNIEnv*, jclass, jlong engine) {
  engineOf(engine)->LoseContext();
}

// private static native long nativeFailedCount(long engine);
JNIEXPORT jlong JNICALL Java_penengine_GLPenEngine_nativeFailedCount(JNIEnv*, jclass, jlong engine) {
  return static_cast<jlong>(engineOf(engine)->GetFailedCount());
}

// private static native long nativeShaderCount();
JNIEXPORT jlong JNICALL Java_penengine_GLPenEngine_nativeShaderCount(JNIEnv*, jclass) {
  return static_cast<jlong>(Quill::ShaderManager::GetInstance()->GetShaderCount());
}

}  // extern "C"
