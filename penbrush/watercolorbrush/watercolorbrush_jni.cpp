// JNI entry of libQuillWaterColorBrush: the natives of com.velmora.android.sdk.pen.pen.preload.WaterColorBrush.
// The selector that Java holds makes WaterColorBrushGL pens.
#include "penbrush/framework/brush_selector.h"
#include "penbrush/watercolorbrush/watercolor_pen.h"

QUILL_SELECTOR_PEN_PLUGIN(WaterColorBrush, WaterColorBrushGL, "AirWaterColorBrush Test 01")
