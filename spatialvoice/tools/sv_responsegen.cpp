// Build-time generator of the voice renderer's response tables: the head-related responses of the 50
// directions (from the MIT KEMAR measurements that libmysofa ships), and a synthetic binaural room
// response, both as 512-point Q13 spectra laid out as the block convolution reads them.
//
//   sv_responsegen <sofa file> <output.cpp>
//
// Angle convention: a positive listener angle places the voice to the listener's RIGHT (clockwise seen
// from above); SOFA azimuths count counter-clockwise (positive to the left), so direction angle a is
// measured at SOFA azimuth -a.
//
// Head-related responses: resampled to 48000 Hz by libmysofa, the onset common to all directions is
// removed (a few samples of margin kept), cut to 256 taps with a 32-tap half-Hann fade at the end, and
// placed in samples 256 ... 511 of the transform frame. Each direction is measured at the middle of its
// range of angles (direction 37, straight behind, at 180 degrees).
//
// Room response (3,584 samples, 14 segments of 256): an image-source model of a 4.5 x 3.8 x 2.7 m room
// (wall reflection factor 0.85, images up to order 8 per axis), listener's head at (2.0, 1.6, 1.2) m with
// the ears 0.175 m apart, the source 1.2 m in front of it; the direct path is left to the head-related
// response, and the reflections keep their spacing but start with the first one, so that the room follows
// the direct sound one block later as the convolution places it. A diffuse tail of decaying noise
// (reverberation time 0.35 s, its own seed per ear) is added under the reflections. The room's energy is
// set 6 dB below the frontal head-related response, and its last 256 samples fade out.
//
// Scaling: all tables share one factor, the largest that keeps every spectrum value, and every sum or
// difference of a direction's bin with room partition 0 (which the renderer forms in 16-bit arithmetic),
// within +-32767.
#include <mysofa.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "vr2d_direction_ranges.h"

namespace {

using cd = std::complex<double>;
const double kPi = 3.14159265358979323846;
const int kTaps = 256;
const int kFrame = 512;
const int kBins = 257;
const int kDirections = 50;
const int kRoomLength = 3584;
const int kPartitions = 15;
const double kRate = 48000.0;

// Spectrum (bins 0 ... 256) of a 512-sample frame.
std::vector<cd> spectrum(const std::vector<double>& frame) {
  std::vector<cd> out(kBins);
  for (int k = 0; k < kBins; ++k) {
    cd sum = 0;
    for (int n = 0; n < kFrame; ++n) {
      if (frame[n] == 0) continue;
      const double th = -2.0 * kPi * static_cast<double>((k * n) % kFrame) / kFrame;
      sum += frame[n] * cd(std::cos(th), std::sin(th));
    }
    out[k] = sum;
  }
  return out;
}

struct Lcg {
  uint64_t state;
  double next() {   // uniform in [-1, 1)
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / 4503599627370496.0 - 1.0;
  }
};

// Room response at one ear (ear offset along the listener's left axis, +y).
std::vector<double> roomResponse(double earY, uint64_t seed) {
  const double L[3] = {4.5, 3.8, 2.7};
  const double head[3] = {2.0, 1.6, 1.2};
  const double src[3] = {3.2, 1.6, 1.2};
  const double ear[3] = {head[0], head[1] + earY, head[2]};
  const double c = 343.0, beta = 0.85;
  const int order = 8;
  const double direct = std::sqrt(std::pow(src[0] - ear[0], 2) + std::pow(src[1] - ear[1], 2) +
                                  std::pow(src[2] - ear[2], 2));
  struct Arrival {
    double lag, gain;
  };
  std::vector<Arrival> arrivals;
  for (int nx = -order; nx <= order; ++nx)
    for (int ny = -order; ny <= order; ++ny)
      for (int nz = -order; nz <= order; ++nz)
        for (int px = 0; px < 2; ++px)
          for (int py = 0; py < 2; ++py)
            for (int pz = 0; pz < 2; ++pz) {
              const int n[3] = {nx, ny, nz}, p[3] = {px, py, pz};
              double d2 = 0;
              int hits = 0;
              for (int a = 0; a < 3; ++a) {
                const double img = (p[a] ? -src[a] : src[a]) + 2.0 * n[a] * L[a];
                d2 += (img - ear[a]) * (img - ear[a]);
                hits += std::abs(n[a] - p[a]) + std::abs(n[a]);
              }
              if (hits == 0) continue;   // the direct path
              const double d = std::sqrt(d2);
              arrivals.push_back({(d - direct) / c * kRate, std::pow(beta, hits) / d});
            }
  double first = 1e9;
  for (const Arrival& a : arrivals) first = std::min(first, a.lag);
  std::vector<double> r(kRoomLength, 0.0);
  for (const Arrival& a : arrivals) {
    const double t = a.lag - first;
    const int i = static_cast<int>(std::floor(t));
    const double frac = t - i;
    if (i + 1 >= kRoomLength) continue;
    r[i] += a.gain * (1 - frac);
    r[i + 1] += a.gain * frac;
  }
  // Diffuse tail: decays 60 dB in 0.35 s, rises over the first 10 ms.
  double early = 0;
  for (double v : r) early += v * v;
  Lcg rng{seed};
  std::vector<double> tail(kRoomLength);
  double tailEnergy = 0;
  for (int i = 0; i < kRoomLength; ++i) {
    const double t = i / kRate;
    const double env = std::pow(10.0, -3.0 * t / 0.35) * std::min(1.0, t / 0.010);
    tail[i] = rng.next() * env;
    tailEnergy += tail[i] * tail[i];
  }
  const double tailGain = std::sqrt(early / tailEnergy);   // tail as strong as the early reflections
  for (int i = 0; i < kRoomLength; ++i) r[i] += tail[i] * tailGain;
  for (int i = 0; i < kTaps; ++i) {
    const double w = std::cos(0.5 * kPi * (i + 1) / kTaps);
    r[kRoomLength - kTaps + i] *= w * w;
  }
  return r;
}

void writeTable(FILE* f, const char* name, const std::vector<std::vector<cd>>& spectra, double scale) {
  // On a cache line, where the vector kernels read the spectra a line at a time.
  std::fprintf(f, "alignas(64) extern const int16_t %s[%zu] = {", name, spectra.size() * kBins * 2);
  int count = 0;
  for (const auto& s : spectra) {
    for (const cd& v : s) {
      for (double part : {v.real(), v.imag()}) {
        const long q = std::lround(part * scale);
        std::fprintf(f, "%s%ld,", (count++ % 12 == 0) ? "\n  " : " ", std::max(-32767L, std::min(32767L, q)));
      }
    }
  }
  std::fprintf(f, "\n};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <sofa file> <output.cpp>\n", argv[0]);
    return 2;
  }
  int err = 0, length = 0;
  MYSOFA_EASY* sofa = mysofa_open_no_norm(argv[1], static_cast<float>(kRate), &length, &err);
  if (!sofa || err != MYSOFA_OK) {
    std::fprintf(stderr, "%s: cannot open (libmysofa error %d)\n", argv[1], err);
    return 1;
  }

  // Raw responses per direction and ear.
  std::vector<std::vector<float>> raw[2];
  for (int d = 0; d < kDirections; ++d) {
    const double angle =
        d == kVr2dDirectionBehind ? 180.0 : 0.5 * (kVr2dDirectionRanges[d].from + kVr2dDirectionRanges[d].to);
    const double az = -angle * kPi / 180.0;   // SOFA azimuth, positive to the left
    std::vector<float> l(length), r(length);
    float dl = 0, dr = 0;
    mysofa_getfilter_float(sofa, static_cast<float>(std::cos(az)), static_cast<float>(std::sin(az)), 0.0f,
                           l.data(), r.data(), &dl, &dr);
    raw[0].push_back(l);
    raw[1].push_back(r);
  }
  mysofa_close(sofa);

  // The onset common to all directions and ears, less 4 samples of margin.
  int onset = length;
  for (int e = 0; e < 2; ++e) {
    for (const auto& h : raw[e]) {
      float peak = 0;
      for (float v : h) peak = std::max(peak, std::fabs(v));
      for (int i = 0; i < length; ++i) {
        if (std::fabs(h[i]) > 0.01f * peak) {
          onset = std::min(onset, i);
          break;
        }
      }
    }
  }
  onset = std::max(0, onset - 4);

  std::vector<std::vector<cd>> hrir[2];
  double frontalEnergy = 0;
  for (int e = 0; e < 2; ++e) {
    for (int d = 0; d < kDirections; ++d) {
      std::vector<double> frame(kFrame, 0.0);
      for (int i = 0; i < kTaps && onset + i < length; ++i) {
        double w = 1.0;
        if (i >= kTaps - 32) w = std::pow(std::cos(0.5 * kPi * (i - (kTaps - 32) + 1) / 32.0), 2);
        frame[kTaps + i] = raw[e][d][onset + i] * w;
        if (d == 12) frontalEnergy += frame[kTaps + i] * frame[kTaps + i] / 2;
      }
      hrir[e].push_back(spectrum(frame));
    }
  }

  std::vector<double> room[2] = {roomResponse(+0.0875, 0x5EED1u), roomResponse(-0.0875, 0x5EED2u)};
  double roomEnergy = 0;
  for (const auto& r : room)
    for (double v : r) roomEnergy += v * v / 2;
  const double roomGain = std::sqrt(frontalEnergy * std::pow(10.0, -6.0 / 10.0) / roomEnergy);
  std::vector<std::vector<cd>> brir[2];
  for (int e = 0; e < 2; ++e) {
    for (int j = 0; j < kPartitions; ++j) {
      std::vector<double> frame(kFrame, 0.0);
      for (int i = 0; i < kTaps; ++i) {
        if (j >= 1) frame[i] = room[e][(j - 1) * kTaps + i] * roomGain;
        if (j <= 13) frame[kTaps + i] = room[e][j * kTaps + i] * roomGain;
      }
      brir[e].push_back(spectrum(frame));
    }
  }

  // One scale for all: every part of every spectrum, and of b0[k] +- h[k], within 32767 at Q13.
  double most = 0;
  for (int e = 0; e < 2; ++e) {
    for (const auto& s : brir[e])
      for (const cd& v : s) most = std::max({most, std::fabs(v.real()), std::fabs(v.imag())});
    for (const auto& s : hrir[e]) {
      for (int k = 0; k < kBins; ++k) {
        const cd h = s[k], b = brir[e][0][k];
        const cd c = (k % 2 == 0) ? b + h : b - h;
        most = std::max({most, std::fabs(h.real()), std::fabs(h.imag()), std::fabs(c.real()), std::fabs(c.imag())});
      }
    }
  }
  const double scale = std::min(8192.0, 32700.0 / most);

  FILE* f = std::fopen(argv[2], "w");
  if (!f) {
    std::perror(argv[2]);
    return 1;
  }
  std::fprintf(f, "// Generated by spatialvoice/tools/sv_responsegen.cpp from %s; do not edit.\n"
                  "// Q13 scale factor applied: %.6f (unity response = 8192).\n"
                  "#include \"spatialvoice/vr2d_responses.h\"\n\nextern \"C\" {\n\n",
               argv[1], scale / 8192.0);
  writeTable(f, "hrirLEFT", hrir[0], scale);
  writeTable(f, "hrirRGHT", hrir[1], scale);
  writeTable(f, "brirLEFT_48k", brir[0], scale);
  writeTable(f, "brirRGHT_48k", brir[1], scale);
  std::fprintf(f, "}  // extern \"C\"\n");
  if (std::fclose(f) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
