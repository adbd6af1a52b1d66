// The selector of libQuillWaterColorBrush: the object Java holds, whose pens are WaterColorBrushGL.
#ifndef PENBRUSH_WATERCOLORBRUSH_WATERCOLORBRUSH_H
#define PENBRUSH_WATERCOLORBRUSH_WATERCOLORBRUSH_H

#include "penbrush/framework/brush_selector.h"
#include "penbrush/watercolorbrush/watercolor_pen.h"

namespace Quill {

struct WaterColorBrushNames {
  static constexpr const char* kName = "WaterColorBrush";
  static constexpr const char* kClassPath = "com/velmora/android/sdk/pen/pen/preload/WaterColorBrush";
  static constexpr const char* kStrokeRectTrace = "AirWaterColorBrush Test 01";
};

class WaterColorBrush : public BrushSelector<WaterColorBrushNames, WaterColorBrushGL> {};

}  // namespace Quill

#endif  // PENBRUSH_WATERCOLORBRUSH_WATERCOLORBRUSH_H
