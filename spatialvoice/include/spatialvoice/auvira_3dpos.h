// The positioning layer: owns one voice renderer, forwards the listener angle to it, and switches it
// on and off by a level with smooth transitions (an input ramp and a wait, then a cross-fade from the dry
// stream; on switching off a cross-fade back before the renderer goes to its bypass mode).
#ifndef SPATIALVOICE_AUVIRA_3DPOS_H
#define SPATIALVOICE_AUVIRA_3DPOS_H

#include <cstdint>

#include "spatialvoice/auvira_2dvoicerc.h"

// 0 off, 1 on; other non-zero values behave as "on" but send the renderer mode 0.
typedef int32_t AV_3DPos_level;

class Auvira_3DPos_Interface {
 public:
  virtual int Init(int rate) = 0;
  virtual int SetPar(AV_3DPos_level level) = 0;
  virtual int SetPosition(int angle) = 0;
  virtual int Exe(short (*dst)[2], const short* src, int frames) = 0;
  virtual ~Auvira_3DPos_Interface() {}
};

class Auvira_3DPos : public Auvira_3DPos_Interface {
 public:
  Auvira_3DPos();
  ~Auvira_3DPos() override;
  Auvira_3DPos(const Auvira_3DPos&) = delete;
  Auvira_3DPos& operator=(const Auvira_3DPos&) = delete;

  int Init(int rate) override;
  int SetPar(AV_3DPos_level level) override;
  int SetPosition(int angle) override;
  int Exe(short (*dst)[2], const short* src, int frames) override;

  // Frames of the switch-on wait, of the renderer's input ramp, and of each cross-fade.
  enum { kDelayFrames = 530, kRampFrames = 2048, kCrossFadeFrames = 2048 };

  // For tests and hosts that inspect the layer.
  Auvira_2DVoiceRC_Interface* Renderer() const { return renderer_; }
  int TransitionState() const { return transition_; }

 private:
  // Init's steps: the renderer started at the start angle, then the transition counters reset.
  void Init_apply();
  void SmTrans_Init();
  void SetPar_apply(AV_3DPos_level level);
  void SetLevel_SmTrans(AV_3DPos_level level);
  void Exe_frame(int16_t* dst, const int16_t* src, int n);
  void CrossFade(int16_t* dst, const int16_t* src, int n);

  Auvira_2DVoiceRC_Interface* renderer_;
  int32_t rate_ = 0;
  int32_t centreGain_ = 0x7FFFFFFF;
  int32_t startAngle_ = 0;
  int32_t modeSent_ = 0;
  int32_t delayCounter_ = kDelayFrames;
  int32_t rampCounter_ = kRampFrames;
  uint8_t transition_ = 0;            // 0 none, 1 switching on, 2 switching off
  int32_t crossFadeCounter_ = kCrossFadeFrames;   // Q11 weight
  int16_t ramp_[256 * 2];
  int16_t processed_[256 * 2];
  int16_t dry_[256 * 2];
  AV_3DPos_level level_ = 0;
};

class Auvira_3DPos_Factory {
 public:
  static Auvira_3DPos_Interface* Create();
  // Deletes through the virtual destructor; null is ignored.
  static void Destroy(Auvira_3DPos_Interface* layer);
};

// out = x + ((w (y - x)) >> 11), saturated to 16 bits, per frame and channel; w drops by one per frame
// to no less than 0. Weight 2048 gives y, 0 gives x.
void cross_fade_q11(int16_t* dst, const int16_t* x, const int16_t* y, int n, int32_t w);

#endif  // SPATIALVOICE_AUVIRA_3DPOS_H
