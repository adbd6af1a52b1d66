// Natives of symboltest.SymbolProbe for the Java tests: generated pages and the test model, installed in
// the loaded libinksymbol through its model seam. This library links libinksymbol, so loading it first
// also keeps libinksymbol mapped when a failed JNI_OnLoad makes the virtual machine unload it.
#include <jni.h>

#include <memory>
#include <vector>

#include "hwr/sfinder.h"
#include "support/symbol_pages.h"

namespace {

using namespace symbol_pages;

std::unique_ptr<symbol_model::SymbolModelData> g_model;
HWR::SymbolModel g_view;

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_symboltest_SymbolProbe_installTestModel(JNIEnv*, jclass) {
  if (!g_model) {
    g_model = std::make_unique<symbol_model::SymbolModelData>(trainedModel());
    g_view = g_model->view();
  }
  HWR::SFinderInterface::SetModelForTesting(&g_view);
}

extern "C" JNIEXPORT void JNICALL Java_symboltest_SymbolProbe_removeTestModel(JNIEnv*, jclass) {
  HWR::SFinderInterface::SetModelForTesting(nullptr);
}

// The strokes of a generated page, one array each as Java hands them in.
extern "C" JNIEXPORT jobjectArray JNICALL Java_symboltest_SymbolProbe_page(JNIEnv* env, jclass, jint seed,
                                                                            jint characters, jboolean symbols) {
  const Page page = makePage(static_cast<std::uint32_t>(seed), characters, symbols != JNI_FALSE);
  jclass shortArray = env->FindClass("[S");
  if (shortArray == nullptr) return nullptr;
  jobjectArray out = env->NewObjectArray(static_cast<jsize>(page.strokes.size()), shortArray, nullptr);
  for (std::size_t i = 0; out != nullptr && i < page.strokes.size(); ++i) {
    const std::vector<std::int16_t> values = javaStroke(page.strokes[i]);
    jshortArray a = env->NewShortArray(static_cast<jsize>(values.size()));
    if (a == nullptr) return nullptr;
    env->SetShortArrayRegion(a, 0, static_cast<jsize>(values.size()), values.data());
    env->SetObjectArrayElement(out, static_cast<jsize>(i), a);
    env->DeleteLocalRef(a);
  }
  return out;
}

// The symbols the page holds: code, first stroke, last stroke for each.
extern "C" JNIEXPORT jintArray JNICALL Java_symboltest_SymbolProbe_expected(JNIEnv* env, jclass, jint seed,
                                                                             jint characters) {
  const Page page = makePage(static_cast<std::uint32_t>(seed), characters, true);
  std::vector<jint> values;
  for (const Expected& e : page.symbols) {
    values.push_back(e.code);
    values.push_back(e.firstStroke);
    values.push_back(e.firstStroke + e.strokeCount - 1);
  }
  jintArray out = env->NewIntArray(static_cast<jsize>(values.size()));
  if (out != nullptr) env->SetIntArrayRegion(out, 0, static_cast<jsize>(values.size()), values.data());
  return out;
}

// The virtual machine looks JNI_OnLoad up through this library's handle, which also sees libinksymbol's:
// without one of its own, loading the probe would run libinksymbol's and bind the library to the
// probe's class loader.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_2; }
