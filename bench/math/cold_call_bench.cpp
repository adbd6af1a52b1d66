// The recognition call of libinkmath, first call in a fresh process against the warm ones (see
// cold_call.h): the engine started through the stub layer as the init native does it (the assembled
// container read from its directory), then per call what the recognition native does (a copy of the
// points, EqRecStub_Recog into the stub's output buffer).
//   taskset -c 7 build/release/bench/math_cold_call_bench
//   build/release/bench/math_cold_call_bench --digests   # the 500 answer samples, to compare builds
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cold_call.h"
#include "math/checks/recognition_checks.h"
#include "math/interface/hmc_interface.h"
#include "math/jni/eq_rec_stub.h"
#include "math/model/rel_samples.h"

namespace {

struct Engine {
  Engine() {
    if (EqRecStub_Init(HMC_MODEL_DIR "/", HMC_ENGINE_BYTES, 2000, 1200, 126) != 0) std::abort();
  }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine() { EqRecStub_Close(); }
  // One recognition as the native makes it; the digest of the result code, the candidates and the
  // symbol report.
  std::uint64_t recognize(const std::vector<uint16_t>& ink) {
    const int32_t count = int32_t(ink.size() / 2);
    std::unique_ptr<uint16_t[]> copy(new uint16_t[ink.size() + 1]);
    std::copy(ink.begin(), ink.end(), copy.get());
    uint16_t* output = eqrec::outputBuffer();
    const int r = EqRecStub_Recog(output, copy.get(), count);
    std::uint64_t d = cold_call::Digest(&r, sizeof r);
    if (r != 0) return d;
    d = cold_call::Digest(output, 2 * size_t(EqStrLenUni(output)), d);
    const int16_t n = eqrec::symbolCount();
    d = cold_call::Digest(&n, sizeof n, d);
    if (n > 0) d = cold_call::Digest(eqrec::symbolReport(), sizeof(HMC_CHAR_INFO) * size_t(n), d);
    return d;
  }
};

std::vector<uint16_t> HeldOut(int symbols) {
  for (uint32_t seed = 1; seed < 100000; ++seed) {
    const hmc_test::Formula f = hmc_model::formulaOf(seed, true);
    if (int(f.symbols.size()) == symbols && f.strokes.size() < HMC_MAX_STROKES) return f.ink();
  }
  std::abort();
}

std::vector<uint16_t> Grown(hmc_checks::Grow by, int target) {
  const hmc_test::Formula f = hmc_checks::grownFormula(900, by, target);
  if (f.strokes.empty()) std::abort();
  return f.ink();
}

// The ink is made in the measured process, untimed.
cold_call::Case OneInput(const std::string& name, std::function<std::vector<uint16_t>()> make) {
  return {name, [make] {
            auto engine = std::make_shared<Engine>();
            auto ink = std::make_shared<std::vector<uint16_t>>(make());
            return [engine, ink](int) { return engine->recognize(*ink); };
          }};
}

std::vector<cold_call::Case> Cases() {
  std::vector<cold_call::Case> cases;
  cases.push_back(OneInput("formula/5-symbols", [] { return HeldOut(5); }));
  cases.push_back(OneInput("formula/20-symbols", [] { return HeldOut(20); }));
  cases.push_back(OneInput("formula/40-symbols", [] { return Grown(hmc_checks::Grow::kSymbols, 40); }));
  cases.push_back(OneInput("formula/126-strokes", [] { return Grown(hmc_checks::Grow::kStrokes, 126); }));
  cases.push_back({"mixed/largest-first",
                   [] {
                     auto engine = std::make_shared<Engine>();
                     auto inks = std::make_shared<std::vector<std::vector<uint16_t>>>();
                     inks->push_back(Grown(hmc_checks::Grow::kStrokes, 126));
                     inks->push_back(HeldOut(5));
                     inks->push_back(HeldOut(20));
                     inks->push_back(Grown(hmc_checks::Grow::kSymbols, 40));
                     return [engine, inks](int k) { return engine->recognize((*inks)[size_t(k) % inks->size()]); };
                   },
                   false});
  return cases;
}

void Digests(const std::function<void(const cold_call::DigestEntry&)>& report) {
  Engine engine;
  for (const hmc_checks::Sample& s : hmc_checks::answerSamples()) report({s.label, engine.recognize(s.ink)});
}

}  // namespace

int main(int argc, char** argv) { return cold_call::Main(argc, argv, Cases(), Digests); }
