// JNI entry of libQuillCrayon: the natives of com.velmora.android.sdk.pen.pen.preload.Crayon.
#include "crayon.h"
#include "penbrush/framework/pen_glue.h"

QUILL_PEN_PLUGIN(Crayon, CrayonNames, Crayon)
