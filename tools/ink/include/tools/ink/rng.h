// A small counter-seeded generator whose output is fixed by this code alone (the standard library's
// distributions may differ between library versions), so a seed gives the same ink everywhere.
#ifndef TOOLS_INK_RNG_H
#define TOOLS_INK_RNG_H

#include <cstdint>

namespace ink {

// SplitMix64 step: a bijective mix of the state, used both as the generator and to derive the seed of
// sample i from a batch seed, so samples do not depend on which thread makes them.
inline uint64_t mix64(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    state_ += 0x9E3779B97F4A7C15ull;
    return mix64(state_);
  }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  float uniform(float lo, float hi) { return lo + static_cast<float>(unit()) * (hi - lo); }
  // Uniform in [-r, r].
  float symmetric(float r) { return uniform(-r, r); }
  bool chance(float p) { return unit() < p; }
  // Uniform in [0, n).
  uint32_t below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>((next() >> 32) * n >> 32); }

 private:
  uint64_t state_;
};

// The seed of sample `index` of a batch made with `seed`.
inline uint64_t sampleSeed(uint64_t seed, uint64_t index) { return mix64(seed ^ mix64(index + 1)); }

}  // namespace ink

#endif  // TOOLS_INK_RNG_H
