// JNI entry of libQuillEraser: the natives of com.velmora.android.sdk.pen.pen.preload.Eraser.
#include "eraser.h"
#include "penbrush/framework/pen_glue.h"

QUILL_PEN_PLUGIN(Eraser, EraserNames, Eraser)
