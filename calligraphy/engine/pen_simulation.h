// Simulated pens for drawing a trajectory piece by piece: each call gets the whole point list
// written so far and inks only the newest step of the stroke being written (the points after the
// last marker). The last step length and width carried in the engine block's pen-simulation state
// let the width follow the writing speed when the flag argument is set.
//
// Every simulation takes (points, pointCount, size, flag, block, out, outBytes), reads the pixel
// density from block (which must not be null) and returns 0. size is in hundredths of the pixel
// density (in pixels for the pen tip). Where outBytes is an input it is the room of out in bytes.
#ifndef CALLIGRAPHY_ENGINE_PEN_SIMULATION_H
#define CALLIGRAPHY_ENGINE_PEN_SIMULATION_H

#include <cstdint>

#include "calligraphy/engine/engine_block.h"

// (20, width, the last four points newest first); (2, 0) without a current stroke.
int SimulatePen(uint16_t* points, int pointCount, int size, int flag, stGlobalRamCbe* block,
                uint16_t* out, int* outBytes);
// (0, width, every pixel of the newest step); *outBytes counts the pixels' bytes.
int SimulateWritingBrush(uint16_t* points, int pointCount, int size, int flag, stGlobalRamCbe* block,
                         uint16_t* out, int* outBytes);
// 50 grains (x, y) at every second pixel of the newest step, 200 bytes a pixel, as many whole
// pixels as the room allows.
int SimulateCrayon(uint16_t* points, int pointCount, int size, int flag, stGlobalRamCbe* block,
                   uint16_t* out, int* outBytes);
// A closed two-cubic nib stamp at every pixel of the newest step, as an outline list.
int SimulatePenTip(uint16_t* points, int pointCount, int size, int flag, stGlobalRamCbe* block,
                   uint16_t* out, int* outBytes);
// 50 bristles (x+, y+, x-, y-) at every second pixel of the newest step, 400 bytes a pixel, as
// many whole pixels as the room allows.
int SimulateZenBrush(uint16_t* points, int pointCount, int size, int flag, stGlobalRamCbe* block,
                     uint16_t* out, int* outBytes);

// The pen tip's hexagonal nib placed at a point: its six corners, and the scale of its design
// size 57 at the size asked for (1 where that is 0).
struct stPenTipStampCbe {
  uint16_t corners[12];  // T0..T5 as (x, y)
  uint32_t scaledSize;
};
// point holds x in its low and y in its high 16 bits.
void MakePenTipStamp(stPenTipStampCbe* stamp, int point, unsigned size);
// 50 offset pairs at distances between r / 4 and r, at random angles.
void ScatterCrayonGrains(int16_t offsets[100], int r);
// 50 centres around (x1, y1) within the distance from (x0, y0); all on (x1, y1) when they meet.
void ScatterZenBrushCentres(int x0, int y0, int x1, int y1, int16_t centres[100]);
// 50 angles about the direction from (x0, y0) to (x1, y1), turned at random by 90, 45, 22.5 or
// 11.25 degrees to alternate sides; all 0 when the points meet.
void JitterZenBrushAngles(int x0, int y0, int x1, int y1, double angles[50]);
// One bristle of half length size / 8 through the centre at the angle: (x+, y+, x-, y-).
void DrawZenBrushBristle(unsigned size, int centreX, int centreY, double angle, uint16_t* xPlus,
                         uint16_t* yPlus, uint16_t* xMinus, uint16_t* yMinus);

#endif  // CALLIGRAPHY_ENGINE_PEN_SIMULATION_H
