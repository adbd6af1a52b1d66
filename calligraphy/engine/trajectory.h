// The trajectory entry of the engine: a trajectory drawn with one of the simulated pens, or
// redrawn whole in the current calligraphy style by a shorter variant of the beautify pipeline
// (older preprocessing, the style parameters as stored, sharp joints only, no dot shortcut and no
// contour-engine path).
#ifndef CALLIGRAPHY_ENGINE_TRAJECTORY_H
#define CALLIGRAPHY_ENGINE_TRAJECTORY_H

#include <cstdint>

#include "calligraphy/engine/engine_block.h"

// Simulation types of CbBeautifyTraj.
enum CbTrajectoryType : int {
  kCbTrajPen = 0,
  kCbTrajWritingBrush = 1,
  kCbTrajCrayon = 2,
  kCbTrajPenTip = 5,
  kCbTrajCalligraphy = 7,
  kCbTrajZenBrush = 8,
};

// Runs the simulation of type with (points, pointCount, size, flag, block, out, outBytes); any
// other type writes the empty outline list (4 bytes) and returns 0. An outline list drawn in
// style 31, or with the out-contour flag set, gets the outer outline. Returns 2 without a block.
uint16_t CbBeautifyTraj(uint16_t* points, int pointCount, int type, int size, int flag,
                        stGlobalRamCbe* block, uint16_t* out, int* outBytes);

// The whole trajectory in the current style into out (kCbResultBytes of room); size and flag are
// not used. A little word is enlarged about the canvas origin in place (and left so), drawn with
// half the enlarged pen width and scaled back in out. Result codes as CbBeautifyHwr's; on a
// failure out and *outBytes are untouched.
uint16_t SimulateHTH(uint16_t* points, int pointCount, int size, int flag, stGlobalRamCbe* block,
                     uint16_t* out, int* outBytes);

#endif  // CALLIGRAPHY_ENGINE_TRAJECTORY_H
