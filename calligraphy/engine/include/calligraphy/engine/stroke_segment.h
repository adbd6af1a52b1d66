// The stroke segment record that segmentation writes into the engine block and that the outline
// calculators read, and the basic stroke kinds. Kept at 48 bytes on every target so that the
// engine block's segment array holds the same 7,509 records everywhere.
#ifndef CALLIGRAPHY_ENGINE_STROKE_SEGMENT_H
#define CALLIGRAPHY_ENGINE_STROKE_SEGMENT_H

#include <cstddef>
#include <cstdint>

#include "calligraphy/engine/cb_types.h"

enum E_StrokeKind : uint8_t {
  kStrokeUnclassified = 0,
  kStrokeHeng = 1,  // horizontal
  kStrokeShu = 2,   // vertical
  kStrokePie = 3,   // falling to the left
  kStrokeNa = 4,    // falling to the right
  kStrokeTi = 5,    // rising
  kStrokeGou = 6,   // hook
  kStrokeDian = 7,  // dot
  kStrokeHu = 8,    // curve
  kStrokeLine = 9,  // print styles: straight line
  kStrokeArcC = 10, // print styles: C-shaped arc
  kStrokeArcS = 11, // print styles: S-shaped arc
};

// On the 32-bit target `points` is 4 bytes and 8 reserved bytes close the record; on a 64-bit
// build the pointer takes 8 bytes, so every later field moves up by 4 and the reserved tail
// shrinks to 4 bytes. Nothing reads the reserved bytes, so the record size is all that matters.
struct stStrokeSegmentCbe {
  double length;        // sum of the distances between the piece's consecutive points
  Point2us* points;     // the piece's first point in the transformed point list
  stPointCbe bezier;    // fitted skeleton cubic
  uint16_t pointCount;
  uint16_t strokeWord;  // bits 0-13 stroke number, bits 14-15 how the piece ends
  uint16_t flags;       // bits 8-15 written by the outline calculators
  uint8_t kind;         // E_StrokeKind
  uint8_t location;     // 1 first, 2 middle, 3 last, 4 alone in its chain
  uint8_t widthPercent[4];
  uint8_t reserved[sizeof(void*) == 4 ? 8 : 4];
};
static_assert(sizeof(stStrokeSegmentCbe) == 48, "segment records are 48 bytes on every target");
static_assert(offsetof(stStrokeSegmentCbe, bezier) == (sizeof(void*) == 4 ? 12 : 16),
              "skeleton cubic follows the point pointer");

#endif  // CALLIGRAPHY_ENGINE_STROKE_SEGMENT_H
