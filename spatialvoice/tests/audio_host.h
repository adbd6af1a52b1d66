// A stand-in for the outside audio host: loads the shipped libspatialvoice.so, creates the effect
// through its exported factory, and drives it with interleaved stereo buffers in the stream's format,
// in calls of given sizes, checking that no call writes past the frames it was given.
#ifndef SPATIALVOICE_TESTS_AUDIO_HOST_H
#define SPATIALVOICE_TESTS_AUDIO_HOST_H

#include <cstdint>
#include <string>
#include <vector>

#include "spatialvoice/auvira_3dposition.h"

namespace svtest {

class AudioHost {
 public:
  // Loads the library at `path`; error() says why when it fails.
  explicit AudioHost(const std::string& path);
  ~AudioHost();
  AudioHost(const AudioHost&) = delete;
  AudioHost& operator=(const AudioHost&) = delete;

  const std::string& error() const { return error_; }
  Auvira_3DPosisiton_Interface* effect() const { return effect_; }

  // Creates a fresh effect (the previous one is destroyed) and configures it.
  void open(int rate, Auvira_BitDepth_T depth, AV_3DPos_preset preset);

  // Processes interleaved samples (held as int32 whatever the depth) in calls whose frame counts cycle
  // through `calls`; in place when asked. Returns the output samples. Sets guardBroken() if a call
  // wrote past its frames.
  std::vector<int32_t> run(const std::vector<int32_t>& in, const std::vector<int>& calls, bool inPlace = false);
  bool guardBroken() const { return guardBroken_; }

 private:
  void* library_ = nullptr;
  Auvira_3DPosisiton_Interface* (*create_)() = nullptr;
  void (*destroy_)(Auvira_3DPosisiton_Interface*) = nullptr;
  Auvira_3DPosisiton_Interface* effect_ = nullptr;
  Auvira_BitDepth_T depth_ = 0;
  bool guardBroken_ = false;
  std::string error_;
};

// Path of the shipped library in this build.
std::string libraryPath();

}  // namespace svtest

#endif  // SPATIALVOICE_TESTS_AUDIO_HOST_H
