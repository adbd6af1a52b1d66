// JNI entry of libQuillBrushPen: the natives of com.velmora.android.sdk.pen.pen.preload.BrushPen.
#include "brushpen.h"
#include "penbrush/framework/pen_glue.h"

QUILL_PEN_PLUGIN(BrushPen, BrushPenNames, BrushPen)
