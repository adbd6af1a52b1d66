// The effect and its preset layer (see auvira_3dposition.h).
#include "spatialvoice/auvira_3dposition.h"

#include <cstring>

namespace {

int16_t saturate16(int32_t v) { return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v)); }

int32_t saturate24(int64_t v) {
  return static_cast<int32_t>(v > 8388607 ? 8388607 : (v < -8388608 ? -8388608 : v));
}

}  // namespace

void PCM_CrossFade_int(int32_t* dst, const int32_t* x, const int32_t* y, int n, int32_t w) {
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < 2; ++c) {
      const int64_t a = x[2 * i + c], b = y[2 * i + c];
      dst[2 * i + c] = saturate24(a + (((b - a) * w) >> 10));
    }
    w = w > 0 ? w - 1 : 0;
  }
}

// The same weight schedule on 16-bit frames, saturated to 16 bits: the converted path at rates above
// 48000 Hz with 16-bit samples fades from the dry input to the processed output like the 24-bit one.
static void crossFade16Q10(int16_t* dst, const int16_t* x, const int16_t* y, int n, int32_t w) {
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < 2; ++c) {
      const int32_t a = x[2 * i + c], b = y[2 * i + c];
      dst[2 * i + c] = saturate16(a + (((b - a) * w) >> 10));
    }
    w = w > 0 ? w - 1 : 0;
  }
}

Auvira_3DPosisiton::Auvira_3DPosisiton() : positioning_(Auvira_3DPos_Factory::Create()) {
  std::memset(convIn_, 0, sizeof(convIn_));
  std::memset(blockIn_, 0, sizeof(blockIn_));
  std::memset(blockOut_, 0, sizeof(blockOut_));
  std::memset(upOut_, 0, sizeof(upOut_));
  std::memset(fifo_, 0, sizeof(fifo_));
  std::memset(wideOut_, 0, sizeof(wideOut_));
  std::memset(wideDry_, 0, sizeof(wideDry_));
  std::memset(&src_, 0, sizeof(src_));
  std::memset(processed_, 0, sizeof(processed_));
  std::memset(dry_, 0, sizeof(dry_));
  Init(48000, 0);
  SetPar(0);
}

Auvira_3DPosisiton::~Auvira_3DPosisiton() { Auvira_3DPos_Factory::Destroy(positioning_); }

int Auvira_3DPosisiton::Init(int rate, Auvira_BitDepth_T depth) {
  rateClass_ = rate <= 48000 ? 0 : (rate <= 96000 ? 1 : 2);
  DownSmpl2_Init(&src_);
  // The converted path starts 2^class - 1 frames of silence ahead, so a block that is not a multiple
  // of 2^class can always be delivered in full while its last frames wait for their partners.
  pending_ = 0;
  fifoFrames_ = (1 << rateClass_) - 1;
  std::memset(fifo_, 0, sizeof(fifo_));
  depth_ = depth;
  preset_ = 0;
  SetPar(0);
  F_ = L_;
  H_ = kHoldFrames;
  D_ = kDryCrossFadeQ10;
  return 0;
}

int Auvira_3DPosisiton::SetPar(AV_3DPos_preset preset) {
  preset_ = preset;
  int angle = 0;
  if (preset >= 1 && preset <= 3) {
    T_ = preset == 2 ? 17 : 16;
    L_ = preset == 2 ? 131072 : 65536;
    S_ = preset == 2 ? 2 : 1;
    angle = preset == 2 ? 45 : -45;
    positioning_->SetPar(1);
    F_ = L_;
    H_ = kHoldFrames;
    D_ = kDryCrossFadeQ10;
  } else {
    T_ = 16;
    L_ = 65536;
    S_ = 1;
    positioning_->SetPar(0);
  }
  positioning_->SetPosition(angle);
  return 0;
}

// Each sample becomes (w sample) >> shift, stored without saturation; w moves by `step` per frame and
// stops at `bound`.
static void fade(int16_t* dst, const int16_t* src, int n, int channels, int32_t w, int32_t step, int32_t bound,
                 int shift) {
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < channels; ++c) dst[channels * i + c] = static_cast<int16_t>((w * src[channels * i + c]) >> shift);
    if (w != bound) w += step;
  }
}

void Auvira_3DPosisiton::PCM_Fade_Out(int16_t* dst, const int16_t* src, int n, int channels, int32_t F) {
  fade(dst, src, n, channels, F >> S_, -1, 0, T_ - S_);
}

void Auvira_3DPosisiton::PCM_Fade_In(int16_t* dst, const int16_t* src, int n, int channels, int32_t F) {
  fade(dst, src, n, channels, (L_ - F) >> S_, +1, L_ >> S_, T_ - S_);
}

void Auvira_3DPosisiton::PCM_CrossFade(int16_t* dst, const int16_t* x, const int16_t* y, int n, int32_t F) {
  int32_t w = F >> S_;
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < 2; ++c) {
      const int32_t a = x[2 * i + c], b = y[2 * i + c];
      dst[2 * i + c] = saturate16(a + ((w * (b - a)) >> (T_ - S_)));
    }
    w = w > 0 ? w - 1 : 0;
  }
}

void Auvira_3DPosisiton::Exe_frame(int16_t* dst, const int16_t* src, int n) {
  short(*positioned)[2] = reinterpret_cast<short(*)[2]>(processed_);
  const size_t bytes = sizeof(int16_t) * 2 * n;
  if (preset_ == 1) {
    if (H_ > 0) {
      // Output is the dry stream fading out; the layer runs so that its renderer keeps its history.
      positioning_->Exe(positioned, src, n);
      std::memmove(dst, src, bytes);
      PCM_Fade_Out(dst, dst, n, 2, F_);
      H_ -= n;
      F_ -= n;
    } else if (F_ > 0) {
      positioning_->SetPosition(-45);
      positioning_->Exe(positioned, src, n);
      std::memcpy(dry_, src, bytes);
      PCM_CrossFade(dst, processed_, dry_, n, F_);
      PCM_Fade_Out(dst, dst, n, 2, F_);
      F_ -= n;
    } else {
      std::memset(dst, 0, bytes);
    }
  } else if (preset_ == 2 || preset_ == 3) {
    const int angle = preset_ == 2 ? 45 : -45;
    if (H_ > 0) {
      positioning_->SetPosition(angle);
      positioning_->Exe(reinterpret_cast<short(*)[2]>(dst), src, n);
      H_ -= n;
      if (F_ != 0) PCM_Fade_In(dst, dst, n, 2, F_);
      F_ -= n;
    } else if (F_ > 0) {
      positioning_->SetPosition(angle);
      positioning_->Exe(positioned, src, n);
      std::memcpy(dry_, src, bytes);
      PCM_CrossFade(dst, dry_, processed_, n, F_);
      PCM_Fade_In(dst, dst, n, 2, F_);
      F_ -= n;
    } else {
      std::memmove(dst, src, bytes);
    }
  } else {
    positioning_->SetPosition(0);
    positioning_->Exe(reinterpret_cast<short(*)[2]>(dst), src, n);
  }
  if (F_ < 0) F_ = 0;
}

int Auvira_3DPosisiton::Convert_UHQ2MQ(const void* src, int n, const int16_t** blockIn) {
  // To 16-bit frames behind any frames still waiting from the last block.
  int16_t* in16 = convIn_ + 2 * pending_;
  if (depth_ == 1) {
    const int32_t* s = static_cast<const int32_t*>(src);
    for (int i = 0; i < 2 * n; ++i) in16[i] = static_cast<int16_t>(s[i] >> 8);
  } else {
    std::memcpy(in16, src, sizeof(int16_t) * 2 * n);
  }
  if (rateClass_ == 0) {
    *blockIn = convIn_;
    return n;
  }
  const int total = pending_ + n;
  const int whole = total & ~((1 << rateClass_) - 1);
  const int m = DownSmpl2_polyphase(&src_, blockIn_, convIn_, whole, rateClass_);
  pending_ = total - whole;
  std::memmove(convIn_, convIn_ + 2 * whole, sizeof(int16_t) * 2 * pending_);
  *blockIn = blockIn_;
  return m;
}

void Auvira_3DPosisiton::Convert_MQ2UHQ(const int16_t* processed, int m, int n) {
  const int16_t* narrowOut = processed;
  if (rateClass_ != 0) {
    if (m > 0) {
      const int up = UpSmpl2_polyphase(&src_, upOut_, processed, m, rateClass_);
      std::memcpy(fifo_ + 2 * fifoFrames_, upOut_, sizeof(int16_t) * 2 * up);
      fifoFrames_ += up;
    }
    // The fifo holds 2^class - 1 - pending frames more than this block needs; deliver n of them.
    std::memcpy(upOut_, fifo_, sizeof(int16_t) * 2 * n);
    fifoFrames_ -= n;
    std::memmove(fifo_, fifo_ + 2 * n, sizeof(int16_t) * 2 * fifoFrames_);
    narrowOut = upOut_;
  }
  // Back to the stream's format in the wide output.
  if (depth_ == 1) {
    for (int i = 0; i < 2 * n; ++i) wideOut_[i] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(narrowOut[i])) << 8);
  } else {
    std::memcpy(reinterpret_cast<int16_t*>(wideOut_), narrowOut, sizeof(int16_t) * 2 * n);
  }
}

void Auvira_3DPosisiton::ConvertedBlock(void* dst, const void* src, int n) {
  const int16_t* blockIn = nullptr;
  const int m = Convert_UHQ2MQ(src, n, &blockIn);
  if (m > 0) Exe_frame(blockOut_, blockIn, m);
  Convert_MQ2UHQ(blockOut_, m, n);
  int16_t* wide16 = reinterpret_cast<int16_t*>(wideOut_);

  const int width = depth_ == 1 ? 4 : 2;
  if (D_ > 0 && preset_ == 1) {
    // Over the first 1024 frames of the transition the output moves from the dry input to the
    // processed output.
    std::memcpy(wideDry_, src, static_cast<size_t>(width) * 2 * n);
    if (depth_ == 1) {
      PCM_CrossFade_int(static_cast<int32_t*>(dst), wideOut_, wideDry_, n, D_);
    } else {
      crossFade16Q10(static_cast<int16_t*>(dst), wide16, reinterpret_cast<const int16_t*>(wideDry_), n, D_);
    }
    D_ -= n;
  } else {
    std::memcpy(dst, wideOut_, static_cast<size_t>(width) * 2 * n);
  }
}

int Auvira_3DPosisiton::Exe(void* dst, const void* src, int frames) {
  const int width = depth_ == 1 ? 4 : 2;
  uint8_t* out = static_cast<uint8_t*>(dst);
  const uint8_t* in = static_cast<const uint8_t*>(src);
  for (int at = 0; at < frames; at += 256) {
    const int n = frames - at < 256 ? frames - at : 256;
    const size_t bytes = static_cast<size_t>(n) * 2 * width;
    if (preset_ == 0) {
      std::memmove(out, in, bytes);
    } else if (rateClass_ > 0 || depth_ == 1) {
      ConvertedBlock(out, in, n);
    } else {
      Exe_frame(reinterpret_cast<int16_t*>(out), reinterpret_cast<const int16_t*>(in), n);
    }
    out += bytes;
    in += bytes;
  }
  return 0;
}

Auvira_3DPosisiton_Interface* Auvira_3DPosisiton_Factory::Create() { return new Auvira_3DPosisiton(); }

void Auvira_3DPosisiton_Factory::Destroy(Auvira_3DPosisiton_Interface* effect) { delete effect; }
