// Natives of mathtest.MathProbe for the Java tests: the engine's test hooks (rewritten candidates, the
// dots per centimetre that reach the writing area), a shim that calls KWEQ_GetCharInfo, which no Java
// class can reach, and a look at the container the stub layer holds. This library links libinkmath,
// so loading it first also keeps libinkmath mapped when a failed JNI_OnLoad makes the virtual machine
// unload it.
#include <jni.h>

#include <cstring>
#include <string>
#include <vector>

#include "math/jni/eq_rec_stub.h"
#include "math/interface/hmc_interface.h"

extern "C" jobjectArray KWEQ_GetCharInfo(JNIEnv* env, jobject object);

namespace {

std::vector<std::string> g_candidates;
bool g_rewrite = false;
int g_dotsPerCm = -1;

void onResult(HMC_LATEX_RESULT* result, void*) {
  if (!g_rewrite) return;
  std::memset(result->latex, 0, sizeof result->latex);
  for (size_t k = 0; k < g_candidates.size() && k < 8; ++k)
    std::strncpy(result->latex[k], g_candidates[k].c_str(), 511);
  result->count = static_cast<int16_t>(g_candidates.size());
}

void onSetRect(uint16_t, uint16_t, uint16_t dotsPerCm, void*) { g_dotsPerCm = dotsPerCm; }

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_mathtest_MathProbe_watch(JNIEnv*, jclass) {
  const HMC_TEST_HOOKS hooks{onResult, onSetRect, nullptr};
  hmcSetTestHooks(&hooks);
}

// Every later recognition answers these candidates; null restores the engine's own.
extern "C" JNIEXPORT void JNICALL Java_mathtest_MathProbe_setCandidates(JNIEnv* env, jclass, jobjectArray texts) {
  g_candidates.clear();
  g_rewrite = texts != nullptr;
  for (jsize i = 0; texts != nullptr && i < env->GetArrayLength(texts); ++i) {
    auto s = static_cast<jstring>(env->GetObjectArrayElement(texts, i));
    const char* chars = env->GetStringUTFChars(s, nullptr);
    g_candidates.emplace_back(chars);
    env->ReleaseStringUTFChars(s, chars);
    env->DeleteLocalRef(s);
  }
}

extern "C" JNIEXPORT jint JNICALL Java_mathtest_MathProbe_lastDotsPerCm(JNIEnv*, jclass) { return g_dotsPerCm; }

extern "C" JNIEXPORT jobjectArray JNICALL Java_mathtest_MathProbe_charInfo(JNIEnv* env, jclass c) {
  return KWEQ_GetCharInfo(env, c);
}

extern "C" JNIEXPORT jboolean JNICALL Java_mathtest_MathProbe_holdsContainer(JNIEnv*, jclass) {
  return eqrec::containerImage(nullptr) != nullptr ? JNI_TRUE : JNI_FALSE;
}

// The virtual machine looks JNI_OnLoad up through this library's handle, which also sees libinkmath's:
// without one of its own, loading the probe would run libinkmath's and bind the library to the probe's
// class loader.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_2; }
