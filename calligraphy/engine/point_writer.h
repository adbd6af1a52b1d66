// Bounded writing of u16 pairs into the engine's fixed point lists. Every list that the
// preprocessing and the point-list transforms write holds 65,536 pairs, and its count travels as
// a u16, so at most 65,535 counted pairs fit (the last pair stays free for an end marker). Bridging
// a wide gap or linking many strokes can ask for more: the writer then refuses the pair and the
// caller reports kCbListFull instead of writing past the list.
#ifndef CALLIGRAPHY_ENGINE_POINT_WRITER_H
#define CALLIGRAPHY_ENGINE_POINT_WRITER_H

#include <cstdint>

#include "calligraphy/engine/cb_types.h"

// Pairs that a point list's u16 count can report.
constexpr unsigned kCbMaxListCount = 65535;

struct CbePointWriter {
  uint16_t* out;
  unsigned count = 0;             // pairs written
  unsigned room = kCbMaxListCount;
  bool full = false;              // a pair was refused

  explicit CbePointWriter(uint16_t* list, unsigned capacity = kCbMaxListCount)
      : out(list), room(capacity) {}

  bool put(uint16_t x, uint16_t y) {
    if (count >= room) {
      full = true;
      return false;
    }
    out[2 * count] = x;
    out[2 * count + 1] = y;
    ++count;
    return true;
  }
  bool put(Point2us p) { return put(p.x, p.y); }
  bool strokeEnd() { return put(kCbMarkerX, kCbStrokeEndY); }
  uint16_t result() const { return full ? kCbListFull : kCbOk; }
};

#endif  // CALLIGRAPHY_ENGINE_POINT_WRITER_H
