// The selector of libQuillEraser: its CPU pen EraserSkia draws into CPU bitmaps and is the active pen
// from Construct; the GL eraser EraserGL made by ConstructGL draws into GL bitmaps.
#ifndef PENBRUSH_ERASER_ERASER_H
#define PENBRUSH_ERASER_ERASER_H

#include <string>

#include "brush_selector.h"
#include "eraser_gl_pen.h"
#include "eraser_skia.h"
#include "platform/log/platform_log.h"
#include "log_tags.h"

namespace Quill {

struct EraserNames {
  static constexpr const char* kName = "Eraser";
  static constexpr const char* kClassPath = "com/velmora/android/sdk/pen/pen/preload/Eraser";
  static constexpr const char* kStrokeRectTrace = "AirEraser Test 01";
};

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
