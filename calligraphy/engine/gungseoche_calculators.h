// The GungSeoChe calculators, style 17: rounded caps that bulge along the skeleton's end legs,
// pointed tails that run into one side, serif-like brush entries of two or three cubics, and a
// square or wedge dot for very short pieces. Each follows the contract of CalContourFn; Gou has
// no calculator of its own here and is drawn by CalDefaultStyle.
#ifndef CALLIGRAPHY_ENGINE_GUNGSEOCHE_CALCULATORS_H
#define CALLIGRAPHY_ENGINE_GUNGSEOCHE_CALCULATORS_H

#include "contour_record.h"

// Kind Heng: brush entry and exit of three cubics each on free strokes, a comma when short.
int CalGungSeoCheHeng(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Any kind (the only one of the family that does not check): serif head, rounded tail.
int CalGungSeoCheShu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Kind Pie: a hooked head of three cubics and a pointed tail; a wedge when short and last.
int CalGungSeoChePie(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Kind Na: a head closed to a point and a flared tail; two sizes split at length 100.
int CalGungSeoCheNa(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Kind Ti: a tail pointed onto the left side's end.
int CalGungSeoCheTi(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Kind Hu: rounded ends, or the comma when short and starting rightward.
int CalGungSeoCheHu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Kind Dian: flat, steep or diagonal dot shapes on the chord of its input points.
int CalGungSeoCheDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);

// The square dot about the mean of the skeleton's control points, width / 6 from it on each side:
// this family's Pie and Dian and the Korean Gulim and HuminOldChe dots draw it. It has no table
// row and the library does not export it beyond these calculators and their tests. Returns 4.
int CalGungSeoCheSquareDot(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);

#endif  // CALLIGRAPHY_ENGINE_GUNGSEOCHE_CALCULATORS_H
