// Integer geometry of the symbol finder: angles in whole degrees from the engine's slope table (no
// trigonometry), a smoothness check on segment directions, an interval overlap, and the engine's
// integer square roots.
#ifndef SYMBOL_HWR_HWR_MATH_H
#define SYMBOL_HWR_HWR_MATH_H

namespace HWR {

class HWRMath {
 public:
  HWRMath() {}
  virtual ~HWRMath() {}

  // The angle in whole degrees (0..90) of a vector with horizontal size a and vertical size b. The
  // quotient of the larger by the smaller side is kept in 16 bits: the engine passes sides of at
  // most 254, so ratios of 256 and more never occur.
  static short CalcTangentValue(unsigned short a, unsigned short b);
  // The direction of (dx, dy) in whole degrees, -180..180; 45 for the zero vector.
  static short CalcTan2Value(short dx, short dy);
  // Over the (x, y) pairs first..last: 200 when there are fewer than two segments, -10 when two
  // consecutive segment directions differ by more than maxTurn degrees (no wrapping at +-180), else 100.
  static short CheckCurveSmooth1(const unsigned short* points, unsigned short first, unsigned short last,
                                 unsigned short maxTurn);
  // Overlap and span of [a1, a2] and [b1, b2]: 100, or -10 for a reversed interval or a null output.
  static short CalcOvlpLen(unsigned short a1, unsigned short a2, unsigned short b1, unsigned short b2,
                           unsigned short* overlap, unsigned short* span);
  // The engine's integer square roots: Newton from a power-of-two start, and the table below 14,400.
  static unsigned short FastSqrt(unsigned int value);
  static unsigned short FastSqrt2(unsigned int value);
};

}  // namespace HWR

#endif  // SYMBOL_HWR_HWR_MATH_H
