// Stroke preprocessing of the calligraphy engine: handwriting crowds points where the pen moved
// slowly and leaves gaps where it moved fast, so every stroke is resampled into evenly spaced
// points (corners softened by short curves) before the style transforms and the segmentation.
//
// All functions work stroke by stroke: a stroke is a run of points up to the next pair whose x is
// 0xFFFF; marker pairs between strokes are skipped; the output closes every stroke with
// (0xFFFF, 0) and has no end marker. Outputs are lists of 65,536 pairs; an output that would
// outgrow them stops at the last pair that fits and the function returns kCbListFull (15).
#ifndef CALLIGRAPHY_ENGINE_PREPROCESS_H
#define CALLIGRAPHY_ENGINE_PREPROCESS_H

#include <cstdint>

// The main path: each stroke is walked in steps of about 0.4 x pixelDensity (Chebyshev), every
// step drawn as a short curve through the midpoints of the input, so that points come about
// 0.8 x pixelDensity apart; a stroke ends at the midpoint of its last two points. Strokes of one
// or two points are copied. Returns 0 or kCbListFull.
uint16_t CbePreProc_New(const uint16_t* in, unsigned pairCount, int pixelDensity, uint16_t* out,
                        uint16_t* outCount);
// Little words that the pipeline enlarged: ResampleStroke with minGap, step and maxLinear of
// ceil(6d / 40), ceil(6d / 20) and ceil(6d / 4) (6, 12 and 57 at d = 38).
uint16_t CbePreProc4LittleStroke(const uint16_t* in, unsigned pairCount, int pixelDensity,
                                 uint16_t* out, uint16_t* outCount);
// The trajectory variant: each stroke is scaled in place to an extent of 6d about its box's
// minimum corner (and left so), resampled with ceil(d / 10), ceil(d / 10), ceil(d / 2) and scaled
// back in the output.
uint16_t CbePreProc(uint16_t* in, unsigned pairCount, unsigned pixelDensity, uint16_t* out,
                    uint16_t* outCount);
// CbePreProc with ceil(6d / 13), ceil(12d / 13) and ceil(18d / 13).
uint16_t CbePreProcForTTH(uint16_t* in, unsigned pairCount, unsigned pixelDensity, uint16_t* out,
                          uint16_t* outCount);

// Resamples one stroke of n points into out, at most room pairs; *outCount receives the pairs
// written. Points closer than minGap (Chebyshev) to the anchor are dropped, gaps above step and
// below maxLinear are filled every step pixels on the straight line, wider gaps with a cubic
// sampled about every d / 2 pixels (d: pixel density of the bound block); short strokes get an
// extension point. Returns 0, or kCbListFull when room ran out.
uint16_t ResampleStroke(const uint16_t* stroke, int n, unsigned minGap, unsigned step,
                        unsigned maxLinear, uint16_t* out, uint16_t* outCount, unsigned room);

// Copies every stroke and closes it; *outCount receives the points written, markers not counted.
uint16_t TruncateStroke(const uint16_t* in, unsigned pairCount, int ignored, uint16_t* out,
                        uint16_t* outCount);
// Fixed-step resampling (drop below 2 pixels, linear fill every 4, no curves). With *scale above
// 0.0001 the list is first doubled in size into pool memory and *scale becomes 2. Returns 0, 1
// when the pool cannot give the copy (*scale = 1, *outCount = 0), or kCbListFull.
uint16_t PreProc2(const uint16_t* in, unsigned pairCount, int ignored, float* scale, uint16_t* out,
                  uint16_t* outCount);
// The fixed-step resampling of PreProc2 without the doubling.
uint16_t InterpolatePointsDirect(const uint16_t* in, unsigned pairCount, int ignored,
                                 uint16_t* out, uint16_t* outCount);

#endif  // CALLIGRAPHY_ENGINE_PREPROCESS_H
