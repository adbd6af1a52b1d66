// Value types and result codes shared by every part of the calligraphy engine: u16 points, the
// cubic Bezier record in which all outlines travel, and the 16-bit result codes of the Cb functions.
#ifndef CALLIGRAPHY_ENGINE_CB_TYPES_H
#define CALLIGRAPHY_ENGINE_CB_TYPES_H

#include <cstdint>

// A point of a point list. x == 0xFFFF marks a stroke end (y == 0) or the list end (y == 0xFFFF).
struct Point2us {
  uint16_t x;
  uint16_t y;
};
static_assert(sizeof(Point2us) == 4, "point lists are flat u16 pairs");

// A cubic Bezier curve: control points P0..P3 as u16 (x, y), the same 16 bytes as the bare
// eight-value form (x0, y0, x1, y1, x2, y2, x3, y3) that several functions take.
struct stPointCbe {
  Point2us pt[4];
};
static_assert(sizeof(stPointCbe) == 16, "an outline list is a run of 16-byte cubics");

// List markers of point and outline lists.
constexpr uint16_t kCbMarkerX = 0xFFFF;
constexpr uint16_t kCbStrokeEndY = 0;
constexpr uint16_t kCbListEndY = 0xFFFF;

inline bool IsCbMarker(const Point2us& p) { return p.x == kCbMarkerX; }

// Result codes of the exported function interface (0 is success).
enum CbResult : uint16_t {
  kCbOk = 0,
  kCbNoSegment = 1,
  kCbNoBlock = 2,          // no engine block, a null output, or input the engine cannot bind
  kCbRectTooLarge = 5,
  kCbBadStyle = 7,
  kCbBadParamIndex = 8,
  kCbPoolExhausted = 9,
  kCbStyleTableFull = 14,
  kCbTooManySegments = 15,
  // The same code when a point list would outgrow its 65,536 pairs: in both cases the input
  // needs more than one of the engine block's fixed arrays holds.
  kCbListFull = 15,
  kCbBadPixelDensity = 24,
};

#endif  // CALLIGRAPHY_ENGINE_CB_TYPES_H
