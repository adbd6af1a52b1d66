// Runs the voice effect over a stereo WAV file (16-bit or 24-bit PCM, any rate), for listening:
//
//   sv_wavrun [-p preset] in.wav out.wav
//
// The preset defaults to 2 (the voice fades in from +45 degrees and settles on the dry stream). The
// output has the input's rate, format and length.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "spatialvoice/auvira_3dposition.h"

namespace {

// The top byte is made unsigned before its shift: as a promoted int, a value of 0x80 or more
// shifted by 24 would run into the sign bit.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// What parse extracts from the file. A bits value of 0 and a null data pointer mean that the chunk
// has not been found yet.
struct Wav {
  uint32_t rate = 0;
  int bits = 0;
  std::vector<uint8_t> fmt;    // the fmt chunk's body, written back unchanged
  // Points into the vector given to parse and owns nothing, so that vector must stay alive and
  // unchanged while the samples are read.
  const uint8_t* data = nullptr;
  size_t dataBytes = 0;
};

// Walks the RIFF chunks; every length is checked against the bytes that remain.
bool parse(const std::vector<uint8_t>& file, Wav& wav, std::string& why) {
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
    why = "not a RIFF WAVE file";
    return false;
  }
  size_t at = 12;
  while (at + 8 <= file.size()) {
    const uint32_t size = le32(&file[at + 4]);
    const uint8_t* body = &file[at + 8];
    // The subtraction cannot wrap, because the loop condition guarantees at + 8 <= file.size().
    if (size > file.size() - at - 8) {
      why = "a chunk runs past the end of the file";
      return false;
    }
    // The fields read below reach up to body offset 15, hence the minimum of 16. A shorter fmt
    // chunk is skipped like an unknown one, and parse then fails at the final check.
    if (std::memcmp(&file[at], "fmt ", 4) == 0 && size >= 16) {
      const uint16_t format = le16(body), channels = le16(body + 2), bits = le16(body + 14);
      // Format 0xFFFE is the extensible form: the real format code is the first two bytes of the
      // sub-format at offset 24, present only when the body has at least 40 bytes.
      const bool pcm = format == 1 || (format == 0xFFFE && size >= 40 && le16(body + 24) == 1);
      if (!pcm || channels != 2 || (bits != 16 && bits != 24)) {
        why = "only stereo 16-bit or 24-bit PCM is supported";
        return false;
      }
      wav.rate = le32(body + 4);
      wav.bits = bits;
      wav.fmt.assign(body, body + size);
    } else if (std::memcmp(&file[at], "data", 4) == 0) {
      wav.data = body;
      wav.dataBytes = size;
    }
    // RIFF chunks are padded to an even length and the pad byte is not counted in size: a 5-byte
    // body moves at by 14.
    at += 8 + size + (size & 1);
  }
  if (!wav.bits || !wav.data) {
    why = "no fmt or data chunk";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int preset = 2;
  int arg = 1;
  if (arg + 1 < argc && std::strcmp(argv[arg], "-p") == 0) {
    preset = std::atoi(argv[arg + 1]);
    arg += 2;
  }
  if (argc - arg != 2) {
    std::fprintf(stderr, "usage: %s [-p preset] in.wav out.wav\n", argv[0]);
    return 2;
  }
  FILE* in = std::fopen(argv[arg], "rb");
  if (!in) {
    std::perror(argv[arg]);
    return 1;
  }
  std::vector<uint8_t> file;
  uint8_t buf[65536];
  for (size_t got; (got = std::fread(buf, 1, sizeof(buf), in)) > 0;) file.insert(file.end(), buf, buf + got);
  std::fclose(in);
  Wav wav;
  std::string why;
  if (!parse(file, wav, why)) {
    std::fprintf(stderr, "%s: %s\n", argv[arg], why.c_str());
    return 1;
  }

  const int inBytes = wav.bits / 8;
  // A trailing partial frame is dropped by the division: 1000 data bytes at 24 bits (6 per frame)
  // give 166 frames.
  const size_t frames = wav.dataBytes / (2 * inBytes);
  // Selects the sample width for the effect: 0 goes with the 16-bit buffer, 1 with the 32-bit one.
  const int depth = wav.bits == 24 ? 1 : 0;
  Auvira_3DPosisiton_Interface* effect = Auvira_3DPosisiton_Factory::Create();
  effect->Init(static_cast<int>(wav.rate), depth);
  effect->SetPar(preset);

  std::vector<uint8_t> outData(frames * 2 * inBytes);
  const size_t kCall = 1024;
  std::vector<int32_t> wide(2 * kCall);
  std::vector<int16_t> narrow(2 * kCall);
  // Feeds the effect in place, at most 1024 frames a call; 2500 frames go through as 1024, 1024
  // and 452.
  for (size_t at = 0; at < frames; at += kCall) {
    const size_t n = frames - at < kCall ? frames - at : kCall;
    const uint8_t* src = wav.data + at * 2 * inBytes;
    uint8_t* dst = outData.data() + at * 2 * inBytes;
    if (depth == 0) {
      for (size_t i = 0; i < 2 * n; ++i) narrow[i] = static_cast<int16_t>(le16(src + 2 * i));
      effect->Exe(narrow.data(), narrow.data(), static_cast<int>(n));
      for (size_t i = 0; i < 2 * n; ++i) {
        dst[2 * i] = static_cast<uint8_t>(narrow[i]);
        dst[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(narrow[i]) >> 8);
      }
    } else {
      for (size_t i = 0; i < 2 * n; ++i) {
        const uint8_t* p = src + 3 * i;
        // Sign-extend the 24-bit sample into its 32-bit word.
        wide[i] = static_cast<int32_t>(static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) << 8) >> 8;
      }
      effect->Exe(wide.data(), wide.data(), static_cast<int>(n));
      for (size_t i = 0; i < 2 * n; ++i) {
        // Writes the low three bytes, lowest first, and drops the sign-extension byte: -2 becomes
        // FE FF FF.
        for (int b = 0; b < 3; ++b) dst[3 * i + b] = static_cast<uint8_t>(static_cast<uint32_t>(wide[i]) >> (8 * b));
      }
    }
  }
  Auvira_3DPosisiton_Factory::Destroy(effect);

  std::vector<uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte header: a 16-byte fmt and 400 data bytes give 4 + 8 +
  // 16 + 8 + 400 = 436. The data needs no pad byte, since a stereo frame is 4 or 6 bytes.
  put32(out, static_cast<uint32_t>(4 + 8 + wav.fmt.size() + (wav.fmt.size() & 1) + 8 + outData.size()));
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(out, static_cast<uint32_t>(wav.fmt.size()));
  out.insert(out.end(), wav.fmt.begin(), wav.fmt.end());
  if (wav.fmt.size() & 1) out.push_back(0);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(out, static_cast<uint32_t>(outData.size()));
  out.insert(out.end(), outData.begin(), outData.end());

  FILE* o = std::fopen(argv[arg + 1], "wb");
  // The result of fclose counts too, because buffered bytes may be written only then and fail
  // there.
  if (!o || std::fwrite(out.data(), 1, out.size(), o) != out.size() || std::fclose(o) != 0) {
    std::perror(argv[arg + 1]);
    return 1;
  }
  std::printf("%s: %zu frames at %u Hz, %d-bit, preset %d\n", argv[arg + 1], frames, wav.rate, wav.bits, preset);
  return 0;
}
