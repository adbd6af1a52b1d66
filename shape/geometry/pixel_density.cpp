// The one rule for unusable screen densities.
#include "shape/geometry/pixel_density.h"

#include <cmath>

#include "shape/geometry/tolerance.h"

namespace NRR {
namespace Recognition {

float effectivePPI(float ppi)
{
    if (!std::isfinite(ppi) || ppi < 0.0f || ppi == 0.0f || std::fabs(ppi) < FloatTolerance) {
        return DefaultPPI;
    }
    return ppi;
}

float scaleByPPI(float value, float ppi) { return value * effectivePPI(ppi); }

float divideByPPI(float value, float ppi) { return value / effectivePPI(ppi); }

}  // namespace Recognition
}  // namespace NRR
