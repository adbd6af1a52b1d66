// The eight-class symbol classifier: a nearest-prototype decision over 80 values reduced from the
// engine's 784 features, then a per-class linear verification that says "found" or "not found". All
// work happens in the work area's buffer; the model tables are read in place.
#ifndef SYMBOL_HWR_SCR_RECOG_H
#define SYMBOL_HWR_SCR_RECOG_H

#include <cstdint>

#include "charengine/mhw_features.h"
#include "symbol/hwr/symbol_model.h"
#include "symbol/hwr/work_area.h"

namespace HWR {

// One classification result.
struct MHW_PDS_RECOG_RST {
  std::uint16_t code;        // the best class's code (0x2606 for a found asterisk)
  std::uint16_t distance;    // the best class's distance, at most 48000
  std::uint16_t confidence;  // 0..300 from the ratio of the two best distances
  std::int16_t score;        // verification score, at most 32000
  std::int16_t count;        // 1 when the symbol is found, else 0
};

class SCRRecog {
 public:
  // Classifies count character points with the compiled-in model. 100 when it ran (found or not),
  // 0 for bad arguments (no points or work area, count below 1, slant outside -45..45; the result is
  // untouched), a negative code for any other failure (result untouched). A non-zero skip only sets
  // the result count to 0. Every failure records type 1 and "SCRRecog::RecognizeOneSymbolForCJK".
  static int RecognizeOneSymbolForCJK(MHW_GLOBAL_PARAMETER_SET* work, unsigned char* points, short count,
                                      short slant, MHW_PDS_RECOG_RST* result, short skip);
  // The same with the caller's model tables: the seam through which tests and training tools run
  // the classifier on models they build.
  static int RecognizeWithModel(const SymbolModel& model, MHW_GLOBAL_PARAMETER_SET* work, unsigned char* points,
                                short count, short slant, MHW_PDS_RECOG_RST* result, short skip);
};

}  // namespace HWR

#endif  // SYMBOL_HWR_SCR_RECOG_H
