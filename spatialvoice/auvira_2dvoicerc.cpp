// The voice renderer class and its factory, over the plain-function interface.
#include "spatialvoice/auvira_2dvoicerc.h"

#include <new>

#include "spatialvoice/vr2d_renderer.h"

namespace {

// RateCode returns the first row that fits, so the rows must stay in ascending order of upTo.
struct RateRow {
  int upTo, code;
};
// The processing rate of each row is the row's bound; above 96000 Hz the renderer runs at 48000 Hz.
const RateRow kRateCodes[] = {{8000, 5},  {11025, 5}, {12000, 5}, {16000, 5}, {22050, 4}, {24000, 3},
                              {32000, 2}, {44100, 1}, {48000, 0}, {64000, 6}, {88200, 7}, {96000, 8}};

}  // namespace

Auvira_2DVoiceRC::Auvira_2DVoiceRC() {}

Auvira_2DVoiceRC::~Auvira_2DVoiceRC() { DeInit(); }

// A rate between two rows takes the upper one: 37800 passes 32000 and gets code 1 from the 44100
// row. The fallback 0 is the code of the 48000 row.
int Auvira_2DVoiceRC::RateCode(int rate) {
  for (const RateRow& row : kRateCodes) {
    if (rate <= row.upTo) return row.code;
  }
  return 0;
}

int Auvira_2DVoiceRC::Init(int rate) {
  // Releases the record of an earlier Init, which would leak once state_ is overwritten.
  DeInit();
  state_ = Auvira_2DVoiceRCSound_Init();
  if (!state_) return -1;
  return Auvira_2DVoiceRCSound_SamplingRateConfig(state_, RateCode(rate));
}

int Auvira_2DVoiceRC::SetPar(Vexa2DVoiceRCCmd mode, int centreGain, SatChanConfig config) {
  // The values are stored before the record is checked, so they are kept even when -1 is returned.
  mode_ = mode;
  centreGain_ = centreGain;
  config_ = config;
  if (!state_) return -1;
  int result = Auvira_2DVoiceRCSound_ChannelConfig(state_, config);
  if (result == 0) result = Auvira_2DVoiceRCSound_ModeConfig(state_, mode);
  if (result == 0) result = Auvira_2DVoiceRCSound_CenterGainConfig(state_, centreGain);
  return result;
}

int Auvira_2DVoiceRC::SetListenerLookAt(int angle) {
  if (state_) Auvira_2DVoiceRCSound_SetListenerLookAt(state_, angle);
  return 0;
}

int Auvira_2DVoiceRC::Exe(int16_t* out, const int16_t* in1, const int16_t* in2, const int16_t* in3,
                          int frames) {
  // Without a record, out is left untouched.
  if (!state_) return 0;
  return Auvira_2DVoiceRCSound_Exe(state_, in1, in2, in3, out, frames);
}

void Auvira_2DVoiceRC::DeInit() {
  // A first Init gets here with a null state_, so the called function is handed null. Clearing the
  // pointer afterwards keeps the destructor from releasing a record twice.
  Auvira_2DVoiceRCSound_DeInit(state_);
  state_ = nullptr;
}

Auvira_2DVoiceRC_Interface* Auvira_2DVoiceRC_Factory::Create() {
  Auvira_2DVoiceRC* renderer = new Auvira_2DVoiceRC();
  renderer->Init(44100);
  renderer->SetPar(2, 0x7FFFFFFF, 3);
  return renderer;
}

void Auvira_2DVoiceRC_Factory::Destroy(Auvira_2DVoiceRC_Interface* renderer) { delete renderer; }
