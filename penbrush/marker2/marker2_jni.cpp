// JNI entry of libQuillMarker2: the natives of com.velmora.android.sdk.pen.pen.preload.Marker2.
// The selector that Java holds makes Marker2GL pens.
#include "penbrush/framework/brush_selector.h"
#include "penbrush/marker2/marker2_pen.h"

QUILL_SELECTOR_PEN_PLUGIN(Marker2, Marker2GL, "AirMarker2 Test 01")
