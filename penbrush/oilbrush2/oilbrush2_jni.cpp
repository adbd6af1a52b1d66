// JNI entry of libQuillOilBrush2: the natives of com.velmora.android.sdk.pen.pen.preload.OilBrush2.
#include "oilbrush2.h"
#include "pen_glue.h"

namespace Quill {
struct OilBrush2GlueTraits : OilBrush2Names {
  using Selector = OilBrush2;
};
using OilBrush2Glue = PenGlue<OilBrush2GlueTraits>;
}  // namespace Quill

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) { return Quill::OilBrush2Glue::OnLoad(vm); }
