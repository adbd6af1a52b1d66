// The listener-angle ranges (degrees, inclusive) of the renderer's 50 directions, shared by the
// direction lookup and by the tool that measures each direction's response. Directions 0 ... 24 cover
// the front half from -89 to +90 degrees, 25 ... 49 the rear half; 12 is straight ahead, 37 straight
// behind (178 ... 179 and, beyond this row, -180 ... -178).
#ifndef SPATIALVOICE_VR2D_DIRECTION_RANGES_H
#define SPATIALVOICE_VR2D_DIRECTION_RANGES_H

#include <cstdint>

struct Vr2dDirectionRange {
  int16_t from, to;
};

constexpr int kVr2dDirections = 50;
constexpr Vr2dDirectionRange kVr2dDirectionRanges[kVr2dDirections] = {
    {-89, -73}, {-72, -60}, {-59, -50}, {-49, -43}, {-42, -38}, {-37, -33}, {-32, -28}, {-27, -23},
    {-22, -18}, {-17, -13}, {-12, -8},  {-7, -3},   {-2, 2},    {3, 7},     {8, 12},    {13, 17},
    {18, 22},   {23, 27},   {28, 32},   {33, 37},   {38, 42},   {43, 50},   {51, 60},   {61, 72},
    {73, 90},   {-107, -90}, {-119, -108}, {-129, -120}, {-137, -130}, {-142, -138}, {-147, -143},
    {-152, -148}, {-157, -153}, {-162, -158}, {-167, -163}, {-172, -168}, {-177, -173}, {178, 179},
    {173, 177}, {168, 172}, {163, 167}, {158, 162}, {153, 157}, {148, 152}, {143, 147}, {138, 142},
    {131, 137}, {121, 130}, {108, 120}, {91, 107}};
// Straight behind: the direction whose range wraps from 179 to -180.
constexpr int kVr2dDirectionBehind = 37;

#endif  // SPATIALVOICE_VR2D_DIRECTION_RANGES_H
