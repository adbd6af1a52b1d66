// Double-precision references and signal helpers shared by the voice effect's tests.
#ifndef SPATIALVOICE_TESTS_SV_TEST_UTIL_H
#define SPATIALVOICE_TESTS_SV_TEST_UTIL_H

#include <complex>
#include <cstdint>
#include <memory>
#include <vector>

#include "spatialvoice/vexa_state.h"

namespace svtest {

using cd = std::complex<double>;

// Direct DFT of x (sign -1 forward, +1 inverse, unnormalised).
std::vector<cd> dft(const std::vector<cd>& x, int sign);

// Signal-to-error ratio in dB of `got` against `want`.
double serDb(const std::vector<double>& want, const std::vector<double>& got);

// Deterministic pseudo-random integers in [-amplitude, amplitude].
std::vector<int32_t> noise(int n, int32_t amplitude, uint32_t seed);

// RMS of x[from ... to).
double rms(const std::vector<double>& x, size_t from, size_t to);

// Frequency in cycles per sample from the rising zero crossings of x[from ... end).
double measuredCycles(const std::vector<double>& x, size_t from);

// A renderer record freed by Auvira_2DVoiceRCSound_DeInit.
struct StateDeleter {
  void operator()(Vexa2DVoiceRC_t* st) const { Auvira_2DVoiceRCSound_DeInit(st); }
};
using StatePtr = std::unique_ptr<Vexa2DVoiceRC_t, StateDeleter>;

}  // namespace svtest

#endif  // SPATIALVOICE_TESTS_SV_TEST_UTIL_H
