// A double-precision model of the binaural renderer written for the tests: the same response tables,
// turned back into 512-sample frames, applied by direct time-domain sums instead of transforms, with the
// renderer's windows, output gain, limiter window sum and latency.
#ifndef SPATIALVOICE_TESTS_RENDER_REFERENCE_H
#define SPATIALVOICE_TESTS_RENDER_REFERENCE_H

#include <cstdint>
#include <deque>
#include <vector>

namespace svtest {

// The 512-sample frame whose spectrum is the Q13 table entry (257 bins): inverse DFT of its Hermitian
// completion, / 8192.
std::vector<double> tableFrame(const int16_t* spectrum_Q13);

class ReferenceRenderer {
 public:
  // partitions: g (16, or 8 at 16000 ... 24000 Hz); gain: output gain (1.27 up to 48000 Hz).
  ReferenceRenderer(int partitions, double gain);

  // Renders one block (256 mono samples, Q3.28 as doubles) with the direction `dir` set before it.
  // Returns the left and right block as Q3.28 doubles after cross-fade and output gain.
  void block(const std::vector<double>& mono, int dir, std::vector<double>& left, std::vector<double>& right);

  // Runs a whole 16-bit stereo stream (interleaved, whole blocks) with the direction of each block, and
  // returns the renderer's expected interleaved output before the final floor, including the 512-frame
  // latency and the limiter window's scaling (no limiting: the signal must stay below full scale).
  std::vector<double> stream(const std::vector<int16_t>& in, const std::vector<int>& dirOfBlock);

  // Head-related frame of a direction and room frames of one ear (0 left, 1 right).
  const std::vector<double>& hrirFrame(int ear, int dir) const { return hrir_[ear][dir]; }
  const std::vector<double>& roomFrame(int ear, int j) const { return room_[ear][j]; }

 private:
  std::vector<double> hrir_[2][50];
  std::vector<double> room_[2][15];
  int g_;
  double gain_;
  std::deque<std::vector<double>> history_;   // newest first
  int prevDir_ = -1;                          // -1: a zero response (after a restart)
};

}  // namespace svtest

#endif  // SPATIALVOICE_TESTS_RENDER_REFERENCE_H
