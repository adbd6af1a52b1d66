// Natives of symboltest.SymbolProbe for the Java tests: generated pages and the test model, installed in
// the loaded libinksymbol through its model seam. This library links libinksymbol, so loading it first
// also keeps libinksymbol mapped when a failed JNI_OnLoad makes the virtual machine unload it.
#include <jni.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "symbol/hwr/sfinder.h"
#include "tools/ink/rng.h"
#include "symbol/tests/support/symbol_pages.h"
#include "symbol/model/symbol_inkpages.h"

namespace {

using namespace symbol_pages;

std::unique_ptr<symbol_model::SymbolModelData> g_model;
HWR::SymbolModel g_view;

// One short array per stroke, as Java hands strokes in; null with a pending exception when Java runs
// out of memory.
template <typename StrokeValues>
jobjectArray toJavaStrokes(JNIEnv* env, std::size_t count, StrokeValues strokeValues) {
  jclass shortArray = env->FindClass("[S");
  if (shortArray == nullptr) return nullptr;
  jobjectArray out = env->NewObjectArray(static_cast<jsize>(count), shortArray, nullptr);
  for (std::size_t i = 0; out != nullptr && i < count; ++i) {
    const std::vector<std::int16_t> values = strokeValues(i);
    jshortArray a = env->NewShortArray(static_cast<jsize>(values.size()));
    if (a == nullptr) return nullptr;
    env->SetShortArrayRegion(a, 0, static_cast<jsize>(values.size()), values.data());
    env->SetObjectArrayElement(out, static_cast<jsize>(i), a);
    env->DeleteLocalRef(a);
  }
  return out;
}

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
  return toJavaStrokes(env, page.strokes.size(), [&](std::size_t i) { return javaStroke(page.strokes[i]); });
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

namespace {

// A page of the ink tools' composer, with a finder symbol or look-alike for symbolPercent characters
// in a hundred: style 0 train, 1 held-out (text pages), 2 held-out writers (notes pages, with drawings).
ink::Page inkPage(jint seed, jint style, jint symbolPercent) {
  static const symbol_training::Sources* sources = [] {
    auto* s = new symbol_training::Sources;
    std::string error;
    if (!symbol_training::loadSources(INK_HANZI_DIR, s, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    return s;
  }();
  const ink::Style inkStyle = style == 2 ? ink::Style::WriterHeldOut : style == 1 ? ink::Style::HeldOut : ink::Style::Train;
  return symbol_training::makePage(*sources, inkStyle, static_cast<float>(symbolPercent) / 100.0f,
                                   ink::sampleSeed(0x85, static_cast<std::uint64_t>(seed)));
}

}  // namespace

extern "C" JNIEXPORT jobjectArray JNICALL Java_symboltest_SymbolProbe_inkPage(JNIEnv* env, jclass, jint seed,
                                                                               jint style, jint symbolPercent) {
  const ink::Page page = inkPage(seed, style, symbolPercent);
  return toJavaStrokes(env, page.strokes.size(), [&](std::size_t i) {
    std::vector<std::int16_t> values;
    for (const ink::InkPoint& p : page.strokes[i].points) {
      values.insert(values.end(), {std::int16_t(p.x), std::int16_t(p.y)});
    }
    values.insert(values.end(), {-1, -1});
    return values;
  });
}

// The symbols of that page of the codes the library reports: code, first stroke, last stroke, and 1 for
// a finder symbol (to be found) or 0 for a star or heart drawn as a doodle (a star or heart all the same,
// so a report of it is neither found nor false).
extern "C" JNIEXPORT jintArray JNICALL Java_symboltest_SymbolProbe_inkExpected(JNIEnv* env, jclass, jint seed,
                                                                                jint style, jint symbolPercent) {
  const ink::Page page = inkPage(seed, style, symbolPercent);
  std::vector<jint> values;
  for (const ink::PageSymbol& s : page.symbols) {
    bool reported = false;
    for (std::uint16_t code : symbol_training::kReportedCodes) reported |= s.code == code;
    const bool finder = s.item == ink::PageItem::FinderSymbol, doodle = s.item == ink::PageItem::Doodle;
    if (!reported || !(finder || doodle)) continue;
    values.insert(values.end(), {jint(s.code), s.firstStroke, s.firstStroke + s.strokeCount - 1, finder ? 1 : 0});
  }
  jintArray out = env->NewIntArray(static_cast<jsize>(values.size()));
  if (out != nullptr) env->SetIntArrayRegion(out, 0, static_cast<jsize>(values.size()), values.data());
  return out;
}

// The virtual machine looks JNI_OnLoad up through this library's handle, which also sees libinksymbol's:
// without one of its own, loading the probe would run libinksymbol's and bind the library to the
// probe's class loader.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_2; }
