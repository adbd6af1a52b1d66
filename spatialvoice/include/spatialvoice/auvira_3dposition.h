// The effect that the outside audio host creates: Auvira_3DPosisiton processes an interleaved stereo
// PCM stream (16-bit, or 24-bit samples in 32-bit words) at any rate, driven by a preset: bypass, or a
// timed transition in which the voice is rendered at -45 or +45 degrees by the positioning layer and
// faded against the unprocessed (dry) stream. Rates above 48000 Hz are halved or quartered around the
// inner processing, which always runs as if at 48000 Hz.
#ifndef SPATIALVOICE_AUVIRA_3DPOSITION_H
#define SPATIALVOICE_AUVIRA_3DPOSITION_H

#include <cstdint>

#include "spatialvoice/auvira_3dpos.h"
#include "spatialvoice/auvira_src.h"

// 0: 16-bit samples, two per frame; 1: 24-bit samples sign-extended in 32-bit words, two per frame.
typedef int32_t Auvira_BitDepth_T;
// 0 bypass; 1 fade-out at -45 degrees ending in silence; 2 fade-in from +45 ending in the dry stream;
// 3 fade-in from -45 ending in the dry stream; any other value: processed at 0 degrees, level off.
typedef int32_t AV_3DPos_preset;

class Auvira_3DPosisiton_Interface {
 public:
  virtual int Init(int rate, Auvira_BitDepth_T depth) = 0;
  virtual int SetPar(AV_3DPos_preset preset) = 0;
  virtual int Exe(void* dst, const void* src, int frames) = 0;
  virtual ~Auvira_3DPosisiton_Interface() {}
};

class Auvira_3DPosisiton : public Auvira_3DPosisiton_Interface {
 public:
  Auvira_3DPosisiton();
  ~Auvira_3DPosisiton() override;
  Auvira_3DPosisiton(const Auvira_3DPosisiton&) = delete;
  Auvira_3DPosisiton& operator=(const Auvira_3DPosisiton&) = delete;

  int Init(int rate, Auvira_BitDepth_T depth) override;
  int SetPar(AV_3DPos_preset preset) override;
  // Processes `frames` frames (the destination may be the source): blocks of 256, the last holds the
  // rest. At rates above 48000 Hz the converted path runs 2^class - 1 frames behind (1 at 64000 ...
  // 96000 Hz, 3 above), so that blocks of any length are converted without losing or repeating a sample.
  int Exe(void* dst, const void* src, int frames) override;

  enum { kHoldFrames = 2578, kDryCrossFadeQ10 = 1024 };

  // For tests and hosts that inspect the effect.
  Auvira_3DPos_Interface* Positioning() const { return positioning_; }
  int RateClass() const { return rateClass_; }

 private:
  void Exe_frame(int16_t* dst, const int16_t* src, int n);
  void ConvertedBlock(void* dst, const void* src, int n);
  // The converted path's two format and rate steps around Exe_frame: n stream frames to 16 bits and,
  // at a rate class above 0, down to the block input (returns its frame count m and where it lies);
  // then m processed frames up to n and back to the stream's format in the wide output.
  int Convert_UHQ2MQ(const void* src, int n, const int16_t** blockIn);
  void Convert_MQ2UHQ(const int16_t* processed, int m, int n);
  void PCM_Fade_Out(int16_t* dst, const int16_t* src, int n, int channels, int32_t F);
  void PCM_Fade_In(int16_t* dst, const int16_t* src, int n, int channels, int32_t F);
  void PCM_CrossFade(int16_t* dst, const int16_t* x, const int16_t* y, int n, int32_t F);

  Auvira_3DPos_Interface* positioning_;
  AV_3DPos_preset preset_ = 0;
  Auvira_BitDepth_T depth_ = 0;
  int32_t T_ = 16;          // weight scale
  int32_t L_ = 65536;       // fade length
  int32_t S_ = 1;           // weight shift (T - S = 15)
  int32_t H_ = 0;           // hold frames still to run
  int32_t F_ = 0;           // fade frames still to run
  int32_t D_ = 0;           // Q10 weight of the wide-format dry cross-fade
  int32_t rateClass_ = 0;   // 0: <= 48000 Hz; 1: <= 96000 Hz; 2: above

  // The converted path: input frames waiting to fill a multiple of 2^class, the 16-bit block at the
  // inner rate in and out, the up-converted frames not yet delivered, and the wide-format output.
  int16_t convIn_[(256 + 3) * 2];
  int32_t pending_ = 0;
  int16_t blockIn_[256 * 2];
  int16_t blockOut_[256 * 2];
  int16_t upOut_[256 * 2];
  int16_t fifo_[(256 + 3) * 2];
  int32_t fifoFrames_ = 0;
  int32_t wideOut_[256 * 2];
  int32_t wideDry_[256 * 2];
  Auvira_SRC_t src_;
  int16_t processed_[256 * 2];
  int16_t dry_[256 * 2];
};

class Auvira_3DPosisiton_Factory {
 public:
  static Auvira_3DPosisiton_Interface* Create();
  // Deletes through the virtual destructor; null is ignored.
  static void Destroy(Auvira_3DPosisiton_Interface* effect);
};

// The 24-bit dry cross-fade: out = x + (((y - x) w) >> 10) in 64 bits, saturated to 24 bits; w (Q10,
// 1024 is unity) drops by one per frame to no less than 0.
void PCM_CrossFade_int(int32_t* dst, const int32_t* x, const int32_t* y, int n, int32_t w);

#endif  // SPATIALVOICE_AUVIRA_3DPOSITION_H
