// The Lanvo calculators, styles 1, 2, 3 and 31: a main dot gets a comma, drop or tick shape by
// its direction; the long strokes of a main piece get dipped, pressed, hooked and swept ends;
// joined ends stay flat for the joints. Each follows the contract of CalContourFn and hands a
// segment too short for its width (twice its head width beyond its length) to CalLanvoDian.
#ifndef CALLIGRAPHY_ENGINE_LANVO_CALCULATORS_H
#define CALLIGRAPHY_ENGINE_LANVO_CALCULATORS_H

#include "contour_record.h"

// Any kind. A dot that is not a main segment is CalDefaultDian's.
int CalLanvoDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Kind Heng; a main one standing alone has up to 2 head and 4 tail cubics.
int CalLanvoHeng(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Kind Shu; a first or non-main one is CalDefaultStyle's. Up to 3 head and 3 tail cubics.
int CalLanvoShu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Kind Pie, main or not.
int CalLanvoPie(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Kind Na; a first main one is CalDefaultStyle's.
int CalLanvoNa(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Kind Ti.
int CalLanvoTi(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Kind Gou; a first main one is CalDefaultStyle's.
int CalLanvoGou(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);

#endif  // CALLIGRAPHY_ENGINE_LANVO_CALCULATORS_H
