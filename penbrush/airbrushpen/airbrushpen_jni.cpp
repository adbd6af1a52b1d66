// JNI entry of libQuillAirBrushPen: the natives of com.velmora.android.sdk.pen.pen.preload.AirBrushPen.
// The selector that Java holds makes AirBrushPenGL pens.
#include "penbrush/airbrushpen/airbrush_pen.h"
#include "penbrush/framework/brush_selector.h"

QUILL_SELECTOR_PEN_PLUGIN(AirBrushPen, AirBrushPenGL, "AirBrush Test 01")
