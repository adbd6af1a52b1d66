// JNI entry of libQuillBrushPen: the natives of com.velmora.android.sdk.pen.pen.preload.BrushPen.
#include "brushpen.h"
#include "pen_glue.h"

QUILL_PEN_PLUGIN(BrushPen, BrushPenNames, BrushPen)
