// The selector of libQuillBrushPen: the object Java holds, whose pens are BrushPenGL.
#ifndef PENBRUSH_BRUSHPEN_BRUSHPEN_H
#define PENBRUSH_BRUSHPEN_BRUSHPEN_H

#include "penbrush/framework/brush_selector.h"
#include "penbrush/brushpen/brushpen_pen.h"

namespace Quill {

struct BrushPenNames {
  static constexpr const char* kName = "BrushPen";
  static constexpr const char* kClassPath = "com/velmora/android/sdk/pen/pen/preload/BrushPen";
  static constexpr const char* kStrokeRectTrace = "AirBrushPen Test 01";
};

class BrushPen : public BrushSelector<BrushPenNames, BrushPenGL> {};

}  // namespace Quill

#endif  // PENBRUSH_BRUSHPEN_BRUSHPEN_H
