// Small walks over point lists (u16 pairs, (0xFFFF, 0) ending a stroke, (0xFFFF, nonzero) ending
// the list): bounding boxes, stroke counts, chord length, and the test for a little word.
#ifndef CALLIGRAPHY_ENGINE_POINT_UTILS_H
#define CALLIGRAPHY_ENGINE_POINT_UTILS_H

#include <cstdint>

// Bounding box record: min x, max x, min y, max y.
struct stBoundBoxCbe {
  uint16_t minX;
  uint16_t maxX;
  uint16_t minY;
  uint16_t maxY;
};

// Box of the points among the first valueCount u16 values, a pair at a time while the count is
// positive (an odd count reads the pair its last value starts); stroke ends are skipped, the list
// end stops the walk. A maximum equal to its minimum is raised by one. Nothing walked gives
// (0xFFFF, 0, 0xFFFF, 0).
void ComputeBoundBox(stBoundBoxCbe* box, const uint16_t* list, int valueCount);
// Min and max over the first pairCount pairs, skipping every pair whose x is 0xFFFF.
// pairCount 0 gives minima 0xFFFF and maxima 0. Returns 0.
int CbeCalBoundingBox(const uint16_t* list, unsigned pairCount, uint16_t* minX, uint16_t* minY,
                      uint16_t* maxX, uint16_t* maxY);
// 1 when the force flag is set or the whole input fits below twice the pixel density of the
// bound block in both directions (an empty list counts as little), else 0.
int IsLittleStrokeWord(const uint16_t* list, int valueCount);
int IsForceDealWithLittleStroke();
// Stores flag as 0 or 1 and returns the stored value.
int SetForceDealWithLittleStrokeFlag(int flag);
// Stroke ends (0xFFFF, 0) among the first pairCount pairs.
int CbeGetStrokeNum(const uint16_t* list, unsigned pairCount);
// Pairs before the first (0xFFFF, 0).
int CbeGetStrokePointNum(const uint16_t* list);
// Sum of the distances between consecutive points of pairCount pairs (0 below two points).
float CalChordLength(const uint16_t* points, int pairCount);
// Scales (x, y) to unit length, the length taken at least 0.0001.
void normalized2f(float* x, float* y);

#endif  // CALLIGRAPHY_ENGINE_POINT_UTILS_H
