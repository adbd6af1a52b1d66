// The symbol finder's set-up interface of the single-character engine: it prepares a work area and
// converts ink into the engine's character format. Results are 0 for success or an error code; each
// failure is also recorded in the thread's LastError with the member's label.
#ifndef SYMBOL_HWR_SCR_INTERFACE_H
#define SYMBOL_HWR_SCR_INTERFACE_H

#include "symbol/hwr/work_area.h"

namespace HWR {

class SCRInterface {
 public:
  // Clears the header and sets up the work buffer behind it. 0; 10 null work area or buffer; 30
  // either not 4-byte aligned; 20 size below SCRMemory::GetBufferingMemorySize(). buffer is only
  // checked: the classifier's model is compiled in.
  static int RecognizeInit(MHW_GLOBAL_PARAMETER_SET* work, long size, const void* buffer);
  // RecognizeInit, then the writing area (scaled into 0..254 when a side exceeds 254) with its stroke
  // thresholds and its largest extent. 10 also for a negative left or top or an empty area.
  static int RecognizeInitEx(MHW_GLOBAL_PARAMETER_SET* work, long size, const void* buffer, short left, short top,
                             short right, short bottom);
  // 0; 27 null work area.
  static int SetRange(int range, MHW_GLOBAL_PARAMETER_SET* work);
  // Ink to character points in place, moved to the origin and scaled into 0..254 when a side of the
  // box reaches 255. 0; 10 null pointer or count below 1.
  static int NormalizeData(unsigned short* points, long count, MHW_GLOBAL_PARAMETER_SET* work);
  // The same without moving, relative to the stored largest extent. 0; 10 null pointer or count
  // below 1; 90 no writing area set.
  static int NormalizeDataEx2(unsigned short* points, long count, MHW_GLOBAL_PARAMETER_SET* work);
  // The writing area as RecognizeInitEx sets it; a scaled area also sets the full-screen flag. 0; 27
  // null work area or an empty area.
  static int SetWriteArea(unsigned short left, unsigned short top, unsigned short right, unsigned short bottom,
                          unsigned short unused1, unsigned short unused2, MHW_GLOBAL_PARAMETER_SET* work);
  // 0; 10 null work area, slant outside -50..50 or certainty outside 0..100.
  static int SetSlantAngle(short slant, short certainty, MHW_GLOBAL_PARAMETER_SET* work);
};

}  // namespace HWR

#endif  // SYMBOL_HWR_SCR_INTERFACE_H
