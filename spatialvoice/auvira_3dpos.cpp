// The positioning layer (see auvira_3dpos.h).
#include "spatialvoice/auvira_3dpos.h"

#include <cstring>

namespace {

int16_t saturate16(int32_t v) { return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v)); }

}  // namespace

// Here w is the weight of y in 1/2048 steps: 2048 gives y, 0 gives x, and it drops by one per
// frame until it rests at 0. With x = 1000, y = 2000 and w = 512 the result is 1000 + 250 = 1250.
void cross_fade_q11(int16_t* dst, const int16_t* x, const int16_t* y, int n, int32_t w) {
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < 2; ++c) {
      const int32_t a = x[2 * i + c], b = y[2 * i + c];
      dst[2 * i + c] = saturate16(a + ((w * (b - a)) >> 11));
    }
    w = w > 0 ? w - 1 : 0;
  }
}

Auvira_3DPos::Auvira_3DPos() : renderer_(Auvira_2DVoiceRC_Factory::Create()) {
  std::memset(ramp_, 0, sizeof(ramp_));
  std::memset(processed_, 0, sizeof(processed_));
  std::memset(dry_, 0, sizeof(dry_));
  // Must precede SetPar: it replaces the factory's 44100 Hz setup and sets level_, which SetPar
  // reads to choose a transition.
  Init(48000);
  SetPar(0);
}

Auvira_3DPos::~Auvira_3DPos() { Auvira_2DVoiceRC_Factory::Destroy(renderer_); }

int Auvira_3DPos::Init(int rate) {
  rate_ = rate;
  centreGain_ = 0x7FFFFFFF;
  startAngle_ = 0;
  Init_apply();
  return 0;
}

void Auvira_3DPos::Init_apply() {
  // A new renderer state (mode 0) looking at the start angle; its mode and channels come with SetPar.
  renderer_->Init(rate_);
  // The angle belongs to the renderer's record, which Init has just rebuilt, so it has to be sent
  // again.
  renderer_->SetListenerLookAt(startAngle_);
  SmTrans_Init();
}

void Auvira_3DPos::SmTrans_Init() {
  delayCounter_ = kDelayFrames;
  rampCounter_ = kRampFrames;
  crossFadeCounter_ = kCrossFadeFrames;
  transition_ = 0;
  level_ = 0;
}

void Auvira_3DPos::SetPar_apply(AV_3DPos_level level) {
  centreGain_ = 0x7FFFFFFF;
  modeSent_ = level == 1 ? 2 : 0;
  // Configuration 14: the stereo input is mixed down to one voice.
  renderer_->SetPar(modeSent_, centreGain_, 14);
}

// Turning on starts transition 1 and configures the renderer at once. Turning off starts
// transition 2 and leaves the configuration until the fade ends. A repeated 0 cuts a running fade
// short and applies level 0 directly, and a change between non-zero levels sends no new
// parameters.
void Auvira_3DPos::SetLevel_SmTrans(AV_3DPos_level level) {
  transition_ = 0;
  if (level == 0) {
    if (level_ != 0) {
      transition_ = 2;   // the renderer keeps running until the cross-fade back ends
    } else {
      SetPar_apply(0);
    }
  } else if (level_ == 0) {
    delayCounter_ = kDelayFrames;
    rampCounter_ = kRampFrames;
    transition_ = 1;
    SetPar_apply(level);
  }
  level_ = level;
  crossFadeCounter_ = kCrossFadeFrames;
}

int Auvira_3DPos::SetPar(AV_3DPos_level level) {
  SetLevel_SmTrans(level);
  return 0;
}

int Auvira_3DPos::SetPosition(int angle) {
  renderer_->SetListenerLookAt(angle);
  return 0;
}

void Auvira_3DPos::CrossFade(int16_t* dst, const int16_t* src, int n) {
  const size_t bytes = sizeof(int16_t) * 2 * n;
  if (transition_ == 2) {
    renderer_->Exe(processed_, src, src, src, n);
    std::memcpy(dry_, src, bytes);
    // The processed stream carries the falling weight, so the output moves from processed to dry.
    cross_fade_q11(dst, dry_, processed_, n, crossFadeCounter_);
    crossFadeCounter_ -= n;
    if (crossFadeCounter_ <= 0) {
      crossFadeCounter_ = kCrossFadeFrames;
      SetPar_apply(0);
      transition_ = 0;
    }
    return;
  }
  // Switching on: the renderer's input ramps up while the output still waits on the dry stream.
  if (rampCounter_ > 0) {
    // g is the number of ramp frames already played. In the second full block of 256 it starts at
    // 256, which scales the input by 256/2048, or one eighth.
    int32_t g = kRampFrames - rampCounter_;
    for (int i = 0; i < n; ++i) {
      for (int c = 0; c < 2; ++c) ramp_[2 * i + c] = static_cast<int16_t>((src[2 * i + c] * g) >> 11);
      if (g < kRampFrames) ++g;
    }
    rampCounter_ -= n;
    renderer_->Exe(processed_, ramp_, ramp_, ramp_, n);
  } else {
    renderer_->Exe(processed_, src, src, src, n);
  }
  // The renderer has already run on this block, so its history fills while the listener still
  // hears the dry stream.
  if (delayCounter_ > 0) {
    std::memmove(dst, src, bytes);   // the host may process in place
    delayCounter_ -= n;
    return;
  }
  std::memcpy(dry_, src, bytes);
  // The arguments are swapped against the switch-off case: the dry stream now has the falling
  // weight and the output moves to processed.
  cross_fade_q11(dst, processed_, dry_, n, crossFadeCounter_);
  crossFadeCounter_ -= n;
  if (crossFadeCounter_ <= 0) {
    crossFadeCounter_ = kCrossFadeFrames;
    transition_ = 0;
  }
}

void Auvira_3DPos::Exe_frame(int16_t* dst, const int16_t* src, int n) {
  // Tested before the level, because level_ is already 0 while transition 2 is still fading out.
  if (transition_ == 1 || transition_ == 2) {
    CrossFade(dst, src, n);
  } else if (level_ == 0) {
    std::memmove(dst, src, sizeof(int16_t) * 2 * n);
  } else {
    renderer_->Exe(dst, src, src, src, n);
  }
}

int Auvira_3DPos::Exe(short (*dst)[2], const short* src, int frames) {
  int16_t* out = &dst[0][0];
  // 600 frames run as 256, 256 and 88. Transition counters are checked per block, so a transition
  // ends on a block boundary, and the clamp of the fade weight at 0 covers the frames past its
  // end.
  for (int at = 0; at < frames; at += 256) {
    const int n = frames - at < 256 ? frames - at : 256;
    Exe_frame(out + 2 * at, src + 2 * at, n);
  }
  return 0;
}

Auvira_3DPos_Interface* Auvira_3DPos_Factory::Create() { return new Auvira_3DPos(); }

void Auvira_3DPos_Factory::Destroy(Auvira_3DPos_Interface* layer) { delete layer; }
