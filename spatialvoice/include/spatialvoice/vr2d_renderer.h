// The voice renderer's exported plain-function interface: configuration of a processing record, the
// frame rings that turn any number of frames into 256-frame processing steps, and the step itself
// (mixer, binaural convolution or its high-rate form, limiter).
#ifndef SPATIALVOICE_VR2D_RENDERER_H
#define SPATIALVOICE_VR2D_RENDERER_H

#include "spatialvoice/vexa_state.h"

extern "C" {

// Stores the mode and restarts the convolution. -1 if the mode, taken as unsigned, is above 2 (the value
// is stored all the same), else 0.
int Auvira_2DVoiceRCSound_ModeConfig(Vexa2DVoiceRC_t* state, Vexa2DVoiceRCCmd mode);
// Stores the centre gain (no step reads it). -1 if it is negative, else 0.
int Auvira_2DVoiceRCSound_CenterGainConfig(Vexa2DVoiceRC_t* state, int32_t gain);
// Rate = 44100, 32000, 24000, 22050, 16000, 64000, 88200, 96000 for codes 1 ... 8, 48000 for any other
// code; then tables, limiter and convolution restart and the rings' positions reset. Returns 0.
int Auvira_2DVoiceRCSound_SamplingRateConfig(Vexa2DVoiceRC_t* state, int32_t rateCode);
// Stores the channel configuration. Returns 0.
int Auvira_2DVoiceRCSound_ChannelConfig(Vexa2DVoiceRC_t* state, SatChanConfig config);
// Stores the angle (wrapped into -180 ... 179) and loads its spectra. Must follow every rate or mode
// configuration, which clear them. Returns 0.
int Auvira_2DVoiceRCSound_SetListenerLookAt(Vexa2DVoiceRC_t* state, int32_t angle);
// Processes `frames` frames of in1 (and in2, in3 in configuration 10) into out, delayed by 256 frames.
// Returns the frames processed (0 for frames <= 0).
int Auvira_2DVoiceRCSound_Exe(Vexa2DVoiceRC_t* state, const int16_t* in1, const int16_t* in2,
                              const int16_t* in3, int16_t* out, int frames);
// Version of the renderer: 103.
int check_version_VR(void);

// 256 frames of (s0, s1) to two Q3.28 channels (<< 13); the first samples only to one channel; and two
// Q3.28 channels back to 256 frames (>> 13, no saturation: the limiter keeps them in range).
void Auvira_2DVoiceRCSound_sh16bitleft(const int16_t* frames, int32_t* left, int32_t* right);
void Auvira_2DVoiceRCSound_sh16bitleft_1(const int16_t* frames, int32_t* mono);
void Auvira_2DVoiceRCSound_sh16bitright(const int32_t* left, const int32_t* right, int16_t* frames);

// One 256-sample processing step on the channel record: nothing in mode 0 (or on a record whose rate
// was never configured); otherwise mixer, convolution (high-rate form above 48000 Hz), limiter. A record
// whose angle spectra were never loaded gets those of its stored angle first.
void Exter_proc(Vexa2DVoiceRC_t* state);

}  // extern "C"

#endif  // SPATIALVOICE_VR2D_RENDERER_H
