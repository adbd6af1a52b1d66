// JNI entry of libQuillCrayon: the natives of com.velmora.android.sdk.pen.pen.preload.Crayon.
// The selector that Java holds makes CrayonGL pens.
#include "penbrush/crayon/crayon_pen.h"
#include "penbrush/framework/brush_selector.h"

QUILL_SELECTOR_PEN_PLUGIN(Crayon, CrayonGL, "AirCrayon Test 01")
