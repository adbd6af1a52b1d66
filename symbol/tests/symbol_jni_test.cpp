// libinksymbol as shipped: the handle's work behind the natives, and JNI_OnLoad against a stand-in
// virtual machine whose steps can fail, with the lines it logs. Linked against the shared library
// alone, so every call below enters it.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "symbol/hwr/sfinder.h"
#include "symbol/jni/sfinder_handle.h"
#include "platform/log/platform_log.h"
#include "symbol/tests/support/symbol_pages.h"

namespace {

using HWR::SFinderHandle;
namespace handles = HWR::sfinder_handle;
using namespace symbol_pages;

// Drives a page handle through its natives' calls and loads the library against a fake virtual
// machine. The handle tests share one path: Init gives the handle, this helper appends values,
// Recog searches the gathered page, StartIndex and EndIndex read back the strokes of each report,
// and Close takes the handle's address. The load test swaps in tables of JNI functions and
// compares the lines they and the log sink leave in one list. The helper passes the vector's size
// twice, as array length and as count, so a mismatch has to be made by calling AddStroke directly.
int add(SFinderHandle* h, const std::vector<std::int16_t>& values) {
  return handles::AddStroke(h, values.data(), static_cast<int>(values.size()), static_cast<int>(values.size()));
}

// Copies the stored values out as signed numbers, so that an end mark reads as -1 here; the raw
// block holds the same mark as 0xFFFF.
std::vector<std::int16_t> stored(const SFinderHandle* h) {
  return std::vector<std::int16_t>(reinterpret_cast<const std::int16_t*>(h->values),
                                   reinterpret_cast<const std::int16_t*>(h->values) + h->valueCount);
}

TEST(SymbolHandleTest, StrokesAddUpToOneInkList) {
  SFinderHandle* h = handles::Init();
  ASSERT_NE(h, nullptr);
  const auto address = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(h));
  EXPECT_EQ(handles::Find(address), h);
  EXPECT_EQ(add(h, {1, 2, 3, 4, -1, -1}), 0);
  EXPECT_EQ(stored(h), (std::vector<std::int16_t>{1, 2, 3, 4, -1, -1})) << "the first keeps its ink end";
  EXPECT_EQ(add(h, {5, 6, -1, -1}), 0);
  // The second addition turns the earlier ink end (-1, -1) into a stroke end (-1, 0) before
  // appending, so 6 + 4 values give 10 with a single ink end, at the tail.
  EXPECT_EQ(stored(h), (std::vector<std::int16_t>{1, 2, 3, 4, -1, 0, 5, 6, -1, -1}));
  EXPECT_EQ(h->callCount, 2);

  // Bad arrays change nothing.
  const std::vector<std::int16_t> two = {7, 8};
  // A null handle and a null array are refused, the latter even with a count of 0. The count may
  // be neither negative nor above the array's length: 3 of 2 fails.
  EXPECT_EQ(handles::AddStroke(nullptr, two.data(), 2, 2), handles::kBadArgument);
  EXPECT_EQ(handles::AddStroke(h, nullptr, 0, 0), handles::kBadArgument);
  EXPECT_EQ(handles::AddStroke(h, two.data(), 2, -1), handles::kBadArgument);
  EXPECT_EQ(handles::AddStroke(h, two.data(), 2, 3), handles::kBadArgument);
  EXPECT_EQ(h->valueCount, 10);
  EXPECT_EQ(h->callCount, 2);

  // A page holds more than the 65,535 values a 16-bit count would; past the block's room it is
  // emptied, and the next addition is a first one again.
  const std::vector<std::int16_t> big(SFinderHandle::kMaxValues - 10, 9);
  // Ten values are already held, so this fills the block to exactly kMaxValues, which is still
  // accepted; the two values added next are what overflow it.
  EXPECT_EQ(add(h, big), 0);
  EXPECT_EQ(h->valueCount, SFinderHandle::kMaxValues);
  EXPECT_EQ(add(h, {1, -1}), handles::kOverflow);
  EXPECT_EQ(h->valueCount, 0);
  EXPECT_EQ(h->callCount, 0);
  EXPECT_EQ(add(h, {3, 3, -1, -1}), 0);
  EXPECT_EQ(stored(h), (std::vector<std::int16_t>{3, 3, -1, -1}));

  handles::Clear(h);
  EXPECT_EQ(h->valueCount, 0);
  EXPECT_EQ(h->values[0], 0);
  handles::Close(address);
  // From here h dangles, so the checks go through the integer address, which Find must no longer
  // recognise.
  EXPECT_EQ(handles::Find(address), nullptr) << "a closed handle acts as 0";
  handles::Close(address);  // frees nothing a second time
  // The address of an ordinary variable is valid memory but did not come from Init, so Find has to
  // answer null for it.
  int local = 0;
  EXPECT_EQ(handles::Find(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&local))), nullptr);
  EXPECT_EQ(handles::Find(0), nullptr);
}

TEST(SymbolHandleTest, RecognitionAndIndexes) {
  SFinderHandle* h = handles::Init();
  // Starts non-empty to show that Recog replaces the caller's string even when there is nothing to
  // find, and still returns true.
  std::u16string codes = u"x";
  ASSERT_TRUE(handles::Recog(h, codes));
  EXPECT_EQ(codes, u"") << "an empty page";
  // A page with a question mark (strokes 2 and 3) and U+233E (strokes 4 and 5) among characters.
  std::mt19937 rng(5);
  std::vector<Stroke> strokes = drawCharacter(20, 20, 60, rng);
  // Keeping two strokes of the character makes it strokes 0 and 1, which fixes the numbers
  // expected of the symbols that follow.
  strokes.resize(2);
  for (const Stroke& s : drawSymbol(kQuestion, 110, 20, 60, rng)) strokes.push_back(s);
  for (const Stroke& s : drawSymbol(kCircleJot, 200, 20, 60, rng)) strokes.push_back(s);
  for (const Stroke& s : strokes) ASSERT_EQ(add(h, javaStroke(s)), 0);
  const symbol_model::SymbolModelData model = trainedModel();
  const HWR::SymbolModel view = model.view();
  // The override is given the address of a local, so it is reset to null before this test can end;
  // null also brings back the compiled-in tables for the second search below.
  HWR::SFinderInterface::SetModelForTesting(&view);
  // A marker in the first entry after the two expected reports: it survives if Recog writes just
  // entries 0 and 1.
  h->start[2] = 77;
  ASSERT_TRUE(handles::Recog(h, codes));
  HWR::SFinderInterface::SetModelForTesting(nullptr);
  EXPECT_EQ(codes, u"?\u233E");
  EXPECT_EQ(handles::StartIndex(h, 0), 2);
  EXPECT_EQ(handles::EndIndex(h, 0), 3);
  EXPECT_EQ(handles::StartIndex(h, 1), 4);
  EXPECT_EQ(handles::EndIndex(h, 1), 5);
  EXPECT_EQ(handles::StartIndex(h, 2), 77) << "entries past the found ones keep what they held";
  // Accepted indexes run from 0 to 31, so -1 and 32 are the nearest misses. The answer 0 is also a
  // real stroke number, so callers must bound the index by the number of codes.
  for (int i : {-1, 32, 1000}) {
    EXPECT_EQ(handles::StartIndex(h, i), 0);
    EXPECT_EQ(handles::EndIndex(h, i), 0);
  }
  EXPECT_EQ(handles::StartIndex(nullptr, 0), 0);
  // With the compiled-in tables, whatever is found is one of the page's two symbols, at its strokes.
  ASSERT_TRUE(handles::Recog(h, codes));
  // Passes when nothing is found: this checks where reports lie, not how many there are.
  for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
    const bool question = codes[i] == u'?';
    EXPECT_TRUE(question || codes[i] == u'\u233E') << i;
    EXPECT_EQ(handles::StartIndex(h, i), question ? 2 : 4);
    EXPECT_EQ(handles::EndIndex(h, i), question ? 3 : 5);
  }
  handles::Close(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(h)));
}

// A virtual machine whose GetEnv, FindClass and RegisterNatives fail on demand.
struct StandInVm {
  // The JNI tables take plain function pointers, so the lambdas cannot capture and reach the
  // object through this pointer. The newest instance takes it over, so one should live at a time.
  static StandInVm* self;
  bool envFails = false, classMissing = false, registerFails = false;
  int registered = 0;
  std::string className;
  // Zero-filled, so an entry not set in the constructor is a null pointer and calling it would
  // crash. A new JNI call in JNI_OnLoad needs an entry here.
  JNINativeInterface_ functions{};
  JNIEnv_ env{};
  JNIInvokeInterface_ invoke{};
  JavaVM_ vm{};
  std::vector<std::string> log;

  StandInVm() {
    self = this;
    functions.FindClass = [](JNIEnv*, const char* name) -> jclass {
      self->className = name;
      // Any non-null value will do as the class, since these functions never look inside it.
      return self->classMissing ? nullptr : reinterpret_cast<jclass>(self);
    };
    functions.RegisterNatives = [](JNIEnv*, jclass, const JNINativeMethod* methods, jint n) -> jint {
      // The natives are logged before the result is chosen, so a refused registration still lists
      // them and the library's error line comes last.
      for (int i = 0; i < n; ++i) self->log.push_back(std::string("native ") + methods[i].name + methods[i].signature);
      self->registered = n;
      return self->registerFails ? -1 : 0;
    };
    functions.ExceptionClear = [](JNIEnv*) {};
    functions.DeleteLocalRef = [](JNIEnv*, jobject) {};
    // env and vm point into this same object, so a copy would still use the original's tables.
    env.functions = &functions;
    invoke.GetEnv = [](JavaVM*, void** out, jint version) -> jint {
      // Any version but 1.2 is refused, so the successful load also proves which version is asked
      // for.
      if (self->envFails || version != JNI_VERSION_1_2) return JNI_EVERSION;
      *out = &self->env;
      return JNI_OK;
    };
    vm.functions = &invoke;
    platform_log::setSink(
        [](void*, int priority, const char* tag, const char* message) {
          self->log.push_back(std::string(1, platform_log::priorityLetter(priority)) + "/" + tag + ": " + message);
        },
        nullptr);
  }
  // The sink writes to this object's log through self, so it must be removed before the log is
  // destroyed.
  ~StandInVm() { platform_log::setSink(nullptr, nullptr); }
};
StandInVm* StandInVm::self = nullptr;

TEST(SymbolHandleTest, LongPagesOfAnyStrokesAreSearchedWithinThePage) {
  // Plan: pages up to the block's room made of generated symbol pages, with strokes longer than
  // one detection reads, strokes without points and points after the last stroke end mixed in:
  // every report's strokes lie within the page's strokes, reports come in page order, and the
  // sanitizer build checks every read.
  const symbol_model::SymbolModelData model = trainedModel();
  const HWR::SymbolModel view = model.view();
  HWR::SFinderInterface::SetModelForTesting(&view);
  SFinderHandle* h = handles::Init();
  ASSERT_NE(h, nullptr);
  std::mt19937 rng(11);
  int reports = 0, pastFirstRun = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    handles::Clear(h);
    // Gives a target from 20000 up to kMaxValues - 1; the loop below stops at the first page that
    // reaches it.
    const std::size_t length = 20000 + rng() % (SFinderHandle::kMaxValues - 20000);
    std::vector<std::int16_t> values;
    for (std::uint32_t seed = 100 * std::uint32_t(round); values.size() < length; ++seed) {
      for (const Stroke& s : makePage(seed, 36, true).strokes) {
        const std::vector<std::int16_t> one = javaStroke(s);
        // Drops the closing pair of each stroke and puts a stroke end (-1, 0) in its place, so the
        // strokes form one page that a single AddStroke call can take.
        values.insert(values.end(), one.begin(), one.end() - 2);
        values.insert(values.end(), {-1, 0});
      }
      if (rng() % 4 == 0) {  // a stroke longer than one detection reads
        // Makes 33000 points, or 66000 values, more than a 16-bit count could hold.
        for (int k = 0; k < 33000; ++k) values.insert(values.end(), {std::int16_t(k % 300), std::int16_t(k % 7)});
        values.insert(values.end(), {-1, 0});
      }
      if (round == 5 && rng() % 3 == 0) values.insert(values.end(), {-1, 0});  // a stroke without points
    }
    values.resize(std::min<std::size_t>(values.size(), SFinderHandle::kMaxValues) & ~std::size_t(1));
    if (round % 2 == 0) values.insert(values.end() - 2, {5, 5, 6, 6});  // points after the last end
    ASSERT_EQ(add(h, values), 0);
    int strokes = 0;
    // Counts stroke ends by looking at the first value of each pair, where -1 is stored as 0xFFFF.
    for (std::uint32_t i = 0; i + 1 < h->valueCount; i += 2) strokes += h->values[i] == 0xFFFF;
    const std::vector<HWR::SFinderRun> runs = HWR::PageRuns(h->values, h->valueCount / 2);
    // Must stop the test on failure, because runs[1] is read below.
    ASSERT_GE(runs.size(), 2u);
    std::u16string codes;
    ASSERT_TRUE(handles::Recog(h, codes));
    EXPECT_LE(codes.size(), 32u);
    for (int j = 0; j < static_cast<int>(codes.size()); ++j) {
      // Reports may not overlap: after one that ends at stroke 3, the next starts at 4 or later.
      EXPECT_GE(handles::StartIndex(h, j), j == 0 ? 0 : handles::EndIndex(h, j - 1) + 1);
      EXPECT_LE(handles::StartIndex(h, j), handles::EndIndex(h, j));
      EXPECT_LT(handles::EndIndex(h, j), strokes);
      pastFirstRun += handles::StartIndex(h, j) >= static_cast<int>(runs[1].firstStroke);
    }
    reports += static_cast<int>(codes.size());
  }
  // The checks inside the loop hold trivially when nothing is reported, so these totals prove that
  // symbols were found, some of them in the second run or beyond.
  EXPECT_GT(reports, 0);
  EXPECT_GT(pastFirstRun, 0);
  handles::Close(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(h)));
  HWR::SFinderInterface::SetModelForTesting(nullptr);
}

TEST(SymbolOnLoadTest, RegistersTheSevenNativesOrLogsWhy) {
  {
    StandInVm vm;
    EXPECT_EQ(JNI_OnLoad(&vm.vm, nullptr), 0x10002);
    EXPECT_EQ(vm.className, "com/velmora/android/sdk/handwriting/symbol/impl/SymbolFinderInternal");
    EXPECT_EQ(vm.log, (std::vector<std::string>{
                          "native KWSF_Init()J", "native KWSF_Add_Stroke(J[SI)I",
                          "native KWSF_Recog(J)Ljava/lang/String;", "native KWSF_Clear(J)V", "native KWSF_Close(J)V",
                          "native KWSF_Get_Start_Index(JI)I", "native KWSF_Get_End_Index(JI)I"}));
  }
  struct Row {
    bool envFails, classMissing, registerFails;
    const char* line;
  };
  // Each row fails a single step, so its line can be tied to that step.
  for (const Row& row : {Row{true, false, false, "E/KWSF_JNI_DEBUG: Fatal error: unable to get environment"},
                         Row{false, true, false, "E/KWSF_JNI_DEBUG: Fatal error: unable to get class"},
                         Row{false, false, true, "E/KWSF_JNI_DEBUG: Fatal error: unable to register native apis"}}) {
    SCOPED_TRACE(row.line);
    StandInVm vm;
    vm.envFails = row.envFails, vm.classMissing = row.classMissing, vm.registerFails = row.registerFails;
    // Failure is returned as 0, which is no JNI version, so a real virtual machine would refuse
    // the library.
    EXPECT_EQ(JNI_OnLoad(&vm.vm, nullptr), 0);
    ASSERT_FALSE(vm.log.empty());
    EXPECT_EQ(vm.log.back(), row.line);
  }
}

}  // namespace
