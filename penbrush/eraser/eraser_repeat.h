// How many discs both erasers place on a segment of length L at a given size: fewer as the size grows,
// never fewer than 3.
#ifndef PENBRUSH_ERASER_ERASER_REPEAT_H
#define PENBRUSH_ERASER_ERASER_REPEAT_H

#include <algorithm>

namespace Quill {

inline int EraserRepeat(float length, float size) {
  float q;
  if (size <= 5)
    q = length * 0.5f;
  else if (size <= 10)
    q = length / 3;
  else if (size <= 15)
    q = length * 0.25f;
  else if (size <= 20)
    q = length / 5;
  else if (size <= 30)
    q = length / 6;
  else if (size <= 40)
    q = length / 7;
  else if (size <= 55)
    q = length * 0.125f;
  else
    q = length / 10;
  // A count beyond int (a path of billions of pixels) gets the smallest count, 3.
  if (!(q < 2147483648.0f)) return 3;
  return std::max(static_cast<int>(q), 2) + 1;
}

// Touch input (a finger, or a stylus reported by the touch screen) takes close samples every other time.
inline float EraserMinStep(int toolType, int source) { return toolType == 1 || (toolType == 2 && source == 0x1002) ? 50.0f : 5.0f; }

}  // namespace Quill

#endif  // PENBRUSH_ERASER_ERASER_REPEAT_H
