// The shape code of a cubic's control polygon, by which the outline offsets tell a cubic that
// bulges to one side of a straight piece from one that bends through it.
#ifndef CALLIGRAPHY_ENGINE_CUBIC_SHAPE_H
#define CALLIGRAPHY_ENGINE_CUBIC_SHAPE_H

#include "calligraphy/engine/cb_types.h"

// 1 all four points equal; 2 both P0-P1-P2 and P1-P2-P3 collinear; 4-7 one of them collinear
// (5 and 7: the inner points bulge to the side of positive cross products); 8-11 the general
// rule on m = (P3 - P0) x (P1 - P0) and o = (P3 - P0) x (P2 - P0): 11 the inner points on
// either side of the chord, 9 both negative, 10 both positive, 8 otherwise.
int CbeCubicShapeCode(const stPointCbe* cubic);

#endif  // CALLIGRAPHY_ENGINE_CUBIC_SHAPE_H
