// The selector of libQuillEraser: its CPU pen EraserSkia draws into CPU bitmaps and is the active pen
// from Construct; the GL eraser EraserGL made by ConstructGL draws into GL bitmaps.
#ifndef PENBRUSH_ERASER_ERASER_H
#define PENBRUSH_ERASER_ERASER_H

#include <string>

#include "penbrush/framework/brush_selector.h"
#include "eraser_gl_pen.h"
#include "penbrush/eraser/eraser_skia.h"
#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"
#include "penbrush/framework/pen_glue.h"

QUILL_BRUSH_NAMES(Eraser, "AirEraser Test 01")

namespace Quill {

class Eraser : public PenSelector {
 public:
  // The CPU pen, constructed here: without its record every operation would fail.
  bool Construct() override {
    auto* pen = new EraserSkia();
    m_cpuPen = pen;
    m_activePen = pen;
    pen->Construct();
    return true;
  }

  bool ConstructGL(IGLMsgQueue* queue) override {
    platform_log::print(ANDROID_LOG_DEBUG, kLibraryTag, "%s", "virtual bool Quill::Eraser::ConstructGL(Quill::IGLMsgQueue*)");
    auto* pen = new EraserGL();
    const bool constructed = pen->Construct();
    pen->SetMsgQueue(queue);
    m_glPen = pen;
    return constructed;
  }
};

}  // namespace Quill

#endif  // PENBRUSH_ERASER_ERASER_H
