// Generating the watercolour stamp pattern once, at load.
#include "watercolor_pattern.h"

#include <cmath>
#include <vector>

#include "penbrush/framework/stamp_pattern.h"

namespace Quill {
namespace {

// Builds the stamp texels on the first call and returns the same vector on each later one, so the
// data pointer taken from it at load stays valid until static destruction.
const std::vector<uint8_t>& pattern() {
  static const std::vector<uint8_t> texels =
      MakeStampPattern(kWaterColorPatternSize, 0x2545F491u, [](double r, uint32_t grain, uint8_t* t) {
        double coverage = r <= 0.9 ? 1.0 : (r < 1.0 ? (1.0 - r) / 0.1 : 0.0);
        double pigment = 0;
        if (r <= 0.5) {
          pigment = 1.0;
        } else if (coverage > 0) {
          // At r = 0.95 with a grain of 255, fade is 0.46 and coverage 0.5, so pigment is 0.23,
          // stored as 59.
          const double fade = 1.0 - 0.6 * (r - 0.5) / 0.5;
          pigment = fade * (0.85 + 0.15 * static_cast<double>(grain) / 255.0) * coverage;
        }
        t[0] = static_cast<uint8_t>(std::lround(coverage * 255));
        t[1] = static_cast<uint8_t>(std::lround(pigment * 255));
        t[2] = 0;
        t[3] = 255;
      });
  return texels;
}

}  // namespace

const uint8_t* const g_penPtn = pattern().data();

}  // namespace Quill
