// JNI entry of libQuillOilBrush2: the natives of com.velmora.android.sdk.pen.pen.preload.OilBrush2.
// The selector that Java holds makes OilBrush2GL pens.
#include "penbrush/framework/brush_selector.h"
#include "penbrush/oilbrush2/oilbrush2_pen.h"

QUILL_SELECTOR_PEN_PLUGIN(OilBrush2, OilBrush2GL, "AirOilBrush2 Test 01")
