// Sample-rate halving and doubling by a two-branch polyphase half-band filter of fixed-point all-pass
// sections, used around the inner processing at rates above 48000 Hz (two stages in cascade to quarter
// the rate). The decimator averages the branches' outputs; the interpolator lets them produce the even
// and the odd output samples.
#ifndef SPATIALVOICE_AUVIRA_SRC_H
#define SPATIALVOICE_AUVIRA_SRC_H

#include <cstdint>

extern "C" {

// Orders of branch A and branch B, and their Q14 coefficients: branch A is a first-order section
// (a = 763, padded to two entries) and a second-order one (19760, 4998); branch B one second-order
// section (12436, 1676).
extern const uint8_t D2ord[2];
extern const int16_t D2coeff[6];

// All-pass sections over n outputs; coef = {a} or {a, b} in Q14, state = {s} or {s1, s2} (the internal
// signal scaled by 4). Products are (v * c) >> 16. The variants differ in their strides and whether they
// average into the output: plain (read every input, out = y), _up2 (write every second output slot),
// _down2 (read every second input), _down2_add and _add (out = (out + y + 1) >> 1).
void Auvira_SRC_all_Fs_ap_IIR1(const int32_t* in, int32_t* out, int n, const int16_t* coef, int32_t* state);
void Auvira_SRC_all_Fs_ap_biquad(const int32_t* in, int32_t* out, int n, const int16_t* coef, int32_t* state);
void Auvira_SRC_all_Fs_ap_IIR1_up2(const int32_t* in, int32_t* out, int n, const int16_t* coef, int32_t* state);
void Auvira_SRC_all_Fs_ap_biquad_up2(const int32_t* in, int32_t* out, int n, const int16_t* coef,
                                     int32_t* state);
void Auvira_SRC_all_Fs_ap_IIR1_down2(const int32_t* in, int32_t* out, int n, const int16_t* coef,
                                     int32_t* state);
void Auvira_SRC_all_Fs_ap_biquad_down2(const int32_t* in, int32_t* out, int n, const int16_t* coef,
                                       int32_t* state);
void Auvira_SRC_all_Fs_ap_IIR1_down2_add(const int32_t* in, int32_t* out, int n, const int16_t* coef,
                                         int32_t* state);
void Auvira_SRC_all_Fs_ap_biquad_down2_add(const int32_t* in, int32_t* out, int n, const int16_t* coef,
                                           int32_t* state);
void Auvira_SRC_all_Fs_ap_biquad_add(const int32_t* in, int32_t* out, int n, const int16_t* coef,
                                     int32_t* state);

enum { AUVIRA_SRC_MAX_FRAMES = 256 };

// One stage's state for each direction. Parity and carry are kept per channel, so that the right
// channel sees the same odd-length bookkeeping as the left.
typedef struct Auvira_SRC_Stage_t {
  int32_t parity[2];        // 1 when the decimator holds an unpaired branch-B output
  int32_t carry[2];         // that output
  int32_t down[2][3][2];    // decimator sections per channel
  int32_t up[2][3][2];      // interpolator sections per channel
} Auvira_SRC_Stage_t;

typedef struct Auvira_SRC_t {
  int32_t narrow[AUVIRA_SRC_MAX_FRAMES / 2 + 1];   // one channel at the low rate
  int32_t stage[AUVIRA_SRC_MAX_FRAMES + 1];        // one channel between two stages
  int32_t wide[AUVIRA_SRC_MAX_FRAMES * 2];         // one channel at the high rate
  int32_t scratch[AUVIRA_SRC_MAX_FRAMES * 2];      // between the sections of a branch
  Auvira_SRC_Stage_t stages[2];
} Auvira_SRC_t;

// Zeroes all section states, parities and carries.
void DownSmpl2_Init(Auvira_SRC_t* src);
// Halves one channel's n samples (x to y) with the given stage; returns the completed outputs.
int Auvira_SRC_polyphase_down2(Auvira_SRC_t* src, int stage, int channel, const int32_t* x, int n, int32_t* y);
// Doubles one channel's n samples (x to y) with the given stage; returns 2n.
int Auvira_SRC_polyphase_up2(Auvira_SRC_t* src, int stage, int channel, const int32_t* x, int n, int32_t* y);
// n interleaved stereo 16-bit frames in (n <= 256), n >> cls frames out (cls 1 or 2); returns the
// frames written (n >> cls when every earlier call had a multiple of 2^cls frames).
int DownSmpl2_polyphase(Auvira_SRC_t* src, int16_t* dst, const int16_t* in, int n, int cls);
// n interleaved stereo 16-bit frames in (n << cls <= 256), n << cls frames out; returns that count.
int UpSmpl2_polyphase(Auvira_SRC_t* src, int16_t* dst, const int16_t* in, int n, int cls);

}  // extern "C"

#endif  // SPATIALVOICE_AUVIRA_SRC_H
