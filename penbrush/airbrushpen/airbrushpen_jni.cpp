// JNI entry of libQuillAirBrushPen: the natives of com.velmora.android.sdk.pen.pen.preload.AirBrushPen.
#include "airbrushpen.h"
#include "penbrush/framework/pen_glue.h"

QUILL_PEN_PLUGIN(AirBrushPen, AirBrushPenNames, AirBrushPen)
