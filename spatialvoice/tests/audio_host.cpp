// A stand-in for the outside audio host (see audio_host.h).
#include "audio_host.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace svtest {

// Loads the effect library at run time, resolves its create and destroy functions, and pushes
// sample vectors through the effect one call at a time. A failed load is recorded in error_ rather
// than thrown, so check it before open(), which makes the effect and sets the depth run() packs
// samples for. The effect outlives each run(), so consecutive runs continue one stream until the
// next open().
std::string libraryPath() { return SV_LIBRARY_PATH; }

AudioHost::AudioHost(const std::string& path) {
  library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_) {
    error_ = dlerror();
    return;
  }
  // The factory's static members, by their exported (mangled) names.
  create_ = reinterpret_cast<Auvira_3DPosisiton_Interface* (*)()>(
      dlsym(library_, "_ZN26Auvira_3DPosisiton_Factory6CreateEv"));
  destroy_ = reinterpret_cast<void (*)(Auvira_3DPosisiton_Interface*)>(
      dlsym(library_, "_ZN26Auvira_3DPosisiton_Factory7DestroyEP28Auvira_3DPosisiton_Interface"));
  if (!create_ || !destroy_) error_ = "factory functions are not exported";
}

AudioHost::~AudioHost() {
  // The effect goes first because destroy_ points into the library that dlclose may unmap.
  if (effect_) destroy_(effect_);
  if (library_) dlclose(library_);
}

void AudioHost::open(int rate, Auvira_BitDepth_T depth, AV_3DPos_preset preset) {
  if (effect_) destroy_(effect_);
  effect_ = create_();
  depth_ = depth;
  effect_->Init(rate, depth);
  effect_->SetPar(preset);
}

std::vector<int32_t> AudioHost::run(const std::vector<int32_t>& in, const std::vector<int>& calls, bool inPlace) {
  const int width = depth_ == 1 ? 4 : 2;
  const size_t frames = in.size() / 2;
  const int kGuardFrames = 8;
  const uint8_t kGuard = 0xA5;
  std::vector<int32_t> out(in.size());
  size_t at = 0;
  for (size_t c = 0; at < frames; ++c) {
    // `calls` must not be empty. The last call shrinks to what remains: 700 frames with {300} run
    // as 300, 300, 100.
    const int n = static_cast<int>(std::min<size_t>(calls[c % calls.size()], frames - at));
    const size_t bytes = static_cast<size_t>(n) * 2 * width;
    // Source and destination buffers of exactly this call's size, followed by guard bytes.
    std::vector<uint8_t> srcBuf(bytes + kGuardFrames * 2 * width, kGuard), dstBuf(srcBuf.size(), kGuard);
    for (int i = 0; i < 2 * n; ++i) {
      const int32_t v = in[2 * at + i];
      if (width == 2) {
        const int16_t s = static_cast<int16_t>(v);
        std::memcpy(&srcBuf[2 * i], &s, 2);
      } else {
        std::memcpy(&srcBuf[4 * i], &v, 4);
      }
    }
    uint8_t* dst = inPlace ? srcBuf.data() : dstBuf.data();
    effect_->Exe(dst, srcBuf.data(), n);
    // At width 2, 300 frames fill 1200 bytes, so bytes 1200 to 1231 must still hold kGuard. Once
    // set, the flag stays set, even across open().
    for (size_t g = bytes; g < srcBuf.size(); ++g) {
      if (dst[g] != kGuard) guardBroken_ = true;
    }
    for (int i = 0; i < 2 * n; ++i) {
      if (width == 2) {
        int16_t s;
        std::memcpy(&s, &dst[2 * i], 2);
        out[2 * at + i] = s;
      } else {
        std::memcpy(&out[2 * at + i], &dst[4 * i], 4);
      }
    }
    at += n;
  }
  return out;
}

}  // namespace svtest
