// JNI entry of libQuillOilBrush2: the natives of com.velmora.android.sdk.pen.pen.preload.OilBrush2.
#include "oilbrush2.h"
#include "penbrush/framework/pen_glue.h"

QUILL_PEN_PLUGIN(OilBrush2, OilBrush2Names, OilBrush2)
