// JNI entry of libQuillWaterColorBrush: the natives of com.velmora.android.sdk.pen.pen.preload.WaterColorBrush.
#include "penbrush/framework/pen_glue.h"
#include "watercolorbrush.h"

QUILL_PEN_PLUGIN(WaterColorBrush, WaterColorBrushNames, WaterColorBrush)
