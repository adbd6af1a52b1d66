// Generating the spray image once, at load.
#include "airbrush_pattern.h"

#include <cmath>
#include <vector>

#include "penbrush/framework/stamp_pattern.h"

namespace Quill {
namespace {

// Builds the texels in a function-local static, so they are computed on the first call and the
// pointer kept in g_AirBrushPtn refers to storage that outlives the call.
const std::vector<uint8_t>& pattern() {
  static const std::vector<uint8_t> texels =
      MakeStampPattern(kAirBrushPatternSize, 0x9E3779B9u, [](double r, uint32_t grain, uint8_t* texel) {
        double density = 0;
        if (r <= 0.1) {
          density = 1.0;
        } else if (r < 1.0) {
          const double t = (r - 0.1) / 0.9;  // 0 at the core, 1 at the rim
          // Halfway, at t = 0.5, this is 0.25 * 2 * exp(-1), about 0.184; grain 255 then gives
          // alpha 47.
          const double falloff = (1 - t) * (1 - t) * (1 + 2 * t) * std::exp(-2.0 * t);
          density = falloff * (0.8 + 0.2 * static_cast<double>(grain) / 255.0);
        }
        texel[0] = texel[1] = texel[2] = 255;
        texel[3] = static_cast<uint8_t>(std::lround(density * 255));
      });
  return texels;
}

}  // namespace

const uint8_t* const g_AirBrushPtn = pattern().data();

}  // namespace Quill
