// JNI entry of the test brush plug-in libQuillTestBrush.
#include "penbrush/framework/pen_glue.h"
#include "test_brush.h"

QUILL_PEN_PLUGIN(TestBrush, TestBrushTraits, TestBrush)
