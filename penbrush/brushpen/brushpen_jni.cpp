// JNI entry of libQuillBrushPen: the natives of com.velmora.android.sdk.pen.pen.preload.BrushPen.
// The selector that Java holds makes BrushPenGL pens.
#include "penbrush/brushpen/brushpen_pen.h"
#include "penbrush/framework/brush_selector.h"

QUILL_SELECTOR_PEN_PLUGIN(BrushPen, BrushPenGL, "AirBrushPen Test 01")
