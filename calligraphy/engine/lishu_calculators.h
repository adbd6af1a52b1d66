// The LiShu calculators, style 16: free ends rounded, anchored on the skeleton or pinched, a
// swollen head and a swallow tail on long main horizontals, a wave-shaped foot on steep
// right-falling strokes. Each follows the contract of CalContourFn and hands a segment too short
// for its width (twice its head width beyond its length) to CalLiShuDian.
#ifndef CALLIGRAPHY_ENGINE_LISHU_CALCULATORS_H
#define CALLIGRAPHY_ENGINE_LISHU_CALCULATORS_H

#include "contour_record.h"

// Any kind: the dot from the first to the last input point.
int CalLiShuDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Kind Heng; a main one standing alone has up to 2 head and 2 tail cubics.
int CalLiShuHeng(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Kind Shu; a main one ends in a point of two cubics on the skeleton's end.
int CalLiShuShu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Kind Pie.
int CalLiShuPie(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Any kind, drawn as a right-falling stroke.
int CalLiShuNa(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Kind Ti; a first one is CalDefaultStyle's.
int CalLiShuTi(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Kind Gou; a first one is CalDefaultStyle's.
int CalLiShuGou(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);

#endif  // CALLIGRAPHY_ENGINE_LISHU_CALCULATORS_H
