// The selector of libQuillOilBrush2: the object Java holds, whose pens are OilBrush2GL.
#ifndef PENBRUSH_OILBRUSH2_OILBRUSH2_H
#define PENBRUSH_OILBRUSH2_OILBRUSH2_H

#include "penbrush/framework/brush_selector.h"
#include "penbrush/oilbrush2/oilbrush2_pen.h"

namespace Quill {

struct OilBrush2Names {
  static constexpr const char* kName = "OilBrush2";
  static constexpr const char* kClassPath = "com/velmora/android/sdk/pen/pen/preload/OilBrush2";
  static constexpr const char* kStrokeRectTrace = "AirOilBrush2 Test 01";
};

class OilBrush2 : public BrushSelector<OilBrush2Names, OilBrush2GL> {};

}  // namespace Quill

#endif  // PENBRUSH_OILBRUSH2_OILBRUSH2_H
