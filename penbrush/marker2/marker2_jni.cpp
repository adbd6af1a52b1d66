// JNI entry of libQuillMarker2: the natives of com.velmora.android.sdk.pen.pen.preload.Marker2.
#include "marker2.h"
#include "penbrush/framework/pen_glue.h"

QUILL_PEN_PLUGIN(Marker2, Marker2Names, Marker2)
