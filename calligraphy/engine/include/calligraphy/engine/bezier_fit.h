// Least-squares fit of one cubic with fixed end points to a run of u16 points, with chord-length
// parameters; the scratch comes from the engine pool.
#ifndef CALLIGRAPHY_ENGINE_BEZIER_FIT_H
#define CALLIGRAPHY_ENGINE_BEZIER_FIT_H

#include <cstdint>

#include "calligraphy/engine/cb_types.h"

// Fits out to the n points (u16 pairs): P0 and P3 are the first and last points, P1 and P2 solve
// the normal equations. Returns 0, or 1 when the pool is short or there is no point (out then
// untouched).
int FitBesierCurve(const uint16_t* points, uint16_t n, stPointCbe* out);

#endif  // CALLIGRAPHY_ENGINE_BEZIER_FIT_H
