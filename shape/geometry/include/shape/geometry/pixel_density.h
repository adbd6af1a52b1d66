// Conversions between physical lengths (inches) and stroke pixels. Every stage and analyzer that derives
// a length from the screen density goes through here, so one rule decides what an unusable density means.
#ifndef SHAPE_GEOMETRY_PIXEL_DENSITY_H
#define SHAPE_GEOMETRY_PIXEL_DENSITY_H

namespace NRR {
namespace Recognition {

// The density assumed when the caller gives none.
const float DefaultPPI = 160.0f;

// The density to compute with: the caller's value, or 160 when it is 0 or within the float tolerance
// of 0. A negative, NaN or infinite value would give negative or NaN lengths and runaway loops
// downstream, so it counts as unknown (160) too.
float effectivePPI(float ppi);

// value * ppi and value / ppi with the effective density.
float scaleByPPI(float value, float ppi);
float divideByPPI(float value, float ppi);

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_PIXEL_DENSITY_H
