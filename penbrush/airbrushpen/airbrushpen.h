// The selector of libQuillAirBrushPen: the object Java holds, whose pens are AirBrushPenGL.
#ifndef PENBRUSH_AIRBRUSHPEN_AIRBRUSHPEN_H
#define PENBRUSH_AIRBRUSHPEN_AIRBRUSHPEN_H

#include "penbrush/airbrushpen/airbrush_pen.h"
#include "penbrush/framework/brush_selector.h"

namespace Quill {

struct AirBrushPenNames {
  static constexpr const char* kName = "AirBrushPen";
  static constexpr const char* kClassPath = "com/velmora/android/sdk/pen/pen/preload/AirBrushPen";
  static constexpr const char* kStrokeRectTrace = "AirBrush Test 01";
};

class AirBrushPen : public BrushSelector<AirBrushPenNames, AirBrushPenGL> {};

}  // namespace Quill

#endif  // PENBRUSH_AIRBRUSHPEN_AIRBRUSHPEN_H
