// The voice renderer's plain functions. The rings hold 512 frames: the write position starts 256
// frames ahead of the read position and each completed half is processed in place, so the output is the
// processed input delayed by exactly 256 frames whatever the caller's chunk sizes.
#include "spatialvoice/vr2d_renderer.h"

#include <cstring>

#include "spatialvoice/sv_dispatch.h"
#include "vr2d_conv.h"
#include "spatialvoice/vr2d_limiter.h"
#include "vr2d_mixer.h"

namespace {

const int32_t kRateOfCode[9] = {48000, 44100, 32000, 24000, 22050, 16000, 64000, 88200, 96000};

// Copies c frames between a ring and a linear buffer, wrapping at frame 512.
void toRing(int16_t* ring, int pos, const int16_t* src, int c) {
  const int first = c < VR2D_FRAME - pos ? c : VR2D_FRAME - pos;
  std::memcpy(ring + 2 * pos, src, sizeof(int16_t) * 2 * first);
  std::memcpy(ring, src + 2 * first, sizeof(int16_t) * 2 * (c - first));
}
void fromRing(int16_t* dst, const int16_t* ring, int pos, int c) {
  const int first = c < VR2D_FRAME - pos ? c : VR2D_FRAME - pos;
  std::memcpy(dst, ring + 2 * pos, sizeof(int16_t) * 2 * first);
  std::memcpy(dst + 2 * first, ring, sizeof(int16_t) * 2 * (c - first));
}

}  // namespace

namespace sv {
namespace scalar {

void toQ28(const int16_t* frames, int32_t* left, int32_t* right) {
  for (int i = 0; i < VR2D_BLOCK; ++i) {
    left[i] = static_cast<int32_t>(frames[2 * i]) * (1 << 13);
    right[i] = static_cast<int32_t>(frames[2 * i + 1]) * (1 << 13);
  }
}

void fromQ28(const int32_t* left, const int32_t* right, int16_t* frames) {
  for (int i = 0; i < VR2D_BLOCK; ++i) {
    frames[2 * i] = static_cast<int16_t>(left[i] >> 13);
    frames[2 * i + 1] = static_cast<int16_t>(right[i] >> 13);
  }
}

}  // namespace scalar
}  // namespace sv

extern "C" {

void Auvira_2DVoiceRCSound_sh16bitleft(const int16_t* frames, int32_t* left, int32_t* right) {
  sv::kernels().toQ28(frames, left, right);
}

void Auvira_2DVoiceRCSound_sh16bitleft_1(const int16_t* frames, int32_t* mono) {
  for (int i = 0; i < VR2D_BLOCK; ++i) mono[i] = static_cast<int32_t>(frames[2 * i]) * (1 << 13);
}

void Auvira_2DVoiceRCSound_sh16bitright(const int32_t* left, const int32_t* right, int16_t* frames) {
  sv::kernels().fromQ28(left, right, frames);
}

void Exter_proc(Vexa2DVoiceRC_t* state) {
  // A record whose rate was never configured has no tables and no partition count: it passes its input
  // through like mode 0 instead of processing with null tables.
  if (state->mode == 0 || state->rate == 0) return;
  // A record is created facing straight ahead (angle 0), and a host may start processing without ever
  // turning it: such a record gets the spectra of its stored angle before its first block rather than
  // convolving through null tables. Once loaded, later rate and mode configurations clear them as usual.
  if (state->curLeft == nullptr) AV_2DVoiceRC_set_location_coeffs(state);
  vr2d_mixer_proc(state);
  if (state->rate > 48000) {
    block_conv_proc_high(state);
  } else {
    block_conv_proc(state);
  }
  vr2d_limiter_proc(state);
}

int Auvira_2DVoiceRCSound_ModeConfig(Vexa2DVoiceRC_t* state, Vexa2DVoiceRCCmd mode) {
  state->mode = mode;
  block_conv_init(state);
  return static_cast<uint32_t>(mode) > 2u ? -1 : 0;
}

int Auvira_2DVoiceRCSound_CenterGainConfig(Vexa2DVoiceRC_t* state, int32_t gain) {
  state->centreGain = gain;
  return gain < 0 ? -1 : 0;
}

int Auvira_2DVoiceRCSound_SamplingRateConfig(Vexa2DVoiceRC_t* state, int32_t rateCode) {
  state->rate = (rateCode >= 1 && rateCode <= 8) ? kRateOfCode[rateCode] : 48000;
  vr2d_Table_init(state);
  vr2d_limiter_init(state);
  block_conv_init(state);
  state->readPos = 0;
  state->writePos = VR2D_BLOCK;
  state->fill = 0;
  return 0;
}

int Auvira_2DVoiceRCSound_ChannelConfig(Vexa2DVoiceRC_t* state, SatChanConfig config) {
  state->chan->config = config;
  return 0;
}

int Auvira_2DVoiceRCSound_SetListenerLookAt(Vexa2DVoiceRC_t* state, int32_t angle) {
  // Wrapped into -180 ... 179 so that the direction lookup cannot leave its table (a host sends an angle
  // in range before every block: that one needs no division).
  state->angle = angle >= -180 && angle < 180
                     ? angle
                     : static_cast<int32_t>(((static_cast<int64_t>(angle) + 180) % 360 + 360) % 360 - 180);
  AV_2DVoiceRC_set_location_coeffs(state);
  return 0;
}

int Auvira_2DVoiceRCSound_Exe(Vexa2DVoiceRC_t* state, const int16_t* in1, const int16_t* in2,
                              const int16_t* in3, int16_t* out, int frames) {
  if (frames <= 0) return 0;
  Vexa2DVoiceRCChannel_t* ch = state->chan;
  int remaining = frames;
  while (remaining > 0) {
    const int c = remaining < VR2D_BLOCK ? remaining : VR2D_BLOCK;
    const bool extra = ch->config == 10;
    // A whole block that starts a ring half (the write position is always fill frames past a half) is
    // converted straight from the caller's frames: the half it would be copied into is overwritten by
    // the processed block before anything reads it (the output comes from the other half). The copy
    // would cost more than the conversion, whose wide loads would also wait for the copy's stores.
    const bool direct = c == VR2D_BLOCK && state->fill == 0 && !extra;
    if (!direct) toRing(state->ringA, state->writePos, in1, c);
    if (extra) {
      toRing(state->ringB, state->writePos, in2, c);
      toRing(state->ringC, state->writePos, in3, c);
    }
    state->writePos = (state->writePos + c) % VR2D_FRAME;
    state->fill += c;
    if (state->fill >= VR2D_BLOCK) {
      state->fill -= VR2D_BLOCK;
      const int half = state->writePos >= VR2D_BLOCK ? 0 : VR2D_BLOCK;
      ch->count = VR2D_BLOCK;
      Auvira_2DVoiceRCSound_sh16bitleft(direct ? in1 : state->ringA + 2 * half, ch->left, ch->right);
      if (extra) {
        Auvira_2DVoiceRCSound_sh16bitleft(state->ringC + 2 * half, ch->surroundLeft, ch->surroundRight);
        Auvira_2DVoiceRCSound_sh16bitleft_1(state->ringB + 2 * half, ch->centre);
      }
      Exter_proc(state);
      Auvira_2DVoiceRCSound_sh16bitright(ch->left, ch->right, state->ringA + 2 * half);
    }
    fromRing(out, state->ringA, state->readPos, c);
    state->readPos = (state->readPos + c) % VR2D_FRAME;
    in1 += 2 * c;
    if (in2) in2 += 2 * c;
    if (in3) in3 += 2 * c;
    out += 2 * c;
    remaining -= c;
  }
  return frames;
}

int check_version_VR(void) { return 103; }

}  // extern "C"
