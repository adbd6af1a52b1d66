// The voice renderer as a class: Auvira_2DVoiceRC wraps one processing record behind the virtual
// interface that the positioning layer uses, and its factory creates and destroys it.
#ifndef SPATIALVOICE_AUVIRA_2DVOICERC_H
#define SPATIALVOICE_AUVIRA_2DVOICERC_H

#include <cstdint>

#include "spatialvoice/vexa_state.h"

class Auvira_2DVoiceRC_Interface {
 public:
  virtual int Init(int rate) = 0;
  virtual int SetPar(Vexa2DVoiceRCCmd mode, int centreGain, SatChanConfig config) = 0;
  virtual int SetListenerLookAt(int angle) = 0;
  // out, then three input frame arrays (2 x int16 per frame), then the number of frames.
  virtual int Exe(int16_t* out, const int16_t* in1, const int16_t* in2, const int16_t* in3, int frames) = 0;
  virtual ~Auvira_2DVoiceRC_Interface() {}
};

class Auvira_2DVoiceRC : public Auvira_2DVoiceRC_Interface {
 public:
  Auvira_2DVoiceRC();
  ~Auvira_2DVoiceRC() override;
  Auvira_2DVoiceRC(const Auvira_2DVoiceRC&) = delete;
  Auvira_2DVoiceRC& operator=(const Auvira_2DVoiceRC&) = delete;

  // Builds a fresh record for the rate (mode, configuration and angle must be set again after it) and
  // returns the rate configuration's result; -1 when no memory could be had for the record.
  int Init(int rate) override;
  // Stores the three values and applies channel configuration, mode and centre gain in this order,
  // returning the first non-zero result.
  int SetPar(Vexa2DVoiceRCCmd mode, int centreGain, SatChanConfig config) override;
  int SetListenerLookAt(int angle) override;
  int Exe(int16_t* out, const int16_t* in1, const int16_t* in2, const int16_t* in3, int frames) override;
  void DeInit();

  // Rate code of a rate in Hz (the first row whose upper bound is not below it; above 96000 Hz: 48000).
  static int RateCode(int rate);
  // The processing record, for tests and hosts that inspect it; null before the first Init.
  Vexa2DVoiceRC_t* State() const { return state_; }

 private:
  Vexa2DVoiceRC_t* state_ = nullptr;
  Vexa2DVoiceRCCmd mode_ = 0;
  int centreGain_ = 0;
  SatChanConfig config_ = 0;
};

class Auvira_2DVoiceRC_Factory {
 public:
  // A new renderer initialised for 44100 Hz, mode 2, centre gain 0x7FFFFFFF, configuration 3.
  static Auvira_2DVoiceRC_Interface* Create();
  // Deletes through the virtual destructor; null is ignored.
  static void Destroy(Auvira_2DVoiceRC_Interface* renderer);
};

#endif  // SPATIALVOICE_AUVIRA_2DVOICERC_H
