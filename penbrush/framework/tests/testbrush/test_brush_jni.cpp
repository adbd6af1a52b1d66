// JNI entry of the test brush plug-in libQuillTestBrush.
#include "pen_glue.h"
#include "test_brush.h"

namespace Quill {
struct TestBrushGlueTraits : TestBrushTraits {
  using Selector = TestBrush;
};
using TestBrushGlue = PenGlue<TestBrushGlueTraits>;
}  // namespace Quill

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) { return Quill::TestBrushGlue::OnLoad(vm); }
