// The voice renderer's processing record, Vexa2DVoiceRC_t, and its channel record. Callers of the
// plain-function interface only pass its pointer; the renderer's steps (convolution, mixer, high-rate
// path, limiter) each own the fields grouped under their name. All of it is allocated zeroed once by
// Auvira_2DVoiceRCSound_Init, so processing never allocates.
#ifndef SPATIALVOICE_VEXA_STATE_H
#define SPATIALVOICE_VEXA_STATE_H

#include <cstdint>

#include "spatialvoice/vr2d_kernels.h"

extern "C" {

// Processing mode: 0 no processing, any other value processing.
typedef int32_t Vexa2DVoiceRCCmd;
// Channel configuration (which extra channels are folded into left/right, see vr2d_mixer.h).
typedef uint8_t SatChanConfig;

enum {
  VR2D_BLOCK = 256,          // frames per processing step
  VR2D_HALF = 128,           // half a block: the limiter's frame overlap
  VR2D_FRAME = 512,          // transform size, ring size in frames
  VR2D_BINS = 257,           // bins of a real 512-point spectrum
  VR2D_MAX_PARTITIONS = 16,  // frequency-domain delay line slots
  VR2D_LIMITER_RING = 32,    // frame peaks remembered by the limiter
  VR2D_HRIR_DIRECTIONS = 50,
  VR2D_BRIR_PARTITIONS = 15
};

// Samples of one 256-frame block, Q3.28 (a 16-bit sample s is held as s << 13).
typedef struct Vexa2DVoiceRCChannel_t {
  int32_t* left;
  int32_t* right;
  int32_t* centre;          // configuration 10 only
  int32_t* surroundLeft;    // configuration 10; also the convolution's second output pair
  int32_t* surroundRight;
  int32_t count;            // samples per channel of the current block, always 256
  SatChanConfig config;
} Vexa2DVoiceRCChannel_t;

// The sample and spectrum buffers start on cache lines: the vector kernels move them a cache line at a
// time, and a load or store that straddles two lines costs two.
typedef struct Vexa2DVoiceRC_t {
  Vexa2DVoiceRCChannel_t* chan;   // owned
  int32_t* chanBuf[6];            // owned: left, right, centre, surround left/right, spare
  int32_t rate;                   // processing rate in Hz; 0 until configured
  Vexa2DVoiceRCCmd mode;
  int32_t centreGain;             // stored only
  int32_t angle;                  // listener angle, degrees -180 ... 179

  // Frame rings (Auvira_2DVoiceRCSound_Exe): 512 frames of two int16 samples each.
  int32_t writePos;
  int32_t fill;
  int32_t readPos;
  alignas(64) int16_t ringA[VR2D_FRAME * 2];
  alignas(64) int16_t ringB[VR2D_FRAME * 2];
  alignas(64) int16_t ringC[VR2D_FRAME * 2];

  // Binaural block convolution.
  int32_t partitionIndex;                                  // slot of the newest input spectrum
  alignas(64) int32_t history[VR2D_MAX_PARTITIONS][VR2D_BINS * 2];     // input spectra, newest at partitionIndex
  alignas(64) int32_t slot[2][VR2D_BINS * 2];                          // current/previous input spectrum
  alignas(64) int32_t mono[VR2D_BLOCK];
  alignas(64) int32_t acc[4][VR2D_FRAME * 2];   // left-current, right-current, left-previous, right-previous
  alignas(64) int32_t work[VR2D_FRAME * 2];
  int32_t partitions;               // g: 8 or 16
  int32_t bins;                     // 257
  DepTab_t tab;
  const int16_t* brirLeft;          // 15 partitions of 257 Q13 pairs
  const int16_t* brirRight;
  const int16_t* hrirLeft;          // 50 directions of 257 Q13 pairs
  const int16_t* hrirRight;
  const int16_t* curLeft;           // current direction's HRIR spectra
  const int16_t* curRight;
  alignas(64) int16_t prevDir[2][VR2D_BINS * 2];       // HRIR spectra used in the previous block
  alignas(64) int16_t combined[4][VR2D_BINS * 2];      // left/right current, left/right previous
  // What the spectra above were made from, so that the vector road can tell unchanged ones without
  // comparing them: the HRIR rows prevDir copies (null while it is cleared), and the rows each combined
  // spectrum was made from (for 2 and 3 the prevFrom of that time), valid where combinedValid has bit i.
  const int16_t* prevFrom[2];
  const int16_t* combinedFrom[4];
  int32_t combinedValid;

  // High-rate band split (rates above 48000 Hz).
  const int32_t* bandCoef[6];        // low-pass sections 1-3, high-pass sections 1-3, Q30
  int32_t bandState[6][3][4];        // decimation LP L/R, HP L/R, interpolation LP L/R; {x1, x2, y1, y2}
  alignas(64) int32_t lowBand[2][VR2D_BLOCK];
  alignas(64) int32_t highBand[2][VR2D_FRAME];
  alignas(64) int32_t bandIn[2][VR2D_FRAME];
  alignas(64) int32_t bandOut[2][VR2D_FRAME];
  int32_t bandPhase;                 // which half of bandIn the next block fills
  int32_t delayPos;                  // 0 ... 511
  alignas(64) int32_t delayLine[2][VR2D_FRAME];

  // Output limiter.
  int32_t peakRing[VR2D_LIMITER_RING];
  int32_t ringPos;
  int32_t lookBack;                  // ring entries that decide a frame's gain
  alignas(64) int32_t limOut[2][VR2D_BLOCK];     // overlap-add accumulators
  alignas(64) int32_t limPrevHalf[2][VR2D_HALF];
  alignas(64) int32_t limCurrent[2][VR2D_BLOCK];
  alignas(64) int32_t limFrame[2][VR2D_BLOCK];
  const int16_t* limWindow;          // Q15 Hann window, 256 entries
} Vexa2DVoiceRC_t;

// Allocates a zeroed record with its channel record and channel buffers; null when memory runs out.
Vexa2DVoiceRC_t* Auvira_2DVoiceRCSound_Init(void);
// Frees everything Auvira_2DVoiceRCSound_Init allocated; null is ignored.
void Auvira_2DVoiceRCSound_DeInit(Vexa2DVoiceRC_t* state);

// Points the record at the transform tables (DepTab_t) and the limiter window.
void vr2d_Table_init(Vexa2DVoiceRC_t* state);

}  // extern "C"

#endif  // SPATIALVOICE_VEXA_STATE_H
