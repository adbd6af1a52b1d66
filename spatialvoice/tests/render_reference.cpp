// A double-precision model of the binaural renderer for the tests (see render_reference.h).
#include "render_reference.h"

#include <cmath>

#include "spatialvoice/vr2d_responses.h"
#include "vr2d_tables.h"

namespace svtest {

std::vector<double> tableFrame(const int16_t* s) {
  static const std::vector<double> cosTab = [] {
    std::vector<double> t(512);
    for (int m = 0; m < 512; ++m) t[m] = std::cos(2.0 * M_PI * m / 512.0);
    return t;
  }();
  std::vector<double> f(512);
  for (int n = 0; n < 512; ++n) {
    // Bins 0 and 256 have no mirror image, so each counts once and their imaginary words s[1] and
    // s[513] are not read. Bins 1 to 255 count double to stand for their conjugates.
    double sum = s[0] + ((n % 2) ? -s[512] : s[512]);
    for (int k = 1; k < 256; ++k) {
      // Adding 384 modulo 512 steps back a quarter turn: m = 128 reads entry 0, and cos 0 = 1 =
      // sin(pi/2).
      const int m = (k * n) % 512;
      // sin(th) = cos(th - pi/2)
      sum += 2.0 * (s[2 * k] * cosTab[m] - s[2 * k + 1] * cosTab[(m + 384) % 512]);
    }
    f[n] = sum / 512.0 / 8192.0;
  }
  return f;
}

ReferenceRenderer::ReferenceRenderer(int partitions, double gain) : g_(partitions), gain_(gain) {
  const int16_t* h[2] = {hrirLEFT, hrirRGHT};
  const int16_t* b[2] = {brirLEFT_48k, brirRGHT_48k};
  for (int e = 0; e < 2; ++e) {
    for (int d = 0; d < 50; ++d) hrir_[e][d] = tableFrame(h[e] + d * 257 * 2);
    for (int j = 0; j < 15; ++j) room_[e][j] = tableFrame(b[e] + j * 257 * 2);
  }
}

namespace {

// Samples 256 ... 511 of the circular convolution of a zero-padded 256-sample block with a frame.
void addUpperHalf(const std::vector<double>& x, const std::vector<double>& f, std::vector<double>& y) {
  for (int i = 0; i < 256; ++i) {
    double s = 0;
    // The index runs from 1 to 511, so nothing wraps and f[0] is not used.
    for (int n = 0; n < 256; ++n) s += x[n] * f[256 + i - n];
    y[i] += s;
  }
}

}  // namespace

void ReferenceRenderer::block(const std::vector<double>& mono, int dir, std::vector<double>& left,
                              std::vector<double>& right) {
  history_.push_front(mono);
  if (static_cast<int>(history_.size()) > g_) history_.pop_back();
  const std::vector<double> zero(512, 0.0);
  std::vector<double>* out[2] = {&left, &right};
  for (int e = 0; e < 2; ++e) {
    std::vector<double> cur(256, 0.0), prev(256, 0.0), room(256, 0.0);
    // Room partition j is applied to the block j + 1 back: with g_ = 16, partition 14 meets
    // history_[15], the oldest one kept. Blocks not yet received count as silence.
    for (int j = 1; j <= g_ - 2 && j + 1 < static_cast<int>(history_.size()); ++j) {
      addUpperHalf(history_[j + 1], room_[e][j], room);
    }
    // Partition 0 of the room and the previous block's tail of the response (moved to the lower half).
    auto tailFrame = [&](const std::vector<double>& h) {
      std::vector<double> c = room_[e][0];
      for (int n = 0; n < 512; ++n) c[n] += h[(n + 256) % 512];
      return c;
    };
    const std::vector<double>& hCur = hrir_[e][dir];
    const std::vector<double>& hPrev = prevDir_ < 0 ? zero : hrir_[e][prevDir_];
    // The same input goes through the new and the previous direction, so the cross-fade below
    // changes only the response.
    addUpperHalf(history_[0], hCur, cur);
    addUpperHalf(history_[0], hPrev, prev);
    if (history_.size() > 1) {
      addUpperHalf(history_[1], tailFrame(hCur), cur);
      addUpperHalf(history_[1], tailFrame(hPrev), prev);
    }
    out[e]->assign(256, 0.0);
    for (int i = 0; i < 256; ++i) {
      const double mixed = vr2d_hanTab_L[i] / 2147483648.0 * (cur[i] + room[i]) +
                           vr2d_hanTab_R[i] / 2147483648.0 * (prev[i] + room[i]);
      (*out[e])[i] = mixed * gain_;
    }
  }
  // Stored after both ears are done, so that both fade from the same old direction.
  prevDir_ = dir;
}

// Needs whole blocks and a direction for each. History and last direction carry over from earlier
// calls.
std::vector<double> ReferenceRenderer::stream(const std::vector<int16_t>& in, const std::vector<int>& dirOfBlock) {
  const size_t frames = in.size() / 2;
  std::vector<double> out(in.size(), 0.0);
  const int16_t* w = vr2d_limiterWindow_Q15;
  for (size_t b = 0; b * 256 < frames; ++b) {
    std::vector<double> mono(256), l, r;
    // The mean of both channels times 2^13: two samples of 16384 give 2^27, which is 0.5 in Q3.28.
    for (int i = 0; i < 256; ++i) mono[i] = (in[2 * (b * 256 + i)] + in[2 * (b * 256 + i) + 1]) * 4096.0;
    block(mono, dirOfBlock[b], l, r);
    for (int i = 0; i < 256; ++i) {
      const size_t at = b * 256 + i + 512;
      // The last two blocks fall past the end: of 1024 frames, blocks 0 and 1 fill 512 to 1023.
      if (at >= frames) break;
      const double lim = (w[i % 128] + w[i % 128 + 128]) / 32768.0;
      out[2 * at] = l[i] * lim / 8192.0;
      out[2 * at + 1] = r[i] * lim / 8192.0;
    }
  }
  return out;
}

}  // namespace svtest
