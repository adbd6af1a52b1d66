// The default family of style calculators: the fallback of the style table for every (style,
// kind) pair it does not list, the dot outline most calculators hand their dots to, and the
// flat-ended calculators of style 18. Each follows the contract of CalContourFn.
#ifndef CALLIGRAPHY_ENGINE_DEFAULT_CALCULATORS_H
#define CALLIGRAPHY_ENGINE_DEFAULT_CALCULATORS_H

#include "contour_record.h"

// Free ends (the head of a first or lone segment, the tail of a last or lone one) get a slanted
// cut through the skeleton's end point chosen by kind; a last hook gets a hook tip; dots go to
// CalDefaultDian. Returns 4, or 5 with a two-cubic tail.
int CalDefaultStyle(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// A dot from the segment's first to its last input point, rounded at its free ends by 5 pixels.
// Returns 4.
int CalDefaultDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Style 18: the primary contour with flat ends; dots go to CalDefaultDian. Returns 4.
int CalDefaultStyle2(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Style 18 dots: the sides of CalDefaultDian with flat ends. Returns 4.
int CalDefaultDian2(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// The same outline as CalDefaultStyle2, for callers outside the style table.
int CalSmoothStyle(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);

// The two straight sides of CalDefaultDian's dot, for the dot calculators of other styles.
void CbeDotSides(const stStrokeSegmentCbe* segment, uint16_t width, stPointCbe* left,
                 stPointCbe* right);

#endif  // CALLIGRAPHY_ENGINE_DEFAULT_CALCULATORS_H
