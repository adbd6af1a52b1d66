// The angle thresholds the vertex-count analyzers test corners and turns against: cosines of angles
// and angles in radians. The values are the analyzers' tuned literals, kept to the bit (a few differ
// from the nearest float of the exact angle by one unit in the last place).
#ifndef SHAPE_ANALYZERS_POLYGON_ANGLES_H
#define SHAPE_ANALYZERS_POLYGON_ANGLES_H

namespace NRR {
namespace Recognition {
namespace SShape {

const float Cos15 = 0.9659258f;
const float Cos20 = 0.9396926f;
const float Cos27 = 0.8910065f;
const float Cos40 = 0.76604444f;
const float Cos65 = 0.42261824f;
const float Cos70 = 0.34202015f;
const float Cos80 = 0.17364822f;
const float Cos85 = 0.0871558f;

const float Degrees8 = 0.13962634f;
const float Degrees10 = 0.17453292f;
const float Degrees20 = 0.34906584f;
const float Degrees25 = 0.43633232f;
const float Degrees35 = 0.6108652f;
const float Degrees40 = 0.6981317f;
const float Degrees78 = 1.3613569f;
const float Degrees94 = 1.6406095f;
const float Degrees108 = 1.8849555f;
const float Degrees150 = 2.6179938f;

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_POLYGON_ANGLES_H
