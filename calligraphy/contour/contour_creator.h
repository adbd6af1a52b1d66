// Steps of the contour creator's pipeline that stand on their own: the resampling budget and the
// thinning of resampled points. The creator itself is declared with the engine's records.
#ifndef CALLIGRAPHY_CONTOUR_CONTOUR_CREATOR_H
#define CALLIGRAPHY_CONTOUR_CONTOUR_CREATOR_H

#include "calligraphy/contour/contour_records.h"

// Resampling room for a stroke: 4 samples a pixel of its length, at least 1024.
int ResamplingBudget(const ssTagPOINT* points, int n);
// Keeps the first point and every later one more than a pixel from the last kept in both x and
// y, or at least 2 away along one axis; the last point is kept when it moved. Returns the count
// written to out (room for count points).
int ThinResampledPoints(const ssTagPOINT* in, int count, ssTagPOINT* out);

#endif  // CALLIGRAPHY_CONTOUR_CONTOUR_CREATOR_H
