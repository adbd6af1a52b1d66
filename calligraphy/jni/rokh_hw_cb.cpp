// Natives of com.orq.android.rokhhw.razaduvoza.RokhHwCb: the engine's process-wide buffers, the
// style database, the settings and the beautify call. Arrays from Java are checked against the
// lengths they come with before anything is read or written.
#include <android/asset_manager_jni.h>
#include <jni.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/scratch_heap.h"
#include "engine/beautify.h"
#include "engine/engine_block.h"
#include "engine/engine_memory.h"
#include "engine/style_database.h"
#include "jni_support.h"
#include "read_from_assets.h"

namespace {

constexpr const char* kClassName = "com/orq/android/rokhhw/razaduvoza/RokhHwCb";
constexpr const char* kResultClassName = "com/orq/android/rokhhw/razaduvoza/RokhHwCbReturnInfo";
constexpr const char* kDatabaseAsset = "cbdb/DirOreze.pdb";

// The engine block and the result buffer beside it, taken together by the first init.
CbeEngineMemory g_memory;
stGlobalRamCbe* g_pGlobalRam = nullptr;
uint16_t* g_pResult = nullptr;
void* g_pPDBFileData = nullptr;

// Binds a new copy of the database; the previous copy is released once the new one is bound, and
// stays bound when the new one is refused (the engine then keeps pointing at living bytes).
jint bindDatabase(void* copy, int length) {
  const uint16_t result = CbLoadPDB(length, copy, g_pGlobalRam);
  if (result != 0) {
    std::free(copy);
    return result;
  }
  std::free(g_pPDBFileData);
  g_pPDBFileData = copy;
  return result;
}

// static native int nativeCBInitEngine();
jint nativeCBInitEngine(JNIEnv*, jclass) {
  if (g_pGlobalRam == nullptr) {
    g_memory = CbeNewEngineMemory();
    if (g_memory.block == nullptr) return kCbNoBlock;
    g_pGlobalRam = g_memory.block;
    g_pResult = g_memory.result;
  }
  const uint16_t result = CbInitEngine(g_pGlobalRam);
  if (result == 0) CbSetDistortLevel(2, g_pGlobalRam);
  return result;
}

// static native void nativeCBCloseEngine();
void nativeCBCloseEngine(JNIEnv*, jclass) {
  if (g_pGlobalRam != nullptr) InitGlobalRam(nullptr);  // nothing may use the freed block
  CbeDeleteEngineMemory(&g_memory);
  std::free(g_pPDBFileData);
  g_pGlobalRam = nullptr;
  g_pPDBFileData = nullptr;
  g_pResult = nullptr;
  ReleaseContourScratch();  // the contour styles' work lists kept between strokes
}

// static native int nativeCBLoadPDB(int length, byte[] data);
jint nativeCBLoadPDB(JNIEnv* env, jclass, jint length, jbyteArray data) {
  if (data == nullptr || length < 0 || length > env->GetArrayLength(data)) return kCbNoBlock;
  void* copy = std::calloc(1, static_cast<size_t>(length) + 1);
  if (copy == nullptr) return kCbNoBlock;
  env->GetByteArrayRegion(data, 0, length, static_cast<jbyte*>(copy));
  return bindDatabase(copy, length);
}

// static native int nativeCBLoadPDBEx(Object assetManager);
jint nativeCBLoadPDBEx(JNIEnv* env, jclass, jobject assets) {
  AAssetManager* manager = AAssetManager_fromJava(env, assets);
  if (manager == nullptr) return kCbNoBlock;
  int size = 0;
  char* copy = readFromAssets(manager, kDatabaseAsset, &size);
  if (copy == nullptr) return kCbNoBlock;
  return bindDatabase(copy, size);
}

// static native int nativeCBSetCbRect(int width, int height, int pixelDensity);
jint nativeCBSetCbRect(JNIEnv*, jclass, jint width, jint height, jint density) {
  return CbSetRect(static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                   static_cast<uint16_t>(density), g_pGlobalRam);
}

// static native int nativeCBSetLittleStorkeFlag(int flag);
jint nativeCBSetLittleStorkeFlag(JNIEnv*, jclass, jint flag) {
  return CbSetDealLittleStrokeFlag(flag, g_pGlobalRam);
}

// static native int nativeCBSetSlantValue(int slant);
jint nativeCBSetSlantValue(JNIEnv*, jclass, jint slant) { return CbSetSlantDir(slant, g_pGlobalRam); }

// static native int nativeCBSetStyle(int style);
jint nativeCBSetStyle(JNIEnv*, jclass, jint style) {
  return CbSetStyle(static_cast<uint16_t>(style), g_pGlobalRam);
}

// static native int nativeCBSetStyleParam(int index, int value);
jint nativeCBSetStyleParam(JNIEnv*, jclass, jint index, jint value) {
  return CbSetStyleParam(static_cast<uint16_t>(index), static_cast<uint16_t>(value), g_pGlobalRam);
}

// static native Object nativeCBBeautifyStrokes(int[] points, int pointCount, int[] result,
//                                              int resultCapacity);
jobject nativeCBBeautifyStrokes(JNIEnv* env, jclass, jintArray points, jint pointCount,
                                jintArray result, jint resultCapacity) {
  ScopedLocalRef<jclass> cls(env, env->FindClass(kResultClassName));
  if (cls.get() == nullptr) return nullptr;
  const jfieldID resultValue = env->GetFieldID(cls.get(), "resultValue", "I");
  const jfieldID contourNum = env->GetFieldID(cls.get(), "contourNum", "I");
  const jfieldID unicodeNum = env->GetFieldID(cls.get(), "retUnicodeNum", "S");
  const jfieldID offsetX = env->GetFieldID(cls.get(), "retOffsetX", "S");
  const jfieldID offsetY = env->GetFieldID(cls.get(), "retOffsetY", "S");
  const jmethodID init = env->GetMethodID(cls.get(), "<init>", "()V");
  if (resultValue == nullptr || contourNum == nullptr || unicodeNum == nullptr || offsetX == nullptr ||
      offsetY == nullptr || init == nullptr) {
    return nullptr;  // the NoSuchFieldError or NoSuchMethodError is pending
  }
  jobject info = env->NewObject(cls.get(), init);
  if (info == nullptr) return nullptr;

  // The engine's count is 16 bits wide; the array must hold the pairs it then names, and there
  // must be an engine with its result buffer.
  const int n = pointCount & 0xFFFF;
  if (g_pGlobalRam == nullptr || g_pResult == nullptr || points == nullptr ||
      env->GetArrayLength(points) < 2 * n) {
    env->SetIntField(info, resultValue, kCbNoBlock);
    return info;
  }
  auto* list = static_cast<uint16_t*>(std::malloc(4 * static_cast<size_t>(n) + 4));
  auto* ints = static_cast<jint*>(std::malloc(8 * static_cast<size_t>(n) + 8));
  if (list == nullptr || ints == nullptr) {
    std::free(list);
    std::free(ints);
    env->SetIntField(info, resultValue, kCbNoBlock);
    return info;
  }
  env->GetIntArrayRegion(points, 0, 2 * n, ints);
  for (int i = 0; i < 2 * n; ++i) list[i] = static_cast<uint16_t>(ints[i]);
  std::free(ints);

  CbSetBeautifyMode(0, g_pGlobalRam);
  std::memset(g_pResult, 0, kCbResultBytes);
  int outBytes = static_cast<int>(kCbResultBytes);
  const uint16_t code = CbBeautifyHwr(list, n, g_pGlobalRam, g_pResult, &outBytes);
  std::free(list);
  const jint values = outBytes / 2;
  env->SetIntField(info, resultValue, code);
  env->SetIntField(info, contourNum, values);

  // Copied only when it fits both the capacity the caller names and the array itself.
  if (result != nullptr && values <= resultCapacity && values <= env->GetArrayLength(result)) {
    jint chunk[1024];
    for (jint at = 0; at < values;) {
      const jint k = std::min<jint>(1024, values - at);
      for (jint i = 0; i < k; ++i) chunk[i] = g_pResult[at + i];
      env->SetIntArrayRegion(result, at, k, chunk);
      at += k;
    }
  }
  return info;
}

// static native int nativeCBGetSlantDir();
jint nativeCBGetSlantDir(JNIEnv*, jclass) {
  char slant = 0;
  CbGetSlantDir(&slant, g_pGlobalRam);
  return static_cast<unsigned char>(slant);
}

// static native int nativeCBGetStyleParam(int style, int index);
jint nativeCBGetStyleParam(JNIEnv*, jclass, jint style, jint index) {
  short value = 0;
  if (CbGetStyleParam(static_cast<uint16_t>(style), static_cast<uint16_t>(index), &value, g_pGlobalRam) != 0) {
    return 0;
  }
  return static_cast<uint16_t>(value);
}

// static native int nativeCBGetStyleParams(int style, int[] params);
jint nativeCBGetStyleParams(JNIEnv* env, jclass, jint style, jintArray params) {
  if (params == nullptr || env->GetArrayLength(params) < kCbStyleParamCount) return kCbNoBlock;
  auto* scratch = static_cast<uint16_t*>(std::malloc(16));
  if (scratch == nullptr) return kCbNoBlock;
  int count = 0;
  const uint16_t code = CbGetStyleParams(static_cast<uint16_t>(style), scratch, &count, g_pGlobalRam);
  if (code == 0) {
    jint values[kCbStyleParamCount];
    for (int k = 0; k < kCbStyleParamCount; ++k) values[k] = scratch[k];
    env->SetIntArrayRegion(params, 0, kCbStyleParamCount, values);
  }
  std::free(scratch);
  return code;
}

// The JDK's JNINativeMethod takes char*; the strings are never written.
JNINativeMethod method(const char* name, const char* signature, void* function) {
  return {const_cast<char*>(name), const_cast<char*>(signature), function};
}

const JNINativeMethod gCBMethods[] = {
    method("nativeCBInitEngine", "()I", reinterpret_cast<void*>(nativeCBInitEngine)),
    method("nativeCBCloseEngine", "()V", reinterpret_cast<void*>(nativeCBCloseEngine)),
    method("nativeCBLoadPDB", "(I[B)I", reinterpret_cast<void*>(nativeCBLoadPDB)),
    method("nativeCBLoadPDBEx", "(Ljava/lang/Object;)I", reinterpret_cast<void*>(nativeCBLoadPDBEx)),
    method("nativeCBSetCbRect", "(III)I", reinterpret_cast<void*>(nativeCBSetCbRect)),
    method("nativeCBSetLittleStorkeFlag", "(I)I", reinterpret_cast<void*>(nativeCBSetLittleStorkeFlag)),
    method("nativeCBSetSlantValue", "(I)I", reinterpret_cast<void*>(nativeCBSetSlantValue)),
    method("nativeCBSetStyle", "(I)I", reinterpret_cast<void*>(nativeCBSetStyle)),
    method("nativeCBSetStyleParam", "(II)I", reinterpret_cast<void*>(nativeCBSetStyleParam)),
    method("nativeCBBeautifyStrokes", "([II[II)Ljava/lang/Object;", reinterpret_cast<void*>(nativeCBBeautifyStrokes)),
    method("nativeCBGetSlantDir", "()I", reinterpret_cast<void*>(nativeCBGetSlantDir)),
    method("nativeCBGetStyleParam", "(II)I", reinterpret_cast<void*>(nativeCBGetStyleParam)),
    method("nativeCBGetStyleParams", "(I[I)I", reinterpret_cast<void*>(nativeCBGetStyleParams)),
};

}  // namespace

bool RegisterRokhHwCbNatives(JNIEnv* env) {
  ScopedLocalRef<jclass> cls(env, env->FindClass(kClassName));
  if (cls.get() == nullptr) return false;
  return env->RegisterNatives(cls.get(), gCBMethods, sizeof gCBMethods / sizeof gCBMethods[0]) == 0;
}
