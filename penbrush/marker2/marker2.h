// The selector of libQuillMarker2: the object Java holds, whose pens are Marker2GL.
#ifndef PENBRUSH_MARKER2_MARKER2_H
#define PENBRUSH_MARKER2_MARKER2_H

#include "penbrush/framework/brush_selector.h"
#include "penbrush/marker2/marker2_pen.h"

namespace Quill {

struct Marker2Names {
  static constexpr const char* kName = "Marker2";
  static constexpr const char* kClassPath = "com/velmora/android/sdk/pen/pen/preload/Marker2";
  static constexpr const char* kStrokeRectTrace = "AirMarker2 Test 01";
};

class Marker2 : public BrushSelector<Marker2Names, Marker2GL> {};

}  // namespace Quill

#endif  // PENBRUSH_MARKER2_MARKER2_H
