// Stroke-level preprocessing of the symbol finder: ink to the classifier's character format, the
// trimming and smoothness judgement of the four outline profiles that the detection draws on its
// 64 x 64 grid, a punctuation check for very small inputs, a stroke summary and the removal of noise
// strokes beside written ink.
//
// Ink: u16 (x, y) pairs, (0xFFFF, 0) ending a stroke and (0xFFFF, 0xFFFF) the ink. Character points:
// u8 pairs in 0..254, (255, 0) ending a stroke and (255, 255) the character. Profiles: 64 u8 entries
// indexed by grid row (leftmost and rightmost drawn cell) or column (topmost and bottommost); 255 in
// the near profile (leftmost or topmost) marks an empty entry. An entry is thin when near + 1 >= far
// (empty entries are thin); its width is far + 1 - near.
#ifndef SYMBOL_HWR_GLOBAL_PREPROC_H
#define SYMBOL_HWR_GLOBAL_PREPROC_H

#include <cstdint>

namespace HWR {

// One stroke of GetStroStruInfo, ten 16-bit fields.
struct stCursiveStrokeHcr {
  std::uint16_t minX;
  std::uint16_t maxX;
  std::uint16_t minY;
  std::uint16_t maxY;
  std::uint16_t pointCount;
  std::uint16_t strokeIndex;
  std::uint16_t firstPair;  // index of the stroke's first pair in the ink
  std::uint16_t reserved1;  // 0
  std::uint16_t strokeIndex2;
  std::uint16_t reserved2;  // 0
};
static_assert(sizeof(stCursiveStrokeHcr) == 20, "ten 16-bit fields");

class GlobalPreproc {
 public:
  // Strokes GetStroStruInfo describes at most.
  static constexpr int kMaxStrokes = 2048;

  GlobalPreproc() {}
  virtual ~GlobalPreproc() {}

  // The first count ink pairs as character points, moved to the origin and, when the larger side of
  // their box exceeds 254, scaled by 254 / side; stroke ends become (255, 0), and (255, 255) follows.
  // *outCount = count + 1. 0, or -1 for a null pointer or a count below 1.
  static int ResizePntData(const unsigned short* points, short count, unsigned char* out, int* outCount);
  // Trims thin runs off both ends of the row range (left and right profiles) and then of the column
  // range (top and bottom profiles), each when the run is shorter than an eighth of the range.
  static void ModifyBoundary(unsigned char* left, unsigned char* right, unsigned char* top, unsigned char* bottom,
                             unsigned short* firstCol, unsigned short* lastCol, unsigned short* firstRow,
                             unsigned short* lastRow);
  // Empties the runs of entries at most 2 wide directly before and after every empty entry of
  // first..last (widths judged before any blanking); empty entries get far = 255 too.
  static void ModifyBoundary2(unsigned char* nearProfile, unsigned char* farProfile, unsigned short first,
                              unsigned short last);
  // 1 when the outline is not smooth (too many waves and gaps on its four sides), else 0. Blanks
  // the profiles with ModifyBoundary2 first. wave is the detection's wave sum.
  static int IsBoundarySmooth(unsigned char* left, unsigned char* right, unsigned char* top, unsigned char* bottom,
                              unsigned short firstCol, unsigned short lastCol, unsigned short firstRow,
                              unsigned short lastRow, int wave);
  // Counts the turning points of one profile over first..last that survive the removal of small
  // swings, and its gaps (runs of empty entries). Always 1.
  static int IsBoundarySmoothEx(const unsigned char* profile, unsigned short first, unsigned short last,
                                int* minima, int* maxima, int* gaps);
  // Punctuation for inputs of a few points: a character code (46, 58, 45, 8230), 0xFFFF for "no
  // character", or 0 for no decision. flags 8 asks for dot, colon and dash; flags 16 for an ellipsis
  // code rather than 0xFFFF. size is the writing size.
  static unsigned short CheckDot(short code, unsigned short flags, const unsigned short* points,
                                 unsigned short count, unsigned short size);
  // One record per stroke of the ink into strokes (room for kMaxStrokes); 0, or 1 when a stroke past
  // kMaxStrokes ends (*strokeCount is then kMaxStrokes + 1).
  static int GetStroStruInfo(const unsigned short* points, int unused, stCursiveStrokeHcr* strokes, int* strokeCount);
  // Removes noise strokes around or beside the written ink, in place: leading and trailing noise is
  // cut off through *start (in 16-bit values) and *pairCount, noise in between is deleted. Returns the
  // number of strokes removed. size is the writing size; code the recognised character, if any.
  static int RemoveNPoint(unsigned short* points, int pairs, unsigned short* start, unsigned short* pairCount,
                          unsigned short size, short code);
};

}  // namespace HWR

#endif  // SYMBOL_HWR_GLOBAL_PREPROC_H
