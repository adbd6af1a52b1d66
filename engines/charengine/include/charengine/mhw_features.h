/* Character normalisation and the 784-value feature vector shared by both single-character
 * classifiers. Every constant here is part of the contract with the trained models. */
#ifndef CHARENGINE_MHW_FEATURES_H
#define CHARENGINE_MHW_FEATURES_H

#include <stdint.h>

#include "charengine/mhw_records.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  MHW_MAX_STROKES = 128,
  MHW_MAX_POINTS = 1024,
  MHW_GRID = 65,        /* normalised coordinates are 0..64 */
  MHW_CELLS = 13,       /* direction-plane cells per side, 5 x 5 coordinates each */
  MHW_PLANES = 8,       /* directions 0, 45, ..., 315 degrees */
  MHW_BLURRED = 7,      /* blurred values per side */
  MHW_HALF_FEATURES = 392,
  MHW_FEATURES = 784,
};

/* Work-area sizes in bytes. The extractor's layout: sample x list at 0, sample y list at 512,
 * direction planes at 1,024, blur temporary (169 u16) at 3,728 up to 4,066. */
enum {
  MHW_NORMALIZE_WORK_MIN = 391,
  MHW_FEATURE_WORK_MIN = 4066,
};

/* One character after PrepareOnlineData or NormalizeOnlineCharacter (x and y point into the
 * classifier's scratch buffer). */
typedef struct MHW_ONLINE_CHAR_DATA {
  int16_t width;       /* x extent + 1; 65 after normalisation */
  int16_t height;      /* y extent + 1; 65 after normalisation */
  int16_t strokeCount; /* 1..128 */
  int16_t pointCount;  /* 1..1024 */
  int16_t strokeEnd[132]; /* [0] = 0; [k] = first point after stroke k */
  uint8_t* x;
  uint8_t* y;
} MHW_ONLINE_CHAR_DATA;

/* Copies a character into charData (thinning long input, dropping repeated points, turning it by
 * slant degrees about its box centre) with its box moved to the origin. 100 on success; 0 for a null
 * argument, pairCount <= 0 or |slant| > 50; -10 for missing x/y, no point or counts out of range;
 * -20 when stroke ends do not add up; -30 when they do not increase; -40 when rotation leaves no
 * point. Thinning compacts points in place. */
int PrepareOnlineData(MHW_CHAR_POINT* points, int pairCount, int slant, MHW_ONLINE_CHAR_DATA* charData);

/* PrepareOnlineData, then scaling onto the 65 x 65 grid and line-density normalisation. work is a u16
 * scratch array of workSize bytes. 100; -20 if preparing fails; -40 if workSize < 391. */
int NormalizeOnlineCharacter(MHW_CHAR_POINT* points, int pairCount, int slant, MHW_ONLINE_CHAR_DATA* charData,
                             uint16_t* work, int workSize);

/* The 784 features of a normalised character: 784 on success; -20 if workSize < 4,066; -30/-40/-50 for
 * a failed single-point stroke, inner segment or last segment of the stroke pass; -60/-70/-80 for a
 * failed first, second or direct segment of the path pass. */
int ExtractCharacterFeatures(const MHW_ONLINE_CHAR_DATA* charData, uint8_t* features, uint16_t* work, int workSize);

/* Samples one segment every 2 units along its major axis (plus its end point when last is set) and
 * adds its direction to the cells it passes. 100, or -30 when a sample lies outside 0..64. xs and ys
 * hold 256 samples each; planes is 8 x 169 cells. */
int ExtractFeatureBetween2Points(int x1, int y1, int x2, int y2, int last, uint16_t* xs, uint16_t* ys,
                                 uint16_t* planes);

/* Blurs each 13 x 13 plane down to 7 x 7 with the Gaussian mask, in place (output plane p at p * 49).
 * temp holds 169 u16. Returns 100. */
int BlurDirectionPlanes(uint16_t* planes, uint16_t* temp);

/* Spreads every bin of a 65-bin histogram over its neighbours with the density kernels, in place.
 * temp holds 65 u16. Returns 100. */
int SmoothDensityHistogram(uint16_t* hist, uint16_t* temp);

/* The direction of a move in degrees (0 right, 90 up, 180 left, 270 down; 315 for a dot), from the
 * slope table, without trigonometry. */
int MhwSegmentDirection(int x1, int y1, int x2, int y2);

/* The constant tables, exposed for tests and tools. */
extern const int16_t g_mhwDirectionWeight[46]; /* round(200 (cos t - sin t)) */
extern const int32_t g_mhwSlope[45];           /* round(256 tan(45 + k)) */
extern const int32_t g_mhwSin[66];             /* round(65536 sin k) */
extern const int32_t g_mhwCos[66];             /* round(65536 cos k) */
extern const int32_t g_mhwBlurMask[7][7];

#ifdef __cplusplus
}
#endif

#endif /* CHARENGINE_MHW_FEATURES_H */
