// The selector of libQuillCrayon: the object Java holds, whose pens are CrayonGL.
#ifndef PENBRUSH_CRAYON_CRAYON_H
#define PENBRUSH_CRAYON_CRAYON_H

#include "penbrush/framework/brush_selector.h"
#include "penbrush/crayon/crayon_pen.h"

namespace Quill {

struct CrayonNames {
  static constexpr const char* kName = "Crayon";
  static constexpr const char* kClassPath = "com/velmora/android/sdk/pen/pen/preload/Crayon";
  static constexpr const char* kStrokeRectTrace = "AirCrayon Test 01";
};

class Crayon : public BrushSelector<CrayonNames, CrayonGL> {};

}  // namespace Quill

#endif  // PENBRUSH_CRAYON_CRAYON_H
